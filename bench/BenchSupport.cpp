/*
 * Finds or generates the large data file once per run, then hands out fresh copies of it in one
 * temporary folder and opens them in an App. dataFileState caches the outcome on its first call,
 * so the environment check or the slow generation happens only once, and a failure is remembered
 * rather than retried. copyOfDataFile, openApp and openCopy all build on that cached path and on
 * the same temporary folder, which also holds the App's preferences file.
 */
#include "BenchSupport.h"

#include "app/App.h"
#include "generator/DataGenerator.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace KovoBench {

namespace {

QTemporaryDir& temporaryDir()
{
    // The XXXXXX suffix is replaced by random characters, and the folder is made on first use and
    // removed when this static is destroyed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kovo-bench-XXXXXX"));
    return dir;
}

struct DataFileState
{
    bool prepared = false;
    QString path;
    QString error;
};

DataFileState& dataFileState()
{
    static DataFileState state;
    if (state.prepared)
        return state;
    // Set before any work, so a failed generation or a bad KOVO_BENCH_DATAFILE is not retried by
    // later calls; the error stays for dataFileError.
    state.prepared = true;

    const QString given = qEnvironmentVariable("KOVO_BENCH_DATAFILE");
    if (!given.isEmpty()) {
        if (QFileInfo(given).isFile())
            state.path = QFileInfo(given).absoluteFilePath();
        else
            state.error = QStringLiteral("KOVO_BENCH_DATAFILE names no file: ") + given;
        // A given file is used where it lies: nothing is generated, even when the name is wrong.
        return state;
    }
    if (!temporaryDir().isValid()) {
        state.error = QStringLiteral("No temporary folder for the benchmark data file.");
        return state;
    }
    const QString path = temporaryDir().filePath(QStringLiteral("bench-data.kdf"));
    std::fprintf(stderr, "kovo-bench: generating the data file (set KOVO_BENCH_DATAFILE to use an "
                         "existing one)...\n");
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (KovoGenerator::generateDataFile(path, KovoGenerator::Options(), true, &error)) {
        state.path = path;
        std::fprintf(stderr, "kovo-bench: generated %s in %.1f s\n", qPrintable(path),
                     timer.elapsed() / 1000.0);
    } else {
        state.error = QStringLiteral("The data file could not be generated: ") + error;
    }
    return state;
}

} // namespace

QString dataFile()
{
    return dataFileState().path;
}

QString dataFileError()
{
    return dataFileState().error;
}

QString workFolder()
{
    return temporaryDir().path();
}

QString copyOfDataFile(const QString& name)
{
    const QString source = dataFile();
    if (source.isEmpty() || !temporaryDir().isValid())
        return QString();
    const QString copy = temporaryDir().filePath(name);
    // QFile::copy does not overwrite, so a copy left under the same name by an earlier benchmark
    // would make it fail and return an empty path.
    QFile::remove(copy);
    return QFile::copy(source, copy) ? copy : QString();
}

std::unique_ptr<App> openApp(const QString& dataFile)
{
    auto app = std::make_unique<App>(temporaryDir().filePath(QStringLiteral("KovoAcc.Prefs")));
    app->setStartWizardOnEmptyFile(false);
    if (!app->SetmDataFile(dataFile))
        return nullptr;
    return app;
}

std::unique_ptr<App> openCopy(benchmark::State& state, const QString& copy)
{
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(dataFileError()));
        return nullptr;
    }
    // openApp reports no reason of its own, so this fixed message is the only one given for a file
    // that did not open.
    std::unique_ptr<App> app = openApp(copy);
    if (!app)
        state.SkipWithError("The data file did not open.");
    return app;
}

} // namespace KovoBench
