/*
 * Builds the worksheet rows once from a single query whose rows come in order of street name and
 * then id. Each change of street name closes the previous street: its houses are stable-sorted by
 * the key of their number and appended, then a title row for the new street is added. Fill later
 * turns one stored Entry into the grid cells on demand, writing an "X" for each set mark bit.
 */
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
    RecordSet rs = data.SQLSelect(MailDrops::WorksheetHousesSql(areas, campaigns));
    if (data.Error() || !rs)
        return;
    // Columns: id, stnum, status, stname, then per campaign its drop and its collection.
    struct House
    {
        funcs::AddressNumberKey key;
        Entry entry;
    };
    QVector<House> street;
    // Moves the collected houses of a street into m_Rows in number order. It runs before each new
    // title and once at the end, and an empty street adds nothing.
    auto endStreet = [this, &street] {
        std::stable_sort(street.begin(), street.end(), [](const House& a, const House& b) {
            return funcs::CompareAddressNumberKeys(a.key, b.key) < 0;
        });
        for (House& house : street)
            m_Rows.append(std::move(house.entry));
        street.clear();
    };
    // Room for every house plus roughly one title row per eight houses.
    m_Rows.reserve(rs.recordCount() + rs.recordCount() / 8);
    QString name;
    bool first = true;
    for (; !rs.atEnd(); rs.moveNext()) {
        const QString stname = rs.text(3);
        if (first || stname != name) {
            endStreet();
            first = false;
            name = stname;
            Entry title;
            title.number = name;
            title.title = true;
            m_Rows.append(title);
        }
        Entry entry;
        entry.number = rs.text(1);
        entry.status = rs.text(2);
        for (int k = 0; k < campaigns.size(); ++k) {
            // Result columns 4+2k and 5+2k hold campaign k's drop and collection. With two
            // campaigns, a house dropped in both and collected in the second gets marks 1 + 4 + 8
            // = 13.
            if (rs.integer(4 + 2 * k) != 0)
                entry.marks |= 1u << (2 * k);
            if (MailDrops::IsCollected(rs.text(5 + 2 * k)))
                entry.marks |= 1u << (2 * k + 1);
        }
        street.append({funcs::AddressNumberKeyOf(entry.number), entry});
        m_HasHouses = true;
    }
    endStreet();
}

void WorksheetRows::Fill(int index, StyleGridModel::Row& row) const
{
    const Entry& entry = m_Rows.at(index);
    QVector<StyleGridModel::Cell>& cells = row.cells;
    if (cells.isEmpty())
        return;
    if (entry.title) {
        cells[0].text = entry.number;
        // A title spans every cell of the row, with its text in the first.
        cells[0].span = qint16(cells.size());
        cells[0].style = m_Look.titleStyle;
        cells[0].borders = m_Look.titleBorders;
        return;
    }
    cells[0].text = entry.number;
    if (cells.size() >= 2)
        cells[1].text = MailDrops::StatusText(entry.status);
    const QString mark = QStringLiteral("X");
    // Columns here count from 1, so column 3 is cells[2] and shows bit 0. With six cells, columns
    // 3 to 6 show bits 0 to 3.
    for (int column = kFirstPairColumn; column <= cells.size(); ++column) {
        const int bit = column - kFirstPairColumn;
        if (entry.marks & (1u << bit))
            cells[column - 1].text = mark;
    }
    // Only the first pair, columns 3 and 4, gets the pair borders, and only those cells the row
    // has.
    for (int column = kFirstPairColumn; column <= std::min(int(cells.size()), kFirstPairColumn + 1); ++column)
        cells[column - 1].borders = m_Look.pairBorders;
}
