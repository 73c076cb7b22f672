#pragma once

#include "data/RecordSet.h"
#include "data/ServerConnection.h"
#include "data/ZRDatabase.h"
#include "data/ZRExceptions.h"
#include "data/ZRSourceVersion.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QWaitCondition>
#include <QString>
#include <QStringList>
#include <memory>

class ZRFileDB;
class ZRServerDB;

// The one class through which the program talks to its database: a
// PostgreSQL server, an encrypted database file, or an in-memory database of
// the file engine. Failures of statements are not thrown: read Error after
// each one. Only a failed connection raises ZRExceptionConnectionError.
//
// Every operation holds the source's lock, so the interface thread and the
// commission worker can share the one connection: a statement runs whole
// under the lock and its record set is read completely before the lock is
// released. Error, ErrorCode and ErrorMessage report the last operation that
// the calling thread ran, so another thread's statements never change what a
// caller reads between its own. A caller that runs several statements that
// belong together (a transaction) holds Mutex() around them, so no other
// thread's statement lands inside them.
//
// A thread other than the interface thread takes a lease (AcquireLease, on
// the interface thread before it starts) for as long as it may use the
// source; Close and the destructor wait until every lease is returned, so the
// connection is never closed or freed under that thread.
class ZRDataSource
{
public:
    enum SourceType { ServerSource = 1, FileSource = 2, MemorySource = 3 };

    // A file source on file, or a source in memory.
    ZRDataSource(int sourceType, const QByteArray& encryptionKey, const QString& file = QString());
    // A server source connected as connection says. A refused connection
    // raises ZRExceptionConnectionError with the server's message (never the
    // password); ZRExceptionPasswordNeeded when only a password was missing.
    explicit ZRDataSource(const ServerConnection& connection);
    // An extra connection to the same server. File sources cannot be opened
    // twice and raise ZRExceptionNoFileDuplicate.
    ZRDataSource(const ZRDataSource& other);
    ZRDataSource& operator=(const ZRDataSource&) = delete;
    virtual ~ZRDataSource();

    virtual bool Connect();
    virtual void CheckForNotifications();
    virtual int CreateLargeObject();
    virtual void DeleteLargeObject(int id);
    virtual int OpenLargeObject(int id, bool writable);
    virtual void Listen(const QString& name);
    virtual void Unlisten(const QString& name);
    virtual void Notify(const QString& name);
    virtual void SQLExecute(const QString& sql);
    virtual RecordSet SQLSelect(const QString& sql);
    virtual void InsertRecord(const QString& table, const ZRDatabase::Fields& record);
    virtual RecordSet TableSchema();
    virtual RecordSet FieldSchema(const QString& table);
    virtual RecordSet IndexSchema(const QString& table);
    virtual void Commit();
    virtual void Rollback(const QString& savepoint = QString());
    virtual QString GetProperty(const QString& name) const;
    virtual void Close();
    virtual bool Error() const;
    virtual int ErrorCode() const;
    virtual QString ErrorMessage() const;
    // The rows that the calling thread's last statement inserted, changed or
    // deleted (not counting those of triggers): 0 tells a conditional update
    // that its row was changed or deleted meanwhile.
    virtual qint64 ChangedRows() const;
    virtual QString DatabaseName() const;
    virtual void setDatabaseName(const QString& name);
    virtual QString Host() const;
    virtual void setHost(const QString& host);
    virtual QString Password() const;
    virtual void setPassword(const QString& password);
    virtual QString UserName() const;
    virtual void setUserName(const QString& user);
    virtual int Port() const;
    virtual void setPort(int port);
    virtual int SourceType() const { return mSourceType; }
    virtual ZRSourceVersion Version() const { return mSourceVersion; }
    virtual void Begin();
    virtual void setAutoCommit(bool on);
    virtual void Savepoint(const QString& name);
    virtual void ReleaseSavepoint(const QString& name);
    virtual void setEncryptionKey(const QByteArray& key);
    virtual bool AttachDatabase(const QString& file, const QString& alias, const QByteArray& key);
    virtual void DetachDatabase(const QString& alias);
    virtual bool InTransaction() const;
    virtual void Vacuum();
    virtual void StartTransaction();
    virtual void RestartTransaction();
    virtual void EnsureTransaction();
    // The writing pattern in one call: StartTransaction, the statements in
    // order, Commit; the first error (a refused commit too) rolls everything
    // back. Holds the lock throughout. True when all was stored.
    bool ExecuteInTransaction(const QStringList& statements);
    // Copies the data file to file (owner-only, an older file replaced only
    // when the copy is whole). False, with the reason in error, when it failed.
    virtual bool BackupFileTo(const QString& file, QString* error = nullptr);
    virtual qint32 LastInsertedID(const QString& sequenceName = QString());

    // SQL forms that differ between the engines.
    // expression matched in any letter case against a LIKE pattern: a quoted
    // literal in lower case, with its escape clause.
    QString LikeAnyCase(const QString& expression, const QString& lowerCasePattern) const;
    // The order keys of a text expression: case-folded, then as it stands,
    // both by character codes, so the engines sort texts alike whatever the
    // server's collation.
    QString TextOrder(const QString& expression) const;

    // Free text for a quoted SQL literal: quotes doubled, line breaks as "|".
    static QString EscapeString(const QString& text, bool convertToUtf8 = false);
    static QString UnEscapeString(const QString& text);

    // The lock every operation holds; see the class comment.
    QRecursiveMutex& Mutex() const { return m_Lock; }

    // See the class comment. AcquireLease is called on the interface thread
    // before the other thread starts, ReleaseLease by that thread once it is
    // done with the source (it also forgets that thread's statement state).
    // Close must not be called by a thread that holds Mutex() while a lease
    // is out, or it would wait for a thread that waits for it.
    void AcquireLease() const;
    void ReleaseLease() const;

private:
    class Operation;
    friend class Operation;
    struct StatementStatus
    {
        int code = 0;
        QString message;
        qint64 changedRows = 0;
    };

    void rememberStatus() const;
    void waitForLeases() const;
    // The engine of the source's type; null for another type or when the
    // source has none.
    ZRDatabase* engine() const;
    ZRServerDB* serverEngine() const;
    ZRFileDB* fileEngine() const;
    void connectOrThrow();
    void readVersion(const QString& sql, int kind);
    void configureServer(ZRServerDB& server) const;

    ServerConnection mServerSettings;
    std::unique_ptr<ZRServerDB> mServerSource;
    std::unique_ptr<ZRFileDB> mFileSource;
    int mSourceType = 0;
    ZRSourceVersion mSourceVersion;
    bool mTranstate = false;
    mutable QRecursiveMutex m_Lock;
    // The outcome of the last operation of each thread that used the source.
    mutable QMutex m_StatusLock;
    mutable QHash<Qt::HANDLE, StatementStatus> m_Statuses;
    mutable QMutex m_LeaseLock;
    mutable QWaitCondition m_LeasesReturned;
    mutable int m_Leases = 0;
};
