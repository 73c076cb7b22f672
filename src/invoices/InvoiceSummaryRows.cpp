/*
 * Fills a report grid with the invoice summary. appendInvoices first replaces the writer's rows
 * with one row per invoice. appendSummary then adds bold, right-aligned rows for the sales total,
 * an optional profit row and the customer count. FillCampaign and FillInvoices differ only in how
 * they choose invoices (a campaign with optional order numbers, or a list of ids) and in which
 * kovoAccCommonSQL profit and commission functions they call. Both the per-invoice amounts and the
 * total are built from InvoiceAmount SQL with the given service charge, and each amount cell also
 * carries its number as a tag.
 */
#include "invoices/InvoiceSummaryRows.h"

#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceReportText.h"
#include "invoices/kovoAccCommonSQL.h"

using namespace InvoiceReportText;

namespace InvoiceSummaryRows {

namespace {

QString invoiceColumns(const QString& serviceChargeSql)
{
    // The left join keeps invoices whose customer row is missing; name and address then come back
    // empty. The address joins street number and street name with a space.
    return QStringLiteral("select i.id as id , c.name as name , c.stnum||' '||c.stname as address , %1 as total"
                          " from invoices i left join customers c on c.id=i.custid")
        .arg(InvoiceAmount::PrintedSql(serviceChargeSql));
}

// The first value of a query's first row as a number; 0 when there is none.
double firstNumber(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    // A failed query, or one with no rows, gives 0.
    return rs && !rs.atEnd() ? rs.real(0) : 0.0;
}

int appendInvoices(ReportGridWriter& grid, RecordSet rs)
{
    // Clearing first makes every Fill call replace the summary rather than add to it.
    grid.RemoveAllRows();
    const StyleGridBorders line = StyleGridBorders::bottomOnly();
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const double amount = rs.real(QStringLiteral("total"));
        const int row = grid.AddRow(
            {rs.text(QStringLiteral("name")), rs.text(QStringLiteral("address")), NumberFormat::Money(amount)});
        // The tag keeps the unformatted amount next to the money text shown in the cell.
        grid.SetTag(row, ColAmount, amount);
        for (int column = ColName; column <= ColAmount; ++column)
            grid.SetBorders(row, column, line);
    }
    // Read straight after the invoice rows on a cleared grid, this is the number of invoices.
    return grid.RowCount();
}

void appendSummaryRow(ReportGridWriter& grid, const QString& label, const QString& value, const QVariant& tag)
{
    const StyleGridCellStyle bold = grid.BoldStyle();
    // The label goes in the address column and the value in the amount column, and the name column
    // stays empty.
    const int row = grid.AddRow({QString(), label, value});
    grid.SetTag(row, ColAmount, tag);
    for (int column : {ColAddress, ColAmount}) {
        grid.SetStyle(row, column, bold);
        grid.SetAlignment(row, column, StyleGridKind::kAlignRight);
    }
    grid.SetBorders(row, ColAmount, StyleGridBorders::bottomOnly());
}

// The total, the profit at the commission level (when customers were
// counted) and the number of customers.
void appendSummary(ReportGridWriter& grid, double total, RecordSet count,
                   const std::function<double(qint64 customers)>& profitOf,
                   const std::function<double()>& levelOf)
{
    appendSummaryRow(grid, kTotalText, NumberFormat::Money(total), total);
    qint64 customers = 0;
    // The profit row, and the call to levelOf, happen only when the count query returned a row.
    // Otherwise customers stays 0 and the last row shows 0.
    if (count && !count.atEnd()) {
        customers = count.integer(0);
        const double profit = profitOf(customers);
        appendSummaryRow(grid, kovoTexts::kProfitPrefix + NumberFormat::Percent(levelOf()),
                         NumberFormat::Money(profit), profit);
    }
    appendSummaryRow(grid, kovoTexts::kCustomers, QString::number(customers), customers);
}

} // namespace

QStringList Headers()
{
    return {kColNameHeader, kColAddressHeader, kColInvoiceTTLHeader};
}

QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth)
{
    // The name column is 100 wide and the amount column 80. The address column's width comes from
    // pageColumnWidth.
    return {100, pageColumnWidth(182, 370, true), 80};
}

int FillCampaign(ReportGridWriter& grid, ZRDataSource& data, const QString& serviceChargeSql, qint32 campaign,
                 const QString& orders)
{
    // The order numbers are inserted into the SQL as given. For example, "3,4" adds " and
    // i.ordernumber in(3,4)".
    const QString inOrders = orders.isEmpty() ? QString() : QStringLiteral(" and i.ordernumber in(%1)").arg(orders);
    const int invoices = appendInvoices(
        grid, data.SQLSelect(invoiceColumns(serviceChargeSql) + QStringLiteral(" where i.campaign=%1").arg(campaign)
                             + inOrders + QStringLiteral(" order by c.name,i.id")));
    // One service charge per invoice that has items.
    const double total = firstNumber(
        data, QStringLiteral("select %1 from invoiceitems it join invoices i on it.invid=i.id where i.campaign=%2")
                      .arg(InvoiceAmount::SalesSql(serviceChargeSql))
                      .arg(campaign)
                  + inOrders);
    // Each customer is counted once however many invoices they have. The lambdas capture by
    // reference and run inside appendSummary, while data and orders are still alive.
    appendSummary(
        grid, total,
        data.SQLSelect(QStringLiteral("select count(distinct custid) from invoices i where i.campaign=%1").arg(campaign)
                       + inOrders),
        [&](qint64 customers) { return kovoAccCommonSQL::GetProfitEstimate(data, campaign, orders, customers); },
        [&] { return kovoAccCommonSQL::GetCommissionLevel(data, campaign, orders, true); });
    return invoices;
}

int FillInvoices(ReportGridWriter& grid, ZRDataSource& data, const QString& serviceChargeSql, qint32 campaign,
                 const QString& invoiceIds)
{
    // The id list is inserted as given into "in (...)". Commission is looked up with campaign,
    // invoiceIds and false, where FillCampaign passes orders and true.
    const int invoices = appendInvoices(
        grid, data.SQLSelect(invoiceColumns(serviceChargeSql)
                             + QStringLiteral(" where i.id in (%1) order by c.name,i.id").arg(invoiceIds)));
    const double total = firstNumber(
        data, QStringLiteral("select %1 from invoices i join invoiceitems it on it.invid=i.id where i.id in (%2)")
                  .arg(InvoiceAmount::SalesSql(serviceChargeSql), invoiceIds));
    appendSummary(
        grid, total,
        data.SQLSelect(QStringLiteral("select count(distinct i.custid) from invoices i where i.id in (%1)").arg(invoiceIds)),
        [&](qint64 customers) { return kovoAccCommonSQL::GetProfitEstimateForInvoices(data, invoiceIds, customers); },
        [&] { return kovoAccCommonSQL::GetCommissionLevel(data, campaign, invoiceIds, false); });
    return invoices;
}

} // namespace InvoiceSummaryRows
