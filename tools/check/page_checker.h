#pragma once

#include <QObject>
#include <QPointer>

class CheckRunner;
class ProblemsPanel;
class QLabel;
class EditorControl;
class TEditForm;
class TFrameForm;

// The frame's page check: runs checks, fills the Problems panel, takes the
// caret to a problem and tidies pages. One per frame, made on first use.
class PageChecker : public QObject
{
    Q_OBJECT
public:
    explicit PageChecker(TFrameForm &frame);
    ~PageChecker() override;

    static PageChecker &of(TFrameForm &frame);

    // The text as it stands in the editor, unsaved edits included.
    void checkPage(TEditForm *doc);
    // Asks for a folder, then checks every page under it.
    void chooseAndCheckFolder(TEditForm *doc);
    void checkFolder(const QString &folder);
    void tidyUp(TEditForm *doc);
    void editSettings();

    ProblemsPanel *panel() const { return m_panel; }
    CheckRunner *runner() const { return m_runner; }
    // Puts the caret on line and column (1-based) of a document, opening the
    // file when no window holds it.
    void goTo(const QString &path, int line, int column);

private:
    ProblemsPanel *ensurePanel();
    static void goToPlace(EditorControl *editor, int line, int column);

    TFrameForm &m_frame;
    CheckRunner *m_runner = nullptr;
    ProblemsPanel *m_panel = nullptr;
    QLabel *m_count = nullptr;
    QPointer<TEditForm> m_checkedDoc;
};
