#pragma once

#include "tools/ftp/ftp_list_model.h"
#include "tools/ftp/ftp_session.h"

#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QListView;
class QMenu;
class QMimeData;
class QModelIndex;
class QStackedLayout;
class QTreeView;

// A remote folder as a file list that takes files dropped from a file
// manager and uploads them. The list offers folder navigation, delete,
// rename, new folder, four view styles and sorting from its context menu.
class TBTDragDropFTP : public QWidget
{
    Q_OBJECT

public:
    enum class ViewStyle
    {
        LargeIcons,
        SmallIcons,
        List,
        Details
    };

    explicit TBTDragDropFTP(QWidget *parent = nullptr);
    ~TBTDragDropFTP() override;

    // Connection settings; the password is held in memory only.
    FtpSettings &settings() { return m_settings; }
    const FtpSettings &settings() const { return m_settings; }
    // While active the panel accepts files dropped on it.
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    // Supplies the local path for a download; without it "Get" stays disabled.
    using LocalFileHandler = std::function<QString(const QString &remoteName)>;
    void setGetLocalFile(LocalFileHandler handler) { m_getLocalFile = std::move(handler); }
    // Offers "Edit" on pages, for a window that can open them.
    void setEditable(bool editable) { m_editable = editable; }
    // Asks to confirm a deletion; without it a Yes/No box asks.
    using ConfirmationHandler = std::function<bool(const QString &question)>;
    void setGetConfirmation(ConfirmationHandler handler) { m_confirm = std::move(handler); }

    // Starts connecting. Throws PagelornError naming the first missing field.
    void Connect();
    void Disconnect();
    void RefreshListing();
    void OpenSelected();
    void DeleteSelected();
    void RenameSelected();
    void CreateFolder();
    // Uploads the files in the current remote folder, connecting first when
    // needed. False, with the status "File upload in progress!", while an
    // upload runs, and when a required setting is missing.
    bool UploadFiles(const QStringList &localPaths);

    bool isConnected() const { return m_session->isConnected(); }
    bool isUploading() const { return m_session->isUploading(); }
    FtpSession *session() const { return m_session; }

    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return m_viewStyle; }
    void setSortColumn(FtpListing::SortColumn column);
    FtpListing::SortColumn sortColumn() const { return m_sortColumn; }
    bool isDescending(FtpListing::SortColumn column) const;
    // Names as the list shows them, top to bottom.
    QStringList shownNames() const;
    // Selects the row with this caption; false when there is none.
    bool selectName(const QString &name);
    QTreeView *detailsView() const { return m_details; }
    QMenu *contextMenu() const { return m_menu; }
    // Recomputes which context-menu entries apply, as popping it up does.
    void updateMenu();

Q_SIGNALS:
    // Status and error reports.
    void displayMessage(const QString &text, bool isError);
    // After every listing refresh.
    void changed();
    void dblClicked();
    // "Edit" on a page, style sheet or script of the current folder.
    void editRequested(const QString &name);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showListing(const QString &dir, const std::shared_ptr<const FtpEntryTable> &entries);
    void clearList();
    void sortNow();
    void headerClicked(int section);
    // Checks a name edited in place and asks the server for it.
    bool startRename(const QString &from, const QString &to);
    QModelIndex selectedRow() const;
    bool confirm(const QString &question);
    void error(const QString &text) { Q_EMIT displayMessage(text, true); }
    static QStringList localFiles(const QMimeData *mime);

    FtpSession *m_session = nullptr;
    FtpSettings m_settings;
    bool m_active = false;
    LocalFileHandler m_getLocalFile;
    ConfirmationHandler m_confirm;

    FtpListModel *m_model = nullptr;
    QStackedLayout *m_stack = nullptr;
    QTreeView *m_details = nullptr;
    QListView *m_icons = nullptr;
    ViewStyle m_viewStyle = ViewStyle::Details;
    FtpListing::SortColumn m_sortColumn = FtpListing::SortColumn::Name;
    bool m_descending[4] = {false, false, false, false};

    QMenu *m_menu = nullptr;
    QAction *m_get = nullptr;
    QAction *m_edit = nullptr;
    bool m_editable = false;
    QAction *m_delete = nullptr;
    QAction *m_rename = nullptr;
    QAction *m_newFolder = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_orderMenu = nullptr;
    QAction *m_refresh = nullptr;
    QList<QAction *> m_viewActions;
    QList<QAction *> m_orderActions;
};
