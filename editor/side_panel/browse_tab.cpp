#include "editor/side_panel/browse_tab.h"

#include "editor/edit_form.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"

#include <QFileIconProvider>
#include <QDir>
#include <QFileSystemModel>
#include <QStringListModel>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The tree shows folders only, whose icon and type are known without looking
// into them. The default provider works out each entry's content type, which
// reads files, on the main thread: every time a shown folder such as /tmp
// changed, each document's tree held the window for tens of milliseconds.
class FolderIcons : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo &info) const override
    {
        return QFileIconProvider::icon(info.isRoot() ? Drive : Folder);
    }
    QString type(const QFileInfo &) const override { return QStringLiteral("Folder"); }
};

} // namespace

const QString BrowseTab::BrowseMask = QStringLiteral("*.htm;*.html;*.asp;*.txt;*.zip;*.exe");

BrowseTab::BrowseTab(TEditForm *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *splitter = new QSplitter(Qt::Vertical);
    layout->addWidget(splitter);

    m_folderModel = new QFileSystemModel(this);
    static FolderIcons folderIcons;
    m_folderModel->setIconProvider(&folderIcons);
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folderModel->setRootPath(QDir::rootPath());
    m_folders = new QTreeView;
    m_folders->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_folders->setAccessibleName(QStringLiteral("Folders"));
    m_folders->setModel(m_folderModel);
    m_folders->setHeaderHidden(true);
    for (int c = 1; c < m_folderModel->columnCount(); ++c)
        m_folders->hideColumn(c);
    splitter->addWidget(m_folders);

    // A plain list read when a folder is chosen: the file-system model left a
    // folder empty when its parent had been read before for another folder.
    m_fileModel = new QStringListModel(this);
    m_files = new QListView;
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    m_files->setAccessibleName(QStringLiteral("Files"));
    m_files->setModel(m_fileModel);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    splitter->addWidget(m_files);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("FileListMenu"));
    m_menu->addAction(QStringLiteral("Edit..."), this, [this] {
        try {
            editSelected();
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("FileListBox1Edit"));
        }
    });
    m_menu->addAction(QStringLiteral("Insert as link"), this, &BrowseTab::insertLink);
    connect(m_files, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_files->viewport()->mapToGlobal(pos)); });

    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { showFolder(m_folderModel->filePath(index)); });
    showFolder(QDir::currentPath());
}

void BrowseTab::showFolder(const QString &path)
{
    if (path.isEmpty() || path == m_folder)
        return;
    m_folder = path;
    const QModelIndex folderIndex = m_folderModel->index(path);
    if (folderIndex.isValid() && m_folders->currentIndex() != folderIndex) {
        m_folders->setCurrentIndex(folderIndex);
        m_folders->scrollTo(folderIndex);
    }
    m_fileModel->setStringList(QDir(path).entryList(BrowseMask.split(QLatin1Char(';')),
                                                    QDir::Files | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase));
}

QStringList BrowseTab::selectedNames() const
{
    // "Select all" selects the model's size and date columns too.
    QModelIndexList rows;
    for (const QModelIndex &i : m_files->selectionModel()->selectedIndexes())
        if (i.column() == 0)
            rows.append(i);
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex &i : rows)
        names.append(i.data().toString());
    return names;
}

void BrowseTab::editSelected()
{
    // Files are opened by full path: the folder shown here is not made the
    // process's working folder, which other windows and workers rely on.
    const QDir folder(m_folder);
    for (const QString &name : selectedNames())
        m_doc->frame()->openFile(folder.filePath(name));
}

void BrowseTab::insertLink()
{
    const QModelIndex focused = m_files->currentIndex();
    if (!focused.isValid())
        return;
    const QString name = focused.data().toString();
    m_doc->insertText(QStringLiteral("<A HREF=\"%1\">%1</A>").arg(name));
}
