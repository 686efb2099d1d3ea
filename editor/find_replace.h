#pragma once

#include "editor/find_rules.h"

#include <QObject>
#include <QPointer>

class TEditForm;
class TFindDialog;
class TReplaceDialog;

// Find, "Find Next" and replace for one document window. The two dialogs are
// made on first use and kept for the window's lifetime, so their texts and
// switches carry over from one search to the next.
class FindReplace : public QObject
{
    Q_OBJECT
public:
    explicit FindReplace(TEditForm *doc);
    ~FindReplace() override;

    static FindReplace *of(const TEditForm *doc);

    TFindDialog *findDialog();
    TReplaceDialog *replaceDialog();

    // "&Find...": proposes a find text and shows the dialog.
    void showFind();
    // The find dialog's button and "Find Next": one search with its text and
    // switches. Returns whether a match was selected.
    bool findNext();
    bool hasSearched() const { return m_searched; }

    // "Replace": shows the replace dialog.
    void showReplace();
    // Replaces the next occurrence from the caret; false when there is none.
    bool replaceNext();
    // Replaces every occurrence as one undo step; returns how many.
    int replaceAll();
    // The replace dialog's own "Find Next".
    bool findNextForReplace();

private:
    bool search(const QString &pattern, const FindRules::Options &options, bool report);
    template <typename R> void whenWholeText(const QString &name, R (FindReplace::*step)());
    bool checkPattern(const QString &pattern, const FindRules::Options &options);
    void notFound(const QString &pattern);

    TEditForm *m_doc;
    QPointer<TFindDialog> m_find;
    QPointer<TReplaceDialog> m_replace;
    bool m_searched = false;
};
