/*
 * Builds multi-row insert statements for one table and runs each through the data source once it
 * holds the set number of rows. A caller writes row(), then one value call per column, then end();
 * separate puts commas between the values. The destructor runs any rows still pending. A failure's
 * message is written into the error string the caller passed in.
 */
#include "data/SqlBatchInsert.h"

#include "data/ZRDataSource.h"

SqlBatchInsert::SqlBatchInsert(ZRDataSource& data, const QString& tableAndColumns, QString& error,
                               int rowsPerStatement)
    : m_Data(data), m_Head(QStringLiteral("insert into ") + tableAndColumns + QStringLiteral(" values ")),
      m_Error(error), m_RowsPerStatement(qMax(1, rowsPerStatement))
{
}

SqlBatchInsert::~SqlBatchInsert()
{
    flush();
}

SqlBatchInsert& SqlBatchInsert::row()
{
    if (m_Rows == 0) {
        m_Sql.truncate(0); // keeps the capacity for the next statement
        m_Sql += m_Head;
    } else {
        m_Sql += QLatin1Char(',');
    }
    m_Sql += QLatin1Char('(');
    m_First = true;
    return *this;
}

void SqlBatchInsert::separate()
{
    if (!m_First)
        m_Sql += QLatin1Char(',');
    m_First = false;
}

SqlBatchInsert& SqlBatchInsert::num(qint64 value)
{
    separate();
    m_Sql += QString::number(value);
    return *this;
}

SqlBatchInsert& SqlBatchInsert::real(double value)
{
    separate();
    // Twelve significant digits: 0.1+0.2 is written as 0.3.
    m_Sql += QString::number(value, 'g', 12);
    return *this;
}

SqlBatchInsert& SqlBatchInsert::text(const QString& value)
{
    separate();
    m_Sql += QLatin1Char('\'');
    m_Sql += ZRDataSource::EscapeString(value);
    m_Sql += QLatin1Char('\'');
    return *this;
}

SqlBatchInsert& SqlBatchInsert::exactText(const QString& value)
{
    // Both engines take a line break and a backslash inside a quoted
    // literal as they are; only the quote is doubled.
    separate();
    m_Sql += QLatin1Char('\'');
    // Example: O'Neil becomes 'O''Neil'.
    m_Sql += QString(value).replace(QLatin1Char('\''), QStringLiteral("''"));
    m_Sql += QLatin1Char('\'');
    return *this;
}

SqlBatchInsert& SqlBatchInsert::textOrNull(const QString& value)
{
    // An empty string is stored as null, not as ''.
    return value.isEmpty() ? null() : text(value);
}

SqlBatchInsert& SqlBatchInsert::flag(bool value)
{
    // Stored as the text 'true' or 'false'.
    return text(value ? QStringLiteral("true") : QStringLiteral("false"));
}

SqlBatchInsert& SqlBatchInsert::null()
{
    separate();
    m_Sql += QLatin1String("null");
    return *this;
}

void SqlBatchInsert::end()
{
    m_Sql += QLatin1Char(')');
    // With 100 rows per statement, the hundredth end() runs the statement.
    if (++m_Rows >= m_RowsPerStatement)
        flush();
}

void SqlBatchInsert::flush()
{
    if (m_Rows == 0)
        return;
    // The count is reset before the failure check, so after a failure the pending rows are
    // discarded unrun.
    m_Rows = 0;
    if (failed())
        return;
    m_Data.SQLExecute(m_Sql);
    if (m_Data.Error()) {
        m_Error = m_Data.ErrorMessage();
        if (m_Error.isEmpty()) // a failure must never read as success
            m_Error = QStringLiteral("error %1").arg(m_Data.ErrorCode());
    }
}
