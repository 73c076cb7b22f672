/*
 * Test helpers that build a data file from SQL statements under a given key and read tables back
 * as text rows for comparison. rowsOf does the conversion for both the shared invoice fixture data
 * and a file opened on its own.
 */
#include "support/ExchangeFixtures.h"

#include "data/ZRDataSource.h"
#include "support/InvoiceFixtures.h"

#include <QFile>
#include <QtTest>

namespace {

// Each row becomes its values joined by '|', with NULL written as <null>: the row (1, NULL, "x")
// gives "1|<null>|x". A RecordSet that tests false gives an empty list.
QStringList rowsOf(RecordSet rs)
{
    QStringList rows;
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        QStringList values;
        for (int column = 0; column < rs.columnCount(); ++column)
            values << (rs.isNull(column) ? QStringLiteral("<null>") : rs.value(column).toString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

namespace ExchangeFixtures {

void craftFile(const QString& path, const QByteArray& key, const QStringList& statements)
{
    // The old file is removed so the statements run against a new file.
    QFile::remove(path);
    ZRDataSource file(ZRDataSource::FileSource, key, path);
    for (const QString& sql : statements) {
        file.SQLExecute(sql);
        if (file.Error())
            QFAIL(qPrintable(sql + QStringLiteral(": ") + file.ErrorMessage()));
    }
    file.Commit();
    file.Close();
}

RecordSet readFile(const QString& path, const QByteArray& key, const QString& sql)
{
    try {
        ZRDataSource file(ZRDataSource::FileSource, key, path);
        RecordSet rs = file.SQLSelect(sql);
        file.Close();
        return rs;
    } catch (const std::exception&) {
        // Any std::exception thrown while opening or querying, for example with the wrong key,
        // gives an empty RecordSet, which rowsOf turns into an empty list.
        return {};
    }
}

QStringList dump(const QString& sql)
{
    return rowsOf(InvoiceFixtures::data().SQLSelect(sql));
}

QStringList dumpFile(const QString& path, const QByteArray& key, const QString& sql)
{
    return rowsOf(readFile(path, key, sql));
}

} // namespace ExchangeFixtures
