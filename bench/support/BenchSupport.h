#pragma once

#include <QString>
#include <memory>

class ZRDataSource;
namespace benchmark {
class State;
}

// What the benchmark files of both programs share: the large data file and
// opening it. Every benchmark works on its own copy of the file, so that the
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

// The data file opened and readied as the program opens it (DataFile);
// null when it did not open.
std::unique_ptr<ZRDataSource> openData(const QString& dataFile);

// openData on a copy made by copyOfDataFile; null, with the benchmark
// skipped and the reason given, when there is no copy (an empty path) or it
// did not open.
std::unique_ptr<ZRDataSource> openDataCopy(benchmark::State& state, const QString& copy);

// What benchmarks of both programs look up on the large file: the campaign
// with the most invoices (0 when there is none), and the active customer
// with the most invoices, or a typical one (the median) when not most.
qint32 busiestCampaign(ZRDataSource& data);
qint64 customerWithInvoices(ZRDataSource& data, bool most);

// The table of customers' products dropped (present false), as before the
// table, or built when missing; false when that failed.
bool keepCustomerProducts(ZRDataSource& data, bool present);
// A fresh copy of the data file as a program without the table of
// customers' products left it; empty when it could not be made.
QString copyWithoutCustomerProducts(const QString& name);

// A new invoice of `lines` lines (products of the busiest campaign, two of
// each) for one of that campaign's customers; its id, 0 when it could not be
// made.
qint32 addLongInvoice(ZRDataSource& data, int lines);

// The engine a benchmark runs on: the data file, or a server database that
// holds the same rows. The server is used when KOVO_BENCH_SERVER is 1; it is
// reached through KOVO_PG_HOST, KOVO_PG_PORT, KOVO_PG_USER and
// KOVO_PG_DATABASE where set (scripts/with-postgres.sh sets them), else
// through libpq's own PG* variables and ~/.pgpass. The run makes a database
// of its own there, fills it once from the data file (DataCopy, which
// analyzes the tables) and drops it, and the copies made of it, when the run
// ends.
enum class Engine { File, Server };
const char* engineName(Engine engine);
bool serverWanted();

// A new connection to the run's server database (readied once, when it was
// filled); null, with the benchmark skipped and
// the reason given, when there is none.
std::unique_ptr<ZRDataSource> openServer(benchmark::State& state);
// A connection to a fresh copy of the run's server database (made anew by
// each call, from the run's database as a template), for benchmarks that
// write; null, with the benchmark skipped, when it could not be made.
std::unique_ptr<ZRDataSource> openServerCopy(benchmark::State& state, const QString& name);

// The time a benchmark spends on its engine: this process's CPU time and, on
// a server on this machine, the CPU time of the server process that serves
// the connection, so that the server's share of the work counts as the
// file engine's does (it runs inside this process). Read per iteration for
// Google Benchmark's manual time; the server's clock ticks in hundredths of
// a second, so single iterations are coarse but their sum is exact.
class EngineClock
{
public:
    explicit EngineClock(ZRDataSource& data);
    double seconds() const;
    static double processSeconds();
    // Whether the server process could be read (false: its CPU is missing).
    bool seesServer() const { return m_ServerStat.isEmpty() || m_Readable; }

private:
    QString m_ServerStat; // /proc/<pid>/stat of the server process, or empty
    mutable bool m_Readable = false;
};

// The two halves of a benchmark program's main, around the Qt application
// it makes (a QGuiApplication for the queries, a QApplication for windows):
// start takes the benchmark options and keeps the user's own files out of
// reach, and says whether the benchmarks are only listed; run makes the data
// file (so its generation is never part of a measurement) and runs them.
bool start(int* argc, char** argv);
int run(int* argc, char** argv, bool listing);

} // namespace KovoBench
