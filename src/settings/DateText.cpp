#include "settings/DateText.h"

#include <QRegularExpression>

namespace DateText {

QString ShortFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year reads back as the 1900s and hides which century is
    // meant; four digits are unambiguous.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString Format(const QDate& date, const QLocale& locale)
{
    return date.isValid() ? locale.toString(date, ShortFormat(locale)) : QString();
}

QDate Parse(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QDate date = locale.toDate(trimmed, ShortFormat(locale));
    if (date.isValid())
        return date;
    const QString localeFormat = locale.dateFormat(QLocale::ShortFormat);
    date = locale.toDate(trimmed, localeFormat);
    if (date.isValid()) {
        // The parser puts two-digit years in the 1900s; the program's dates
        // are this century's.
        if (!localeFormat.contains(QStringLiteral("yyyy")) && date.year() < 2000)
            date = date.addYears(100);
        return date;
    }
    return QDate::fromString(trimmed, Qt::ISODate);
}

} // namespace DateText
