// The preferences window and the start wizard on the large data file:
// opening Preferences (about twenty option reads and the commission table),
// saving it (each option its own commit), the empty-file check that every
// open of a data file makes, and opening the wizard.
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "invoices/kovoAccCommonSQL.h"
#include "settings/wSettings.h"
#include "settings/wStartWizard.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OpenPreferences(benchmark::State& state)
{
    std::unique_ptr<App> app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("prefs.kdf")));
    if (!app)
        return;
    for (auto _ : state) {
        wSettings settings;
        settings.PopulateCurrentSettings();
        benchmark::DoNotOptimize(&settings);
    }
}
BENCHMARK(BM_OpenPreferences)->Unit(benchmark::kMillisecond);

void BM_SavePreferences(benchmark::State& state)
{
    std::unique_ptr<App> app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("prefs-save.kdf")));
    if (!app)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto settings = std::make_unique<wSettings>();
        settings->PopulateCurrentSettings();
        state.ResumeTiming();
        if (!settings->SaveSettings()) {
            state.SkipWithError("The settings were not saved.");
            break;
        }
        state.PauseTiming();
        settings.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavePreferences)->Unit(benchmark::kMillisecond);

void BM_AnyDataAvailable(benchmark::State& state)
{
    std::unique_ptr<App> app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("anydata.kdf")));
    if (!app)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(kovoAccCommonSQL::IsAnyDataAvailable());
}
BENCHMARK(BM_AnyDataAvailable)->Unit(benchmark::kMicrosecond);

// A file that holds products only: the check has to reach the largest table.
void BM_AnyDataAvailableProductsOnly(benchmark::State& state)
{
    std::unique_ptr<App> app =
        KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("anydata-products.kdf")));
    if (!app)
        return;
    if (!app->openDataSource()->ExecuteInTransaction(
            {QStringLiteral("delete from campaigns"), QStringLiteral("delete from customers")})) {
        state.SkipWithError("The campaigns and customers could not be removed.");
        return;
    }
    for (auto _ : state) {
        if (!kovoAccCommonSQL::IsAnyDataAvailable()) {
            state.SkipWithError("The products were not found.");
            break;
        }
    }
}
BENCHMARK(BM_AnyDataAvailableProductsOnly)->Unit(benchmark::kMicrosecond);

void BM_OpenStartWizard(benchmark::State& state)
{
    std::unique_ptr<App> app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("wizard.kdf")));
    if (!app)
        return;
    for (auto _ : state) {
        wStartWizard wizard;
        wizard.Open();
        benchmark::DoNotOptimize(&wizard);
    }
}
BENCHMARK(BM_OpenStartWizard)->Unit(benchmark::kMillisecond);

} // namespace
