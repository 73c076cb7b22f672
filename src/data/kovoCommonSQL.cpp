/*
 * Answers campaign questions with queries on the campaigns table, whose rows pair a campaign id
 * and order number with orderby and delivery dates. The current campaign is the lowest id with an
 * orderby on or after today on this computer, and offsets step through ids from a campaign's
 * earliest orderby. Lookups that find nothing fall back to this year's first campaign, order 1 or
 * a week from today. The formatting helpers turn an id like 200707 into "2007-07" and back.
 */
#include "data/kovoCommonSQL.h"

#include "data/ZRDataSource.h"

#include <cstdlib>

namespace {

// Today on this computer's calendar, as an SQL date text: the same on both
// engines, and the day the user sees.
QString today()
{
    return QLatin1Char('\'') + QDate::currentDate().toString(Qt::ISODate) + QLatin1Char('\'');
}

int firstCampaignOfThisYear()
{
    // Campaign ids are the year times 100 plus a number, so year Y gives Y followed by 01.
    return QDate::currentDate().year() * 100 + 1;
}

// The first column of the first row as an integer, or fallback.
int firstInteger(ZRDataSource& data, const QString& sql, int fallback)
{
    RecordSet rs = data.SQLSelect(sql);
    // A failed query, or one that returns no row, gives the fallback instead of a value.
    return rs && !rs.atEnd() ? static_cast<int>(rs.integer(0)) : fallback;
}

QDate campaignDate(ZRDataSource& data, const QString& column, int campaign, int orderNumber)
{
    // Campaign 0 means the current campaign, as in GetCampaignIDOffsetFrom.
    if (campaign == 0)
        campaign = kovoCommonSQL::GetCampaignIDCurrent(data);
    RecordSet rs = data.SQLSelect(QStringLiteral("select %1 from campaigns where id=%2 and ordernumber=%3")
                                      .arg(column)
                                      .arg(campaign)
                                      .arg(orderNumber));
    if (rs && !rs.atEnd()) {
        // Only the first ten characters are parsed, so a value carrying a time after the date
        // still reads as yyyy-MM-dd. A value that cannot be read falls to the one-week default.
        const QDate date = QDate::fromString(rs.text(0).left(10), Qt::ISODate);
        if (date.isValid())
            return date;
    }
    return QDate::currentDate().addDays(7);
}

} // namespace

namespace kovoCommonSQL {

int GetCampaignIDCurrent(ZRDataSource& data)
{
    // Ordering by id with limit 1 picks the smallest id among campaigns whose orderby is today or
    // later.
    return firstInteger(data, QStringLiteral("select distinct(id) from campaigns where orderby>=%1 order by id limit 1")
                                  .arg(today()),
                        firstCampaignOfThisYear());
}

int GetCampaignOrderNumberCurrent(ZRDataSource& data)
{
    // Without an order ahead the first order is the sensible answer: the
    // callers want an order number, not a campaign identifier.
    return firstInteger(data, QStringLiteral("select ordernumber from campaigns where orderby>=%1 order by orderby limit 1")
                                  .arg(today()),
                        1);
}

int GetCampaignIDOffsetFrom(ZRDataSource& data, int campaign, int offset)
{
    if (campaign == 0)
        campaign = GetCampaignIDCurrent(data);
    if (offset == 0)
        return campaign;
    // For offset 2 from campaign C, ids with orderby on or after C's earliest orderby are taken
    // ascending and two are skipped; C itself counts as one of them. For offset -1, ids on or
    // before that orderby are taken descending and one is skipped, giving the id before C.
    const QString sql = QStringLiteral("select distinct(id) from campaigns where orderby")
                        + (offset > 0 ? QStringLiteral(">=") : QStringLiteral("<="))
                        + QStringLiteral("(select orderby from campaigns where id=%1 order by orderby limit 1)")
                              .arg(campaign)
                        + QStringLiteral(" order by id") + (offset < 0 ? QStringLiteral(" desc") : QString())
                        + QStringLiteral(" limit 1 offset %1").arg(std::abs(offset));
    // Stepping past the last or first campaign returns no row, which gives this year's first
    // campaign.
    return firstInteger(data, sql, firstCampaignOfThisYear());
}

QDate GetCampaignOrder(ZRDataSource& data, int campaign, int orderNumber)
{
    return campaignDate(data, QStringLiteral("orderby"), campaign, orderNumber);
}

QDate GetCampaignDelivery(ZRDataSource& data, int campaign, int orderNumber)
{
    return campaignDate(data, QStringLiteral("delivery"), campaign, orderNumber);
}

RecordSet GetCampaignOrderNumberList(ZRDataSource& data, int campaign, bool futureOnly)
{
    QString sql = QStringLiteral("select distinct(ordernumber) from campaigns where ");
    // With a campaign, its id filters the rows and futureOnly adds the date test. With campaign 0,
    // only the date test is used, so futureOnly then changes nothing.
    if (campaign != 0) {
        sql += QStringLiteral(" id=%1").arg(campaign);
        if (futureOnly)
            sql += QStringLiteral(" and ");
    }
    if (campaign == 0 || futureOnly)
        sql += QStringLiteral(" orderby>=") + today();
    sql += QStringLiteral(" order by ordernumber");
    return data.SQLSelect(sql);
}

QString FormatCampaignID(int campaign, int orderNumber)
{
    const QString id = QString::number(campaign);
    // Campaign 200707 with order 3 gives "2007-07-3". The "000" prefix keeps two characters after
    // the dash even for an id shorter than two digits.
    QString text = id.left(4) + QLatin1Char('-') + (QStringLiteral("000") + id).right(2);
    if (orderNumber != 0)
        text += QLatin1Char('-') + QString::number(orderNumber);
    return text;
}

QString UnFormatCampaignIDStr(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    // Removing the dashes and keeping six characters drops the order number: "2007-07-3" gives
    // "200707".
    return digits.left(6);
}

int UnFormatCampaignID(const QString& text)
{
    // toInt gives 0 when the digits do not form a number.
    return UnFormatCampaignIDStr(text).toInt();
}

} // namespace kovoCommonSQL
