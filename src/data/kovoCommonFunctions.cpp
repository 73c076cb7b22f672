#include "data/kovoCommonFunctions.h"

#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"

namespace kovoCommonFunctions {

QString ProdcodeForDisplay(const QString& code)
{
    const int length = kovoOptions::ProdcodeLength();
    const QString padded = QString(length, QLatin1Char('0')) + code;
    return padded.right(length);
}

QString ProdcodeForDisplay(qint64 code)
{
    return ProdcodeForDisplay(QString::number(code));
}

QString BuildCampaignID(const QString& year, const QString& number)
{
    return year + (QStringLiteral("00") + number).right(2);
}

QString GetCampaignIDCurrentStr()
{
    return QString::number(kovoCommonSQL::GetCampaignIDCurrent());
}

QString GetCampaignIDOffsetFromStr(int campaign, int offset)
{
    return QString::number(kovoCommonSQL::GetCampaignIDOffsetFrom(campaign, offset));
}

} // namespace kovoCommonFunctions
