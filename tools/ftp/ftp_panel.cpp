#include "tools/ftp/ftp_panel.h"

#include "shell/errors.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSortFilterProxyModel>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QUrl>

namespace {

enum Column
{
    NameColumn,
    SizeColumn,
    DateColumn,
    TypeColumn
};

enum Role
{
    IsDirRole = Qt::UserRole + 1,
    SizeRole,
    ModifiedRole,
    OriginalNameRole,
};

FtpListing::SortColumn sortColumnOf(int section)
{
    switch (section) {
    case SizeColumn:
        return FtpListing::SortColumn::Size;
    case DateColumn:
        return FtpListing::SortColumn::Date;
    case TypeColumn:
        return FtpListing::SortColumn::Type;
    default:
        return FtpListing::SortColumn::Name;
    }
}

int sectionOf(FtpListing::SortColumn column)
{
    switch (column) {
    case FtpListing::SortColumn::Size:
        return SizeColumn;
    case FtpListing::SortColumn::Date:
        return DateColumn;
    case FtpListing::SortColumn::Type:
        return TypeColumn;
    case FtpListing::SortColumn::Name:
        break;
    }
    return NameColumn;
}

QString dateText(const QDateTime &modifiedUtc)
{
    const QDateTime shown = FtpListing::shownTime(modifiedUtc);
    if (!shown.isValid())
        return {};
    const QLocale locale;
    // The long time format may carry a time-zone name, which would only
    // crowd the column.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    // Short formats often give the year in two digits; the list shows all four
    // so old files cannot be mistaken for new ones.
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(shown.date(), dateFormat) + QLatin1Char(' ') +
           locale.toString(shown.time(), timeFormat.trimmed());
}

QIcon iconFor(const QString &name, bool isDir, const QStyle *style)
{
    if (isDir)
        return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
    static const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(
        mime.iconName(),
        QIcon::fromTheme(mime.genericIconName(), style->standardIcon(QStyle::SP_FileIcon)));
}

FtpEntry entryAt(const QAbstractItemModel *model, int row)
{
    const QModelIndex index = model->index(row, NameColumn);
    FtpEntry e;
    e.name = index.data(OriginalNameRole).toString();
    e.isDir = index.data(IsDirRole).toBool();
    e.size = index.data(SizeRole).toLongLong();
    e.modified = index.data(ModifiedRole).toDateTime();
    return e;
}

} // namespace

// Orders the rows by the panel's rules whatever column a view shows.
class FtpSortModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const QAbstractItemModel *model = sourceModel();
        const FtpEntry a = entryAt(model, left.row());
        const FtpEntry b = entryAt(model, right.row());
        const QString aType = model->index(left.row(), TypeColumn).data().toString();
        const QString bType = model->index(right.row(), TypeColumn).data().toString();
        return FtpListing::compare(a, aType, b, bType, sortColumnOf(left.column())) < 0;
    }
};

TBTDragDropFTP::TBTDragDropFTP(QWidget *parent) : QWidget(parent)
{
    m_session = new FtpSession(this);
    connect(m_session, &FtpSession::message, this, &TBTDragDropFTP::displayMessage);
    connect(m_session, &FtpSession::listingReady, this, &TBTDragDropFTP::showListing);
    connect(m_session, &FtpSession::connectedChanged, this, [this](bool connected) {
        if (!connected)
            clearList();
    });

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"),
                                        QStringLiteral("Date"), QStringLiteral("Type")});
    m_model->horizontalHeaderItem(SizeColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_model, &QStandardItemModel::itemChanged, this, &TBTDragDropFTP::itemRenamed);
    m_sorter = new FtpSortModel(this);
    m_sorter->setSourceModel(m_model);

    m_details = new QTreeView(this);
    m_details->setObjectName(QStringLiteral("ListView"));
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    m_details->setModel(m_sorter);
    m_details->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_details->setAccessibleName(tr("Remote files"));
    m_details->header()->setSectionsClickable(true);
    m_details->header()->setSortIndicatorShown(true);
    m_details->header()->setStretchLastSection(true);
    m_details->setColumnWidth(NameColumn, 150);
    m_details->setColumnWidth(SizeColumn, 70);
    // Wider than the classic 100 pixels: the date carries a four-digit year.
    m_details->setColumnWidth(DateColumn, 150);
    m_details->setColumnWidth(TypeColumn, 200);
    connect(m_details->header(), &QHeaderView::sectionClicked, this,
            &TBTDragDropFTP::headerClicked);

    m_icons = new QListView(this);
    m_icons->setObjectName(QStringLiteral("IconView"));
    m_icons->setModel(m_sorter);
    m_icons->setSelectionModel(m_details->selectionModel());
    m_icons->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_icons->setAccessibleName(tr("Remote files"));
    m_icons->setResizeMode(QListView::Adjust);

    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(m_details), static_cast<QAbstractItemView *>(m_icons)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // Dropped files are taken by the panel, not the views.
        view->setAcceptDrops(false);
        view->viewport()->setAcceptDrops(false);
        connect(view, &QAbstractItemView::activated, this, &TBTDragDropFTP::OpenSelected);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            updateMenu();
            m_menu->popup(view->viewport()->mapToGlobal(at));
        });
    }

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_details);
    m_stack->addWidget(m_icons);
    setAcceptDrops(true);

    m_menu = new QMenu(this);
    m_get = m_menu->addAction(tr("Get"), this, &TBTDragDropFTP::OpenSelected);
    m_menu->setDefaultAction(m_get);
    m_menu->addSeparator();
    m_delete = m_menu->addAction(tr("Delete"), this, &TBTDragDropFTP::DeleteSelected);
    m_rename = m_menu->addAction(tr("Rename"), this, &TBTDragDropFTP::RenameSelected);
    m_newFolder = m_menu->addAction(tr("New Folder"), this, &TBTDragDropFTP::CreateFolder);
    m_viewMenu = m_menu->addMenu(tr("View"));
    auto *viewGroup = new QActionGroup(this);
    const std::pair<QString, ViewStyle> views[] = {{tr("Large icons"), ViewStyle::LargeIcons},
                                                   {tr("Small icons"), ViewStyle::SmallIcons},
                                                   {tr("List"), ViewStyle::List},
                                                   {tr("Details"), ViewStyle::Details}};
    for (const auto &[caption, style] : views) {
        QAction *action = m_viewMenu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(style == ViewStyle::Details);
        viewGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, style] { setViewStyle(style); });
        m_viewActions.append(action);
    }
    m_menu->addSeparator();
    m_orderMenu = m_menu->addMenu(tr("Order"));
    auto *orderGroup = new QActionGroup(this);
    const std::pair<QString, FtpListing::SortColumn> orders[] = {
        {tr("by Name"), FtpListing::SortColumn::Name},
        {tr("by Size"), FtpListing::SortColumn::Size},
        {tr("by Date"), FtpListing::SortColumn::Date},
        {tr("by Type"), FtpListing::SortColumn::Type}};
    for (const auto &[caption, column] : orders) {
        QAction *action = m_orderMenu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(column == FtpListing::SortColumn::Name);
        orderGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, column] { setSortColumn(column); });
        m_orderActions.append(action);
    }
    m_menu->addSeparator();
    m_refresh = m_menu->addAction(tr("Refresh"), this, &TBTDragDropFTP::RefreshListing);
    connect(m_menu, &QMenu::aboutToShow, this, &TBTDragDropFTP::updateMenu);

    sortNow();
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT displayMessage(QStringLiteral("Not connected"), false); },
        Qt::QueuedConnection);
}

TBTDragDropFTP::~TBTDragDropFTP()
{
    // The session disconnects as it goes; no report reaches a half-destroyed
    // window.
    m_session->disconnect(this);
}

void TBTDragDropFTP::Connect()
{
    const QString missing = m_settings.missingField();
    if (!missing.isEmpty())
        throw PagelornError(missing);
    m_session->connectToHost(m_settings);
}

void TBTDragDropFTP::Disconnect()
{
    m_session->disconnectFromHost();
    clearList();
}

void TBTDragDropFTP::RefreshListing()
{
    m_session->refresh();
}

void TBTDragDropFTP::OpenSelected()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid() || !isConnected())
        return;
    const QString name = row.data(OriginalNameRole).toString();
    if (row.data(IsDirRole).toBool()) {
        m_session->changeDir(name);
    } else if (m_getLocalFile) {
        const QString local = m_getLocalFile(name);
        if (!local.isEmpty())
            m_session->download(name, local);
    }
    Q_EMIT dblClicked();
}

void TBTDragDropFTP::DeleteSelected()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid() || !isConnected())
        return;
    const QString name = row.data(OriginalNameRole).toString();
    const bool isDir = row.data(IsDirRole).toBool();
    const QString question = isDir ? QStringLiteral("Delete folder \"%1\" ?").arg(name)
                                   : QStringLiteral("Delete \"%1\" ?").arg(name);
    if (confirm(question))
        m_session->removeEntry(name, isDir);
}

void TBTDragDropFTP::RenameSelected()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid() || !isConnected())
        return;
    auto *view = m_viewStyle == ViewStyle::Details ? static_cast<QAbstractItemView *>(m_details)
                                                   : static_cast<QAbstractItemView *>(m_icons);
    view->setCurrentIndex(row);
    view->edit(row);
}

void TBTDragDropFTP::CreateFolder()
{
    if (!isConnected()) {
        error(QStringLiteral("No connection to host."));
        return;
    }
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("New folder"), QStringLiteral("Folder name:"),
                              QLineEdit::Normal, QString(), &ok);
    if (!ok || name.trimmed().isEmpty())
        return;
    const QString problem = FtpListing::nameProblem(name);
    if (!problem.isEmpty()) {
        error(QStringLiteral("Could not create new folder (%1)").arg(problem));
        return;
    }
    m_session->makeDir(name);
}

bool TBTDragDropFTP::UploadFiles(const QStringList &localPaths)
{
    if (m_session->isUploading()) {
        Q_EMIT displayMessage(QStringLiteral("File upload in progress!"), false);
        return false;
    }
    if (!isConnected()) {
        const QString missing = m_settings.missingField();
        if (!missing.isEmpty()) {
            error(missing);
            return false;
        }
        m_session->connectToHost(m_settings);
    }
    return m_session->upload(localPaths);
}

void TBTDragDropFTP::setViewStyle(ViewStyle style)
{
    m_viewStyle = style;
    m_viewActions[int(style)]->setChecked(true);
    if (style == ViewStyle::Details) {
        m_stack->setCurrentWidget(m_details);
        return;
    }
    if (style == ViewStyle::LargeIcons) {
        m_icons->setViewMode(QListView::IconMode);
        m_icons->setIconSize(QSize(32, 32));
        m_icons->setGridSize(QSize(96, 72));
        m_icons->setFlow(QListView::LeftToRight);
    } else {
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setIconSize(QSize(16, 16));
        m_icons->setGridSize(QSize());
        // Small icons run in rows, the list runs in columns.
        m_icons->setFlow(style == ViewStyle::SmallIcons ? QListView::LeftToRight
                                                        : QListView::TopToBottom);
    }
    m_icons->setWrapping(true);
    m_icons->setMovement(QListView::Static);
    m_icons->setResizeMode(QListView::Adjust);
    m_stack->setCurrentWidget(m_icons);
}

void TBTDragDropFTP::setSortColumn(FtpListing::SortColumn column)
{
    m_sortColumn = column;
    m_orderActions[sectionOf(column)]->setChecked(true);
    sortNow();
}

bool TBTDragDropFTP::isDescending(FtpListing::SortColumn column) const
{
    return m_descending[sectionOf(column)];
}

void TBTDragDropFTP::headerClicked(int section)
{
    const FtpListing::SortColumn column = sortColumnOf(section);
    if (column == m_sortColumn)
        m_descending[section] = !m_descending[section];
    setSortColumn(column);
}

void TBTDragDropFTP::sortNow()
{
    const int section = sectionOf(m_sortColumn);
    const Qt::SortOrder order = m_descending[section] ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sorter->sort(section, order);
    m_details->header()->setSortIndicator(section, order);
}

QStringList TBTDragDropFTP::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_sorter->rowCount(); ++row)
        names.append(m_sorter->index(row, NameColumn).data().toString());
    return names;
}

bool TBTDragDropFTP::selectName(const QString &name)
{
    for (int row = 0; row < m_sorter->rowCount(); ++row) {
        const QModelIndex index = m_sorter->index(row, NameColumn);
        if (index.data().toString() == name) {
            m_details->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void TBTDragDropFTP::updateMenu()
{
    const bool connected = isConnected();
    const QModelIndex row = selectedRow();
    const bool item =
        connected && row.isValid() && row.data(OriginalNameRole).toString() != QLatin1String("..");
    const bool file = item && !row.data(IsDirRole).toBool();
    m_get->setEnabled(file && m_getLocalFile != nullptr);
    m_delete->setEnabled(item);
    m_rename->setEnabled(item);
    m_newFolder->setEnabled(connected);
    m_viewMenu->setEnabled(connected);
    m_orderMenu->setEnabled(connected);
    m_refresh->setEnabled(connected);
}

void TBTDragDropFTP::showListing(const QString &dir, const QList<FtpEntry> &entries)
{
    clearList();
    m_filling = true;
    m_details->setUpdatesEnabled(false);
    auto addRow = [this](const FtpEntry &e) {
        auto *name = new QStandardItem(iconFor(e.name, e.isDir, style()), e.name);
        name->setData(e.isDir, IsDirRole);
        name->setData(e.size, SizeRole);
        name->setData(e.modified, ModifiedRole);
        name->setData(e.name, OriginalNameRole);
        name->setEditable(e.name != QLatin1String(".."));
        auto *size = new QStandardItem(e.isDir ? QString() : QString::number(e.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *date = new QStandardItem(dateText(e.modified));
        auto *type = new QStandardItem(
            e.name == QLatin1String("..") ? QString() : FtpListing::typeText(e.name, e.isDir));
        for (QStandardItem *cell : {size, date, type})
            cell->setEditable(false);
        m_model->appendRow({name, size, date, type});
    };
    if (dir != QLatin1String("/")) {
        FtpEntry up;
        up.name = QStringLiteral("..");
        up.isDir = true;
        addRow(up);
    }
    for (const FtpEntry &e : entries)
        addRow(e);
    m_filling = false;
    sortNow();
    m_details->setUpdatesEnabled(true);
    Q_EMIT changed();
}

void TBTDragDropFTP::clearList()
{
    m_filling = true;
    m_model->removeRows(0, m_model->rowCount());
    m_filling = false;
}

void TBTDragDropFTP::itemRenamed(QStandardItem *item)
{
    if (m_filling || item->column() != NameColumn)
        return;
    const QString from = item->data(OriginalNameRole).toString();
    const QString to = item->text();
    if (to == from)
        return;
    const QString problem = FtpListing::nameProblem(to);
    if (!problem.isEmpty() || !isConnected()) {
        error(
            QStringLiteral("Could not rename %1 (%2)")
                .arg(from, problem.isEmpty() ? QStringLiteral("No connection to host.") : problem));
        m_filling = true;
        item->setText(from);
        m_filling = false;
        return;
    }
    m_session->renameEntry(from, to);
}

QModelIndex TBTDragDropFTP::selectedRow() const
{
    const QModelIndex current = m_details->selectionModel()->currentIndex();
    if (!current.isValid() || !m_details->selectionModel()->isRowSelected(current.row()))
        return {};
    return current.siblingAtColumn(NameColumn);
}

bool TBTDragDropFTP::confirm(const QString &question)
{
    if (m_confirm)
        return m_confirm(question);
    return QMessageBox::question(this, QStringLiteral("Confirm"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QStringList TBTDragDropFTP::localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

void TBTDragDropFTP::dragEnterEvent(QDragEnterEvent *event)
{
    const bool files = m_active && !localFiles(event->mimeData()).isEmpty();
    if (files && !isUploading()) {
        event->acceptProposedAction();
        return;
    }
    // Say why the drop is refused while the user still holds the files.
    if (files)
        Q_EMIT displayMessage(QStringLiteral("File upload in progress!"), false);
    event->ignore();
}

void TBTDragDropFTP::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_active && !isUploading())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TBTDragDropFTP::dropEvent(QDropEvent *event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (!m_active || paths.isEmpty()) {
        event->ignore();
        return;
    }
    if (QWidget *top = window()) {
        top->raise();
        top->activateWindow();
    }
    if (UploadFiles(paths))
        event->acceptProposedAction();
    else
        event->ignore();
}
