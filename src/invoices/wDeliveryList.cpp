#include "invoices/wDeliveryList.h"

#include "app/App.h"
#include "data/NumberFormat.h"
#include "data/kovoTexts.h"
#include "invoices/DeliveryListRows.h"
#include "invoices/InvoiceReportText.h"
#include "reports/CStyleGridSort.h"

using namespace InvoiceReportText;

namespace {
enum Column { ColName = 1, ColStNum, ColStName, ColPhone1, ColPhone2, ColAmount };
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
    lbDeliveryList->SetColumnWidth(ColName, 100);
    lbDeliveryList->SetColumnWidth(ColStNum, 40);
    lbDeliveryList->SetColumnWidth(ColStName, PageColumnWidth(402, 150));
    lbDeliveryList->SetColumnWidth(ColPhone1, 90);
    lbDeliveryList->SetColumnWidth(ColPhone2, 90);
    lbDeliveryList->SetColumnWidth(ColAmount, 80);
}

wDeliveryList* wDeliveryList::ShowForCampaign(qint32 campaign)
{
    auto* report = new wDeliveryList;
    report->mCampaign = campaign;
    report->UpdateListBalance();
    return report->ShowFilled() ? report : nullptr;
}

bool wDeliveryList::ChooseCampaign()
{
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
    const bool listed = OrderNumbers(&order) && !order.contains(QLatin1Char(','));
    if (listed)
        rows = DeliveryListRows::Read(*App::DataSource(), CampaignOrCurrent(), order.toInt(), ServiceChargeSql());
    DisplayDetails(rows);
    m_Balance = rows.balance;
    DisplayBalance();
    if (listed)
        ShowCustomerCount(rows.customers);
    UpdatingEnd();
}

void wDeliveryList::DisplayDetails(const DeliveryListRows& rows)
{
    if (rows.invoices.isEmpty())
        return;
    lbDeliveryList->SetRowCount(0);
    StyleGridCellStyle notesStyle = lbDeliveryList->ColumnStyle(ColName);
    notesStyle.size -= 1;
    for (const DeliveryListRows::Invoice& invoice : rows.invoices) {
        const int first = lbDeliveryList->AddRow({invoice.name, invoice.streetNumber, invoice.streetName,
                                                  invoice.phone1, invoice.phone2, NumberFormat::Money(invoice.balance)});
        lbDeliveryList->SetItemData(first, 2);
        lbDeliveryList->SetCellTag(first, ColAmount, invoice.balance);

        const int second = lbDeliveryList->AddRow();
        lbDeliveryList->SetItemData(second, 0);
        lbDeliveryList->SetCellText(second, ColName, invoice.due);
        lbDeliveryList->SetCellBorders(second, ColName, StyleGridBorders::bottomOnly());
        lbDeliveryList->SetCellText(second, ColStNum, invoice.notes);
        lbDeliveryList->SetCellSpan(second, ColStNum, 5);
        lbDeliveryList->SetCellStyle(second, ColStNum, notesStyle);
        lbDeliveryList->SetCellBorders(second, ColStNum, StyleGridBorders::bottomOnly());
    }
}

void wDeliveryList::SetupBoldStyle()
{
    if (m_BoldStyleSet)
        return;
    m_stBoldStyle = BoldStyle();
    m_BoldStyleSet = true;
}

void wDeliveryList::DisplayBalance()
{
    SetupBoldStyle();
    const int row = lbDeliveryList->AddRow();
    lbDeliveryList->SetItemData(row, 0);
    lbDeliveryList->SetCellText(row, ColPhone2, kTotalText);
    lbDeliveryList->SetCellText(row, ColAmount, NumberFormat::Money(m_Balance));
    lbDeliveryList->SetCellTag(row, ColAmount, m_Balance);
    for (int column : {ColPhone2, ColAmount}) {
        lbDeliveryList->SetCellStyle(row, column, m_stBoldStyle);
        lbDeliveryList->SetCellAlignment(row, column, StyleGridKind::kAlignRight);
    }
    lbDeliveryList->SetCellBorders(row, ColAmount, StyleGridBorders::bottomOnly());
}

void wDeliveryList::ShowCustomerCount(const QString& customers)
{
    SetupBoldStyle();
    if (customers.isEmpty())
        return;
    const int row = lbDeliveryList->AddRow();
    lbDeliveryList->SetItemData(row, 0);
    lbDeliveryList->SetCellText(row, ColPhone2, kovoTexts::kCustomers);
    lbDeliveryList->SetCellText(row, ColAmount, customers);
    for (int column : {ColPhone2, ColAmount}) {
        lbDeliveryList->SetCellStyle(row, column, m_stBoldStyle);
        lbDeliveryList->SetCellAlignment(row, column, StyleGridKind::kAlignRight);
    }
    lbDeliveryList->SetCellBorders(row, ColAmount, StyleGridBorders::bottomOnly());
}

bool wDeliveryList::DoPageBreak(int row, int pageHeight, int y) const
{
    if (row <= 0 || row >= lbDeliveryList->RowCount())
        return false;
    // Before a block's first row: do both its rows still fit?
    const int h = lbDeliveryList->ItemData(row + 1).toInt() * (lbDeliveryList->RowHeight(row + 1) + 1);
    return h > 0 && lbDeliveryList->PixelScale(h) + y > pageHeight;
}
