// The program's peak memory on the large data file: the main windows opened
// one after another through their menu commands, as a user opens them (the
// invoice list, the product list on "All", the customer window on the
// busiest customer, the delivery list of the newest campaign, the drop
// tracker on "All" and the dashboard), all left open. The counter peakMB is
// the process's high-water mark of resident memory (VmHWM), the benchmark
// program's own start included. scripts/peak-memory.sh runs it on a given
// file under a virtual display.
#include "AppBench.h"
#include "BenchEnvironment.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "customers/wCustomer.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "drops/wMailDropTracker.h"
#include "invoices/wDeliveryList.h"
#include "products/wProducts.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// The resident high-water mark of this process in kB (0 when unknown).
double peakResidentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

template <typename Window>
Window* openWindow(const char* command)
{
    if (!Commands::Run(nullptr, QString::fromLatin1(command)))
        return nullptr;
    QApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    return nullptr;
}

void BM_PeakMemoryMainWindows(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("memory.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    // The delivery list asks for its campaign; every question is cancelled.
    KovoBench::PdfEnvironment answers;
    ZRDataSource& data = *App::DataSource();
    const qint64 customer = KovoBench::customerWithInvoices(data, true);
    RecordSet newest = data.SQLSelect(QStringLiteral("select max(campaign) from invoices"));
    const qint32 campaign = newest && !newest.atEnd() ? qint32(newest.integer(0)) : 0;
    for (auto _ : state) {
        if (!Commands::Run(nullptr, QStringLiteral("DataInvoices")))
            state.SkipWithError("The invoice list did not open.");
        if (wProducts* products = openWindow<wProducts>("DataProducts")) {
            products->mCampaign->setCurrentIndex(0); // All
            products->UpdateProductList();
        } else {
            state.SkipWithError("The product list did not open.");
        }
        if (wCustomer* customers = openWindow<wCustomer>("DataCustomers"))
            customers->SelectCustomer(customer);
        else
            state.SkipWithError("The customer window did not open.");
        if (wDeliveryList* delivery = openWindow<wDeliveryList>("ReportsDeliveryList")) {
            delivery->mCampaign = campaign;
            delivery->UpdateListBalance();
        } else {
            state.SkipWithError("The delivery list did not open.");
        }
        if (wMailDropTracker* tracker = openWindow<wMailDropTracker>("DataLetterboxDrops")) {
            tracker->mArea->setCurrentIndex(tracker->mArea->findText(wMailDropTracker::kAreaAll));
            tracker->UpdateAddressList();
        } else {
            state.SkipWithError("The drop tracker did not open.");
        }
        if (!Commands::Run(nullptr, QStringLiteral("ReportsDashboard")))
            state.SkipWithError("The dashboard did not open.");
        QApplication::processEvents();
    }
    state.counters["peakMB"] = peakResidentKB() / 1024;
    state.counters["windows"] = QApplication::topLevelWidgets().size();
    QApplication::closeAllWindows();
}
BENCHMARK(BM_PeakMemoryMainWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
