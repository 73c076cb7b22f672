#include "drops/WorksheetRows.h"

#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "drops/MailDrops.h"

#include <algorithm>

WorksheetRows::WorksheetRows(ZRDataSource& data, const QStringList& areas, const QList<int>& campaigns,
                             const Look& look)
    : m_Look(look)
{
    RecordSet streets = data.SQLSelect(MailDrops::WorksheetStreetsSql(areas));
    if (data.Error() || !streets)
        return;
    for (; !streets.atEnd(); streets.moveNext()) {
        const QString street = streets.text(0);
        Entry title;
        title.number = street;
        title.title = true;
        m_Rows.append(title);
        addHouses(data, areas, street, campaigns);
    }
}

void WorksheetRows::addHouses(ZRDataSource& data, const QStringList& areas, const QString& street,
                              const QList<int>& campaigns)
{
    RecordSet rs = data.SQLSelect(MailDrops::WorksheetHousesSql(areas, street, campaigns));
    if (data.Error() || !rs || rs.recordCount() == 0)
        return;
    m_HasHouses = true;
    // Columns: id, stnum, status, then per campaign its drop and its collection.
    struct House
    {
        funcs::AddressNumberKey key;
        Entry entry;
    };
    QVector<House> houses;
    houses.reserve(rs.recordCount());
    for (; !rs.atEnd(); rs.moveNext()) {
        Entry entry;
        entry.number = rs.text(1);
        entry.status = rs.text(2);
        for (int k = 0; k < campaigns.size(); ++k) {
            if (rs.integer(3 + 2 * k) != 0)
                entry.marks |= 1u << (2 * k);
            if (MailDrops::IsCollected(rs.text(4 + 2 * k)))
                entry.marks |= 1u << (2 * k + 1);
        }
        houses.append({funcs::AddressNumberKeyOf(entry.number), entry});
    }
    std::stable_sort(houses.begin(), houses.end(), [](const House& a, const House& b) {
        return funcs::CompareAddressNumberKeys(a.key, b.key) < 0;
    });
    for (House& house : houses)
        m_Rows.append(std::move(house.entry));
}

void WorksheetRows::Fill(int index, StyleGridModel::Row& row) const
{
    const Entry& entry = m_Rows.at(index);
    QVector<StyleGridModel::Cell>& cells = row.cells;
    if (cells.isEmpty())
        return;
    if (entry.title) {
        cells[0].text = entry.number;
        cells[0].span = qint16(cells.size());
        cells[0].style = m_Look.titleStyle;
        cells[0].borders = m_Look.titleBorders;
        return;
    }
    cells[0].text = entry.number;
    if (cells.size() >= 2)
        cells[1].text = MailDrops::StatusText(entry.status);
    const QString mark = QStringLiteral("X");
    for (int column = kFirstPairColumn; column <= cells.size(); ++column) {
        const int bit = column - kFirstPairColumn;
        if (entry.marks & (1u << bit))
            cells[column - 1].text = mark;
    }
    for (int column = kFirstPairColumn; column <= std::min(int(cells.size()), kFirstPairColumn + 1); ++column)
        cells[column - 1].borders = m_Look.pairBorders;
}
