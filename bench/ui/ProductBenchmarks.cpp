// The exchange files and the product history on the large data file: the
// campaign file of the whole calendar, the brochure file of two campaigns,
// and the history of the best-selling product.
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "campaigns/CampaignExchange.h"
#include "data/EncryptionKeys.h"
#include "data/ExchangeFile.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "products/BrochureExchange.h"
#include "products/ProductHistory.h"
#include "products/wProductEntrySpecials.h"
#include "products/wProductHistory.h"
#include "reports/CStyleGridSort.h"

#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTreeWidget>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QList<int> kBrochureCampaigns = {202618, 202701};

// The large file for the benchmarks that only read (exports, history).
std::unique_ptr<App> readingApp(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("products-read.kdf"));
    return KovoBench::openCopy(state, copy);
}

QString exchangeFile(const QString& name)
{
    return QDir(KovoBench::workFolder()).filePath(name);
}

void BM_CampaignExportAll(benchmark::State& state)
{
    const std::unique_ptr<App> app = readingApp(state);
    if (!app)
        return;
    ZRDataSource& data = *App::DataSource();
    const QList<CampaignExchange::CampaignOrder> all = CampaignExchange::ListCampaigns(data, true);
    for (auto _ : state) {
        if (CampaignExchange::ExportFile(data, exchangeFile("all.kdc"), all) != ExchangeFile::Result::Done)
            state.SkipWithError("export failed");
    }
    state.counters["rows"] = static_cast<double>(all.size());
}
BENCHMARK(BM_CampaignExportAll)->Unit(benchmark::kMillisecond);

// Import of the whole calendar into a copy: every row is updated. The
// vacuum that follows an import is measured on its own below.
void BM_CampaignImportAll(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("campaigns-import.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    ZRDataSource& data = *App::DataSource();
    const QString file = exchangeFile("import.kdc");
    CampaignExchange::ExportFile(data, file, CampaignExchange::ListCampaigns(data, true));
    for (auto _ : state) {
        if (CampaignExchange::ImportFile(data, file) != ExchangeFile::Result::Done)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_CampaignImportAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrochureExportTwoCampaigns(benchmark::State& state)
{
    const std::unique_ptr<App> app = readingApp(state);
    if (!app)
        return;
    ZRDataSource& data = *App::DataSource();
    for (auto _ : state) {
        if (BrochureExchange::ExportFile(data, exchangeFile("two.kdb"), kBrochureCampaigns, QString())
            != ExchangeFile::Result::Done)
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_BrochureExportTwoCampaigns)->Unit(benchmark::kMillisecond);

// The engine alone on the export's statements: the new file attached, its
// tables made, the rows copied, committed (the key derivation of the new
// file is most of it).
void BM_BrochureExportStatements(benchmark::State& state)
{
    const std::unique_ptr<App> app = readingApp(state);
    if (!app)
        return;
    ZRDataSource& data = *App::DataSource();
    const QString file = exchangeFile(QStringLiteral("two-raw.kdb"));
    const QStringList statements = BrochureExchange::ExportStatements(kBrochureCampaigns, QString());
    for (auto _ : state) {
        QFile::remove(file);
        ExchangeFile::Attachment attached(data, file, EncryptionKeys::BrochureFileKey());
        data.StartTransaction();
        data.SQLExecute(SchemaScripts::ProdExpstruct());
        for (const QString& sql : statements)
            data.SQLExecute(sql);
        data.Commit();
        if (data.Error())
            state.SkipWithError("export statements failed");
    }
}
BENCHMARK(BM_BrochureExportStatements)->Unit(benchmark::kMillisecond);

// Import of the two campaigns' brochures into a copy (every product and
// special exists), with the vacuum.
void BM_BrochureImportTwoCampaigns(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("brochures-import.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    ZRDataSource& data = *App::DataSource();
    const QString file = exchangeFile("import.kdb");
    BrochureExchange::ExportFile(data, file, kBrochureCampaigns, QString());
    for (auto _ : state) {
        if (BrochureExchange::ImportFile(data, file) != ExchangeFile::Result::Done)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_BrochureImportTwoCampaigns)->Unit(benchmark::kMillisecond)->Iterations(3);

// The vacuum an import runs when it leaves more than a tenth of the file free.
void BM_VacuumAfterImport(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("vacuum.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    for (auto _ : state)
        App::DataSource()->Vacuum();
}
BENCHMARK(BM_VacuumAfterImport)->Unit(benchmark::kMillisecond)->Iterations(2);

// The best seller: the code with the most invoice lines.
qint32 bestSeller()
{
    RecordSet best = App::DataSource()->SQLSelect(QStringLiteral(
        "select prodcode from invoiceitems group by prodcode order by count(*) desc limit 1"));
    return best && !best.atEnd() ? static_cast<qint32>(best.integer(0)) : 0;
}

void BM_ProductHistoryBestSeller(benchmark::State& state)
{
    const std::unique_ptr<App> app = readingApp(state);
    if (!app)
        return;
    const qint32 code = bestSeller();
    int rows = 0;
    for (auto _ : state) {
        auto* window = new wProductHistory(*App::DataSource());
        window->UpdateMultiList({code}, false);
        rows = window->lbProductHistory->RowCount();
        delete window;
    }
    state.counters["code"] = code;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ProductHistoryBestSeller)->Unit(benchmark::kMillisecond);

// The engine alone on the history's statements, every row read: the floor
// of the window's fill (arg 0 both, 1 the blocks, 2 the lines and their
// customers).
void BM_ProductHistoryStatements(benchmark::State& state)
{
    const std::unique_ptr<App> app = readingApp(state);
    if (!app)
        return;
    ZRDataSource& data = *App::DataSource();
    const qint32 code = bestSeller();
    QStringList statements;
    if (state.range(0) != 2)
        statements << ProductHistory::BlocksSql(code, false);
    if (state.range(0) != 1) {
        statements << ProductHistory::LinesSql(code);
        QSet<qint64> customers;
        for (RecordSet rs = data.SQLSelect(ProductHistory::LinesSql(code)); rs && !rs.atEnd(); rs.moveNext())
            customers.insert(rs.integer(1));
        statements << ProductHistory::CustomersSql(customers.values());
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& sql : statements)
            for (RecordSet rs = data.SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
                ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ProductHistoryStatements)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The special with the most items, loaded into the specials form.
void BM_SpecialEdit(benchmark::State& state)
{
    const std::unique_ptr<App> app = readingApp(state);
    if (!app)
        return;
    RecordSet rs = App::DataSource()->SQLSelect(QStringLiteral(
        "select code from specialitems group by code order by count(*) desc limit 1"));
    const qint64 id = rs && !rs.atEnd() ? rs.integer(0) : 0;
    int items = 0;
    for (auto _ : state) {
        auto* form = new wProductEntrySpecials(*App::DataSource());
        form->SpecialEdit(id);
        items = form->lbSaleOneItems->topLevelItemCount() + form->lbSaleTwoItems->topLevelItemCount();
        delete form;
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_SpecialEdit)->Unit(benchmark::kMillisecond);

// List one of the newest campaign on two page ranges.
void BM_SpecialsUpdateListOne(benchmark::State& state)
{
    const std::unique_ptr<App> app = readingApp(state);
    if (!app)
        return;
    RecordSet rs = App::DataSource()->SQLSelect(QStringLiteral("select max(campaign) from products"));
    const QString campaign = rs && !rs.atEnd() ? rs.text(0) : QString();
    wProductEntrySpecials form(*App::DataSource());
    form.eYear->setText(campaign.left(4));
    form.eCampaign->setText(campaign.right(2));
    form.ePageStart->setText(QStringLiteral("4,10"));
    form.ePageEnd->setText(QStringLiteral("5,11"));
    int rows = 0;
    for (auto _ : state) {
        form.UpdateListOne();
        rows = form.lbSaleOneItems->topLevelItemCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SpecialsUpdateListOne)->Unit(benchmark::kMillisecond);

} // namespace
