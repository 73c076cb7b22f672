/*
 * Checks the text of the product fields and turns it into numbers or SQL pieces. Every numeric
 * check goes through WholeNumber, and the others only narrow its range. A value is written to the
 * out-parameter only when the check succeeds, and a null pointer just tests the text. LikePattern
 * quotes user text for a LIKE clause.
 */
#include "products/ProductInput.h"

#include "data/MoneyInput.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"

#include <QRegularExpression>

namespace ProductInput {

bool WholeNumber(const QString& text, qint64 min, qint64 max, qint64* value)
{
    // At most 18 digits keeps toLongLong within qint64. A sign, decimal point or inner blank is
    // not accepted, and an empty text fails.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString plain = text.trimmed();
    if (!digits.match(plain).hasMatch())
        return false;
    const qint64 number = plain.toLongLong();
    if (number < min || number > max)
        return false;
    if (value)
        *value = number;
    return true;
}

bool ProductCode(const QString& text, qint64* value)
{
    return WholeNumber(text, 1, kLargestProdcode, value);
}

bool SearchCode(const QString& text, qint64* value)
{
    // The upper bound is the qint32 maximum, so a special's id can be searched as well as a
    // product code.
    return WholeNumber(text, 1, std::numeric_limits<qint32>::max(), value);
}

bool Year(const QString& text, int* value)
{
    qint64 year = 0;
    // The range 1000..9999 already requires four digits; the length check on the trimmed text also
    // refuses a leading zero, such as 01999.
    if (text.trimmed().size() != 4 || !WholeNumber(text, 1000, 9999, &year))
        return false;
    if (value)
        *value = int(year);
    return true;
}

bool CampaignNumber(ZRDataSource& data, const QString& text, int* value)
{
    qint64 number = 0;
    // qMax keeps the upper bound at least 1, so campaign 1 is still accepted when the option is
    // zero or less.
    if (!WholeNumber(text, 1, qMax(1, kovoOptions::MaxCampaignNumber(data)), &number))
        return false;
    if (value)
        *value = int(number);
    return true;
}

bool Page(const QString& text, int* value)
{
    qint64 page = 0;
    if (!WholeNumber(text, 0, 99999, &page))
        return false;
    if (value)
        *value = int(page);
    return true;
}

bool Price(const QString& text, double* value)
{
    double price = 0;
    // A negative amount is refused even when MoneyInput reads it.
    if (!MoneyInput::Parse(text, &price) || price < 0)
        return false;
    if (value)
        *value = price;
    return true;
}

bool Brochure(const QString& text)
{
    static const QStringList codes = {QStringLiteral("KC"), QStringLiteral("WB"), QStringLiteral("CL"),
                                      QStringLiteral("RD")};
    // Blanks around the code are ignored and case is folded, so " kc" passes.
    return codes.contains(text.trimmed().toUpper());
}

QString BrochureForKey(const QString& key)
{
    const QString letter = key.toLower();
    if (letter == QLatin1String("k"))
        return QStringLiteral("KC");
    if (letter == QLatin1String("w"))
        return QStringLiteral("WB");
    if (letter == QLatin1String("c"))
        return QStringLiteral("CL");
    if (letter == QLatin1String("r"))
        return QStringLiteral("RD");
    return QString();
}

QString LikePattern(const QString& text, bool contains)
{
    QString literal = text;
    // Backslashes are doubled first, so the backslashes added before % and _ are not doubled
    // again: 50%_a becomes 50\%\_a, and with contains it is then wrapped as '%…%' escape '\'.
    literal.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    literal.replace(QLatin1Char('%'), QLatin1String("\\%"));
    literal.replace(QLatin1Char('_'), QLatin1String("\\_"));
    literal = ZRDataSource::EscapeString(literal, true);
    const QString any = contains ? QStringLiteral("%") : QString();
    return QLatin1Char('\'') + any + literal + any + QStringLiteral("' escape '\\'");
}

} // namespace ProductInput
