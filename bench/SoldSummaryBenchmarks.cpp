// The table of quantities sold: a data file made before it (a version 7 file
// without the table) gets it built when it is opened, in one transaction;
// and the whole table counted again, as a damaged one is. Target: the open
// with the build within a second.
#include "BenchSupport.h"

#include "data/ZRDataSource.h"
#include "data/SoldSummary.h"

#include <benchmark/benchmark.h>

namespace {

// A copy of the data file as a program without the table left it.
QString copyWithoutSummary()
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("without-summary.kdf"));
    if (copy.isEmpty())
        return copy;
    std::unique_ptr<ZRDataSource> file = KovoBench::openData(copy);
    if (!file || !file->ExecuteInTransaction(SoldSummary::RemoveStatements()))
        return QString();
    return copy;
}

void BM_OpenBuildsSoldSummary(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = copyWithoutSummary();
        state.ResumeTiming();
        std::unique_ptr<ZRDataSource> file = copy.isEmpty() ? nullptr : KovoBench::openData(copy);
        if (!file || !SoldSummary::Present(*file)) {
            state.SkipWithError("The data file did not open with the table.");
            break;
        }
    }
}
BENCHMARK(BM_OpenBuildsSoldSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole table counted again from the lines, as a damaged one is.
void BM_SoldSummaryRebuild(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("summary-rebuild.kdf"));
    const std::unique_ptr<ZRDataSource> file = KovoBench::openDataCopy(state, copy);
    if (!file)
        return;
    for (auto _ : state)
        if (!SoldSummary::Rebuild(*file))
            state.SkipWithError("The table was not rebuilt.");
}
BENCHMARK(BM_SoldSummaryRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
