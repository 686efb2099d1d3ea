#include "tools/ftp/ftp_list_model.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>

#include <algorithm>
#include <numeric>

namespace {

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

QIcon folderIcon()
{
    return QIcon::fromTheme(QStringLiteral("folder"),
                            QApplication::style()->standardIcon(QStyle::SP_DirIcon));
}

} // namespace

FtpListModel::FtpListModel(QObject *parent) : QAbstractTableModel(parent) {}

FtpListing::SortColumn FtpListModel::sortColumnOf(int section)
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

int FtpListModel::sectionOf(FtpListing::SortColumn column)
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

void FtpListModel::setListing(std::shared_ptr<const FtpEntryTable> entries, bool withParent)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_renamed.clear();
    m_typeIcons.clear();
    m_withParent = withParent;
    order();
    endResetModel();
}

void FtpListModel::clear()
{
    setListing(nullptr, false);
}

void FtpListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    if (m_order.empty())
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<quint32> entries;
    entries.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        entries.push_back(m_order[size_t(index.row())]);

    this->order();

    // Selected and current rows follow their entries to where they went.
    std::vector<int> rowOf;
    if (!before.isEmpty()) {
        rowOf.resize(m_order.size() + 1);
        for (size_t row = 0; row < m_order.size(); ++row)
            rowOf[m_order[row] == kParentRow ? m_order.size() : m_order[row]] = int(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const quint32 entry = entries[size_t(i)];
        after.append(
            index(rowOf[entry == kParentRow ? m_order.size() : entry], before[i].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FtpListModel::order()
{
    // Each sort starts from the listed order, so rows that compare equal
    // always come out the same way, whatever was sorted before.
    m_order.clear();
    if (m_withParent)
        m_order.push_back(kParentRow);
    const qsizetype count = m_entries ? m_entries->size() : 0;
    m_order.resize(m_order.size() + size_t(count));
    std::iota(m_order.begin() + (m_withParent ? 1 : 0), m_order.end(), 0u);

    const FtpListing::SortColumn column = sortColumnOf(m_sortColumn);
    const bool byType = column == FtpListing::SortColumn::Type;
    const FtpEntryTable *table = m_entries.get();
    FtpListing::FileType scratchA, scratchB;
    auto key = [&](quint32 entry, FtpListing::FileType &scratch) {
        if (entry == kParentRow)
            return FtpListing::SortKey{u"..", {}, true, 0, FtpEntryTable::kNoTime};
        return table->sortKey(entry, byType, scratch);
    };
    auto compare = [&](quint32 a, quint32 b) {
        return FtpListing::compareKeys(key(a, scratchA), key(b, scratchB), column);
    };
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](quint32 a, quint32 b) { return compare(a, b) < 0; });
    else
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](quint32 a, quint32 b) { return compare(b, a) < 0; });
}

int FtpListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int FtpListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FtpListModel::shownName(quint32 entry) const
{
    if (entry == kParentRow)
        return QStringLiteral("..");
    const auto renamed = m_renamed.constFind(entry);
    return renamed != m_renamed.constEnd() ? renamed.value() : m_entries->name(entry).toString();
}

QIcon FtpListModel::icon(quint32 entry) const
{
    if (entry == kParentRow || m_entries->isDir(entry))
        return folderIcon();
    const int type = m_entries->typeIndex(entry);
    const auto known = m_typeIcons.constFind(type);
    if (known != m_typeIcons.constEnd())
        return known.value();
    const QIcon made = QIcon::fromTheme(
        m_entries->iconName(entry),
        QIcon::fromTheme(m_entries->genericIconName(entry),
                         QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
    m_typeIcons.insert(type, made);
    return made;
}

QVariant FtpListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_order.size())
        return {};
    const quint32 entry = m_order[size_t(index.row())];
    const bool parent = entry == kParentRow;
    const bool isDir = parent || m_entries->isDir(entry);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case NameColumn:
            return shownName(entry);
        case SizeColumn:
            return isDir ? QString() : QString::number(m_entries->fileSize(entry));
        case DateColumn:
            return parent ? QString() : dateText(m_entries->modified(entry));
        case TypeColumn:
            return parent ? QString() : m_entries->typeText(entry);
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == NameColumn)
            return icon(entry);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        break;
    case IsDirRole:
        return isDir;
    case OriginalNameRole:
        return parent ? QStringLiteral("..") : m_entries->name(entry).toString();
    }
    return {};
}

QVariant FtpListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        static const char *const captions[] = {"Name", "Size", "Date", "Type"};
        if (section >= 0 && section < ColumnCount)
            return QString::fromLatin1(captions[section]);
    } else if (role == Qt::TextAlignmentRole && section == SizeColumn) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

Qt::ItemFlags FtpListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == NameColumn && m_rename && m_order[size_t(index.row())] != kParentRow)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool FtpListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const quint32 entry = m_order[size_t(index.row())];
    const QString from = shownName(entry);
    const QString to = value.toString();
    if (to == from || !m_rename(from, to))
        return false;
    // The caption keeps the new name until the listing that follows the
    // rename shows what the server made of it.
    m_renamed.insert(entry, to);
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
