#include "products/wProductHistory.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "products/ProductHistory.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportCommands.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
enum Column { ColumnCampaign = 1, ColumnCode, ColumnDescription, ColumnShade, ColumnPrice };
// The four fixed widths and the grid's own margin.
constexpr int kFixedWidths = 342;
constexpr int kDescriptionWidth = 210;
} // namespace

wProductHistory::wProductHistory(QWidget* parent)
    : ReportWindow(QStringLiteral("wProductHistory"), new CStyleGridSort, parent)
    , lbProductHistory(static_cast<CStyleGridSort*>(Grid()))
{
    setWindowTitle(QStringLiteral("Product History"));
    lbProductHistory->setObjectName(QStringLiteral("lbProductHistory"));
    lbProductHistory->SetColumnCount(5);
    lbProductHistory->SetHasHeader(false);
    lbProductHistory->SetColumnAlignment(ColumnPrice, StyleGridKind::kAlignRight);
    // Only the cells' own borders: the product rows' lines.
    lbProductHistory->SetDefaultBorders(StyleGridBorders::none());
    lbProductHistory->HandleColumnHeaderClicks = false;
    lbProductHistory->HandleCornerButtonClicks = false;
    SetPrintsHeader(false);

    stProdDetail = new QLabel(QStringLiteral("Product"), this);
    stProdDetail->setObjectName(QStringLiteral("stProdDetail"));
    ControlsRow()->addWidget(stProdDetail);
    ControlsRow()->addStretch(1);
}

wProductHistory* wProductHistory::Show(const QList<qint32>& codes, bool includeUnsold)
{
    auto* window = new wProductHistory;
    window->bringToFront();
    window->UpdateMultiList(codes, includeUnsold);
    return window;
}

void wProductHistory::SetColWidths()
{
    const int widths[] = {80, 80, PageColumnWidth(kFixedWidths, kDescriptionWidth, false), 100, 80};
    for (int column = ColumnCampaign; column <= ColumnPrice; ++column)
        lbProductHistory->SetColumnWidth(column, widths[column - 1]);
}

void wProductHistory::UpdateMultiList(const QList<qint32>& codes, bool includeUnsold)
{
    if (codes.isEmpty()) {
        close();
        return;
    }
    UpdatingStart();
    SetColWidths();
    lbProductHistory->SetExtendedCells();
    lbProductHistory->RemoveAllRows();
    for (qint32 code : codes)
        AddProduct(code, includeUnsold);
    UpdatingEnd();
}

void wProductHistory::AddProduct(qint32 code, bool includeUnsold)
{
    ZRDataSource* data = App::DataSource();
    if (code == 0 || !data)
        return;
    RecordSet rs = data->SQLSelect(ProductHistory::BlocksSql(code, includeUnsold));
    // The lines of all blocks are read at once, not block by block.
    m_Lines.clear();
    m_LinesCode = code;
    if (rs && !rs.atEnd()) {
        for (RecordSet lines = data->SQLSelect(ProductHistory::LinesSql(code)); lines && !lines.atEnd();
             lines.moveNext())
            m_Lines[lines.integer(4)].append(
                {ProductHistory::InvoiceText(lines.integer(2), lines.integer(3), lines.integer(0)), lines.text(1)});
    }
    const StyleGridBorders bottom = StyleGridBorders::bottomOnly();
    // The option is read once, not for every block.
    const int codeLength = kovoOptions::ProdcodeLength(*data);
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint64 blockCode = rs.integer(QStringLiteral("prodcode"));
        const qint64 campaign = rs.integer(QStringLiteral("campaign"));
        const bool special = blockCode >= ProductHistory::kFirstSpecialID;
        const int row = lbProductHistory->AddRow(
            {kovoCommonSQL::FormatCampaignID(static_cast<int>(campaign), 0),
             special ? QString() : kovoCommonFunctions::ProdcodeForDisplay(blockCode, codeLength),
             rs.text(QStringLiteral("description")), rs.text(QStringLiteral("shade")),
             ProductHistory::PriceText(rs.real(QStringLiteral("price")), rs.integer(QStringLiteral("priceoption")),
                                       special)});
        if (special)
            lbProductHistory->SetItemData(row, blockCode);
        for (int column = ColumnCampaign; column <= ColumnPrice; ++column)
            lbProductHistory->SetCellBorders(row, column, bottom);
        ShowInvoices(blockCode, campaign);
        lbProductHistory->AddRow();
    }
    m_Lines.clear();
    m_LinesCode = 0;
}

void wProductHistory::ShowInvoices(qint64 code, qint64 campaign)
{
    if (code != m_LinesCode)
        return;
    for (const Line& line : m_Lines.value(campaign)) {
        const int row = lbProductHistory->AddRow({line.invoice, QString(), line.customer});
        lbProductHistory->SetCellSpan(row, ColumnCampaign, 2);
        lbProductHistory->SetCellAlignment(row, ColumnCampaign, StyleGridKind::kAlignRight);
        lbProductHistory->SetCellSpan(row, ColumnDescription, 3);
    }
}

void wProductHistory::_FilePageSetup_Action()
{
    ReportCommands::PageSetup(this, mPageSetup);
}
