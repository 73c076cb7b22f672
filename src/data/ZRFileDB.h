#pragma once

#include "data/ZRDatabase.h"

#include <QByteArray>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// A connection to a database file of the file engine (SQLite with SQLCipher
// encryption), or to an in-memory database when DatabaseName is empty.
class ZRFileDB : public ZRDatabase
{
public:
    ZRFileDB() = default;
    ~ZRFileDB() override;
    ZRFileDB(const ZRFileDB&) = delete;
    ZRFileDB& operator=(const ZRFileDB&) = delete;

    void setEncryptionKey(const QByteArray& key) { m_Key = key; }

    // Called every few thousand engine steps while a statement of the open
    // connection runs; returning false interrupts the statement.
    void setProgress(std::function<bool()> progress);

    // Opens the file (creating it when missing) and reads it once, so that a
    // wrong key or a file that is not a database fails here and not later.
    bool Connect() override;
    void Close() override;
    bool IsConnected() const override { return m_Db != nullptr; }

    RecordSet TableSchema() override;
    RecordSet FieldSchema(const QString& table) override;
    RecordSet IndexSchema(const QString& table) override;

    bool AttachDatabase(const QString& file, const QString& alias, const QByteArray& key);
    void DetachDatabase(const QString& alias);

protected:
    bool InTransaction() const override;
    void execute(const QString& sql) override;
    RecordSet select(const QString& sql) override;
    void executeWithValues(const QString& sql, const QList<QVariant>& values) override;
    QString parameterMark(int) const override { return QStringLiteral("?"); }

private:
    void setErrorFromDb();
    RecordSet readRows(sqlite3_stmt* statement);

    sqlite3* m_Db = nullptr;
    QByteArray m_Key;
    std::function<bool()> m_Progress;
};
