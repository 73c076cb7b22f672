// A report window open on the screen filled again, on the large data file
// (the rows alone, the raw engine and the command line: kovo-bench).
#include "AppBench.h"
#include "BenchSupport.h"
#include "ReportCampaigns.h"

#include "app/App.h"
#include "data/kovoAccPrefs.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wTallySheet.h"
#include "reports/ReportPageSetup.h"
#include "reports/cStyleGridPrintable.h"

#include <QPrinter>

#include <benchmark/benchmark.h>

namespace {

using namespace KovoBench;

// A report window open on the screen filled again, as its refresh does: the
// builder's rows and the grid taking them (arg: the report, customers
// excepted, whose window has a benchmark of its own).
void BM_ReportWindowRefill(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("reportwindows.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    ReportPageSetup setup;
    setup.Printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
    const auto report = static_cast<Report>(state.range(0));
    const qint32 campaign = campaignFor(*App::DataSource(), report);
    std::unique_ptr<ReportWindow> window;
    std::function<void()> refill;
    if (report == DeliveryList) {
        auto* delivery = new wDeliveryList;
        window.reset(delivery);
        refill = [delivery] { delivery->UpdateListBalance(); };
    } else if (report == TallySheet) {
        auto* tally = new wTallySheet;
        window.reset(tally);
        refill = [tally] { tally->UpdateList(); };
    } else if (report == InvoiceSummary) {
        auto* summary = new wInvoiceSummary;
        window.reset(summary);
        refill = [summary] { summary->UpdateList(); };
    } else {
        auto* detail = new wInvoiceDetail;
        window.reset(detail);
        if (report == PackingSlips)
            refill = [detail] { detail->UpdatePackingSlips(); };
        else
            refill = [detail] { detail->UpdateList(); };
    }
    window->mCampaign = campaign;
    window->show();
    refill();
    for (auto _ : state)
        refill();
    state.counters["rows"] = window->Grid()->RowCount();
}
BENCHMARK(BM_ReportWindowRefill)->DenseRange(DeliveryList, InvoiceDetail)->Unit(benchmark::kMillisecond);

} // namespace
