#pragma once

#include "tools/ftp/ftp_listing.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

// The rows of the FTP list: a remote folder's entries read straight from
// their compact table in the order the list is sorted by, with ".." leading
// up outside the root. Texts and icons are made only for the rows a view
// shows, so a folder of a hundred thousand entries costs a few bytes a row.
class FtpListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn,
        SizeColumn,
        DateColumn,
        TypeColumn,
        ColumnCount
    };
    enum Role
    {
        IsDirRole = Qt::UserRole + 1,
        // The name the server knows, whatever the caption shows meanwhile.
        OriginalNameRole,
    };

    explicit FtpListModel(QObject *parent = nullptr);

    // The sort rules a column stands for, and the column of a rule.
    static FtpListing::SortColumn sortColumnOf(int section);
    static int sectionOf(FtpListing::SortColumn column);

    // Shows a listing in the current order; withParent adds "..".
    void setListing(std::shared_ptr<const FtpEntryTable> entries, bool withParent);
    void clear();
    // Orders the rows by the column's rules, negated when descending; rows
    // that compare equal keep the order the server listed them in.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Decides whether a caption edited in place may become the new name
    // (and starts the rename); without it no caption can be edited.
    using RenameHandler = std::function<bool(const QString &from, const QString &to)>;
    void setRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    // Stands for ".." in m_order.
    static constexpr quint32 kParentRow = 0xffffffffu;

    // Puts m_order in the listed order, then sorts it.
    void order();
    QString shownName(quint32 entry) const;
    QIcon icon(quint32 entry) const;

    std::shared_ptr<const FtpEntryTable> m_entries;
    bool m_withParent = false;
    std::vector<quint32> m_order;      // row -> entry in the table, or kParentRow
    QHash<quint32, QString> m_renamed; // captions edited in place, until the next listing
    mutable QHash<int, QIcon> m_typeIcons;
    int m_sortColumn = NameColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    RenameHandler m_rename;
};
