#pragma once

#include "invoices/Invoice.h"

#include <QList>
#include <optional>

class ZRDataSource;

// Reads and writes whole invoices on a data source. Every write is one
// all-or-nothing transaction under the source's lock: a failed statement or
// a refused commit leaves the file as it was and returns false.
class InvoiceStore
{
public:
    explicit InvoiceStore(ZRDataSource& data) : m_Data(data) {}

    // The invoice with its lines in entry order; nothing when it is not
    // there or cannot be read.
    std::optional<Invoice> Load(qint32 invoiceId) const;
    // The lines alone.
    std::optional<QList<InvoiceLine>> LoadLines(qint32 invoiceId) const;

    // Stores a new invoice and all its lines, stamped ordered now; on success
    // the invoice and its lines carry their new ids.
    bool Insert(Invoice& invoice);
    // Rewrites the invoice row and its lines: stored lines are updated, new
    // ones inserted, both taking the invoice's personal and stock flags; the
    // stored lines in removedLines are deleted. New lines get their ids.
    bool Update(Invoice& invoice, const QList<qint32>& removedLines);
    // Moves the line (stored or not) to the customer's invoice in campaign
    // target, creating that invoice from into's customer, order and delivery
    // date when there is none. The line takes the product as it is in target
    // or, failing that, in earlierCampaign (the older of the two wins). False,
    // with nothing changed, when the product is in neither.
    bool MoveLine(const InvoiceLine& line, const Invoice& into, qint32 target, qint32 earlierCampaign);
    // Deletes an invoice that is there and has no items.
    bool DeleteEmpty(qint32 invoiceId);

private:
    ZRDataSource& m_Data;
};
