// Opening and saving a 60-line invoice on the large data file: through the
// invoice editor as the user does, and through the invoice store alone.
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceStore.h"
#include "invoices/wNewInvoice.h"

#include <benchmark/benchmark.h>

namespace {

// The limit on product rows copied into the invoice; a campaign with fewer priced products gives a
// shorter invoice, which is still returned.
constexpr int kLines = 60;

// A copy of the file with one invoice of 60 lines added (products of the
// campaign with the most invoices); its id, 0 when it could not be made.
qint32 addLongInvoice()
{
    ZRDataSource& data = *App::DataSource();
    // The first invoice of the busiest campaign supplies the customer and campaign for the new
    // invoice.
    RecordSet rs = data.SQLSelect(QStringLiteral(
        "select custid,campaign from invoices where campaign=(select campaign from invoices group by campaign"
        " order by count(*) desc limit 1) limit 1"));
    // No such invoice gives 0, which openLongInvoice treats as failure.
    if (!rs || rs.atEnd())
        return 0;
    const qint64 customer = rs.integer(0);
    const qint64 campaign = rs.integer(1);
    qint32 invoice = 0;
    const QStringList statements{
        QStringLiteral("insert into invoices (custid,campaign,ordernumber,orderdate,deliverydue)"
                       " values (%1,%2,1,'2026-03-07 14:05:00','2026-03-21')")
            .arg(customer)
            .arg(campaign)};
    if (!data.ExecuteInTransaction(statements))
        return 0;
    // The new invoice's id is read back as the largest id in invoices.
    rs = data.SQLSelect(QStringLiteral("select max(id) from invoices"));
    invoice = rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
    // Lines are copied from the campaign's priced products, ordered by prodcode, each with
    // quantity 2 and ttlprice twice the price; for example, price 4.50 gives ttlprice 9.00.
    const bool lines = data.ExecuteInTransaction(
        {QStringLiteral("insert into invoiceitems (invid,ordered,brochure,campaign,qty,prodcode,price,ttlprice)"
                        " select %1,'2026-03-07 14:05:00',brochure,campaign,2,prodcode,price,2*price from products"
                        " where campaign=%2 and price is not null order by prodcode limit %3")
             .arg(invoice)
             .arg(campaign)
             .arg(kLines)});
    // The invoice and its lines are written in two separate transactions; if the second fails, the
    // invoice row stays in the copy and 0 is returned.
    return lines ? invoice : 0;
}

// Every benchmark here writes, so each works on a copy of its own.
struct LongInvoice
{
    // Owns the open app; a null app tells the caller to return without timing anything.
    std::unique_ptr<App> app;
    // 0 when the long invoice was not made.
    qint32 invoice = 0;
};

LongInvoice openLongInvoice(benchmark::State& state, const QString& name)
{
    LongInvoice opened;
    // Each benchmark passes its own file name, so every writing benchmark gets a copy of its own
    // and no benchmark sees another's changes.
    opened.app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(name));
    if (!opened.app)
        return opened;
    opened.invoice = addLongInvoice();
    if (opened.invoice == 0) {
        state.SkipWithError("The 60-line invoice could not be made.");
        // Resetting the app is how failure reaches the caller, which checks only the app.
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
        // A new editor each round, so construction and loading are both timed.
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
    // Loaded once before the loop; each round updates the same invoice.
    editor.EditInvoice(file.invoice);
    for (auto _ : state) {
        // Marked modified before each call, so every round runs UpdateInvoice as an edited
        // invoice.
        editor.m_IsModified = true;
        if (!editor.UpdateInvoice())
            state.SkipWithError("The update failed.");
    }
    // The grid has one row more than the invoice has lines; for example, 61 rows give 60 lines.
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
    // Zeroing every row's item id and clearing m_Updating makes SaveInvoice store the loaded lines
    // as a new invoice, so each round adds one more invoice to the copy.
    for (int row = 0; row < editor.lbItems->rowCount(); ++row)
        editor.lbItems->SetItemId(row, 0);
    editor.m_Updating = false;
    for (auto _ : state) {
        if (!editor.SaveInvoice())
            state.SkipWithError("The save failed.");
    }
}
BENCHMARK(BM_EditorSaveNew60Lines)->Unit(benchmark::kMillisecond);

void BM_StoreLoad60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("storeload.kdf"));
    if (!file.app)
        return;
    // The store runs on the same data source without any window, giving the floor of the editor's
    // open and save.
    InvoiceStore store(*App::DataSource());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Load(file.invoice));
}
BENCHMARK(BM_StoreLoad60Lines)->Unit(benchmark::kMillisecond);

void BM_StoreUpdate60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("storeupdate.kdf"));
    if (!file.app)
        return;
    InvoiceStore store(*App::DataSource());
    // Loaded once; each round writes the same Invoice back with an empty second argument.
    Invoice invoice = *store.Load(file.invoice);
    for (auto _ : state) {
        if (!store.Update(invoice, {}))
            state.SkipWithError("The update failed.");
    }
    state.counters["lines"] = static_cast<double>(invoice.lines.size());
}
BENCHMARK(BM_StoreUpdate60Lines)->Unit(benchmark::kMillisecond);

void BM_StoreInsert60Lines(benchmark::State& state)
{
    const LongInvoice file = openLongInvoice(state, QStringLiteral("storeinsert.kdf"));
    if (!file.app)
        return;
    InvoiceStore store(*App::DataSource());
    // Kept unchanged; each round works on a fresh copy of it.
    const Invoice loaded = *store.Load(file.invoice);
    for (auto _ : state) {
        Invoice copy = loaded;
        // With the invoice and line ids zeroed, every round inserts a new invoice and its lines
        // instead of overwriting the loaded one.
        copy.id = 0;
        for (InvoiceLine& line : copy.lines)
            line.id = 0;
        if (!store.Insert(copy))
            state.SkipWithError("The insert failed.");
    }
}
BENCHMARK(BM_StoreInsert60Lines)->Unit(benchmark::kMillisecond);

} // namespace
