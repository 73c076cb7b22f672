#pragma once

#include "data/RecordSet.h"

#include <QDate>
#include <QString>

class ZRDataSource;

// The campaign calendar of a data source as the rest of the program asks
// about it. A campaign
// identifier is year * 100 + campaign number (200711); a campaign row is
// identified by identifier and order number.
namespace kovoCommonSQL {
// The lowest campaign whose order date is today or later; the current year
// followed by 01 when none lies ahead.
int GetCampaignIDCurrent(ZRDataSource& data);
// The order with the nearest order date that has not passed; 1 when none.
int GetCampaignOrderNumberCurrent(ZRDataSource& data);
// The campaign offset places after (before) the given one among the
// campaigns of the calendar; 0 means the current campaign.
int GetCampaignIDOffsetFrom(ZRDataSource& data, int campaign, int offset);
// Order and delivery dates; a week from today when the row does not exist.
QDate GetCampaignOrder(ZRDataSource& data, int campaign, int orderNumber);
QDate GetCampaignDelivery(ZRDataSource& data, int campaign, int orderNumber);
RecordSet GetCampaignOrderNumberList(ZRDataSource& data, int campaign, bool futureOnly);
// 2007-11, or 2007-11-2 with an order number.
QString FormatCampaignID(int campaign, int orderNumber);
QString UnFormatCampaignIDStr(const QString& text);
int UnFormatCampaignID(const QString& text);
} // namespace kovoCommonSQL
