#pragma once

#include <QString>

// Campaign identifiers and product codes as shown and typed.
namespace kovoCommonFunctions {
// The code padded with zeros to the option "ProdcodeLength"; a longer code
// keeps its last digits.
QString ProdcodeForDisplay(const QString& code);
QString ProdcodeForDisplay(qint64 code);
// The same with the length given, for lists that read the option once.
QString ProdcodeForDisplay(qint64 code, int length);
// "2007", "7" gives "200707".
QString BuildCampaignID(const QString& year, const QString& number);
QString GetCampaignIDCurrentStr();
QString GetCampaignIDOffsetFromStr(int campaign, int offset);
} // namespace kovoCommonFunctions
