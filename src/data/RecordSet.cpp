/*
 * Holds a query result that has been read completely: the column names and all cells live in one
 * shared Data block, while each RecordSet copy keeps its own cursor row, so copies walk the same
 * rows independently. The typed readers go through cell(), which returns null past the last row or
 * outside the columns. There they fall back to empty text or zero, and integer and real turn text
 * into its leading number.
 */
#include "data/RecordSet.h"

#include <QRegularExpression>
#include <cmath>

class RecordSet::Data : public QSharedData
{
public:
    bool valid = false;
    QStringList columnNames;
    // One vector for all rows: a row costs no allocation of its own.
    QVector<QVariant> cells;
    int rowCount = 0;
};

RecordSet::RecordSet() : d(new Data) {}

RecordSet::RecordSet(const QStringList& columnNames, QVector<QVariant> cells)
    : d(new Data)
{
    d->valid = true;
    d->columnNames = columnNames;
    d->cells = std::move(cells);
    // A trailing partial row is dropped: 3 columns and 7 cells give 2 rows.
    d->rowCount = columnNames.isEmpty() ? 0 : int(d->cells.size() / columnNames.size());
}

RecordSet::RecordSet(const RecordSet&) = default;
RecordSet& RecordSet::operator=(const RecordSet&) = default;
RecordSet::~RecordSet() = default;

bool RecordSet::isValid() const { return d->valid; }
int RecordSet::recordCount() const { return d->rowCount; }
int RecordSet::columnCount() const { return d->columnNames.size(); }

QString RecordSet::columnName(int column) const
{
    return d->columnNames.value(column);
}

int RecordSet::columnIndex(const QString& name) const
{
    // A linear search; when two names differ only in case, the first one wins.
    for (int i = 0; i < d->columnNames.size(); ++i) {
        if (d->columnNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool RecordSet::atEnd() const { return m_Row >= d->rowCount; }
void RecordSet::moveNext() { if (!atEnd()) ++m_Row; }
void RecordSet::moveFirst() { m_Row = 0; }
int RecordSet::position() const { return m_Row; }

const QVariant* RecordSet::cell(int column) const
{
    const int columns = int(d->columnNames.size());
    if (atEnd() || column < 0 || column >= columns)
        return nullptr;
    // Cells are stored row by row: row 2, column 1 of a 3-column set is cell 7.
    return &d->cells.at(qsizetype(m_Row) * columns + column);
}

QVariant RecordSet::value(int column) const
{
    const QVariant* v = cell(column);
    return v ? *v : QVariant();
}

bool RecordSet::isNull(int column) const
{
    const QVariant* v = cell(column);
    return !v || v->isNull();
}

QString RecordSet::text(int column) const
{
    const QVariant* found = cell(column);
    if (!found || found->isNull())
        return {};
    const QVariant& v = *found;
    if (v.typeId() == QMetaType::Double) {
        // The way the database itself renders a real: 15 significant digits,
        // and a whole number keeps its ".0".
        const double number = v.toDouble();
        QString t = QString::number(number, 'g', 15);
        // 3.0 renders as "3" and gets ".0"; 1e20 renders as "1e+20" and an infinity as "inf", and
        // both are left as they are.
        if (std::isfinite(number) && !t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
            t += QLatin1String(".0");
        return t;
    }
    return v.toString();
}

qint64 RecordSet::integer(int column) const
{
    const QVariant* found = cell(column);
    if (!found || found->isNull())
        return 0;
    const QVariant& v = *found;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double:
        // The cast truncates toward zero: 2.9 reads as 2 and -2.9 as -2.
        return static_cast<qint64>(v.toDouble());
    default:
        return static_cast<qint64>(leadingNumber(v.toString()));
    }
}

double RecordSet::real(int column) const
{
    const QVariant* found = cell(column);
    if (!found || found->isNull())
        return 0;
    const QVariant& v = *found;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return v.toDouble();
    default:
        return leadingNumber(v.toString());
    }
}

double leadingNumber(const QString& text)
{
    // Optional blanks and a sign, then digits with an optional point (or a point and digits), then
    // an exponent only when it has digits: "  -3.5e2x" is -350 and "1e" is 1.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}
