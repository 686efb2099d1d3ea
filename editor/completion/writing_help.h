#pragma once

#include "editor/completion/tag_context.h"

#include <QObject>
#include <QPointer>

class EditorControl;
class TEditForm;
class TFrameForm;

// Help while writing HTML by hand in one document window: completion lists
// for element, attribute and value names and character references, end tags
// written on ">" and "</", the partner of the tag at the caret highlighted,
// and the program's own insertions written with lower-case names when the
// user asks for it. Made for every document window by registerWritingHelp.
class WritingHelp : public QObject
{
    Q_OBJECT
public:
    // The switches, read once from the settings store and kept up to date
    // by the menu commands that change them.
    struct Switches
    {
        bool complete = true;
        bool closeTags = true;
        bool completeEndTags = true;
        bool matchTags = true;
        bool lowerCase = false;
        bool reopenDocuments = true;
    };
    static Switches &switches();

    explicit WritingHelp(TEditForm *doc);
    static WritingHelp *of(const TEditForm *doc);

    // Moves the caret to the partner of the tag at the caret; false when
    // there is none.
    bool goToMatchingTag();
    // Sets the check marks of this window's "Writing Help" menu.
    void showSwitches();
    // Takes the switches as they are now (highlight on or off).
    void switchesChanged();

    // The text insertions of the program go through, lower-cased when asked.
    QString filterInsertion(const QString &text) const;

    // The editor's indicators marking the tag pair and an unmatched tag.
    int pairIndicator() const { return m_pairIndicator; }
    int unmatchedIndicator() const { return m_unmatchedIndicator; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Window
    {
        QByteArrayView text;
        long start = 0;      // document position of text[0]
        qsizetype caret = 0; // index of the caret in text
        bool startsDocument = false;
        bool endsDocument = false;
    };
    Window window(long back, long ahead) const;

    void charAdded(int ch);
    void showList();
    void listChosen(const char *item, int position);
    void updateMatch();
    void clearMatch();
    void insertHere(const QByteArray &text, qsizetype caretAfter);

    TEditForm *m_doc;
    EditorControl *m_editor;
    int m_pairIndicator = -1;
    int m_unmatchedIndicator = -1;
    // What the shown list completes.
    TagContext::Context m_listContext;
    bool m_listShown = false;
    long m_listStart = -1; // where the name the list completes begins
    // Highlighted ranges, to clear them again.
    QList<QPair<long, long>> m_marked;
    QList<QPair<long, long>> m_unmatched;
};

// Attaches WritingHelp to every document window and registers its commands
// ("GoToMatchingTag", the switches) and the recent documents.
void registerWritingHelp(TFrameForm &frame);
