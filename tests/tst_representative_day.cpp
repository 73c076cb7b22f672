// A representative's first day, typed into the real program on a real X
// display: from an empty data file through First Steps, the preferences and
// the campaign calendar, a product and a special, a new customer and her
// invoice, the printed invoice, a partial delivery, a payment and the packing
// slips; then the data file and the printed pages are read back. Each step is
// one test function and builds on the ones before it.
#include "app/App.h"
#include "app/KovoApplication.h"
#include "data/EncryptionKeys.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "invoices/InvoiceItemsGrid.h"
#include "platform/StyleGrid.h"
#include "settings/DateText.h"
#include "settings/cShowCalandarButton.h"
#include "support/PdfReader.h"
#include "support/TestData.h"
#include "support/ui/DesktopDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QPrinterInfo>
#include <QtTest>

using namespace DesktopDriver;

namespace {

// A campaign id is the year times 100 plus this number, e.g. campaignText turns 200803 into
// "2008-03".
constexpr int kCampaignNumber = 18;
// The timeout is in milliseconds. Steps that open nested dialogs wait twice as long.
constexpr int kStepTimeout = 15000;

template <class T = QWidget>
T* child(QWidget* window, const char* name)
{
    // A null window gives null, so FIND fails with the control's name instead of crashing.
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// A control of a window, found by its name; the step fails without it.
#define FIND(Type, var, window, name)              \
    auto* var = child<Type>(window, name);         \
    QVERIFY2(var, name)

// Keys go where the focus is, as on a keyboard; without a focus the step
// fails.
void type(const QString& text)
{
    // Focus is read at the moment of the call, so keys follow the program's own focus moves as
    // they would on a keyboard.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        QFAIL("Nothing has the keyboard focus");
    typeText(focus, text);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        QFAIL("Nothing has the keyboard focus");
    QTest::keyClick(focus, key, modifiers);
}

QString campaignText(int id)
{
    // The two-digit part is padded with a zero, e.g. 200803 gives "2008-03".
    return QStringLiteral("%1-%2").arg(id / 100).arg(id % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

class RepresentativeDayTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // Created in initTestCase and destroyed last. It supplies the print files and records
    // unexpected dialogs.
    std::unique_ptr<DesktopWithFiles> m_Desktop;
    // The program itself is created in firstSteps. Later steps reach it only through its windows
    // and the data file.
    std::unique_ptr<App> m_App;

    // The calendar of the day: two orders of one campaign, both still to
    // be placed, within one calendar year.
    QDate m_OrderBy1;
    QDate m_Delivery1;
    QDate m_OrderBy2;
    QDate m_Delivery2;
    // The campaign id for the year of m_OrderBy1, set in initTestCase.
    int m_Campaign = 0;

    QString m_InvoicePdf;
    QString m_SlipsPdf;

    // The data file sits in the Documents folder of the test home, where initTestCase creates that
    // folder.
    QString dataFile() const { return m_Home.filePath(QStringLiteral("Documents/KovoAccData.kdf")); }
    // This waits for the list window each time, so a step that ran after a failed step still finds
    // it or fails.
    QWidget* invoiceList() const { return waitForWindow(QStringLiteral("wInvoices")); }

    // Reads the data file through its own connection with the data-file key.
    QVariant fileValue(const QString& sql)
    {
        // A fresh connection is opened for each query, so it sees what the program has already
        // written. It is closed when file goes out of scope.
        ZRDataSource file(2, EncryptionKeys::DataFileKey(), dataFile());
        RecordSet rs = file.SQLSelect(sql);
        // A failed query or an empty result gives a null QVariant, which is what printInvoice
        // waits to see replaced.
        if (!rs || rs.atEnd())
            return {};
        return rs.value(0);
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(m_Home.filePath(QStringLiteral("Documents")));
        // Orders start three days from today. If the first order-by date and the second, seven
        // days later, would fall in different years, both move to early next year. m_Campaign
        // takes its year from base.
        QDate base = QDate::currentDate().addDays(3);
        if (base.year() != base.addDays(7).year())
            base = QDate(base.year() + 1, 1, 2);
        m_OrderBy1 = base;
        // Each order is delivered 13 days after its order-by date.
        m_Delivery1 = base.addDays(13);
        m_OrderBy2 = base.addDays(7);
        m_Delivery2 = base.addDays(20);
        m_Campaign = base.year() * 100 + kCampaignNumber;
        m_InvoicePdf = PdfReader::outputPdf(QStringLiteral("day-invoice.pdf"));
        m_SlipsPdf = PdfReader::outputPdf(QStringLiteral("day-packing-slips.pdf"));
        m_Desktop = std::make_unique<DesktopWithFiles>();
    }

    void cleanup()
    {
        // A dialog left open by a failed step would otherwise block the next step's input.
        closeModals();
        // A step that failed half-way leaves its window: the next step
        // starts from the invoice list alone, as the day goes on.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName() != QLatin1String("wInvoices")
                && window->windowType() == Qt::Window)
                window->close();
        // The joined list shows in the failure message which dialogs nobody answered.
        QVERIFY2(m_Desktop->unexpected.isEmpty(), qPrintable(m_Desktop->unexpected.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        closeModals();
        // The program is closed through the App first, and its remaining windows are closed after
        // that.
        if (m_App)
            m_App->Close();
        QApplication::closeAllWindows();
        // Deferred deletions run before m_App and m_Desktop are destroyed, so no window outlives
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_App.reset();
        m_Desktop.reset();
    }

    // The program starts on an empty file: First Steps asks for the
    // representative's details and the campaign calendar.
    void firstSteps()
    {
        bool answered = false;
        // The handler is registered before Open, because Open shows the wizard modally and returns
        // only after it is answered. The doubled timeout covers the nested campaign window.
        whenModal(QStringLiteral("wStartWizard"), [&](QWidget* wizard) {
            FIND(QPushButton, next, wizard, "bNext");
            FIND(QLineEdit, repName, wizard, "eRepName");
            FIND(QLineEdit, repPhone, wizard, "eRepPhone1");
            FIND(QPushButton, openCampaigns, wizard, "bOpenCampaigns");
            FIND(QPushButton, showInvoices, wizard, "bShowInvoices");
            // The first Next leaves the opening page, and the details page takes the name and
            // phone.
            QTest::mouseClick(next, Qt::LeftButton);
            typeInto(repName, QStringLiteral("Margaret Nguyen"));
            typeInto(repPhone, QStringLiteral("08 8297 1234"));
            // Four more pages are passed to reach the page with the campaign button.
            for (int page = 1; page < 5; ++page)
                QTest::mouseClick(next, Qt::LeftButton);
            QTest::mouseClick(openCampaigns, Qt::LeftButton);
            QWidget* campaigns = waitForWindow(QStringLiteral("wCampaignList"));
            QVERIFY(campaigns);
            FIND(QLineEdit, campaign, campaigns, "eCampaign");
            FIND(QLineEdit, order, campaigns, "eOrderNumber");
            FIND(cShowCalandarButton, orderBy, campaigns, "bShowCalendarOrder");
            FIND(cShowCalandarButton, delivery, campaigns, "bShowCalendarDelivery");
            FIND(QTreeWidget, calendar, campaigns, "lbCampaign");
            FIND(QPushButton, close, campaigns, "bClose");
            const std::pair<QDate, QDate> orders[] = {{m_OrderBy1, m_Delivery1}, {m_OrderBy2, m_Delivery2}};
            for (int i = 0; i < 2; ++i) {
                // The campaign number is typed again for each order, because adding an order may
                // clear the fields.
                typeInto(campaign, QString::number(kCampaignNumber));
                typeInto(order, QString::number(i + 1));
                // Dates are typed in the program's own display format.
                typeInto(orderBy->dateField(), DateText::Format(orders[i].first));
                typeInto(delivery->dateField(), DateText::Format(orders[i].second));
                // Return adds the order to the calendar.
                QTest::keyClick(delivery->dateField(), Qt::Key_Return);
                // Each Return adds one row to the calendar, so the count has to reach i + 1 before
                // the next order.
                QTRY_COMPARE_WITH_TIMEOUT(calendar->topLevelItemCount(), i + 1, 5000);
            }
            QTest::mouseClick(close, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!campaigns->isVisible(), 5000);
            // Two more pages lead to the button that ends the wizard on the invoice list.
            QTest::mouseClick(next, Qt::LeftButton);
            QTest::mouseClick(next, Qt::LeftButton);
            QTest::mouseClick(showInvoices, Qt::LeftButton);
            answered = true;
        }, kStepTimeout * 2);

        m_App = std::make_unique<App>();
        // Open runs First Steps, and the handler above answers it inside Open's modal loop.
        m_App->Open();
        QVERIFY(answered);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(invoiceList());
        QCOMPARE(fileValue(QStringLiteral("select data from options where opt='RepName'")).toString(),
                 QStringLiteral("Margaret Nguyen"));
        // Each order is one row of the campaign id.
        QCOMPARE(fileValue(QStringLiteral("select count(*) from campaigns where id=%1").arg(m_Campaign)).toInt(), 2);
        // Dates are stored as ISO text.
        QCOMPARE(fileValue(QStringLiteral("select delivery from campaigns where id=%1 and ordernumber=2")
                               .arg(m_Campaign))
                     .toString(),
                 m_Delivery2.toString(Qt::ISODate));
    }

    // Edit > Preferences: the second phone and the default order for new
    // customers, saved with Return.
    void preferences()
    {
        QWidget* list = invoiceList();
        QVERIFY(list);
        bool answered = false;
        whenModal(QStringLiteral("wSettings"), [&](QWidget* settings) {
            FIND(QLineEdit, phone2, settings, "eRepPhone2");
            FIND(QTabWidget, tabs, settings, "tpSettings");
            FIND(QLineEdit, defaultOrder, settings, "eDefaultOrder");
            typeInto(phone2, QStringLiteral("0412 987 654"));
            // This clicks the third tab, where the default-order field lives, and checks it became
            // visible.
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
            QVERIFY(defaultOrder->isVisible());
            typeInto(defaultOrder, QStringLiteral("1"));
            // Return both saves and closes the dialog, which the wait below relies on.
            QTest::keyClick(defaultOrder, Qt::Key_Return);
            answered = true;
        });
        QVERIFY(chooseMenu(list, QStringLiteral("EditMenu"), QStringLiteral("EditPreferences")));
        // Both conditions are waited on: the handler ran and no modal dialog is left.
        QTRY_VERIFY_WITH_TIMEOUT(answered && !QApplication::activeModalWidget(), kStepTimeout);
        QCOMPARE(fileValue(QStringLiteral("select data from options where opt='RepPhone2'")).toString(),
                 QStringLiteral("0412 987 654"));
        // This value becomes the default order that the new customer form shows in the invoice
        // step.
        QCOMPARE(fileValue(QStringLiteral("select data from options where opt='DefaultOrderNumber'")).toInt(), 1);
    }

    // Data > Product Entry: a new product typed with its price; Return saves.
    void productEntry()
    {
        QWidget* list = invoiceList();
        QVERIFY(chooseMenu(list, QStringLiteral("DataMenu"), QStringLiteral("DataProductsEntry")));
        QWidget* form = waitForWindow(QStringLiteral("wProductEntry"));
        QVERIFY(form);
        FIND(QLineEdit, year, form, "eYear");
        FIND(QLineEdit, campaign, form, "eCampaign");
        FIND(QLineEdit, brochure, form, "eBrochure");
        FIND(QLineEdit, page, form, "ePage");
        FIND(QLineEdit, code, form, "eProdcode");
        FIND(QLineEdit, description, form, "eDescription");
        FIND(QLineEdit, price, form, "ePrice");
        // The year is the campaign id divided by 100.
        typeInto(year, QString::number(m_Campaign / 100));
        typeInto(campaign, QString::number(kCampaignNumber));
        typeInto(brochure, QStringLiteral("k"));
        typeInto(page, QStringLiteral("12"));
        typeInto(code, QStringLiteral("55501"));
        // A full code moves on to the description.
        QTRY_VERIFY_WITH_TIMEOUT(description->hasFocus(), 5000);
        typeText(description, QStringLiteral("Velvet Lipstick"));
        QTest::keyClick(description, Qt::Key_Tab);
        // This goes to whichever field follows the description, where focus now is.
        type(QStringLiteral("Rose"));
        press(Qt::Key_Tab);
        // The second Tab must land on the price.
        QVERIFY(price->hasFocus());
        typeText(price, QStringLiteral("12.50"));
        // Typing is checked in full, so an input mask cannot silently drop the decimal point.
        QCOMPARE(price->text(), QStringLiteral("12.50"));
        QTest::keyClick(price, Qt::Key_Return);
        // Saved: the form is cleared for the next product of the page.
        QTRY_COMPARE_WITH_TIMEOUT(code->text(), QString(), 5000);
        // The brochure is looked up as 'KC', although 'k' was typed.
        QCOMPARE(fileValue(QStringLiteral("select price from products where prodcode=55501 and campaign=%1 "
                                          "and brochure='KC' and page=12 and description='Velvet Lipstick'")
                               .arg(m_Campaign))
                     .toDouble(),
                 12.5);
        // Ctrl+W closes the form. It is sent to the code field because that field now has focus
        // after the save.
        QTest::keyClick(code, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 5000);
    }

    // Product Entry, Entry > Specials Entry (Ctrl+G): two lipsticks of page 12, the second for
    // five dollars.
    void special()
    {
        QWidget* list = invoiceList();
        QVERIFY(chooseMenu(list, QStringLiteral("DataMenu"), QStringLiteral("DataProductsEntry")));
        QWidget* entry = waitForWindow(QStringLiteral("wProductEntry"));
        QVERIFY(entry);
        // Entry > Specials Entry.
        QVERIFY(activate(entry));
        QTest::keyClick(entry, Qt::Key_G, Qt::ControlModifier);
        QWidget* form = waitForWindow(QStringLiteral("wProductEntrySpecials"));
        QVERIFY(form);
        FIND(QLineEdit, campaign, form, "eCampaign");
        FIND(QLineEdit, description, form, "eDescription");
        FIND(QLineEdit, pageStart, form, "ePageStart");
        FIND(QLineEdit, pageEnd, form, "ePageEnd");
        FIND(QLineEdit, buy, form, "eBuyValue");
        FIND(QLabel, listOneCount, form, "stListOneCount");
        FIND(QComboBox, get, form, "mGetOptions");
        FIND(QLineEdit, pricing, form, "eSalePricing");
        FIND(QPushButton, save, form, "bSave");
        // The campaign is carried over from the product entry, not typed.
        QCOMPARE(campaign->text(), QString::number(kCampaignNumber));
        typeInto(description, QStringLiteral("Lip Duo Offer"));
        typeInto(pageStart, QStringLiteral("12"));
        typeInto(pageEnd, QStringLiteral("12"));
        typeInto(buy, QStringLiteral("2"));
        // Leaving the pages lists the page's products, ticked.
        QTRY_COMPARE_WITH_TIMEOUT(listOneCount->text(), QStringLiteral("1-1"), 5000);
        QTest::mouseClick(get, Qt::LeftButton);
        // Down opens the choice in the combo box's popup list; the next lines commit it.
        QTest::keyClick(get, Qt::Key_Down);
        // The popup list takes the Down; Return takes the entry.
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(get->currentText(), QStringLiteral("From Same List"));
        typeInto(pricing, QStringLiteral("5.00"));
        // Save is enabled only once the form is complete.
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 5000);
        // The product entry window was only needed to reach the specials form.
        entry->close();
        QCOMPARE(fileValue(QStringLiteral("select price from specials where description='Lip Duo Offer' "
                                          "and priceoption=1 and buyvalue=2"))
                     .toDouble(),
                 5.0);
        // The one product of page 12 is stored in list 1 of the special.
        QCOMPARE(fileValue(QStringLiteral("select count(*) from specialitems si join specials s on s.id=si.code "
                                          "where s.description='Lip Duo Offer' and si.prodcode=55501 and si.listno=1 "
                                          "and si.campaign=%1")
                               .arg(m_Campaign))
                     .toInt(),
                 1);
    }

    // File > New Invoice (Ctrl+N): a new customer typed in the customer
    // form, then the lipsticks and the special found with F5; Ctrl+S saves.
    void invoice()
    {
        QWidget* list = invoiceList();
        QVERIFY(list);
        QString deliveryShown;
        QString orderShown;
        bool saved = false;
        // The nested handler is registered only once the chooser is up, and before the click that
        // opens the customer form.
        whenModal(QStringLiteral("wSelectCustomer"), [&](QWidget* chooser) {
            whenModal(QStringLiteral("wNewCustomer"), [&](QWidget* form) {
                // The name includes an accent and an apostrophe, which the later queries and PDF
                // checks must keep whole.
                const std::pair<const char*, QString> fields[] = {
                    {"eName", QStringLiteral("Siobhán O'Reilly")}, {"eStNum", QStringLiteral("14")},
                    {"eStName", QStringLiteral("Wattle Grove")},   {"eSuburb", QStringLiteral("Morphett Vale")},
                    {"eState", QStringLiteral("SA")},              {"ePostcode", QStringLiteral("5162")},
                    {"ePhone1", QStringLiteral("08 8382 5555")},   {"ePhone2", QStringLiteral("0433 222 111")}};
                for (const auto& [name, text] : fields) {
                    FIND(QLineEdit, field, form, name);
                    typeInto(field, text);
                }
                FIND(QLineEdit, phone2, form, "ePhone2");
                FIND(QComboBox, defaultOrder, form, "mDefaultOrder");
                // The preference saved earlier shows here as the default order.
                QCOMPARE(defaultOrder->currentText(), QStringLiteral("1"));
                // Return is Save; the chooser then takes the new customer.
                QTest::keyClick(phone2, Qt::Key_Return);
            });
            FIND(QPushButton, newCustomer, chooser, "bNewCustomer");
            QTest::mouseClick(newCustomer, Qt::LeftButton);
        });
        // The editor opens after the chooser closes, so its handler is registered up front next to
        // the chooser's.
        whenModal(QStringLiteral("wNewInvoice"), [&](QWidget* editor) {
            FIND(QLabel, customer, editor, "stCustomer");
            FIND(QComboBox, order, editor, "mOrder");
            FIND(cShowCalandarButton, delivery, editor, "bShowCalendar");
            FIND(InvoiceItemsGrid, grid, editor, "lbItems");
            FIND(QLabel, total, editor, "stTotal");
            QVERIFY(activate(editor));
            QVERIFY(customer->text().contains(QStringLiteral("Siobhán O'Reilly")));
            orderShown = order->currentText();
            deliveryShown = delivery->dateField()->text();
            // A click on row 0's code cell starts editing there.
            const QRect code = grid->visualRect(grid->model()->index(0, InvoiceItemsGrid::ColumnProdcode));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, code.center());
            // Code, Tab, quantity 2, then two Tabs to leave the line, so its total is computed as
            // 2 × 12.50 = 25.00.
            type(QStringLiteral("55501"));
            press(Qt::Key_Tab);
            type(QStringLiteral("2"));
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            QCOMPARE(grid->Text(0, InvoiceItemsGrid::ColumnTotal), QStringLiteral("25.00"));

            // F5: the product search, answered while the editor waits.
            whenModal(QStringLiteral("wSelectProduct"), [&](QWidget* search) {
                FIND(QLineEdit, words, search, "eDescription");
                FIND(StyleGrid, found, search, "lbCurrent");
                typeInto(words, QStringLiteral("Lip Duo"));
                QTest::keyClick(words, Qt::Key_Return);
                QTRY_COMPARE_WITH_TIMEOUT(found->RowCount(), 1, 5000);
                // Row 1 is the first data row. Column 5 holds the description.
                QCOMPARE(found->CellText(1, 5), QStringLiteral("Lip Duo Offer"));
                FIND(QPushButton, select, search, "bSelect");
                clickCell(found, 1, 5);
                QCOMPARE(found->SelectedRows(), QList<int>{1});
                QTest::mouseClick(select, Qt::LeftButton);
            });
            // F5 opens the search. The special is added as the next line.
            press(Qt::Key_F5);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
            // Focus returns to the editor only after the search closes, so the editor is activated
            // again before its grid is clicked.
            QVERIFY(activate(editor));
            // The special's line takes its quantity.
            const QRect quantity = grid->visualRect(grid->model()->index(1, InvoiceItemsGrid::ColumnQty));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, quantity.center());
            // A line edit gets focus once the quantity cell is in edit mode. Typing before then
            // would go elsewhere.
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QLineEdit*>(QApplication::focusWidget()), 5000);
            type(QStringLiteral("1"));
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            QCOMPARE(grid->Text(1, InvoiceItemsGrid::ColumnDescription), QStringLiteral("Lip Duo Offer"));
            QCOMPARE(grid->Text(1, InvoiceItemsGrid::ColumnEach), QStringLiteral("5.00"));
            QCOMPARE(total->text(), QStringLiteral("30.50"));
            // Ctrl+S saves the invoice and closes the editor, which the wait below checks.
            press(Qt::Key_S, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 5000);
            saved = true;
        }, kStepTimeout * 2);

        QVERIFY(activate(list));
        // Ctrl+N starts the chain: chooser, customer form, editor and product search. Each is
        // answered by the handlers above.
        QTest::keyClick(list, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(saved && !QApplication::activeModalWidget(), kStepTimeout * 2);

        // The customer's default order is order 1: its delivery plus two days.
        QCOMPARE(orderShown, QStringLiteral("1"));
        // The delivery due date is the order's delivery date plus two days.
        QCOMPARE(deliveryShown, DateText::Format(m_Delivery1.addDays(2)));
        QCOMPARE(fileValue(QStringLiteral("select count(*) from customers where name='Siobhán O''Reilly' "
                                          "and phone1='08 8382 5555' and phone2='0433 222 111' and defaultorder=1"))
                     .toInt(),
                 1);
        QCOMPARE(fileValue(QStringLiteral("select count(*) from invoices i join customers c on c.id=i.custid "
                                          "where c.name='Siobhán O''Reilly' and i.campaign=%1 and i.ordernumber=1 "
                                          "and i.deliverydue='%2'")
                               .arg(m_Campaign)
                               .arg(m_Delivery1.addDays(2).toString(Qt::ISODate)))
                     .toInt(),
                 1);
        QCOMPARE(fileValue(QStringLiteral("select sum(ttlprice) from invoiceitems")).toDouble(), 30.0);
        // SQLite's || joins quantity, price and total into one text value for a single comparison.
        QCOMPARE(fileValue(QStringLiteral("select qty||' '||price||' '||ttlprice from invoiceitems "
                                          "where prodcode=55501"))
                     .toString(),
                 QStringLiteral("2 12.5 25.0"));
        // The special's line is linked to the special through specialid.
        QCOMPARE(fileValue(QStringLiteral("select it.qty||' '||it.price from invoiceitems it join specials s "
                                          "on s.id=it.specialid where s.description='Lip Duo Offer'"))
                     .toString(),
                 QStringLiteral("1 5.0"));
    }

    // Reports > Invoice Printing: the first print asks for the page setup
    // where there is a printer (the real dialog, taken with Return); the copy
    // goes to a PDF and is recorded as printed.
    void printInvoice()
    {
        QWidget* list = invoiceList();
        bool pageSetupAnswered = false;
        // With a printer present, the page setup is the real dialog. Return accepts the paper it
        // offers.
        whenModal(QStringLiteral("QPageSetupDialog"), [&](QWidget* dialog) {
            QTest::keyClick(dialog, Qt::Key_Return);
            pageSetupAnswered = true;
        });
        QVERIFY(chooseMenu(list, QStringLiteral("ReportsMenu"), QStringLiteral("ReportsInvoiceCopies")));
        QWidget* printing = waitForWindow(QStringLiteral("wInvoicePrinting"), kStepTimeout);
        QVERIFY(printing);
        // Without any printer (as on a build machine) Qt has no page-setup
        // dialog to show and the default paper is kept; with one it must
        // have been answerable by a key.
        QVERIFY(pageSetupAnswered || QPrinterInfo::availablePrinters().isEmpty());
        FIND(QPushButton, print, printing, "bPrint");
        FIND(QPushButton, record, printing, "bSavePrinted");
        // The desktop sends the next print job to this PDF.
        m_Desktop->printFiles << m_InvoicePdf;
        QTest::mouseClick(print, Qt::LeftButton);
        // The print runs asynchronously, so the test waits until the PDF has one page.
        QTRY_VERIFY_WITH_TIMEOUT(PdfReader::pageCount(m_InvoicePdf) == 1, kStepTimeout);
        QTest::mouseClick(record, Qt::LeftButton);
        // invprinted is null until Record is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(!fileValue(QStringLiteral("select invprinted from invoices")).isNull(), 5000);
        QVERIFY(activate(printing));
        QTest::keyClick(printing, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!printing->isVisible(), 5000);

        // NFKC turns ligature glyphs back into plain letters before the text is searched.
        const QString page = PdfReader::pageText(m_InvoicePdf, 1).normalized(QString::NormalizationForm_KC);
        for (const QString& text : {QStringLiteral("Siobhán O'Reilly"), QStringLiteral("Velvet Lipstick"),
                                    QStringLiteral("Lip Duo Offer"), QStringLiteral("25.00"), QStringLiteral("5.00"),
                                    QStringLiteral("30.50"), QStringLiteral("Margaret Nguyen"),
                                    QStringLiteral("08 8297 1234"), QStringLiteral("08 8382 5555")})
            QVERIFY2(page.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + page));
        // The delivery date the customer reads is that of her order.
        QVERIFY2(page.contains(QLocale().toString(m_Delivery1.addDays(2), QStringLiteral("d MMM yyyy"))),
                 qPrintable(page));
    }

    // Data > Invoice Payments, "Part Deliver or Pay": the lipsticks are
    // delivered now, the special later; then ten dollars are paid.
    void partialDeliveryAndPayment()
    {
        QWidget* list = invoiceList();
        QVERIFY(chooseMenu(list, QStringLiteral("DataMenu"), QStringLiteral("DataInvoicePayments")));
        QWidget* payments = waitForWindow(QStringLiteral("wInvoicePayment"));
        QVERIFY(payments);
        FIND(QTreeWidget, open, payments, "lbInvoices");
        FIND(QPushButton, partial, payments, "bPartialDeliver");
        FIND(QPushButton, close, payments, "bClose");
        // The test waits until the list holds the one invoice.
        QTRY_COMPARE_WITH_TIMEOUT(open->topLevelItemCount(), 1, 5000);
        // The invoice is clicked again before the second "Part Deliver or Pay", so the button acts
        // on the selected invoice each time.
        auto clickInvoice = [&] {
            activate(open);
            const QRect name = open->visualItemRect(open->topLevelItem(0));
            QTest::mouseClick(open->viewport(), Qt::LeftButton, {}, name.center());
        };
        clickInvoice();
        QVERIFY(partial->isEnabled());

        bool delivered = false;
        whenModal(QStringLiteral("wPartialDelivery"), [&](QWidget* window) {
            FIND(InvoiceItemsGrid, items, window, "lbItems");
            FIND(QPushButton, deliver, window, "bDeliver");
            QCOMPARE(items->rowCount(), 2);
            // The row is found by description, not assumed, since row order is not fixed here.
            const int row = items->Text(0, InvoiceItemsGrid::ColumnDescription) == QStringLiteral("Velvet Lipstick")
                                ? 0
                                : 1;
            // Ticking a line marks it for delivery and enables the Deliver button.
            const QRect tick = items->visualRect(items->model()->index(row, InvoiceItemsGrid::ColumnTick));
            QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, tick.center());
            QTRY_VERIFY_WITH_TIMEOUT(deliver->isEnabled(), 5000);
            QTest::mouseClick(deliver, Qt::LeftButton);
            delivered = true;
        });
        QTest::mouseClick(partial, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(delivered && !QApplication::activeModalWidget(), kStepTimeout);

        bool paid = false;
        // The same window is opened again for the payment, so a second handler is queued under its
        // name.
        whenModal(QStringLiteral("wPartialDelivery"), [&](QWidget* window) {
            FIND(QLineEdit, amount, window, "ePaymentAmt");
            FIND(QPushButton, pay, window, "bPay");
            // The amount is checked as typed before Pay is enabled.
            typeInto(amount, QStringLiteral("10.00"));
            QCOMPARE(amount->text(), QStringLiteral("10.00"));
            QTRY_VERIFY_WITH_TIMEOUT(pay->isEnabled(), 5000);
            QTest::mouseClick(pay, Qt::LeftButton);
            paid = true;
        });
        clickInvoice();
        QTest::mouseClick(partial, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(paid && !QApplication::activeModalWidget(), kStepTimeout);

        QCOMPARE(fileValue(QStringLiteral("select count(*) from invoiceitems where prodcode=55501 "
                                          "and delivered is not null"))
                     .toInt(),
                 1);
        // The special's line stays undelivered.
        QCOMPARE(fileValue(QStringLiteral("select count(*) from invoiceitems where delivered is null")).toInt(), 1);
        QCOMPARE(fileValue(QStringLiteral("select sum(credit) from payments")).toDouble(), 10.0);
        // The 30.50 shown on the invoice less the 10.00 paid leaves 20.50.
        QCOMPARE(fileValue(QStringLiteral("select balance from vinvoicesdetailed")).toDouble(), 20.5);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!payments->isVisible(), 5000);
    }

    // Reports > Packing Slips for the campaign: what is still to be packed,
    // with the customer's name and phones whole.
    void packingSlips()
    {
        QWidget* list = invoiceList();
        bool chosen = false;
        whenModal(QStringLiteral("wSelectCampaign"), [&](QWidget* chooser) {
            FIND(QComboBox, campaign, chooser, "mCampaign");
            // The chooser offers the campaign of the day.
            QCOMPARE(campaign->currentText(), campaignText(m_Campaign));
            // Return accepts the chooser's campaign.
            QTest::keyClick(chooser, Qt::Key_Return);
            chosen = true;
        });
        QVERIFY(chooseMenu(list, QStringLiteral("ReportsMenu"), QStringLiteral("ReportsPackingSlips")));
        QTRY_VERIFY_WITH_TIMEOUT(chosen && !QApplication::activeModalWidget(), kStepTimeout);
        // The slips are shown in this window name.
        QWidget* slips = waitForWindow(QStringLiteral("wInvoiceDetail"));
        QVERIFY(slips);
        FIND(QPushButton, print, slips, "bPrint");
        FIND(QPushButton, close, slips, "bClose");
        // The desktop sends the slips' print job to this PDF.
        m_Desktop->printFiles << m_SlipsPdf;
        QTest::mouseClick(print, Qt::LeftButton);
        // The slips may run to more than one page, so at least one is enough.
        QTRY_VERIFY_WITH_TIMEOUT(PdfReader::pageCount(m_SlipsPdf) >= 1, kStepTimeout);
        QTest::mouseClick(close, Qt::LeftButton);

        // The PDF may set "ff" as one ligature glyph; compare letters.
        const QString page = PdfReader::pageText(m_SlipsPdf, 1).normalized(QString::NormalizationForm_KC);
        for (const QString& text : {QStringLiteral("Siobhán O'Reilly"), QStringLiteral("08 8382 5555"),
                                    QStringLiteral("0433 222 111"), QStringLiteral("Lip Duo Offer")})
            QVERIFY2(page.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + page));
        // Delivered already: the lipsticks are not packed again.
        QVERIFY2(!page.contains(QStringLiteral("Velvet Lipstick")), qPrintable(page));
    }

    // At the end of the day the data file is encrypted on disk and opens
    // only with its key.
    void dataFileIsEncrypted()
    {
        QFile file(dataFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with this header. The encrypted file must not.
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
        // Opening with the key still reads the one invoice.
        QCOMPARE(fileValue(QStringLiteral("select count(*) from invoices")).toInt(), 1);
    }
};

int main(int argc, char** argv)
{
    // A real display is needed; scripts/with-xvfb.sh provides one.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Without a display, the run prints SKIP and returns 77 instead of failing.
        std::puts("SKIP: no X display (run under scripts/with-xvfb.sh)");
        return 77;
    }
    KovoApplication application(argc, argv);
    // Date and number formats are fixed here, because the checks compare displayed text.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    RepresentativeDayTest test;
    // Test functions run in declaration order, and each step depends on the ones before it.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_representative_day.moc"
