/*
 * Builds the plain and styled texts the printed customer forms share from separate fields. Address
 * and representative blocks are lists of lines joined with a single line feed, which puts no break
 * after the last line. The legal notice is one StyledText whose bold range comes from
 * LegalNoticeBoldLength. Dates are parsed from SQL text and formatted with the default locale, and
 * the two prefix rules add or strip a prefix on an entry text.
 */
#include "reports/PrintedFormText.h"

#include "data/funcs.h"
#include "data/kovoOptions.h"

#include <QLocale>
#include <QStringList>

namespace PrintedFormText {

namespace {
const QString kLineBreak = QStringLiteral("\n");

QString joinLines(const QStringList& lines)
{
    return lines.join(kLineBreak);
}
} // namespace

QString AddressBlock(const QString& name, const QString& address, const QString& suburb,
                     const QString& phone1, const QString& phone2, const QString& email)
{
    // Name and address are always the first two lines, even when empty.
    QStringList lines{name, address};
    for (const QString& line : {suburb, phone1, phone2, email})
        if (!funcs::Trim(line).isEmpty())
            lines.append(line);
    return joinLines(lines);
}

RepContact RepContactFromOptions(ZRDataSource& data)
{
    return {kovoOptions::RepName(data),     kovoOptions::RepAddress(data), kovoOptions::RepSuburb(data),
            kovoOptions::RepState(data),    kovoOptions::RepPostcode(data), kovoOptions::RepPhone1(data),
            kovoOptions::RepPhone2(data),   kovoOptions::RepeMail(data)};
}

QString RepDetails(const RepContact& rep)
{
    QStringList lines{rep.name};
    if (!rep.address.isEmpty())
        lines.append(rep.address);
    if (!rep.suburb.isEmpty())
        lines.append(rep.suburb + QLatin1Char(' ') + rep.state + QLatin1Char(' ') + rep.postcode);
    // Phones and e-mail are appended even when empty, so empty lines can appear.
    lines << rep.phone1 << rep.phone2 << rep.email;
    return joinLines(lines);
}

int LegalNoticeBoldLength(const QString& youOrdered, const QString& cancelNotice)
{
    // The added 1 counts the line break between the two texts. For example, "You ordered" (11)
    // with a notice whose first two words are "You may" (7) gives 19, ending the bold after "may".
    return int(youOrdered.size() + funcs::LeftWords(cancelNotice, 2).size() + 1);
}

StyledText LegalNotice(const QString& youOrdered, const QString& cancelNotice,
                       const QString& font, int size)
{
    StyledText text = StyledText::Plain(youOrdered + kLineBreak + cancelNotice, font, size);
    text.SetBold(0, LegalNoticeBoldLength(youOrdered, cancelNotice), true);
    return text;
}

QString AbbreviatedDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QLocale().toString(date, QStringLiteral("ddd d MMM yyyy"));
}

QString AbbreviatedDate(const QString& sqlDate)
{
    // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a date-time text works
    // too; text that does not parse gives an invalid date and so an empty result.
    return AbbreviatedDate(QDate::fromString(sqlDate.left(10), Qt::ISODate));
}

QString AppendedNotes(const QString& entry, const QString& prefix)
{
    // With prefix "Add: ", the entry "Add: fragile" gives "fragile", and an entry without the
    // prefix is returned unchanged.
    return entry.startsWith(prefix) ? entry.mid(prefix.size()) : entry;
}

QString SameMessage(const QString& entry, const QString& prefix)
{
    // The prefix is added only when it is missing, so applying this twice never doubles it.
    return entry.startsWith(prefix) ? entry : prefix + entry;
}

} // namespace PrintedFormText
