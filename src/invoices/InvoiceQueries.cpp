#include "invoices/InvoiceQueries.h"

#include "data/ZRDataSource.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QMutexLocker>

using kovoAccCommonSQL::SqlDecimal;

namespace InvoiceQueries {

namespace {

// "true" when every item of invoice i has the stamp (also without items):
// when no item lacks it, which both engines answer from the stamp's index
// with one probe instead of counting the invoice's items twice.
QString allItemsStamped(const QString& column)
{
    return QStringLiteral(" (case when exists (select 1 from invoiceitems where invid=i.id and %1 is null)"
                          " then 'false' else 'true' end) as %1")
        .arg(column);
}

// The number a page text starts with ("12" of "12,13"), null when it starts
// with none; in SQL that both engines read alike.
QString leadingPageSql(const QString& text)
{
    const QString trimmed = QStringLiteral("trim(%1)").arg(text);
    return QStringLiteral("cast(nullif(substr(%1,1,length(%1)-length(ltrim(%1,'0123456789'))),'') as integer)")
        .arg(trimmed);
}

QString orderCondition(int orderNumber)
{
    return orderNumber > 0 ? QStringLiteral(" and i.ordernumber=%1").arg(orderNumber) : QString();
}

} // namespace

QString InvoiceList(qint32 campaign, int orderNumber, double serviceCharge, qint32 invoiceId)
{
    QString sql =
        QStringLiteral("select ")
        + QStringLiteral(" i.id as id")
        + QStringLiteral(" , (select personalorder from invoiceitems where invid=i.id and personalorder is not "
                         "null limit 1) as personal")
        + QStringLiteral(" , (select stockorder from invoiceitems where invid=i.id and stockorder is not null "
                         "limit 1) as stock")
        + QStringLiteral(" , invprinted as printed")
        + QStringLiteral(" ,") + allItemsStamped(QStringLiteral("paid"))
        + QStringLiteral(" ,") + allItemsStamped(QStringLiteral("delivered"))
        + QStringLiteral(" , c.name as name")
        + QStringLiteral(" , c.stnum||' '||c.stname as address")
        + QStringLiteral(" , i.ordernumber as ordernumber")
        + QStringLiteral(" , %1 as total").arg(InvoiceAmount::ListedSql(SqlDecimal(serviceCharge)))
        + QStringLiteral(" , (select count(*) from invoiceitems where invid=i.id) as itemcount")
        + QStringLiteral(" from invoices i")
        + QStringLiteral(" left join customers c on c.id=i.custid")
        + QStringLiteral(" where i.campaign=%1").arg(campaign) + orderCondition(orderNumber);
    if (invoiceId != 0)
        sql += QStringLiteral(" and i.id=%1").arg(invoiceId);
    return sql + QStringLiteral(" order by c.name,i.id");
}

QString SalesTotal(Sales kind, qint32 campaign, int orderNumber, double serviceCharge)
{
    QString sql = QStringLiteral("select %1 from invoices i join invoiceitems it on it.invid=i.id"
                                 " where i.campaign=%2")
                      .arg(InvoiceAmount::SalesSql(SqlDecimal(serviceCharge)))
                      .arg(campaign)
                  + orderCondition(orderNumber);
    switch (kind) {
    case Sales::All:
        break;
    case Sales::Customer:
        sql += QStringLiteral(" and ((it.stockorder='false' or it.stockorder is null)"
                              " and (it.personalorder='false' or it.personalorder is null))");
        break;
    case Sales::StockAndPersonal:
        sql += QStringLiteral(" and (it.stockorder='true' or it.personalorder='true' )");
        break;
    }
    return sql;
}

QString CustomerCount(qint32 campaign, int orderNumber)
{
    return QStringLiteral("select count(distinct custid) from invoices i where i.campaign=%1").arg(campaign)
           + orderCondition(orderNumber);
}

QString OpenInvoices(qint32 campaign, double serviceCharge, qint32 invoiceId)
{
    // Driven from the open items (indexed by their stamps), not from every
    // item of the file; an invoice with a personal or stock item is not a
    // customer invoice (the flags are the invoice's, copied to every item).
    QString sql =
        QStringLiteral("select ")
        + QStringLiteral(" i.id as id")
        + QStringLiteral(" , i.campaign as campaign")
        + QStringLiteral(" , i.ordernumber as ordernumber")
        + QStringLiteral(" ,") + allItemsStamped(QStringLiteral("paid"))
        + QStringLiteral(" ,") + allItemsStamped(QStringLiteral("delivered"))
        + QStringLiteral(" , (select count(*) from invoiceitems where invid=i.id) as itemcount ")
        + QStringLiteral(" , c.name as name")
        + QStringLiteral(" , c.stnum||' '||c.stname as address")
        + QStringLiteral(" , %1 - %2 as total").arg(InvoiceAmount::ListedSql(SqlDecimal(serviceCharge)), InvoiceAmount::PaidSql())
        + QStringLiteral(" from invoices i")
        + QStringLiteral(" left join customers c on c.id=i.custid")
        + QStringLiteral(" where i.id in (select invid from invoiceitems where paid is null"
                         " union select invid from invoiceitems where delivered is null)")
        + QStringLiteral(" and not exists (select 1 from invoiceitems where invid=i.id"
                         " and (personalorder='true' or stockorder='true'))");
    if (campaign != 0)
        sql += QStringLiteral(" and i.campaign<=%1").arg(campaign);
    if (invoiceId != 0)
        sql += QStringLiteral(" and i.id=%1").arg(invoiceId);
    return sql + QStringLiteral(" order by c.name,i.id");
}

QString InvoiceItems(qint32 invoiceId)
{
    // The product of the item's code and campaign, the one of the item's own
    // brochure first, so a code in two brochures still gives one line.
    return QStringLiteral(
               "select it.id as id ,it.qty as qty ,it.prodcode as prodcode ,it.brochure as brochure"
               " ,it.campaign as campaign"
               " ,coalesce(p.page, case when it.prodcode>=%2 then %3 end) as page"
               " ,coalesce(p.description, s.description) as description"
               " ,coalesce(p.shade, s.shade) as shade"
               " ,it.price as price ,it.ordered as ordered ,it.delivered as delivered ,it.paid as paid"
               " from invoiceitems it"
               " left join products p on p.prodcode=it.prodcode and p.campaign=it.campaign and p.brochure=coalesce("
               "(select p2.brochure from products p2 where p2.prodcode=it.prodcode and p2.campaign=it.campaign"
               " and p2.brochure=it.brochure),"
               "(select min(p3.brochure) from products p3 where p3.prodcode=it.prodcode and p3.campaign=it.campaign))"
               " left join specials s on s.id=it.prodcode and it.prodcode>=%2"
               " where it.invid=%1 order by it.id")
        .arg(invoiceId)
        .arg(kFirstSpecialCode)
        .arg(leadingPageSql(QStringLiteral("s.pagestart")));
}

bool WriteInTransaction(ZRDataSource& data, const std::function<bool(ZRDataSource&)>& write)
{
    QMutexLocker locker(&data.Mutex());
    data.StartTransaction();
    bool stored = !data.Error() && write(data) && !data.Error();
    if (stored) {
        data.Commit();
        stored = !data.Error(); // a refused commit stored nothing
    }
    if (!stored)
        data.Rollback();
    return stored;
}

} // namespace InvoiceQueries
