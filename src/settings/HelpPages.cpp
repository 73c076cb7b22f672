/*
 * Matches a window to its manual page, first by class name and then, where an entry gives one, by
 * window title. The table is searched in order and the first match wins. That is why the
 * wInvoiceDetail entry titled for packing slips comes before the untitled one: the untitled entry
 * would otherwise catch every wInvoiceDetail window.
 */
#include "settings/HelpPages.h"

#include "invoices/InvoiceReportText.h"

#include <QWidget>

namespace HelpPages {

const QList<Entry>& Table()
{
    // This function-local static is built once, on the first call, and shared by every call after
    // it.
    static const QList<Entry> entries = {
        {"wCampaignList", {}, QStringLiteral("campaigns.html")},
        {"wProducts", {}, QStringLiteral("products.html")},
        {"wProductHistory", {}, QStringLiteral("products.html#history")},
        {"wProductEntry", {}, QStringLiteral("product-entry.html")},
        {"wProductEntryBulk", {}, QStringLiteral("product-entry.html#bulk")},
        {"wProductEntrySpecials", {}, QStringLiteral("product-entry.html#specials")},
        {"wCustomer", {}, QStringLiteral("customers.html")},
        {"wCustomersList", {}, QStringLiteral("customers.html#lists")},
        {"wInvoices", {}, QStringLiteral("orders.html")},
        {"wInvoicePrinting", {}, QStringLiteral("printing.html")},
        {"wCustomerOrderForms", {}, QStringLiteral("printing.html#order-forms")},
        {"wInvoiceDetail", InvoiceReportText::kTitlePackingSlips, QStringLiteral("delivering.html")},
        {"wDeliveryList", {}, QStringLiteral("delivering.html#delivery-list")},
        {"wInvoicePayment", {}, QStringLiteral("payments.html")},
        {"wTallySheet", {}, QStringLiteral("reports.html")},
        {"wInvoiceSummary", {}, QStringLiteral("reports.html#summary")},
        {"wInvoiceDetail", {}, QStringLiteral("reports.html#detail")},
        {"wDashboard", {}, QStringLiteral("dashboard.html")},
        {"wMailDropTracker", {}, QStringLiteral("drops.html")},
        {"wMailDropWorksheet", {}, QStringLiteral("drops.html#worksheet")},
        {"wMailDropStats", {}, QStringLiteral("drops.html")},
        {"wPostcodeList", {}, QStringLiteral("postcodes.html#list")},
        {"wCampaignExchange", {}, QStringLiteral("exchange-files.html#campaigns")},
        {"wProductExchange", {}, QStringLiteral("exchange-files.html#products")},
    };
    return entries;
}

QString ForWindow(const QWidget* window)
{
    if (window) {
        // The name comes from the window's meta-object and is compared by content with each
        // entry's C string.
        const QByteArray windowClass(window->metaObject()->className());
        for (const Entry& entry : Table()) {
            // An empty title matches any title. A set title must equal the window title exactly,
            // case included.
            if (windowClass == entry.windowClass
                && (entry.title.isEmpty() || window->windowTitle() == entry.title))
                return entry.page;
        }
    }
    // A null window, or a class with no entry, gets the manual's index page.
    return QStringLiteral("index.html");
}

} // namespace HelpPages
