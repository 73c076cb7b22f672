#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class RecordSet;

// Rows for a script or a person: an aligned table, CSV (RFC 4180, a header
// line first) or a JSON array of objects keyed by the column names.
struct TableOutput
{
    enum class Format { Table, Csv, Json };

    QStringList columns;
    QVector<QStringList> rows;

    static TableOutput FromRecords(RecordSet records);
    // The format named by --format ("table", "csv", "json"); false when the
    // name is none of them.
    static bool ParseFormat(const QString& name, Format& format);

    QString Text(Format format) const;

private:
    QString table() const;
    QString csv() const;
    QString json() const;
};
