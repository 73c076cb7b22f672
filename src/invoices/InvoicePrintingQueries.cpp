#include "invoices/InvoicePrintingQueries.h"

#include "data/ZRDataSource.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/kovoAccCommonSQL.h"

namespace InvoicePrintingQueries {

namespace {

const QString kFrom = QStringLiteral(" from invoices i left join customers c on c.id=i.custid ");
const QString kOrder = QStringLiteral(" order by c.name,i.campaign");

// The item columns of the printed table; a special's description and shade
// come from the specials table.
const QString kItemColumns = QStringLiteral(
    "select it.id as itid,it.invid as invid,it.qty as qty, it.prodcode as prodcode,"
    "coalesce(p.description,s.description) as description,coalesce(p.shade,s.shade) as shade,"
    "p.page as page,it.price as price,it.ttlprice as ttlprice ");
const QString kItemJoins = QStringLiteral(
    " left join products p on p.prodcode=it.prodcode and p.campaign=it.campaign and p.brochure=it.brochure"
    " left join specials s on s.id=it.prodcode and it.prodcode>999999 ");

QString normalised(const QString& idList)
{
    QString ids;
    if (!kovoAccCommonSQL::NormalisedIdList(idList, &ids) || ids.isEmpty())
        return {};
    return ids;
}

// The undelivered items of every customer's invoices, summed per customer
// and campaign in one pass over the index of undelivered items; each listed
// invoice then looks up its customer's earlier campaigns there, so the list
// costs the same per invoice however long the customers' histories grow.
const QString kEarlier = QStringLiteral(
    "with earlier as (select pi.custid as custid, pi.campaign as campaign, sum(pit.ttlprice) as total"
    " from invoiceitems pit join invoices pi on pi.id=pit.invid where pit.delivered is null"
    " group by pi.custid, pi.campaign) ");

QString withEarlier(bool includePrevious)
{
    return includePrevious ? kEarlier : QString();
}

// For a few listed invoices: each sums its own customer's earlier
// undelivered items, starting from that customer's invoices (the index of
// undelivered items would lead through everyone's).
const QString kOwnEarlier = QStringLiteral(
    "+ (select coalesce(sum(pit.ttlprice),0) from invoices pi join invoiceitems pit on pit.invid=pi.id"
    " where pi.custid=c.id and pi.campaign<i.campaign and +pit.delivered is null)");

QString columns(double serviceCharge, const QString& previous)
{
    return QStringLiteral(
               " i.id as id , i.campaign as campaign , i.deliverydue as delivery , c.name as name ,"
               " c.id as cid , coalesce(c.stnum,'')||' '||coalesce(c.stname,'') as address ,"
               " coalesce(c.suburb,'')||' '||coalesce(c.state,'')||' '||coalesce(c.postcode,'') as suburb ,"
               " c.phone1 as phone1 , c.phone2 as phone2 , c.email as email ,"
               " i.deliverynotes as delnotes , i.invprinted as printed ,"
               " %1%2 as total ")
        .arg(InvoiceAmount::PrintedSql(kovoAccCommonSQL::SqlDecimal(serviceCharge)), previous);
}

} // namespace

QString qryBasicColumnList(double serviceCharge, bool includePrevious)
{
    return columns(serviceCharge, includePrevious
                                      ? QStringLiteral("+ (select coalesce(sum(e.total),0) from earlier e"
                                                       " where e.custid=c.id and e.campaign<i.campaign)")
                                      : QString());
}

QString UnprintedInvoices(double serviceCharge, bool includePrevious)
{
    return withEarlier(includePrevious) + QStringLiteral("select")
           + qryBasicColumnList(serviceCharge, includePrevious) + kFrom
           + QStringLiteral("where i.invprinted is null") + kOrder;
}

QString ListedInvoices(const QString& idList, double serviceCharge, bool includePrevious)
{
    const QString ids = normalised(idList);
    if (ids.isEmpty())
        return {};
    return QStringLiteral("select") + columns(serviceCharge, includePrevious ? kOwnEarlier : QString())
           + kFrom + QStringLiteral("where i.id in (%1)").arg(ids) + kOrder;
}

QString InvoiceItems(qint64 invoiceId)
{
    return kItemColumns + QStringLiteral(" from invoiceitems it") + kItemJoins
           + QStringLiteral("where it.invid=%1 order by invid desc,itid").arg(invoiceId);
}

QString PreviousUndeliveredItems(qint64 invoiceId)
{
    // An inner join: the conditions on the invoice rule out items without one,
    // and the join lets the engine start from the customer's invoices.
    return kItemColumns + QStringLiteral(" from invoices i join invoiceitems it on it.invid=i.id")
           + kItemJoins
           + QStringLiteral("where it.delivered is null"
                            " and i.custid=(select custid from invoices where id=%1)"
                            " and i.campaign<(select campaign from invoices where id=%1)"
                            " order by invid desc,itid")
                 .arg(invoiceId);
}

QString RecordPrinted(const QString& idList, const QString& now)
{
    const QString ids = normalised(idList);
    if (ids.isEmpty())
        return {};
    return QStringLiteral("update invoices set invprinted='%1' where id in (%2)")
        .arg(ZRDataSource::EscapeString(now), ids);
}

} // namespace InvoicePrintingQueries
