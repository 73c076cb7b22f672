// The customer window's Products tab read from the table of customers'
// products and, as before the table, grouped from the lines: the statement
// alone (the raw engine) and the tab; the customer with the most invoices
// and a typical one. A data file made before the table (a version 7 file
// without it) gets it built when it is opened, in one transaction.
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "app/OpenProgress.h"
#include "customers/CustomerQueries.h"
#include "customers/wCustomer.h"
#include "data/CustomerProducts.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "products/BrochureExchange.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// The copy of the data file that only reads, opened; with the table dropped
// unless summary, so that the tab groups the lines as it did before the table.
std::unique_ptr<App> productsApp(benchmark::State& state, bool summary, const QString& copy = QString())
{
    static const QString readCopy = KovoBench::copyOfDataFile(QStringLiteral("customer-products.kdf"));
    std::unique_ptr<App> app = KovoBench::openCopy(state, copy.isEmpty() ? readCopy : copy);
    if (!app)
        return app;
    ZRDataSource& data = *App::DataSource();
    if (!summary && !data.ExecuteInTransaction(CustomerProducts::RemoveStatements()))
        state.SkipWithError("The table was not dropped.");
    else if (summary && !CustomerProducts::Present(data) && !CustomerProducts::Rebuild(data))
        state.SkipWithError("The table was not built.");
    return app;
}

// The active customer with the most invoices, or a typical one (the median).
qint64 customerWithInvoices(bool most)
{
    const QString sql = most ? QStringLiteral("select custid from invoices i join customers c on c.id=i.custid "
                                              "where c.active='true' group by custid order by count(*) desc limit 1")
                             : QStringLiteral("select custid from (select custid, count(*) as n from invoices i "
                                              "join customers c on c.id=i.custid where c.active='true' group by "
                                              "custid order by n) limit 1 offset (select count(distinct custid) "
                                              "from invoices)/2");
    RecordSet rs = App::DataSource()->SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

// The tab's statement, every row stepped through (args: summary, most).
void BM_CustomerProductsStatement(benchmark::State& state)
{
    const bool summary = state.range(0) == 1;
    const std::unique_ptr<App> app = productsApp(state, summary);
    if (!app)
        return;
    const qint64 customer = customerWithInvoices(state.range(1) == 1);
    const QString sql = CustomerQueries::ProductList(customer, summary);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (RecordSet rs = App::DataSource()->SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
            ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CustomerProductsStatement)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"summary", "most"})
    ->Unit(benchmark::kMillisecond);

// Selecting the customer with the Products tab shown (args: summary, most).
void BM_CustomerProductsTab(benchmark::State& state)
{
    const std::unique_ptr<App> app = productsApp(state, state.range(0) == 1);
    if (!app)
        return;
    const qint64 customer = customerWithInvoices(state.range(1) == 1);
    wCustomer window;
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

// What the triggers add to writes (arg 1 with them, 0 with the table
// dropped): 0 the brochures of the two newest campaigns imported again,
// 1 a new invoice of 60 lines of the busiest customer, 2 the quantity of
// those 60 lines changed.
void BM_CustomerProductsWrites(benchmark::State& state)
{
    // The writes go to a copy of their own.
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("customer-products-writes.kdf"));
    const std::unique_ptr<App> app = productsApp(state, state.range(1) == 1, copy);
    if (!app)
        return;
    ZRDataSource& data = *App::DataSource();
    RecordSet newest = data.SQLSelect(QStringLiteral("select id from campaigns order by id desc limit 2"));
    QList<int> campaigns;
    for (; newest && !newest.atEnd(); newest.moveNext())
        campaigns << static_cast<int>(newest.integer(0));
    const qint64 customer = customerWithInvoices(true);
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

// A copy of the data file as a program without the table left it.
QString copyWithoutTable()
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("without-customer-products.kdf"));
    if (copy.isEmpty())
        return copy;
    std::unique_ptr<App> app = KovoBench::openApp(copy);
    if (!app || !App::DataSource()->ExecuteInTransaction(CustomerProducts::RemoveStatements()))
        return QString();
    return copy;
}

void BM_OpenBuildsCustomerProducts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = copyWithoutTable();
        state.ResumeTiming();
        std::unique_ptr<App> app = copy.isEmpty() ? nullptr : KovoBench::openApp(copy);
        if (!app || !CustomerProducts::Present(*App::DataSource())) {
            state.SkipWithError("The data file did not open with the table.");
            break;
        }
    }
}
BENCHMARK(BM_OpenBuildsCustomerProducts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file readied as on opening, without and with the progress window
// (asked as the build goes, the window painted): what following the build
// and offering Cancel costs.
void BM_PrepareBuildsCustomerProducts(benchmark::State& state)
{
    const bool progress = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = copyWithoutTable();
        std::unique_ptr<ZRDataSource> data =
            copy.isEmpty() ? nullptr : DataFile::Connect(copy, EncryptionKeys::DataFileKey());
        OpenProgress window(nullptr);
        state.ResumeTiming();
        const bool prepared =
            data && (progress ? DataFile::Prepare(*data, [&window] { return window.Proceed(); })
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
