#pragma once

#include "editor/spelling/spell_text.h"

#include <QObject>
#include <QPointer>

#include <vector>

class EditorControl;
class QAction;
class QMenu;
class QTimer;
class SpellDictionary;
class TEditForm;

// Attaches spelling checked as you type to a document window.
void installSpelling(TEditForm *form);

// Marks the misspelt words of one document window's text: the lines on
// screen as soon as they show or change, the rest in short idle slices. Each
// line keeps the scan state at its start, so an edit rescans from its own
// line until the states agree again.
class SpellChecking : public QObject
{
    Q_OBJECT
public:
    explicit SpellChecking(TEditForm *form);

    static SpellChecking *of(TEditForm *form);

    bool isActive() const { return m_dict != nullptr; }
    QString language() const;
    // The indicator misspelt words carry.
    int indicator() const { return m_indicator; }
    // True once every line has been checked.
    bool isIdle() const;

    // What the context menu offers for the marked word at a byte position.
    void fillContextMenu(QMenu *menu, qsizetype bytePos);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void settingsChanged();
    void chooseDictionary();
    void restartAll();
    void contentChanged();
    void changeComing(qsizetype bytePos, qsizetype length, bool removing);
    void settleChange();
    void placeChange(int line, int linesAdded, long bytePos, long inserted, long removed,
                     bool plain);
    bool recheckWords(int line, long bytePos, long inserted, long removed);
    void linesChanged(int line, int linesAdded);
    size_t lineHash(long start, long length) const;
    void schedule();
    void runSlice();
    bool restate(int upTo, qsizetype budget);
    void checkVisible();
    void checkRange(int line, qsizetype from, qsizetype to);
    void fillSpellingMenu();
    void replaceWord(qsizetype start, qsizetype end, const QString &with);

    TEditForm *m_form;
    EditorControl *m_editor;
    QTimer *m_timer;
    SpellDictionary *m_dict = nullptr;
    int m_indicator = -1;
    bool m_visibleDue = true;
    bool m_languageDue = true;
    QList<QPointer<QAction>> m_menuActions;

    // The change under way: where it starts and the line count before it.
    struct Coming
    {
        int line = -1;
        int linesBefore = 0;
        long bytePos = 0;
        long length = 0;
        bool removing = false;
        bool plain = false; // removed bytes all letters, digits or blanks
    } m_coming;

    std::vector<SpellText::State> m_state; // at each line start
    std::vector<char> m_checked;
    std::vector<size_t> m_hash;             // of each line's bytes when it was checked
    std::vector<SpellText::Range> m_ranges; // scratch
    int m_validUpTo = 1;                    // lines whose start state is known
    int m_staleUpTo = 0;        // lines past that keeping their state from before an edit
    int m_editEnd = -1;         // last edited line since the states last agreed
    int m_cursor = 0;           // next line the idle pass looks at
    qsizetype m_longOffset = 0; // how far the idle pass got in a long line
    // Where the last scan inside a long line could start again, kept while
    // edits in that line lie after it.
    struct Place
    {
        int line = -1;
        SpellText::State lineState = SpellText::TextState;
        qsizetype offset = 0;
        SpellText::State state = SpellText::TextState;
    } m_place;
};
