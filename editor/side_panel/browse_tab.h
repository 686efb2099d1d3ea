#pragma once

#include <QWidget>

class QFileSystemModel;
class QStringListModel;
class QListView;
class QMenu;
class QTreeView;
class TEditForm;

// "Browse": a folder tree and the files of the chosen folder that match
// BrowseMask; the file list's menu opens files or inserts a link to one.
class BrowseTab : public QWidget
{
    Q_OBJECT
public:
    static const QString BrowseMask;

    explicit BrowseTab(TEditForm *doc, QWidget *parent = nullptr);

    QTreeView *folderTree() const { return m_folders; }
    QListView *fileList() const { return m_files; }
    QMenu *fileMenu() const { return m_menu; }
    QString currentFolder() const { return m_folder; }
    void showFolder(const QString &path);

    // The context menu's entries.
    void editSelected();
    void insertLink();

private:
    QStringList selectedNames() const;

    TEditForm *m_doc;
    QFileSystemModel *m_folderModel = nullptr;
    QStringListModel *m_fileModel = nullptr;
    QTreeView *m_folders = nullptr;
    QListView *m_files = nullptr;
    QMenu *m_menu = nullptr;
    QString m_folder;
};
