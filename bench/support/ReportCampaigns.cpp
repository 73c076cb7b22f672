#include "ReportCampaigns.h"

#include "BenchSupport.h"

#include "data/ZRDataSource.h"

namespace KovoBench {

namespace {
qint32 campaignOf(ZRDataSource& data, const char* sql)
{
    RecordSet rs = data.SQLSelect(QString::fromLatin1(sql));
    return rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
}
} // namespace

qint32 campaignFor(ZRDataSource& data, Report report)
{
    if (report == DeliveryList)
        return campaignOf(data, "select max(campaign) from invoices");
    if (report == PackingSlips)
        return campaignOf(data, "select i.campaign from invoices i where i.id in"
                                " (select invid from invoiceitems where delivered is null)"
                                " group by i.campaign order by count(*) desc limit 1");
    return busiestCampaign(data);
}

} // namespace KovoBench
