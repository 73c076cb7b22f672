#include "drops/AddressListModel.h"

#include <QHash>

#include <algorithm>
#include <numeric>

AddressListModel::AddressListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void AddressListModel::setAddresses(QList<MailDrops::Address> addresses, int column, Qt::SortOrder order)
{
    beginResetModel();
    m_SortColumn = column;
    m_SortOrder = order;
    m_Rows.clear();
    m_Rows.reserve(addresses.size());
    // The lists come ordered by street, so a street's key is worked out once
    // per run of its houses.
    QString street;
    MailDrops::AddressOrder streetOrder = MailDrops::AddressOrder::of(street, QString());
    for (MailDrops::Address& address : addresses) {
        if (address.street != street) {
            street = address.street;
            streetOrder = MailDrops::AddressOrder::of(street, QString());
        }
        const MailDrops::AddressOrder number = MailDrops::AddressOrder::of(QString(), address.number);
        m_Rows.append({std::move(address), {streetOrder.street, number.lastNumber, number.numberBefore}});
    }
    sortRows();
    m_Fetched = std::min(totalCount(), kBatch);
    endResetModel();
}

void AddressListModel::setAddress(int row, const MailDrops::Address& address)
{
    if (row < 0 || row >= totalCount())
        return;
    m_Rows[row] = {address, MailDrops::AddressOrder::of(address.street, address.number)};
    if (row < m_Fetched)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int AddressListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Fetched;
}

int AddressListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AddressListModel::text(const MailDrops::Address& address, int column)
{
    switch (column) {
    case IdColumn:
        return QString::number(address.id);
    case NumberColumn:
        return address.number;
    case StreetColumn:
        return address.street;
    case StatusColumn:
        return address.status;
    default:
        return QString();
    }
}

QVariant AddressListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Fetched || role != Qt::DisplayRole)
        return {};
    return text(m_Rows.at(index.row()).address, index.column());
}

QVariant AddressListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList headers{QStringLiteral("id"), QStringLiteral("num"), QStringLiteral("street"),
                                     QStringLiteral("status")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers.at(section);
}

bool AddressListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_Fetched < totalCount();
}

void AddressListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int more = std::min(totalCount() - m_Fetched, kBatch);
    beginInsertRows(QModelIndex(), m_Fetched, m_Fetched + more - 1);
    m_Fetched += more;
    endInsertRows();
}

void AddressListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and the current row follow their address.
    const QModelIndexList before = persistentIndexList();
    QList<qint64> ids;
    ids.reserve(before.size());
    for (const QModelIndex& index : before)
        ids.append(m_Rows.at(index.row()).address.id);
    m_SortColumn = column;
    m_SortOrder = order;
    sortRows();
    QHash<qint64, int> rowOfId;
    for (int row = 0; row < totalCount(); ++row)
        rowOfId.insert(m_Rows.at(row).address.id, row);
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const int row = rowOfId.value(ids.at(i), -1);
        // A row moved past the fetched part brings the rows before it along.
        m_Fetched = std::max(m_Fetched, row + 1);
        after.append(row >= 0 ? index(row, before.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void AddressListModel::sortRows()
{
    if (m_SortColumn == NumberColumn)
        sortByStreetAndNumber();
    else
        sortByText();
}

void AddressListModel::sortByText()
{
    const int column = m_SortColumn;
    const bool ascending = m_SortOrder == Qt::AscendingOrder;
    // Positions are sorted, then the rows moved once: a stable sort of the
    // rows themselves would copy every row into its buffer.
    QList<int> positions(m_Rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int byText = text(m_Rows.at(a).address, column)
                               .compare(text(m_Rows.at(b).address, column), Qt::CaseInsensitive);
        return ascending ? byText < 0 : byText > 0;
    });
    arrangeRows(positions);
}

void AddressListModel::sortByStreetAndNumber()
{
    const bool ascending = m_SortOrder == Qt::AscendingOrder;
    // The lists come ordered by street, so the rows fall into runs of one
    // street: the runs are sorted by street (a few hundred keys, not
    // thousands), then each street's houses by their numbers alone. Runs
    // of streets that differ only in case make one street, as they would
    // in a sort of every row.
    struct Run
    {
        int first;
        int end;
    };
    QList<Run> runs;
    runs.reserve(totalCount()); // at most one a row: the list never grows by copying
    for (int row = 0; row < totalCount(); ++row) {
        if (runs.isEmpty() || m_Rows.at(row).order.street != m_Rows.at(runs.last().first).order.street)
            runs.append({row, row + 1});
        else
            runs.last().end = row + 1;
    }
    const auto streetOf = [this](const Run& run) -> const QString& { return m_Rows.at(run.first).order.street; };
    // Ties keep the rows' first order, as a stable sort would, without the
    // stable sort's buffer for every street.
    std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
        const int byStreet = streetOf(a).compare(streetOf(b));
        if (byStreet != 0)
            return ascending ? byStreet < 0 : byStreet > 0;
        return a.first < b.first;
    });
    const auto numberLess = [this, ascending](int a, int b) {
        const MailDrops::AddressOrder& x = m_Rows.at(a).order;
        const MailDrops::AddressOrder& y = m_Rows.at(b).order;
        if (x.lastNumber != y.lastNumber)
            return ascending ? x.lastNumber < y.lastNumber : x.lastNumber > y.lastNumber;
        if (x.numberBefore != y.numberBefore)
            return ascending ? x.numberBefore < y.numberBefore : x.numberBefore > y.numberBefore;
        return a < b;
    };
    QList<int> positions;
    positions.reserve(m_Rows.size());
    for (qsizetype i = 0; i < runs.size();) {
        const qsizetype streetStart = positions.size();
        qsizetype next = i;
        for (; next < runs.size() && streetOf(runs.at(next)) == streetOf(runs.at(i)); ++next) {
            for (int row = runs.at(next).first; row < runs.at(next).end; ++row)
                positions.append(row);
        }
        std::sort(positions.begin() + streetStart, positions.end(), numberLess);
        i = next;
    }
    arrangeRows(positions);
}

void AddressListModel::arrangeRows(const QList<int>& positions)
{
    QList<Row> sorted;
    sorted.reserve(m_Rows.size());
    for (const int position : positions)
        sorted.append(std::move(m_Rows[position]));
    m_Rows = std::move(sorted);
}
