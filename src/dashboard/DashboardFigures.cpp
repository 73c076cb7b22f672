/*
 * Computes the dashboard's figures for one campaign: sales history over recent campaigns, totals
 * and commission level of the chosen campaign, top products, and the invoices and customers that
 * need attention. Read is the entry point; it picks the recent campaigns once and reuses them,
 * newest first and without the chosen one, as the previous campaigns that the attention lists
 * compare against. Most figures are plain SQL over invoices, invoiceitems, customers, campaigns
 * and commissions, with the service charge added once per invoice. SalesPerCampaign, ThisCampaign
 * and NeedsAttention hold the data source's mutex for their whole run, so their queries do not
 * interleave with other holders of it. UnpaidDays and UnpaidDaysStatements read and write the
 * unpaid-days limit in the options table.
 */
#include "dashboard/DashboardFigures.h"

#include "data/ZRDataSource.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QMutexLocker>
#include <QSet>
#include <algorithm>

namespace Dashboard {

namespace {

using kovoAccCommonSQL::SqlDecimal;

// Option name under which the unpaid-days limit is kept in the options table.
const QString kUnpaidDaysOption = QStringLiteral("UnpaidDaysLimit");

// The line kinds of the invoice list's totals.
const QString kCustomerLine = QStringLiteral(
    "((it.stockorder='false' or it.stockorder is null) and (it.personalorder='false' or it.personalorder is null))");
// A null flag counts as false in the customer test; a line with either flag true is a stock line
// and so never a customer line.
const QString kStockLine = QStringLiteral("(it.stockorder='true' or it.personalorder='true')");

// What is owed on invoice i: its lines, one service charge, less payments.
QString balanceSql(double serviceCharge)
{
    // Missing payments count as 0 through coalesce; e.g. lines totalling 50, a charge of 2.5 and
    // payments of 20 give 32.5.
    return QStringLiteral("(select sum(its.ttlprice) from invoiceitems its where its.invid=i.id)+%1"
                          "-coalesce((select sum(p2.credit) from payments p2 where p2.invid=i.id),0)")
        .arg(SqlDecimal(serviceCharge));
}

// Line totals of the lines that match `lines`, plus one service charge per
// invoice that has such lines.
QString salesSql(const QString& lines, double serviceCharge)
{
    // The count of distinct matching invoices gives the number of charges: lines of 30 and 20 on
    // invoice 7 and 40 on invoice 9, with a charge of 2, give 90 + 2*2 = 94.
    return QStringLiteral("sum(case when %1 then it.ttlprice end)+%2*count(distinct case when %1 then it.invid end)")
        .arg(lines, SqlDecimal(serviceCharge));
}

// The KC and CL line totals that the commission level is banded on.
const QString kBandSales = QStringLiteral("sum(case when it.brochure in ('KC','CL') then it.ttlprice end)");

// The level of those sales: the lookup of GetCommissionLevel, with the
// sales already summed.
double levelOf(ZRDataSource& data, double bandSales)
{
    // Takes the highest band whose low bound is at or below the sales and turns its percentage
    // into a fraction; e.g. bands at 0 and 500 with sales of 620 take the 500 band's rate. No
    // matching band gives 0.
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select rate/100 as comm from commissions where low<=%1 order by low desc limit 1")
            .arg(SqlDecimal(bandSales)));
    return rs && !rs.atEnd() ? rs.real(0) : 0.0;
}

QString campaignList(const QList<qint32>& campaigns)
{
    QStringList ids;
    for (qint32 campaign : campaigns)
        ids.append(QString::number(campaign));
    // Comma-joined ids for an SQL in (...) list; SalesPerCampaign returns before using it when the
    // list is empty.
    return ids.join(QLatin1Char(','));
}

// Column 0 of every row; a failed query gives an empty list.
QList<qint32> integers(RecordSet rs)
{
    QList<qint32> values;
    for (; rs && !rs.atEnd(); rs.moveNext())
        values.append(static_cast<qint32>(rs.integer(0)));
    return values;
}

// First column of the first row, or 0 when the query fails or returns nothing.
qint64 count(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

// Fills the invoice fields from the columns named by invoiceColumns; days is set only by
// unpaidAfterDelivery.
AttentionRow invoiceRow(Attention kind, const RecordSet& rs)
{
    AttentionRow row;
    row.kind = kind;
    row.invoiceId = static_cast<qint32>(rs.integer("id"));
    row.customerId = rs.integer("custid");
    row.name = ZRDataSource::UnEscapeString(rs.text("name"));
    row.campaign = static_cast<qint32>(rs.integer("campaign"));
    row.orderNumber = static_cast<int>(rs.integer("ordernumber"));
    row.amount = rs.real("balance");
    return row;
}

AttentionRow customerRow(Attention kind, const RecordSet& rs, qint32 campaign)
{
    AttentionRow row;
    row.kind = kind;
    row.customerId = rs.integer("custid");
    row.name = ZRDataSource::UnEscapeString(rs.text("name"));
    row.campaign = campaign;
    // For customer rows the order number is the customer's default order, which ReasonText shows
    // for DefaultOrderMissing.
    row.orderNumber = static_cast<int>(rs.integer("defaultorder"));
    return row;
}

QString invoiceColumns(double serviceCharge)
{
    return QStringLiteral("select i.id as id, i.custid as custid, c.name as name, i.campaign as campaign,"
                          " i.ordernumber as ordernumber, %1 as balance")
        .arg(balanceSql(serviceCharge));
}

// Delivered, not paid, and the last delivery before the cut-off day.
QList<AttentionRow> unpaidAfterDelivery(ZRDataSource& data, const Inputs& inputs)
{
    // The last delivery must fall before this day: with today the 20th and a limit of 14, the
    // cut-off is the 6th, so an invoice last delivered on the 6th is not yet listed.
    const QDate cutoff = inputs.today.addDays(-inputs.unpaidDays);
    const QString lastDelivery =
        QStringLiteral("(select max(d.delivered) from invoiceitems d where d.invid=i.id)");
    // Listed only when some line is unpaid, every line is delivered and no line is a stock line;
    // the date test compares ISO text.
    RecordSet rs = data.SQLSelect(
        invoiceColumns(inputs.serviceCharge)
        + QStringLiteral(", %1 as lastdelivery from invoices i left join customers c on c.id=i.custid"
                         " where i.campaign<=%2"
                         " and i.id in (select it.invid from invoiceitems it where it.paid is null)"
                         " and not exists (select 1 from invoiceitems u where u.invid=i.id and u.delivered is null)"
                         " and not exists (select 1 from invoiceitems it where it.invid=i.id and %3)"
                         " and %1<'%4' order by lastdelivery, c.name, i.id")
              .arg(lastDelivery)
              .arg(inputs.campaign)
              .arg(kStockLine, cutoff.toString(Qt::ISODate)));
    QList<AttentionRow> rows;
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        AttentionRow row = invoiceRow(Attention::UnpaidAfterDelivery, rs);
        // The first 10 characters are the ISO date part of the stored value; an unreadable date
        // gives 0 days.
        const QDate delivered = QDate::fromString(rs.text("lastdelivery").left(10), Qt::ISODate);
        row.days = delivered.isValid() ? static_cast<int>(delivered.daysTo(inputs.today)) : 0;
        rows.append(row);
    }
    return rows;
}

// Customer invoices of earlier campaigns with a line still to deliver.
QList<AttentionRow> undeliveredEarlier(ZRDataSource& data, const Inputs& inputs)
{
    // Only campaigns below the chosen one, and only customer lines count as undelivered.
    RecordSet rs = data.SQLSelect(
        invoiceColumns(inputs.serviceCharge)
        + QStringLiteral(" from invoices i left join customers c on c.id=i.custid where i.campaign<%1"
                         " and i.id in (select it.invid from invoiceitems it where it.delivered is null and %2)"
                         " order by i.campaign, c.name, i.id")
              .arg(inputs.campaign)
              .arg(kCustomerLine));
    QList<AttentionRow> rows;
    for (; rs && !rs.atEnd(); rs.moveNext())
        rows.append(invoiceRow(Attention::UndeliveredEarlier, rs));
    return rows;
}

QString orderedIn(const QString& alias, qint32 campaign)
{
    // The alias lets the same test appear several times in one query without clashing names.
    return QStringLiteral("exists (select 1 from invoices %1 where %1.custid=i.custid and %1.campaign=%2)")
        .arg(alias)
        .arg(campaign);
}

QList<AttentionRow> lapsedRegulars(ZRDataSource& data, qint32 campaign, const QList<qint32>& previous)
{
    // Needs three previous campaigns; fewer gives no rows.
    if (previous.size() < 3)
        return {};
    // Customers who ordered in each of the three previous campaigns but not in the chosen one;
    // previous is newest first, so at(0) is the campaign just before it.
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select distinct i.custid as custid, c.name as name, c.defaultorder as defaultorder"
                       " from invoices i join customers c on c.id=i.custid where i.campaign=%1"
                       " and %2 and %3 and not %4 order by c.name, i.custid")
            .arg(previous.at(0))
            .arg(orderedIn(QStringLiteral("i2"), previous.at(1)), orderedIn(QStringLiteral("i3"), previous.at(2)),
                 orderedIn(QStringLiteral("i4"), campaign)));
    QList<AttentionRow> rows;
    for (; rs && !rs.atEnd(); rs.moveNext())
        rows.append(customerRow(Attention::LapsedRegular, rs, campaign));
    return rows;
}

// Active customers of the previous campaign whose own order number is an
// order of this campaign that has no invoice of theirs yet.
QList<AttentionRow> defaultOrderMissing(ZRDataSource& data, qint32 campaign, const QList<qint32>& previous,
                                        const QSet<qint64>& listed)
{
    // Only the campaign right before the chosen one is used.
    if (previous.isEmpty())
        return {};
    // The customer's default order must be one of the chosen campaign's order numbers and hold no
    // invoice of theirs in that campaign.
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select distinct i.custid as custid, c.name as name, c.defaultorder as defaultorder"
                       " from invoices i join customers c on c.id=i.custid where i.campaign=%1"
                       " and c.active='true' and c.defaultorder in (select ordernumber from campaigns where id=%2)"
                       " and not exists (select 1 from invoices n where n.custid=i.custid and n.campaign=%2"
                       " and n.ordernumber=c.defaultorder) order by c.name, i.custid")
            .arg(previous.first())
            .arg(campaign));
    QList<AttentionRow> rows;
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        AttentionRow row = customerRow(Attention::DefaultOrderMissing, rs, campaign);
        // Customers already listed as lapsed regulars are skipped, so no customer shows under both
        // reasons.
        if (!listed.contains(row.customerId))
            rows.append(row);
    }
    return rows;
}

} // namespace

QString ReasonText(const AttentionRow& row)
{
    switch (row.kind) {
    case Attention::UnpaidAfterDelivery:
        return QStringLiteral("Unpaid %1 days after delivery").arg(row.days);
    case Attention::UndeliveredEarlier:
        return QStringLiteral("Not delivered");
    case Attention::LapsedRegular:
        return QStringLiteral("No order after three campaigns in a row");
    case Attention::DefaultOrderMissing:
        return QStringLiteral("No invoice yet in order %1").arg(row.orderNumber);
    }
    // Reached only for a kind outside the cases above.
    return QString();
}

QList<qint32> Campaigns(ZRDataSource& data)
{
    // Every campaign known from either table, newest first, each once because union drops
    // duplicates.
    return integers(data.SQLSelect(
        QStringLiteral("select id from campaigns union select campaign from invoices order by 1 desc")));
}

QList<qint32> RecentCampaigns(ZRDataSource& data, qint32 campaign, int count)
{
    // The newest count campaigns up to the chosen one, newest first.
    QList<qint32> campaigns = integers(data.SQLSelect(
        QStringLiteral("select id from campaigns where id<=%1 union select campaign from invoices where campaign<=%1"
                       " order by 1 desc limit %2")
            .arg(campaign)
            .arg(count)));
    // E.g. with count 3, chosen 12 and data only for 9, 10 and 11: the query gives 11, 10, 9; 12
    // goes in front, 9 is dropped, and after reversing the result is 10, 11, 12.
    if (!campaigns.contains(campaign)) {
        // The chosen campaign always has its place, even before it has data.
        campaigns.prepend(campaign);
        if (campaigns.size() > count)
            campaigns.removeLast();
    }
    // Returned oldest first.
    std::reverse(campaigns.begin(), campaigns.end());
    return campaigns;
}

QList<CampaignSales> SalesPerCampaign(ZRDataSource& data, const QList<qint32>& campaigns, double serviceCharge)
{
    QList<CampaignSales> sales;
    // One entry per campaign in the given order, so a campaign without sales keeps the entry's
    // default figures.
    for (qint32 campaign : campaigns) {
        CampaignSales entry;
        entry.campaign = campaign;
        sales.append(entry);
    }
    if (campaigns.isEmpty())
        return sales;
    // Held through levelOf's lookups below as well.
    QMutexLocker locker(&data.Mutex());
    // One grouped query covers all campaigns, giving the customer, stock and band totals in one
    // pass over the lines.
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select i.campaign as campaign, %1 as customer, %2 as stock, %3 as band"
                       " from invoiceitems it join invoices i on i.id=it.invid where i.campaign in (%4)"
                       " group by i.campaign")
            .arg(salesSql(kCustomerLine, serviceCharge), salesSql(kStockLine, serviceCharge), kBandSales,
                 campaignList(campaigns)));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint32 campaign = static_cast<qint32>(rs.integer("campaign"));
        for (CampaignSales& entry : sales) {
            if (entry.campaign == campaign) {
                entry.customerSales = rs.real("customer");
                entry.stockSales = rs.real("stock");
                // A null band total means no KC or CL lines, and no level is looked up.
                if (!rs.isNull("band"))
                    entry.level = levelOf(data, rs.real("band"));
            }
        }
    }
    return sales;
}

CampaignFigures ThisCampaign(ZRDataSource& data, qint32 campaign, double serviceCharge)
{
    CampaignFigures figures;
    QMutexLocker locker(&data.Mutex());
    // total adds the charge once per invoice with any line; customer and stock each add it once
    // per invoice with a line of their kind, so an invoice with both kinds is charged in each.
    RecordSet totals = data.SQLSelect(
        QStringLiteral("select sum(it.ttlprice)+%1*count(distinct it.invid) as total, %2 as customer, %3 as stock,"
                       " %4 as band from invoiceitems it join invoices i on i.id=it.invid where i.campaign=%5")
            .arg(SqlDecimal(serviceCharge), salesSql(kCustomerLine, serviceCharge),
                 salesSql(kStockLine, serviceCharge), kBandSales)
            .arg(campaign));
    if (totals && !totals.atEnd()) {
        figures.totalSales = totals.real("total");
        figures.customerSales = totals.real("customer");
        figures.stockSales = totals.real("stock");
        figures.bandSales = totals.real("band");
        if (!totals.isNull("band"))
            figures.level = levelOf(data, figures.bandSales);
    }
    // Distinct customers with an invoice in the campaign, including invoices with no lines.
    figures.customers =
        count(data, QStringLiteral("select count(distinct custid) from invoices where campaign=%1").arg(campaign));
    // New means active and without an invoice in any earlier campaign.
    figures.newCustomers = count(
        data, QStringLiteral("select count(distinct i.custid) from invoices i join customers c on c.id=i.custid"
                             " where i.campaign=%1 and c.active='true' and not exists"
                             " (select 1 from invoices i2 where i2.custid=i.custid and i2.campaign<%1)")
                  .arg(campaign));
    figures.profit =
        kovoAccCommonSQL::GetProfitEstimate(data, campaign, QString(), figures.customers, serviceCharge);
    // The next band is the lowest KC band above the current band sales; e.g. sales of 620 with the
    // next low at 800 give a gap of 180, and its rate is turned into a fraction.
    RecordSet next = data.SQLSelect(
        QStringLiteral("select low, rate from commissions where brochure='KC' and low>%1 order by low limit 1")
            .arg(SqlDecimal(figures.bandSales)));
    if (next && !next.atEnd()) {
        figures.hasNextBand = true;
        figures.toNextBand = next.real("low") - figures.bandSales;
        figures.nextLevel = next.real("rate") / 100.0;
    }
    // Undelivered customer lines of this campaign and every earlier one.
    figures.undeliveredItems = count(
        data, QStringLiteral("select count(*) from invoiceitems it join invoices i on i.id=it.invid"
                             " where it.delivered is null and %1 and i.campaign<=%2")
                  .arg(kCustomerLine)
                  .arg(campaign));
    // Balances summed over invoices up to this campaign that have a customer line still
    // undelivered or unpaid; a failed query gives 0.
    RecordSet unpaid = data.SQLSelect(
        QStringLiteral("select sum(%1) from invoices i where i.campaign<=%2 and i.id in"
                       " (select it.invid from invoiceitems it where (it.delivered is null or it.paid is null) and %3)")
            .arg(balanceSql(serviceCharge))
            .arg(campaign)
            .arg(kCustomerLine));
    figures.unpaid = unpaid && !unpaid.atEnd() ? unpaid.real(0) : 0;
    return figures;
}

QList<ProductRank> TopProducts(ZRDataSource& data, qint32 campaign, ProductOrder order, int count)
{
    // Grouped as the tally sheet groups (code, description, shade); a
    // special's line is named by the special.
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select it.prodcode as prodcode, coalesce(p.description, s.description) as description,"
                       " coalesce(p.shade, s.shade) as shade, sum(it.qty) as qty, sum(it.ttlprice) as amount"
                       " from invoiceitems it join invoices i on i.id=it.invid"
                       " left join products p on p.prodcode=it.prodcode and p.campaign=it.campaign"
                       " and p.brochure=it.brochure"
                       " left join specials s on s.id=it.prodcode and it.prodcode>999999"
                       " where i.campaign=%1 group by 1,2,3 order by %2, 2, 1 limit %3")
            .arg(campaign)
            .arg(order == ProductOrder::ByQuantity ? QStringLiteral("4 desc, 5 desc") : QStringLiteral("5 desc, 4 desc"))
            .arg(count));
    QList<ProductRank> ranks;
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        ProductRank rank;
        rank.prodcode = rs.integer("prodcode");
        rank.description = ZRDataSource::UnEscapeString(rs.text("description"));
        rank.shade = ZRDataSource::UnEscapeString(rs.text("shade"));
        rank.quantity = rs.integer("qty");
        rank.amount = rs.real("amount");
        ranks.append(rank);
    }
    return ranks;
}

QList<AttentionRow> NeedsAttention(ZRDataSource& data, const Inputs& inputs, const QList<qint32>& previous)
{
    QMutexLocker locker(&data.Mutex());
    // Order of the sections: unpaid, undelivered, lapsed, then missing default orders; the lapsed
    // customers are collected first so the last section can skip them.
    QList<AttentionRow> rows = unpaidAfterDelivery(data, inputs);
    rows += undeliveredEarlier(data, inputs);
    const QList<AttentionRow> lapsed = lapsedRegulars(data, inputs.campaign, previous);
    rows += lapsed;
    QSet<qint64> listed;
    for (const AttentionRow& row : lapsed)
        listed.insert(row.customerId);
    rows += defaultOrderMissing(data, inputs.campaign, previous, listed);
    return rows;
}

Figures Read(ZRDataSource& data, const Inputs& inputs)
{
    Figures figures;
    figures.campaign = inputs.campaign;
    // kCampaignsShown campaigns ending at the chosen one, oldest first, for the history.
    const QList<qint32> recent = RecentCampaigns(data, inputs.campaign, kCampaignsShown);
    figures.history = SalesPerCampaign(data, recent, inputs.serviceCharge);
    figures.campaignFigures = ThisCampaign(data, inputs.campaign, inputs.serviceCharge);
    figures.topByQuantity = TopProducts(data, inputs.campaign, ProductOrder::ByQuantity);
    figures.topByAmount = TopProducts(data, inputs.campaign, ProductOrder::ByAmount);
    // Reversed to newest first and stripped of the chosen campaign, so previous.at(0) is the
    // campaign before it.
    QList<qint32> previous(recent.rbegin(), recent.rend());
    previous.removeAll(inputs.campaign);
    figures.attention = NeedsAttention(data, inputs, previous);
    return figures;
}

int UnpaidDays(ZRDataSource& data)
{
    RecordSet rs =
        data.SQLSelect(QStringLiteral("select data from options where opt='%1'").arg(kUnpaidDaysOption));
    const int days = rs && !rs.atEnd() ? static_cast<int>(rs.integer(0)) : 0;
    // A missing, zero or negative stored value gives the default; larger values are capped at
    // kMaxUnpaidDays.
    return days > 0 ? std::min(days, kMaxUnpaidDays) : kDefaultUnpaidDays;
}

QStringList UnpaidDaysStatements(int days)
{
    // Run in this order, the two statements leave a single row for the option.
    return {QStringLiteral("delete from options where opt='%1'").arg(kUnpaidDaysOption),
            QStringLiteral("insert into options (opt,data) values ('%1','%2')").arg(kUnpaidDaysOption).arg(days)};
}

} // namespace Dashboard
