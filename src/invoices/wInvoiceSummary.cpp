#include "invoices/wInvoiceSummary.h"

#include "app/App.h"
#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceReportText.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"

using namespace InvoiceReportText;

namespace {
enum Column { ColName = 1, ColAddress, ColAmount };

RecordSet select(const QString& sql)
{
    ZRDataSource* data = App::DataSource();
    return data ? data->SQLSelect(sql) : RecordSet();
}

// The first value of a query's first row as a number; 0 when there is none.
double firstNumber(const QString& sql)
{
    RecordSet rs = select(sql);
    return rs && !rs.atEnd() ? rs.real(0) : 0.0;
}
} // namespace

wInvoiceSummary::wInvoiceSummary(QWidget* parent)
    : ReportWindow(QStringLiteral("wInvoiceSummary"), new CStyleGridSort, parent)
    , lbInvoiceSummary(static_cast<CStyleGridSort*>(Grid()))
{
    lbInvoiceSummary->setObjectName(QStringLiteral("lbInvoiceSummary"));
    SetHeaders({kColNameHeader, kColAddressHeader, kColInvoiceTTLHeader});
    lbInvoiceSummary->SetColumnAlignment(ColAmount, StyleGridKind::kAlignRight);
    lbInvoiceSummary->SetCellAlignment(0, ColAmount, StyleGridKind::kAlignRight);
    lbInvoiceSummary->OnColumnHeaderMouseClick = [this](int column) {
        return sortInvoiceRows(column, lbInvoiceSummary->SortIndicatorColumn() == column);
    };
    lbInvoiceSummary->OnCornerBtnClick = [this] { return sortInvoiceRows(lbInvoiceSummary->m_iColumn, true); };
    setWindowTitle(kTitleInvoiceSummary);
}

void wInvoiceSummary::SetColWidths()
{
    lbInvoiceSummary->SetColumnWidth(ColName, 100);
    lbInvoiceSummary->SetColumnWidth(ColAddress, PageColumnWidth(182, 370));
    lbInvoiceSummary->SetColumnWidth(ColAmount, 80);
}

QString wInvoiceSummary::qryBasicColumnList()
{
    return QStringLiteral(" i.id as id , c.name as name , c.stnum||' '||c.stname as address , %1 as total")
        .arg(InvoiceAmount::PrintedSql(ServiceChargeSql()));
}

wInvoiceSummary* wInvoiceSummary::ShowForInvoiceList(const QList<qint64>& tickedInvoices, qint32 campaign)
{
    auto* report = new wInvoiceSummary;
    if (Environment::current().optionKeyDown()) {
        report->mCampaign = campaign;
        report->UpdateList();
    } else {
        report->UpdateList(tickedInvoices);
    }
    return report->ShowFilled() ? report : nullptr;
}

bool wInvoiceSummary::ChooseCampaign()
{
    if (!ReportWindow::ChooseCampaign(false))
        return false;
    UpdateList();
    return true;
}

void wInvoiceSummary::UpdateList()
{
    if (!BuildSetup())
        return;
    SetColWidths();
    UpdatingStart();
    QString orders;
    if (OrderNumbers(&orders)) {
        DisplayList(select(QStringLiteral("select") + qryBasicColumnList()
                           + QStringLiteral(" from invoices i left join customers c on c.id=i.custid where i.campaign=%1")
                                 .arg(CampaignOrCurrent())
                           + (orders.isEmpty() ? QString() : QStringLiteral(" and i.ordernumber in(%1)").arg(orders))
                           + QStringLiteral(" order by c.name,i.id")));
        ShowInvoiceTotal(orders);
    }
    UpdatingEnd();
}

void wInvoiceSummary::UpdateList(const QList<qint64>& tickedInvoices)
{
    SetColWidths();
    UpdatingStart();
    const QString ids = IdList(tickedInvoices);
    if (!ids.isEmpty()) {
        DisplayList(select(QStringLiteral("select") + qryBasicColumnList()
                           + QStringLiteral(" from invoices i left join customers c on c.id=i.custid"
                                            " where i.id in (%1) order by c.name,i.id")
                                 .arg(ids)));
        ShowInvoiceTotalFrom(ids);
    }
    UpdatingEnd();
}

void wInvoiceSummary::DisplayList(const RecordSet& invoices)
{
    lbInvoiceSummary->SetRowCount(0);
    m_InvoiceRows = 0;
    if (!invoices)
        return;
    const StyleGridBorders line = StyleGridBorders::bottomOnly();
    for (RecordSet rs = invoices; !rs.atEnd(); rs.moveNext()) {
        const double amount = rs.real(QStringLiteral("total"));
        const int row = lbInvoiceSummary->AddRow(
            {rs.text(QStringLiteral("name")), rs.text(QStringLiteral("address")), NumberFormat::Money(amount)});
        lbInvoiceSummary->SetCellTag(row, ColAmount, amount);
        for (int column = ColName; column <= ColAmount; ++column)
            lbInvoiceSummary->SetCellBorders(row, column, line);
    }
    m_InvoiceRows = lbInvoiceSummary->RowCount();
}

void wInvoiceSummary::ShowInvoiceTotal(const QString& orders)
{
    const qint32 campaign = CampaignOrCurrent();
    const QString inOrders = orders.isEmpty() ? QString() : QStringLiteral(" and i.ordernumber in(%1)").arg(orders);
    // One service charge per invoice that has items.
    const double total = firstNumber(
        QStringLiteral("select %1 from invoiceitems it join invoices i on it.invid=i.id where i.campaign=%2")
            .arg(InvoiceAmount::SalesSql(ServiceChargeSql()))
            .arg(campaign)
        + inOrders);
    RecordSet count = select(QStringLiteral("select count(distinct custid) from invoices i where i.campaign=%1")
                                 .arg(campaign)
                             + inOrders);
    if (!count || count.atEnd())
        return appendSummary(total, 0, 0, 0, false);
    const qint64 customers = count.integer(0);
    appendSummary(total, kovoAccCommonSQL::GetCommissionLevel(*App::DataSource(), campaign, orders, true),
                  kovoAccCommonSQL::GetProfitEstimate(*App::DataSource(), campaign, orders, customers), customers, true);
}

void wInvoiceSummary::ShowInvoiceTotalFrom(const QString& invoiceIds)
{
    const double total = firstNumber(
        QStringLiteral("select %1 from invoices i join invoiceitems it on it.invid=i.id where i.id in (%2)")
            .arg(InvoiceAmount::SalesSql(ServiceChargeSql()), invoiceIds));
    RecordSet count =
        select(QStringLiteral("select count(distinct i.custid) from invoices i where i.id in (%1)").arg(invoiceIds));
    if (!count || count.atEnd())
        return appendSummary(total, 0, 0, 0, false);
    const qint64 customers = count.integer(0);
    appendSummary(total, kovoAccCommonSQL::GetCommissionLevel(*App::DataSource(), CampaignOrCurrent(), invoiceIds, false),
                  kovoAccCommonSQL::GetProfitEstimateForInvoices(*App::DataSource(), invoiceIds, customers), customers, true);
}

void wInvoiceSummary::appendSummary(double total, double level, double profit, qint64 customers,
                                    bool withProfit)
{
    appendSummaryRow(kTotalText, NumberFormat::Money(total), total);
    if (withProfit)
        appendSummaryRow(kovoTexts::kProfitPrefix + NumberFormat::Percent(level), NumberFormat::Money(profit),
                         profit);
    appendSummaryRow(kovoTexts::kCustomers, QString::number(customers), customers);
}

void wInvoiceSummary::appendSummaryRow(const QString& label, const QString& value, const QVariant& tag)
{
    const StyleGridCellStyle bold = BoldStyle();
    const int row = lbInvoiceSummary->AddRow({QString(), label, value});
    lbInvoiceSummary->SetCellTag(row, ColAmount, tag);
    for (int column : {ColAddress, ColAmount}) {
        lbInvoiceSummary->SetCellStyle(row, column, bold);
        lbInvoiceSummary->SetCellAlignment(row, column, StyleGridKind::kAlignRight);
    }
    lbInvoiceSummary->SetCellBorders(row, ColAmount, StyleGridBorders::bottomOnly());
}

// Sorts the invoice rows by a column (names and addresses as text ignoring
// case, amounts by their value); reverse turns the current order round.
bool wInvoiceSummary::sortInvoiceRows(int column, bool reverse)
{
    if (column < ColName || column > ColAmount)
        return true;
    lbInvoiceSummary->SetSortBackwards(reverse ? !lbInvoiceSummary->SortBackwards() : false);
    lbInvoiceSummary->SetSortIndicatorColumn(column);
    lbInvoiceSummary->m_iColumn = column;
    const bool backwards = lbInvoiceSummary->SortBackwards();
    lbInvoiceSummary->m_iSortOrder = backwards ? 1 : -1;
    if (m_InvoiceRows < 2)
        return true;
    const bool wasLocked = lbInvoiceSummary->LockDrawing();
    lbInvoiceSummary->SetLockDrawing(true);
    lbInvoiceSummary->SortRows(1, m_InvoiceRows, [this, column, backwards](int a, int b) {
        int order = 0;
        if (column == ColAmount) {
            const double x = lbInvoiceSummary->CellTag(a, column).toDouble();
            const double y = lbInvoiceSummary->CellTag(b, column).toDouble();
            order = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            order = QString::compare(lbInvoiceSummary->CellText(a, column), lbInvoiceSummary->CellText(b, column),
                                     Qt::CaseInsensitive);
        }
        return backwards ? order > 0 : order < 0;
    });
    lbInvoiceSummary->SetLockDrawing(wasLocked);
    return true;
}
