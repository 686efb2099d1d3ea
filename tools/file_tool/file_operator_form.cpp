#include "tools/file_tool/file_operator_form.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString FileOperatorCaption = QStringLiteral("File Operator");

QTreeView *folderTree(QFileSystemModel *model, const QString &objectName, QWidget *parent)
{
    auto *tree = new QTreeView(parent);
    tree->setObjectName(objectName);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    // Name only: size, type and date say nothing about a folder here.
    for (int column = 1; column < model->columnCount(); ++column)
        tree->hideColumn(column);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

// Runs the operation on a worker thread, so copying a large file to another
// disk leaves the window painting; it takes no input until the work is done.
FileOperationResult runInBackground(QWidget *window, const FileOperationRequest &request,
                                    bool replaceExisting)
{
    FileOperationResult result;
    QEventLoop waiting;
    std::unique_ptr<QThread> worker(QThread::create([&result, request, replaceExisting] {
        result = runFileOperation(request, replaceExisting);
    }));
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    window->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start();
    waiting.exec();
    worker->wait();
    QApplication::restoreOverrideCursor();
    window->setEnabled(true);
    return result;
}

} // namespace

TFileOperatorForm::TFileOperatorForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(FileOperatorCaption);

    // One model serves both trees; each view keeps its own selection.
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());

    m_sourceTree = folderTree(m_folders, QStringLiteral("DirectoryListBox2"), this);
    m_targetTree = folderTree(m_folders, QStringLiteral("DirectoryListBox1"), this);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox2"));
    m_files->setAccessibleName(tr("Files"));
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *sourceLabel = new QLabel(tr("Source"), this);
    sourceLabel->setBuddy(m_sourceTree);
    auto *targetLabel = new QLabel(tr("Target"), this);
    targetLabel->setBuddy(m_targetTree);

    struct ButtonRow
    {
        const char *name;
        QString caption;
    };
    const ButtonRow rows[] = {{"Button1", tr("&Copy")},
                              {"Button2", tr("&Delete")},
                              {"Button3", tr("&Move")},
                              {"Button4", tr("&Rename")},
                              {"Button5", tr("C&lose")}};
    auto *buttons = new QVBoxLayout;
    QList<QPushButton *> pushButtons;
    for (const ButtonRow &row : rows) {
        auto *button = new QPushButton(row.caption, this);
        button->setObjectName(QLatin1String(row.name));
        // Enter in a tree or the list must not start a file operation.
        button->setAutoDefault(false);
        pushButtons << button;
    }
    for (int i = 0; i < 4; ++i)
        buttons->addWidget(pushButtons.at(i));
    buttons->addStretch();
    buttons->addWidget(pushButtons.at(4));

    auto *layout = new QGridLayout(this);
    layout->addWidget(sourceLabel, 0, 0);
    layout->addWidget(targetLabel, 0, 1);
    layout->addWidget(m_sourceTree, 1, 0);
    layout->addWidget(m_files, 2, 0);
    layout->addWidget(m_targetTree, 1, 1, 2, 1);
    layout->addLayout(buttons, 1, 2, 2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    resize(720, 520);

    connect(m_sourceTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid())
                    return;
                m_sourceFolder = m_folders->filePath(current);
                refreshFiles();
            });
    connect(m_targetTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_targetFolder = m_folders->filePath(current);
            });
    connect(pushButtons.at(0), &QPushButton::clicked, this,
            [this] { operate(FileOperation::Copy); });
    connect(pushButtons.at(1), &QPushButton::clicked, this,
            [this] { operate(FileOperation::Delete); });
    connect(pushButtons.at(2), &QPushButton::clicked, this,
            [this] { operate(FileOperation::Move); });
    connect(pushButtons.at(3), &QPushButton::clicked, this, &TFileOperatorForm::rename);
    connect(pushButtons.at(4), &QPushButton::clicked, this, &QDialog::reject);

    m_sourceFolder = QDir::homePath();
    m_targetFolder = QDir::homePath();
    // The model reads folders on a worker thread and sorts each one a moment
    // after reading it, so the home folder's row finds its place only then:
    // keep it in view until its parent folder is read and sorted, and leave
    // the user's scrolling alone afterwards.
    struct Settling
    {
        bool parentLoaded = false;
        QMetaObject::Connection loaded;
        QMetaObject::Connection sorted;
    };
    auto settling = std::make_shared<Settling>();
    const QString homeParent = QFileInfo(m_sourceFolder).path();
    settling->loaded = connect(m_folders, &QFileSystemModel::directoryLoaded, this,
                               [this, homeParent, settling](const QString &loaded) {
                                   if (!homeParent.startsWith(loaded))
                                       return;
                                   settling->parentLoaded = loaded == homeParent;
                                   scrollToCurrentFolders();
                               });
    settling->sorted =
        connect(m_folders, &QAbstractItemModel::layoutChanged, this, [this, settling] {
            scrollToCurrentFolders();
            if (settling->parentLoaded) {
                disconnect(settling->loaded);
                disconnect(settling->sorted);
            }
        });
    QTimer::singleShot(0, this, [this] { scrollToCurrentFolders(); });
    selectFolder(m_sourceTree, m_sourceFolder);
    selectFolder(m_targetTree, m_targetFolder);
    refreshFiles();
    m_files->setFocus();
}

void TFileOperatorForm::execute(QWidget *parent)
{
    TFileOperatorForm form(parent);
    form.exec();
}

void TFileOperatorForm::selectFolder(QTreeView *tree, const QString &path)
{
    const QModelIndex index = m_folders->index(path);
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tree->expand(parent);
    tree->setCurrentIndex(index);
}

void TFileOperatorForm::scrollToCurrentFolders()
{
    for (QTreeView *tree : {m_sourceTree, m_targetTree})
        tree->scrollTo(tree->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TFileOperatorForm::refreshFiles()
{
    const QString keep = selectedFile();
    m_files->clear();
    const QIcon icon = QFileIconProvider().icon(QFileIconProvider::File);
    const QStringList names = QDir(m_sourceFolder)
                                  .entryList(QDir::Files | QDir::NoDotAndDotDot,
                                             QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(icon, name, m_files);
        if (name == keep) {
            m_files->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

QString TFileOperatorForm::selectedFile() const
{
    const QList<QListWidgetItem *> selected = m_files->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

std::optional<FileOperationRequest> TFileOperatorForm::requestForSelection(FileOperation operation)
{
    const QString file = selectedFile();
    if (file.isEmpty()) {
        QMessageBox::information(this, FileOperatorCaption, tr("Please select a file"));
        refreshFiles();
        return std::nullopt;
    }
    FileOperationRequest request;
    request.operation = operation;
    request.sourceFolder = m_sourceFolder;
    request.fileName = file;
    return request;
}

void TFileOperatorForm::operate(FileOperation operation)
{
    std::optional<FileOperationRequest> selection = requestForSelection(operation);
    if (!selection)
        return;
    FileOperationRequest &request = *selection;
    if (operation != FileOperation::Delete)
        request.target = m_targetFolder;

    bool replace = false;
    if (fileOperationWouldReplace(request)) {
        if (!confirmReplace(request)) {
            refreshFiles();
            return;
        }
        replace = true;
    }
    report(operation, runInBackground(this, request, replace));
    refreshFiles();
}

void TFileOperatorForm::rename()
{
    std::optional<FileOperationRequest> selection = requestForSelection(FileOperation::Rename);
    if (!selection)
        return;
    FileOperationRequest &request = *selection;

    bool ok = false;
    const QString newName =
        QInputDialog::getText(this, tr("New Filename"), tr("New Filename"), QLineEdit::Normal,
                              QDir(m_sourceFolder).filePath(request.fileName), &ok);
    if (ok) {
        request.target = newName;
        report(FileOperation::Rename, runInBackground(this, request, false));
    }
    refreshFiles();
}

bool TFileOperatorForm::confirmReplace(const FileOperationRequest &request)
{
    const auto answer =
        QMessageBox::question(this, FileOperatorCaption,
                              tr("%1 already exists in %2.\nReplace it?")
                                  .arg(request.fileName, QDir::toNativeSeparators(request.target)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void TFileOperatorForm::report(FileOperation operation, const FileOperationResult &result)
{
    const QString text = fileOperationMessage(operation, result.ok);
    if (result.ok)
        QMessageBox::information(this, FileOperatorCaption, text);
    else
        QMessageBox::warning(this, FileOperatorCaption, text + QLatin1Char('\n') + result.reason);
}
