#pragma once

#include <QDate>
#include <QString>

// The rules of the customer order forms that need no window: which customers
// are listed, the dates printed on the forms and the campaign they are for.
namespace OrderForms {

enum class Filter { Active, Ordered, NotOrdered };

// The list's columns: cid, name, address, suburb, phone1, phone2, email,
// delnotes.
QString qryBasicColumnList();
// The active customers (an empty active flag is not active): all of them,
// those with an invoice in previousCampaign, or those without one; by name,
// street and number.
QString CustomerList(Filter filter, int previousCampaign);

// The order-by and delivery dates of one order of a campaign (columns
// orderby, delivery); a date the calendar lacks stays null.
QString CampaignDates(int campaign, int orderNumber);

// The day before the order date: the representative collects the forms then.
QDate PickupDate(const QDate& orderDate);
// Two days after the brand's delivery date.
QDate DeliveryDate(const QDate& brandDelivery);

// The campaign of a campaign-order entry ("2007-18-1" gives "2007-18").
QString CampaignText(const QString& campaignOrder);

} // namespace OrderForms
