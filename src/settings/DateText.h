#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Dates as the user types and reads them: the locale's short date format,
// always with a four-digit year. Parsing accepts that form, the locale's own
// short form (a two-digit year meaning this century) and SQL dates
// (2008-03-07).
namespace DateText {

// The locale's short date format with its year widened to four digits.
QString ShortFormat(const QLocale& locale = QLocale());
QString Format(const QDate& date, const QLocale& locale = QLocale());
// An invalid date when the text is not a date.
QDate Parse(const QString& text, const QLocale& locale = QLocale());

} // namespace DateText
