/*
 * Picks the campaign each list report is measured on and fills a bare grid model with that
 * report's rows. campaignFor runs one ad-hoc query for the delivery list and the packing slips and
 * uses busiestCampaign for every other report. buildReport sets the model's columns from the
 * report's row class, then has that class write its rows through a ReportGridWriter. Column widths
 * come from a default ReportPaper, and the service charge is passed to the row classes as SQL
 * decimal text. Callers pass campaignFor's result on to buildReport.
 */
#include "ReportCampaigns.h"

#include "BenchSupport.h"

#include "customers/CustomerReportRows.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/DeliveryListRows.h"
#include "invoices/InvoiceDetailRows.h"
#include "invoices/InvoiceSummaryRows.h"
#include "invoices/TallySheetRows.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/StyleGridModel.h"
#include "reports/ReportGrid.h"
#include "reports/ReportPaper.h"

namespace KovoBench {

namespace {
// Reads the first column of the first row as the campaign. A failed query or one with no rows
// gives 0.
qint32 campaignOf(ZRDataSource& data, const char* sql)
{
    RecordSet rs = data.SQLSelect(QString::fromLatin1(sql));
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}
} // namespace

qint32 campaignFor(ZRDataSource& data, Report report)
{
    if (report == DeliveryList)
        return campaignOf(data, "select max(campaign) from invoices");
    // Counts invoices, not lines: an invoice with any undelivered line counts once for its
    // campaign. The campaign with the most such invoices is taken, and a tie goes to whichever row
    // the engine orders first.
    if (report == PackingSlips)
        return campaignOf(data, "select i.campaign from invoices i where i.id in"
                                " (select invid from invoiceitems where delivered is null)"
                                " group by i.campaign order by count(*) desc limit 1");
    return busiestCampaign(data);
}

void buildReport(ZRDataSource& data, Report report, qint32 campaign, StyleGridModel& model)
{
    const ReportPaper paper;
    // The lambda holds paper by reference, which is only sound because width is used before this
    // function returns.
    const PageColumnWidthFn width = [&paper](int less, int fallback, bool wide) {
        return paper.PageColumnWidth(less, fallback, wide);
    };
    const QString serviceCharge = kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(data));
    ReportGridWriter grid(model);
    switch (report) {
    case DeliveryList:
        ReportGrid::SetColumns(model, DeliveryListRows::Headers(), DeliveryListRows::ColumnWidths(width), {}, {});
        DeliveryListRows::Read(data, campaign, 0, serviceCharge).Fill(grid);
        break;
    case PackingSlips:
    // Packing slips and invoice detail share headers and Fill, and the last argument tells Fill
    // which of the two it builds. Only the detail statement adds an order, by customer name and
    // then invoice id.
    case InvoiceDetail:
        ReportGrid::SetColumns(model, InvoiceDetailRows::Headers(), {}, {}, {});
        InvoiceDetailRows::Fill(
            grid, data,
            report == PackingSlips
                ? InvoiceDetailRows::CampaignPackingSlipsSql(serviceCharge, campaign, QString())
                : InvoiceDetailRows::DetailSql(serviceCharge, InvoiceDetailRows::CampaignSelection(campaign, QString())
                                                                  + QStringLiteral(" order by c.name,i.id")),
            report == PackingSlips);
        break;
    case TallySheet:
        ReportGrid::SetColumns(model, TallySheetRows::Headers(), TallySheetRows::ColumnWidths(width), {}, {});
        // Sorted by product code, with an empty string in place of any further selection.
        TallySheetRows::Fill(grid, data, campaign, QString(), TallySheetRows::Sort::ByProdcode);
        break;
    case InvoiceSummary:
        ReportGrid::SetColumns(model, InvoiceSummaryRows::Headers(), InvoiceSummaryRows::ColumnWidths(width), {}, {});
        InvoiceSummaryRows::FillCampaign(grid, data, serviceCharge, campaign, QString());
        break;
    case CustomersOrdered:
        ReportGrid::SetColumns(model, CustomerReportRows::Headers(), CustomerReportRows::ColumnWidths(width), {}, {});
        // The Ordered statement's result set goes straight into Fill, which is told the same kind.
        CustomerReportRows::Fill(grid, data.SQLSelect(CustomerReportRows::Sql(CustomerReportRows::Kind::Ordered, campaign)),
                                 CustomerReportRows::Kind::Ordered);
        break;
    }
}

} // namespace KovoBench
