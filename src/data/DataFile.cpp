#include "data/DataFile.h"

#include "data/CustomerProducts.h"
#include "data/DataFilePassphrase.h"
#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "data/OwnerOnlyFiles.h"
#include "data/SchemaScripts.h"
#include "data/SchemaUpkeep.h"
#include "data/ServerDatabase.h"
#include "data/SoldSummary.h"
#include "data/ZRDataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kNotAnOrdinaryFile =
    QStringLiteral("%1 cannot be used as the data file: it is not an ordinary file (it is a folder, "
                   "a device, a pipe or a link to one).");
const QString kReadOnlyDataFile =
    QStringLiteral("The data file %1 is read-only: changes to it could not be saved, so it has not "
                   "been opened. Make the file and its folder writable, or open a copy of it.");

// Whether the file could be a database encrypted with a key: an encrypted
// file is whole pages of random-looking bytes, and no page is smaller than
// 512 bytes.
bool mayBeEncrypted(const QString& path)
{
    constexpr qint64 kSmallestPage = 512;
    const QFileInfo file(path);
    return file.isFile() && file.size() >= kSmallestPage && file.size() % kSmallestPage == 0
           && !FileEncryption::IsPlainDatabase(path);
}
} // namespace

namespace DataFile {

QString Refusal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0)
        return {}; // not there: made anew
    struct stat info {};
    // A link to nothing would make a file wherever it points.
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return kNotAnOrdinaryFile.arg(QDir::toNativeSeparators(path));
    // Read-only: every save would fail. A file marked read-only is taken at
    // its word even where the system would let this user write (root).
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if ((info.st_mode & S_IWUSR) == 0 || ::access(name.constData(), W_OK) != 0
        || ::access(folder.constData(), W_OK) != 0)
        return kReadOnlyDataFile.arg(QDir::toNativeSeparators(path));
    return {};
}

std::unique_ptr<ZRDataSource> Connect(const QString& path, const QByteArray& key)
{
    auto data = std::make_unique<ZRDataSource>(ZRDataSource::FileSource, key, path);
    // The data key is part of the program: only the file's mode keeps other
    // users of this computer out.
    OwnerOnlyFiles::Restrict(path);
    return data;
}

std::unique_ptr<ZRDataSource> ConnectUnlocked(const QString& path, const PassphraseQuestion& ask)
{
    // A new file starts with the built-in key, whatever the file before had.
    const QFileInfo file(path);
    if (!file.isFile() || file.size() == 0)
        DataFilePassphrase::Forget();
    if (DataFilePassphrase::IsHeld()) {
        try {
            return Connect(path, EncryptionKeys::DataFileKey());
        } catch (const ZRExceptionConnectionError&) {
            // Another file, or one whose passphrase was removed.
        }
    }
    try {
        auto data = Connect(path, EncryptionKeys::BuiltInDataFileKey());
        DataFilePassphrase::Forget();
        return data;
    } catch (const ZRExceptionConnectionError&) {
        // A plain database, or a file that is not one, has no passphrase to ask.
        if (!ask || !mayBeEncrypted(path))
            throw;
    }
    for (int tryNumber = 1; tryNumber <= kPassphraseTries; ++tryNumber) {
        QByteArray passphrase = ask(tryNumber);
        if (passphrase.isEmpty())
            break;
        try {
            auto data = Connect(path, passphrase);
            DataFilePassphrase::Hold(passphrase);
            DataFilePassphrase::Wipe(passphrase);
            return data;
        } catch (const ZRExceptionConnectionError&) {
            DataFilePassphrase::Wipe(passphrase);
        }
    }
    DataFilePassphrase::Forget();
    throw ZRExceptionConnectionError(QStringLiteral("file is not a database"));
}

bool ChangePassphrase(ZRDataSource& data, const QByteArray& passphrase,
                      const std::function<bool(int percent)>& progress)
{
    // A transaction under way would be lost with the connection.
    if (data.SourceType() != ZRDataSource::FileSource || data.InTransaction())
        return false;
    const QString path = data.DatabaseName();
    QByteArray from = EncryptionKeys::DataFileKey();
    QByteArray to = passphrase.isEmpty() ? EncryptionKeys::BuiltInDataFileKey() : passphrase;
    data.Close();
    const bool changed = FileEncryption::ChangeKey(path, from, to, progress);
    if (changed) {
        if (passphrase.isEmpty())
            DataFilePassphrase::Forget();
        else
            DataFilePassphrase::Hold(passphrase);
        data.setEncryptionKey(to);
    }
    DataFilePassphrase::Wipe(from);
    DataFilePassphrase::Wipe(to);
    data.Connect();
    return changed;
}

bool HasTables(ZRDataSource& data)
{
    RecordSet tables = data.TableSchema();
    return tables && tables.recordCount() > 0;
}

bool Prepare(ZRDataSource& data, const std::function<bool()>& proceed)
{
    // A server database has a schema script of its own.
    if (data.SourceType() == ZRDataSource::ServerSource)
        return ServerDatabase::Prepare(data, nullptr);
    if (HasTables(data)) {
        CheckSchema(data);
    } else {
        data.Begin();
        data.SQLExecute(SchemaScripts::dbstruct());
        if (data.Error()) {
            data.Rollback();
            return false;
        }
        data.Commit();
    }
    data.Rollback();
    SoldSummary::Ensure(data, proceed);
    CustomerProducts::Ensure(data, proceed);
    return true;
}

void CheckSchema(ZRDataSource& data)
{
    RecordSet rs = data.SQLSelect(QStringLiteral("select * from options where opt='schemav'"));
    if (!rs || rs.atEnd())
        return;
    const qint64 version = rs.integer(QStringLiteral("data"));
    // Indexes and change counters added since the file reached version 7,
    // in the same transaction as an upgrade; nothing is written when the
    // file has them all.
    const QStringList upkeep = SchemaUpkeep::Missing(data);
    if (version >= 7) {
        if (!upkeep.isEmpty())
            data.ExecuteInTransaction(upkeep);
        return;
    }
    const bool file = data.SourceType() == ZRDataSource::FileSource;
    QStringList scripts;
    if (version < 6)
        scripts << (file ? SchemaScripts::upSchema5to6() : SchemaScripts::upSchema5to6pg());
    scripts << (file ? SchemaScripts::upSchema6to7() : SchemaScripts::upSchema6to7pg());
    scripts << upkeep;
    // A failed upgrade is rolled back whole, so the file stays at its old
    // version and intact instead of ending half-way between two schemas.
    data.ExecuteInTransaction(scripts);
}

std::unique_ptr<ZRDataSource> Open(const QString& path, const QByteArray& key, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return nullptr;
    };
    if (const QString refusal = Refusal(path); !refusal.isEmpty())
        return fail(refusal);
    std::unique_ptr<ZRDataSource> data;
    try {
        data = Connect(path, key);
    } catch (const KovoRuntimeError& exception) {
        return fail(exception.Message());
    } catch (const std::exception& exception) {
        return fail(QString::fromLocal8Bit(exception.what()));
    }
    if (!Prepare(*data)) {
        const QString message = data->ErrorMessage();
        data->Close();
        return fail(message);
    }
    return data;
}

} // namespace DataFile
