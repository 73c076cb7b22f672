// Every captioned button of every window has an access key, and no two
// controls or menus of one window share a key.

#include "app/App.h"
#include "campaigns/wCampaignExchange.h"
#include "campaigns/wCampaignList.h"
#include "campaigns/wSelectCampaign.h"
#include "customers/wCustomer.h"
#include "customers/wCustomerOrderForms.h"
#include "customers/wCustomersList.h"
#include "customers/wNewCustomer.h"
#include "customers/wSelectCustomer.h"
#include "dashboard/wDashboard.h"
#include "drops/wFilterAddressList.h"
#include "drops/wMailDropStats.h"
#include "drops/wMailDropTracker.h"
#include "drops/wMailDropWorksheet.h"
#include "drops/wNewAreaNumber.h"
#include "drops/wSelectArea.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoicePayment.h"
#include "invoices/wInvoicePrinting.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wInvoices.h"
#include "invoices/wNewInvoice.h"
#include "invoices/wPartialDelivery.h"
#include "invoices/wSaveInvoice.h"
#include "invoices/wTallySheet.h"
#include "postcodes/wPostcodeImport.h"
#include "postcodes/wPostcodeInfo.h"
#include "postcodes/wPostcodeList.h"
#include "postcodes/wSelectPostcode.h"
#include "products/wProductEntry.h"
#include "products/wProductEntryBulk.h"
#include "products/wProductEntrySpecials.h"
#include "products/wProductExchange.h"
#include "products/wProductHistory.h"
#include "products/wProducts.h"
#include "products/wSelectProduct.h"
#include "reports/wExportProgress.h"
#include "settings/wAboutBox.h"
#include "settings/wFileEncOptions.h"
#include "settings/wManualViewer.h"
#include "settings/wSettings.h"
#include "settings/wStartWizard.h"
#include "support/TestData.h"
#include "support/ui/AccessKeys.h"
#include "support/ui/AppFixtures.h"

#include <QApplication>
#include <QtTest>
#include <functional>

// Registers the factory type so that a data row can carry it. Each row's window is then built
// inside the test function, after initTestCase has opened the data file.
Q_DECLARE_METATYPE(std::function<QWidget*()>)


class TestAccessKeys : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // Created in initTestCase rather than at construction and released in cleanupTestCase, so it
    // lives exactly across all the rows.
    std::unique_ptr<App> m_App;

private slots:
    // Runs once before any row. Most factories dereference App::DataSource(), so a missing source
    // stops the run here instead of crashing inside a row.
    void initTestCase()
    {
        m_App = makeTestApp(m_Home, QStringLiteral("keys.kdf"));
        QVERIFY(App::DataSource());
    }

    void cleanupTestCase() { m_App.reset(); }

    // One row per window class, each built as its constructor requires: from a reference to the
    // open source, from a pointer to the App::DataSource function, from other arguments, or from
    // nothing.
    void everyButtonHasItsOwnKey_data()
    {
        QTest::addColumn<std::function<QWidget*()>>("make");
        QTest::newRow("wCampaignExchange") << std::function<QWidget*()>([] { return new wCampaignExchange(*App::DataSource()); });
        // &App::DataSource passes the function itself, not the source it currently returns.
        QTest::newRow("wCampaignList") << std::function<QWidget*()>([] { return new wCampaignList(&App::DataSource); });
        QTest::newRow("wSelectCampaign") << std::function<QWidget*()>([] { return new wSelectCampaign(*App::DataSource()); });
        QTest::newRow("wCustomer") << std::function<QWidget*()>([] { return new wCustomer(&App::DataSource); });
        QTest::newRow("wCustomerOrderForms") << std::function<QWidget*()>([] { return new wCustomerOrderForms(*App::DataSource()); });
        QTest::newRow("wCustomersList") << std::function<QWidget*()>([] { return new wCustomersList; });
        QTest::newRow("wNewCustomer") << std::function<QWidget*()>([] { return new wNewCustomer(*App::DataSource()); });
        QTest::newRow("wSelectCustomer") << std::function<QWidget*()>([] { return new wSelectCustomer(*App::DataSource()); });
        QTest::newRow("wDashboard") << std::function<QWidget*()>([] { return new wDashboard(&App::DataSource); });
        // The filter window is given a list with a single entry.
        QTest::newRow("wFilterAddressList") << std::function<QWidget*()>([] { return new wFilterAddressList({QStringLiteral("Interest")}); });
        QTest::newRow("wMailDropStats") << std::function<QWidget*()>([] { return new wMailDropStats(*App::DataSource()); });
        QTest::newRow("wMailDropTracker") << std::function<QWidget*()>([] { return new wMailDropTracker(*App::DataSource()); });
        QTest::newRow("wMailDropWorksheet") << std::function<QWidget*()>([] { return new wMailDropWorksheet(*App::DataSource()); });
        QTest::newRow("wNewAreaNumber") << std::function<QWidget*()>([] { return new wNewAreaNumber; });
        QTest::newRow("wSelectArea") << std::function<QWidget*()>([] { return new wSelectArea(*App::DataSource()); });
        QTest::newRow("wDeliveryList") << std::function<QWidget*()>([] { return new wDeliveryList; });
        QTest::newRow("wInvoiceDetail") << std::function<QWidget*()>([] { return new wInvoiceDetail; });
        QTest::newRow("wInvoicePayment") << std::function<QWidget*()>([] { return new wInvoicePayment(*App::DataSource()); });
        QTest::newRow("wInvoicePrinting") << std::function<QWidget*()>([] { return new wInvoicePrinting(*App::DataSource()); });
        QTest::newRow("wInvoiceSummary") << std::function<QWidget*()>([] { return new wInvoiceSummary; });
        QTest::newRow("wInvoices") << std::function<QWidget*()>([] { return new wInvoices(&App::DataSource); });
        QTest::newRow("wNewInvoice") << std::function<QWidget*()>([] { return new wNewInvoice(*App::DataSource()); });
        QTest::newRow("wPartialDelivery") << std::function<QWidget*()>([] { return new wPartialDelivery(*App::DataSource()); });
        QTest::newRow("wSaveInvoice") << std::function<QWidget*()>([] { return new wSaveInvoice; });
        QTest::newRow("wTallySheet") << std::function<QWidget*()>([] { return new wTallySheet; });
        QTest::newRow("wPostcodeImport") << std::function<QWidget*()>([] { return new wPostcodeImport(*App::DataSource()); });
        QTest::newRow("wPostcodeInfo") << std::function<QWidget*()>([] { return new wPostcodeInfo; });
        QTest::newRow("wPostcodeList") << std::function<QWidget*()>([] { return new wPostcodeList(*App::DataSource()); });
        QTest::newRow("wSelectPostcode") << std::function<QWidget*()>([] { return new wSelectPostcode(*App::DataSource()); });
        QTest::newRow("wProductEntry") << std::function<QWidget*()>([] { return new wProductEntry(*App::DataSource()); });
        QTest::newRow("wProductEntryBulk") << std::function<QWidget*()>([] { return new wProductEntryBulk(*App::DataSource()); });
        QTest::newRow("wProductEntrySpecials") << std::function<QWidget*()>([] { return new wProductEntrySpecials(*App::DataSource()); });
        QTest::newRow("wProductExchange") << std::function<QWidget*()>([] { return new wProductExchange(*App::DataSource()); });
        QTest::newRow("wProductHistory") << std::function<QWidget*()>([] { return new wProductHistory(*App::DataSource()); });
        QTest::newRow("wProducts") << std::function<QWidget*()>([] { return new wProducts(&App::DataSource); });
        QTest::newRow("wSelectProduct") << std::function<QWidget*()>([] { return new wSelectProduct(*App::DataSource()); });
        QTest::newRow("wExportProgress") << std::function<QWidget*()>([] { return new wExportProgress; });
        QTest::newRow("wAboutBox") << std::function<QWidget*()>([] { return new wAboutBox; });
        QTest::newRow("wFileEncOptions") << std::function<QWidget*()>([] { return new wFileEncOptions; });
        QTest::newRow("wManualViewer") << std::function<QWidget*()>([] { return new wManualViewer; });
        // The settings window also receives the App's preferences.
        QTest::newRow("wSettings") << std::function<QWidget*()>([] { return new wSettings(*App::DataSource(), App::Prefs()); });
        QTest::newRow("wStartWizard") << std::function<QWidget*()>([] { return new wStartWizard(*App::DataSource()); });
    }

    void everyButtonHasItsOwnKey()
    {
        QFETCH(std::function<QWidget*()>, make);
        // The window is never shown. The unique_ptr deletes it when the row ends, so no two rows
        // share widgets.
        std::unique_ptr<QWidget> window(make());
        // Faults returns one line per problem. An empty list passes; otherwise all the lines,
        // joined by newlines, become the failure message.
        const QStringList faults = AccessKeys::Faults(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A key pressed with Alt presses its button, as a click does.
    void accessKeyPressesTheButton()
    {
        // Not owned here: the window is expected to be destroyed once its button is pressed, and
        // the guard below checks for that.
        auto* window = new wPostcodeImport(*App::DataSource());
        // Given the fixture postcode file before the key is pressed.
        window->SetImportFile(QStringLiteral(KOVO_TEST_FIXTURES "/postcodes.csv"));
        // The key click goes to the active window, so the test waits until this one is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A QPointer becomes null when its object is destroyed, so it can still be tested after
        // deletion without touching freed memory.
        QPointer<wPostcodeImport> guard = window;
        // Alt+C must trigger the button whose access key is C, just as a click would.
        QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
        // QTRY_VERIFY keeps processing events until the guard is null or its timeout runs out.
        QTRY_VERIFY(!guard); // the button shows its press a moment first
    }
};

// QTest runs initTestCase first, then every row of everyButtonHasItsOwnKey, then
// accessKeyPressesTheButton, and cleanupTestCase last.
QTEST_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
