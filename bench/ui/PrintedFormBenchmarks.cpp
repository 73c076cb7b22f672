// The printed forms on the large data file: the invoice-printing list with and
// without the earlier undelivered items, the earlier-items query per invoice,
// and 200 invoices or 200 order forms printed to PDF through the real print
// path.
#include "AppBench.h"
#include "BenchEnvironment.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "customers/wCustomerOrderForms.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/InvoicePrintingQueries.h"
#include "invoices/wInvoicePrinting.h"
#include "platform/Environment.h"
#include "reports/ReportPageSetup.h"

#include <QCheckBox>
#include <QDir>
#include <QPrinter>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<App> formsApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("forms.kdf"));
    std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (app) {
        ReportPageSetup setup;
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
    }
    return app;
}

// Ticks the first count rows only.
void tickFirst(wFormPrinting& window, int count)
{
    for (int row = 0; row < window.RowCount(); ++row)
        window.SetRowTicked(row, row < count);
    window.ShowCount();
}

void BM_InvoicePrintingListQuery(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    const bool previous = state.range(0) != 0;
    const QString sql = InvoicePrintingQueries::UnprintedInvoices(0.5, previous);
    int rows = 0;
    for (auto _ : state)
        rows = App::DataSource()->SQLSelect(sql).recordCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_InvoicePrintingListQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole list as the Reports menu opens it.
void BM_InvoicePrintingList(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    KovoBench::PdfEnvironment environment;
    wInvoicePrinting window(*App::DataSource());
    window.findChild<QCheckBox*>(QStringLiteral("cbIncludePrevious"))->setChecked(state.range(0) != 0);
    for (auto _ : state)
        window.UpdateList();
    state.counters["rows"] = window.RowCount();
}
BENCHMARK(BM_InvoicePrintingList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HasPreviousUndeliveredItems(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    QVector<qint64> ids;
    RecordSet rs = App::DataSource()->SQLSelect(
        QStringLiteral("select id from invoices order by campaign desc limit 200"));
    for (; rs && !rs.atEnd(); rs.moveNext())
        ids.append(rs.integer(0));
    if (ids.isEmpty()) {
        state.SkipWithError("No invoices.");
        return;
    }
    KovoBench::PdfEnvironment environment;
    wInvoicePrinting window(*App::DataSource());
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(window.HasPreviousUndeliveredItems(ids[i++ % ids.size()]).recordCount());
}
BENCHMARK(BM_HasPreviousUndeliveredItems)->Unit(benchmark::kMicrosecond);

void BM_Print200Invoices(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    KovoBench::PdfEnvironment environment;
    wInvoicePrinting window(*App::DataSource());
    window.findChild<QCheckBox*>(QStringLiteral("cbIncludePrevious"))->setChecked(state.range(0) != 0);
    window.UpdateList();
    tickFirst(window, 200);
    for (auto _ : state)
        window.PrintReport();
    state.counters["invoices"] = window.m_PrintedPages;
}
BENCHMARK(BM_Print200Invoices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Print200OrderForms(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    KovoBench::PdfEnvironment environment;
    wCustomerOrderForms window(*App::DataSource());
    window.UpdateList();
    tickFirst(window, 200);
    for (auto _ : state)
        window.PrintReport();
    state.counters["forms"] = window.m_PrintedPages;
}
BENCHMARK(BM_Print200OrderForms)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
