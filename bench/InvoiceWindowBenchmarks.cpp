// The screen queries of the invoice list, the payments window and the
// invoice lines, on the large data file.
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceQueries.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<App> invoiceWindowApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("invoicewindows.kdf"));
    return KovoBench::openCopy(state, copy);
}

qint32 busiestCampaign()
{
    RecordSet rs = App::DataSource()->SQLSelect(QStringLiteral(
        "select campaign from invoices group by campaign order by count(*) desc limit 1"));
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}

qint64 rowsOf(const QString& sql)
{
    RecordSet rs = App::DataSource()->SQLSelect(sql);
    return rs ? rs.recordCount() : -1;
}

// The invoice list's query alone.
void BM_InvoiceListQuery(benchmark::State& state)
{
    const std::unique_ptr<App> app = invoiceWindowApp(state);
    if (!app)
        return;
    const qint32 campaign = busiestCampaign();
    const double charge = kovoOptions::ServiceCharge();
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = rowsOf(InvoiceQueries::InvoiceList(campaign, 0, charge)));
    state.counters["invoices"] = static_cast<double>(rows);
}
BENCHMARK(BM_InvoiceListQuery)->Unit(benchmark::kMillisecond);

// What the invoice list reads to fill itself (the commission worker runs
// apart): the list, the three sales totals and the customer count.
void BM_InvoiceListWithTotals(benchmark::State& state)
{
    const std::unique_ptr<App> app = invoiceWindowApp(state);
    if (!app)
        return;
    const qint32 campaign = busiestCampaign();
    const double charge = kovoOptions::ServiceCharge();
    using InvoiceQueries::Sales;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rowsOf(InvoiceQueries::InvoiceList(campaign, 0, charge)));
        for (Sales kind : {Sales::All, Sales::Customer, Sales::StockAndPersonal})
            benchmark::DoNotOptimize(rowsOf(InvoiceQueries::SalesTotal(kind, campaign, 0, charge)));
        benchmark::DoNotOptimize(rowsOf(InvoiceQueries::CustomerCount(campaign, 0)));
    }
}
BENCHMARK(BM_InvoiceListWithTotals)->Unit(benchmark::kMillisecond);

// The payments window opened from the Data menu: every campaign.
void BM_PaymentsAllCampaigns(benchmark::State& state)
{
    const std::unique_ptr<App> app = invoiceWindowApp(state);
    if (!app)
        return;
    const double charge = kovoOptions::ServiceCharge();
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = rowsOf(InvoiceQueries::OpenInvoices(0, charge)));
    state.counters["invoices"] = static_cast<double>(rows);
}
BENCHMARK(BM_PaymentsAllCampaigns)->Unit(benchmark::kMillisecond);

// The lines of the invoice with the most items (editor and partial delivery).
void BM_InvoiceItems(benchmark::State& state)
{
    const std::unique_ptr<App> app = invoiceWindowApp(state);
    if (!app)
        return;
    RecordSet rs = App::DataSource()->SQLSelect(QStringLiteral(
        "select invid from invoiceitems group by invid order by count(*) desc limit 1"));
    const qint32 invoice = rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = rowsOf(InvoiceQueries::InvoiceItems(invoice)));
    state.counters["lines"] = static_cast<double>(rows);
}
BENCHMARK(BM_InvoiceItems)->Unit(benchmark::kMillisecond);

} // namespace
