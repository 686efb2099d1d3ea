#include "tools/ftp/ftp_panel.h"

#include "tools/ftp/remote_edit.h"

#include "shell/errors.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStackedLayout>
#include <QStyle>
#include <QTreeView>
#include <QUrl>

TBTDragDropFTP::TBTDragDropFTP(QWidget *parent) : QWidget(parent)
{
    m_session = new FtpSession(this);
    connect(m_session, &FtpSession::message, this, &TBTDragDropFTP::displayMessage);
    connect(m_session, &FtpSession::listingReady, this, &TBTDragDropFTP::showListing);
    connect(m_session, &FtpSession::connectedChanged, this, [this](bool connected) {
        if (!connected)
            clearList();
    });

    m_model = new FtpListModel(this);
    m_model->setRenameHandler(
        [this](const QString &from, const QString &to) { return startRename(from, to); });

    m_details = new QTreeView(this);
    m_details->setObjectName(QStringLiteral("ListView"));
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    m_details->setModel(m_model);
    m_details->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_details->setAccessibleName(tr("Remote files"));
    m_details->header()->setSectionsClickable(true);
    m_details->header()->setSortIndicatorShown(true);
    m_details->header()->setStretchLastSection(true);
    m_details->setColumnWidth(FtpListModel::NameColumn, 150);
    m_details->setColumnWidth(FtpListModel::SizeColumn, 70);
    // Wider than the classic 100 pixels: the date carries a four-digit year.
    m_details->setColumnWidth(FtpListModel::DateColumn, 150);
    m_details->setColumnWidth(FtpListModel::TypeColumn, 200);
    connect(m_details->header(), &QHeaderView::sectionClicked, this,
            &TBTDragDropFTP::headerClicked);

    m_icons = new QListView(this);
    m_icons->setObjectName(QStringLiteral("IconView"));
    m_icons->setModel(m_model);
    // Sharing the selection; the view's own model is replaced, not leaked.
    QItemSelectionModel *own = m_icons->selectionModel();
    m_icons->setSelectionModel(m_details->selectionModel());
    delete own;
    // All rows take the same room, and a long list is laid out in batches
    // between events, so the window answers while a huge folder is shown.
    m_icons->setUniformItemSizes(true);
    m_icons->setLayoutMode(QListView::Batched);
    m_icons->setBatchSize(2000);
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
    m_edit = m_menu->addAction(tr("Edit"), this, [this] {
        const QModelIndex row = selectedRow();
        if (row.isValid())
            Q_EMIT editRequested(row.data(FtpListModel::OriginalNameRole).toString());
    });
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
    const QString name = row.data(FtpListModel::OriginalNameRole).toString();
    if (row.data(FtpListModel::IsDirRole).toBool()) {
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
    const QString name = row.data(FtpListModel::OriginalNameRole).toString();
    const bool isDir = row.data(FtpListModel::IsDirRole).toBool();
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
    m_orderActions[FtpListModel::sectionOf(column)]->setChecked(true);
    sortNow();
}

bool TBTDragDropFTP::isDescending(FtpListing::SortColumn column) const
{
    return m_descending[FtpListModel::sectionOf(column)];
}

void TBTDragDropFTP::headerClicked(int section)
{
    const FtpListing::SortColumn column = FtpListModel::sortColumnOf(section);
    if (column == m_sortColumn)
        m_descending[section] = !m_descending[section];
    setSortColumn(column);
}

void TBTDragDropFTP::sortNow()
{
    const int section = FtpListModel::sectionOf(m_sortColumn);
    const Qt::SortOrder order = m_descending[section] ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_model->sort(section, order);
    m_details->header()->setSortIndicator(section, order);
}

QStringList TBTDragDropFTP::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names.append(m_model->index(row, FtpListModel::NameColumn).data().toString());
    return names;
}

bool TBTDragDropFTP::selectName(const QString &name)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, FtpListModel::NameColumn);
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
    const bool item = connected && row.isValid() &&
                      row.data(FtpListModel::OriginalNameRole).toString() != QLatin1String("..");
    const bool file = item && !row.data(FtpListModel::IsDirRole).toBool();
    m_get->setEnabled(file && m_getLocalFile != nullptr);
    m_edit->setEnabled(file && m_editable &&
                       RemoteEdit::isEditable(row.data(FtpListModel::OriginalNameRole).toString()));
    m_delete->setEnabled(item);
    m_rename->setEnabled(item);
    m_newFolder->setEnabled(connected);
    m_viewMenu->setEnabled(connected);
    m_orderMenu->setEnabled(connected);
    m_refresh->setEnabled(connected);
}

void TBTDragDropFTP::showListing(const QString &dir,
                                 const std::shared_ptr<const FtpEntryTable> &entries)
{
    m_model->setListing(entries, dir != QLatin1String("/"));
    Q_EMIT changed();
}

void TBTDragDropFTP::clearList()
{
    m_model->clear();
}

bool TBTDragDropFTP::startRename(const QString &from, const QString &to)
{
    const QString problem = FtpListing::nameProblem(to);
    if (!problem.isEmpty() || !isConnected()) {
        error(
            QStringLiteral("Could not rename %1 (%2)")
                .arg(from, problem.isEmpty() ? QStringLiteral("No connection to host.") : problem));
        return false;
    }
    m_session->renameEntry(from, to);
    return true;
}

QModelIndex TBTDragDropFTP::selectedRow() const
{
    const QModelIndex current = m_details->selectionModel()->currentIndex();
    if (!current.isValid() || !m_details->selectionModel()->isRowSelected(current.row()))
        return {};
    return current.siblingAtColumn(FtpListModel::NameColumn);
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
