/*
 * Fills the invoice detail report and the packing slips. Each entry point turns its input (a
 * campaign, ticked invoice ids or a customer) into a where/order clause or a full statement, and
 * every path ends in build. build clears the grid, fills it from the data source and keeps the
 * column widths the rows needed. An empty statement at any stage gives an empty report without a
 * query. Page breaks reach PageBreak through the grid's OnDoPageBreak hook.
 */
#include "invoices/wInvoiceDetail.h"

#include "invoices/InvoiceReportText.h"
#include "reports/cStyleGridResizable.h"

using namespace InvoiceReportText;

using namespace InvoiceDetailRows;

wInvoiceDetail::wInvoiceDetail(QWidget* parent)
    : ReportWindow(QStringLiteral("wInvoiceDetail"), new cStyleGridResizable, parent)
    , lbInvoiceDetail(static_cast<cStyleGridResizable*>(Grid()))
{
    lbInvoiceDetail->setObjectName(QStringLiteral("lbInvoiceDetail"));
    SetHeaders(Headers());
    lbInvoiceDetail->SetColumnAlignment(ColAmount, StyleGridKind::kAlignRight);
    lbInvoiceDetail->SetCellAlignment(0, ColAmount, StyleGridKind::kAlignRight);
    // The grid asks this before each row whether to end the page; the answer comes from PageBreak
    // with the grid's page printer.
    lbInvoiceDetail->OnDoPageBreak = [this](int row, int pageHeight, int y) {
        return DoPageBreak(row, pageHeight, y);
    };
    SetPrintsHeader(false);
    setWindowTitle(kTitleDetail);
}

void wInvoiceDetail::SetColWidths()
{
    // ColumnWidths turns the stored widths into one width per column, asking PageColumnWidth for
    // each; the vector is zero-based while grid columns count from 1, hence column - 1 below.
    const QVector<int> widths = ColumnWidths(m_CustomerWidths, [this](int less, int fallback, bool needsWidePage) {
        return PageColumnWidth(less, fallback, needsWidePage);
    });
    for (int column = 1; column <= widths.size(); ++column)
        lbInvoiceDetail->SetColumnWidth(column, widths.at(column - 1));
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
    // With nothing selected the campaign passed is 0, and the strict i.campaign>0 test then takes
    // the customer's invoices of every campaign above 0.
    if (selectedInvoices.isEmpty())
        report->UpdateList(customerId, 0);
    else
        report->UpdateListInvoicesList(selectedInvoices);
    return report->ShowFilled() ? report : nullptr;
}

// --- Detail reports

void wInvoiceDetail::UpdateList()
{
    // A failing BuildSetup returns with the grid untouched, unlike the empty-selection paths,
    // which go through build and clear it.
    if (!BuildSetup())
        return;
    QString orders;
    // When OrderNumbers fails, the report is emptied rather than left showing the previous rows.
    if (!OrderNumbers(&orders))
        return buildDetail(QString());
    // The order numbers are added only for a non-zero mCampaign; with 0, only the campaign from
    // CampaignOrCurrent selects.
    buildDetail(CampaignSelection(CampaignOrCurrent(), mCampaign != 0 ? orders : QString())
                + QStringLiteral(" order by c.name,i.id"));
}

void wInvoiceDetail::UpdateList(const QList<qint64>& tickedInvoices)
{
    // Unlike the other detail entries this one calls no BuildSetup; an empty tick list gives an
    // empty selection and so no SQL.
    const QString ids = IdList(tickedInvoices);
    buildDetail(ids.isEmpty() ? QString()
                              : QStringLiteral(" where i.id in (%1) order by c.name,i.id").arg(ids));
}

void wInvoiceDetail::UpdateList(qint64 customerId, qint32 campaign)
{
    if (!BuildSetup())
        return;
    // For customer 42 and campaign 0 the clause reads " where i.custid=42 and i.campaign>0 order
    // by i.campaign desc, i.id".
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
    build(kTitleDetail, selection.isEmpty() ? QString() : DetailSql(ServiceChargeSql(), selection), false);
}

// --- Packing slips

void wInvoiceDetail::UpdatePackingSlips()
{
    QString orders;
    if (!OrderNumbers(&orders))
        return build(kTitlePackingSlips, QString(), true);
    build(kTitlePackingSlips,
          CampaignPackingSlipsSql(ServiceChargeSql(), CampaignOrCurrent(), mCampaign != 0 ? orders : QString()), true);
}

void wInvoiceDetail::UpdatePackingSlips(const QList<qint64>& tickedInvoices)
{
    const QString ids = IdList(tickedInvoices);
    // Every ticked invoice, also one without items, with all its lines summed.
    build(kTitlePackingSlips,
          ids.isEmpty() ? QString()
                        : PackingSlipsSql(ServiceChargeSql(), QStringLiteral(" left join invoiceitems it on it.invid=i.id"),
                                          QStringLiteral(" where i.id in (%1)").arg(ids)),
          true);
}

void wInvoiceDetail::build(const QString& title, const QString& sql, bool packingSlips)
{
    setWindowTitle(title);
    // Nothing between UpdatingStart and UpdatingEnd returns early, so the two calls always stay
    // paired.
    UpdatingStart();
    // Widths are set before the rows go, from m_CustomerWidths of the last fill, so an empty
    // report still has sized columns.
    SetColWidths();
    ReportGridWriter grid(*lbInvoiceDetail->Model());
    grid.RemoveAllRows();
    if (!sql.isEmpty()) {
        // Fill returns the widths its rows need; they replace m_CustomerWidths only when SQL ran,
        // and are applied at once.
        m_CustomerWidths = Fill(grid, *DataSource(), sql, packingSlips);
        SetColWidths();
    }
    UpdatingEnd();
}

bool wInvoiceDetail::DoPageBreak(int row, int pageHeight, int y)
{
    return PageBreak(lbInvoiceDetail->PagePrinter(), row, pageHeight, y);
}
