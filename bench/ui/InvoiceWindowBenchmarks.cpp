// The screen queries of the invoice list, the payments window and the
// invoice lines, and the invoice editor's loading, lookup and saving, on the
// large data file.
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/wNewInvoice.h"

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
    const double charge = kovoOptions::ServiceCharge(*App::DataSource());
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
    const double charge = kovoOptions::ServiceCharge(*App::DataSource());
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
    const double charge = kovoOptions::ServiceCharge(*App::DataSource());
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
