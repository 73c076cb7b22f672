#pragma once

#include "data/RecordSet.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class ZRDataSource;

// The business rules behind every invoice window: the state changes of an
// invoice (personal, stock, customer, paid, delivered), the commission
// computations and a few small queries other windows share.
//
// Every query and operation works on the data source it is given. A state
// operation runs its statements in one transaction on that source and holds
// the source's lock throughout, so the commission worker never reads half of
// it. An id of 0 does nothing and returns false; a failed
// statement rolls the whole operation back and returns false. No messages are
// shown here: the callers decide.
//
// List arguments are decimal ids joined by "," ("12,15,20"); an empty text
// means no list. A list with anything else in it is refused (the functions
// then return 0 or an empty result without running SQL). A campaign below 1
// means the current campaign.
namespace kovoAccCommonSQL {

bool InvoicePersonal(ZRDataSource& data, qint32 invoiceId);
bool InvoiceStock(ZRDataSource& data, qint32 invoiceId);
bool InvoiceToCustomer(ZRDataSource& data, qint32 invoiceId);
// amount > 0: a part payment of that amount, the items stay unpaid.
// amount <= 0: payment in full: a payment of exactly the balance (computed by
// the database) and every item stamped paid, both or neither.
// An amount that is not a finite number is refused.
bool InvoicePay(ZRDataSource& data, qint32 invoiceId, double amount);
// Stamps every item of the invoice delivered now, also items delivered before.
bool InvoiceDeliver(ZRDataSource& data, qint32 invoiceId);

// Lets the user deliver and pay part of an invoice item by item in the
// partial-delivery window, shown modally; true unless the user cancelled.
// False for id 0, and while no partial-delivery window has been registered.
bool InvoicePartialDeliver(ZRDataSource& data, qint32 invoiceId);
// The partial-delivery window registers how it is shown for an invoice (it
// returns true unless the user cancelled); an empty function unregisters it.
// The window lives above this module, so the module only knows this seam.
using PartialDeliveryWindow = std::function<bool(ZRDataSource& data, qint32 invoiceId)>;
void SetPartialDeliveryWindow(PartialDeliveryWindow window);
// Whether a partial-delivery window is registered (menus offer the action
// only then).
bool HasPartialDeliveryWindow();

// The commission rate (a fraction: 0.25 for 25 %) of the standard-catalogue
// band that the sales reach, the sales being the KC and CL line totals of the
// campaign's invoices (restricted to the order numbers in selection when it
// is not empty) with byCampaign set, or of the invoices listed in selection
// with it clear. 0 when nothing qualifies or the query fails.
double GetCommissionLevel(ZRDataSource& data, qint32 campaign, const QString& selection,
                          bool byCampaign);
// The commission earned on a campaign's invoices (restricted to the order
// numbers given, when any). An empty brochure or "KC" (any case) takes KC and
// CL items together, each group at its own brochure's rate, banded on the KC
// plus CL sales of the whole campaign; another code takes that brochure's
// items alone, banded on that brochure's campaign sales. 0 when nothing
// qualifies.
double GetCommissionAmount(ZRDataSource& data, const QString& brochure, qint32 campaign,
                           const QString& orderNumbers);
// The same for the listed invoices (each banded on its own campaign's sales).
double GetCommissionAmountForInvoices(ZRDataSource& data, const QString& brochure, const QString& invoiceIds);

// The representative's estimated profit: the combined ("KC"), "CL" and "WB"
// commission amounts plus half a service charge per customer (the option
// "ServiceCharge" of the data source).
double GetProfitEstimate(ZRDataSource& data, qint32 campaign, const QString& orderNumbers, qint64 customers);
double GetProfitEstimateForInvoices(ZRDataSource& data, const QString& invoiceIds, qint64 customers);
// The estimate with a given service charge: the commission worker's, which
// read the charge on the interface thread.
double GetProfitEstimate(ZRDataSource& data, qint32 campaign, const QString& orderNumbers,
                         qint64 customers, double serviceCharge);

// Active customers who ordered in an earlier campaign but not in the current
// one (columns id, name, active), in name order. Nothing when the query fails.
RecordSet NoOrderCustomers(ZRDataSource& data);

// The SQL condition that selects the brochure spread (two facing pages) of a
// typed page number: 4 and 5 both give "(page>=4 and page<=5)". Empty text
// when the text is not a number. A fraction counts as the page it starts on.
QString FindPageClause(const QString& page);

// Whether the data file holds campaigns, customers or products.
bool IsAnyDataAvailable(ZRDataSource& data);

// A number as SQL text: plain decimal notation (never a locale form) that
// reads back as the same double, so amounts keep every cent.
QString SqlDecimal(double value);
// Now as SQL date-time text (2008-03-07 14:05:00), local time.
QString SqlNow();
// A list argument checked and rewritten as decimal ids joined by ",";
// false when the text holds anything but integers.
bool NormalisedIdList(const QString& text, QString* list);

} // namespace kovoAccCommonSQL
