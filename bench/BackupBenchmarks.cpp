// Automatic backups of the large data file: the whole backup (byte copy with the
// file closed, check of the copy, rename, rotation), which must stay under 2 s because the
// program waits for it at quit; and reading what a backup holds, as the
// restore window does for each backup it lists.
#include "BenchSupport.h"

#include "backups/BackupCheck.h"
#include "backups/Backups.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"

#include <QDateTime>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {

void BM_BackupOfDataFile(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("backup.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    ZRDataSource source(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), copy);
    BackupSettings settings;
    settings.folder = QDir(KovoBench::workFolder()).filePath(QStringLiteral("backups"));
    QDateTime now(QDate(2026, 1, 1), QTime(9, 0));
    for (auto _ : state) {
        const BackupOutcome outcome = MakeBackup(source, EncryptionKeys::DataFileKey(), settings, now);
        if (!outcome.made) {
            state.SkipWithError(qPrintable(outcome.failure));
            break;
        }
        now = now.addDays(1);
    }
}
BENCHMARK(BM_BackupOfDataFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadBackupContents(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("contents.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    for (auto _ : state) {
        const BackupCheck::Contents contents = BackupCheck::ReadContents(copy, EncryptionKeys::DataFileKey());
        if (!contents.read) {
            state.SkipWithError("The backup could not be read.");
            break;
        }
        benchmark::DoNotOptimize(contents.invoices);
    }
}
BENCHMARK(BM_ReadBackupContents)->Unit(benchmark::kMillisecond);

} // namespace
