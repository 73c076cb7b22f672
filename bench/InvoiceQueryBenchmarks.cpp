// The screen queries of the invoice list, the payments window and the
// invoice lines on the large data file (the editor: kovo-bench-ui).
#include "BenchSupport.h"

#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceQueries.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<ZRDataSource> invoiceData(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("invoicequeries.kdf"));
    return KovoBench::openDataCopy(state, copy);
}

qint64 rowsOf(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    return rs ? rs.recordCount() : -1;
}

// The invoice list's query alone.
void BM_InvoiceListQuery(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> data = invoiceData(state);
    if (!data)
        return;
    const qint32 campaign = KovoBench::busiestCampaign(*data);
    const double charge = kovoOptions::ServiceCharge(*data);
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = rowsOf(*data, InvoiceQueries::InvoiceList(campaign, 0, charge)));
    state.counters["invoices"] = static_cast<double>(rows);
}
BENCHMARK(BM_InvoiceListQuery)->Unit(benchmark::kMillisecond);

// What the invoice list reads to fill itself (the commission worker runs
// apart): the list, the three sales totals and the customer count.
void BM_InvoiceListWithTotals(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> data = invoiceData(state);
    if (!data)
        return;
    const qint32 campaign = KovoBench::busiestCampaign(*data);
    const double charge = kovoOptions::ServiceCharge(*data);
    using InvoiceQueries::Sales;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rowsOf(*data, InvoiceQueries::InvoiceList(campaign, 0, charge)));
        for (Sales kind : {Sales::All, Sales::Customer, Sales::StockAndPersonal})
            benchmark::DoNotOptimize(rowsOf(*data, InvoiceQueries::SalesTotal(kind, campaign, 0, charge)));
        benchmark::DoNotOptimize(rowsOf(*data, InvoiceQueries::CustomerCount(campaign, 0)));
    }
}
BENCHMARK(BM_InvoiceListWithTotals)->Unit(benchmark::kMillisecond);

// The payments window opened from the Data menu: every campaign.
void BM_PaymentsAllCampaigns(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> data = invoiceData(state);
    if (!data)
        return;
    const double charge = kovoOptions::ServiceCharge(*data);
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = rowsOf(*data, InvoiceQueries::OpenInvoices(0, charge)));
    state.counters["invoices"] = static_cast<double>(rows);
}
BENCHMARK(BM_PaymentsAllCampaigns)->Unit(benchmark::kMillisecond);

// The lines of the invoice with the most items (editor and partial delivery).
void BM_InvoiceItems(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> data = invoiceData(state);
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(QStringLiteral(
        "select invid from invoiceitems group by invid order by count(*) desc limit 1"));
    const qint32 invoice = rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = rowsOf(*data, InvoiceQueries::InvoiceItems(invoice)));
    state.counters["lines"] = static_cast<double>(rows);
}
BENCHMARK(BM_InvoiceItems)->Unit(benchmark::kMillisecond);

} // namespace
