#pragma once

#include <QString>

class ZRDataSource;

// Campaign identifiers and product codes as shown and typed.
namespace kovoCommonFunctions {
// The code padded with zeros to the option "ProdcodeLength" of data; a
// longer code keeps its last digits.
QString ProdcodeForDisplay(ZRDataSource& data, const QString& code);
QString ProdcodeForDisplay(ZRDataSource& data, qint64 code);
// The same with the length given, for lists that read the option once.
QString ProdcodeForDisplay(qint64 code, int length);
// "2007", "7" gives "200707".
QString BuildCampaignID(const QString& year, const QString& number);
QString GetCampaignIDCurrentStr(ZRDataSource& data);
QString GetCampaignIDOffsetFromStr(ZRDataSource& data, int campaign, int offset);
} // namespace kovoCommonFunctions
