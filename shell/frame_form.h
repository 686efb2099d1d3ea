#pragma once

#include "shell/command_registry.h"
#include "shell/menu_builder.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class HandOverMemo;
class QLineEdit;
class QMimeData;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class SpeedBar;
class TEditForm;
class TStartup;

// The main frame: a multiple-document window whose children are TEditForms.
// It owns the command registry and the hidden controls other windows share.
class TFrameForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrameForm(QWidget *parent = nullptr);
    ~TFrameForm() override;

    static TFrameForm *instance();

    CommandRegistry &commands() { return m_commands; }
    const CommandRegistry &commands() const { return m_commands; }
    // Runs a named command on the active document (or none).
    bool runCommand(const QString &name);

    // The current document: the active MDI child, kept while a dialog has focus.
    TEditForm *activeDocument() const;
    QList<TEditForm *> documents() const;
    QMdiArea *mdiArea() const { return m_mdi; }

    // Creates the shared hidden windows and arms the start-up dialog timer.
    void startUp(bool showStartupDialog = true);
    // Subsystems create their shared windows through these, run by startUp in
    // the order they were added.
    void addStartupAction(std::function<void()> action);

    // File commands.
    void newDocument();                     // "&New"
    TEditForm *start1();                    // blank document with the default page
    TEditForm *start2();                    // document holding the project page
    void openWithDialog();                  // "&Open..."
    // Reads the file before a window exists: a file that cannot be read
    // leaves no window behind. Throws FileError.
    TEditForm *openFile(const QString &path);
    // Opens the newest backup left by an earlier run, if there is one.
    void openBackup();
    TEditForm *recoverBackup(const QString &backupPath);
    // After a crash: offers to reopen the backups that were left behind.
    void offerLeftBackups();
    void closeProject();
    TStartup *showStartupDialog();
    void closeAll();                        // Button_CloseAll
    void minimizeAll();
    void searchStart();                     // Search_Start: opens the path in Edit2
    void openDroppedFiles(const QMimeData *mime);

    // Hidden shared controls.
    QLineEdit *startEdit() const { return m_startEdit; }
    QPlainTextEdit *projectMemo() const { return m_projectMemo; }
    QLineEdit *startupEdit() const { return m_startupEdit; }
    QLineEdit *edit2() const { return m_edit2; }
    QLineEdit *gem() const { return m_gem; }
    // "Memo1", "ASP_Memo" or "DHTML_Memo": what is set there is inserted into
    // the active document.
    HandOverMemo *handOverMemo(const QString &name) const;

    SpeedBar *speedBar() const { return m_speedBar; }

    // Called by document windows when they gain or lose the focus.
    void documentActivated(TEditForm *doc);
    void refreshMenus();

Q_SIGNALS:
    // The number of open document windows changed.
    void documentCountChanged(int count);
    // A document window was made, before it shows any file.
    void documentCreated(TEditForm *doc);

protected:
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    TEditForm *createDocument();
    QStringList backupsInUse() const;
    // Names the active document's encoding in the status bar.
    void showEncoding();
    void updateEnabling();
    void rebuildWindowList();
    void registerFrameCommands();

    CommandRegistry m_commands;
    QMdiArea *m_mdi = nullptr;
    BuiltMenus m_frameMenus;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowListActions;
    QPointer<TEditForm> m_shownMenusOf;

    QLineEdit *m_startEdit = nullptr;
    QPlainTextEdit *m_projectMemo = nullptr;
    QLineEdit *m_startupEdit = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QLineEdit *m_gem = nullptr;
    QList<std::function<void()>> m_startupActions;
    QPushButton *m_searchStart = nullptr;
    QPushButton *m_closeAllButton = nullptr;
    QList<HandOverMemo *> m_handOverMemos;
    SpeedBar *m_speedBar = nullptr;
    int m_documentCount = -1;
    bool m_firstShow = true;
};
