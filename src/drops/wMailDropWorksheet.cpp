#include "drops/wMailDropWorksheet.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "drops/MailDrops.h"
#include "drops/wSelectArea.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kFirstPairColumn = 3;
constexpr int kPairWidth = 30;

const StyleGridBorders kFirstPairBorders{false, true, false, true, 1, QColor(0, 0, 0)};
} // namespace

wMailDropWorksheet::wMailDropWorksheet(QWidget* parent)
    : ReportWindow(QStringLiteral("wMailDropWorksheet"), new CStyleGridSort, parent)
    , lbMaildropsWorksheet(static_cast<CStyleGridSort*>(Grid()))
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
    auto* choice = new wSelectArea(*App::DataSource(), this);
    mSelectionWindow = choice;
    const bool areas = choice->Populate();
    if (areas)
        Environment::current().runModal(choice);
    if (!areas || choice->mHasCanceled) {
        delete choice;
        close();
        return;
    }
    mArea = choice->AreaList();
    mCampaignCurrent = choice->Campaign();
    mPrevInfo = choice->PreviousCampaigns();
    delete choice;
    UpdateList();
}

QList<int> wMailDropWorksheet::campaigns() const
{
    QList<int> list{mCampaignCurrent};
    for (int k = 1; k <= mPrevInfo; ++k)
        list << kovoCommonSQL::GetCampaignIDOffsetFrom(*App::DataSource(), mCampaignCurrent, -k);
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
    const QList<int> shown = mCampaignCurrent > 0 ? campaigns() : QList<int>();
    for (int campaign : shown) {
        headers << (QStringLiteral("000") + QString::number(campaign)).right(2) + QLatin1Char('C')
                << QStringLiteral("Coll");
    }
    SetHeaders(headers);
    for (int column = 1; column <= headers.size(); ++column)
        lbMaildropsWorksheet->SetColumnStyle(column, cell);
    lbMaildropsWorksheet->SetColumnWidth(1, 60);
    lbMaildropsWorksheet->SetColumnWidth(2, PageColumnWidth(60 * mPrevInfo + 122, 430 - 60 * mPrevInfo));
    for (int column = kFirstPairColumn; column <= headers.size(); ++column)
        lbMaildropsWorksheet->SetColumnWidth(column, kPairWidth);
    mBoldRowStyle = cell;
    mBoldRowStyle.bold = true;
}

void wMailDropWorksheet::ListStreets()
{
    lbMaildropsWorksheet->RemoveAllRows();
    ZRDataSource* data = App::DataSource();
    if (!data)
        return;
    mStreetList = data->SQLSelect(MailDrops::WorksheetStreetsSql(mArea));
    if (data->Error() || !mStreetList)
        return;
    const QList<int> shown = campaigns();
    const int columns = lbMaildropsWorksheet->ColumnCount();
    for (mStreetList.moveFirst(); !mStreetList.atEnd(); mStreetList.moveNext()) {
        const QString street = mStreetList.text(0);
        const int title = lbMaildropsWorksheet->AddRow();
        lbMaildropsWorksheet->SetCellText(title, 1, street);
        lbMaildropsWorksheet->SetCellSpan(title, 1, columns);
        lbMaildropsWorksheet->SetCellStyle(title, 1, mBoldRowStyle);
        lbMaildropsWorksheet->SetCellBorders(title, 1, StyleGridBorders::bottomOnly());
        RecordSet houses = data->SQLSelect(MailDrops::WorksheetHousesSql(mArea, street, shown));
        if (!data->Error())
            ListHouses(houses);
    }
}

void wMailDropWorksheet::ListHouses(RecordSet& rs)
{
    if (!rs || rs.recordCount() == 0)
        return;
    const int first = lbMaildropsWorksheet->RowCount() + 1;
    const int pairs = (lbMaildropsWorksheet->ColumnCount() - 2) / 2;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        const int row = lbMaildropsWorksheet->AddRow();
        lbMaildropsWorksheet->SetCellText(row, 1, rs.text(QStringLiteral("stnum")));
        lbMaildropsWorksheet->SetCellText(row, 2, MailDrops::StatusText(rs.text(QStringLiteral("status"))));
        for (int k = 1; k <= pairs; ++k) {
            const int dropColumn = kFirstPairColumn + 2 * (k - 1);
            const bool dropped = rs.integer(QStringLiteral("c%1").arg(k)) != 0;
            const bool collected = MailDrops::IsCollected(rs.text(QStringLiteral("coll%1").arg(k)));
            lbMaildropsWorksheet->SetCellText(row, dropColumn, dropped ? QStringLiteral("X") : QString());
            lbMaildropsWorksheet->SetCellText(row, dropColumn + 1, collected ? QStringLiteral("X") : QString());
        }
        lbMaildropsWorksheet->SetCellBorders(row, kFirstPairColumn, kFirstPairBorders);
        lbMaildropsWorksheet->SetCellBorders(row, kFirstPairColumn + 1, kFirstPairBorders);
    }
    lbMaildropsWorksheet->SortAddress(1, first, lbMaildropsWorksheet->RowCount());
}
