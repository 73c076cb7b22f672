/*
 * Sets up the Product History report on a sortable style grid that is created here and handed to
 * the ReportWindow base. The constructor fixes the grid's shape once: five columns with no header,
 * the price column right-aligned and no default borders. Show creates a window, brings it to front
 * and fills it. UpdateMultiList sets the widths and replaces all rows between UpdatingStart and
 * UpdatingEnd, while ProductHistory::Rows supplies the rows themselves.
 */
#include "products/wProductHistory.h"

#include "data/ZRDataSource.h"
#include "products/ProductHistory.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportCommands.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int ColumnCampaign = ProductHistory::Rows::ColumnCampaign;
constexpr int ColumnPrice = ProductHistory::Rows::ColumnPrice;
// The four fixed widths and the grid's own margin.
constexpr int kFixedWidths = 342;
constexpr int kDescriptionWidth = 210;
} // namespace

// The grid passed to the base is read back through Grid() and kept as lbProductHistory.
wProductHistory::wProductHistory(ZRDataSource& data, QWidget* parent)
    : ReportWindow(QStringLiteral("wProductHistory"), new CStyleGridSort, parent)
    , lbProductHistory(static_cast<CStyleGridSort*>(Grid()))
    , m_Data(data)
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

wProductHistory* wProductHistory::Show(ZRDataSource& data, const QList<qint32>& codes, bool includeUnsold)
{
    auto* window = new wProductHistory(data);
    window->bringToFront();
    window->UpdateMultiList(codes, includeUnsold);
    return window;
}

void wProductHistory::SetColWidths()
{
    const int widths[] = {80, 80, PageColumnWidth(kFixedWidths, kDescriptionWidth, false), 100, 80};
    // The array is indexed by column minus one, so its five widths cover ColumnCampaign through
    // ColumnPrice.
    for (int column = ColumnCampaign; column <= ColumnPrice; ++column)
        lbProductHistory->SetColumnWidth(column, widths[column - 1]);
}

void wProductHistory::UpdateMultiList(const QList<qint32>& codes, bool includeUnsold)
{
    // With an empty code list the window closes instead of showing an empty report.
    if (codes.isEmpty()) {
        close();
        return;
    }
    UpdatingStart();
    SetColWidths();
    lbProductHistory->SetExtendedCells();
    lbProductHistory->RemoveAllRows();
    // The bottom-only border is registered in the grid's model, and its index is given to the
    // rows, so that they can draw lines under blocks while the default borders stay none.
    const int blockBorders = lbProductHistory->Model()->BordersIndex(StyleGridBorders::bottomOnly());
    lbProductHistory->AddRows(std::make_shared<ProductHistory::Rows>(m_Data, codes, includeUnsold, blockBorders));
    UpdatingEnd();
}

void wProductHistory::_FilePageSetup_Action()
{
    ReportCommands::PageSetup(this, mPageSetup);
}
