#include "data/FileEncryption.h"

#include "data/ZRFileDB.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kAlias = QStringLiteral("converted");

// Copies the database at path, opened with fromKey, into a new file encrypted
// with toKey (empty: plain), then swaps the new file in.
bool rewrite(const QString& path, const QByteArray& fromKey, const QByteArray& toKey)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString converted = path + QStringLiteral(".converting");
    const QString original = path + QStringLiteral(".original");
    QFile::remove(converted);

    {
        ZRFileDB db;
        db.DatabaseName = path;
        db.setEncryptionKey(fromKey);
        if (!db.Connect())
            return false;
        RecordSet version = db.SQLSelect(QStringLiteral("pragma user_version"));
        const qint64 userVersion = version && !version.atEnd() ? version.integer(0) : 0;
        bool copied = db.AttachDatabase(converted, kAlias, toKey);
        if (copied) {
            // sqlcipher_export copies schema and rows but not the user version.
            db.SQLSelect(QStringLiteral("select sqlcipher_export('%1')").arg(kAlias));
            copied = !db.Error();
            if (copied) {
                db.SQLExecute(QStringLiteral("pragma %1.user_version=%2").arg(kAlias).arg(userVersion));
                copied = !db.Error();
            }
            db.DetachDatabase(kAlias);
        }
        db.Close();
        if (!copied) {
            QFile::remove(converted);
            return false;
        }
    }

    QFile::remove(original);
    if (!QFile::rename(path, original)) {
        QFile::remove(converted);
        return false;
    }
    if (!QFile::rename(converted, path)) {
        QFile::rename(original, path);
        QFile::remove(converted);
        return false;
    }
    QFile::remove(original);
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
