// The customer window's Products tab read from the table of customers'
// products and, as before the table, grouped from the lines, for the
// customer with the most invoices and a typical one; and a data file made
// before the table (a version 7 file without it) readied as on opening,
// with and without the progress window. The statement alone, the writes and
// the open: kovo-bench.
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "customers/wCustomer.h"
#include "data/CustomerProducts.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "platform/JobProgress.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// The copy of the data file that only reads, opened; with the table dropped
// unless summary, so that the tab groups the lines as it did before the table.
std::unique_ptr<App> productsApp(benchmark::State& state, bool summary)
{
    static const QString readCopy = KovoBench::copyOfDataFile(QStringLiteral("customer-products.kdf"));
    std::unique_ptr<App> app = KovoBench::openCopy(state, readCopy);
    if (app && !KovoBench::keepCustomerProducts(*App::DataSource(), summary))
        state.SkipWithError("The table was not dropped or built.");
    return app;
}

// Selecting the customer with the Products tab shown (args: summary, most).
void BM_CustomerProductsTab(benchmark::State& state)
{
    const std::unique_ptr<App> app = productsApp(state, state.range(0) == 1);
    if (!app)
        return;
    const qint64 customer = KovoBench::customerWithInvoices(*App::DataSource(), state.range(1) == 1);
    wCustomer window(&App::DataSource);
    window.Open();
    window.mCustFilter->setCurrentText(wCustomer::kCustFilter1);
    window.tDetail->setCurrentIndex(wCustomer::TabProducts);
    for (auto _ : state) {
        window.lbCustomers->clearSelection();
        window.SelectCustomer(customer);
    }
    state.counters["rows"] = window.lbProducts->topLevelItemCount();
}
BENCHMARK(BM_CustomerProductsTab)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"summary", "most"})
    ->Unit(benchmark::kMillisecond);

// The file readied as on opening, without and with the progress window
// (asked as the build goes, the window painted): what following the build
// and offering Cancel costs.
void BM_PrepareBuildsCustomerProducts(benchmark::State& state)
{
    const bool progress = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = KovoBench::copyWithoutCustomerProducts(QStringLiteral("without-customer-products.kdf"));
        std::unique_ptr<ZRDataSource> data =
            copy.isEmpty() ? nullptr : DataFile::Connect(copy, EncryptionKeys::DataFileKey());
        JobProgress window(nullptr, QStringLiteral("wPrepareDataFile"), QStringLiteral("Preparing the data file…"));
        state.ResumeTiming();
        const bool prepared =
            data && (progress ? DataFile::Prepare(*data, [&window] { return window.Step(); })
                              : DataFile::Prepare(*data));
        if (!prepared || !CustomerProducts::Present(*data)) {
            state.SkipWithError("The data file was not readied with the table.");
            break;
        }
        state.PauseTiming();
        data->Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrepareBuildsCustomerProducts)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("progress")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
