#include "invoices/kovoAccCommonSQL.h"

#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceAmount.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace kovoAccCommonSQL {

namespace {

PartialDeliveryWindow& partialDeliveryWindow()
{
    static PartialDeliveryWindow window;
    return window;
}

// Runs the statements of one state operation in one transaction (id 0 runs
// nothing); the first error rolls it all back. The data source holds its lock
// throughout, so no statement of the commission worker runs in between.
bool runTransaction(ZRDataSource& data, qint32 id, const QStringList& statements)
{
    if (id == 0)
        return false;
    return data.ExecuteInTransaction(statements);
}

bool isCombinedMode(const QString& brochure)
{
    return brochure.isEmpty() || brochure.compare(QLatin1String("KC"), Qt::CaseInsensitive) == 0;
}

qint32 campaignOrCurrent(ZRDataSource& data, qint32 campaign)
{
    return campaign < 1 ? kovoCommonSQL::GetCampaignIDCurrent(data) : campaign;
}

double firstReal(ZRDataSource& data, const QString& sql, const QString& column = QString())
{
    RecordSet rs = data.SQLSelect(sql);
    if (data.Error() || !rs || rs.atEnd())
        return 0.0;
    const double value = column.isEmpty() ? rs.real(0) : rs.real(column);
    return std::isfinite(value) ? value : 0.0;
}

// The commission amount over the campaign's invoices that restriction
// narrows (" and ..." on invoices i, or nothing), each brochure's sales at
// its rate for the band the campaign's sales reach.
//
// The campaign's banded sales are summed first and go into the statement as
// one value: joined as a grouped derived table the server misjudges them
// (as many groups as campaigns, where there is one) and walks every invoice
// of the file. With the band known the rate only depends on the brochure,
// so it is looked up once per brochure, not once per invoice.
double commissionAmount(ZRDataSource& data, const QString& brochure, qint32 campaign, const QString& restriction)
{
    QString brochures;
    if (isCombinedMode(brochure))
        brochures = QStringLiteral(" and it.brochure in ('KC','CL')");
    else
        brochures = QStringLiteral(" and it.brochure='%1'").arg(ZRDataSource::EscapeString(brochure));
    const double bandSales = firstReal(data, QStringLiteral("select sum(it.ttlprice) from invoices i"
                                                            " join invoiceitems it on i.id=it.invid"
                                                            " where i.campaign=%1")
                                                 .arg(campaign)
                                                 + brochures);
    const QString sql =
        QStringLiteral("select sum(ct.profit) as profit")
        + QStringLiteral(" from (")
        + QStringLiteral(" select it.brochure, sum(it.ttlprice)*(select rate/100 as comm from commissions"
                         " where brochure=it.brochure and low<=%1"
                         " order by low desc, rate asc limit 1) as profit")
              .arg(SqlDecimal(bandSales))
        + QStringLiteral(" from invoices i")
        + QStringLiteral(" join invoiceitems it on i.id=it.invid")
        + QStringLiteral(" where i.campaign=%1").arg(campaign) + restriction + brochures
        + QStringLiteral(" group by it.brochure")
        + QStringLiteral(" ) as ct");
    return firstReal(data, sql, QStringLiteral("profit"));
}

QString orderRestriction(const QString& orders, const QString& column)
{
    return orders.isEmpty() ? QString() : QStringLiteral(" and %1 in (%2)").arg(column, orders);
}

} // namespace

QString SqlDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString SqlNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool NormalisedIdList(const QString& text, QString* list)
{
    QStringList ids;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty()) {
            if (parts.size() == 1)
                break; // the empty list
            return false;
        }
        bool ok = false;
        const qint64 id = trimmed.toLongLong(&ok);
        if (!ok)
            return false;
        ids << QString::number(id);
    }
    if (list)
        *list = ids.join(QLatin1Char(','));
    return true;
}

// --- State operations ----------------------------------------------------

bool InvoicePersonal(ZRDataSource& data, qint32 invoiceId)
{
    return runTransaction(data, 
        invoiceId,
        {QStringLiteral("update invoices set personalorder='true' where id=%1").arg(invoiceId),
         QStringLiteral("update invoiceitems set personalorder='true' where invid=%1").arg(invoiceId)});
}

bool InvoiceStock(ZRDataSource& data, qint32 invoiceId)
{
    return runTransaction(data, 
        invoiceId,
        {QStringLiteral("update invoices set stockorder='true' where id=%1").arg(invoiceId),
         QStringLiteral("update invoiceitems set stockorder='true' where invid=%1").arg(invoiceId)});
}

bool InvoiceToCustomer(ZRDataSource& data, qint32 invoiceId)
{
    return runTransaction(data, 
        invoiceId,
        {QStringLiteral("update invoices set stockorder='false' , personalorder='false' where id=%1").arg(invoiceId),
         QStringLiteral("update invoiceitems set stockorder='false' , personalorder='false' where invid=%1")
             .arg(invoiceId)});
}

bool InvoicePay(ZRDataSource& data, qint32 invoiceId, double amount)
{
    // NaN compares false with everything and would otherwise pay in full.
    // Id 0 returns before the service charge is read: reading a missing
    // option stores it.
    if (invoiceId == 0 || !std::isfinite(amount))
        return false;
    if (amount > 0) {
        return runTransaction(data, invoiceId, {QStringLiteral("insert into payments (invid,credit) values (%1,%2)")
                                              .arg(invoiceId)
                                              .arg(SqlDecimal(amount))});
    }
    // The balance, rounded to the cent as money is received: sums of real
    // numbers leave traces such as 13.919999999999998.
    const QString charge = SqlDecimal(kovoOptions::ServiceCharge(data));
    return runTransaction(data, 
        invoiceId,
        {QStringLiteral("insert into payments (invid,credit) values (%1,(select round(cast(%2 - %3 as numeric),2)"
                        " from invoices i where i.id=%1))")
             .arg(invoiceId)
             .arg(InvoiceAmount::ListedSql(charge), InvoiceAmount::PaidSql()),
         QStringLiteral("update invoiceitems set paid='%1' where invid=%2").arg(SqlNow()).arg(invoiceId)});
}

bool InvoiceDeliver(ZRDataSource& data, qint32 invoiceId)
{
    return runTransaction(data, 
        invoiceId,
        {QStringLiteral("update invoiceitems set delivered='%1' where invid=%2").arg(SqlNow()).arg(invoiceId)});
}

bool InvoicePartialDeliver(ZRDataSource& data, qint32 invoiceId)
{
    if (invoiceId == 0)
        return false;
    const PartialDeliveryWindow window = partialDeliveryWindow();
    return window ? window(data, invoiceId) : false;
}

void SetPartialDeliveryWindow(PartialDeliveryWindow window)
{
    partialDeliveryWindow() = std::move(window);
}

bool HasPartialDeliveryWindow()
{
    return static_cast<bool>(partialDeliveryWindow());
}

// --- Commission ----------------------------------------------------------

double GetCommissionLevel(ZRDataSource& data, qint32 campaign, const QString& selection,
                          bool byCampaign)
{
    QString list;
    if (!NormalisedIdList(selection, &list))
        return 0.0;
    // By campaign the invoices are joined, not left-joined: the condition on
    // the invoice drops items without one either way, and the file engine
    // only starts from the campaign's invoices (instead of reading every
    // item of the file) when the join says so.
    QString scope;
    if (byCampaign) {
        scope = QStringLiteral(" join invoices i on i.id=it.invid")
                + QStringLiteral(" where i.campaign=%1").arg(campaignOrCurrent(data, campaign))
                + orderRestriction(list, QStringLiteral("i.ordernumber"));
    } else {
        if (list.isEmpty())
            return 0.0; // no invoices, no sales
        scope = QStringLiteral(" left join invoices i on i.id=it.invid")
                + QStringLiteral(" where it.invid in (%1)").arg(list);
    }
    // The level is a standard-catalogue band: only KC rows qualify (the flat
    // WB and CL rows also start at 0 and would otherwise tie with the first
    // band). Two KC rows with the same start take the lower rate, so a
    // doubled row never overstates the estimate.
    const QString sql = QStringLiteral("select rate/100 as comm from commissions ")
                        + QStringLiteral(" where brochure='KC' and low<=(select sum(ttlprice) from invoiceitems it")
                        + scope + QStringLiteral(" and it.brochure in ('KC','CL')")
                        + QStringLiteral(") order by low desc, rate asc limit 1");
    return firstReal(data, sql);
}

namespace {

double campaignAmount(ZRDataSource& data, const QString& brochure, qint32 campaign,
                      const QString& orderNumbers)
{
    QString orders;
    if (!NormalisedIdList(orderNumbers, &orders))
        return 0.0;
    const qint32 id = campaignOrCurrent(data, campaign);
    return commissionAmount(data, brochure, id, orderRestriction(orders, QStringLiteral("i.ordernumber")));
}

// Invoices of several campaigns: each campaign's share at its own band.
double invoicesAmount(ZRDataSource& data, const QString& brochure, const QString& invoiceIds)
{
    QString ids;
    if (!NormalisedIdList(invoiceIds, &ids) || ids.isEmpty())
        return 0.0;
    QList<qint32> campaigns;
    for (RecordSet rs = data.SQLSelect(
             QStringLiteral("select distinct campaign from invoices where id in (%1) and campaign is not null").arg(ids));
         rs && !rs.atEnd(); rs.moveNext())
        campaigns << qint32(rs.integer(0));
    double amount = 0.0;
    for (qint32 campaign : campaigns)
        amount += commissionAmount(data, brochure, campaign, QStringLiteral(" and i.id in (%1)").arg(ids));
    return amount;
}

// The estimate from the commission amount of a brochure over the selection.
// The CL items count twice on purpose: at the CL rate in the combined amount
// and again in the CL amount.
double profitEstimate(const std::function<double(const QString& brochure)>& amount, qint64 customers,
                      double serviceCharge)
{
    double sum = 0.0;
    for (const char* brochure : {"WB", "CL", "KC"})
        sum += amount(QString::fromLatin1(brochure));
    return sum + static_cast<double>(customers) * serviceCharge / 2.0;
}

} // namespace

double GetProfitEstimate(ZRDataSource& data, qint32 campaign, const QString& orderNumbers,
                         qint64 customers, double serviceCharge)
{
    return profitEstimate(
        [&](const QString& brochure) { return campaignAmount(data, brochure, campaign, orderNumbers); },
        customers, serviceCharge);
}

double GetCommissionAmount(ZRDataSource& data, const QString& brochure, qint32 campaign,
                           const QString& orderNumbers)
{
    return campaignAmount(data, brochure, campaign, orderNumbers);
}

double GetCommissionAmountForInvoices(ZRDataSource& data, const QString& brochure, const QString& invoiceIds)
{
    return invoicesAmount(data, brochure, invoiceIds);
}

double GetProfitEstimate(ZRDataSource& data, qint32 campaign, const QString& orderNumbers, qint64 customers)
{
    return GetProfitEstimate(data, campaign, orderNumbers, customers, kovoOptions::ServiceCharge(data));
}

double GetProfitEstimateForInvoices(ZRDataSource& data, const QString& invoiceIds, qint64 customers)
{
    return profitEstimate(
        [&](const QString& brochure) { return invoicesAmount(data, brochure, invoiceIds); }, customers,
        kovoOptions::ServiceCharge(data));
}

// --- Small shared queries ------------------------------------------------

RecordSet NoOrderCustomers(ZRDataSource& data)
{
    const qint32 current = kovoCommonSQL::GetCampaignIDCurrent(data);
    // "not in" over a list that holds a null is never true, so a single
    // invoice without a customer would empty the whole list: leave nulls out.
    // An inner join gives the same rows as a left join here (the customer
    // must be active) and lets the file engine start from the customers.
    const QString sql =
        QStringLiteral("select  c.id as id , c.name as name , c.active as active from invoices i "
                       "join customers c on i.custid=c.id where i.campaign<%1 and c.id not in "
                       "(select distinct custid from invoices where invoices.campaign=%1 and custid "
                       "is not null) and c.active='true' group by c.id,c.name,c.active order by "
                       "lower(c.name),c.id")
            .arg(current);
    RecordSet rs = data.SQLSelect(sql);
    return data.Error() ? RecordSet() : rs;
}

QString FindPageClause(const QString& page)
{
    bool numeric = false;
    const double value = QLocale::c().toDouble(page.trimmed(), &numeric);
    if (!numeric || !std::isfinite(value))
        return QString();
    const double whole = std::floor(value);
    // Beyond the range of page numbers: no spread to select.
    if (whole < std::numeric_limits<qint32>::min() + 1.0 || whole > std::numeric_limits<qint32>::max() - 1.0)
        return QString();
    const qint64 n = static_cast<qint64>(whole);
    const qint64 first = n % 2 == 0 ? n : n - 1;
    const qint64 last = n % 2 == 0 ? n + 1 : n;
    return QStringLiteral("(page>=%1 and page<=%2)").arg(first).arg(last);
}

bool IsAnyDataAvailable(ZRDataSource& data)
{
    // One row is enough: counting a large table reads all of it.
    for (const char* table : {"campaigns", "customers", "products"}) {
        RecordSet rs = data.SQLSelect(QStringLiteral("select 1 from %1 limit 1").arg(QLatin1String(table)));
        if (!data.Error() && rs && !rs.atEnd())
            return true;
    }
    return false;
}

} // namespace kovoAccCommonSQL
