#pragma once

#include "data/ChangeCounter.h"
#include "invoices/Invoice.h"

#include <QList>
#include <optional>

class ZRDataSource;

// Reads and writes whole invoices on a data source. Every write is one
// all-or-nothing transaction under the source's lock: a failed statement or
// a refused commit leaves the file as it was and returns false. Writes to an
// invoice that was read are stored only while its change counter is still
// the one read (ChangedElsewhere otherwise) and leave the new counter in it.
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
    // the invoice and its lines carry their new ids and it its counter.
    bool Insert(Invoice& invoice);
    // Rewrites the invoice row and its lines: stored lines are updated, new
    // ones inserted, both taking the invoice's personal and stock flags; the
    // stored lines in removedLines are deleted. New lines get their ids.
    ChangeCounter::Outcome Update(Invoice& invoice, const QList<qint32>& removedLines);
    // Stamps a stored line of the invoice delivered now, or clears the stamp.
    ChangeCounter::Outcome SetLineDelivered(Invoice& invoice, qint32 lineId, bool delivered);
    // Moves the line (stored or not) to the customer's invoice in campaign
    // target, creating that invoice from into's customer, order and delivery
    // date when there is none. The line takes the product as it is in target
    // or, failing that, in earlierCampaign (the older of the two wins). Failed,
    // with nothing changed, when the product is in neither. A stored line
    // leaves into, a change of it.
    ChangeCounter::Outcome MoveLine(const InvoiceLine& line, Invoice& into, qint32 target, qint32 earlierCampaign);
    // Deletes an invoice that is there and has no items.
    bool DeleteEmpty(qint32 invoiceId);

private:
    ZRDataSource& m_Data;
};
