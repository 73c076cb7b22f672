#pragma once

#include <QString>
#include <memory>

class App;
namespace benchmark {
class State;
}

// What the benchmark files share: the large data file and applications that
// open it. Every benchmark works on its own copy of the file, so that the
// file given in KOVO_BENCH_DATAFILE is never changed.
namespace KovoBench {

// The large data file: the one named by KOVO_BENCH_DATAFILE, or else one
// generated at full scale into the run's temporary folder the first time
// this is called (main calls it before any benchmark runs). Empty when there
// is none; dataFileError() then says why.
QString dataFile();
QString dataFileError();

// The run's temporary folder (removed when the program ends).
QString workFolder();

// A fresh copy of the data file in the work folder under the given name;
// empty when it could not be made.
QString copyOfDataFile(const QString& name);

// An application with a private preferences file in the work folder and the
// given data file open; null when the file did not open. At most one App
// exists at a time.
std::unique_ptr<App> openApp(const QString& dataFile);

// openApp on a copy made by copyOfDataFile; null, with the benchmark skipped
// and the reason given, when there is no copy (an empty path) or it did not
// open.
std::unique_ptr<App> openCopy(benchmark::State& state, const QString& copy);

} // namespace KovoBench
