#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ZRDataSource;

// The SQL of the customer window, one function per list or figure, so the
// window, its tests and the benchmarks run the same statements. `charge` is
// the service charge as SQL text (SqlDecimal).
namespace CustomerQueries {

// The customer list of a filter: "All", "Active", "InActive" (any case).
// "Not Ordered Yet" has a query of its own (NoOrderCustomers).
QString CustomerList(const QString& filter);
QString ActiveCount();
// Customers whose flag is set and is not "true"; a null flag is in neither count.
QString InactiveCount();

QString CustomerDetails(qint64 customer);
QString CustomerName(qint64 customer);
QString SetDefaultOrder(qint64 customer, int order);
// active: "true" or "false".
QString SetActive(qint64 customer, const QString& active);
// column: "notes" or "delnotes"; the text is escaped here.
QString Notes(qint64 customer, const QString& column);
QString SaveNotes(qint64 customer, const QString& column, const QString& text);
// total: all items plus one service charge per invoice (0 without
// invoices); paid: all payments. What the customer still owes is total - paid
// (an invoice without items still owes its charge). One statement, so the
// customer's items are summed once for both figures.
QString SalesFigures(qint64 customer, const QString& charge);
QString LastSale(qint64 customer);

QString BrochureList(qint64 customer);
QString NewestDropCampaigns(qint64 customer);
QString DropOfCampaign(qint64 customer, int campaign);
// The brochure marks; today is the SQL date.
QString DropId(qint64 customer, int campaign);
QString InsertDrop(qint64 customer, int campaign, const QString& today);
QString DropCollectDate(qint64 customer, int campaign);
QString SetCollectDate(qint64 drop, const QString& today);
QString DropOrderMarks(qint64 customer, int campaign);
QString SetCollectedWithOrder(qint64 drop, const QString& today);
QString SetWithOrder(qint64 drop);

QString InvoiceList(qint64 customer);
// The Products tab: campaign, code, qty, description, shade; read from the
// data file's table of customers' products when it keeps one
// (CustomerProducts), else grouped from the lines.
QString ProductList(const ZRDataSource& data, qint64 customer, bool summary);
QString PaymentList(qint64 customer);

// The five customer reports. `campaign` is the campaign identifier the
// campaign-bound kinds report on.
QString ReportAll();
QString ReportActive();
QString ReportOrdered(int campaign);
QString ReportNotOrdered(int campaign);
QString ReportNew(int campaign);

} // namespace CustomerQueries

// The brochure context menu of the customer window: which drops,
// collections and orders can be recorded for the customer.
namespace BrochureMenu {

enum class Action { None, Drop, Collect, OrderWith };

// The drop of the selected row of the brochure list.
struct SelectedDrop
{
    int campaign = 0;
    bool collected = false; // it has a collect date
    bool withOrder = false; // withorder is "true"
};

// The entries in order: "Drop {campaign} Brochure" for each of the
// candidates (previous, current, next campaign) that is not among the
// customer's newest drop campaigns; for a selected drop "Collect …" while it
// has no collect date and "Order with …" while it is not marked with order;
// "No Action Available" when there is nothing to offer.
QStringList Entries(const QList<int>& newestDrops, const QList<int>& candidates, const SelectedDrop* selected);

// What a chosen entry asks for: its first word decides, the campaign is the
// last of its first two words ("Drop", "Collect") or three ("Order with").
Action ActionOf(const QString& entry, int* campaign);

} // namespace BrochureMenu
