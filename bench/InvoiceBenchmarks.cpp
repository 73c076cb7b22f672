// The commission estimate of the invoice list and the customers without an
// order this campaign, on the large data file.
#include "BenchSupport.h"

#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"

#include <benchmark/benchmark.h>

namespace {

// The large file, opened for one benchmark (they only read, so they share
// one copy); null, with the benchmark skipped, when there is none.
std::unique_ptr<ZRDataSource> invoiceFile(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("invoices.kdf"));
    return KovoBench::openDataCopy(state, copy);
}

// The campaign with the most invoices: the most work for one estimate.
qint32 busiestCampaign(ZRDataSource& data)
{
    RecordSet rs = data.SQLSelect(QStringLiteral(
        "select campaign from invoices group by campaign order by count(*) desc limit 1"));
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}

// What the worker computes for the invoice list: the three commission
// amounts, the level and the profit.
void BM_CommissionEstimateOneCampaign(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = invoiceFile(state);
    if (!file)
        return;
    const qint32 campaign = busiestCampaign(*file);
    ZRDataSource& data = *file;
    const double charge = kovoOptions::ServiceCharge(*file);
    for (auto _ : state) {
        const double profit = kovoAccCommonSQL::GetProfitEstimate(data, campaign, QString(), 100, charge);
        const double level = kovoAccCommonSQL::GetCommissionLevel(data, campaign, QString(), true);
        benchmark::DoNotOptimize(profit);
        benchmark::DoNotOptimize(level);
    }
    state.counters["campaign"] = campaign;
}
BENCHMARK(BM_CommissionEstimateOneCampaign)->Unit(benchmark::kMillisecond);

// One combined-mode amount, the heaviest of the estimate's queries.
void BM_CommissionAmountOneCampaign(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = invoiceFile(state);
    if (!file)
        return;
    const qint32 campaign = busiestCampaign(*file);
    for (auto _ : state)
        benchmark::DoNotOptimize(kovoAccCommonSQL::GetCommissionAmount(*file, QStringLiteral("KC"), campaign, QString()));
}
BENCHMARK(BM_CommissionAmountOneCampaign)->Unit(benchmark::kMillisecond);

void BM_NoOrderCustomers(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = invoiceFile(state);
    if (!file)
        return;
    qint64 rows = 0;
    for (auto _ : state) {
        RecordSet rs = kovoAccCommonSQL::NoOrderCustomers(*file);
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["customers"] = static_cast<double>(rows);
}
BENCHMARK(BM_NoOrderCustomers)->Unit(benchmark::kMillisecond);

} // namespace
