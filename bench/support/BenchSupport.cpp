#include "BenchSupport.h"

#include "data/CustomerProducts.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "generator/DataGenerator.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace KovoBench {

namespace {

QTemporaryDir& temporaryDir()
{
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
    state.prepared = true;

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
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}

qint64 customerWithInvoices(ZRDataSource& data, bool most)
{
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
    data->Close();
    return copy;
}

qint32 addLongInvoice(ZRDataSource& data, int lines)
{
    const qint32 campaign = busiestCampaign(data);
    RecordSet rs = data.SQLSelect(QStringLiteral("select custid from invoices where campaign=%1 limit 1").arg(campaign));
    if (!rs || rs.atEnd())
        return 0;
    const qint64 customer = rs.integer(0);
    if (!data.ExecuteInTransaction({QStringLiteral("insert into invoices (custid,campaign,ordernumber,orderdate,deliverydue)"
                                                   " values (%1,%2,1,'2026-03-07 14:05:00','2026-03-21')")
                                        .arg(customer)
                                        .arg(campaign)}))
        return 0;
    rs = data.SQLSelect(QStringLiteral("select max(id) from invoices"));
    const qint32 invoice = rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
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
    for (int i = 1; i < *argc; ++i)
        listing = listing || std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0;

    benchmark::Initialize(argc, argv);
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
    if (!listing && dataFile().isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                     qPrintable(dataFileError()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace KovoBench
