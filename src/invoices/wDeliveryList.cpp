#include "invoices/wDeliveryList.h"

#include "app/App.h"
#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceReportText.h"
#include "reports/CStyleGridSort.h"
#include "settings/DateText.h"

using namespace InvoiceReportText;

namespace {
enum Column { ColName = 1, ColStNum, ColStName, ColPhone1, ColPhone2, ColAmount };

RecordSet select(const QString& sql)
{
    ZRDataSource* data = App::DataSource();
    return data ? data->SQLSelect(sql) : RecordSet();
}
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
    SetHeaders({kColNameHeader, kColstnumHeader, kColstnameHeader, kColPhone1Header, kColPhone2Header,
                kColInvoiceTTLHeader});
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

QString wDeliveryList::ListedInvoices(const QString& condition)
{
    return condition
           + QStringLiteral(" and i.id in (select it.invid from invoiceitems it where"
                            " (it.delivered is null or it.paid is null)"
                            " and (it.stockorder='false' or it.stockorder is null)"
                            " and (it.personalorder='false' or it.personalorder is null))");
}

void wDeliveryList::UpdateListBalance()
{
    if (!BuildSetup())
        return;
    setWindowTitle(kTitleDeliveryList);
    SetColWidths();
    UpdatingStart();
    m_Balance = 0;
    const QString c = QString::number(CampaignOrCurrent());
    // One order at most: what the chooser or the invoice list gave must be
    // one whole number, or nothing is listed.
    QString order;
    QString condition;
    if (OrderNumbers(&order) && !order.contains(QLatin1Char(',')))
        condition = order.isEmpty()
                        ? QStringLiteral(" where i.campaign<=%1").arg(c)
                        : QStringLiteral(" where (i.campaign<%1 or (i.campaign=%1 and i.ordernumber<=%2))").arg(c, order);
    if (!condition.isEmpty()) {
        DisplayDetails(select(
            QStringLiteral("select  i.id as id , c.name as name , c.stnum as stnum , c.stname as stname ,"
                           " c.phone1 as phone1 , c.phone2 as phone2 , i.deliverynotes as delnotes ,"
                           " i.deliverydue as delivery ,")
            + QStringLiteral(" %1 - %2 as total").arg(InvoiceAmount::ListedSql(ServiceChargeSql()), InvoiceAmount::PaidSql())
            + QStringLiteral(" from invoices i left join customers c on c.id=i.custid")
            + ListedInvoices(condition) + QStringLiteral(" order by c.name,c.stname,c.stnum")));
    }
    DisplayBalance();
    if (!condition.isEmpty())
        ShowCustomerCount(condition);
    UpdatingEnd();
}

void wDeliveryList::DisplayDetails(const RecordSet& invoices)
{
    if (!invoices || invoices.recordCount() == 0)
        return;
    lbDeliveryList->SetRowCount(0);
    StyleGridCellStyle notesStyle = lbDeliveryList->ColumnStyle(ColName);
    notesStyle.size -= 1;
    for (RecordSet rs = invoices; !rs.atEnd(); rs.moveNext()) {
        const double balance = rs.real(QStringLiteral("total"));
        const int first = lbDeliveryList->AddRow(
            {rs.text(QStringLiteral("name")), rs.text(QStringLiteral("stnum")), rs.text(QStringLiteral("stname")),
             rs.text(QStringLiteral("phone1")), rs.text(QStringLiteral("phone2")), NumberFormat::Money(balance)});
        lbDeliveryList->SetItemData(first, 2);
        lbDeliveryList->SetCellTag(first, ColAmount, balance);

        const int second = lbDeliveryList->AddRow();
        lbDeliveryList->SetItemData(second, 0);
        const QDate due = QDate::fromString(rs.text(QStringLiteral("delivery")).left(10), Qt::ISODate);
        lbDeliveryList->SetCellText(second, ColName, due.isValid() ? DateText::Format(due) : QString());
        lbDeliveryList->SetCellBorders(second, ColName, StyleGridBorders::bottomOnly());
        lbDeliveryList->SetCellText(second, ColStNum, DeliveryNotesCell(rs.text(QStringLiteral("delnotes"))));
        lbDeliveryList->SetCellSpan(second, ColStNum, 5);
        lbDeliveryList->SetCellStyle(second, ColStNum, notesStyle);
        lbDeliveryList->SetCellBorders(second, ColStNum, StyleGridBorders::bottomOnly());
        m_Balance += balance;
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

void wDeliveryList::ShowCustomerCount(const QString& condition)
{
    SetupBoldStyle();
    RecordSet rs = select(QStringLiteral("select count(distinct custid) from invoices i") + ListedInvoices(condition));
    if (!rs || rs.atEnd())
        return;
    const int row = lbDeliveryList->AddRow();
    lbDeliveryList->SetItemData(row, 0);
    lbDeliveryList->SetCellText(row, ColPhone2, kovoTexts::kCustomers);
    lbDeliveryList->SetCellText(row, ColAmount, rs.text(0));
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
