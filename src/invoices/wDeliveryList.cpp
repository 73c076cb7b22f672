/*
 * Shows one campaign's delivery list for a single order as a report window on a sortable grid
 * whose sorting is turned off. ShowForCampaign sets the campaign and fills the window through
 * UpdateListBalance. That method reads the rows through DeliveryListRows only when exactly one
 * order number was chosen, then writes them into the grid's model. When printing, DeliveryListRows
 * decides where each page breaks.
 */
#include "invoices/wDeliveryList.h"

#include "invoices/DeliveryListRows.h"
#include "invoices/InvoiceReportText.h"
#include "reports/CStyleGridSort.h"

using namespace InvoiceReportText;

namespace {
constexpr int ColAmount = DeliveryListRows::ColAmount;
} // namespace

wDeliveryList::wDeliveryList(QWidget* parent)
    : ReportWindow(QStringLiteral("wDeliveryList"), new CStyleGridSort, parent)
    , lbDeliveryList(static_cast<CStyleGridSort*>(Grid()))
{
    lbDeliveryList->setObjectName(QStringLiteral("lbDeliveryList"));
    // Sorting would tear the two-row blocks apart.
    lbDeliveryList->HandleColumnHeaderClicks = false;
    lbDeliveryList->HandleCornerButtonClicks = false;
    lbDeliveryList->SetRowHeaderWidth(0);
    SetHeaders(DeliveryListRows::Headers());
    lbDeliveryList->SetColumnAlignment(ColAmount, StyleGridKind::kAlignRight);
    lbDeliveryList->SetCellAlignment(0, ColAmount, StyleGridKind::kAlignRight);
    lbDeliveryList->OnDoPageBreak = [this](int row, int pageHeight, int y) {
        return DoPageBreak(row, pageHeight, y);
    };
    setWindowTitle(kTitleDeliveryList);
}

void wDeliveryList::SetColWidths()
{
    const QVector<int> widths = DeliveryListRows::ColumnWidths(
        [this](int less, int fallback, bool needsWidePage) { return PageColumnWidth(less, fallback, needsWidePage); });
    // Widths come back in column order starting at column 1, so entry column - 1 belongs to that
    // column.
    for (int column = 1; column <= widths.size(); ++column)
        lbDeliveryList->SetColumnWidth(column, widths.at(column - 1));
}

wDeliveryList* wDeliveryList::ShowForCampaign(qint32 campaign)
{
    auto* report = new wDeliveryList;
    report->mCampaign = campaign;
    report->UpdateListBalance();
    // Null when ShowFilled reports failure.
    return report->ShowFilled() ? report : nullptr;
}

bool wDeliveryList::ChooseCampaign()
{
    // With mCampaign at 0, CampaignOrCurrent falls back to the current campaign unless the chooser
    // sets another.
    mCampaign = 0;
    return ReportWindow::ChooseCampaign(true);
}

void wDeliveryList::UpdateListBalance()
{
    if (!BuildSetup())
        return;
    setWindowTitle(kTitleDeliveryList);
    SetColWidths();
    UpdatingStart();
    // One order at most: what the chooser or the invoice list gave must be
    // one whole number, or nothing is listed.
    DeliveryListRows rows;
    QString order;
    // "12" is listed; "12,15", or a failed OrderNumbers, leaves the rows unread.
    const bool listed = OrderNumbers(&order) && !order.contains(QLatin1Char(','));
    if (listed)
        rows = DeliveryListRows::Read(*DataSource(), CampaignOrCurrent(), order.toInt(), ServiceChargeSql());
    // An unlisted order still fills the grid, from the default-constructed rows.
    ReportGridWriter grid(*lbDeliveryList->Model());
    rows.Fill(grid);
    UpdatingEnd();
}

bool wDeliveryList::DoPageBreak(int row, int pageHeight, int y)
{
    return DeliveryListRows::PageBreak(lbDeliveryList->PagePrinter(), row, pageHeight, y);
}
