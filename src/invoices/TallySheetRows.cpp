#include "invoices/TallySheetRows.h"

#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceReportText.h"

using namespace InvoiceReportText;

namespace TallySheetRows {

namespace {

QString productSql(qint32 campaign, const QString& orders, Sort sort)
{
    const QString c = QString::number(campaign);
    const QString ordersClause =
        orders.isEmpty() ? QString() : QStringLiteral(" and invordernumber in (%1)").arg(orders);
    if (sort == Sort::ByDescriptionWithoutCampaign)
        return QStringLiteral("select prodcode,description,shade,sum(qty) as qty from vtallysheet "
                              " where invcampaign=%1%2 group by 1,2,3 order by description,shade")
            .arg(c, ordersClause);
    return QStringLiteral("select campaign,prodcode,description,shade,sum(qty) as qty from vtallysheet "
                          " where invcampaign=%1%2 group by 1,2,3,4")
               .arg(c, ordersClause)
           + (sort == Sort::ByDescription ? QStringLiteral(" order by campaign,description,shade")
                                          : QStringLiteral(" order by campaign,prodcode"));
}

void appendProducts(ReportGridWriter& grid, RecordSet rs, bool withCampaign, int codeLength)
{
    if (!rs || rs.recordCount() == 0)
        return;
    const StyleGridBorders line = StyleGridBorders::bottomOnly();
    auto heading = [&grid](qint64 campaign) {
        const int row = grid.AddRow();
        // The campaign as the user knows it (2026-18), not its stored id.
        grid.SetText(row, ColCode,
                     kHeadingBrochure + QLatin1Char(' ')
                         + kovoCommonSQL::FormatCampaignID(static_cast<int>(campaign), 0));
        grid.SetSpan(row, ColCode, 3); // wider than the code column
    };
    qint64 campaign = withCampaign ? rs.integer(QStringLiteral("campaign")) : 0;
    if (withCampaign)
        heading(campaign);
    for (; !rs.atEnd(); rs.moveNext()) {
        if (withCampaign && rs.integer(QStringLiteral("campaign")) != campaign) {
            campaign = rs.integer(QStringLiteral("campaign"));
            grid.AddRow(); // separator
            heading(campaign);
        }
        // A special is named by its description; it has no product code to show.
        const qint64 code = rs.integer(QStringLiteral("prodcode"));
        const int row = grid.AddRow(
            {code >= InvoiceQueries::kFirstSpecialCode ? QString()
                                                       : kovoCommonFunctions::ProdcodeForDisplay(code, codeLength),
             rs.text(QStringLiteral("qty")),
             DescriptionWithShade(rs.text(QStringLiteral("description")), rs.text(QStringLiteral("shade")))});
        for (int column = ColCode; column <= ColDescription; ++column)
            grid.SetBorders(row, column, line);
    }
    grid.AddRow(); // the empty row before the customer row
}

} // namespace

QStringList Headers()
{
    return {kColProdCodeHeader, kColQtyHeader, kColDescriptionHeader};
}

QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth)
{
    return {70, 40, pageColumnWidth(112, 440, false)};
}

Sort SortOfChoice(const QString& choice)
{
    if (choice == kSortChoiceDescription)
        return Sort::ByDescription;
    if (choice == kSortChoiceDescriptionNoCampaign)
        return Sort::ByDescriptionWithoutCampaign;
    return Sort::ByProdcode;
}

void Fill(ReportGridWriter& grid, ZRDataSource& data, qint32 campaign, const QString& orders, Sort sort)
{
    grid.RemoveAllRows();
    appendProducts(grid, data.SQLSelect(productSql(campaign, orders, sort)),
                   sort != Sort::ByDescriptionWithoutCampaign, kovoOptions::ProdcodeLength(data));
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select count(distinct(custid)) from invoices where campaign=%1").arg(campaign)
        + (orders.isEmpty() ? QString() : QStringLiteral(" and ordernumber in (%1)").arg(orders)));
    if (!rs || rs.atEnd())
        return;
    const int row = grid.AddRow();
    grid.SetText(row, ColQty, rs.text(0));
    grid.SetText(row, ColDescription, kovoTexts::kCustomers);
}

} // namespace TallySheetRows
