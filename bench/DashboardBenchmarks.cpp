// The sales dashboard on the large data file: each of its queries, the whole
// dashboard of the busiest campaign, and switching from one campaign to the
// one before it as the window does.
#include "BenchSupport.h"

#include "dashboard/DashboardFigures.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

std::unique_ptr<ZRDataSource> dashboardFile(benchmark::State& state)
{
    // The static makes one copy on the first call, and every dashboard benchmark opens that same
    // file; an empty path from a failed copy is kept for the rest of the run too.
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("dashboard.kdf"));
    return KovoBench::openDataCopy(state, copy);
}

// The newest campaign with invoices: what the window shows first, and the
// one with the most history before it.
qint32 latestCampaign(ZRDataSource& data)
{
    RecordSet rs = data.SQLSelect(QStringLiteral("select max(campaign) from invoices"));
    // Gives 0 when the query fails or returns no row.
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}

Dashboard::Inputs inputs(ZRDataSource& data, qint32 campaign)
{
    Dashboard::Inputs in;
    in.campaign = campaign;
    // The real date is used, so any figure that depends on today and unpaidDays can differ from
    // one run to the next.
    in.today = QDate::currentDate();
    in.unpaidDays = Dashboard::UnpaidDays(data);
    in.serviceCharge = kovoOptions::ServiceCharge(data);
    return in;
}

void BM_DashboardCampaignMenu(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = dashboardFile(state);
    if (!file)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(Dashboard::Campaigns(*file).size());
}
BENCHMARK(BM_DashboardCampaignMenu)->Unit(benchmark::kMillisecond);

void BM_DashboardSalesPerCampaign(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = dashboardFile(state);
    if (!file)
        return;
    ZRDataSource& data = *file;
    // The recent campaigns and the charge are read once, outside the loop, so only
    // SalesPerCampaign is timed.
    const QList<qint32> recent = Dashboard::RecentCampaigns(data, latestCampaign(*file), Dashboard::kCampaignsShown);
    const double charge = kovoOptions::ServiceCharge(*file);
    for (auto _ : state)
        benchmark::DoNotOptimize(Dashboard::SalesPerCampaign(data, recent, charge).size());
}
BENCHMARK(BM_DashboardSalesPerCampaign)->Unit(benchmark::kMillisecond);

void BM_DashboardThisCampaign(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = dashboardFile(state);
    if (!file)
        return;
    const qint32 campaign = latestCampaign(*file);
    const double charge = kovoOptions::ServiceCharge(*file);
    for (auto _ : state)
        benchmark::DoNotOptimize(Dashboard::ThisCampaign(*file, campaign, charge).totalSales);
}
BENCHMARK(BM_DashboardThisCampaign)->Unit(benchmark::kMillisecond);

void BM_DashboardTopProducts(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = dashboardFile(state);
    if (!file)
        return;
    const qint32 campaign = latestCampaign(*file);
    for (auto _ : state) {
        // Each iteration runs both orderings, so the reported time is for the pair.
        benchmark::DoNotOptimize(
            Dashboard::TopProducts(*file, campaign, Dashboard::ProductOrder::ByQuantity).size());
        benchmark::DoNotOptimize(
            Dashboard::TopProducts(*file, campaign, Dashboard::ProductOrder::ByAmount).size());
    }
}
BENCHMARK(BM_DashboardTopProducts)->Unit(benchmark::kMillisecond);

void BM_DashboardNeedsAttention(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = dashboardFile(state);
    if (!file)
        return;
    ZRDataSource& data = *file;
    const qint32 campaign = latestCampaign(*file);
    QList<qint32> previous = Dashboard::RecentCampaigns(data, campaign, 4);
    // removeAll drops the shown campaign wherever it appears; for example, four campaigns that
    // include it leave three.
    previous.removeAll(campaign);
    // Reversed from the order RecentCampaigns returned before NeedsAttention gets it.
    std::reverse(previous.begin(), previous.end());
    const Dashboard::Inputs in = inputs(*file, campaign);
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = Dashboard::NeedsAttention(data, in, previous).size();
        benchmark::DoNotOptimize(rows);
    }
    // Only the last iteration's row count is reported, on the assumption that every iteration
    // returns the same count.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DashboardNeedsAttention)->Unit(benchmark::kMillisecond);

// Everything the window reads when it opens (limit 150 ms).
void BM_DashboardWhole(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = dashboardFile(state);
    if (!file)
        return;
    const qint32 campaign = latestCampaign(*file);
    for (auto _ : state) {
        // The campaign menu is read inside the loop, unlike in BM_DashboardCampaignSwitch, so
        // opening is timed as both reads together.
        const QList<qint32> campaigns = Dashboard::Campaigns(*file);
        benchmark::DoNotOptimize(campaigns.size());
        // inputs is rebuilt on each iteration, so its UnpaidDays and ServiceCharge reads are part
        // of the time.
        benchmark::DoNotOptimize(Dashboard::Read(*file, inputs(*file, campaign)).attention.size());
    }
}
BENCHMARK(BM_DashboardWhole)->Unit(benchmark::kMillisecond);

// Choosing another campaign in the window (limit 100 ms).
void BM_DashboardCampaignSwitch(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = dashboardFile(state);
    if (!file)
        return;
    // An offset of -1 picks the campaign before the newest one, so the switch reads a campaign
    // other than the one the window opened on.
    const qint32 campaign = kovoCommonSQL::GetCampaignIDOffsetFrom(*file, latestCampaign(*file), -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Dashboard::Read(*file, inputs(*file, campaign)).attention.size());
}
BENCHMARK(BM_DashboardCampaignSwitch)->Unit(benchmark::kMillisecond);

} // namespace
