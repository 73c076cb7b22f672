/*
 * Turns a RecordSet into strings held as column names and rows of cell texts, then renders them in
 * the format Text is asked for. FromRecords copies every cell once, so the three renderers work
 * only on these string lists and never touch the record set again. ParseFormat maps a --format
 * name to the enum that Text switches on. Any Format value not handled by the switch falls through
 * to the aligned table.
 */
#include "cli/TableOutput.h"

#include "data/RecordSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A field is quoted only when it holds a comma, a double quote, a CR or an LF, and embedded quotes
// are doubled: a"b becomes "a""b", while plain text passes through unchanged.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    // Every line ends in CR LF, the last one included, as RFC 4180 records do.
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}
} // namespace

TableOutput TableOutput::FromRecords(RecordSet records)
{
    TableOutput output;
    for (int column = 0; column < records.columnCount(); ++column)
        output.columns << records.columnName(column);
    // Reading starts at moveFirst, so a record set that was already moved forward is still read in
    // full, and each row gets one text per column.
    for (records.moveFirst(); !records.atEnd(); records.moveNext()) {
        QStringList row;
        for (int column = 0; column < records.columnCount(); ++column)
            row << records.text(column);
        output.rows << row;
    }
    return output;
}

bool TableOutput::ParseFormat(const QString& name, Format& format)
{
    if (name == QLatin1String("table"))
        format = Format::Table;
    else if (name == QLatin1String("csv"))
        format = Format::Csv;
    else if (name == QLatin1String("json"))
        format = Format::Json;
    else
        return false;
    return true;
}

QString TableOutput::Text(Format format) const
{
    switch (format) {
    case Format::Csv:
        return csv();
    case Format::Json:
        return json();
    case Format::Table:
        break;
    }
    return table();
}

QString TableOutput::table() const
{
    // Each column is as wide as its longest text, heading included. Cells beyond the number of
    // headings are not measured: a heading "id" with cells "7" and "1234" gives width 4.
    QVector<int> widths;
    for (const QString& column : columns)
        widths << column.size();
    for (const QStringList& row : rows)
        for (int column = 0; column < row.size() && column < widths.size(); ++column)
            widths[column] = qMax(widths[column], row[column].size());
    auto line = [&widths](const QStringList& fields) {
        QStringList padded;
        // widths.value gives 0 past the last heading, so extra cells stay unpadded. trimmed drops
        // the trailing spaces of the last column, and also any leading spaces of the first cell.
        for (int column = 0; column < fields.size(); ++column)
            padded << fields[column].leftJustified(widths.value(column));
        return padded.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
    };
    QString text = line(columns);
    for (const QStringList& row : rows)
        text += line(row);
    return text;
}

QString TableOutput::csv() const
{
    QString text = csvLine(columns);
    for (const QStringList& row : rows)
        text += csvLine(row);
    return text;
}

QString TableOutput::json() const
{
    QJsonArray array;
    for (const QStringList& row : rows) {
        QJsonObject object;
        // Keys come from the column list. A short row gets "" through value(), cells past the last
        // column are dropped, and a repeated column name keeps only the last cell's value.
        for (int column = 0; column < columns.size(); ++column)
            object.insert(columns[column], row.value(column));
        array.append(object);
    }
    // The indented JSON bytes are UTF-8 and are decoded back into a QString.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}
