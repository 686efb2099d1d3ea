#pragma once

#include "editor/document_text.h"
#include "shell/menu_builder.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class EditorControl;
class QFileSystemWatcher;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QThread;
class QTimer;
class PreviewPane;
class TFrameForm;

// One document window: an MDI child holding one file in the editor, its
// "Preview" tab, the side panel and the program's full command menu.
class TEditForm : public QWidget
{
    Q_OBJECT
public:
    static const QString Untitled;
    static constexpr int BackupIntervalMs = 20000;
    // A load taking longer than this shows its progress.
    static constexpr qint64 ProgressAfterMs = 500;
    // Saving a document larger than this says so in the status bar while
    // the file is written.
    static constexpr qsizetype SaveNoticeBytes = 16 << 20;

    explicit TEditForm(TFrameForm *frame, QWidget *parent = nullptr);
    ~TEditForm() override;

    TFrameForm *frame() const { return m_frame; }
    EditorControl *editor() const { return m_editor; }
    QTabWidget *pageControl() const { return m_pages; }
    QTabWidget *leftSide() const { return m_leftSide; }
    QWidget *previewTab() const { return m_previewTab; }
    PreviewPane *preview() const { return m_preview; }
    QLineEdit *tagRelay() const { return m_tag; }

    QString fileName() const { return m_fileName; }
    QString caption() const { return m_caption; }
    // Shows another name than the file's, as a page opened from a server
    // shows its remote address.
    void setCaption(const QString &caption);
    bool isModified() const;

    // Reads the file first: after a failed read the window keeps its name
    // and text. Throws FileError.
    void load(const QString &path);
    // Shows bytes already read from path. A large document comes in piece
    // by piece after this returns (EditorControl::setBytesInPieces), with
    // its progress in the status bar once that takes half a second.
    void load(const QString &path, const QByteArray &bytes);
    // Reads the file open on fd (from UserFiles::openForReading, which this
    // closes) on a thread of its own, the window painted and answering
    // meanwhile, then shows it as load(path, bytes) does. A read that fails
    // is reported and the window closes.
    void readAndLoad(const QString &path, int fd);
    // Runs fn once the whole text is in the editor (at once when it is),
    // for commands that read or rewrite all of it. Until then the loading
    // shows its progress, and the window answers. A second request with the
    // same name while the first still waits is dropped.
    void whenWholeText(const QString &name, std::function<void()> fn);
    // Shows a backup left by an earlier run as a new, modified document that
    // goes on writing its backup to that file.
    void recoverBackup(const QString &backupPath, const QByteArray &bytes);
    // Return false when the user cancelled the save dialog or chose not to
    // overwrite a file another program changed. Throw FileError when the
    // file cannot be written; the text stays modified.
    bool save();
    bool saveAs();
    // Every write of the document's own file goes through here: it asks
    // before overwriting a file another program changed since this window
    // last read or wrote it. Leaves the modified flag alone. Returns false
    // when the user declined (nothing written); throws FileError.
    bool writeOwnFile();
    // The save dialog; returns the chosen path or an empty string.
    QString askSavePath();

    void insertText(const QString &text);
    // Writes this document's own backup when its text changed since the last
    // one; an unmodified document has none.
    void writeBackup();
    QString backupPath() const { return m_backupPath; }
    // Remembers the file as this window last read or wrote it, and watches
    // it for changes by other programs.
    void rememberDiskState();
    void refreshInfo();
    void scheduleInfoRefresh();
    void setWordWrap(bool on);

    QList<QMenu *> menus() const { return m_menus.menus; }
    QAction *menuAction(const QString &command) const { return m_menus.actions.value(command); }
    QMenu *contextMenu() const { return m_contextMenu; }
    QMenu *contextPlaceholder(const QString &name) const
    {
        return m_context.placeholders.value(name);
    }
    // A submenu of the window's menus that a feature fills itself.
    QMenu *menuPlaceholder(const QString &name) const { return m_menus.placeholders.value(name); }
    // Where the context menu was asked for, in the editor's coordinates.
    QPoint contextMenuPosition() const { return m_contextPos; }
    // Re-checks which menu entries have a command (after late registrations).
    void refreshCommandStates();

Q_SIGNALS:
    void fileNameChanged(const QString &fileName);
    // After the text was written to the file.
    void saved();
    void aboutToShowContextMenu(QMenu *menu);

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void setFileName(const QString &path);
    void removeBackup();
    void diskFileChanged();
    bool confirmOverwriteOfChangedFile();
    void runCommand(const QString &name);
    void showContextMenu(const QPoint &pos);
    // A progress bar with text in the frame's status bar.
    QWidget *addStatusProgress(const QString &text);
    void showLoadProgress(qsizetype done, qsizetype total);
    void endLoadProgress();
    void stopReading();
    void forgetWaitingCommands();
    void writeInBackground(const QByteArray &bytes);

    TFrameForm *m_frame;
    EditorControl *m_editor = nullptr;
    QSplitter *m_splitter = nullptr;
    QTabWidget *m_leftSide = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_previewTab = nullptr;
    PreviewPane *m_preview = nullptr;
    QLineEdit *m_tag = nullptr;
    QTimer *m_backupTimer = nullptr;
    QMenu *m_contextMenu = nullptr;
    QPoint m_contextPos;
    BuiltMenus m_menus;
    BuiltMenus m_context;
    QString m_fileName;
    QString m_caption;
    bool m_infoPending = false;
    QString m_backupPath;
    bool m_backupDue = false;
    bool m_recovered = false;
    QFileSystemWatcher *m_watcher = nullptr;
    DocumentText::FileStamp m_diskStamp;
    DocumentText::FileStamp m_offeredStamp;
    bool m_askingReload = false;
    QElapsedTimer m_loadClock;
    QPointer<QWidget> m_loadProgress;
    QThread *m_reader = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelRead;
    QSet<QString> m_waitingForText;
    int m_textGeneration = 0;
    bool m_writing = false;
};
