#include "tools/check/problems_panel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int PathRole = Qt::UserRole + 1;
constexpr int LineRole = Qt::UserRole + 2;
constexpr int ColumnRole = Qt::UserRole + 3;
constexpr int SortRole = Qt::UserRole + 4;

} // namespace

ProblemsPanel::ProblemsPanel(QWidget *parent) : QDockWidget(QStringLiteral("Problems"), parent)
{
    setObjectName(QStringLiteral("ProblemsPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("ProblemsStatus"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProblemsProgress"));
    m_progress->setAccessibleName(QStringLiteral("Check progress"));
    m_progress->setMaximumWidth(240);
    m_progress->hide();
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("ProblemsCancel"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &ProblemsPanel::cancelRequested);
    top->addWidget(m_status, 1);
    top->addWidget(m_progress);
    top->addWidget(m_cancel);
    layout->addLayout(top);

    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Line"),
                                        QStringLiteral("Column"), QStringLiteral("Kind"),
                                        QStringLiteral("Message")});
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(SortRole);
    m_view = new QTreeView;
    m_view->setObjectName(QStringLiteral("ProblemsView"));
    m_view->setAccessibleName(QStringLiteral("Problems"));
    m_view->setModel(m_proxy);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(-1, Qt::AscendingOrder); // the order found until a header is clicked
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->header()->setStretchLastSection(true);
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_view->header()->resizeSection(SeverityColumn, 10 * digit);
    m_view->header()->resizeSection(LineColumn, 7 * digit);
    m_view->header()->resizeSection(ColumnColumn, 7 * digit);
    m_view->header()->resizeSection(KindColumn, 26 * digit);
    // Double-click, or Enter (and a single click where the style says so).
    connect(m_view, &QTreeView::activated, this, &ProblemsPanel::activate);
    layout->addWidget(m_view, 1);
    setWidget(body);
}

void ProblemsPanel::begin(const QString &what, bool folder, const QString &root)
{
    m_model->removeRows(0, m_model->rowCount());
    m_waiting.clear();
    m_waitingDone = 0;
    m_what = what;
    m_folder = folder;
    m_root = root;
    m_running = true;
    m_count = 0;
    m_files = 0;
    m_view->setRootIsDecorated(folder);
    m_progress->setRange(0, 0);
    m_progress->show();
    m_cancel->show();
    showStatus();
    Q_EMIT countChanged(m_count);
}

QList<QStandardItem *> ProblemsPanel::problemRow(const QString &path,
                                                 const PageCheck::Problem &p) const
{
    const auto item = [](const QVariant &display, const QVariant &sort) {
        auto *i = new QStandardItem;
        i->setData(display, Qt::DisplayRole);
        i->setData(sort, SortRole);
        return i;
    };
    const auto position = [&](int n) { return item(n > 0 ? QVariant(n) : QVariant(), n); };
    QList<QStandardItem *> row{item(PageCheck::severityName(p.severity), int(p.severity)),
                               position(p.line), position(p.column), item(p.kind, p.kind),
                               item(p.message, p.message)};
    row.first()->setData(path, PathRole);
    row.first()->setData(p.line, LineRole);
    row.first()->setData(p.column, ColumnRole);
    return row;
}

void ProblemsPanel::addReport(const PageCheck::FileReport &report)
{
    if (report.problems.isEmpty())
        return;
    m_count += int(report.problems.size());
    ++m_files;
    m_waiting.append(report);
    if (!m_drainQueued) {
        m_drainQueued = true;
        QMetaObject::invokeMethod(this, &ProblemsPanel::drain, Qt::QueuedConnection);
    }
    showStatus();
    Q_EMIT countChanged(m_count);
}

void ProblemsPanel::drain()
{
    m_drainQueued = false;
    constexpr int RowsPerTurn = 200;
    int budget = RowsPerTurn;
    // Rows go in without sorting on each one; the proxy sorts once at the end.
    m_proxy->setDynamicSortFilter(false);
    while (budget > 0 && !m_waiting.isEmpty()) {
        const PageCheck::FileReport &report = m_waiting.first();
        if (m_folder && m_waitingDone == 0) {
            const QString shown =
                m_root.isEmpty() ? report.path : QDir(m_root).relativeFilePath(report.path);
            m_fileItem = new QStandardItem(QStringLiteral("%1 (%2)")
                                               .arg(QDir::toNativeSeparators(shown))
                                               .arg(report.problems.size()));
            m_fileItem->setData(report.path, PathRole);
            m_fileItem->setData(0, LineRole);
            m_fileItem->setData(0, ColumnRole);
            m_fileItem->setData(report.path, SortRole);
            m_model->appendRow(m_fileItem);
            // The view keeps spans on persistent indexes, so they follow sorting.
            m_view->setFirstColumnSpanned(m_proxy->mapFromSource(m_fileItem->index()).row(),
                                          QModelIndex(), true);
        }
        while (budget > 0 && m_waitingDone < report.problems.size()) {
            const auto row = problemRow(report.path, report.problems.at(m_waitingDone++));
            if (m_folder)
                m_fileItem->appendRow(row);
            else
                m_model->appendRow(row);
            --budget;
        }
        if (m_waitingDone == report.problems.size()) {
            m_waiting.removeFirst();
            m_waitingDone = 0;
        }
    }
    m_proxy->setDynamicSortFilter(true);
    if (!m_waiting.isEmpty()) {
        m_drainQueued = true;
        QMetaObject::invokeMethod(this, &ProblemsPanel::drain, Qt::QueuedConnection);
    }
}

void ProblemsPanel::setProgress(qint64 done, qint64 total)
{
    // Byte counts of large pages do not fit the bar's int range.
    const int scale = total > 1000000 ? 1000 : 1;
    m_progress->setRange(0, int(total / scale));
    m_progress->setValue(int(done / scale));
}

void ProblemsPanel::end(bool cancelled)
{
    m_running = false;
    m_progress->hide();
    m_cancel->hide();
    if (cancelled)
        m_what += QStringLiteral(" (cancelled)");
    showStatus();
}

void ProblemsPanel::showStatus()
{
    QString text = m_what + QStringLiteral(": ");
    if (m_running)
        text += QStringLiteral("checking... ");
    text += m_count == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(m_count);
    if (m_folder)
        text += m_files == 1 ? QStringLiteral(" in 1 file")
                             : QStringLiteral(" in %1 files").arg(m_files);
    m_status->setText(text);
}

void ProblemsPanel::activate(const QModelIndex &proxyIndex)
{
    const QModelIndex first = m_proxy->mapToSource(proxyIndex.siblingAtColumn(0));
    const QStandardItem *item = m_model->itemFromIndex(first);
    if (!item)
        return;
    Q_EMIT problemActivated(item->data(PathRole).toString(), item->data(LineRole).toInt(),
                            item->data(ColumnRole).toInt());
}
