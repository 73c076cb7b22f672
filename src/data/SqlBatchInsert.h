#pragma once

#include <QString>
#include <QtGlobal>

class ZRDataSource;

// Rows for one table sent many to a statement ("insert into t (a,b) values
// (...),(...)"): several times faster than one statement, or one prepared
// insert, per row. Texts go through ZRDataSource::EscapeString; numbers are
// formatted from numeric values.
//
// The first failing statement leaves its message in the error text given to
// the constructor, and from then on nothing more is sent; several inserters
// can share one error text, so a failure in any of them stops them all.
// The caller rolls back.
class SqlBatchInsert
{
public:
    // tableAndColumns as "customers (id,name)".
    SqlBatchInsert(ZRDataSource& data, const QString& tableAndColumns, QString& error,
                   int rowsPerStatement);
    // Sends the rows still waiting.
    ~SqlBatchInsert();
    SqlBatchInsert(const SqlBatchInsert&) = delete;
    SqlBatchInsert& operator=(const SqlBatchInsert&) = delete;

    // A row is row(), one value per column, end().
    SqlBatchInsert& row();
    SqlBatchInsert& num(qint64 value);
    SqlBatchInsert& real(double value);
    SqlBatchInsert& text(const QString& value);
    // The text as it stands (line breaks too), for a copy that must equal
    // the row it was read from.
    SqlBatchInsert& exactText(const QString& value);
    // An empty text goes in as null.
    SqlBatchInsert& textOrNull(const QString& value);
    // The texts "true" and "false" that flags are stored as.
    SqlBatchInsert& flag(bool value);
    SqlBatchInsert& null();
    void end();

    // Sends the rows waiting now.
    void flush();
    bool failed() const { return !m_Error.isEmpty(); }

private:
    void separate();

    ZRDataSource& m_Data;
    const QString m_Head;
    QString& m_Error;
    const int m_RowsPerStatement;
    QString m_Sql;
    int m_Rows = 0;
    bool m_First = true;
};
