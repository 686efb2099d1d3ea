#pragma once

#include "tools/file_tool/file_operations.h"

#include <QDialog>

#include <optional>

class QFileSystemModel;
class QListWidget;
class QTreeView;

// Copies, moves, deletes and renames one file at a time between a source and
// a target folder. Each button reports its result in a message box and
// re-reads the source folder's files.
class TFileOperatorForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFileOperatorForm(QWidget *parent = nullptr);

    // Creates a new window, shows it modally and frees it when it closes.
    static void execute(QWidget *parent = nullptr);

    QString sourceFolder() const { return m_sourceFolder; }
    QString targetFolder() const { return m_targetFolder; }

private:
    void selectFolder(QTreeView *tree, const QString &path);
    void scrollToCurrentFolders();
    void refreshFiles();
    QString selectedFile() const;
    // The request for the selected file; none, after asking the user to
    // select one, when no file is selected.
    std::optional<FileOperationRequest> requestForSelection(FileOperation operation);
    void operate(FileOperation operation);
    void rename();
    bool confirmReplace(const FileOperationRequest &request);
    void report(FileOperation operation, const FileOperationResult &result);

    QFileSystemModel *m_folders = nullptr;
    QTreeView *m_sourceTree = nullptr;
    QListWidget *m_files = nullptr;
    QTreeView *m_targetTree = nullptr;
    QString m_sourceFolder;
    QString m_targetFolder;
};
