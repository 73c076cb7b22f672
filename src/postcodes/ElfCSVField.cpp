/*
 * Holds one CSV value and its column name, with the outer quotes stripped once at construction.
 * The value is read as a double through leadingNumber, or as a truncated and clamped 32-bit
 * integer.
 */
#include "postcodes/ElfCSVField.h"

#include "data/RecordSet.h"

#include <cmath>
#include <limits>

ElfCSVField::ElfCSVField(const QString& name, const QString& value)
    : mValue(StripQuotes(value)), Name(StripQuotes(name))
{
}

qint32 ElfCSVField::IntegerValue() const
{
    // Truncation toward zero comes before clamping: -3.7 gives -3, and 2147483647.9 gives the
    // maximum.
    const double number = std::trunc(DoubleValue());
    if (std::isnan(number))
        return 0;
    if (number >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (number <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(number);
}

QString ElfCSVField::StripQuotes(const QString& text)
{
    auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    qsizetype from = 0;
    qsizetype to = text.size();
    // Each end drops at most one quote, and the two ends need not match: 'abc" gives abc, and a
    // lone " gives an empty string.
    if (to > from && isQuote(text.at(from)))
        ++from;
    if (to > from && isQuote(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

double ElfCSVField::DoubleValue() const
{
    const double number = leadingNumber(mValue);
    // An infinite result, such as from a huge number, reads as 0, not as a clamped maximum.
    return std::isfinite(number) ? number : 0.0;
}
