// Opening the large data file: the key derivation of the encrypted file and
// the schema check, as at every start of the program; and the engine's own
// open of the same file for comparison (target: the App's open within 1.2
// times the engine's).
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/EncryptionKeys.h"
#include "platform/VectorState.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

void BM_OpenDataFile(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("open.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<App> app = KovoBench::openApp(copy);
        if (!app) {
            state.SkipWithError("The data file did not open.");
            break;
        }
        benchmark::DoNotOptimize(app.get());
    }
}
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMillisecond);

// The engine alone: open, key, first read (where the key is derived), close,
// in this process that has started the GUI; with the vector state as the GUI
// left it, or cleared first as the file engine does.
void BM_OpenDataFileRawEngine(benchmark::State& state, bool clearVectorState)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("open-raw.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    const QByteArray path = QFile::encodeName(copy);
    const QByteArray key = EncryptionKeys::DataFileKey();
    for (auto _ : state) {
        if (clearVectorState)
            VectorState::ClearUpperHalves();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, key.constData(), key.size());
        if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("The data file did not open.");
        sqlite3_close_v2(db);
    }
}
BENCHMARK_CAPTURE(BM_OpenDataFileRawEngine, as_left_by_the_gui, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDataFileRawEngine, vector_state_cleared, true)->Unit(benchmark::kMillisecond);

} // namespace
