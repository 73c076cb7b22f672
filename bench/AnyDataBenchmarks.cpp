// The empty-file check that every open of a data file makes (the start
// wizard follows an empty file), on the large data file.
#include "BenchSupport.h"

#include "data/ZRDataSource.h"
#include "invoices/kovoAccCommonSQL.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AnyDataAvailable(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> data =
        KovoBench::openDataCopy(state, KovoBench::copyOfDataFile(QStringLiteral("anydata.kdf")));
    if (!data)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(kovoAccCommonSQL::IsAnyDataAvailable(*data));
}
BENCHMARK(BM_AnyDataAvailable)->Unit(benchmark::kMicrosecond);

// A file that holds products only: the check has to reach the largest table.
void BM_AnyDataAvailableProductsOnly(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> data =
        KovoBench::openDataCopy(state, KovoBench::copyOfDataFile(QStringLiteral("anydata-products.kdf")));
    if (!data)
        return;
    if (!data->ExecuteInTransaction(
            {QStringLiteral("delete from campaigns"), QStringLiteral("delete from customers")})) {
        state.SkipWithError("The campaigns and customers could not be removed.");
        return;
    }
    for (auto _ : state) {
        if (!kovoAccCommonSQL::IsAnyDataAvailable(*data)) {
            state.SkipWithError("The products were not found.");
            break;
        }
    }
}
BENCHMARK(BM_AnyDataAvailableProductsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
