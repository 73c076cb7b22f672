/*
 * Copies, checks and reads encrypted database files through the engine's own API. Each public
 * function opens a scoped Connection, which keys the handle and proves the key with a first read
 * before it reports itself open, so later steps only run on a file that decrypted. Failures come
 * back as the engine's message through failWith, and every connection closes when its function
 * returns.
 */
#include "backups/BackupCopy.h"

#include "data/OwnerOnlyFiles.h"

#include <QFile>
#include <sqlcipher/sqlite3.h>

namespace BackupCopy {

namespace {

// Pages copied per step: small enough for the progress to move, large enough
// that the steps cost nothing next to the copying.
constexpr int kPagesPerStep = 4096;

// One connection to an encrypted file, closed when it goes out of scope.
class Connection
{
public:
    Connection(const QString& file, const QByteArray& key, bool writable)
    {
        const int flags = (writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_Db, flags, nullptr) != SQLITE_OK)
            return fail();
        // An empty key skips keying, so the connection reads the file without one.
        if (!key.isEmpty() && sqlite3_key(m_Db, key.constData(), key.size()) != SQLITE_OK)
            return fail();
        // Opening always succeeds; the first read tells a wrong key or a file
        // that is not a database.
        if (sqlite3_exec(m_Db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail();
        m_Open = true;
    }
    // Runs even when opening failed, because the engine hands out a handle that must be closed
    // then too; a null handle is ignored.
    ~Connection() { sqlite3_close_v2(m_Db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_Open; }
    sqlite3* db() const { return m_Db; }
    QString error() const { return m_Error; }
    void setError(const QString& error) { m_Error = error; }
    QString engineError() const { return QString::fromUtf8(sqlite3_errmsg(m_Db)); }

    // The first column of the first row of sql, empty when there is none.
    QString firstValue(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return value;
    }
    bool hasRows(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        const bool ok = sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr) == SQLITE_OK
                        && sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
        return ok;
    }

private:
    void fail()
    {
        m_Error = m_Db ? engineError() : QStringLiteral("out of memory");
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

} // namespace

bool Copy(const QString& source, const QString& target, const QByteArray& key,
          const Progress& progress, QString* error)
{
    Connection from(source, key, false);
    if (!from.isOpen())
        return failWith(error, from.error());
    // The copy is the owner's alone from its first byte; the engine's
    // journal takes the file's mode.
    if (!OwnerOnlyFiles::Create(target))
        return failWith(error, QStringLiteral("the file could not be created"));
    Connection to(target, key, true);
    if (!to.isOpen())
        return failWith(error, to.error());
    sqlite3_backup* backup = sqlite3_backup_init(to.db(), "main", from.db(), "main");
    if (!backup)
        return failWith(error, to.engineError());
    int result = SQLITE_OK;
    bool stopped = false;
    // BUSY and LOCKED mean another connection holds a file for now, so after a 20 ms pause the
    // same step is tried again. Any other result, DONE included, ends the loop.
    while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED) {
        result = sqlite3_backup_step(backup, kPagesPerStep);
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
            sqlite3_sleep(20);
        // Called only after a full step. For example, a 10000-page file with 5904 pages left after
        // the first step reports 4096 of 10000; the step that returns DONE is not reported.
        if (progress && result == SQLITE_OK
            && !progress(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup),
                         sqlite3_backup_pagecount(backup))) {
            stopped = true;
            break;
        }
    }
    // Releases the backup object in every case; the last step's result, not this call's, decides
    // success.
    sqlite3_backup_finish(backup);
    if (stopped)
        return failWith(error, QStringLiteral("the copy was stopped"));
    if (result != SQLITE_DONE)
        return failWith(error, QString::fromUtf8(sqlite3_errstr(result)));
    return true;
}

bool Verify(const QString& file, const QByteArray& key, QString* error)
{
    Connection db(file, key, false);
    if (!db.isOpen())
        return failWith(error, db.error());
    // An intact file yields the single row ok. Otherwise the first row is the first complaint, and
    // no row means the check did not run, so the engine's message is given.
    const QString verdict = db.firstValue("pragma integrity_check");
    if (verdict != QLatin1String("ok"))
        return failWith(error, verdict.isEmpty() ? db.engineError() : verdict);
    return true;
}

Contents ReadContents(const QString& file, const QByteArray& key)
{
    Contents contents;
    Connection db(file, key, false);
    if (!db.isOpen() || !db.hasRows("select 1 from sqlite_master where name = 'customers'")
        || !db.hasRows("select 1 from sqlite_master where name = 'invoices'"))
        return contents;
    contents.customers = db.firstValue("select count(*) from customers").toLongLong();
    contents.invoices = db.firstValue("select count(*) from invoices").toLongLong();
    // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a stored time is ignored.
    // With no invoices, max gives NULL, which becomes an empty string and so a null date.
    contents.lastInvoice = QDate::fromString(db.firstValue("select max(orderdate) from invoices").left(10),
                                             Qt::ISODate);
    contents.read = true;
    return contents;
}

} // namespace BackupCopy
