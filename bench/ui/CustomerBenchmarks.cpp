// The customer window, its tabs and the customer chooser on the large data
// file: opening, selecting a customer, each tab, the chooser's fill and one
// type-ahead key.
#include "AppBench.h"
#include "BenchEnvironment.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "customers/CustomerQueries.h"
#include "customers/wCustomer.h"
#include "customers/wCustomersList.h"
#include "customers/wSelectCustomer.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportPageSetup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<App> customerApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("customers.kdf"));
    return KovoBench::openCopy(state, copy);
}

void BM_CustomerWindowOpen(benchmark::State& state)
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    for (auto _ : state) {
        wCustomer window(&App::DataSource);
        window.Open();
        benchmark::DoNotOptimize(window.lbCustomers->topLevelItemCount());
    }
}
BENCHMARK(BM_CustomerWindowOpen)->Unit(benchmark::kMillisecond);

void BM_CustomerNotOrderedYet(benchmark::State& state)
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    wCustomer window(&App::DataSource);
    window.Open();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.mCustFilter->setCurrentText(wCustomer::kCustFilter2);
        state.ResumeTiming();
        window.mCustFilter->setCurrentText(wCustomer::kCustFilter4);
        rows = window.lbCustomers->topLevelItemCount();
    }
    state.counters["customers"] = rows;
}
BENCHMARK(BM_CustomerNotOrderedYet)->Unit(benchmark::kMillisecond);

// Selecting a customer (the summary tab) and showing one tab: arg 0 the
// typical customer, 1 the one with the most invoices; the tab is the second
// argument.
void BM_CustomerSelectTab(benchmark::State& state)
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    const qint64 customer = KovoBench::customerWithInvoices(*App::DataSource(), state.range(0) == 1);
    wCustomer window(&App::DataSource);
    window.Open();
    window.mCustFilter->setCurrentText(wCustomer::kCustFilter1);
    window.tDetail->setCurrentIndex(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        window.lbCustomers->clearSelection();
        window.SelectCustomer(customer);
    }
    state.counters["customer"] = static_cast<double>(customer);
    // The rows the tab shows, to judge the time per row between files.
    if (const auto* tree = window.tDetail->currentWidget()->findChild<QTreeWidget*>())
        state.counters["rows"] = tree->topLevelItemCount();
}
BENCHMARK(BM_CustomerSelectTab)
    ->ArgsProduct({{0, 1}, {wCustomer::TabSummary, wCustomer::TabBrochures, wCustomer::TabInvoices,
                            wCustomer::TabProducts, wCustomer::TabPayments}})
    ->ArgNames({"most", "tab"})
    ->Unit(benchmark::kMillisecond);

void BM_ChooserFill(benchmark::State& state)
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    App::Prefs().WinSetPref(QStringLiteral("wSelectCustomer"), QStringLiteral("cwfo"), QStringLiteral("2"));
    wSelectCustomer chooser(*App::DataSource());
    chooser.UpdateFilterList();
    for (auto _ : state)
        chooser.UpdateCustomerList();
    state.counters["customers"] = chooser.lbCustomers->topLevelItemCount();
}
BENCHMARK(BM_ChooserFill)->Unit(benchmark::kMillisecond);

// The statements of the chooser's full list (arg 0) and of the busiest
// customer's payments tab (arg 1) alone in the engine, beside the fills.
void BM_CustomerListStatement(benchmark::State& state)
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    const QString sql = state.range(0) == 0
                            ? QStringLiteral("select id,name,stnum||' '||stname as address from customers "
                                             " order by lower(name)")
                            : CustomerQueries::PaymentList(KovoBench::customerWithInvoices(*App::DataSource(), true));
    int rows = 0;
    for (auto _ : state)
        rows = App::DataSource()->SQLSelect(sql).recordCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CustomerListStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One letter typed into the full list (the worst case: a letter late in the
// alphabet that no name begins with is searched to the end).
void BM_ChooserTypeAheadKey(benchmark::State& state)
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    App::Prefs().WinSetPref(QStringLiteral("wSelectCustomer"), QStringLiteral("cwfo"), QStringLiteral("2"));
    wSelectCustomer chooser(*App::DataSource());
    chooser.UpdateFilterList();
    chooser.UpdateCustomerList();
    for (auto _ : state) {
        chooser.m_TypeAhead.lastKeyPressedAt = -10000000; // a fresh prefix each time
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QCoreApplication::sendEvent(chooser.lbCustomers, &key);
    }
}
BENCHMARK(BM_ChooserTypeAheadKey)->Unit(benchmark::kMicrosecond);

// The desktop answered without dialogs: printing to a PDF and exporting to a
// file in the work folder.
class QuietEnvironment : public KovoBench::PdfEnvironment
{
public:
    QuietEnvironment()
        : PdfEnvironment(QDir(KovoBench::workFolder()).filePath(QStringLiteral("customers.pdf")),
                         QDir(KovoBench::workFolder()).filePath(QStringLiteral("customers.csv")))
    {
    }
};

// A4 kept as the report page setup, so no report asks for one.
void keepA4()
{
    ReportPageSetup setup;
    setup.Printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                               QPageLayout::Point));
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
}

} // namespace

// Each customer report: its query and its grid (arg: the kind).
static void BM_CustomerReport(benchmark::State& state)
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    QuietEnvironment quiet;
    keepA4();
    const auto kind = static_cast<wCustomersList::Kind>(state.range(0));
    const int campaign = KovoBench::busiestCampaign(*App::DataSource());
    wCustomersList window;
    for (auto _ : state) {
        window.mCampaign = campaign;
        window.Update(kind);
    }
    state.counters["rows"] = window.lbCustomerList->RowCount();
}
BENCHMARK(BM_CustomerReport)
    ->DenseRange(static_cast<int>(wCustomersList::Kind::All), static_cast<int>(wCustomersList::Kind::New))
    ->Unit(benchmark::kMillisecond);

// The list of all customers printed to PDF, and exported to CSV: the
// window's PrintReport or ExportReport.
static void customerListOut(benchmark::State& state, bool (ReportWindow::*out)())
{
    const std::unique_ptr<App> app = customerApp(state);
    if (!app)
        return;
    QuietEnvironment quiet;
    keepA4();
    wCustomersList window;
    window.UpdateListAll();
    for (auto _ : state)
        benchmark::DoNotOptimize((window.*out)());
    state.counters["rows"] = window.lbCustomerList->RowCount();
}

static void BM_CustomerReportPdf(benchmark::State& state)
{
    customerListOut(state, &ReportWindow::PrintReport);
}
BENCHMARK(BM_CustomerReportPdf)->Unit(benchmark::kMillisecond);

static void BM_CustomerReportCsv(benchmark::State& state)
{
    customerListOut(state, &ReportWindow::ExportReport);
}
BENCHMARK(BM_CustomerReportCsv)->Unit(benchmark::kMillisecond);
