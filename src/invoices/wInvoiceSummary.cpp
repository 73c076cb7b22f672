/*
 * Fills the invoice summary grid either from a campaign (limited by its chosen order numbers) or
 * from a list of ticked invoice ids, and keeps the number of invoice rows written in
 * m_InvoiceRows. The sort handler uses that count to reorder only rows 1 to m_InvoiceRows, so the
 * rows written after them stay where they are. ShowForInvoiceList picks the source from the Option
 * key, and ShowFilled decides whether the window is kept. Header clicks and the corner button both
 * go through sortInvoiceRows.
 */
#include "invoices/wInvoiceSummary.h"

#include "invoices/InvoiceReportText.h"
#include "invoices/InvoiceSummaryRows.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"

using namespace InvoiceReportText;

using namespace InvoiceSummaryRows;

// The grid made here is handed to ReportWindow, and the cast back from Grid() relies on Grid()
// returning that same CStyleGridSort.
wInvoiceSummary::wInvoiceSummary(QWidget* parent)
    : ReportWindow(QStringLiteral("wInvoiceSummary"), new CStyleGridSort, parent)
    , lbInvoiceSummary(static_cast<CStyleGridSort*>(Grid()))
{
    lbInvoiceSummary->setObjectName(QStringLiteral("lbInvoiceSummary"));
    SetHeaders(Headers());
    lbInvoiceSummary->SetColumnAlignment(ColAmount, StyleGridKind::kAlignRight);
    // The header cell in row 0 is aligned separately from the column's body cells.
    lbInvoiceSummary->SetCellAlignment(0, ColAmount, StyleGridKind::kAlignRight);
    // A click on the column already showing the sort indicator reverses the order; a click on any
    // other column sorts it forwards.
    lbInvoiceSummary->OnColumnHeaderMouseClick = [this](int column) {
        return sortInvoiceRows(column, lbInvoiceSummary->SortIndicatorColumn() == column);
    };
    // The corner button reverses the order of the column sorted last (m_iColumn).
    lbInvoiceSummary->OnCornerBtnClick = [this] { return sortInvoiceRows(lbInvoiceSummary->m_iColumn, true); };
    setWindowTitle(kTitleInvoiceSummary);
}

void wInvoiceSummary::SetColWidths()
{
    const QVector<int> widths = InvoiceSummaryRows::ColumnWidths(
        [this](int less, int fallback, bool needsWidePage) { return PageColumnWidth(less, fallback, needsWidePage); });
    // Grid columns count from 1 and the widths vector from 0, so column 1 takes widths[0].
    for (int column = 1; column <= widths.size(); ++column)
        lbInvoiceSummary->SetColumnWidth(column, widths.at(column - 1));
}

wInvoiceSummary* wInvoiceSummary::ShowForInvoiceList(const QList<qint64>& tickedInvoices, qint32 campaign)
{
    auto* report = new wInvoiceSummary;
    // With the Option key held the ticked invoices are ignored and the whole campaign is listed.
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
    // When the chooser is cancelled the list is left as it was.
    if (!ReportWindow::ChooseCampaign(false))
        return false;
    UpdateList();
    return true;
}

void wInvoiceSummary::UpdateList()
{
    // A cancelled page setup returns before any column widths or rows are set.
    if (!BuildSetup())
        return;
    SetColWidths();
    UpdatingStart();
    QString orders;
    // When OrderNumbers fails, no rows are written and m_InvoiceRows keeps its earlier value.
    if (OrderNumbers(&orders)) {
        ReportGridWriter grid(*lbInvoiceSummary->Model());
        m_InvoiceRows = InvoiceSummaryRows::FillCampaign(grid, *DataSource(), ServiceChargeSql(),
                                                         CampaignOrCurrent(), orders);
    }
    UpdatingEnd();
}

void wInvoiceSummary::UpdateList(const QList<qint64>& tickedInvoices)
{
    SetColWidths();
    UpdatingStart();
    const QString ids = IdList(tickedInvoices);
    // An empty id list writes no rows and leaves m_InvoiceRows unchanged.
    if (!ids.isEmpty()) {
        ReportGridWriter grid(*lbInvoiceSummary->Model());
        m_InvoiceRows = InvoiceSummaryRows::FillInvoices(grid, *DataSource(), ServiceChargeSql(),
                                                         CampaignOrCurrent(), ids);
    }
    UpdatingEnd();
}

// Sorts the invoice rows by a column (names and addresses as text ignoring
// case, amounts by their value); reverse turns the current order round.
bool wInvoiceSummary::sortInvoiceRows(int column, bool reverse)
{
    // Other columns are ignored, but true is still returned.
    if (column < ColName || column > ColAmount)
        return true;
    lbInvoiceSummary->SetSortBackwards(reverse ? !lbInvoiceSummary->SortBackwards() : false);
    lbInvoiceSummary->SetSortIndicatorColumn(column);
    lbInvoiceSummary->m_iColumn = column;
    const bool backwards = lbInvoiceSummary->SortBackwards();
    // m_iSortOrder is 1 for backwards and -1 for forwards.
    lbInvoiceSummary->m_iSortOrder = backwards ? 1 : -1;
    // With fewer than two invoice rows, only the indicator and direction are updated.
    if (m_InvoiceRows < 2)
        return true;
    // Drawing is locked for the sort, then put back to what it was before instead of simply
    // unlocked.
    const bool wasLocked = lbInvoiceSummary->LockDrawing();
    lbInvoiceSummary->SetLockDrawing(true);
    lbInvoiceSummary->SortRows(1, m_InvoiceRows, [this, column, backwards](int a, int b) {
        int order = 0;
        if (column == ColAmount) {
            // Amounts compare by the number in the cell tag, so 12.50 sorts after 9.00 even though
            // the text "12.50" sorts before "9.00".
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
