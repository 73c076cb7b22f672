// The delivery list written by the command line, timed as the whole process
// a scheduled job starts: start-up, opening the large file, the rows and the
// CSV file (target: under a second of wall time).
#include "BenchSupport.h"

#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/kovo-accounts"));
}

QString latestCampaign(const QString& file)
{
    std::unique_ptr<ZRDataSource> data = DataFile::Open(file, EncryptionKeys::DataFileKey());
    const RecordSet rs = data ? data->SQLSelect(QStringLiteral("select max(campaign) from invoices")) : RecordSet();
    return rs && !rs.atEnd() ? rs.text(0) : QString();
}

void BM_CommandDeliveryList(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("command.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    const QString campaign = latestCampaign(copy);
    const QString out = QDir(KovoBench::workFolder()).filePath(QStringLiteral("delivery.csv"));
    const QStringList arguments{QStringLiteral("report"), QStringLiteral("delivery-list"), QStringLiteral("--campaign"),
                                campaign, QStringLiteral("--out"), out, QStringLiteral("--file"), copy};
    for (auto _ : state) {
        QProcess process;
        process.start(program(), arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("The command failed.");
            break;
        }
    }
}
BENCHMARK(BM_CommandDeliveryList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
