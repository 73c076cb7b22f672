// The postcode list window switched to all 17,000 postcodes of a file the
// size of the postal service's (the import and the lookups: kovo-bench).
#include "AppBench.h"
#include "BenchSupport.h"
#include "PostcodeFile.h"

#include "app/App.h"
#include "postcodes/wPostcodeList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using namespace KovoBench;

// The postcode list switched from one state to all 17,000 rows ("Show" set
// to "All"), as the user does; the window is on screen and painted.
void BM_PostcodeListShowAll17000(benchmark::State& state)
{
    const QString file = QDir(KovoBench::workFolder()).filePath(QStringLiteral("postcode-list.kdf"));
    QFile::remove(file);
    const std::unique_ptr<App> app = KovoBench::openApp(file);
    if (!app || !importPostcodes(App::DataSource())) {
        state.SkipWithError("the postcodes could not be imported");
        return;
    }
    auto* list = new wPostcodeList(*App::DataSource());
    list->resize(560, 480);
    list->show();
    list->UpdateList();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        list->mStateSelect->setCurrentIndex(list->mStateSelect->count() - 1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        list->mStateSelect->setCurrentIndex(0); // "All"
        QCoreApplication::processEvents();
    }
    delete list;
    state.counters["rows"] = kPostcodeLines;
}
BENCHMARK(BM_PostcodeListShowAll17000)->Unit(benchmark::kMillisecond);

} // namespace
