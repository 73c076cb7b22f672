#pragma once

#include "data/RecordSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// One connection of a database engine. The data source dispatches to one of
// the two engines below; everything common to both lives here.
//
// Auto-commit off means what it says on both engines: a statement that
// changes data outside a transaction opens one, and nothing is stored until
// Commit. A "begin" inside an open transaction is a no-op, as PostgreSQL has
// always treated it.
class ZRDatabase
{
public:
    using Fields = QList<QPair<QString, QVariant>>;

    virtual ~ZRDatabase() = default;

    virtual bool Connect() = 0;
    virtual void Close() = 0;
    virtual bool IsConnected() const = 0;

    void SQLExecute(const QString& sql);
    RecordSet SQLSelect(const QString& sql);
    // A typed insert: the values are bound, never spliced into the SQL.
    void InsertRecord(const QString& table, const Fields& fields);

    virtual RecordSet TableSchema() = 0;
    virtual RecordSet FieldSchema(const QString& table) = 0;
    virtual RecordSet IndexSchema(const QString& table) = 0;

    void Commit();
    void Rollback();

    bool Error() const { return m_ErrorCode != 0; }
    int ErrorCode() const { return m_ErrorCode; }
    QString ErrorMessage() const { return m_ErrorMessage; }
    // Forgets the state of the previous statement; the data source calls it
    // before every operation so that the state it reports afterwards belongs
    // to that operation alone.
    void clearError();
    // The rows the last statement inserted, changed or deleted (not counting
    // those of triggers).
    qint64 ChangedRows() const { return m_ChangedRows; }

    bool AutoCommit() const { return m_AutoCommit; }
    void setAutoCommit(bool on) { m_AutoCommit = on; }

    QString DatabaseName;
    QString Host;
    QString UserName;
    QString Password;
    int Port = 0;

protected:
    virtual bool InTransaction() const = 0;
    virtual void execute(const QString& sql) = 0;
    virtual RecordSet select(const QString& sql) = 0;
    // Runs one statement whose values are bound in order to the marks that
    // parameterMark (counted from 1) gave.
    virtual void executeWithValues(const QString& sql, const QList<QVariant>& values) = 0;
    virtual QString parameterMark(int number) const = 0;

    void setError(int code, const QString& message);
    void setChangedRows(qint64 rows) { m_ChangedRows = rows; }

    // Double-quoted SQL identifier.
    static QString quoteIdentifier(const QString& name);

private:
    bool beginImplicitTransactionFor(const QString& sql);

    int m_ErrorCode = 0;
    QString m_ErrorMessage;
    qint64 m_ChangedRows = 0;
    bool m_AutoCommit = true;
};

// The first word of an SQL text, in lower case.
QString leadingKeyword(const QString& sql);
