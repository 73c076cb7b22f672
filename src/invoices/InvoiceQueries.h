#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class ZRDataSource;

// The SQL of the invoice windows, built from validated numbers only (ids,
// campaigns, order numbers and the service charge), so no typed text ever
// reaches these statements.
namespace InvoiceQueries {

// Which of the invoice list's sales totals.
enum class Sales { All, Customer, StockAndPersonal };

// One row per invoice of the campaign (order 0: every order) with its
// customer, amount (items plus service charge; null without items), item
// count and derived states, in customer-name order. invoiceId non-zero
// restricts it to that invoice.
QString InvoiceList(qint32 campaign, int orderNumber, double serviceCharge, qint32 invoiceId = 0);

// The campaign's sales of one kind (order 0: every order), the service
// charge counted once per invoice with items. Driven from the campaign's
// invoices, so the file engine never reads the items of other campaigns.
QString SalesTotal(Sales kind, qint32 campaign, int orderNumber, double serviceCharge);

// The number of customers with an invoice in the campaign (and order).
QString CustomerCount(qint32 campaign, int orderNumber);

// The open customer invoices (not fully paid or not fully delivered, at
// least one item) of every campaign up to campaign (0: all campaigns), in
// customer-name order; invoiceId non-zero restricts it to that invoice.
QString OpenInvoices(qint32 campaign, double serviceCharge, qint32 invoiceId = 0);

// The lines of one invoice in entry order, each once, with the product's
// page, description and shade (a special's for codes above 999999): a code
// sold in two brochures of a campaign gives the line of the item's brochure.
// With the item's price and its ordered, delivered and paid stamps.
QString InvoiceItems(qint32 invoiceId);

// The first code of a special on an invoice line.
constexpr qint64 kFirstSpecialCode = 1000000;

// Runs write in one transaction under the source's lock, so the statements
// that follow a LastInsertedID or a check belong to the same all-or-nothing
// write. write returns false to abandon; a statement error abandons as well.
// True only when the commit was accepted.
bool WriteInTransaction(ZRDataSource& data, const std::function<bool(ZRDataSource&)>& write);

} // namespace InvoiceQueries
