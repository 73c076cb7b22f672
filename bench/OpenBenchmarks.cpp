// Opening the large data file: the key derivation of the encrypted file and
// the schema check, as at every start of the program.
#include "BenchSupport.h"

#include "app/App.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OpenDataFile(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("open.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<App> app = KovoBench::openApp(copy);
        if (!app) {
            state.SkipWithError("The data file did not open.");
            break;
        }
        benchmark::DoNotOptimize(app.get());
    }
}
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMillisecond);

} // namespace
