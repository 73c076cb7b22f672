/*
 * Opens backup files through SQLCipher, each on a connection of its own, to check them and read
 * what they hold. A private Connection opens the file, applies the key and proves it with a first
 * read, keeping an error text when any step fails. Verify runs the engine's quick check on such a
 * connection with an optional progress callback. KeyOf tries the held data-file key and then the
 * built-in one. ReadContents counts customers and invoices and finds the last order date.
 */
#include "backups/BackupCheck.h"

#include "data/EncryptionKeys.h"
#include "platform/VectorState.h"

#include <QFile>
#include <sqlcipher/sqlite3.h>

namespace BackupCheck {

namespace {

// Engine steps between two calls of a check's progress.
constexpr int kStepsPerProgress = 100000;

// One connection to an encrypted file, closed when it goes out of scope.
class Connection
{
public:
    Connection(const QString& file, const QByteArray& key, bool writable)
    {
        m_Open = open(file, key, writable);
        if (!m_Open)
            m_Error = m_Db ? engineError() : QStringLiteral("out of memory");
    }
    // sqlite3_close_v2 treats a null handle as a no-op, and a handle whose open failed must still
    // be closed, so the destructor always calls it.
    ~Connection() { sqlite3_close_v2(m_Db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_Open; }
    sqlite3* db() const { return m_Db; }
    QString error() const { return m_Error; }
    QString engineError() const { return QString::fromUtf8(sqlite3_errmsg(m_Db)); }

    // The first column of the first row of sql, empty when there is none.
    QString firstValue(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            // For a NULL value sqlite3_column_text gives null, which converts to an empty QString;
            // this is how max over an empty invoices table comes back empty.
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return value;
    }
    bool hasRows(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        // True only when the statement yields a row; a statement that fails to prepare counts the
        // same as one with no rows.
        const bool ok = sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr) == SQLITE_OK
                        && sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
        return ok;
    }

private:
    bool open(const QString& file, const QByteArray& key, bool writable)
    {
        // A writable connection creates a missing file; every caller here opens read-only.
        const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_Db, flags, nullptr) != SQLITE_OK)
            return false;
        // An empty key applies no key at all, so the file is read as plain SQLite.
        if (!key.isEmpty() && sqlite3_key(m_Db, key.constData(), key.size()) != SQLITE_OK)
            return false;
        // Opening always succeeds; the first read tells a wrong key or a file
        // that is not a database. That read derives the key, at full speed
        // only with the vector registers' upper halves clean.
        VectorState::ClearUpperHalves();
        return sqlite3_exec(m_Db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    sqlite3* m_Db = nullptr;
    bool m_Open = false;
    QString m_Error;
};

bool failWith(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

int callProgress(void* progress)
{
    // SQLite's progress handler interrupts the running statement on a non-zero return, so a
    // Progress returning false ends the quick check, which then fails.
    return (*static_cast<const Progress*>(progress))() ? 0 : 1;
}

} // namespace

bool Verify(const QString& file, const QByteArray& key, const Progress& progress, QString* error)
{
    Connection db(file, key, false);
    if (!db.isOpen())
        return failWith(error, db.error());
    if (progress)
        sqlite3_progress_handler(db.db(), kStepsPerProgress, callProgress, const_cast<Progress*>(&progress));
    const QString verdict = db.firstValue("pragma quick_check");
    // The quick check answers "ok" when the file is sound, and its first complaint otherwise. An
    // empty verdict means the statement itself failed, for example when progress interrupted it,
    // so the engine's message is given instead.
    if (verdict != QLatin1String("ok"))
        return failWith(error, verdict.isEmpty() ? db.engineError() : verdict);
    return true;
}

QByteArray KeyOf(const QString& file)
{
    // The held key is tried first; a backup made before a passphrase was set opens only with the
    // built-in key. Each attempt opens and closes its own connection.
    for (const QByteArray& key : {EncryptionKeys::DataFileKey(), EncryptionKeys::BuiltInDataFileKey()}) {
        if (Connection(file, key, false).isOpen())
            return key;
    }
    return {};
}

Contents ReadContents(const QString& file, const QByteArray& key)
{
    Contents contents;
    Connection db(file, key, false);
    // A file that does not open, or lacks either table, gives Contents with read false and zero
    // counts.
    if (!db.isOpen() || !db.hasRows("select 1 from sqlite_master where name = 'customers'")
        || !db.hasRows("select 1 from sqlite_master where name = 'invoices'"))
        return contents;
    contents.customers = db.firstValue("select count(*) from customers").toLongLong();
    contents.invoices = db.firstValue("select count(*) from invoices").toLongLong();
    // Only the first ten characters, the date part of an ISO date-time, are parsed; an empty or
    // unparsable value leaves lastInvoice null.
    contents.lastInvoice = QDate::fromString(db.firstValue("select max(orderdate) from invoices").left(10),
                                             Qt::ISODate);
    contents.read = true;
    return contents;
}

} // namespace BackupCheck
