/*
 * Builds the invoice amounts both as C++ values and as SQL text for an invoice aliased i. Each
 * form combines the line totals with a service charge, and the forms differ only in what an
 * invoice without items yields.
 */
#include "invoices/InvoiceAmount.h"

namespace InvoiceAmount {

double Total(double linesTotal, double serviceCharge)
{
    return linesTotal + serviceCharge;
}

double Printed(double linesTotal, qint64 lineCount, double serviceCharge)
{
    return lineCount > 0 ? Total(linesTotal, serviceCharge) : 0.0;
}

double Sales(double linesTotal, qint64 invoicesWithItems, double serviceCharge)
{
    return linesTotal + static_cast<double>(invoicesWithItems) * serviceCharge;
}

QString LinesTotalSql()
{
    return QStringLiteral("(select sum(ttlprice) from invoiceitems where invid=i.id)");
}

QString TotalSql(const QString& serviceCharge)
{
    // Without items the line sum is null, so coalesce leaves just the service charge.
    return QStringLiteral("(coalesce(%1,0)+%2)").arg(LinesTotalSql(), serviceCharge);
}

QString ListedSql(const QString& serviceCharge)
{
    // No coalesce here: a null line sum makes the whole sum null in SQL.
    return QStringLiteral("(%1+%2)").arg(LinesTotalSql(), serviceCharge);
}

QString PrintedSql(const QString& serviceCharge, const QString& linesTotal)
{
    // The null case of the sum becomes 0.
    return QStringLiteral("coalesce(%1+%2,0)").arg(linesTotal, serviceCharge);
}

QString PaidSql()
{
    return QStringLiteral("coalesce((select sum(credit) from payments where invid=i.id),0)");
}

QString SalesSql(const QString& serviceCharge)
{
    // One service charge per distinct invoice among the joined items. Three invoices at a charge
    // of 2.5 add 7.5 to the line totals.
    return QStringLiteral("sum(it.ttlprice)+(%1*count(distinct it.invid))").arg(serviceCharge);
}

} // namespace InvoiceAmount
