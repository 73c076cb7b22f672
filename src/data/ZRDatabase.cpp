/*
 * Implements the engine-independent part of a connection. Each public operation clears the
 * previous statement's state and refuses to run without a connection before handing the SQL to the
 * engine's execute, select or executeWithValues. When auto-commit is off, a data- or
 * schema-changing statement outside a transaction is preceded by "begin", so nothing is stored
 * until Commit. Errors are kept as a code and message for Error, ErrorCode and ErrorMessage.
 */
#include "data/ZRDatabase.h"

#include <QRegularExpression>

QString leadingKeyword(const QString& sql)
{
    // Skips leading whitespace and takes only letters, so "  Insert into t" gives "insert"; text
    // starting with a comment or bracket gives an empty string.
    static const QRegularExpression word(QStringLiteral("^\\s*([A-Za-z]+)"));
    const QRegularExpressionMatch match = word.match(sql);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

void ZRDatabase::clearError()
{
    m_ErrorCode = 0;
    m_ErrorMessage.clear();
    m_ChangedRows = 0;
}

void ZRDatabase::setError(int code, const QString& message)
{
    // Error() tests for non-zero, so a code of 0 is stored as -1 to still count as an error.
    m_ErrorCode = code == 0 ? -1 : code;
    m_ErrorMessage = message;
}

QString ZRDatabase::quoteIdentifier(const QString& name)
{
    QString quoted = name;
    // Embedded double quotes are doubled: my"tab becomes "my""tab".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool ZRDatabase::beginImplicitTransactionFor(const QString& sql)
{
    static const QStringList changingStatements = {
        QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
        QStringLiteral("replace"), QStringLiteral("create"), QStringLiteral("drop"),
        QStringLiteral("alter")};
    // True means the caller may go ahead: there is nothing to begin.
    if (m_AutoCommit || InTransaction() || !changingStatements.contains(leadingKeyword(sql)))
        return true;
    execute(QStringLiteral("begin"));
    // A failed begin leaves its error set, and the caller then skips the statement.
    return !Error();
}

void ZRDatabase::SQLExecute(const QString& sql)
{
    clearError();
    if (!IsConnected()) {
        setError(-1, QStringLiteral("not connected"));
        return;
    }
    // A begin inside an open transaction is skipped without an error.
    if (leadingKeyword(sql) == QLatin1String("begin") && InTransaction())
        return;
    if (!beginImplicitTransactionFor(sql))
        return;
    execute(sql);
}

void ZRDatabase::InsertRecord(const QString& table, const Fields& fields)
{
    clearError();
    if (!IsConnected()) {
        setError(-1, QStringLiteral("not connected"));
        return;
    }
    if (fields.isEmpty()) {
        setError(-1, QStringLiteral("nothing to insert"));
        return;
    }
    QStringList names;
    QStringList marks;
    QList<QVariant> values;
    for (const auto& [name, value] : fields) {
        names << quoteIdentifier(name);
        values << value;
        // The mark is made after the value is appended, so the first field gets number 1, matching
        // the order in which the values are bound.
        marks << parameterMark(values.size());
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(quoteIdentifier(table), names.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')));
    // The generated insert also opens a transaction when auto-commit is off.
    if (beginImplicitTransactionFor(sql))
        executeWithValues(sql, values);
}

RecordSet ZRDatabase::SQLSelect(const QString& sql)
{
    clearError();
    if (!IsConnected()) {
        setError(-1, QStringLiteral("not connected"));
        return {};
    }
    return select(sql);
}

void ZRDatabase::Commit()
{
    clearError();
    if (IsConnected() && InTransaction())
        execute(QStringLiteral("commit"));
}

void ZRDatabase::Rollback()
{
    clearError();
    if (!IsConnected()) {
        setError(-1, QStringLiteral("not connected"));
        return;
    }
    execute(QStringLiteral("rollback"));
}
