#pragma once

#include "data/ZRDatabase.h"

#include <functional>

struct pg_conn;
struct pg_result;

// A connection to a PostgreSQL server through libpq.
class ZRServerDB : public ZRDatabase
{
public:
    using NotificationHandler = std::function<void(const QString& name, int pid, const QString& payload)>;

    ZRServerDB() = default;
    ~ZRServerDB() override;
    ZRServerDB(const ZRServerDB&) = delete;
    ZRServerDB& operator=(const ZRServerDB&) = delete;

    bool Connect() override;
    void Close() override;
    bool IsConnected() const override;
    // Whether the last Connect was refused for want of a password (libpq
    // found none in its password file, the environment or the service).
    bool NeedsPassword() const { return m_NeedsPassword; }

    // Connection parameters besides those of ZRDatabase; empty ones (and a
    // Port of 0 or less) are left to libpq's defaults and environment.
    QString SslMode;
    QString Service;

    RecordSet TableSchema() override;
    RecordSet FieldSchema(const QString& table) override;
    RecordSet IndexSchema(const QString& table) override;

    void CheckForNotifications();
    NotificationHandler onNotification;

    int CreateLargeObject();
    void DeleteLargeObject(int id);
    // A descriptor for lo_read/lo_write on this connection, -1 on failure;
    // valid until the transaction ends.
    int OpenLargeObject(int id, bool writable);

    void Listen(const QString& name);
    void Unlisten(const QString& name);
    void Notify(const QString& name);

    // SQL string literal text with quotes doubled as the server expects.
    QString quoteLiteral(const QString& text) const;

protected:
    bool InTransaction() const override;
    void execute(const QString& sql) override;
    RecordSet select(const QString& sql) override;
    void executeWithValues(const QString& sql, const QList<QVariant>& values) override;
    QString parameterMark(int number) const override { return QStringLiteral("$%1").arg(number); }

private:
    void setErrorFromConnection();
    void setErrorFromResult(const pg_result* result);

    pg_conn* m_Conn = nullptr;
    bool m_NeedsPassword = false;
};
