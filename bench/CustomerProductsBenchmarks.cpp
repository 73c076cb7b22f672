// The customer window's Products tab statement, from the table of
// customers' products and, as before the table, grouped from the lines, for
// the customer with the most invoices and a typical one; what the table's
// triggers add to writes; and a data file made before the table (a version 7
// file without it) opened, which builds it in one transaction. The tab
// itself: kovo-bench-ui.
#include "BenchSupport.h"

#include "customers/CustomerQueries.h"
#include "data/CustomerProducts.h"
#include "data/ZRDataSource.h"
#include "products/BrochureExchange.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// The copy of the data file that only reads (or the given one), opened; with
// the table dropped unless summary.
std::unique_ptr<ZRDataSource> productsData(benchmark::State& state, bool summary, const QString& copy = QString())
{
    static const QString readCopy = KovoBench::copyOfDataFile(QStringLiteral("customer-products.kdf"));
    std::unique_ptr<ZRDataSource> data = KovoBench::openDataCopy(state, copy.isEmpty() ? readCopy : copy);
    if (data && !KovoBench::keepCustomerProducts(*data, summary))
        state.SkipWithError("The table was not dropped or built.");
    return data;
}

// The tab's statement, every row stepped through (args: summary, most).
void BM_CustomerProductsStatement(benchmark::State& state)
{
    const bool summary = state.range(0) == 1;
    const std::unique_ptr<ZRDataSource> data = productsData(state, summary);
    if (!data)
        return;
    const qint64 customer = KovoBench::customerWithInvoices(*data, state.range(1) == 1);
    const QString sql = CustomerQueries::ProductList(*data, customer, summary);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (RecordSet rs = data->SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
            ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CustomerProductsStatement)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"summary", "most"})
    ->Unit(benchmark::kMillisecond);

// What the triggers add to writes (arg 1 with them, 0 with the table
// dropped): 0 the brochures of the two newest campaigns imported again,
// 1 a new invoice of 60 lines of the busiest customer, 2 the quantity of
// those 60 lines changed.
void BM_CustomerProductsWrites(benchmark::State& state)
{
    // The writes go to a copy of their own.
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("customer-products-writes.kdf"));
    const std::unique_ptr<ZRDataSource> opened = productsData(state, state.range(1) == 1, copy);
    if (!opened)
        return;
    ZRDataSource& data = *opened;
    RecordSet newest = data.SQLSelect(QStringLiteral("select id from campaigns order by id desc limit 2"));
    QList<int> campaigns;
    for (; newest && !newest.atEnd(); newest.moveNext())
        campaigns << static_cast<int>(newest.integer(0));
    const qint64 customer = KovoBench::customerWithInvoices(data, true);
    const QString file = QDir(KovoBench::workFolder()).filePath(QStringLiteral("customer-products.kdb"));
    if (state.range(0) == 0)
        BrochureExchange::ExportFile(data, file, campaigns, QString());
    const QString invoice = QStringLiteral("insert into invoices (custid,campaign,ordernumber) values (%1,%2,9)")
                                .arg(customer)
                                .arg(campaigns.value(0));
    const QString lines = QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice)"
                                         " select (select max(id) from invoices),brochure,campaign,2,prodcode,price,"
                                         "2*price from products where campaign=%1 order by prodcode limit 60")
                              .arg(campaigns.value(0));
    if (state.range(0) == 2 && !data.ExecuteInTransaction({invoice, lines}))
        state.SkipWithError("The invoice was not added.");
    for (auto _ : state) {
        bool done = true;
        if (state.range(0) == 0)
            done = BrochureExchange::ImportFile(data, file) == ExchangeFile::Result::Done;
        else if (state.range(0) == 1)
            done = data.ExecuteInTransaction({invoice, lines});
        else
            done = data.ExecuteInTransaction({QStringLiteral(
                "update invoiceitems set qty=qty+1 where invid=(select max(id) from invoices)")});
        if (!done)
            state.SkipWithError("The write failed.");
    }
}
BENCHMARK(BM_CustomerProductsWrites)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"write", "triggers"})
    ->Unit(benchmark::kMillisecond);

void BM_OpenBuildsCustomerProducts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = KovoBench::copyWithoutCustomerProducts(QStringLiteral("without-customer-products.kdf"));
        state.ResumeTiming();
        std::unique_ptr<ZRDataSource> data = copy.isEmpty() ? nullptr : KovoBench::openData(copy);
        if (!data || !CustomerProducts::Present(*data)) {
            state.SkipWithError("The data file did not open with the table.");
            break;
        }
    }
}
BENCHMARK(BM_OpenBuildsCustomerProducts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
