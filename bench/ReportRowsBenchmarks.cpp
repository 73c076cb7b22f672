// The rows of the printed reports built without a window on the large data
// file, beside the raw engine running the very same statements (read row by
// row, every column as text): the builders should stay within 1.5 times the
// engine. Also a report written to PDF by the command line, timed as the
// whole process (target: under a second of wall time). The report windows
// refilled: kovo-bench-ui.
#include "BenchSupport.h"
#include "ReportCampaigns.h"

#include "data/EncryptionKeys.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "platform/StyleGridModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

using namespace KovoBench;

// A file source that keeps the statements it is asked to select.
class RecordingSource : public ZRDataSource
{
public:
    using ZRDataSource::ZRDataSource;
    RecordSet SQLSelect(const QString& sql) override
    {
        statements << sql;
        return ZRDataSource::SQLSelect(sql);
    }
    QStringList statements;
};

// The report's rows built by its row builder (arg: the report).
void BM_ReportRows(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("reportrows.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    ZRDataSource data(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), copy);
    const auto report = static_cast<Report>(state.range(0));
    const qint32 campaign = campaignFor(data, report);
    int rows = 0;
    for (auto _ : state) {
        StyleGridModel model;
        buildReport(data, report, campaign, model);
        rows = model.RowCount();
    }
    state.counters["campaign"] = campaign;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ReportRows)->DenseRange(DeliveryList, CustomersOrdered)->Unit(benchmark::kMillisecond);

// The statements the builder ran, through the raw engine (arg: the report).
void BM_ReportRowsRawEngine(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("reportrowsraw.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    const auto report = static_cast<Report>(state.range(0));
    QStringList statements;
    {
        RecordingSource recorder(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), copy);
        const qint32 campaign = campaignFor(recorder, report);
        recorder.statements.clear();
        StyleGridModel model;
        buildReport(recorder, report, campaign, model);
        statements = recorder.statements;
        recorder.Close();
    }
    const QByteArray path = copy.toUtf8();
    const QByteArray key = EncryptionKeys::DataFileKey();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_key(db, key.constData(), key.size());
    qint64 values = 0;
    for (auto _ : state) {
        values = 0;
        for (const QString& sql : statements) {
            const QByteArray text = sql.toUtf8();
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
                state.SkipWithError("A statement did not prepare.");
                break;
            }
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int column = 0; column < sqlite3_column_count(statement); ++column)
                    values += sqlite3_column_text(statement, column) != nullptr;
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close_v2(db);
    state.counters["statements"] = statements.size();
    state.counters["values"] = double(values);
}
BENCHMARK(BM_ReportRowsRawEngine)->DenseRange(DeliveryList, CustomersOrdered)->Unit(benchmark::kMillisecond);

// The invoice detail of the busiest campaign written to PDF by the command
// line: start-up, opening the large file, the rows and the pages.
void BM_CommandReportPdf(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("commandpdf.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    qint32 campaign = 0;
    {
        ZRDataSource data(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), copy);
        campaign = campaignFor(data, InvoiceDetail);
        data.Close();
    }
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/kovo-accounts"));
    const QString out = QDir(KovoBench::workFolder()).filePath(QStringLiteral("detail.pdf"));
    const QStringList arguments{QStringLiteral("report"), QStringLiteral("invoice-detail"), QStringLiteral("--campaign"),
                                QString::number(campaign), QStringLiteral("--out"), out, QStringLiteral("--file"), copy};
    for (auto _ : state) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("The command failed.");
            break;
        }
    }
    state.counters["campaign"] = campaign;
}
BENCHMARK(BM_CommandReportPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
