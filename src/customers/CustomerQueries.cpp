/*
 * Builds SQL text for the customer window and its reports by pasting ids, campaigns, dates and
 * prepared fragments into fixed statements; nothing here runs a query. The brochure menu part
 * turns a customer's drops into menu entry texts, and ActionOf parses a chosen entry back into an
 * action and a campaign. Entries and ActionOf must therefore agree on the verbs kovoTexts supplies
 * and on the word positions of the campaign.
 */
#include "customers/CustomerQueries.h"

#include "data/CustomerProducts.h"
#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoTexts.h"

namespace CustomerQueries {

QString CustomerList(const QString& filter)
{
    QString sql = QStringLiteral("select id,name,active from customers ");
    // Any other filter text, "All" included, adds no condition and lists every customer, active or
    // not.
    if (filter.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0)
        sql += QStringLiteral(" where active='true'");
    else if (filter.compare(QLatin1String("InActive"), Qt::CaseInsensitive) == 0)
        sql += QStringLiteral(" where active='false'");
    // lower(name) sorts names without regard to case, and id breaks ties between equal names so
    // their order is fixed.
    return sql + QStringLiteral(" order by lower(name),id");
}

QString ActiveCount()
{
    return QStringLiteral("select count(*) from customers where active='true'");
}

QString InactiveCount()
{
    return QStringLiteral("select count(*) from customers where active<>'true'");
}

QString CustomerDetails(qint64 customer)
{
    return QStringLiteral("select * from customers where id=%1").arg(customer);
}

QString CustomerName(qint64 customer)
{
    return QStringLiteral("select id,name from customers  where id=%1").arg(customer);
}

QString SetDefaultOrder(qint64 customer, int order)
{
    return QStringLiteral("update customers set defaultorder=%1 where id=%2").arg(order).arg(customer);
}

QString SetActive(qint64 customer, const QString& active)
{
    return QStringLiteral("update customers set active='%1' where id=%2").arg(active).arg(customer);
}

QString Notes(qint64 customer, const QString& column)
{
    return QStringLiteral("select %1 from customers where id=%2").arg(column).arg(customer);
}

QString SaveNotes(qint64 customer, const QString& column, const QString& text)
{
    // The text goes through EscapeString before it is placed between the quotes, and the customer
    // is appended as a plain number.
    return QStringLiteral("update customers set %1='").arg(column) + ZRDataSource::EscapeString(text, true)
           + QStringLiteral("' where id=") + QString::number(customer);
}

namespace {
// The customer's item totals, invoice count and payments, each read in one
// pass over the customer's invoices (an invoice without items adds 0).
QString itemsTotal(qint64 customer)
{
    // coalesce turns the null sum of a customer without items into 0, so adding the charge never
    // yields null.
    return QStringLiteral("coalesce((select sum(it.ttlprice) from invoices i join invoiceitems it on it.invid=i.id"
                          " where i.custid=%1),0)")
        .arg(customer);
}

QString invoiceCount(qint64 customer)
{
    return QStringLiteral("(select count(*) from invoices where custid=%1)").arg(customer);
}
} // namespace

QString SalesFigures(qint64 customer, const QString& charge)
{
    // Multiplication binds first, so total is items + charge × invoices. Items of 40 and 25 over
    // three invoices with a charge of 2 give 65 + 2 × 3 = 71. charge is spliced in as SQL text, so
    // it must be a numeric expression the database accepts.
    return QStringLiteral("select ") + itemsTotal(customer) + QLatin1Char('+') + charge + QLatin1Char('*')
           + invoiceCount(customer)
           + QStringLiteral(" as total, coalesce((select sum(p.credit) from invoices i join payments p on p.invid=i.id"
                            " where i.custid=%1),0) as paid")
                 .arg(customer);
}

// The newest invoice is the one with the highest campaign. orderdate is the order-by date of the
// campaign row that matches both the campaign and the order number, and null when none matches.
QString LastSale(qint64 customer)
{
    // The newest invoice first, then only its total.
    return QStringLiteral("select  i.total as total , (select c.orderby from campaigns c where c.id=i.campaign"
                          " and c.ordernumber=i.ordernumber) as orderdate  from vinvoicesdetailed i"
                          " where i.id=(select id from invoices where custid=%1 order by campaign desc limit 1)")
        .arg(customer);
}

QString BrochureList(qint64 customer)
{
    // Newest drops come first, and drops made on the same date order by campaign, highest first.
    return QStringLiteral("select id,campaign,dropdate,colldate,withorder from maildrophistory where cid=%1"
                          " order by dropdate desc,campaign desc")
        .arg(customer);
}

QString NewestDropCampaigns(qint64 customer)
{
    // Only the three highest drop campaigns of the customer are returned.
    return QStringLiteral("select mh.id as id ,mh.campaign as campaign from maildrophistory mh where mh.cid=%1"
                          " order by mh.campaign desc limit 3")
        .arg(customer);
}

QString DropOfCampaign(qint64 customer, int campaign)
{
    // A null collect date comes back as a fixed placeholder date, so the colldate column is never
    // null for the caller.
    return QStringLiteral("select mh.id as id ,mh.campaign as campaign, coalesce(mh.colldate,'1905-01-01') as"
                          " colldate ,mh.withorder as withorder from maildrophistory mh where mh.cid=%1"
                          " and mh.campaign=%2")
        .arg(customer)
        .arg(campaign);
}

QString DropId(qint64 customer, int campaign)
{
    return QStringLiteral("select id from maildrophistory where cid=%1 and campaign=%2").arg(customer).arg(campaign);
}

QString InsertDrop(qint64 customer, int campaign, const QString& today)
{
    // today is placed between quotes as given, so it must already be SQL date text. colldate and
    // withorder are left unset on the new row.
    return QStringLiteral("insert into maildrophistory (cid,campaign,dropdate) values (%1,%2,'%3')")
        .arg(customer)
        .arg(campaign)
        .arg(today);
}

QString DropCollectDate(qint64 customer, int campaign)
{
    return QStringLiteral("select id,colldate from maildrophistory where cid=%1 and campaign=%2")
        .arg(customer)
        .arg(campaign);
}

QString SetCollectDate(qint64 drop, const QString& today)
{
    return QStringLiteral("update maildrophistory set colldate='%1' where id=%2").arg(today).arg(drop);
}

QString DropOrderMarks(qint64 customer, int campaign)
{
    return QStringLiteral("select id,colldate,withorder from maildrophistory where cid=%1 and campaign=%2")
        .arg(customer)
        .arg(campaign);
}

QString SetCollectedWithOrder(qint64 drop, const QString& today)
{
    // Both marks are set in one statement: the brochure is collected today together with an order.
    return QStringLiteral("update maildrophistory set  colldate='%1', withorder='true' where id=%2")
        .arg(today)
        .arg(drop);
}

QString SetWithOrder(qint64 drop)
{
    // The collect date is left as it is.
    return QStringLiteral("update maildrophistory set  withorder='true' where id=%1").arg(drop);
}

// count(column) skips nulls. With three items, one of which has a null paid mark, the counts are 2
// and 3, so the invoice is 'false'. The left join keeps invoices without items, which give 0 = 0
// and a null total.
QString InvoiceList(qint64 customer)
{
    // An invoice is paid (delivered) when all its items are; one without
    // items is both.
    return QStringLiteral(
               "select  i.id as id , i.campaign as campaign , i.ordernumber as ordernumber"
               " , case when count(it.paid)=count(it.id) then 'true' else 'false' end as paid"
               " , case when count(it.delivered)=count(it.id) then 'true' else 'false' end as delivered"
               " , count(it.id) as items , sum(it.ttlprice) as total from invoices i"
               " left join invoiceitems it on it.invid=i.id where i.custid=%1 group by i.id,i.campaign,i.ordernumber"
               " order by i.campaign desc")
        .arg(customer);
}

QString ProductList(const ZRDataSource& data, qint64 customer, bool summary)
{
    // summary chooses CustomerProducts::TableSql, otherwise PlainSql, and both are built from data
    // and customer.
    return summary ? CustomerProducts::TableSql(data, customer) : CustomerProducts::PlainSql(data, customer);
}

QString PaymentList(qint64 customer)
{
    // Payments reach the customer only through their invoice, so a payment with no matching
    // invoice is not listed. The newest received payments come first.
    return QStringLiteral("select  p.id as id , p.rcvd as rcvd , p.debit as debit , p.credit as credit"
                          " from invoices i join payments p on p.invid=i.id where i.custid=%1"
                          " order by p.rcvd desc")
        .arg(customer);
}

namespace {
// kReportColumns ends in a comma, so each report must append its lastorder column directly after
// it.
const QString kReportColumns = QStringLiteral(
    "select c.name as name, c.stnum as stnum, c.stname as stname, c.phone1 as phone1, c.phone2 as phone2, ");
const QString kReportGrouping = QStringLiteral(" group by c.id,c.name,c.stnum,c.stname,c.phone1,c.phone2");
const QString kStreetOrder = QStringLiteral(" order by c.stname,c.stnum,lower(c.name),c.id");
// A correlated subquery giving the customer's highest invoice campaign, or null for a customer
// without invoices; it needs the outer alias c.
const QString kLastOrder = QStringLiteral("(select max(campaign) from invoices where custid=c.id) as lastorder");
// "not in" over a list holding a null is never true: invoices without a
// customer are left out of the lists of customers who did not order.
const QString kOrderedIn = QStringLiteral("(select distinct custid from invoices where invoices.campaign%1%2 and custid is not null)");
} // namespace

QString ReportAll()
{
    // The left join keeps customers without invoices, whose lastorder is null. Grouping on every
    // selected customer column makes max(i.campaign) per customer.
    return kReportColumns + QStringLiteral("max(i.campaign) as lastorder from customers c left join invoices i on "
                                           "i.custid=c.id")
           + kReportGrouping + QStringLiteral(" order by lower(c.name)");
}

QString ReportActive()
{
    // Unlike ActiveCount, a null active flag counts as active here.
    return kReportColumns + QStringLiteral("max(i.campaign) as lastorder from customers c left join invoices i on "
                                           "i.custid=c.id where c.active='true' or c.active is null")
           + kReportGrouping + QStringLiteral(" order by lower(c.name)");
}

QString ReportOrdered(int campaign)
{
    // kOrderedIn's %1 becomes the comparison and %2 the campaign. For campaign 12 this is
    // invoices.campaign=12, the active customers with an invoice in that campaign.
    return kReportColumns + kLastOrder + QStringLiteral(" from customers c where c.id in ")
           + kOrderedIn.arg(QStringLiteral("=")).arg(campaign) + QStringLiteral(" and c.active='true'") + kStreetOrder;
}

QString ReportNotOrdered(int campaign)
{
    // The same set negated: the active customers with no invoice in the campaign.
    return kReportColumns + kLastOrder + QStringLiteral(" from customers c where c.id not in ")
           + kOrderedIn.arg(QStringLiteral("=")).arg(campaign) + QStringLiteral(" and c.active='true'") + kStreetOrder;
}

// New means an invoice in the campaign and none in any earlier one. For campaign 12, a customer
// invoiced in 12 and 9 is left out, while one invoiced in 12 and 14 is kept. lastorder is the max
// over all of the customer's invoices, so it can exceed the campaign.
QString ReportNew(int campaign)
{
    // The customer must exist and be active, so an inner join gives the
    // same rows as a left join would.
    return kReportColumns + QStringLiteral("max(i.campaign) as lastorder from invoices i join customers c on "
                                           "i.custid=c.id where c.id in ")
           + kOrderedIn.arg(QStringLiteral("=")).arg(campaign) + QStringLiteral(" and c.id not in ")
           + kOrderedIn.arg(QStringLiteral("<")).arg(campaign) + QStringLiteral(" and c.active='true'")
           + kReportGrouping + QStringLiteral(" order by lower(c.name),c.id");
}

} // namespace CustomerQueries

namespace BrochureMenu {

namespace {
// The verb, the campaign as FormatCampaignID writes it, and the brochure word, joined by single
// spaces. ActionOf reads the campaign back from these word positions.
QString entry(const QString& verb, int campaign)
{
    return verb + QLatin1Char(' ') + kovoCommonSQL::FormatCampaignID(campaign, 0) + QLatin1Char(' ')
           + kovoTexts::kBrochure;
}
} // namespace

QStringList Entries(const QList<int>& newestDrops, const QList<int>& candidates, const SelectedDrop* selected)
{
    QStringList entries;
    for (int campaign : candidates) {
        // A candidate already among the newest drops is skipped, and a repeated candidate adds its
        // entry only once.
        if (!newestDrops.contains(campaign) && !entries.contains(entry(kovoTexts::kDrop, campaign)))
            entries << entry(kovoTexts::kDrop, campaign);
    }
    // Collect and Order with entries appear only for a selected drop, each while its mark is
    // missing. A drop that is both collected and marked with order adds neither.
    if (selected) {
        if (!selected->collected)
            entries << entry(kovoTexts::kCollect, selected->campaign);
        if (!selected->withOrder)
            entries << entry(kovoTexts::kOrderWith, selected->campaign);
    }
    // The placeholder keeps the menu from ever being empty.
    if (entries.isEmpty())
        entries << kovoTexts::kNoActionAvailable;
    return entries;
}

Action ActionOf(const QString& entry, int* campaign)
{
    // The first word picks the action, and kOrderWith is compared by its first word only.
    const QString first = funcs::LeftWords(entry, 1);
    int words = 0;
    Action action = Action::None;
    if (first.compare(kovoTexts::kDrop, Qt::CaseInsensitive) == 0) {
        action = Action::Drop;
        words = 2;
    } else if (first.compare(kovoTexts::kCollect, Qt::CaseInsensitive) == 0) {
        action = Action::Collect;
        words = 2;
    } else if (first.compare(funcs::LeftWords(kovoTexts::kOrderWith, 1), Qt::CaseInsensitive) == 0) {
        action = Action::OrderWith;
        words = 3;
    }
    // The campaign is the last of the first two words for Drop and Collect, or of the first three
    // for Order with. UnFormatCampaignIDStr undoes the formatting, and toInt gives 0 when the text
    // does not parse. When no verb matches or campaign is null, *campaign is not written.
    if (action != Action::None && campaign) {
        const QString text = funcs::RightWords(funcs::LeftWords(entry, words), 1);
        *campaign = kovoCommonSQL::UnFormatCampaignIDStr(text).toInt();
    }
    return action;
}

} // namespace BrochureMenu
