/*
 * Text helpers that trim white space, pick words or runs of digits out of a text, and compare
 * integers, reals, short dates and street numbers. The digit helpers share digitRuns, which finds
 * where each run of ASCII digits begins, and numberAt, which reads the number starting there.
 * Street numbers are read from the right into a two-number key once per text, so a sort compares
 * keys instead of reparsing strings.
 */
#include "data/funcs.h"

#include "data/CommonOptions.h"
#include "data/RecordSet.h"

#include <QDate>
#include <QLocale>
#include <QVector>

#include <limits>

namespace {

bool isWhite(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
           || c == QLatin1Char('\r');
}

bool isSeparator(QChar c, const QString& separators)
{
    // An empty separators string falls back to the same four white-space characters that Trim
    // removes.
    return separators.isEmpty() ? isWhite(c) : separators.contains(c);
}

// Start positions of the runs of digits in text, left to right.
QVector<qsizetype> digitRuns(const QString& text)
{
    QVector<qsizetype> starts;
    bool inRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
        // A run starts only at a digit that follows a non-digit or the start of the text, so
        // "a12b3" gives starts 1 and 4.
        if (digit && !inRun)
            starts << i;
        inRun = digit;
    }
    return starts;
}

int numberAt(const QString& text, qsizetype start)
{
    return static_cast<int>(leadingNumber(text.mid(start)));
}

QDate parseShortDate(const QString& text)
{
    // A default-constructed QLocale is the application's default locale. When its short format
    // fails, the ISO form yyyy-MM-dd is tried.
    const QLocale locale;
    QDate date = locale.toDate(text.trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(text.trimmed(), Qt::ISODate);
    return date;
}

} // namespace

namespace funcs {

QString LTrim(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isWhite(text.at(start)))
        ++start;
    return text.mid(start);
}

QString RTrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isWhite(text.at(end - 1)))
        --end;
    return text.left(end);
}

QString Trim(const QString& text)
{
    // Only blank, tab, line feed and carriage return are removed; other Unicode spaces stay.
    return LTrim(RTrim(text));
}

QString LeftWords(const QString& text, int count, const QString& separators)
{
    const QString trimmed = Trim(text);
    int words = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const bool separator = isSeparator(trimmed.at(i), separators);
        // The cut falls at the first separator after the count-th word, so separators inside the
        // kept words stay: LeftWords("a  b c", 2) gives "a  b". A count of 0 or less, or more than
        // the text's words, returns the whole trimmed text.
        if (separator && inWord && words == count)
            return trimmed.left(i);
        if (!separator && !inWord)
            ++words;
        inWord = !separator;
    }
    return trimmed;
}

QString RightWords(const QString& text, int count, const QString& separators)
{
    const QString trimmed = Trim(text);
    int words = 0;
    bool inWord = false;
    for (qsizetype i = trimmed.size() - 1; i >= 0; --i) {
        const bool separator = isSeparator(trimmed.at(i), separators);
        // This mirrors LeftWords, scanning from the end: RightWords("a b  c", 2) gives "b  c".
        if (separator && inWord && words == count)
            return trimmed.mid(i + 1);
        if (!separator && !inWord)
            ++words;
        inWord = !separator;
    }
    return trimmed;
}

int LeftNumbers(const QString& text, int n)
{
    const QString trimmed = Trim(text);
    const QVector<qsizetype> runs = digitRuns(trimmed);
    // n counts from 1, and an n of 0 or less, or larger than the number of runs, gives 0.
    if (n < 1 || runs.size() < n)
        return 0;
    return numberAt(trimmed, runs.at(n - 1));
}

int RightNumbers(const QString& text, int n)
{
    const QString trimmed = Trim(text);
    const QVector<qsizetype> runs = digitRuns(trimmed);
    if (n < 1 || runs.size() < n)
        return 0;
    // runs.size() - n picks the n-th run from the right: in "3/45 7", n of 1 reads 7 and n of 3
    // reads 3.
    return numberAt(trimmed, runs.at(runs.size() - n));
}

int NumCount(const QString& text)
{
    return static_cast<int>(digitRuns(Trim(text)).size());
}

QString RemoveMoneyFormating(const QString& text)
{
    QString plain = text;
    const QString separator = CommonOptions::ThousandSeperator();
    // Each option's text is removed wherever it appears in the text, not only between digits.
    if (!separator.isEmpty())
        plain.remove(separator);
    const QString dollar = CommonOptions::DollarSign();
    if (!dollar.isEmpty())
        plain.remove(dollar);
    return plain;
}

int CompareInteger(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareDouble(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareDateStrings(const QString& a, const QString& b)
{
    const QDate first = parseShortDate(a);
    const QDate second = parseShortDate(b);
    // A date that does not parse makes the pair compare equal, so it compares equal to any other
    // date.
    if (!first.isValid() || !second.isValid())
        return 0;
    return first < second ? -1 : (first > second ? 1 : 0);
}

AddressNumberKey AddressNumberKeyOf(const QString& text)
{
    // The runs of digits from the right, read in place: a sort reads every
    // row's key, and the general number reader is slow for this.
    auto isDigit = [&text](qsizetype i) {
        return text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
    };
    // A run of digits is read in place as a 32-bit number unless a decimal or exponent form
    // follows it.
    auto numberFrom = [&text](qsizetype start, qsizetype end) {
        // A decimal point or exponent after the digits: the general reader.
        if (end < text.size()
            && (text.at(end) == QLatin1Char('.') || text.at(end) == QLatin1Char('e')
                || text.at(end) == QLatin1Char('E')))
            return numberAt(text, start);
        qint64 value = 0;
        // Accumulation stops once the value passes int's maximum, so the qint64 cannot overflow on
        // a long run; such a run then goes to numberAt.
        for (qsizetype i = start; i < end && value <= std::numeric_limits<int>::max(); ++i)
            value = value * 10 + (text.at(i).unicode() - '0');
        return value <= std::numeric_limits<int>::max() ? int(value) : numberAt(text, start);
    };
    AddressNumberKey key;
    int found = 0;
    qsizetype i = text.size() - 1;
    // Scanning stops after two runs. "3/45" gives last 45 and beforeLast 3, while "7A" gives last
    // 7 and leaves beforeLast at 0.
    while (i >= 0 && found < 2) {
        if (!isDigit(i)) {
            --i;
            continue;
        }
        const qsizetype end = i + 1;
        while (i >= 0 && isDigit(i))
            --i;
        const int number = numberFrom(i + 1, end);
        // found is 0 for the first run met from the right, which is therefore the rightmost
        // number.
        if (found++ == 0)
            key.last = number;
        else
            key.beforeLast = number;
    }
    return key;
}

int CompareAddressNumberKeys(const AddressNumberKey& a, const AddressNumberKey& b)
{
    // With one number each the second numbers are both 0: the same rule.
    const int last = CompareInteger(a.last, b.last);
    // The last numbers decide first: "3/45" against "2/45" tie on 45, then order by 3 against 2.
    return last != 0 ? last : CompareInteger(a.beforeLast, b.beforeLast);
}

int CompareAddressNumber(const QString& a, const QString& b)
{
    return CompareAddressNumberKeys(AddressNumberKeyOf(a), AddressNumberKeyOf(b));
}

bool IsAlpha(const QString& text)
{
    // A single character is tested against the ASCII letters directly. Any other length is looked
    // up as a substring of kAlphaChars after lowering, so "ABC" counts and "ac" does not.
    if (text.size() == 1) {
        const QChar c = text.at(0);
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
               || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }
    return kAlphaChars.contains(text.toLower());
}

QString InvCommas()
{
    return QStringLiteral("\"");
}

} // namespace funcs
