/*
 * Builds the letterbox drop worksheet window on a sortable grid whose header and corner clicks are
 * switched off and which cannot be exported. SelectReportOptions runs a wSelectArea dialog
 * modally, copies its areas, campaign and count of earlier campaigns into members, deletes it,
 * then calls UpdateList. UpdateList stops if BuildSetup fails, and otherwise sets the headers and
 * widths before ListStreets fills the rows. The rows come from WorksheetRows, which uses the same
 * campaigns() list that named the column pairs.
 */
#include "drops/wMailDropWorksheet.h"

#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "drops/WorksheetRows.h"
#include "drops/wSelectArea.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kFirstPairColumn = WorksheetRows::kFirstPairColumn;
constexpr int kPairWidth = 30;

const StyleGridBorders kFirstPairBorders{false, true, false, true, 1, QColor(0, 0, 0)};
} // namespace

wMailDropWorksheet::wMailDropWorksheet(ZRDataSource& data, QWidget* parent)
    : ReportWindow(QStringLiteral("wMailDropWorksheet"), new CStyleGridSort, parent)
    , lbMaildropsWorksheet(static_cast<CStyleGridSort*>(Grid()))
    , m_Data(data)
{
    setWindowTitle(QStringLiteral("Letterbox Drop Worksheet"));
    lbMaildropsWorksheet->setObjectName(QStringLiteral("lbMaildropsWorksheet"));
    lbMaildropsWorksheet->HandleColumnHeaderClicks = false;
    lbMaildropsWorksheet->HandleCornerButtonClicks = false;
    auto* caption = new QLabel(QStringLiteral("Worksheet to scribble on while dropping and picking up brochures"));
    caption->setObjectName(QStringLiteral("stCaption"));
    ControlsRow()->addWidget(caption);
    SetExportable(false);
}

void wMailDropWorksheet::SelectReportOptions()
{
    // mSelectionWindow is a QPointer, so it becomes null once the dialog is deleted below.
    auto* choice = new wSelectArea(m_Data, this);
    mSelectionWindow = choice;
    const bool areas = choice->Populate();
    // Populate returns false when there are no areas. The dialog is then never shown, and the
    // branch below closes the window.
    if (areas)
        Environment::current().runModal(choice);
    if (!areas || choice->mHasCanceled) {
        delete choice;
        close();
        return;
    }
    // Every choice is read before the dialog is deleted on the next lines.
    mArea = choice->AreaList();
    mCampaignCurrent = choice->Campaign();
    mPrevInfo = choice->PreviousCampaigns();
    delete choice;
    UpdateList();
}

QList<int> wMailDropWorksheet::campaigns() const
{
    // The distributed campaign comes first, then one entry per earlier campaign. With mPrevInfo 2
    // the list is {current, offset -1, offset -2}.
    QList<int> list{mCampaignCurrent};
    for (int k = 1; k <= mPrevInfo; ++k)
        list << kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, mCampaignCurrent, -k);
    return list;
}

void wMailDropWorksheet::UpdateList()
{
    if (!BuildSetup())
        return; // the window has closed
    UpdatingStart();
    SetColWidths();
    ListStreets();
    UpdatingEnd();
}

void wMailDropWorksheet::SetColWidths()
{
    StyleGridCellStyle cell = lbMaildropsWorksheet->ColumnStyle(1);
    cell.leftIndent = 2;
    cell.topIndent = 2;
    QStringList headers{QStringLiteral("Num"), QStringLiteral("Status")};
    // With no campaign chosen (0 or less) there are no pair columns, only Num and Status.
    const QList<int> shown = mCampaignCurrent > 0 ? campaigns() : QList<int>();
    for (int campaign : shown) {
        // The "000" prefix pads short numbers before the last two digits are taken. Campaign 5
        // gives "0005", so "05C"; campaign 2407 gives "07C".
        headers << (QStringLiteral("000") + QString::number(campaign)).right(2) + QLatin1Char('C')
                << QStringLiteral("Coll");
    }
    SetHeaders(headers);
    for (int column = 1; column <= headers.size(); ++column)
        lbMaildropsWorksheet->SetColumnStyle(column, cell);
    lbMaildropsWorksheet->SetColumnWidth(1, 60);
    // Both arguments move by 60 per earlier campaign: with mPrevInfo 2 they are 242 and 310.
    lbMaildropsWorksheet->SetColumnWidth(2, PageColumnWidth(60 * mPrevInfo + 122, 430 - 60 * mPrevInfo));
    // Every column of the campaign pairs, from kFirstPairColumn to the last header, is kPairWidth
    // wide.
    for (int column = kFirstPairColumn; column <= headers.size(); ++column)
        lbMaildropsWorksheet->SetColumnWidth(column, kPairWidth);
    // The bold row style is copied from the indented column style, so bold rows keep its indents.
    mBoldRowStyle = cell;
    mBoldRowStyle.bold = true;
}

void wMailDropWorksheet::ListStreets()
{
    lbMaildropsWorksheet->RemoveAllRows();
    StyleGridModel& model = *lbMaildropsWorksheet->Model();
    const WorksheetRows::Look look{model.StyleIndex(mBoldRowStyle), model.BordersIndex(StyleGridBorders::bottomOnly()),
                                   model.BordersIndex(kFirstPairBorders)};
    auto rows = std::make_shared<WorksheetRows>(m_Data, mArea, campaigns(), look);
    // Each street's houses are in street-number order, as a sort of the first column puts them.
    if (rows->HasHouses()) {
        // The sort column and its indicator are set directly, without sorting, because the rows
        // already come in street-number order.
        lbMaildropsWorksheet->m_iColumn = 1;
        lbMaildropsWorksheet->SetSortIndicatorColumn(1);
    }
    lbMaildropsWorksheet->AddRows(std::move(rows));
}
