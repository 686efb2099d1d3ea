#pragma once

#include "shell/menu_builder.h"

#include <QWidget>

class EditorControl;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class TFrameForm;

// One document window: an MDI child holding one file in the editor, its
// "Preview" tab, the side panel and the program's full command menu.
class TEditForm : public QWidget
{
    Q_OBJECT
public:
    static const QString Untitled;
    static constexpr int BackupIntervalMs = 20000;

    explicit TEditForm(TFrameForm *frame, QWidget *parent = nullptr);
    ~TEditForm() override;

    TFrameForm *frame() const { return m_frame; }
    EditorControl *editor() const { return m_editor; }
    QTabWidget *pageControl() const { return m_pages; }
    QTabWidget *leftSide() const { return m_leftSide; }
    QWidget *previewTab() const { return m_previewTab; }
    QLineEdit *tagRelay() const { return m_tag; }

    QString fileName() const { return m_fileName; }
    QString caption() const { return m_caption; }
    bool isModified() const;

    // Sets name and caption first, then reads: after a failed read the window
    // keeps the path and its previous text. Throws FileError.
    void load(const QString &path);
    // Return false when the user cancelled the save dialog. Throw FileError
    // when the file cannot be written; the text stays modified.
    bool save();
    bool saveAs();
    // The save dialog; returns the chosen path or an empty string.
    QString askSavePath();

    void insertText(const QString &text);
    void writeBackup();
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
    // Re-checks which menu entries have a command (after late registrations).
    void refreshCommandStates();

    // Preview history counters, owned by the preview.
    int backCount = 0;
    int forwardCount = 0;

Q_SIGNALS:
    void fileNameChanged(const QString &fileName);
    void aboutToShowContextMenu(QMenu *menu);

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void setFileName(const QString &path);
    void runCommand(const QString &name);
    void showContextMenu(const QPoint &pos);

    TFrameForm *m_frame;
    EditorControl *m_editor = nullptr;
    QSplitter *m_splitter = nullptr;
    QTabWidget *m_leftSide = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_previewTab = nullptr;
    QLineEdit *m_tag = nullptr;
    QTimer *m_backupTimer = nullptr;
    QMenu *m_contextMenu = nullptr;
    BuiltMenus m_menus;
    BuiltMenus m_context;
    QString m_fileName;
    QString m_caption;
    bool m_infoPending = false;
};
