#include "drops/wMailDropStats.h"

#include "data/ZRDataSource.h"
#include "reports/CStyleGridSort.h"

const QString wMailDropStats::kAreaColumnHeader = QStringLiteral("Area");
const QString wMailDropStats::kStatNameColumnHeader = QStringLiteral("Description");
const QString wMailDropStats::kStatDataColumnHeader = QStringLiteral("Stat");

wMailDropStats::wMailDropStats(ZRDataSource& data, QWidget* parent)
    : ReportWindow(QStringLiteral("wMailDropStats"), new CStyleGridSort, parent)
    , lbStats(static_cast<CStyleGridSort*>(Grid()))
    , m_Data(data)
{
    setWindowTitle(QStringLiteral("Letterbox Drop Stats"));
    lbStats->setObjectName(QStringLiteral("lbStats"));
    lbStats->HandleColumnHeaderClicks = false;
    lbStats->HandleCornerButtonClicks = false;
    SetHeaders({kAreaColumnHeader, kStatNameColumnHeader, kStatDataColumnHeader});
    SetExportable(false);
}

void wMailDropStats::SetColWidths()
{
    // The description takes what the other two leave of the page, less a
    // little: columns that reach the page's edge would print the last one on
    // a page of its own.
    constexpr int kArea = 80;
    constexpr int kStat = 120;
    constexpr int kSlack = 4;
    lbStats->SetColumnWidth(1, kArea);
    lbStats->SetColumnWidth(2, PageColumnWidth(kArea + kStat + kSlack, 300));
    lbStats->SetColumnWidth(3, kStat);
}

void wMailDropStats::SetupReportDetails()
{
    lbStats->SetRowCount(1);
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select distinct area from maildrops where area is not null order by area"));
    if (m_Data.Error() || !rs)
        return; // the single empty row stays
    UpdatingStart();
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        // Each area titles the row before the one just added; the last row stays empty.
        const int title = lbStats->RowCount();
        lbStats->AddRow();
        lbStats->SetCellText(title, 1, rs.text(0));
        lbStats->SetCellSpan(title, 1, 3);
        lbStats->SetCellStyle(title, 1, BoldStyle());
    }
    UpdatingEnd();
}
