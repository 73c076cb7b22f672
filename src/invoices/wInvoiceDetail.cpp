#include "invoices/wInvoiceDetail.h"

#include "app/App.h"
#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceReportText.h"
#include "reports/cStyleGridResizable.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

using namespace InvoiceReportText;

namespace {

enum Column { ColName = 1, ColAddress, ColPhone1, ColPhone2, ColAmount };
constexpr int kAmountWidth = 80;
// Room beside a measured text for the cell's border and rounding.
constexpr int kCellPadding = 6;

RecordSet select(const QString& sql)
{
    ZRDataSource* data = App::DataSource();
    return data ? data->SQLSelect(sql) : RecordSet();
}

// A special's line is named by the special.
const QString kItemColumns = QStringLiteral(
    "select it.id as itid, it.invid as invid, it.qty as qty, it.prodcode as prodcode,"
    " coalesce(p.description,s.description) as description, coalesce(p.shade,s.shade) as shade,"
    " it.ttlprice as ttlprice");
const QString kProductJoin =
    QStringLiteral(" left join products p on p.prodcode=it.prodcode and p.campaign=it.campaign"
                   " and p.brochure=it.brochure left join specials s on s.id=it.prodcode and it.prodcode>=%1")
        .arg(InvoiceQueries::kFirstSpecialCode);

} // namespace

wInvoiceDetail::wInvoiceDetail(QWidget* parent)
    : ReportWindow(QStringLiteral("wInvoiceDetail"), new cStyleGridResizable, parent)
    , lbInvoiceDetail(static_cast<cStyleGridResizable*>(Grid()))
{
    lbInvoiceDetail->setObjectName(QStringLiteral("lbInvoiceDetail"));
    SetHeaders({kColNameHeader, kColAddressHeader, kColPhone1Header, kColPhone2Header, kColInvoiceTTLHeader});
    lbInvoiceDetail->SetColumnAlignment(ColAmount, StyleGridKind::kAlignRight);
    lbInvoiceDetail->SetCellAlignment(0, ColAmount, StyleGridKind::kAlignRight);
    lbInvoiceDetail->OnDoPageBreak = [this](int row, int pageHeight, int y) {
        return DoPageBreak(row, pageHeight, y);
    };
    SetPrintsHeader(false);
    setWindowTitle(kTitleDetail);
}

void wInvoiceDetail::SetColWidths()
{
    // Names are shown whole, but an outlandishly long one must not push the
    // phones and the amount off the page: it gets at most two fifths of it.
    const int nameWidth = std::min(m_NameWidth, std::max(100, PageColumnWidth(0, 700) * 2 / 5));
    lbInvoiceDetail->SetColumnWidth(ColName, nameWidth);
    lbInvoiceDetail->SetColumnWidth(
        ColAddress, PageColumnWidth(nameWidth + m_Phone1Width + m_Phone2Width + kAmountWidth + 2, 210));
    lbInvoiceDetail->SetColumnWidth(ColPhone1, m_Phone1Width);
    lbInvoiceDetail->SetColumnWidth(ColPhone2, m_Phone2Width);
    lbInvoiceDetail->SetColumnWidth(ColAmount, kAmountWidth);
}

void wInvoiceDetail::fitCustomerColumns()
{
    const StyleGridCellStyle style = lbInvoiceDetail->ColumnStyle(ColName);
    const QFontMetricsF metrics(style.toFont(lbInvoiceDetail->Model()->DefaultFontFamily()));
    const auto widest = [&](int column, int floor) {
        qreal width = 0;
        for (int row : m_HeaderRows)
            width = std::max(width, metrics.horizontalAdvance(lbInvoiceDetail->CellText(row, column)));
        return std::max(floor, static_cast<int>(std::ceil(width)) + style.leftIndent + kCellPadding);
    };
    m_NameWidth = widest(ColName, 100);
    m_Phone1Width = widest(ColPhone1, 80);
    m_Phone2Width = widest(ColPhone2, 80);
    SetColWidths();
}

wInvoiceDetail* wInvoiceDetail::ShowDetailReport(const QList<qint64>& tickedInvoices)
{
    auto* report = new wInvoiceDetail;
    report->UpdateList(tickedInvoices);
    return report->ShowFilled() ? report : nullptr;
}

wInvoiceDetail* wInvoiceDetail::ShowPackingSlips(const QList<qint64>& tickedInvoices)
{
    auto* report = new wInvoiceDetail;
    report->UpdatePackingSlips(tickedInvoices);
    return report->ShowFilled() ? report : nullptr;
}

wInvoiceDetail* wInvoiceDetail::ShowInvoiceDetail(qint64 customerId, const QList<qint64>& selectedInvoices)
{
    auto* report = new wInvoiceDetail;
    if (selectedInvoices.isEmpty())
        report->UpdateList(customerId, 0);
    else
        report->UpdateListInvoicesList(selectedInvoices);
    return report->ShowFilled() ? report : nullptr;
}

QString wInvoiceDetail::qryBasicColumnList()
{
    return QStringLiteral(
        " i.id as id , i.campaign as campaign , i.ordernumber as ordernumber , c.name as name ,"
        " c.id as cid , c.stnum||' '||c.stname as address , c.phone1 as phone1 , c.phone2 as phone2 ,"
        " i.deliverynotes as delnotes");
}

// --- Detail reports

void wInvoiceDetail::UpdateList()
{
    if (!BuildSetup())
        return;
    QString orders;
    if (!OrderNumbers(&orders))
        return buildDetail(QString());
    QString selection = QStringLiteral(" where i.campaign=%1").arg(CampaignOrCurrent());
    if (mCampaign != 0 && !orders.isEmpty())
        selection += QStringLiteral(" and i.ordernumber in(%1)").arg(orders);
    buildDetail(selection + QStringLiteral(" order by c.name,i.id"));
}

void wInvoiceDetail::UpdateList(const QList<qint64>& tickedInvoices)
{
    const QString ids = IdList(tickedInvoices);
    buildDetail(ids.isEmpty() ? QString()
                              : QStringLiteral(" where i.id in (%1) order by c.name,i.id").arg(ids));
}

void wInvoiceDetail::UpdateList(qint64 customerId, qint32 campaign)
{
    if (!BuildSetup())
        return;
    buildDetail(QStringLiteral(" where i.custid=%1 and i.campaign>%2 order by i.campaign desc, i.id")
                    .arg(customerId)
                    .arg(campaign));
}

void wInvoiceDetail::UpdateListInvoicesList(const QList<qint64>& invoiceIds)
{
    if (!BuildSetup())
        return;
    buildDetail(invoiceIds.isEmpty()
                    ? QString()
                    : QStringLiteral(" where i.id in (%1) order by i.campaign desc, i.id").arg(IdList(invoiceIds)));
}

// An empty selection is an empty report: no SQL runs.
void wInvoiceDetail::buildDetail(const QString& selection)
{
    setWindowTitle(kTitleDetail);
    UpdatingStart();
    SetColWidths();
    if (!selection.isEmpty()) {
        ListInvoicesInvid(select(QStringLiteral("select") + qryBasicColumnList()
                                 + QStringLiteral(" , %1 as total").arg(InvoiceAmount::PrintedSql(ServiceChargeSql()))
                                 + QStringLiteral(" from invoices i left join customers c on c.id=i.custid")
                                 + selection),
                          false);
    }
    UpdatingEnd();
}

// --- Packing slips

void wInvoiceDetail::UpdatePackingSlips()
{
    QString orders;
    if (!OrderNumbers(&orders))
        return buildPackingSlips(QString(), QString());
    QString selection = QStringLiteral(" where i.campaign=%1").arg(CampaignOrCurrent());
    if (mCampaign != 0 && !orders.isEmpty())
        selection += QStringLiteral(" and i.ordernumber in(%1)").arg(orders);
    // Only invoices with an undelivered line, and only those lines summed.
    buildPackingSlips(QStringLiteral(" join invoiceitems it on it.invid=i.id"),
                      selection + QStringLiteral(" and it.delivered is null"));
}

void wInvoiceDetail::UpdatePackingSlips(const QList<qint64>& tickedInvoices)
{
    const QString ids = IdList(tickedInvoices);
    // Every ticked invoice, also one without items, with all its lines summed.
    buildPackingSlips(QStringLiteral(" left join invoiceitems it on it.invid=i.id"),
                      ids.isEmpty() ? QString() : QStringLiteral(" where i.id in (%1)").arg(ids));
}

void wInvoiceDetail::buildPackingSlips(const QString& join, const QString& selection)
{
    setWindowTitle(kTitlePackingSlips);
    UpdatingStart();
    SetColWidths();
    if (!selection.isEmpty()) {
        const QString sql =
            QStringLiteral("select") + qryBasicColumnList()
            + QStringLiteral(" , (%1 - %2) as total")
                  .arg(InvoiceAmount::PrintedSql(ServiceChargeSql(), QStringLiteral("sum(it.ttlprice)")),
                       InvoiceAmount::PaidSql())
            + QStringLiteral(" from invoices i left join customers c on c.id=i.custid")
            + join + selection + QStringLiteral(" group by i.id order by c.name,i.id");
        ListInvoicesInvid(select(sql), true);
    }
    UpdatingEnd();
}

// --- Blocks

wInvoiceDetail::ItemsByKey wInvoiceDetail::itemsOf(const QString& invoiceIds, bool undeliveredOnly)
{
    ItemsByKey items;
    RecordSet rs = select(kItemColumns + QStringLiteral(" from invoiceitems it") + kProductJoin
                          + QStringLiteral(" where it.invid in (%1)").arg(invoiceIds)
                          + (undeliveredOnly ? QStringLiteral(" and it.delivered is null") : QString())
                          + QStringLiteral(" order by it.invid, it.id"));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint64 invoice = rs.integer(QStringLiteral("invid"));
        items[invoice].append({invoice, rs.integer(QStringLiteral("qty")), rs.integer(QStringLiteral("prodcode")),
                               rs.text(QStringLiteral("description")), rs.text(QStringLiteral("shade")),
                               rs.real(QStringLiteral("ttlprice"))});
    }
    return items;
}

wInvoiceDetail::ItemsByKey wInvoiceDetail::earlierLinesOf(const QHash<qint64, qint32>& latestCampaignOf,
                                                          const QString& listedIds)
{
    ItemsByKey lines;
    if (latestCampaignOf.isEmpty())
        return lines;
    QList<qint64> customers = latestCampaignOf.keys();
    std::sort(customers.begin(), customers.end());
    qint32 latest = 0;
    for (qint32 campaign : latestCampaignOf)
        latest = std::max(latest, campaign);
    RecordSet rs = select(kItemColumns
                          + QStringLiteral(", i.custid as cid, i.campaign as invcampaign from invoiceitems it"
                                           " join invoices i on i.id=it.invid")
                          + kProductJoin
                          + QStringLiteral(" where it.delivered is null and i.custid in (%1) and i.campaign<%2"
                                           " and i.id not in (%3) order by it.invid, it.id")
                                .arg(IdList(customers))
                                .arg(latest)
                                .arg(listedIds));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint64 customer = rs.integer(QStringLiteral("cid"));
        if (rs.integer(QStringLiteral("invcampaign")) >= latestCampaignOf.value(customer))
            continue;
        lines[customer].append({rs.integer(QStringLiteral("invid")), rs.integer(QStringLiteral("qty")),
                                rs.integer(QStringLiteral("prodcode")), rs.text(QStringLiteral("description")),
                                rs.text(QStringLiteral("shade")), rs.real(QStringLiteral("ttlprice"))});
    }
    return lines;
}

void wInvoiceDetail::ListInvoicesInvid(const RecordSet& invoices, bool packingSlips)
{
    if (!invoices || invoices.recordCount() == 0)
        return;
    RecordSet rs = invoices;
    QList<qint64> listed;
    QHash<qint64, qint32> latestCampaignOf; // customers with a slip: their latest listed campaign
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        listed << rs.integer(QStringLiteral("id"));
        if (packingSlips && !rs.isNull(QStringLiteral("cid"))) {
            const qint64 customer = rs.integer(QStringLiteral("cid"));
            const auto campaign = static_cast<qint32>(rs.integer(QStringLiteral("campaign")));
            latestCampaignOf[customer] = std::max(latestCampaignOf.value(customer), campaign);
        }
    }
    const QString listedIds = IdList(listed);
    const ItemsByKey own = itemsOf(listedIds, packingSlips);
    ItemsByKey earlier = packingSlips ? earlierLinesOf(latestCampaignOf, listedIds) : ItemsByKey();
    const int codeLength = kovoOptions::ProdcodeLength(*App::DataSource());

    lbInvoiceDetail->SetRowCount(0);
    m_HeaderRows.clear();
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        const qint64 invoice = rs.integer(QStringLiteral("id"));
        appendHeader(rs);
        const int headerRow = lbInvoiceDetail->RowCount();
        appendNotes(rs);
        QList<ItemLine> items = own.value(invoice);
        // Earlier lines go with the customer's first slip only, so they are
        // packed and charged once.
        if (packingSlips && !rs.isNull(QStringLiteral("cid")))
            items += earlier.take(rs.integer(QStringLiteral("cid")));
        double amount = rs.real(QStringLiteral("total"));
        if (!items.isEmpty()) {
            lbInvoiceDetail->SetItemData(headerRow, static_cast<int>(items.size()) + 3);
            ListInvoiceDetails(items, invoice, &amount, codeLength);
        }
        lbInvoiceDetail->SetCellText(headerRow, ColAmount, DollarAmount(amount));
        lbInvoiceDetail->SetCellTag(headerRow, ColAmount, amount);
        lbInvoiceDetail->SetItemData(lbInvoiceDetail->AddRow(), 0);
    }
    fitCustomerColumns();
}

void wInvoiceDetail::appendHeader(const RecordSet& invoice)
{
    const int row = lbInvoiceDetail->AddRow({invoice.text(QStringLiteral("name")),
                                             invoice.text(QStringLiteral("address")),
                                             invoice.text(QStringLiteral("phone1")),
                                             invoice.text(QStringLiteral("phone2")), QString()});
    m_HeaderRows << row;
    for (int column = ColName; column <= ColAmount; ++column) {
        lbInvoiceDetail->SetCellBorders(row, column, StyleGridBorders::topOnly());
        // One line each: a wrapped line would hide under the notes row.
        if (column != ColAmount)
            lbInvoiceDetail->SetCellAlignment(row, column, StyleGridKind::kAlignSingleLine);
    }
}

void wInvoiceDetail::appendNotes(const RecordSet& invoice)
{
    StyleGridCellStyle small = lbInvoiceDetail->ColumnStyle(ColName);
    small.size -= 1;
    const int row = lbInvoiceDetail->AddRow();
    lbInvoiceDetail->SetItemData(row, 0);
    lbInvoiceDetail->SetCellText(row, ColName, DeliveryNotesCell(invoice.text(QStringLiteral("delnotes"))));
    lbInvoiceDetail->SetCellSpan(row, ColName, 4);
    lbInvoiceDetail->SetCellStyle(row, ColName, small);
    lbInvoiceDetail->SetCellText(
        row, ColAmount,
        kovoCommonSQL::FormatCampaignID(static_cast<int>(invoice.integer(QStringLiteral("campaign"))), 0)
            + QLatin1Char('-') + invoice.text(QStringLiteral("ordernumber")));
    lbInvoiceDetail->SetCellStyle(row, ColAmount, small);
}

void wInvoiceDetail::ListInvoiceDetails(const QList<ItemLine>& items, qint64 invoiceId, double* amount,
                                        int codeLength)
{
    for (const ItemLine& item : items) {
        const int row = lbInvoiceDetail->AddRow();
        lbInvoiceDetail->SetItemData(row, 0);
        lbInvoiceDetail->SetCellText(row, ColName, ItemCodeCell(item.quantity, item.prodcode, codeLength));
        lbInvoiceDetail->SetCellAlignment(row, ColName, StyleGridKind::kAlignRight);
        lbInvoiceDetail->SetCellText(row, ColAddress, ItemDescriptionCell(item.description, item.shade));
        lbInvoiceDetail->SetCellSpan(row, ColAddress, 3);
        lbInvoiceDetail->SetCellAlignment(row, ColAddress, StyleGridKind::kAlignSingleLine);
        lbInvoiceDetail->SetCellText(row, ColAmount, NumberFormat::Money(item.total));
        lbInvoiceDetail->SetCellTag(row, ColAmount, item.total);
        if (item.invoiceId != invoiceId)
            *amount += item.total; // an earlier line packed with this slip
    }
}

bool wInvoiceDetail::DoPageBreak(int row, int pageHeight, int y) const
{
    if (row <= 0 || row >= lbInvoiceDetail->RowCount())
        return false;
    // Before a header row: does its whole block (lines + 3 rows) still fit?
    const int h = lbInvoiceDetail->ItemData(row + 1).toInt() * lbInvoiceDetail->RowHeight(row);
    return h > 0 && lbInvoiceDetail->PixelScale(h) + y > pageHeight;
}
