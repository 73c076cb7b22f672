/*
 * Prepares what the printed-form tests rely on. It stores a margin-free page setup in the
 * preferences and writes invoice item lines whose products carry numbered descriptions. Both go
 * straight to the App's preferences and data source, so they must run after the App is open.
 */
#include "support/ui/PrintedFormFixtures.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/kovoAccCommonSQL.h"
#include "reports/ReportPageSetup.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"

#include <QPrinter>

namespace PrintedFormFixtures {

void keepReportSetup()
{
    ReportPageSetup setup;
    // 595 by 842 points is A4 paper.
    setup.Printer()->setPageLayout(PdfReader::marginlessPaper(595, 842));
    setup.SetMaxResolution(72);
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
    // Each printing window's "pwps" preference is deleted, so the windows' own setups are
    // forgotten.
    for (const char* window : {"wInvoicePrinting", "wOrderFormPrinting"})
        App::Prefs().WinDelPref(QString::fromLatin1(window), QStringLiteral("pwps"));
}

void addDescribedItems(qint64 invoice, int count, const QString& prefix, double price)
{
    using kovoAccCommonSQL::SqlDecimal;
    // The campaign is read once before the loop, and every new product and line uses it.
    const qint64 campaign =
        InvoiceFixtures::scalar(QStringLiteral("select campaign from invoices where id=%1").arg(invoice)).toLongLong();
    // New product codes start one past the highest existing one, or at 101 on an empty products
    // table. For example, with codes up to 250 and a count of 3, the lines get 251, 252 and 253.
    const qint64 base =
        InvoiceFixtures::scalar(QStringLiteral("select coalesce(max(prodcode),100) from products")).toLongLong() + 1;
    for (int i = 0; i < count; ++i) {
        const qint64 code = base + i;
        // The description is the escaped prefix plus a number from 1. For example, prefix "Lip"
        // gives "Lip 1", "Lip 2".
        InvoiceFixtures::execute(
            QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) "
                           "values (%1,'KC',%2,7,'%3 %4','Red',%5)")
                .arg(code)
                .arg(campaign)
                .arg(ZRDataSource::EscapeString(prefix))
                .arg(i + 1)
                .arg(SqlDecimal(price)));
        // Quantity is 1, so the same price fills both price and ttlprice.
        InvoiceFixtures::execute(
            QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice) "
                           "values (%1,'KC',%2,1,%3,%4,%4)")
                .arg(invoice)
                .arg(campaign)
                .arg(code)
                .arg(SqlDecimal(price)));
    }
}

} // namespace PrintedFormFixtures
