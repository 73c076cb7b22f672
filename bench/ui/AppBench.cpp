/*
 * Opens an App on a data file for the window benchmarks. openApp uses a private preferences file
 * and keeps an empty file from starting the wizard. openCopy skips the benchmark with a reason
 * when the copy path is empty or will not open.
 */
#include "AppBench.h"

#include "BenchSupport.h"
#include "app/App.h"

#include <benchmark/benchmark.h>

#include <QDir>

namespace KovoBench {

std::unique_ptr<App> openApp(const QString& dataFile)
{
    auto app = std::make_unique<App>(QDir(workFolder()).filePath(QStringLiteral("KovoAcc.Prefs")));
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
    std::unique_ptr<App> app = openApp(copy);
    if (!app)
        state.SkipWithError("The data file did not open.");
    return app;
}

} // namespace KovoBench
