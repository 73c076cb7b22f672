/*
 * Formats product codes and campaign identifiers for display by padding or trimming them to a
 * length, and wraps kovoCommonSQL's campaign lookups to return text.
 */
#include "data/kovoCommonFunctions.h"

#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"

namespace kovoCommonFunctions {

namespace {
QString padded(const QString& code, int length)
{
    // Prefixing length zeros and keeping the rightmost length characters pads or trims: "42" at
    // length 5 gives "00042", and "123456" at length 4 gives "3456".
    return (QString(length, QLatin1Char('0')) + code).right(length);
}
} // namespace

QString ProdcodeForDisplay(ZRDataSource& data, const QString& code)
{
    return padded(code, kovoOptions::ProdcodeLength(data));
}

QString ProdcodeForDisplay(ZRDataSource& data, qint64 code)
{
    return ProdcodeForDisplay(data, QString::number(code));
}

QString ProdcodeForDisplay(qint64 code, int length)
{
    return padded(QString::number(code), length);
}

QString BuildCampaignID(const QString& year, const QString& number)
{
    // Only the last two characters of number are kept, so "123" becomes year plus "23".
    return year + (QStringLiteral("00") + number).right(2);
}

QString GetCampaignIDCurrentStr(ZRDataSource& data)
{
    return QString::number(kovoCommonSQL::GetCampaignIDCurrent(data));
}

QString GetCampaignIDOffsetFromStr(ZRDataSource& data, int campaign, int offset)
{
    return QString::number(kovoCommonSQL::GetCampaignIDOffsetFrom(data, campaign, offset));
}

} // namespace kovoCommonFunctions
