// The product windows on the large data file: the product list (one
// campaign, all campaigns, its campaign menu), the product search, the
// entry form's look-ups and its writes. Targets: one campaign 150 ms with
// the fill, "All" and the all-campaign word filter 100 ms (they read the
// table of quantities sold), the campaign menu
// 50 ms, a nine-campaign word search 100 ms and a code or page search 20 ms,
// auto-fill and the two copy checks 2 ms, a WB copy 100 ms, a bulk save of
// twenty products 300 ms.
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "products/ProductCatalogue.h"
#include "data/SoldSummary.h"
#include "products/wProducts.h"
#include "products/wSelectProduct.h"
#include "reports/CStyleGridSort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<App> productApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("products.kdf"));
    return KovoBench::openCopy(state, copy);
}

// A copy of its own for the benchmarks that write.
std::unique_ptr<App> writingApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("products-write.kdf"));
    return KovoBench::openCopy(state, copy);
}

int integerOf(const QString& sql)
{
    RecordSet rs = App::DataSource()->SQLSelect(sql);
    return rs && !rs.atEnd() ? int(rs.integer(0)) : 0;
}

// The campaign with the most products.
int fullestCampaign()
{
    return integerOf(QStringLiteral("select campaign from products group by campaign order by count(*) desc limit 1"));
}

// The campaign with the most WB products, whose next campaign would copy them.
int fullestWBCampaign()
{
    return integerOf(QStringLiteral(
        "select campaign from products where brochure='WB' group by campaign order by count(*) desc limit 1"));
}

// A product list on a campaign (0: All), filled once per iteration.
void listBenchmark(benchmark::State& state, bool all, bool onlySold, const QString& words)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    wProducts list(&App::DataSource);
    list.BuildCampaignMenu();
    list.mPauseUpdate = true;
    list.mCampaign->setCurrentIndex(all ? 0 : list.mCampaign->findData(fullestCampaign()));
    list.mPauseUpdate = false;
    list.eDescription->setText(words);
    for (auto _ : state) {
        list.cOnlySold->setChecked(onlySold);
        list.UpdateProductList();
    }
    state.counters["rows"] = list.lbProducts->RowCount();
}

void BM_ProductListOneCampaign(benchmark::State& state)
{
    listBenchmark(state, false, false, QString());
}
BENCHMARK(BM_ProductListOneCampaign)->Unit(benchmark::kMillisecond);

void BM_ProductListOneCampaignSold(benchmark::State& state)
{
    listBenchmark(state, false, true, QString());
}
BENCHMARK(BM_ProductListOneCampaignSold)->Unit(benchmark::kMillisecond);

// The engine alone on the one-campaign list's statement, every row read.
void BM_ProductListOneCampaignStatement(benchmark::State& state)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    ProductCatalogue::ListQuery query;
    query.campaign = fullestCampaign();
    query.withSpecials = true;
    query.onlySold = false;
    query.soldSummary = SoldSummary::Present(*App::DataSource());
    const QString sql = ProductCatalogue::ProductListSql(*App::DataSource(), query);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (RecordSet rs = App::DataSource()->SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
            ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ProductListOneCampaignStatement)->Unit(benchmark::kMillisecond);

void BM_ProductListAllSold(benchmark::State& state)
{
    listBenchmark(state, true, true, QString());
}
BENCHMARK(BM_ProductListAllSold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProductListAllUnsold(benchmark::State& state)
{
    listBenchmark(state, true, false, QString());
}
BENCHMARK(BM_ProductListAllUnsold)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine alone on "All" with the unsold products, every row read: from
// the table of quantities sold, and grouped from the lines as before it.
void allUnsoldStatement(benchmark::State& state, bool soldSummary)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    ProductCatalogue::ListQuery query;
    query.onlySold = false;
    query.soldSummary = soldSummary;
    const QString sql = ProductCatalogue::ProductListSql(*App::DataSource(), query);
    int rows = 0;
    for (auto _ : state) {
        RecordSet rs = App::DataSource()->SQLSelect(sql);
        rows = 0;
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_ProductListAllUnsoldStatement(benchmark::State& state)
{
    allUnsoldStatement(state, true);
}
BENCHMARK(BM_ProductListAllUnsoldStatement)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProductListAllUnsoldGrouped(benchmark::State& state)
{
    allUnsoldStatement(state, false);
}
BENCHMARK(BM_ProductListAllUnsoldGrouped)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProductListAllWords(benchmark::State& state)
{
    listBenchmark(state, true, true, QStringLiteral("cream"));
}
BENCHMARK(BM_ProductListAllWords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProductListCampaignMenu(benchmark::State& state)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    wProducts list(&App::DataSource);
    for (auto _ : state)
        list.BuildCampaignMenu();
    state.counters["campaigns"] = list.mCampaign->count();
}
BENCHMARK(BM_ProductListCampaignMenu)->Unit(benchmark::kMillisecond);

// The menu's statement alone in the engine: arg 0 a pass over every product
// row (as it was read before), 1 the hop through the index of campaigns.
void BM_ProductListCampaignStatement(benchmark::State& state)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    const QString sql =
        state.range(0) == 0 ? QStringLiteral("select distinct(p.campaign) as campaign from products p order by 1 desc")
                            : ProductCatalogue::ProductCampaignsStatement();
    int campaigns = 0;
    for (auto _ : state)
        campaigns = App::DataSource()->SQLSelect(sql).recordCount();
    state.counters["campaigns"] = campaigns;
}
BENCHMARK(BM_ProductListCampaignStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The search as the entry form runs it (nine campaigns), or as the invoice
// editor does (two campaigns, with specials).
void searchBenchmark(benchmark::State& state, bool entryForm, const ProductCatalogue::Filters& filters)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    ProductCatalogue::SearchQuery query;
    query.filters = filters;
    query.nineCampaigns = entryForm;
    query.upTo = ProductCatalogue::CalendarCampaignAfter(*App::DataSource(), kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource()), 3);
    query.current = fullestCampaign();
    query.previous = ProductCatalogue::CampaignBefore(*App::DataSource(), query.current, 1);
    query.withSpecials = !entryForm;
    const QString sql = ProductCatalogue::ProductSearchSql(*App::DataSource(), query);
    qint64 rows = 0;
    for (auto _ : state) {
        RecordSet rs = App::DataSource()->SQLSelect(sql);
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_ProductSearchNineByWords(benchmark::State& state)
{
    searchBenchmark(state, true, {QString(), QString(), QString(), QStringLiteral("cream")});
}
BENCHMARK(BM_ProductSearchNineByWords)->Unit(benchmark::kMillisecond);

void BM_ProductSearchNineByCode(benchmark::State& state)
{
    const std::unique_ptr<App> app = productApp(state);
    // A code of the current campaign, found in several of the nine.
    const QString code = app ? QString::number(integerOf(QStringLiteral("select prodcode from products where campaign=%1 "
                                                                        "order by prodcode limit 1")
                                                             .arg(kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource()))))
                             : QString();
    searchBenchmark(state, true, {QString(), QString(), code, QString()});
}
BENCHMARK(BM_ProductSearchNineByCode)->Unit(benchmark::kMillisecond);

void BM_ProductSearchNineByPage(benchmark::State& state)
{
    searchBenchmark(state, true, {QStringLiteral("KC"), QStringLiteral("12"), QString(), QString()});
}
BENCHMARK(BM_ProductSearchNineByPage)->Unit(benchmark::kMillisecond);

void BM_ProductSearchInvoiceByWords(benchmark::State& state)
{
    searchBenchmark(state, false, {QString(), QString(), QString(), QStringLiteral("cream")});
}
BENCHMARK(BM_ProductSearchInvoiceByWords)->Unit(benchmark::kMillisecond);

// The search window of the invoice editor filled by a word search; the
// statement alone is BM_ProductSearchInvoiceByWords.
void BM_ProductSearchInvoiceByWordsWindow(benchmark::State& state)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    wSelectProduct search(*App::DataSource());
    search.mCurrentCampaign = fullestCampaign();
    search.mPreviousCampaign = ProductCatalogue::CampaignBefore(*App::DataSource(), search.mCurrentCampaign, 1);
    search.eDescription->setText(QStringLiteral("cream"));
    for (auto _ : state)
        search.FindProducts();
    state.counters["rows"] = search.lbCurrent->RowCount();
}
BENCHMARK(BM_ProductSearchInvoiceByWordsWindow)->Unit(benchmark::kMillisecond);

void BM_ProductSearchInvoiceByPage(benchmark::State& state)
{
    searchBenchmark(state, false, {QString(), QStringLiteral("12"), QString(), QString()});
}
BENCHMARK(BM_ProductSearchInvoiceByPage)->Unit(benchmark::kMillisecond);

// What a typed code costs the entry form: the auto-fill look-up twelve
// campaigns back, then the two copy checks of the menus.
void BM_ProductEntryAutoFill(benchmark::State& state)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    const int campaign = fullestCampaign();
    const qint64 code = integerOf(QStringLiteral("select prodcode from products where campaign=%1 limit 1").arg(campaign));
    for (auto _ : state) {
        const int from = ProductCatalogue::CampaignBefore(*App::DataSource(), campaign, 12);
        benchmark::DoNotOptimize(ProductCatalogue::NewestProductSince(*App::DataSource(), code, from));
    }
}
BENCHMARK(BM_ProductEntryAutoFill)->Unit(benchmark::kMicrosecond);

void BM_ProductEntryCopyChecks(benchmark::State& state)
{
    const std::unique_ptr<App> app = productApp(state);
    if (!app)
        return;
    const int campaign = ProductCatalogue::CalendarCampaignAfter(*App::DataSource(), fullestWBCampaign(), 1);
    for (auto _ : state) {
        const int previous = ProductCatalogue::CalendarCampaignBefore(*App::DataSource(), campaign, 1);
        benchmark::DoNotOptimize(ProductCatalogue::BrochureCount(*App::DataSource(), previous, QStringLiteral("WB")));
        benchmark::DoNotOptimize(ProductCatalogue::BrochureCount(*App::DataSource(), previous, QStringLiteral("CL")));
    }
}
BENCHMARK(BM_ProductEntryCopyChecks)->Unit(benchmark::kMicrosecond);

void BM_ProductEntryDuplicateWB(benchmark::State& state)
{
    const std::unique_ptr<App> app = writingApp(state);
    if (!app)
        return;
    const int from = fullestWBCampaign();
    constexpr int kTarget = 209901; // a campaign no file holds
    ZRDataSource& data = *App::DataSource();
    for (auto _ : state) {
        if (!ProductCatalogue::DuplicateBrochure(*App::DataSource(), QStringLiteral("WB"), from, kTarget))
            state.SkipWithError("The copy failed.");
        state.PauseTiming();
        data.ExecuteInTransaction({QStringLiteral("delete from products where campaign=%1").arg(kTarget)});
        state.ResumeTiming();
    }
    state.counters["rows"] = ProductCatalogue::BrochureCount(*App::DataSource(), from, QStringLiteral("WB"));
}
BENCHMARK(BM_ProductEntryDuplicateWB)->Unit(benchmark::kMillisecond);

void BM_ProductBulkSaveTwenty(benchmark::State& state)
{
    const std::unique_ptr<App> app = writingApp(state);
    if (!app)
        return;
    constexpr int kTarget = 209902;
    ZRDataSource& data = *App::DataSource();
    ProductCatalogue::Product product;
    product.campaign = kTarget;
    product.brochure = QStringLiteral("KC");
    product.page = 12;
    product.description = QStringLiteral("Kid's cotton tee");
    product.price = 1234.5;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            product.code = 900000 + i;
            product.shade = QStringLiteral("Shade %1").arg(i);
            if (ProductCatalogue::Save(*App::DataSource(), product) != ProductCatalogue::SaveResult::Saved)
                state.SkipWithError("A save failed.");
        }
        state.PauseTiming();
        data.ExecuteInTransaction({QStringLiteral("delete from products where campaign=%1").arg(kTarget)});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProductBulkSaveTwenty)->Unit(benchmark::kMillisecond);

} // namespace
