// The letterbox drops on the large data file (3,000 addresses in 8 areas,
// 50,000 history rows). Targets: the tracker on "All" 150 ms, one area 30 ms,
// selecting an address 10 ms, the address menu 5 ms, a drop with its commit
// and refresh 100 ms, the worksheet of every area with six earlier campaigns
// 300 ms, printed to PDF 5 s.
#include "AppBench.h"
#include "BenchEnvironment.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoCommonSQL.h"
#include "drops/AddressListModel.h"
#include "drops/MailDrops.h"
#include "drops/wMailDropTracker.h"
#include "drops/wMailDropWorksheet.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportPageSetup.h"

#include <QComboBox>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Reading benchmarks share one copy; the writing one has its own.
std::unique_ptr<App> dropsApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("drops.kdf"));
    return KovoBench::openCopy(state, copy);
}

void chooseFirstArea(wMailDropTracker& tracker)
{
    tracker.mArea->setCurrentIndex(0);
    tracker.UpdateAddressList();
}

// The tracker shown on the first area, with its first address chosen.
void showFirstAddress(wMailDropTracker& tracker)
{
    tracker.show();
    chooseFirstArea(tracker);
    tracker.lbMailDrops->setCurrentIndex(tracker.mAddressRows->index(0, wMailDropTracker::NumberColumn));
}

void BM_MaildropTrackerOpenAll(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    int rows = 0;
    for (auto _ : state) {
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        rows = tracker.mAddressRows->totalCount();
    }
    state.counters["addresses"] = rows;
}
BENCHMARK(BM_MaildropTrackerOpenAll)->Unit(benchmark::kMillisecond);

// The engine alone on the statement of "All", every row read: the floor
// of the tracker's open.
void BM_MaildropAllStatement(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    int rows = 0;
    for (auto _ : state) {
        RecordSet rs = App::DataSource()->SQLSelect(MailDrops::AddressListSql(QString()));
        rows = static_cast<int>(MailDrops::Addresses(rs).size());
    }
    state.counters["addresses"] = rows;
}
BENCHMARK(BM_MaildropAllStatement)->Unit(benchmark::kMillisecond);

// "All" chosen again in an open tracker: the list alone, against the
// statement above.
void BM_MaildropTrackerAll(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    wMailDropTracker tracker(*App::DataSource());
    tracker.show();
    const int all = tracker.mArea->findText(wMailDropTracker::kAreaAll);
    for (auto _ : state) {
        tracker.mArea->setCurrentIndex(all);
        tracker.UpdateAddressList();
    }
    state.counters["addresses"] = tracker.mAddressRows->totalCount();
}
BENCHMARK(BM_MaildropTrackerAll)->Unit(benchmark::kMillisecond);

void BM_MaildropTrackerOneArea(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    wMailDropTracker tracker(*App::DataSource());
    tracker.show();
    for (auto _ : state)
        chooseFirstArea(tracker);
    state.counters["addresses"] = tracker.mAddressRows->totalCount();
}
BENCHMARK(BM_MaildropTrackerOneArea)->Unit(benchmark::kMillisecond);

void BM_MaildropSelectAddress(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    wMailDropTracker tracker(*App::DataSource());
    tracker.show();
    chooseFirstArea(tracker);
    int row = 0;
    for (auto _ : state) {
        tracker.lbMailDrops->setCurrentIndex(tracker.mAddressRows->index(row, wMailDropTracker::NumberColumn));
        row = (row + 1) % tracker.mAddressRows->rowCount();
    }
}
BENCHMARK(BM_MaildropSelectAddress)->Unit(benchmark::kMillisecond);

void BM_MaildropAddressMenu(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    wMailDropTracker tracker(*App::DataSource());
    showFirstAddress(tracker);
    for (auto _ : state)
        benchmark::DoNotOptimize(tracker.AddressMenuItems());
}
BENCHMARK(BM_MaildropAddressMenu)->Unit(benchmark::kMillisecond);

// A drop of a campaign far ahead, committed, and the history shown again;
// each round a campaign of its own, so every round writes.
void BM_MaildropAddDrop(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("drops-write.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    wMailDropTracker tracker(*App::DataSource());
    showFirstAddress(tracker);
    int campaign = 290001;
    for (auto _ : state)
        tracker.AddDrop(campaign++);
}
BENCHMARK(BM_MaildropAddDrop)->Unit(benchmark::kMillisecond);

// Every area, the latest campaign in the history and six before it.
void chooseLatestCampaigns(wMailDropWorksheet& sheet)
{
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), ReportPageSetup().SetupString());
    RecordSet latest = App::DataSource()->SQLSelect(QStringLiteral("select max(campaign) from maildrophistory"));
    sheet.mCampaignCurrent = static_cast<int>(latest.integer(0));
    sheet.mPrevInfo = 6;
}

// The worksheet of every area with six earlier campaigns, filled.
void BM_MaildropWorksheetFill(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    wMailDropWorksheet sheet(*App::DataSource());
    chooseLatestCampaigns(sheet);
    for (auto _ : state)
        sheet.UpdateList();
    state.counters["rows"] = sheet.lbMaildropsWorksheet->RowCount();
}
BENCHMARK(BM_MaildropWorksheetFill)->Unit(benchmark::kMillisecond);

// The engine alone on the worksheet's statement, every row read.
void BM_MaildropWorksheetStatements(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    RecordSet latest = App::DataSource()->SQLSelect(QStringLiteral("select max(campaign) from maildrophistory"));
    const int current = static_cast<int>(latest.integer(0));
    QList<int> campaigns{current};
    for (int k = 1; k <= 6; ++k)
        campaigns << kovoCommonSQL::GetCampaignIDOffsetFrom(*App::DataSource(), current, -k);
    const QString sql = MailDrops::WorksheetHousesSql({}, campaigns);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (RecordSet houses = App::DataSource()->SQLSelect(sql); houses && !houses.atEnd(); houses.moveNext())
            ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MaildropWorksheetStatements)->Unit(benchmark::kMillisecond);

void BM_MaildropWorksheetPrintPdf(benchmark::State& state)
{
    const std::unique_ptr<App> app = dropsApp(state);
    if (!app)
        return;
    KovoBench::PdfEnvironment environment;
    wMailDropWorksheet sheet(*App::DataSource());
    chooseLatestCampaigns(sheet);
    sheet.UpdateList();
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.PrintReport());
}
BENCHMARK(BM_MaildropWorksheetPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
