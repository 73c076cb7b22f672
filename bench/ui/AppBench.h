#pragma once

#include <QString>
#include <memory>

class App;
namespace benchmark {
class State;
}

// What the window benchmarks add: applications that open the data file.
namespace KovoBench {

// An application with a private preferences file in the work folder and the
// given data file open; null when the file did not open. At most one App
// exists at a time.
std::unique_ptr<App> openApp(const QString& dataFile);

// openApp on a copy made by copyOfDataFile; null, with the benchmark skipped
// and the reason given, when there is no copy (an empty path) or it did not
// open.
std::unique_ptr<App> openCopy(benchmark::State& state, const QString& copy);

} // namespace KovoBench
