// The data file encrypted with the representative's passphrase: encrypting
// the large file with it (target: under 10 s), and opening it with the
// passphrase against the floor set by the key derivation alone, a one-page
// file opened with the same passphrase (target: within 1.2 times).
#include "BenchSupport.h"

#include "data/DataFile.h"
#include "data/DataFilePassphrase.h"
#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "data/ZRDataSource.h"
#include "platform/VectorState.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

const QByteArray kPassphrase("tea towels and lipstick");

// The large file encrypted with the passphrase, made once for the opening
// benchmarks.
QString passphraseFile()
{
    static const QString file = [] {
        const QString copy = KovoBench::copyOfDataFile(QStringLiteral("passphrase.kdf"));
        if (copy.isEmpty()
            || !FileEncryption::ChangeKey(copy, EncryptionKeys::BuiltInDataFileKey(), kPassphrase))
            return QString();
        return copy;
    }();
    return file;
}

void BM_SetPassphraseOnLargeFile(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("set-passphrase.kdf"));
    if (copy.isEmpty()) {
        state.SkipWithError(qPrintable(KovoBench::dataFileError()));
        return;
    }
    QByteArray from = EncryptionKeys::BuiltInDataFileKey();
    QByteArray to = kPassphrase;
    int calls = 0;
    for (auto _ : state) {
        if (!FileEncryption::ChangeKey(copy, from, to, [&calls](int) { return ++calls > 0; }))
            state.SkipWithError("The file was not encrypted.");
        std::swap(from, to);
    }
    state.counters["progress_calls"] = calls;
}
BENCHMARK(BM_SetPassphraseOnLargeFile)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor: open, key, first read of a one-page file, where nearly all the
// time goes into deriving the key from the passphrase.
void BM_PassphraseKeyDerivation(benchmark::State& state)
{
    const QString small = QDir(KovoBench::workFolder()).filePath(QStringLiteral("one-page.kdf"));
    QFile::remove(small);
    {
        ZRDataSource source(ZRDataSource::FileSource, kPassphrase, small);
        source.ExecuteInTransaction({QStringLiteral("create table t (x)")});
    }
    const QByteArray path = QFile::encodeName(small);
    for (auto _ : state) {
        VectorState::ClearUpperHalves();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, kPassphrase.constData(), kPassphrase.size());
        if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("The file did not open.");
        sqlite3_close_v2(db);
    }
}
BENCHMARK(BM_PassphraseKeyDerivation)->Unit(benchmark::kMillisecond);

// The program's open of the large file with the passphrase held for the run.
void BM_OpenLargeFileWithPassphrase(benchmark::State& state)
{
    const QString file = passphraseFile();
    if (file.isEmpty()) {
        state.SkipWithError("The large file could not be encrypted with the passphrase.");
        return;
    }
    DataFilePassphrase::Hold(kPassphrase);
    for (auto _ : state) {
        std::unique_ptr<ZRDataSource> data = DataFile::ConnectUnlocked(file, {});
        benchmark::DoNotOptimize(data.get());
    }
    DataFilePassphrase::Forget();
}
BENCHMARK(BM_OpenLargeFileWithPassphrase)->Unit(benchmark::kMillisecond);

} // namespace
