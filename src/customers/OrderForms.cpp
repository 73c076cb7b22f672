/*
 * Builds the SQL text and date rules behind the order forms. CustomerList puts qryBasicColumnList
 * after select and filters on the invoices of previousCampaign. The date helpers turn a null input
 * date into a null result.
 */
#include "customers/OrderForms.h"

#include "data/kovoCommonSQL.h"

namespace OrderForms {

QString qryBasicColumnList()
{
    // Each column starts with a space because the list is appended straight after select. coalesce
    // keeps one null part from making the whole address or suburb null.
    return QStringLiteral(
        " c.id as cid , c.name as name , coalesce(c.stnum,'')||' '||coalesce(c.stname,'') as address ,"
        " coalesce(c.suburb,'')||' '||coalesce(c.state,'')||' '||coalesce(c.postcode,'') as suburb ,"
        " c.phone1 as phone1 , c.phone2 as phone2 , c.email as email , c.delnotes as delnotes");
}

QString CustomerList(Filter filter, int previousCampaign)
{
    QString sql = QStringLiteral("select") + qryBasicColumnList()
                  + QStringLiteral(" from customers c where active='true'");
    switch (filter) {
    case Filter::Ordered:
        // previousCampaign is written into the text as a number.
        sql += QStringLiteral(" and c.id in (select custid from invoices where campaign=%1)")
                   .arg(previousCampaign);
        break;
    case Filter::NotOrdered:
        // Invoices without a customer must not make "not in" match nothing.
        sql += QStringLiteral(" and c.id not in (select custid from invoices where campaign=%1"
                              " and custid is not null)")
                   .arg(previousCampaign);
        break;
    case Filter::Active:
        break;
    }
    return sql + QStringLiteral(" order by c.name,c.stname,c.stnum");
}

QString CampaignDates(int campaign, int orderNumber)
{
    return QStringLiteral("select orderby, delivery from campaigns where id=%1 and ordernumber=%2")
        .arg(campaign)
        .arg(orderNumber);
}

QDate PickupDate(const QDate& orderDate)
{
    // An invalid date stays invalid instead of being shifted.
    return orderDate.isValid() ? orderDate.addDays(-1) : QDate();
}

QDate DeliveryDate(const QDate& brandDelivery)
{
    return brandDelivery.isValid() ? brandDelivery.addDays(2) : QDate();
}

QString CampaignText(const QString& campaignOrder)
{
    const int campaign = kovoCommonSQL::UnFormatCampaignID(campaignOrder);
    // When UnFormatCampaignID gives 0 or less, the result is an empty string rather than a
    // formatted zero campaign.
    return campaign > 0 ? kovoCommonSQL::FormatCampaignID(campaign, 0) : QString();
}

} // namespace OrderForms
