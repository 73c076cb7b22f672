/*
 * Implements the database source over one engine chosen at construction: a server engine, or a
 * file engine used for both file and in-memory sources. Each public operation builds an Operation,
 * which takes the recursive lock and clears the engine's error. When the Operation ends, it copies
 * the engine's error code, message and changed-row count into a per-thread status map that Error,
 * ErrorCode, ErrorMessage and ChangedRows read. Lease counting lets Close and the destructor wait
 * until worker threads are done. mTranstate follows Begin, Savepoint, Commit and Rollback.
 */
#include "data/ZRDataSource.h"

#include "data/DataSourceWarnings.h"
#include "data/SafeFile.h"
#include "data/ZRFileDB.h"
#include "data/ZRServerDB.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

// One operation on the source: holds the lock, starts from a clean engine
// state and, before the lock is released, files the engine's state as the
// calling thread's.
class ZRDataSource::Operation
{
public:
    // The error is cleared only after the lock is taken, so the cleared state and the statement
    // that follows belong to this operation alone.
    explicit Operation(const ZRDataSource& source) : m_Source(source), m_Locker(&source.m_Lock)
    {
        if (ZRDatabase* db = source.engine())
            db->clearError();
    }
    // The destructor body runs before m_Locker is destroyed, so the status is filed while the lock
    // is still held.
    ~Operation() { m_Source.rememberStatus(); }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    const ZRDataSource& m_Source;
    QMutexLocker<QRecursiveMutex> m_Locker;
};

void ZRDataSource::rememberStatus() const
{
    const ZRDatabase* db = engine();
    QMutexLocker locker(&m_StatusLock);
    // operator[] creates a zeroed entry on a thread's first operation; nested Operations each
    // overwrite it, so the outermost one, ending last, decides what is read.
    StatementStatus& status = m_Statuses[QThread::currentThreadId()];
    status.code = db ? db->ErrorCode() : 0;
    status.message = db ? db->ErrorMessage() : QString();
    status.changedRows = db ? db->ChangedRows() : 0;
}

void ZRDataSource::AcquireLease() const
{
    QMutexLocker locker(&m_LeaseLock);
    ++m_Leases;
}

void ZRDataSource::ReleaseLease() const
{
    {
        // The finished thread's status entry is dropped so the map keeps nothing for it.
        QMutexLocker statusLocker(&m_StatusLock);
        m_Statuses.remove(QThread::currentThreadId());
    }
    QMutexLocker locker(&m_LeaseLock);
    // The count is clamped at zero, so an extra release cannot leave it negative; waiters are
    // woken once it reaches zero.
    if (--m_Leases <= 0) {
        m_Leases = 0;
        m_LeasesReturned.wakeAll();
    }
}

void ZRDataSource::waitForLeases() const
{
    QMutexLocker locker(&m_LeaseLock);
    // wait releases m_LeaseLock while blocked, and the loop rechecks the count after each wakeup.
    while (m_Leases > 0)
        m_LeasesReturned.wait(&m_LeaseLock);
}

ZRDataSource::ZRDataSource(int sourceType, const QByteArray& encryptionKey, const QString& file)
    : mSourceType(sourceType)
{
    // Only file and memory types get an engine here; any other type returns with no engine, so its
    // operations do nothing and its reads come back empty.
    switch (mSourceType) {
    case FileSource:
        mFileSource = std::make_unique<ZRFileDB>();
        mFileSource->DatabaseName = file;
        if (!encryptionKey.isEmpty())
            mFileSource->setEncryptionKey(encryptionKey);
        connectOrThrow();
        readVersion(QStringLiteral("pragma user_version"), ZRSourceVersion::UserVersion);
        break;
    case MemorySource:
        mFileSource = std::make_unique<ZRFileDB>();
        if (!encryptionKey.isEmpty())
            mFileSource->setEncryptionKey(encryptionKey);
        connectOrThrow();
        readVersion(QStringLiteral("pragma user_version"), ZRSourceVersion::UserVersion);
        break;
    default:
        return;
    }
    setAutoCommit(false);
}

ZRDataSource::ZRDataSource(const ServerConnection& connection)
    : mServerSettings(connection), mSourceType(ServerSource)
{
    mServerSource = std::make_unique<ZRServerDB>();
    configureServer(*mServerSource);
    if (!Connect()) {
        const QString message = mServerSource->ErrorMessage();
        // NeedsPassword separates a missing password from other refusals; both exceptions carry
        // the server's message.
        if (mServerSource->NeedsPassword())
            throw ZRExceptionPasswordNeeded(message);
        throw ZRExceptionConnectionError(message);
    }
    readVersion(QStringLiteral("select version()"), ZRSourceVersion::ServerVersionText);
    setAutoCommit(false);
}

// Settings come from other's configuration, then its live host, port, database, user and password
// override them, so a database that setDatabaseName switched on other is followed; the version is
// copied, not read again.
ZRDataSource::ZRDataSource(const ZRDataSource& other) : mSourceType(other.mSourceType)
{
    if (mSourceType == FileSource || mSourceType == MemorySource)
        throw ZRExceptionNoFileDuplicate();
    if (mSourceType != ServerSource)
        return;
    mServerSettings = other.mServerSettings;
    mServerSource = std::make_unique<ZRServerDB>();
    configureServer(*mServerSource);
    mServerSource->Host = other.Host();
    mServerSource->Port = other.Port();
    mServerSource->DatabaseName = other.DatabaseName();
    mServerSource->UserName = other.UserName();
    mServerSource->Password = other.Password();
    // A refused connection throws a fixed text, not the engine's message.
    if (!mServerSource->Connect())
        throw ZRExceptionConnectionError(QStringLiteral("Error getting an extra connection."));
    mSourceVersion = other.mSourceVersion;
    setAutoCommit(false);
}

ZRDataSource::~ZRDataSource()
{
    // Waits for every lease, so a worker thread never uses a destroyed source; the engines are
    // freed afterwards with the unique_ptr members.
    waitForLeases();
}

void ZRDataSource::configureServer(ZRServerDB& server) const
{
    server.Host = mServerSettings.host;
    server.Port = mServerSettings.port;
    server.DatabaseName = mServerSettings.database;
    server.UserName = mServerSettings.user;
    // The password is held as bytes in the settings and converted from UTF-8 for the engine.
    server.Password = QString::fromUtf8(mServerSettings.password);
    server.SslMode = mServerSettings.sslMode;
    server.Service = mServerSettings.service;
}

void ZRDataSource::connectOrThrow()
{
    if (!Connect())
        throw ZRExceptionConnectionError();
}

void ZRDataSource::readVersion(const QString& sql, int kind)
{
    RecordSet rs = SQLSelect(sql);
    // An empty or failed result falls back to version 0,0,0 in comma-triple form.
    if (rs && rs.recordCount() > 0)
        mSourceVersion = ZRSourceVersion(rs.text(0), kind);
    else
        mSourceVersion = ZRSourceVersion(QStringLiteral("0,0,0"), ZRSourceVersion::CommaTriple);
}

ZRServerDB* ZRDataSource::serverEngine() const
{
    return mSourceType == ServerSource ? mServerSource.get() : nullptr;
}

ZRFileDB* ZRDataSource::fileEngine() const
{
    return mSourceType == FileSource || mSourceType == MemorySource ? mFileSource.get() : nullptr;
}

// The source type picks the engine, so an engine of the other kind is never used.
ZRDatabase* ZRDataSource::engine() const
{
    if (ZRServerDB* server = serverEngine())
        return server;
    return fileEngine();
}

bool ZRDataSource::Connect()
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    return db && db->Connect();
}

void ZRDataSource::CheckForNotifications()
{
    Operation operation(*this);
    if (ZRServerDB* server = serverEngine())
        server->CheckForNotifications();
}

int ZRDataSource::CreateLargeObject()
{
    Operation operation(*this);
    ZRServerDB* server = serverEngine();
    return server ? server->CreateLargeObject() : 0;
}

void ZRDataSource::DeleteLargeObject(int id)
{
    Operation operation(*this);
    if (ZRServerDB* server = serverEngine())
        server->DeleteLargeObject(id);
}

int ZRDataSource::OpenLargeObject(int id, bool writable)
{
    Operation operation(*this);
    ZRServerDB* server = serverEngine();
    return server ? server->OpenLargeObject(id, writable) : -1;
}

void ZRDataSource::Listen(const QString& name)
{
    Operation operation(*this);
    if (ZRServerDB* server = serverEngine())
        server->Listen(name);
}

void ZRDataSource::Unlisten(const QString& name)
{
    Operation operation(*this);
    if (ZRServerDB* server = serverEngine())
        server->Unlisten(name);
}

void ZRDataSource::Notify(const QString& name)
{
    Operation operation(*this);
    if (ZRServerDB* server = serverEngine())
        server->Notify(name);
}

void ZRDataSource::SQLExecute(const QString& sql)
{
    Operation operation(*this);
    if (ZRDatabase* db = engine())
        db->SQLExecute(sql);
}

RecordSet ZRDataSource::SQLSelect(const QString& sql)
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    return db ? db->SQLSelect(sql) : RecordSet();
}

void ZRDataSource::InsertRecord(const QString& table, const ZRDatabase::Fields& record)
{
    Operation operation(*this);
    if (ZRDatabase* db = engine())
        db->InsertRecord(table, record);
}

RecordSet ZRDataSource::TableSchema()
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    return db ? db->TableSchema() : RecordSet();
}

RecordSet ZRDataSource::FieldSchema(const QString& table)
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    return db ? db->FieldSchema(table) : RecordSet();
}

RecordSet ZRDataSource::IndexSchema(const QString& table)
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    return db ? db->IndexSchema(table) : RecordSet();
}

void ZRDataSource::Commit()
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    if (!db)
        return;
    db->Commit();
    // mTranstate is cleared even when the commit failed; Error tells the caller.
    mTranstate = false;
}

void ZRDataSource::Rollback(const QString& savepoint)
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    if (!db)
        return;
    // Rolling back to a savepoint keeps the server's transaction open; any
    // other rollback ends it, so the next EnsureTransaction begins a new one.
    if (mSourceType == ServerSource && !savepoint.isEmpty()) {
        db->SQLExecute(QStringLiteral("rollback to savepoint ") + savepoint);
        return;
    }
    db->Rollback();
    mTranstate = false;
}

QString ZRDataSource::GetProperty(const QString&) const
{
    return QString();
}

void ZRDataSource::Close()
{
    // Leases are waited for before the lock is taken, so a worker that needs the lock to finish
    // can still get it.
    waitForLeases();
    Operation operation(*this);
    if (ZRDatabase* db = engine())
        db->Close();
}

bool ZRDataSource::Error() const
{
    return ErrorCode() != 0;
}

int ZRDataSource::ErrorCode() const
{
    QMutexLocker locker(&m_StatusLock);
    // value() for a thread with no entry yields a default status, so a thread that has run nothing
    // reads code 0, an empty message and 0 rows.
    return m_Statuses.value(QThread::currentThreadId()).code;
}

QString ZRDataSource::ErrorMessage() const
{
    QMutexLocker locker(&m_StatusLock);
    return m_Statuses.value(QThread::currentThreadId()).message;
}

qint64 ZRDataSource::ChangedRows() const
{
    QMutexLocker locker(&m_StatusLock);
    return m_Statuses.value(QThread::currentThreadId()).changedRows;
}

QString ZRDataSource::DatabaseName() const
{
    ZRDatabase* db = engine();
    return db ? db->DatabaseName : QString();
}

void ZRDataSource::setDatabaseName(const QString& name)
{
    Operation operation(*this);
    if (mSourceType == ServerSource) {
        // template0 is refused with a warning, and nothing changes.
        if (name.compare(QLatin1String("template0"), Qt::CaseInsensitive) == 0) {
            DataSourceWarnings::Warn(QStringLiteral("You can't connect to Template0"));
            return;
        }
        if (!mServerSource) {
            DataSourceWarnings::Warn(QStringLiteral("Problem Connecting to database"));
            return;
        }
        // The new connection is built and connected first, and the current one is replaced only
        // after success, so a refused switch leaves the old connection in use; the autocommit
        // setting carries over.
        auto server = std::make_unique<ZRServerDB>();
        configureServer(*server);
        server->DatabaseName = name;
        if (!server->Connect()) {
            throw ZRExceptionConnectionError(QStringLiteral("Error Connecting to the Database.\n")
                                             + server->ErrorMessage());
        }
        server->setAutoCommit(mServerSource->AutoCommit());
        mServerSource = std::move(server);
    } else if (ZRFileDB* file = fileEngine()) {
        // The file engine reconnects in place on the new name; a refused connection throws with
        // the engine's message.
        file->DatabaseName = name;
        if (!file->Connect()) {
            throw ZRExceptionConnectionError(QStringLiteral("Error Connecting to the Database.\n")
                                             + file->ErrorMessage());
        }
    }
}

QString ZRDataSource::Host() const
{
    ZRDatabase* db = engine();
    return db ? db->Host : QString();
}

// Setters change the live engine only: they take no lock, do not reconnect and leave the settings
// that new connections are configured from untouched.
void ZRDataSource::setHost(const QString& host)
{
    if (ZRDatabase* db = engine())
        db->Host = host;
}

QString ZRDataSource::Password() const
{
    ZRDatabase* db = engine();
    return db ? db->Password : QString();
}

void ZRDataSource::setPassword(const QString& password)
{
    if (ZRDatabase* db = engine())
        db->Password = password;
}

QString ZRDataSource::UserName() const
{
    ZRDatabase* db = engine();
    return db ? db->UserName : QString();
}

void ZRDataSource::setUserName(const QString& user)
{
    if (ZRDatabase* db = engine())
        db->UserName = user;
}

int ZRDataSource::Port() const
{
    ZRServerDB* server = serverEngine();
    return server ? server->Port : 0;
}

void ZRDataSource::setPort(int port)
{
    if (ZRServerDB* server = serverEngine())
        server->Port = port;
}

void ZRDataSource::Begin()
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    if (!db)
        return;
    // begin is sent as plain SQL on both engines; mTranstate then marks the transaction open
    // whether or not the statement succeeded.
    db->SQLExecute(QStringLiteral("begin "));
    mTranstate = true;
}

void ZRDataSource::setAutoCommit(bool on)
{
    // Both engines keep the setting themselves: PostgreSQL servers since 7.4
    // refuse "set autocommit", so the server connection opens its
    // transactions the same way as the file engine does.
    Operation operation(*this);
    if (ZRDatabase* db = engine())
        db->setAutoCommit(on);
}

void ZRDataSource::Savepoint(const QString& name)
{
    Operation operation(*this);
    ZRDatabase* db = engine();
    if (!db)
        return;
    // On the file engine the name follows begin; on both engines mTranstate marks a transaction
    // open.
    if (mSourceType == ServerSource)
        db->SQLExecute(QStringLiteral("savepoint ") + name);
    else
        db->SQLExecute(QStringLiteral("begin ") + name);
    mTranstate = true;
}

void ZRDataSource::ReleaseSavepoint(const QString& name)
{
    Operation operation(*this);
    ZRServerDB* server = serverEngine();
    // Releasing applies only to a server and only with a name given.
    if (server && !name.isEmpty())
        server->SQLExecute(QStringLiteral("release savepoint ") + name);
}

void ZRDataSource::setEncryptionKey(const QByteArray& key)
{
    if (ZRFileDB* file = fileEngine())
        file->setEncryptionKey(key);
}

bool ZRDataSource::AttachDatabase(const QString& file, const QString& alias, const QByteArray& key)
{
    Operation operation(*this);
    ZRFileDB* db = fileEngine();
    return db && db->AttachDatabase(file, alias, key);
}

void ZRDataSource::DetachDatabase(const QString& alias)
{
    Operation operation(*this);
    if (ZRFileDB* file = fileEngine())
        file->DetachDatabase(alias);
}

bool ZRDataSource::InTransaction() const
{
    // Tracks only transactions begun or ended through this class; one opened by raw SQL through
    // SQLExecute is not seen.
    return mTranstate;
}

void ZRDataSource::Vacuum()
{
    // Both engines refuse VACUUM inside a transaction (and on the server a
    // commit after the refusal would hide it), so the open transaction is
    // ended first and the vacuum runs on its own.
    Operation operation(*this);
    if (!engine())
        return;
    // Commit and SQLExecute nest their own Operations; the recursive lock lets them take it again.
    Commit();
    SQLExecute(mSourceType == ServerSource ? QStringLiteral("vacuum analyze") : QStringLiteral("vacuum"));
}

void ZRDataSource::StartTransaction()
{
    Operation operation(*this);
    // An open transaction is committed, not discarded, before the new one begins.
    if (InTransaction())
        Commit();
    Begin();
}

void ZRDataSource::RestartTransaction()
{
    Operation operation(*this);
    // Unlike StartTransaction, this rolls back the open transaction's changes.
    if (InTransaction())
        Rollback();
    Begin();
}

void ZRDataSource::EnsureTransaction()
{
    Operation operation(*this);
    if (!InTransaction())
        StartTransaction();
}

bool ZRDataSource::ExecuteInTransaction(const QStringList& statements)
{
    // The lock is held across all statements so no other thread's statement lands inside the
    // transaction; the nested Operations take it again.
    QMutexLocker locker(&m_Lock);
    StartTransaction();
    // Each step is checked before the next, so with three statements of which the second fails,
    // the third never runs and the rollback undoes the first.
    bool stored = !Error();
    for (qsizetype i = 0; stored && i < statements.size(); ++i) {
        SQLExecute(statements.at(i));
        stored = !Error();
    }
    if (stored) {
        Commit();
        stored = !Error(); // a refused commit stored nothing
    }
    // The rollback ends the transaction whether the failure came from begin, a statement or the
    // commit.
    if (!stored)
        Rollback();
    return stored;
}

bool ZRDataSource::BackupFileTo(const QString& file, QString* error)
{
    Operation operation(*this);
    // A memory source has no file to copy.
    if (mSourceType != FileSource || !mFileSource || file.isEmpty())
        return false;
    const QString source = mFileSource->DatabaseName;
    // Copying onto the database file itself is refused before anything is closed.
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return false;
    // The connection is closed during the copy and reopened whatever the copy's result; the return
    // value reflects only the copy.
    mFileSource->Close();
    const bool copied = SafeFile::Copy(source, file, error);
    mFileSource->Connect();
    return copied;
}

qint32 ZRDataSource::LastInsertedID(const QString& sequenceName)
{
    Operation operation(*this);
    QString sql;
    if (ZRServerDB* server = serverEngine()) {
        // Without a sequence name, lastval gives the session's last sequence value; with one, the
        // name is quoted as a literal for currval.
        sql = sequenceName.isEmpty()
                  ? QStringLiteral("select lastval()")
                  : QStringLiteral("select currval(%1)").arg(server->quoteLiteral(sequenceName));
    } else if (fileEngine()) {
        sql = QStringLiteral("select last_insert_rowid()");
    } else {
        return 0;
    }
    RecordSet rs = SQLSelect(sql);
    // The value is narrowed to 32 bits; no row or a failed select gives 0.
    return rs && rs.recordCount() > 0 ? static_cast<qint32>(rs.integer(0)) : 0;
}

QString ZRDataSource::LikeAnyCase(const QString& expression, const QString& lowerCasePattern) const
{
    if (mSourceType == ServerSource)
        return QStringLiteral("%1 ilike %2").arg(expression, lowerCasePattern);
    // The file engine's like ignores the case of ASCII letters by itself;
    // only other letters need lower(), which costs a call per row.
    for (const QChar c : lowerCasePattern)
        if (c.unicode() >= 0x80)
            return QStringLiteral("lower(%1) like %2").arg(expression, lowerCasePattern);
    return QStringLiteral("%1 like %2").arg(expression, lowerCasePattern);
}

QString ZRDataSource::TextOrder(const QString& expression) const
{
    // The file engine compares texts by their codes; a server by its
    // database's collation unless told otherwise.
    if (mSourceType == ServerSource)
        return QStringLiteral("lower(%1) collate \"C\", %1 collate \"C\"").arg(expression);
    // For example 'B', 'a', 'A' sort as 'A', 'a', 'B': lower gives a, a, b, and the second key
    // puts 'A' (65) before 'a' (97).
    return QStringLiteral("lower(%1), %1").arg(expression);
}

QString ZRDataSource::EscapeString(const QString& text, bool)
{
    // Qt strings are Unicode throughout and are handed to both engines as
    // UTF-8, so the conversion flag has nothing left to do.
    QString escaped = text;
    // Quotes are doubled first; a CRLF pair then becomes one '|' before lone CR or LF are
    // replaced, so 'a\r\nb' gives 'a|b', not 'a||b'.
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    escaped.replace(QLatin1String("\r\n"), QLatin1String("|"));
    escaped.replace(QLatin1Char('\r'), QLatin1Char('|'));
    escaped.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return escaped;
}

QString ZRDataSource::UnEscapeString(const QString& text)
{
    QString plain = text;
    // Every '|' comes back as a line feed, including one in the original text, and CR or CRLF come
    // back as LF.
    plain.replace(QLatin1String("''"), QLatin1String("'"));
    plain.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return plain;
}
