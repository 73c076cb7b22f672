// The invoice reports filled from the large data file, as the user opens
// them: a new window, its queries and rows. Also the queries of the delivery
// list and the summary total in the form first written (a left join filtered
// in the where clause), for comparison, and the detail report printed to PDF.
#include "AppBench.h"
#include "BenchEnvironment.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/TallySheetRows.h"
#include "invoices/wTallySheet.h"
#include "platform/Environment.h"
#include "reports/ReportPageSetup.h"
#include "reports/CStyleGridSort.h"

#include <QComboBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The large file with the shared report page setup (A4) kept, so a report
// builds without asking for one.
std::unique_ptr<App> reportApp(benchmark::State& state)
{
    // The copy is a function-local static, so it is made once per process and shared by every
    // benchmark that calls reportApp; each call then opens that same copy again.
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("invoicereports.kdf"));
    std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    // The page setup is written only when the open succeeded, because it goes through App::Prefs()
    // of the open app.
    if (app) {
        ReportPageSetup setup;
        // A4 portrait with 18-point margins on every side; the setup string is then stored under
        // the report page-setup preference.
        setup.Printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                   QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
    }
    return app;
}

qint32 campaignOf(const char* sql)
{
    RecordSet rs = App::DataSource()->SQLSelect(QString::fromLatin1(sql));
    // Reads the first column of the first row; a failed query or an empty result gives 0, and the
    // benchmarks then run on campaign 0.
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}

qint32 busiestCampaign()
{
    // Groups invoices by campaign and keeps the one with the most invoice rows; on a tie the
    // engine's order decides.
    return campaignOf("select campaign from invoices group by campaign order by count(*) desc limit 1");
}

qint32 mostUndeliveredCampaign()
{
    // Counts, per campaign, the invoices with at least one item whose delivered is null; the
    // in-subquery does not multiply rows, so an invoice with five such items counts once.
    return campaignOf("select i.campaign from invoices i where i.id in"
                      " (select invid from invoiceitems where delivered is null)"
                      " group by i.campaign order by count(*) desc limit 1");
}

qint32 newestCampaign()
{
    // The highest campaign number, not the one with the most rows.
    return campaignOf("select max(campaign) from invoices");
}

void BM_InvoiceDetailReport(benchmark::State& state)
{
    // The app must outlive the loop, because the windows and queries reach the data through
    // App::DataSource().
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    // Looked up before the loop, so the lookup is not part of the timing.
    const qint32 campaign = busiestCampaign();
    int rows = 0;
    for (auto _ : state) {
        // A new window each iteration, so both its construction and its fill are timed.
        wInvoiceDetail report;
        report.mCampaign = campaign;
        report.UpdateList();
        // Overwritten each round; the counter reports the last round's row count.
        rows = report.lbInvoiceDetail->RowCount();
    }
    state.counters["campaign"] = campaign;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_InvoiceDetailReport)->Unit(benchmark::kMillisecond);

void BM_PackingSlips(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    // The campaign with the most undelivered items, so the slips have the most rows to produce.
    const qint32 campaign = mostUndeliveredCampaign();
    int rows = 0;
    for (auto _ : state) {
        wInvoiceDetail report;
        report.mCampaign = campaign;
        report.UpdatePackingSlips();
        rows = report.lbInvoiceDetail->RowCount();
    }
    state.counters["campaign"] = campaign;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PackingSlips)->Unit(benchmark::kMillisecond);

void BM_DeliveryList(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    const qint32 campaign = newestCampaign();
    int rows = 0;
    for (auto _ : state) {
        // A new window each round, as for the detail report.
        wDeliveryList report;
        report.mCampaign = campaign;
        report.UpdateListBalance();
        rows = report.lbDeliveryList->RowCount();
    }
    state.counters["campaign"] = campaign;
    // Turns list rows into invoices by taking away two rows and halving; for example, 42 rows give
    // 20 invoices.
    state.counters["invoices"] = (rows - 2) / 2;
}
BENCHMARK(BM_DeliveryList)->Unit(benchmark::kMillisecond);

// The delivery list's invoice query as first written: every item read.
void BM_DeliveryListQueryAsWritten(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    // Filled into the %1 placeholder below, so the query covers every campaign up to and including
    // the newest.
    const QString c = QString::number(newestCampaign());
    // The item conditions sit in the where clause of a left join. Every item row of every matching
    // invoice is joined and tested before group by collapses them to one row per invoice. The
    // total is the item sum plus 0.5 minus the invoice's payments.
    const QString sql =
        QStringLiteral("select  i.id as id , c.name as name , c.stnum as stnum , c.stname as stname ,"
                       " c.phone1 as phone1 , c.phone2 as phone2 , i.deliverynotes as delnotes ,"
                       " i.deliverydue as delivery , (select sum(its.ttlprice) from invoiceitems its where"
                       " its.invid=i.id)+0.5 - coalesce((select sum(credit) from payments p2 where"
                       " p2.invid=i.id),0) as total from invoices i left join customers c on c.id=i.custid"
                       " left join invoiceitems it on it.invid=i.id where i.campaign<=%1 and"
                       " ((it.stockorder='false' or it.stockorder is null) and (it.personalorder='false' or"
                       " it.personalorder is null)) and (it.delivered is null or it.paid is null) group by i.id,"
                       " c.name, c.stnum, c.stname, c.phone1, c.phone2, i.deliverynotes, i.deliverydue order by"
                       " c.name,c.stname,c.stnum")
            .arg(c);
    int invoices = 0;
    for (auto _ : state)
        invoices = App::DataSource()->SQLSelect(sql).recordCount();
    state.counters["invoices"] = invoices;
}
BENCHMARK(BM_DeliveryListQueryAsWritten)->Unit(benchmark::kMillisecond);

// Each sort choice: 0 by description, 1 without campaign, 2 by code.
void BM_TallySheet(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    const qint32 campaign = busiestCampaign();
    // DenseRange(0, 2) keeps the argument between 0 and 2.
    const int choice = static_cast<int>(state.range(0));
    int rows = 0;
    // The window's refill: the window stays, its rows are made again.
    wTallySheet report;
    report.mCampaign = campaign;
    report.mUpdateable = false;
    // The combo index is the sort choice, taken from the benchmark's argument.
    report.mSortChoice->setCurrentIndex(choice);
    for (auto _ : state) {
        report.UpdateList();
        rows = report.lbTallySheet->RowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TallySheet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The engine alone on the tally sheet's statements, every row read: the
// floor of the window's refill (the same three sorts).
void BM_TallySheetStatements(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    const qint32 campaign = busiestCampaign();
    // Kept in the order of the window's choices 0 to 2, so the same argument means the same sort
    // in both tally-sheet benchmarks.
    const TallySheetRows::Sort sorts[] = {TallySheetRows::Sort::ByDescription,
                                          TallySheetRows::Sort::ByDescriptionWithoutCampaign,
                                          TallySheetRows::Sort::ByProdcode};
    // Built once outside the loop, so only running the statements and reading their rows is timed.
    const QStringList statements{TallySheetRows::ProductsSql(campaign, QString(), sorts[state.range(0)]),
                                 TallySheetRows::CustomersSql(campaign, QString())};
    int rows = 0;
    for (auto _ : state) {
        // Reset each round, so the counter holds one pass's total over both statements.
        rows = 0;
        // Each row is stepped through with moveNext, so the engine produces the whole result, not
        // just its first row.
        for (const QString& sql : statements)
            for (RecordSet rs = App::DataSource()->SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
                ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TallySheetStatements)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_InvoiceSummary(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    const qint32 campaign = busiestCampaign();
    int rows = 0;
    for (auto _ : state) {
        // A new summary window each round, so opening and filling are both timed.
        wInvoiceSummary report;
        report.mCampaign = campaign;
        report.UpdateList();
        rows = report.lbInvoiceSummary->RowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_InvoiceSummary)->Unit(benchmark::kMillisecond);

// The summary's campaign total as first written (left join, filtered in where).
void BM_InvoiceSummaryTotalAsWritten(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    // The where test on i.campaign drops item rows with no matching invoice, so the left join
    // keeps only matched rows. The total adds 0.5 for each distinct invoice.
    const QString sql = QStringLiteral("select sum(it.ttlprice)+(0.5*count(distinct it.invid)) from invoiceitems it"
                                       " left join invoices i on it.invid=i.id  where i.campaign=%1")
                            .arg(busiestCampaign());
    for (auto _ : state)
        benchmark::DoNotOptimize(App::DataSource()->SQLSelect(sql).real(0));
}
BENCHMARK(BM_InvoiceSummaryTotalAsWritten)->Unit(benchmark::kMillisecond);

// The detail report of the busiest campaign printed (target: 3 s).
void BM_InvoiceDetailPrintPdf(benchmark::State& state)
{
    const std::unique_ptr<App> app = reportApp(state);
    if (!app)
        return;
    // The temporary directory and the PDF in it are removed when dir goes out of scope at the end
    // of the function.
    QTemporaryDir dir;
    // Held for the whole function, so it is in effect for every PrintReport call in the loop.
    KovoBench::PdfEnvironment environment(dir.filePath(QStringLiteral("detail.pdf")));
    wInvoiceDetail report;
    report.mCampaign = busiestCampaign();
    // The list is filled once before the loop, so only the printing is timed.
    report.UpdateList();
    for (auto _ : state)
        benchmark::DoNotOptimize(report.PrintReport());
    // Read after the loop, from the list filled before it.
    state.counters["rows"] = report.lbInvoiceDetail->RowCount();
}
// Iterations(1): the report is printed only once.
BENCHMARK(BM_InvoiceDetailPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
