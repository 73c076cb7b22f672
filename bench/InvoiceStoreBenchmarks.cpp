// Opening and saving a 60-line invoice on the large data file through the
// invoice store alone (through the editor: kovo-bench-ui).
#include "BenchSupport.h"

#include "data/ZRDataSource.h"
#include "invoices/InvoiceStore.h"

#include <benchmark/benchmark.h>

namespace {

// Times loading, updating and inserting one 60-line invoice through InvoiceStore, each benchmark
// on a fresh copy of the data file named by its caller. openLongInvoice copies and opens the file,
// then adds the invoice, and hands back a LongInvoice whose data is null when either step fails,
// so each benchmark returns at once. Update stores the same loaded invoice on every pass, while
// Insert adds another copy each pass.
constexpr int kLines = 60;

// Every benchmark here writes, so each works on a copy of its own.
struct LongInvoice
{
    std::unique_ptr<ZRDataSource> data;
    qint32 invoice = 0;
};

LongInvoice openLongInvoice(benchmark::State& state, const QString& name)
{
    LongInvoice opened;
    opened.data = KovoBench::openDataCopy(state, KovoBench::copyOfDataFile(name));
    if (!opened.data)
        return opened;
    opened.invoice = KovoBench::addLongInvoice(*opened.data, kLines);
    // A zero id means the invoice was not added; dropping the source records the skip and gives
    // the caller its null check.
    if (opened.invoice == 0) {
        state.SkipWithError("The 60-line invoice could not be made.");
        opened.data.reset();
    }
    return opened;
}

void BM_StoreLoad60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("storeload.kdf"));
    if (!file.data)
        return;
    InvoiceStore store(*file.data);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Load(file.invoice));
}
BENCHMARK(BM_StoreLoad60Lines)->Unit(benchmark::kMillisecond);

void BM_StoreUpdate60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("storeupdate.kdf"));
    if (!file.data)
        return;
    InvoiceStore store(*file.data);
    Invoice invoice = *store.Load(file.invoice);
    for (auto _ : state) {
        // An empty second argument is passed; any outcome other than Stored marks the run skipped.
        if (store.Update(invoice, {}) != ChangeCounter::Outcome::Stored)
            state.SkipWithError("The update failed.");
    }
    state.counters["lines"] = static_cast<double>(invoice.lines.size());
}
BENCHMARK(BM_StoreUpdate60Lines)->Unit(benchmark::kMillisecond);

void BM_StoreInsert60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("storeinsert.kdf"));
    if (!file.data)
        return;
    InvoiceStore store(*file.data);
    const Invoice loaded = *store.Load(file.invoice);
    for (auto _ : state) {
        // Each pass starts from the loaded invoice, then clears its id and every line id before
        // the insert.
        Invoice copy = loaded;
        copy.id = 0;
        for (InvoiceLine& line : copy.lines)
            line.id = 0;
        if (!store.Insert(copy))
            state.SkipWithError("The insert failed.");
    }
}
BENCHMARK(BM_StoreInsert60Lines)->Unit(benchmark::kMillisecond);

} // namespace
