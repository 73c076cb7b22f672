/*
 * Builds the invoice detail report and the packing slips in a ReportGridWriter. The SQL builders
 * make the invoice query, and Fill runs it. Fill then fetches the lines of all listed invoices in
 * one query and, for packing slips, the customers' undelivered lines from earlier campaigns. For
 * each invoice it writes a header row, a notes row, its item rows and a blank row, and stores the
 * block's row count on the header for PageBreak, which uses it to keep a block on one page. Fill
 * returns the measured customer widths, which ColumnWidths turns into the grid's column widths.
 */
#include "invoices/InvoiceDetailRows.h"

#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceReportText.h"
#include "platform/StyleGridModel.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace InvoiceReportText;

namespace InvoiceDetailRows {

namespace {

// Fixed width of the amount column.
constexpr int kAmountWidth = 80;
// Room beside a measured text for the cell's border and rounding.
constexpr int kCellPadding = 6;

// A special's line is named by the special.
const QString kItemColumns = QStringLiteral(
    "select it.id as itid, it.invid as invid, it.qty as qty, it.prodcode as prodcode,"
    " coalesce(p.description,s.description) as description, coalesce(p.shade,s.shade) as shade,"
    " it.ttlprice as ttlprice");
// Specials share the prodcode column. Codes from kFirstSpecialCode up also join specials by id,
// and the coalesce in kItemColumns falls back to the special's description and shade.
const QString kProductJoin =
    QStringLiteral(" left join products p on p.prodcode=it.prodcode and p.campaign=it.campaign"
                   " and p.brochure=it.brochure left join specials s on s.id=it.prodcode and it.prodcode>=%1")
        .arg(InvoiceQueries::kFirstSpecialCode);

// Header columns shared by the detail query and the packing slip query; the names match what
// appendHeader, appendNotes and Fill read.
const QString kInvoiceColumns = QStringLiteral(
    " i.id as id , i.campaign as campaign , i.ordernumber as ordernumber , c.name as name ,"
    " c.id as cid , c.stnum||' '||c.stname as address , c.phone1 as phone1 , c.phone2 as phone2 ,"
    " i.deliverynotes as delnotes");

// One invoice line as itemLine reads it from a record.
struct ItemLine
{
    qint64 invoiceId = 0;
    qint64 quantity = 0;
    qint64 prodcode = 0;
    QString description;
    QString shade;
    double total = 0;
};
using ItemsByKey = QHash<qint64, QList<ItemLine>>;

// Makes a comma list for an SQL "in (...)"; for example, {3,17} gives "3,17", and an empty list
// gives empty text.
QString idList(const QList<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

ItemLine itemLine(const RecordSet& rs)
{
    return {rs.integer(QStringLiteral("invid")), rs.integer(QStringLiteral("qty")),
            rs.integer(QStringLiteral("prodcode")), rs.text(QStringLiteral("description")),
            rs.text(QStringLiteral("shade")), rs.real(QStringLiteral("ttlprice"))};
}

// The invoices' lines (only undelivered ones for packing slips), by invoice.
ItemsByKey itemsOf(ZRDataSource& data, const QString& invoiceIds, bool undeliveredOnly)
{
    ItemsByKey items;
    // Lines come back ordered by invoice and then by line id, so each invoice's list keeps that
    // order.
    RecordSet rs = data.SQLSelect(kItemColumns + QStringLiteral(" from invoiceitems it") + kProductJoin
                                  + QStringLiteral(" where it.invid in (%1)").arg(invoiceIds)
                                  + (undeliveredOnly ? QStringLiteral(" and it.delivered is null") : QString())
                                  + QStringLiteral(" order by it.invid, it.id"));
    // A failed query gives an empty map rather than an error.
    for (; rs && !rs.atEnd(); rs.moveNext())
        items[rs.integer(QStringLiteral("invid"))].append(itemLine(rs));
    return items;
}

// The customers' undelivered lines on invoices not listed, of campaigns
// before the customer's latest listed one, by customer. The listed invoices
// are left out here rather than by a "not in" list, which the server tests
// item by item against every invoice of the customers.
ItemsByKey earlierLinesOf(ZRDataSource& data, const QHash<qint64, qint32>& latestCampaignOf,
                          const QSet<qint64>& listed)
{
    ItemsByKey lines;
    if (latestCampaignOf.isEmpty())
        return lines;
    // Sorted so that the customer list in the SQL comes out in a fixed order.
    QList<qint64> customers = latestCampaignOf.keys();
    std::sort(customers.begin(), customers.end());
    // The query is bounded by the highest latest campaign across all customers, and each row is
    // then checked against its own customer's latest campaign. For example, with customer A at 5
    // and B at 1, the query takes campaigns below 5, and B's line from campaign 2 is dropped by
    // the test below.
    qint32 latest = 0;
    for (qint32 campaign : latestCampaignOf)
        latest = std::max(latest, campaign);
    RecordSet rs = data.SQLSelect(kItemColumns
                                  + QStringLiteral(", i.custid as cid, i.campaign as invcampaign from invoiceitems it"
                                                   " join invoices i on i.id=it.invid")
                                  + kProductJoin
                                  + QStringLiteral(" where it.delivered is null and i.custid in (%1) and i.campaign<%2"
                                                   " order by it.invid, it.id")
                                        .arg(idList(customers))
                                        .arg(latest));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint64 customer = rs.integer(QStringLiteral("cid"));
        if (rs.integer(QStringLiteral("invcampaign")) < latestCampaignOf.value(customer)
            && !listed.contains(rs.integer(QStringLiteral("invid"))))
            lines[customer].append(itemLine(rs));
    }
    return lines;
}

// Adds the header row: name, address and both phones, with the amount left empty for Fill to set.
int appendHeader(ReportGridWriter& grid, const RecordSet& invoice)
{
    const int row = grid.AddRow({invoice.text(QStringLiteral("name")), invoice.text(QStringLiteral("address")),
                                 invoice.text(QStringLiteral("phone1")), invoice.text(QStringLiteral("phone2")),
                                 QString()});
    // Every column from ColName to ColAmount gets only a top border, which draws a line between
    // invoice blocks.
    for (int column = ColName; column <= ColAmount; ++column) {
        grid.SetBorders(row, column, StyleGridBorders::topOnly());
        // One line each: a wrapped line would hide under the notes row.
        if (column != ColAmount)
            grid.SetAlignment(row, column, StyleGridKind::kAlignSingleLine);
    }
    return row;
}

void appendNotes(ReportGridWriter& grid, const RecordSet& invoice)
{
    // Notes and the campaign-order text use the name column's style one size smaller.
    StyleGridCellStyle small = grid.ColumnStyle(ColName);
    small.size -= 1;
    const int row = grid.AddRow();
    // Item data 0 marks a row that starts no block; only header rows carry a count.
    grid.SetItemData(row, 0);
    grid.SetText(row, ColName, DeliveryNotesCell(invoice.text(QStringLiteral("delnotes"))));
    // The notes span four columns, from the name column across the two phone columns.
    grid.SetSpan(row, ColName, 4);
    grid.SetStyle(row, ColName, small);
    // Prints the campaign as FormatCampaignID formats it, then a hyphen and the order number.
    grid.SetText(row, ColAmount,
                 kovoCommonSQL::FormatCampaignID(static_cast<int>(invoice.integer(QStringLiteral("campaign"))), 0)
                     + QLatin1Char('-') + invoice.text(QStringLiteral("ordernumber")));
    grid.SetStyle(row, ColAmount, small);
}

// Appends the item rows; the lines of other invoices add to the amount.
void appendItems(ReportGridWriter& grid, const QList<ItemLine>& items, qint64 invoiceId, double* amount,
                 int codeLength)
{
    for (const ItemLine& item : items) {
        const int row = grid.AddRow();
        grid.SetItemData(row, 0);
        // Quantity and code go in the name column, right-aligned; the description spans the
        // address column and both phone columns.
        grid.SetText(row, ColName, ItemCodeCell(item.quantity, item.prodcode, codeLength));
        grid.SetAlignment(row, ColName, StyleGridKind::kAlignRight);
        grid.SetText(row, ColAddress, ItemDescriptionCell(item.description, item.shade));
        grid.SetSpan(row, ColAddress, 3);
        grid.SetAlignment(row, ColAddress, StyleGridKind::kAlignSingleLine);
        grid.SetText(row, ColAmount, NumberFormat::Money(item.total));
        // The tag keeps the numeric total alongside the formatted money text.
        grid.SetTag(row, ColAmount, item.total);
        if (item.invoiceId != invoiceId)
            *amount += item.total; // an earlier line packed with this slip
    }
}

// The name and phone columns wide enough for their longest text, so what
// the packer needs is never cut.
CustomerWidths measure(ReportGridWriter& grid, const QList<int>& headerRows)
{
    const StyleGridCellStyle style = grid.ColumnStyle(ColName);
    const QFontMetricsF metrics(style.toFont(grid.Model().DefaultFontFamily()));
    const auto widest = [&](int column, int floor) {
        qreal width = 0;
        for (int row : headerRows)
            width = std::max(width, metrics.horizontalAdvance(grid.Text(row, column)));
        return std::max(floor, static_cast<int>(std::ceil(width)) + style.leftIndent + kCellPadding);
    };
    return {widest(ColName, 100), widest(ColPhone1, 80), widest(ColPhone2, 80)};
}

} // namespace

// Five headers, one for each grid column.
QStringList Headers()
{
    return {kColNameHeader, kColAddressHeader, kColPhone1Header, kColPhone2Header, kColInvoiceTTLHeader};
}

QVector<int> ColumnWidths(const CustomerWidths& customers, const PageColumnWidthFn& pageColumnWidth)
{
    // Names are shown whole, but an outlandishly long one must not push the
    // phones and the amount off the page: it gets at most two fifths of it.
    const int nameWidth = std::min(customers.name, std::max(100, pageColumnWidth(0, 700, true) * 2 / 5));
    // The address column's width is asked for with the other four columns' total plus 2 already
    // taken; the other columns keep their measured or fixed widths.
    return {nameWidth,
            pageColumnWidth(nameWidth + customers.phone1 + customers.phone2 + kAmountWidth + 2, 210, true),
            customers.phone1, customers.phone2, kAmountWidth};
}

// The orders text goes into the SQL as it is; empty selects the whole campaign. For example, (7,
// "1,2") gives " where i.campaign=7 and i.ordernumber in(1,2)".
QString CampaignSelection(qint32 campaign, const QString& orders)
{
    QString selection = QStringLiteral(" where i.campaign=%1").arg(campaign);
    if (!orders.isEmpty())
        selection += QStringLiteral(" and i.ordernumber in(%1)").arg(orders);
    return selection;
}

// Gives one row per invoice, with the total computed by InvoiceAmount::PrintedSql from the service
// charge SQL; the left join keeps invoices that have no customer.
QString DetailSql(const QString& serviceChargeSql, const QString& selection)
{
    return QStringLiteral("select") + kInvoiceColumns
           + QStringLiteral(" , %1 as total").arg(InvoiceAmount::PrintedSql(serviceChargeSql))
           + QStringLiteral(" from invoices i left join customers c on c.id=i.custid") + selection;
}

// The join and the selection must make it.ttlprice available, because sum(it.ttlprice) is the item
// part of the printed amount, and the amount paid is then subtracted from it. Grouping by invoice
// gives one row per invoice, sorted by customer name.
QString PackingSlipsSql(const QString& serviceChargeSql, const QString& join, const QString& selection)
{
    return QStringLiteral("select") + kInvoiceColumns
           + QStringLiteral(" , (%1 - %2) as total")
                 .arg(InvoiceAmount::PrintedSql(serviceChargeSql, QStringLiteral("sum(it.ttlprice)")),
                      InvoiceAmount::PaidSql())
           + QStringLiteral(" from invoices i left join customers c on c.id=i.custid") + join + selection
           // The customer's columns are grouped by its key too, as the server asks.
           + QStringLiteral(" group by i.id, c.id order by c.name,i.id");
}

QString CampaignPackingSlipsSql(const QString& serviceChargeSql, qint32 campaign, const QString& orders)
{
    // Only invoices with an undelivered line, and only those lines summed.
    return PackingSlipsSql(serviceChargeSql, QStringLiteral(" join invoiceitems it on it.invid=i.id"),
                           CampaignSelection(campaign, orders) + QStringLiteral(" and it.delivered is null"));
}

// The grid is cleared first, so a failed or empty query leaves an empty grid and default widths.
CustomerWidths Fill(ReportGridWriter& grid, ZRDataSource& data, const QString& sql, bool packingSlips)
{
    grid.RemoveAllRows();
    RecordSet rs = data.SQLSelect(sql);
    if (!rs || rs.recordCount() == 0)
        return {};
    QList<qint64> listed;
    QHash<qint64, qint32> latestCampaignOf; // customers with a slip: their latest listed campaign
    // The first pass collects the listed ids and, for packing slips, each customer's latest
    // campaign among its slips; invoices with no customer are left out of that.
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        listed << rs.integer(QStringLiteral("id"));
        if (packingSlips && !rs.isNull(QStringLiteral("cid"))) {
            const qint64 customer = rs.integer(QStringLiteral("cid"));
            const auto campaign = static_cast<qint32>(rs.integer(QStringLiteral("campaign")));
            latestCampaignOf[customer] = std::max(latestCampaignOf.value(customer), campaign);
        }
    }
    const QString listedIds = idList(listed);
    // For packing slips the invoices' own lines are only the undelivered ones, which matches the
    // sums in the query.
    const ItemsByKey own = itemsOf(data, listedIds, packingSlips);
    ItemsByKey earlier = packingSlips ? earlierLinesOf(data, latestCampaignOf, QSet<qint64>(listed.begin(), listed.end()))
                                      : ItemsByKey();
    const int codeLength = kovoOptions::ProdcodeLength(data);

    QList<int> headerRows;
    // The second pass writes one block per invoice, in the query's order.
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        const qint64 invoice = rs.integer(QStringLiteral("id"));
        const int headerRow = appendHeader(grid, rs);
        headerRows << headerRow;
        appendNotes(grid, rs);
        QList<ItemLine> items = own.value(invoice);
        // Earlier lines go with the customer's first slip only, so they are
        // packed and charged once.
        if (packingSlips && !rs.isNull(QStringLiteral("cid")))
            items += earlier.take(rs.integer(QStringLiteral("cid")));
        // Starts from the query's total; appendItems adds the earlier lines, which the query did
        // not sum.
        double amount = rs.real(QStringLiteral("total"));
        if (!items.isEmpty()) {
            // Only an invoice with lines gets a block size: header, notes, its lines and the blank
            // row, so 4 lines give 7.
            grid.SetItemData(headerRow, static_cast<int>(items.size()) + 3);
            appendItems(grid, items, invoice, &amount, codeLength);
        }
        grid.SetText(headerRow, ColAmount, DollarAmount(amount));
        grid.SetTag(headerRow, ColAmount, amount);
        // Blank row that closes the block.
        grid.SetItemData(grid.AddRow(), 0);
    }
    return measure(grid, headerRows);
}

// Returns false for a row outside 1 to RowCount − 1. Otherwise it takes the block count from the
// row after row, times the row height, and breaks when that height, pixel-scaled and added to y,
// would pass pageHeight. Rows with a count of 0 never break.
bool PageBreak(const GridPagePrinter& printer, int row, int pageHeight, int y)
{
    const StyleGridModel& model = printer.Model();
    if (row <= 0 || row >= model.RowCount())
        return false;
    // Before a header row: does its whole block (lines + 3 rows) still fit?
    const int h = model.RowAt(row + 1).itemData.toInt() * printer.RowHeight(row);
    return h > 0 && printer.PixelScale(h) + y > pageHeight;
}

} // namespace InvoiceDetailRows
