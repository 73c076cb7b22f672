// Opening and saving a 60-line invoice on the large data file through the
// invoice editor, as the user does (the invoice store alone: kovo-bench).
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/wNewInvoice.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 60;

// Every benchmark here writes, so each works on a copy of its own.
struct LongInvoice
{
    std::unique_ptr<App> app;
    qint32 invoice = 0;
};

LongInvoice openLongInvoice(benchmark::State& state, const QString& name)
{
    LongInvoice opened;
    opened.app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(name));
    if (!opened.app)
        return opened;
    opened.invoice = KovoBench::addLongInvoice(*App::DataSource(), kLines);
    if (opened.invoice == 0) {
        state.SkipWithError("The 60-line invoice could not be made.");
        opened.app.reset();
    }
    return opened;
}

void BM_EditorOpen60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("editoropen.kdf"));
    if (!file.app)
        return;
    for (auto _ : state) {
        wNewInvoice editor(*App::DataSource());
        benchmark::DoNotOptimize(editor.EditInvoice(file.invoice));
    }
}
BENCHMARK(BM_EditorOpen60Lines)->Unit(benchmark::kMillisecond);

// Update: every line checked against the products and rewritten in one
// transaction.
void BM_EditorUpdate60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("editorupdate.kdf"));
    if (!file.app)
        return;
    wNewInvoice editor(*App::DataSource());
    editor.EditInvoice(file.invoice);
    for (auto _ : state) {
        editor.m_IsModified = true;
        if (!editor.UpdateInvoice())
            state.SkipWithError("The update failed.");
    }
    state.counters["lines"] = editor.lbItems->rowCount() - 1;
}
BENCHMARK(BM_EditorUpdate60Lines)->Unit(benchmark::kMillisecond);

// Save in new mode: the loaded lines stored again as a new invoice.
void BM_EditorSaveNew60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("editorsave.kdf"));
    if (!file.app)
        return;
    wNewInvoice editor(*App::DataSource());
    editor.EditInvoice(file.invoice);
    for (int row = 0; row < editor.lbItems->rowCount(); ++row)
        editor.lbItems->SetItemId(row, 0);
    editor.m_Updating = false;
    for (auto _ : state) {
        if (!editor.SaveInvoice())
            state.SkipWithError("The save failed.");
    }
}
BENCHMARK(BM_EditorSaveNew60Lines)->Unit(benchmark::kMillisecond);

} // namespace
