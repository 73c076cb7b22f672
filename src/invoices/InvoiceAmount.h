#pragma once

#include <QString>
#include <QtGlobal>

// What an invoice amounts to. Every amount is built from the line totals
// (ttlprice) and the service charge, which is the option's current value,
// never stored with the invoice, and counted once per invoice. The rules
// differ only in what an invoice without items amounts to:
// - Total: what the invoice is worth, the service charge alone without
//   items (the editor, partial delivery, the vinvoicesdetailed view);
// - Listed: the amount of the invoice and payment lists, empty (null)
//   without items, so such an invoice shows no amount;
// - Printed: the amount of printed invoices and reports, 0 without items;
// - Sales: the line totals of many invoices plus one service charge for
//   each invoice that has items.
// A balance is one of these less every payment credited to the invoice.
//
// The SQL forms are for an invoice aliased i; the service charge is passed
// as SQL decimal text (kovoAccCommonSQL::SqlDecimal).
namespace InvoiceAmount {

double Total(double linesTotal, double serviceCharge);
// 0 without items.
double Printed(double linesTotal, qint64 lineCount, double serviceCharge);
double Sales(double linesTotal, qint64 invoicesWithItems, double serviceCharge);

// The sum of the invoice's line totals; null without items.
QString LinesTotalSql();
QString TotalSql(const QString& serviceCharge);
QString ListedSql(const QString& serviceCharge);
// linesTotal: the sum to price, the invoice's line totals unless a caller
// sums only some of them.
QString PrintedSql(const QString& serviceCharge, const QString& linesTotal = LinesTotalSql());
// Everything credited to the invoice; 0 without payments.
QString PaidSql();
// Over the joined invoice items aliased it.
QString SalesSql(const QString& serviceCharge);

} // namespace InvoiceAmount
