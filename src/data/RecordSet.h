#pragma once

#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A read-only result of a query, read completely when the query ran, so it
// stays valid whatever the connection does afterwards. Rows are walked with a
// cursor (atEnd, moveNext); columns are addressed by 0-based index or by name
// (case-insensitive). A default-constructed record set is "nothing": the
// query failed or was not run.
class RecordSet
{
public:
    RecordSet();
    // cells: the rows one after another, columnNames.size() values each.
    RecordSet(const QStringList& columnNames, QVector<QVariant> cells);
    RecordSet(const RecordSet&);
    RecordSet& operator=(const RecordSet&);
    ~RecordSet();

    bool isValid() const;
    explicit operator bool() const { return isValid(); }

    int recordCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const; // -1 when there is no such column

    bool atEnd() const;
    void moveNext();
    void moveFirst();
    int position() const;

    // Values of the current row. A null or missing value reads as empty text,
    // 0 or 0.0; text that is not a number converts as far as it is one.
    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QVariant value(int column) const;

    bool isNull(const QString& column) const { return isNull(columnIndex(column)); }
    QString text(const QString& column) const { return text(columnIndex(column)); }
    qint64 integer(const QString& column) const { return integer(columnIndex(column)); }
    double real(const QString& column) const { return real(columnIndex(column)); }
    QVariant value(const QString& column) const { return value(columnIndex(column)); }

private:
    // The current row's value in a column, or null past the end or the
    // columns: read in place, so reading a value copies nothing.
    const QVariant* cell(int column) const;

    class Data;
    QSharedDataPointer<Data> d;
    int m_Row = 0;
};

// Converts the leading number of a text the way the database does: "12abc" is
// 12, "" and "abc" are 0.
double leadingNumber(const QString& text);
