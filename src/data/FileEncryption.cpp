#include "data/FileEncryption.h"

#include "data/OwnerOnlyFiles.h"
#include "data/ZRFileDB.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace {

const QString kAlias = QStringLiteral("converted");
const QString kConvertingSuffix = QStringLiteral(".converting");
const QString kOriginalSuffix = QStringLiteral(".original");
bool stopBeforeReplace = false;

// Copies the database at path, opened with fromKey, into a new file encrypted
// with toKey (empty: plain), then renames the new file onto path.
bool rewrite(const QString& path, const QByteArray& fromKey, const QByteArray& toKey,
             const FileEncryption::Progress& progress = {})
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString converted = path + kConvertingSuffix;
    // A leftover of an earlier run is reported at start and kept until the
    // user deals with it; it is never overwritten here.
    if (QFileInfo::exists(converted) || !OwnerOnlyFiles::Create(converted))
        return false;

    {
        ZRFileDB db;
        db.DatabaseName = path;
        db.setEncryptionKey(fromKey);
        if (!db.Connect()) {
            QFile::remove(converted);
            return false;
        }
        RecordSet version = db.SQLSelect(QStringLiteral("pragma user_version"));
        const qint64 userVersion = version && !version.atEnd() ? version.integer(0) : 0;
        bool copied = db.AttachDatabase(converted, kAlias, toKey);
        if (copied && progress) {
            // How far the copy has got: its size against the original's.
            const qint64 total = std::max<qint64>(QFileInfo(path).size(), 1);
            db.setProgress([&converted, &progress, total] {
                const qint64 done = QFileInfo(converted).size();
                return progress(static_cast<int>(std::min<qint64>(done * 100 / total, 100)));
            });
        }
        if (copied) {
            // sqlcipher_export copies schema and rows but not the user version.
            db.SQLSelect(QStringLiteral("select sqlcipher_export('%1')").arg(kAlias));
            copied = !db.Error();
            if (copied) {
                db.SQLExecute(QStringLiteral("pragma %1.user_version=%2").arg(kAlias).arg(userVersion));
                copied = !db.Error();
            }
            db.setProgress({});
            db.DetachDatabase(kAlias);
        }
        db.Close();
        if (!copied) {
            QFile::remove(converted);
            return false;
        }
    }

    // The new file keeps the owner's part of the file's mode; nobody else
    // gets to read it.
    OwnerOnlyFiles::TakeOwnerMode(path, converted);
    if (stopBeforeReplace)
        return false;
    if (!OwnerOnlyFiles::Replace(converted, path)) {
        QFile::remove(converted);
        return false;
    }
    return true;
}

} // namespace

bool FileEncryption::EncryptInPlace(const QString& path, const QByteArray& key)
{
    return !key.isEmpty() && rewrite(path, QByteArray(), key);
}

bool FileEncryption::DecryptInPlace(const QString& path, const QByteArray& key)
{
    return !key.isEmpty() && rewrite(path, key, QByteArray());
}

bool FileEncryption::ChangeKey(const QString& path, const QByteArray& fromKey, const QByteArray& toKey,
                               const Progress& progress)
{
    if (fromKey.isEmpty() || toKey.isEmpty() || !rewrite(path, fromKey, toKey, progress))
        return false;
    if (progress)
        progress(100);
    return true;
}

QStringList FileEncryption::Leftovers(const QString& path)
{
    QStringList found;
    for (const QString& suffix : {kConvertingSuffix, kOriginalSuffix}) {
        if (QFileInfo::exists(path + suffix))
            found << path + suffix;
    }
    return found;
}

QString FileEncryption::UnfinishedCopy(const QString& path)
{
    const QString converting = path + kConvertingSuffix;
    return QFileInfo::exists(converting) ? converting : QString();
}

bool FileEncryption::RemoveLeftover(const QString& leftover)
{
    if (IsPlainDatabase(leftover)) {
        QFile file(leftover);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return false;
        const QByteArray zeros(64 * 1024, '\0');
        for (qint64 left = file.size(); left > 0; left -= zeros.size()) {
            if (file.write(zeros.constData(), std::min<qint64>(left, zeros.size())) < 0)
                return false;
        }
        ::fsync(file.handle());
        file.close();
    }
    return QFile::remove(leftover);
}

bool FileEncryption::IsPlainDatabase(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) && in.read(16) == QByteArray("SQLite format 3", 16);
}

void FileEncryption::StopBeforeReplaceForTesting(bool stop)
{
    stopBeforeReplace = stop;
}
