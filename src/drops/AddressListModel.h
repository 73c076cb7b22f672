#pragma once

#include "drops/MailDrops.h"

#include <QAbstractTableModel>
#include <QList>

// The tracker's address rows (id, number, street, status). All addresses
// are held and sorted as plain values; the view is handed them in batches
// as it scrolls, so a list of thousands costs only the rows shown.
class AddressListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IdColumn, NumberColumn, StreetColumn, StatusColumn, ColumnCount };
    static constexpr int kBatch = 200;

    explicit AddressListModel(QObject* parent = nullptr);

    // Replaces the rows, sorted by the given column.
    void setAddresses(QList<MailDrops::Address> addresses, int column, Qt::SortOrder order);
    // Every address held, fetched by the view or not.
    int totalCount() const { return static_cast<int>(m_Rows.size()); }
    const MailDrops::Address& address(int row) const { return m_Rows.at(row).address; }
    // Changes one row's texts in place (the sort order is left as it is).
    void setAddress(int row, const MailDrops::Address& address);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The number column sorts by street, then house number; the others by
    // text, ignoring case.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Row
    {
        MailDrops::Address address;
        MailDrops::AddressOrder order;
    };
    static QString text(const MailDrops::Address& address, int column);
    void sortRows();
    void sortByText();
    void sortByStreetAndNumber();
    // Puts the rows in the order of their old positions.
    void arrangeRows(const QList<int>& positions);

    QList<Row> m_Rows;
    int m_Fetched = 0;
    int m_SortColumn = NumberColumn;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
