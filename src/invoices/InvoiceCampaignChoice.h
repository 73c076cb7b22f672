#pragma once

#include <QList>
#include <QtGlobal>

class ZRDataSource;

// Which campaigns an invoice can be moved between in the invoice editor.
namespace InvoiceCampaignChoice {

// The campaign before (offset -1) or after (1) the given one: the
// calendar's, or the arithmetic one when the calendar does not know it.
qint32 Neighbour(ZRDataSource& data, qint32 campaign, int offset);

// The campaigns the editor's menu offers. A new invoice: the current
// campaign and the next. A stored invoice of a past campaign or order: its
// own alone; of a later campaign: the one before, its own and the next;
// else its own and the next.
QList<qint32> Campaigns(ZRDataSource& data, bool stored, qint32 invoiceCampaign, int invoiceOrder);

// The order numbers the order menu offers for a campaign, and the index of
// the one chosen. number 0 asks for the option "DefaultOrderNumber", -1 for
// no particular number (the last is chosen). The campaign's orders in the
// calendar; a number asked for that is not among them replaces them; a
// campaign without orders still gets the default one.
struct OrderChoice
{
    QList<int> orders;
    int chosen = 0;
};
OrderChoice Orders(ZRDataSource& data, qint32 campaign, int number);

} // namespace InvoiceCampaignChoice
