/*
 * Prepares the data the benchmarks share and cleans it up at the end. There is one large data file
 * per run, taken from KOVO_BENCH_DATAFILE or generated into a temporary folder, which each
 * benchmark copies under its own name and opens through DataFile. There is also an optional
 * PostgreSQL database per process, filled once from a copy of that file and cloned by template for
 * benchmarks that write. Both are prepared lazily and stored in function-local statics, so the
 * first caller pays for the work and later callers read the stored path or error. start must come
 * before the Qt application is made and run after it; run drops every database recorded in the
 * server state, newest first, once the benchmarks have ended.
 */
#include "BenchSupport.h"

#include "data/CustomerProducts.h"
#include "data/DataCopy.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ServerDatabase.h"
#include "data/ZRDataSource.h"
#include "generator/DataGenerator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace KovoBench {

namespace {

// Created on first use and destroyed with the other statics at exit, when QTemporaryDir removes it
// together with every copy made inside it; isValid is false when the folder could not be made.
QTemporaryDir& temporaryDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kovo-bench-XXXXXX"));
    return dir;
}

// Holds the result of the single preparation of the data file: when path is empty, error is
// non-empty and says why.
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
    // Set before any work is done, so a failed preparation is never retried and every later call
    // returns the same error.
    state.prepared = true;

    // A given file is used where it lies, not copied here; benchmarks reach it only through
    // copyOfDataFile.
    const QString given = qEnvironmentVariable("KOVO_BENCH_DATAFILE");
    if (!given.isEmpty()) {
        if (QFileInfo(given).isFile())
            state.path = QFileInfo(given).absoluteFilePath();
        else
            state.error = QStringLiteral("KOVO_BENCH_DATAFILE names no file: ") + given;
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
    // Generation happens only when no file was given, and at most once per process because of the
    // prepared flag.
    if (KovoGenerator::generateDataFile(path, KovoGenerator::Options(), true, &error)) {
        state.path = path;
        std::fprintf(stderr, "kovo-bench: generated %s in %.1f s\n", qPrintable(path),
                     timer.elapsed() / 1000.0);
    } else {
        state.error = QStringLiteral("The data file could not be generated: ") + error;
    }
    return state;
}

// Where the server is: the KOVO_PG_* variables of scripts/with-postgres.sh
// where set; what they leave empty is left to libpq (PG*, ~/.pgpass).
ServerConnection givenServer()
{
    // Unset variables give empty strings, and an unset or non-numeric port gives 0.
    ServerConnection connection;
    connection.host = qEnvironmentVariable("KOVO_PG_HOST");
    connection.port = qEnvironmentVariableIntValue("KOVO_PG_PORT");
    connection.database = qEnvironmentVariable("KOVO_PG_DATABASE");
    connection.user = qEnvironmentVariable("KOVO_PG_USER");
    connection.sslMode.clear();
    return connection;
}

// created keeps databases in the order they were made, which run walks backwards when it drops
// them.
struct ServerState
{
    bool prepared = false;
    ServerConnection connection; // the run's own database
    QStringList created;         // it and the copies made of it
    QString error;
};

std::unique_ptr<ZRDataSource> connectTo(const ServerConnection& connection, QString* error)
{
    // The error is written only when the connection failed and a place for it was passed; a server
    // that wants a password gets a hint instead of the driver's own message.
    ServerDatabase::Connection server = ServerDatabase::Connect(connection);
    if (!server.source && error)
        *error = server.needsPassword ? QStringLiteral("The server asks for a password: give it in PGPASSWORD "
                                                       "or ~/.pgpass.")
                                      : server.error;
    return std::move(server.source);
}

// create/drop database refuse to run inside a transaction: these run on a
// connection of their own that commits each statement.
bool runOnMaintenanceConnection(const QString& sql, QString* error)
{
    // Each call opens a connection of its own to the database the environment names, not to the
    // run's database, which could not be dropped or used as a template while connected.
    std::unique_ptr<ZRDataSource> maintenance = connectTo(givenServer(), error);
    if (!maintenance)
        return false;
    maintenance->setAutoCommit(true);
    maintenance->SQLExecute(sql);
    if (maintenance->Error()) {
        *error = maintenance->ErrorMessage();
        return false;
    }
    return true;
}

// The run's database as it stands, made or not.
ServerState& serverRecord()
{
    // run reads this without going through serverState, so that a run that never used the server
    // does not create a database just to drop it at exit.
    static ServerState state;
    return state;
}

// The run's database, made and filled the first time.
ServerState& serverState()
{
    ServerState& state = serverRecord();
    if (state.prepared)
        return state;
    state.prepared = true;
    if (!serverWanted()) {
        state.error = QStringLiteral("No server: set KOVO_BENCH_SERVER=1.");
        return state;
    }
    if (dataFile().isEmpty()) {
        state.error = dataFileError();
        return state;
    }
    state.connection = givenServer();
    // Named after the process id, so that runs side by side on one server do not collide: pid 4321
    // gives kovo_bench_4321.
    state.connection.database = QStringLiteral("kovo_bench_%1").arg(QCoreApplication::applicationPid());
    if (!runOnMaintenanceConnection(QStringLiteral("create database ") + state.connection.database, &state.error))
        return state;
    // Recorded as soon as it exists, so that it is dropped at exit even when filling it fails
    // below.
    state.created << state.connection.database;

    std::fprintf(stderr, "kovo-bench: copying the data file into the server database %s...\n",
                 qPrintable(state.connection.database));
    QElapsedTimer timer;
    timer.start();
    // Filled from a copy, so the given data file is not opened for writing.
    const QString copy = copyOfDataFile(QStringLiteral("server-source.kdf"));
    std::unique_ptr<ZRDataSource> file = copy.isEmpty() ? nullptr : openData(copy);
    std::unique_ptr<ZRDataSource> server = connectTo(state.connection, &state.error);
    if (!file) {
        state.error = QStringLiteral("The data file did not open for the copy to the server.");
        return state;
    }
    if (!server || !DataCopy::FileToServer(*file, *server, {}, &state.error)
        || !ServerDatabase::Prepare(*server, &state.error)) {
        // Keeps the message from the copy or preparation step; the general one covers a failure
        // that left none.
        if (state.error.isEmpty())
            state.error = QStringLiteral("The server database could not be filled.");
        return state;
    }
    server->Close();
    file->Close();
    // The copy is closed and deleted once the server holds the rows; its only use is this fill.
    QFile::remove(copy);
    std::fprintf(stderr, "kovo-bench: copied in %.1f s\n", timer.elapsed() / 1000.0);
    return state;
}

} // namespace

const char* engineName(Engine engine)
{
    // Any engine other than File reads as "server".
    return engine == Engine::File ? "file" : "server";
}

bool serverWanted()
{
    // Only the exact value "1" turns the server on; any other value, including "true", leaves it
    // off.
    return qEnvironmentVariable("KOVO_BENCH_SERVER") == QLatin1String("1");
}

std::unique_ptr<ZRDataSource> openServer(benchmark::State& state)
{
    ServerState& server = serverState();
    // After a failed preparation every server benchmark is skipped with the same stored error.
    if (!server.error.isEmpty()) {
        state.SkipWithError(qPrintable(server.error));
        return nullptr;
    }
    QString error;
    std::unique_ptr<ZRDataSource> data = connectTo(server.connection, &error);
    if (!data)
        state.SkipWithError(qPrintable(error));
    return data;
}

std::unique_ptr<ZRDataSource> openServerCopy(benchmark::State& state, const QString& name)
{
    ServerState& server = serverState();
    if (!server.error.isEmpty()) {
        state.SkipWithError(qPrintable(server.error));
        return nullptr;
    }
    ServerConnection copy = server.connection;
    // Named after the run's database and the caller's name, e.g. kovo_bench_4321_orders; dropping
    // it first lets a name that is used twice in one run start again from the template.
    copy.database = server.connection.database + QLatin1Char('_') + name;
    QString error;
    const bool made = runOnMaintenanceConnection(QStringLiteral("drop database if exists %1").arg(copy.database), &error)
                      && runOnMaintenanceConnection(
                          QStringLiteral("create database %1 template %2").arg(copy.database, server.connection.database),
                          &error);
    // The contains check stops a reused name from being dropped twice at exit.
    if (made && !server.created.contains(copy.database))
        server.created << copy.database;
    std::unique_ptr<ZRDataSource> data = made ? connectTo(copy, &error) : nullptr;
    if (!data)
        state.SkipWithError(qPrintable(error));
    return data;
}

// Only server sources get a stat path, built from the backend pid; other sources leave it empty,
// so seconds() counts this process alone. The call to seconds() sets m_Readable for seesServer.
EngineClock::EngineClock(ZRDataSource& data)
{
    if (data.SourceType() != ZRDataSource::ServerSource)
        return;
    RecordSet rs = data.SQLSelect(QStringLiteral("select pg_backend_pid()"));
    if (!rs || rs.atEnd())
        return;
    m_ServerStat = QStringLiteral("/proc/%1/stat").arg(rs.integer(0));
    seconds();
}

double EngineClock::processSeconds()
{
    timespec now{};
    // Counts the CPU time of every thread of this process, not wall time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double EngineClock::seconds() const
{
    double total = processSeconds();
    if (m_ServerStat.isEmpty())
        return total;
    QFile stat(m_ServerStat);
    const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    // pid (comm) state ...: utime and stime are the 12th and 13th fields
    // after the command's closing parenthesis.
    const qsizetype close = line.lastIndexOf(')');
    // Splitting after ") " starts the list at the state field, so utime and stime fall at indexes
    // 11 and 12; searching for the last parenthesis keeps a command name with spaces from shifting
    // them.
    const QList<QByteArray> fields = close > 0 ? line.mid(close + 2).split(' ') : QList<QByteArray>();
    // Fewer than 13 fields, an unreadable file, or a pid that names no local postgres process all
    // count as unreadable.
    m_Readable = fields.size() > 12 && line.contains("postgres");
    if (m_Readable)
        total += double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    return total;
}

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
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    return QFile::copy(source, copy) ? copy : QString();
}

std::unique_ptr<ZRDataSource> openData(const QString& dataFile)
{
    return DataFile::Open(dataFile, EncryptionKeys::DataFileKey());
}

std::unique_ptr<ZRDataSource> openDataCopy(benchmark::State& state, const QString& copy)
{
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(dataFileError()));
        return nullptr;
    }
    std::unique_ptr<ZRDataSource> data = openData(copy);
    if (!data)
        state.SkipWithError("The data file did not open.");
    return data;
}

qint32 busiestCampaign(ZRDataSource& data)
{
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select campaign from invoices group by campaign order by count(*) desc limit 1"));
    // Gives 0 when there are no invoices.
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}

qint64 customerWithInvoices(ZRDataSource& data, bool most)
{
    // The median case sorts active customers by invoice count and skips half of the distinct
    // customers: with 1000 of them it returns the 501st.
    const QString sql = most ? QStringLiteral("select custid from invoices i join customers c on c.id=i.custid "
                                              "where c.active='true' group by custid order by count(*) desc limit 1")
                             : QStringLiteral("select custid from (select custid, count(*) as n from invoices i "
                                              "join customers c on c.id=i.custid where c.active='true' group by "
                                              "custid order by n) limit 1 offset (select count(distinct custid) "
                                              "from invoices)/2");
    RecordSet rs = data.SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

bool keepCustomerProducts(ZRDataSource& data, bool present)
{
    if (!present)
        return data.ExecuteInTransaction(CustomerProducts::RemoveStatements());
    // A table that is already present is kept as it is; it is rebuilt only when it is missing.
    return CustomerProducts::Present(data) || CustomerProducts::Rebuild(data);
}

QString copyWithoutCustomerProducts(const QString& name)
{
    const QString copy = copyOfDataFile(name);
    if (copy.isEmpty())
        return copy;
    std::unique_ptr<ZRDataSource> data = openData(copy);
    if (!data || !keepCustomerProducts(*data, false))
        return QString();
    // The file is closed before the path is returned, so that the benchmark opens it afresh.
    data->Close();
    return copy;
}

qint32 addLongInvoice(ZRDataSource& data, int lines)
{
    const qint32 campaign = busiestCampaign(data);
    // Gives 0 when the busiest campaign has no invoices, including when there are none at all.
    RecordSet rs = data.SQLSelect(QStringLiteral("select custid from invoices where campaign=%1 limit 1").arg(campaign));
    if (!rs || rs.atEnd())
        return 0;
    const qint64 customer = rs.integer(0);
    if (!data.ExecuteInTransaction({QStringLiteral("insert into invoices (custid,campaign,ordernumber,orderdate,deliverydue)"
                                                   " values (%1,%2,1,'2026-03-07 14:05:00','2026-03-21')")
                                        .arg(customer)
                                        .arg(campaign)}))
        return 0;
    // The new invoice's id is read back as the largest id in the table.
    rs = data.SQLSelect(QStringLiteral("select max(id) from invoices"));
    const qint32 invoice = rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
    // Takes the first `lines` priced products of the campaign by product code, so a campaign with
    // fewer priced products yields a shorter invoice.
    const bool added = data.ExecuteInTransaction(
        {QStringLiteral("insert into invoiceitems (invid,ordered,brochure,campaign,qty,prodcode,price,ttlprice)"
                        " select %1,'2026-03-07 14:05:00',brochure,campaign,2,prodcode,price,2*price from products"
                        " where campaign=%2 and price is not null order by prodcode limit %3")
             .arg(invoice)
             .arg(campaign)
             .arg(lines)});
    return added ? invoice : 0;
}

bool start(int* argc, char** argv)
{
    bool listing = false;
    // Checked before Initialize, which removes the flags it recognizes from argv; comparing the
    // first 22 characters also matches "--benchmark_list_tests=true".
    for (int i = 1; i < *argc; ++i)
        listing = listing || std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0;

    benchmark::Initialize(argc, argv);
    // Windows then open without a display, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep the user's own preferences and documents out of reach.
    const QString home = workFolder();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    return listing;
}

int run(int* argc, char** argv, bool listing)
{
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return 1;
    // Calling dataFile here generates the file before any benchmark is timed; when it is missing,
    // the benchmarks still run and skip themselves with the same reason.
    if (!listing && dataFile().isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                     qPrintable(dataFileError()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The copies first: a database is not dropped while another is made from it.
    const QStringList created = serverRecord().created;
    for (auto database = created.crbegin(); database != created.crend(); ++database) {
        QString error;
        // force ends any sessions that are still connected, so that a leftover connection does not
        // block the drop.
        if (!runOnMaintenanceConnection(QStringLiteral("drop database if exists %1 with (force)").arg(*database), &error))
            std::fprintf(stderr, "kovo-bench: the database %s was not dropped: %s\n", qPrintable(*database),
                         qPrintable(error));
    }
    return 0;
}

} // namespace KovoBench
