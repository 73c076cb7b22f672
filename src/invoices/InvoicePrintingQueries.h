#pragma once

#include <QString>

// The statements of the invoice-printing window. Ids reach them only as a
// normalised id list (decimal ids joined by ","); amounts as plain decimals.
namespace InvoicePrintingQueries {

// The list's columns: id, campaign, delivery, name, cid, address, suburb,
// phone1, phone2, email, delnotes, printed and total (the invoice's line
// totals plus the service charge, 0 without items; with includePrevious
// also the customer's undelivered items of earlier campaigns, read from the
// table "earlier" that the statements below define).
QString qryBasicColumnList(double serviceCharge, bool includePrevious);

// Every invoice never recorded as printed, by customer name, then campaign.
QString UnprintedInvoices(double serviceCharge, bool includePrevious);
// The listed invoices; an empty text when the list is empty or not a list
// of ids (nothing to read).
QString ListedInvoices(const QString& idList, double serviceCharge, bool includePrevious);

// The invoice's item lines.
QString InvoiceItems(qint64 invoiceId);
// The customer's undelivered items on invoices of earlier campaigns than
// this invoice's, the latest invoice first.
QString PreviousUndeliveredItems(qint64 invoiceId);

// Stamps the listed invoices printed at the given SQL date-time; empty when
// the list is empty or not a list of ids.
QString RecordPrinted(const QString& idList, const QString& now);

} // namespace InvoicePrintingQueries
