// The invoice editor's loading, lookup and saving on the large data file
// (the screen queries alone: kovo-bench).
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/wNewInvoice.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<App> invoiceWindowApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("invoicewindows.kdf"));
    return KovoBench::openCopy(state, copy);
}

} // namespace

// The editor's own work on the large file (offscreen windows).
namespace {

// The invoice with the most lines.
qint32 longestInvoice()
{
    RecordSet rs = App::DataSource()->SQLSelect(QStringLiteral(
        "select invid from invoiceitems group by invid order by count(*) desc limit 1"));
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}

void BM_EditInvoice(benchmark::State& state)
{
    const std::unique_ptr<App> app = invoiceWindowApp(state);
    if (!app)
        return;
    const qint32 invoice = longestInvoice();
    for (auto _ : state) {
        wNewInvoice editor(*App::DataSource());
        benchmark::DoNotOptimize(editor.EditInvoice(invoice));
    }
}
BENCHMARK(BM_EditInvoice)->Unit(benchmark::kMillisecond);

void BM_AutoFill(benchmark::State& state)
{
    const std::unique_ptr<App> app = invoiceWindowApp(state);
    if (!app)
        return;
    wNewInvoice editor(*App::DataSource());
    RecordSet rs = App::DataSource()->SQLSelect(
        QStringLiteral("select prodcode from products where campaign=%1 limit 1").arg(editor.selectedCampaign()));
    const QString code = rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("1");
    editor.lbItems->SetText(0, InvoiceItemsGrid::ColumnProdcode, code);
    for (auto _ : state)
        editor.AutoFill(0);
}
BENCHMARK(BM_AutoFill)->Unit(benchmark::kMillisecond);

// Updating the longest invoice (17 lines on the generated file): one
// transaction for the invoice and every line. Works on a copy of its own.
void BM_SaveInvoiceLines(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("invoicesave.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    const qint32 invoice = longestInvoice();
    wNewInvoice editor(*App::DataSource());
    editor.EditInvoice(invoice);
    int lines = 0;
    for (int row = 0; row < editor.lbItems->rowCount(); ++row)
        lines += editor.lbItems->IsBlank(row) ? 0 : 1;
    for (auto _ : state) {
        editor.m_IsModified = true;
        benchmark::DoNotOptimize(editor.UpdateInvoice());
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_SaveInvoiceLines)->Unit(benchmark::kMillisecond);

} // namespace
