/*
 * Builds the customer reports for a grid writer: the title, the command-line kind names, the
 * column widths, the query for each kind and then the rows. Sql and Fill take the same Kind, so
 * the records passed to Fill are read by the columns name, stnum, stname, phone1, phone2 and
 * lastorder. Fill reads the whole record set into Customer values and a parallel list of street
 * keys. It sorts the two campaign calling lists street by street. Only then does it clear the
 * writer and write one ruled row per customer, followed by a closing total row.
 */
#include "customers/CustomerReportRows.h"

#include "customers/CustomerQueries.h"
#include "data/RecordSet.h"
#include "data/funcs.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoTexts.h"

#include <algorithm>

namespace CustomerReportRows {

namespace {

// The four fixed columns and a little room: what the address column leaves.
constexpr int kOtherColumns = 402;
// kOtherColumns is the 120 + 100 + 100 + 80 = 400 of fixed widths in ColumnWidths plus 2. Both
// constants go into the width asked of the page: 402 + 150 = 552.
constexpr int kAddressFallback = 150;

// One report row, held until the rows are sorted. cells holds the five printed texts in Headers
// order. stnum stays raw for the grid's item data, and number is the key the house-number sort
// compares.
struct Customer
{
    QStringList cells;
    QString stnum;
    funcs::AddressNumberKey number;
};

// True for the two campaign calling lists. These are the only kinds whose rows are sorted by
// street and carry the street number as item data.
bool grouped(Kind kind)
{
    return kind == Kind::Ordered || kind == Kind::NotOrdered;
}

// Customers of one street (its first word) in house-number order; the
// streets keep the order of the query.
void sortStreets(QVector<Customer>& customers, const QStringList& streets)
{
    // Walks runs of adjacent rows whose street key matches the run's first row, ignoring case, and
    // sorts each run on its own. i goes up to size() inclusive so that the last run is sorted too.
    // Only adjacent rows join a run: the streets Main, main, Park, Main give the runs 0-1, 2 and
    // 3. streets must be as long as customers, which holds because Fill appends to both together.
    // With zero or one customer the loop sorts nothing that matters.
    int start = 0;
    for (int i = 1; i <= customers.size(); ++i) {
        if (i < customers.size() && streets.at(i).compare(streets.at(start), Qt::CaseInsensitive) == 0)
            continue;
        // stable_sort keeps the query's order among rows with equal house-number keys.
        std::stable_sort(customers.begin() + start, customers.begin() + i, [](const Customer& a, const Customer& b) {
            return funcs::CompareAddressNumberKeys(a.number, b.number) < 0;
        });
        start = i;
    }
}

} // namespace

QString Title(Kind kind)
{
    switch (kind) {
    case Kind::All:
        return QStringLiteral("Customers List");
    case Kind::Active:
        return QStringLiteral("Active Customers List");
    case Kind::Ordered:
        return QStringLiteral("Ordered Customers List");
    case Kind::NotOrdered:
        return QStringLiteral("No Order Customers List");
    case Kind::New:
        return QStringLiteral("New Customers List");
    }
    // Reached only for a value outside the enum.
    return {};
}

bool CampaignBound(Kind kind)
{
    return kind == Kind::Ordered || kind == Kind::NotOrdered || kind == Kind::New;
}

QStringList KindNames()
{
    return {QStringLiteral("all"), QStringLiteral("active"), QStringLiteral("ordered"), QStringLiteral("not-ordered"),
            QStringLiteral("new")};
}

bool KindOfName(const QString& name, Kind* kind)
{
    // A name's index in KindNames is cast to the enum, so KindNames must list the kinds in the
    // enum's declaration order. On false, *kind is left untouched.
    const int index = int(KindNames().indexOf(name));
    if (index < 0)
        return false;
    *kind = static_cast<Kind>(index);
    return true;
}

QStringList Headers()
{
    return {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Phone 1"), QStringLiteral("Phone 2"),
            QStringLiteral("Last Order")};
}

QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth)
{
    // The address takes what the paper leaves; on paper too narrow for the
    // other columns it gets a column of its own width.
    const int address = pageColumnWidth(0, kOtherColumns + kAddressFallback, true) - kOtherColumns;
    // If the page gives 700, the address gets 700 - 402 = 298. If it gives 402 or less, the
    // difference is not positive and 150 is used.
    return {120, address > 0 ? address : kAddressFallback, 100, 100, 80};
}

QString Sql(Kind kind, int campaign)
{
    switch (kind) {
    case Kind::All:
        return CustomerQueries::ReportAll();
    case Kind::Active:
        return CustomerQueries::ReportActive();
    case Kind::Ordered:
        return CustomerQueries::ReportOrdered(campaign);
    case Kind::NotOrdered:
        return CustomerQueries::ReportNotOrdered(campaign);
    case Kind::New:
        return CustomerQueries::ReportNew(campaign);
    }
    return {};
}

void Fill(ReportGridWriter& grid, RecordSet records, Kind kind)
{
    QVector<Customer> customers;
    QStringList streets;
    // A null record set adds no customers, but the total row is still written, with a count of 0.
    for (; records && !records.atEnd(); records.moveNext()) {
        const QString stnum = records.text(QStringLiteral("stnum"));
        const QString stname = records.text(QStringLiteral("stname"));
        const QString lastOrder = records.text(QStringLiteral("lastorder"));
        // An empty lastorder prints a single space. Otherwise the text is read as a number and
        // formatted as a campaign; text that does not parse gives 0.
        customers.append({{records.text(QStringLiteral("name")), stnum + QLatin1Char(' ') + stname,
                           records.text(QStringLiteral("phone1")), records.text(QStringLiteral("phone2")),
                           lastOrder.isEmpty()
                               ? QStringLiteral(" ")
                               : kovoCommonSQL::FormatCampaignID(static_cast<int>(lastOrder.toLongLong()), 0)},
                          stnum, funcs::AddressNumberKeyOf(stnum)});
        // Only the first word of the street name groups rows, so Main St and Main Rd next to each
        // other form one run.
        streets << funcs::LeftWords(stname, 1);
    }
    if (grouped(kind))
        sortStreets(customers, streets);

    grid.RemoveAllRows();
    const StyleGridBorders ruled = StyleGridBorders::bottomOnly();
    for (const Customer& customer : customers) {
        const int row = grid.AddRow(customer.cells);
        for (int column = ColName; column <= ColLastOrder; ++column)
            grid.SetBorders(row, column, ruled);
        if (grouped(kind))
            grid.SetItemData(row, customer.stnum);
    }
    // The total row puts the label in Phone 1, spanning into Phone 2, right-aligned and bold in
    // that column's style. The customer count goes under Last Order with the same bottom rule.
    const int total = grid.AddRow();
    StyleGridCellStyle bold = grid.ColumnStyle(ColPhone1);
    bold.bold = true;
    grid.SetText(total, ColPhone1, kovoTexts::kCustomers);
    grid.SetSpan(total, ColPhone1, 2);
    grid.SetAlignment(total, ColPhone1, StyleGridKind::kAlignRight);
    grid.SetStyle(total, ColPhone1, bold);
    grid.SetText(total, ColLastOrder, QString::number(customers.size()));
    grid.SetBorders(total, ColLastOrder, ruled);
}

} // namespace CustomerReportRows
