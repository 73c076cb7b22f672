/*
 * Formats money and percentages by hand: the absolute value is rounded to cents, the whole part is
 * grouped in threes with the configured separator, and the sign is put back.
 */
#include "data/NumberFormat.h"

#include "data/CommonOptions.h"

#include <cmath>

QString NumberFormat::Money(double value)
{
    const double rounded = std::round(std::fabs(value) * 100.0) / 100.0;
    const QString digits = QString::number(rounded, 'f', 2);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(point);
    const QString cents = digits.mid(point + 1);
    const QString separator = CommonOptions::ThousandSeperator();
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, separator);
    // -0.004 rounds to 0.00 and shows no minus.
    const bool negative = value < 0 && rounded != 0.0;
    return (negative ? QStringLiteral("-") : QString()) + whole + CommonOptions::DecimalSeperator()
           + cents;
}

QString NumberFormat::Percent(double fraction)
{
    return Money(fraction * 100.0) + QLatin1Char('%');
}
