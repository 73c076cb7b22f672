#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class ZRDataSource;

// The figures of the sales dashboard, without any window. Every figure is
// the one a list report shows for the same campaign:
//   sales per campaign      the invoice list's "Customer Sales" and
//                           "Stock/Personal Sales" (line totals plus one
//                           service charge per invoice with such lines)
//   total sales, customers  the invoice list's "Total Sales" and
//                           "Customers with an invoice"
//   new customers           the rows of the New Customers list
//   level and estimate      the invoice list's commission estimate
//   unpaid                  the delivery list's total up to the campaign
//   top products            the tally sheet's quantities (without campaign)
// A campaign without invoices gives zeros and empty lists.
namespace Dashboard {

inline constexpr int kCampaignsShown = 12;
inline constexpr int kTopProducts = 10;
inline constexpr int kDefaultUnpaidDays = 14;

// One bar group of the sales chart.
struct CampaignSales
{
    qint32 campaign = 0;
    double customerSales = 0;
    double stockSales = 0;
    double level = 0; // commission level, a fraction (0.25 for 25 %)
};

struct CampaignFigures
{
    double totalSales = 0;
    double customerSales = 0;
    double stockSales = 0;
    qint64 customers = 0;
    qint64 newCustomers = 0;
    double level = 0;
    double profit = 0;
    // The KC and CL line totals the level is banded on, and what the next
    // band of the commission table still needs (none above the last band).
    double bandSales = 0;
    bool hasNextBand = false;
    double toNextBand = 0;
    double nextLevel = 0;
    // Customer lines not yet delivered, and what customers still owe, on the
    // invoices of this and earlier campaigns (the delivery list's scope).
    qint64 undeliveredItems = 0;
    double unpaid = 0;
};

struct ProductRank
{
    qint64 prodcode = 0;
    QString description; // a special's name for a special
    QString shade;
    qint64 quantity = 0;
    double amount = 0;
};

enum class ProductOrder { ByQuantity, ByAmount };

// What needs the representative's attention, in this order.
enum class Attention {
    UnpaidAfterDelivery, // delivered more than N days ago and not paid
    UndeliveredEarlier,  // an invoice of an earlier campaign not delivered
    LapsedRegular,       // ordered in each of the three campaigns before, not in this one
    DefaultOrderMissing, // ordered last campaign; no invoice yet in the order number they use
};

struct AttentionRow
{
    Attention kind = Attention::UnpaidAfterDelivery;
    qint64 customerId = 0;
    qint32 invoiceId = 0; // 0 for the rows about a customer
    QString name;
    qint32 campaign = 0;
    int orderNumber = 0;
    double amount = 0; // the invoice's balance
    int days = 0;      // days since delivery
};

// The reason shown for a row ("Unpaid 20 days after delivery").
QString ReasonText(const AttentionRow& row);

struct Figures
{
    qint32 campaign = 0;
    QList<CampaignSales> history; // oldest first, the campaign last
    CampaignFigures campaignFigures;
    QList<ProductRank> topByQuantity;
    QList<ProductRank> topByAmount;
    QList<AttentionRow> attention;
};

// What the figures depend on besides the data.
struct Inputs
{
    qint32 campaign = 0;
    QDate today;
    int unpaidDays = kDefaultUnpaidDays;
    double serviceCharge = 0;
};

// The campaigns of the calendar and of the invoices, newest first.
QList<qint32> Campaigns(ZRDataSource& data);
// The campaign and those before it (calendar and invoices), at most count,
// oldest first.
QList<qint32> RecentCampaigns(ZRDataSource& data, qint32 campaign, int count);

QList<CampaignSales> SalesPerCampaign(ZRDataSource& data, const QList<qint32>& campaigns,
                                      double serviceCharge);
CampaignFigures ThisCampaign(ZRDataSource& data, qint32 campaign, double serviceCharge);
QList<ProductRank> TopProducts(ZRDataSource& data, qint32 campaign, ProductOrder order,
                               int count = kTopProducts);
// previous: the campaigns before the campaign, newest first (the lapsed
// regulars need three of them).
QList<AttentionRow> NeedsAttention(ZRDataSource& data, const Inputs& inputs,
                                   const QList<qint32>& previous);

// Everything the dashboard shows for one campaign.
Figures Read(ZRDataSource& data, const Inputs& inputs);

// The number of days after delivery from which an unpaid invoice needs
// attention: the option "UnpaidDaysLimit", 14 when it is not set.
int UnpaidDays(ZRDataSource& data);
// The statements that store it (for kovoOptions::Write, so a settings Save
// stores it with the others).
QStringList UnpaidDaysStatements(int days);
inline constexpr int kMaxUnpaidDays = 365;

} // namespace Dashboard
