#include "data/kovoCommonSQL.h"

#include "app/App.h"
#include "data/ZRDataSource.h"

#include <cstdlib>

namespace {

int firstCampaignOfThisYear()
{
    return QDate::currentDate().year() * 100 + 1;
}

// The first column of the first row as an integer, or fallback.
int firstInteger(const QString& sql, int fallback)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return fallback;
    RecordSet rs = data->SQLSelect(sql);
    return rs && !rs.atEnd() ? static_cast<int>(rs.integer(0)) : fallback;
}

QDate campaignDate(const QString& column, int campaign, int orderNumber)
{
    if (campaign == 0)
        campaign = kovoCommonSQL::GetCampaignIDCurrent();
    ZRDataSource* data = App::DataSource();
    if (data) {
        RecordSet rs = data->SQLSelect(QStringLiteral("select %1 from campaigns where id=%2 and ordernumber=%3")
                                           .arg(column)
                                           .arg(campaign)
                                           .arg(orderNumber));
        if (rs && !rs.atEnd()) {
            const QDate date = QDate::fromString(rs.text(0).left(10), Qt::ISODate);
            if (date.isValid())
                return date;
        }
    }
    return QDate::currentDate().addDays(7);
}

} // namespace

namespace kovoCommonSQL {

int GetCampaignIDCurrent()
{
    return firstInteger(QStringLiteral("select distinct(id) from campaigns where "
                                       "orderby>=date('now','localtime') order by id limit 1"),
                        firstCampaignOfThisYear());
}

int GetCampaignOrderNumberCurrent()
{
    // Without an order ahead the first order is the sensible answer: the
    // callers want an order number, not a campaign identifier.
    return firstInteger(QStringLiteral("select ordernumber from campaigns where "
                                       "orderby>=date('now','localtime') order by orderby limit 1"),
                        1);
}

int GetCampaignIDOffsetFrom(int campaign, int offset)
{
    if (campaign == 0)
        campaign = GetCampaignIDCurrent();
    if (offset == 0)
        return campaign;
    const QString sql = QStringLiteral("select distinct(id) from campaigns where orderby")
                        + (offset > 0 ? QStringLiteral(">=") : QStringLiteral("<="))
                        + QStringLiteral("(select orderby from campaigns where id=%1 order by orderby limit 1)")
                              .arg(campaign)
                        + QStringLiteral(" order by id") + (offset < 0 ? QStringLiteral(" desc") : QString())
                        + QStringLiteral(" limit %1 , 1").arg(std::abs(offset));
    return firstInteger(sql, firstCampaignOfThisYear());
}

QDate GetCampaignOrder(int campaign, int orderNumber)
{
    return campaignDate(QStringLiteral("orderby"), campaign, orderNumber);
}

QDate GetCampaignDelivery(int campaign, int orderNumber)
{
    return campaignDate(QStringLiteral("delivery"), campaign, orderNumber);
}

RecordSet GetCampaignOrderNumberList(int campaign, bool futureOnly)
{
    QString sql = QStringLiteral("select distinct(ordernumber) from campaigns where ");
    if (campaign != 0) {
        sql += QStringLiteral(" id=%1").arg(campaign);
        if (futureOnly)
            sql += QStringLiteral(" and ");
    }
    if (campaign == 0 || futureOnly)
        sql += QStringLiteral(" orderby>=date('now','localtime')");
    sql += QStringLiteral(" order by ordernumber");
    ZRDataSource* data = App::DataSource();
    return data ? data->SQLSelect(sql) : RecordSet();
}

QString FormatCampaignID(int campaign, int orderNumber)
{
    const QString id = QString::number(campaign);
    QString text = id.left(4) + QLatin1Char('-') + (QStringLiteral("000") + id).right(2);
    if (orderNumber != 0)
        text += QLatin1Char('-') + QString::number(orderNumber);
    return text;
}

QString UnFormatCampaignIDStr(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    return digits.left(6);
}

int UnFormatCampaignID(const QString& text)
{
    return UnFormatCampaignIDStr(text).toInt();
}

} // namespace kovoCommonSQL
