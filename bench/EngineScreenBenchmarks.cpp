// The main screens' statements on both engines, side by side: each screen is
// registered twice, BM_Screen/<screen>/file and BM_Screen/<screen>/server,
// and the time is the engine's CPU time (this process, plus the server
// process serving the connection: see KovoBench::EngineClock). A server
// screen should take no more than 1.5 times its file screen.
//
// One command runs them on the large file and a throwaway server, the two
// engines alternated in rounds:
//
//   KOVO_BENCH_DATAFILE=/path/w1.kdf KOVO_BENCH_SERVER=1 KOVO_PG_PORT=55444
//     scripts/with-postgres.sh build/bench/kovo-bench --benchmark_filter=BM_Screen/
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true
//
// (one line).
//
// Without KOVO_BENCH_SERVER the server halves are skipped with the reason.
#include "BenchSupport.h"
#include "ReportCampaigns.h"

#include "customers/CustomerQueries.h"
#include "customers/CustomerReportRows.h"
#include "dashboard/DashboardFigures.h"
#include "data/CustomerProducts.h"
#include "data/ServerDatabase.h"
#include "data/SoldSummary.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "drops/MailDrops.h"
#include "drops/WorksheetRows.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceStore.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/StyleGridModel.h"
#include "products/ProductCatalogue.h"
#include "products/ProductHistory.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <functional>

namespace {

using KovoBench::Engine;

// What the screens are shown for, looked up once on the data file so that
// both engines show the very same things (ties in "the most" could fall
// apart differently on the two engines).
struct Subjects
{
    qint32 campaign = 0;         // the campaign with the most invoices
    qint32 latestCampaign = 0;   // the newest campaign with invoices
    qint32 packingCampaign = 0;  // the campaign with the most undelivered invoices
    qint32 productCampaign = 0;  // the campaign with the most products
    double charge = 0;           // the service charge
    QString chargeSql;
    qint64 busiestCustomer = 0;  // the active customer with the most invoices
    qint64 bestSeller = 0;       // the code with the most invoice lines
    QList<int> dropCampaigns;    // the worksheet's newest seven campaigns
    ProductCatalogue::SearchQuery search; // the invoice editor's search by words
};

qint64 integerOf(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

const Subjects& subjects()
{
    static const Subjects found = [] {
        Subjects s;
        const QString copy = KovoBench::copyOfDataFile(QStringLiteral("screen-subjects.kdf"));
        const std::unique_ptr<ZRDataSource> data = copy.isEmpty() ? nullptr : KovoBench::openData(copy);
        if (!data)
            return s;
        s.campaign = KovoBench::busiestCampaign(*data);
        s.latestCampaign = qint32(integerOf(*data, QStringLiteral("select max(campaign) from invoices")));
        s.packingCampaign = KovoBench::campaignFor(*data, KovoBench::PackingSlips);
        s.productCampaign = qint32(integerOf(*data, QStringLiteral("select campaign from products group by campaign "
                                                                   "order by count(*) desc, campaign limit 1")));
        s.charge = kovoOptions::ServiceCharge(*data);
        s.chargeSql = kovoAccCommonSQL::SqlDecimal(s.charge);
        s.busiestCustomer = KovoBench::customerWithInvoices(*data, true);
        s.bestSeller = integerOf(*data, QStringLiteral("select prodcode from invoiceitems group by prodcode "
                                                       "order by count(*) desc, prodcode limit 1"));
        const int newestDrop = int(integerOf(*data, QStringLiteral("select max(campaign) from maildrophistory")));
        s.dropCampaigns << newestDrop;
        for (int back = 1; back <= 6; ++back)
            s.dropCampaigns << kovoCommonSQL::GetCampaignIDOffsetFrom(*data, newestDrop, -back);
        s.search.filters.description = QStringLiteral("cream");
        s.search.upTo = ProductCatalogue::CalendarCampaignAfter(*data, kovoCommonSQL::GetCampaignIDCurrent(*data), 3);
        s.search.current = s.productCampaign;
        s.search.previous = ProductCatalogue::CampaignBefore(*data, s.productCampaign, 1);
        s.search.withSpecials = true;
        data->Close();
        return s;
    }();
    return found;
}

// Every row of a statement read, as a window reads them.
qint64 rowsOf(ZRDataSource& data, const QString& sql)
{
    qint64 rows = 0;
    for (RecordSet rs = data.SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
        ++rows;
    return rows;
}

qint64 reportRows(ZRDataSource& data, KovoBench::Report report, qint32 campaign)
{
    StyleGridModel model;
    KovoBench::buildReport(data, report, campaign, model);
    return model.RowCount();
}

QString productListSql(ZRDataSource& data, int campaign, const QString& words)
{
    ProductCatalogue::ListQuery query;
    query.campaign = campaign;
    query.withSpecials = true;
    query.onlySold = campaign == 0;
    query.filters.description = words;
    query.soldSummary = SoldSummary::Present(data);
    return ProductCatalogue::ProductListSql(data, query);
}

// A screen: what it reads, the number of rows (or figures) it shows.
struct Screen
{
    const char* name;
    std::function<qint64(ZRDataSource&, const Subjects&)> fill;
};

const QList<Screen>& readingScreens()
{
    using InvoiceQueries::Sales;
    static const QList<Screen> screens{
        {"invoice_list",
         [](ZRDataSource& data, const Subjects& s) {
             qint64 rows = rowsOf(data, InvoiceQueries::InvoiceList(s.campaign, 0, s.charge));
             for (Sales kind : {Sales::All, Sales::Customer, Sales::StockAndPersonal})
                 rows += rowsOf(data, InvoiceQueries::SalesTotal(kind, s.campaign, 0, s.charge));
             return rows + rowsOf(data, InvoiceQueries::CustomerCount(s.campaign, 0));
         }},
        {"payments_all",
         [](ZRDataSource& data, const Subjects& s) { return rowsOf(data, InvoiceQueries::OpenInvoices(0, s.charge)); }},
        {"delivery_list",
         [](ZRDataSource& data, const Subjects& s) {
             return reportRows(data, KovoBench::DeliveryList, s.latestCampaign);
         }},
        {"packing_slips",
         [](ZRDataSource& data, const Subjects& s) {
             return reportRows(data, KovoBench::PackingSlips, s.packingCampaign);
         }},
        {"tally_sheet",
         [](ZRDataSource& data, const Subjects& s) { return reportRows(data, KovoBench::TallySheet, s.campaign); }},
        {"invoice_summary",
         [](ZRDataSource& data, const Subjects& s) { return reportRows(data, KovoBench::InvoiceSummary, s.campaign); }},
        {"invoice_detail",
         [](ZRDataSource& data, const Subjects& s) { return reportRows(data, KovoBench::InvoiceDetail, s.campaign); }},
        {"customer_summary",
         [](ZRDataSource& data, const Subjects& s) {
             const qint64 c = s.busiestCustomer;
             return rowsOf(data, CustomerQueries::CustomerDetails(c)) + rowsOf(data, CustomerQueries::LastSale(c))
                    + rowsOf(data, CustomerQueries::SalesFigures(c, s.chargeSql));
         }},
        {"customer_invoices",
         [](ZRDataSource& data, const Subjects& s) { return rowsOf(data, CustomerQueries::InvoiceList(s.busiestCustomer)); }},
        {"customer_products",
         [](ZRDataSource& data, const Subjects& s) {
             const bool summary = CustomerProducts::Supported(data) && CustomerProducts::Present(data);
             return rowsOf(data, CustomerQueries::ProductList(data, s.busiestCustomer, summary));
         }},
        {"customers_list",
         [](ZRDataSource& data, const Subjects&) {
             return rowsOf(data, CustomerQueries::CustomerList(QStringLiteral("All")))
                    + rowsOf(data, CustomerQueries::ActiveCount());
         }},
        {"customers_report",
         [](ZRDataSource& data, const Subjects&) {
             return rowsOf(data, CustomerReportRows::Sql(CustomerReportRows::Kind::All, 0));
         }},
        {"product_list_campaign",
         [](ZRDataSource& data, const Subjects& s) {
             return rowsOf(data, productListSql(data, s.productCampaign, QString()));
         }},
        {"product_list_all",
         [](ZRDataSource& data, const Subjects&) {
             return rowsOf(data, productListSql(data, 0, QString()));
         }},
        {"product_list_all_words",
         [](ZRDataSource& data, const Subjects&) {
             return rowsOf(data, productListSql(data, 0, QStringLiteral("cream")));
         }},
        {"product_search_words",
         [](ZRDataSource& data, const Subjects& s) {
             return rowsOf(data, ProductCatalogue::ProductSearchSql(data, s.search));
         }},
        {"product_history",
         [](ZRDataSource& data, const Subjects& s) {
             return rowsOf(data, ProductHistory::BlocksSql(s.bestSeller, false))
                    + rowsOf(data, ProductHistory::LinesSql(s.bestSeller));
         }},
        {"drop_tracker_all",
         [](ZRDataSource& data, const Subjects&) {
             RecordSet rs = data.SQLSelect(MailDrops::AddressListSql(QString()));
             return qint64(MailDrops::Addresses(rs).size());
         }},
        {"drop_worksheet",
         [](ZRDataSource& data, const Subjects& s) {
             return qint64(WorksheetRows(data, {}, s.dropCampaigns, WorksheetRows::Look{0, 0, 0}).Count());
         }},
        {"dashboard",
         [](ZRDataSource& data, const Subjects& s) {
             Dashboard::Inputs inputs;
             inputs.campaign = s.latestCampaign;
             inputs.today = QDate(2026, 12, 13);
             inputs.unpaidDays = Dashboard::UnpaidDays(data);
             inputs.serviceCharge = s.charge;
             const Dashboard::Figures figures = Dashboard::Read(data, inputs);
             return qint64(figures.history.size() + figures.topByQuantity.size() + figures.topByAmount.size()
                           + figures.attention.size());
         }},
        {"commission_estimate",
         [](ZRDataSource& data, const Subjects& s) {
             const double profit = kovoAccCommonSQL::GetProfitEstimate(data, s.campaign, QString(), 100, s.charge);
             const double level = kovoAccCommonSQL::GetCommissionLevel(data, s.campaign, QString(), true);
             return qint64(profit != 0) + qint64(level != 0);
         }},
    };
    return screens;
}

// The large data on the engine: a copy of the file of its own, or the run's
// server database (a copy of it of its own for a benchmark that writes).
std::unique_ptr<ZRDataSource> openEngine(benchmark::State& state, Engine engine, const QString& name, bool writes = false)
{
    if (engine == Engine::Server)
        return writes ? KovoBench::openServerCopy(state, name) : KovoBench::openServer(state);
    return KovoBench::openDataCopy(state, KovoBench::copyOfDataFile(name + QStringLiteral(".kdf")));
}

// The iterations timed on the engine's clock.
template <typename Work>
void timeOnEngine(benchmark::State& state, ZRDataSource& data, Work work)
{
    const KovoBench::EngineClock clock(data);
    if (!clock.seesServer()) {
        state.SkipWithError("The server process is not on this machine: its time cannot be read.");
        return;
    }
    for (auto _ : state) {
        const double start = clock.seconds();
        work();
        state.SetIterationTime(clock.seconds() - start);
    }
}

void BM_Screen(benchmark::State& state, const Screen* screen, Engine engine)
{
    const Subjects& s = subjects();
    const std::unique_ptr<ZRDataSource> data = openEngine(state, engine, QStringLiteral("screens"));
    if (!data)
        return;
    qint64 rows = 0;
    timeOnEngine(state, *data, [&] { benchmark::DoNotOptimize(rows = screen->fill(*data, s)); });
    state.counters["rows"] = double(rows);
}

// Opening: the file opened and readied (key derivation included), or a
// connection made and the database readied (ServerDatabase::Prepare); the
// server's share is the whole life of the connection's server process.
void BM_ScreenOpen(benchmark::State& state, Engine engine)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("screens-open.kdf"));
    // The first opening (the server database filled) is not timed.
    const std::unique_ptr<ZRDataSource> first = engine == Engine::File ? KovoBench::openDataCopy(state, copy)
                                                                       : KovoBench::openServer(state);
    if (!first)
        return;
    first->Close();
    for (auto _ : state) {
        const double start = KovoBench::EngineClock::processSeconds();
        std::unique_ptr<ZRDataSource> data = engine == Engine::File ? KovoBench::openData(copy)
                                                                    : KovoBench::openServer(state);
        QString error = QStringLiteral("The data did not open.");
        if (!data || (engine == Engine::Server && !ServerDatabase::Prepare(*data, &error))) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const double opened = engine == Engine::File ? KovoBench::EngineClock::processSeconds()
                                                     : KovoBench::EngineClock(*data).seconds();
        state.SetIterationTime(opened - start);
        data->Close();
    }
}

// A 60-line invoice saved through the invoice store: as a new invoice, and
// saved again unchanged (every line rewritten). Each engine writes to a copy
// of its own, so the screens read the same data on both.
constexpr int kLines = 60;

void BM_ScreenInvoiceSave(benchmark::State& state, bool insert, Engine engine)
{
    const std::unique_ptr<ZRDataSource> data = openEngine(state, engine, QStringLiteral("save"), true);
    if (!data)
        return;
    const qint32 id = KovoBench::addLongInvoice(*data, kLines);
    InvoiceStore store(*data);
    const std::optional<Invoice> loaded = id ? store.Load(id) : std::nullopt;
    if (!loaded || loaded->lines.size() != kLines) {
        state.SkipWithError("The 60-line invoice could not be made.");
        return;
    }
    Invoice invoice = *loaded;
    timeOnEngine(state, *data, [&] {
        bool saved = false;
        if (insert) {
            Invoice copy = *loaded;
            copy.id = 0;
            for (InvoiceLine& line : copy.lines)
                line.id = 0;
            saved = store.Insert(copy);
        } else {
            saved = store.Update(invoice, {}) == ChangeCounter::Outcome::Stored;
        }
        if (!saved)
            state.SkipWithError("The invoice was not saved.");
    });
}

const bool registered = [] {
    auto name = [](const char* screen, Engine engine) {
        return std::string("BM_Screen/") + screen + "/" + KovoBench::engineName(engine);
    };
    auto both = [&](const char* screen, const std::function<void(benchmark::State&, Engine)>& run) {
        for (Engine engine : {Engine::File, Engine::Server})
            benchmark::RegisterBenchmark(name(screen, engine).c_str(),
                                         [run, engine](benchmark::State& state) { run(state, engine); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    };
    both("open", BM_ScreenOpen);
    for (const Screen& screen : readingScreens())
        both(screen.name, [screen = &screen](benchmark::State& state, Engine engine) { BM_Screen(state, screen, engine); });
    both("invoice_insert_60_lines", [](benchmark::State& state, Engine engine) { BM_ScreenInvoiceSave(state, true, engine); });
    both("invoice_update_60_lines", [](benchmark::State& state, Engine engine) { BM_ScreenInvoiceSave(state, false, engine); });
    return true;
}();

} // namespace
