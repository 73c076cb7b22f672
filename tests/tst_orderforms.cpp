// Customer order forms: dates, filters, the campaign printed, one sheet per
// ticked customer to PDF, refusing to print without dates, the legal notice
// and the address blocks.

#include "app/App.h"
#include "customers/OrderForms.h"
#include "customers/wCustomerOrderForms.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "reports/PrintedFormText.h"
#include "reports/StyledText.h"
#include "settings/cShowCalandarButton.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/PrintedFormFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace InvoiceFixtures;

namespace {

// Owns one wCustomerOrderForms built on the app's data source, held through a QPointer so that a
// window which deletes itself, as pageSetupAtOpening's Cancel makes it do, leaves a null pointer
// here rather than a dangling one; alive() reports that.
class Window
{
public:
    Window() : m_Window(new wCustomerOrderForms(*App::DataSource())) {}
    ~Window()
    {
        // The QPointer is null once the window has been destroyed elsewhere, so the delete runs
        // only on a window still alive.
        if (m_Window)
            delete m_Window.data();
    }
    wCustomerOrderForms* operator->() const { return m_Window.data(); }
    wCustomerOrderForms* get() const { return m_Window.data(); }
    bool alive() const { return !m_Window.isNull(); }

private:
    QPointer<wCustomerOrderForms> m_Window;
};

// Reads the Name column row by row in display order, so a comparison checks both which customers
// are listed and in what order.
QStringList names(const wCustomerOrderForms& window)
{
    QStringList result;
    for (int row = 0; row < window.RowCount(); ++row)
        result << window.RowText(row, QStringLiteral("Name"));
    return result;
}

} // namespace

// Each test gets a renewed data file and a new ScriptedEnvironment; cleanup fails the test if any
// dialog or message came up that no test queued an answer for.
class TestOrderForms : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("orderforms.kdf")};
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Read once when the test object is built; the calendar offsets below count from it, so the
    // campaigns keep the same standing whatever day the tests run.
    QDate m_Today = QDate::currentDate();

    // Campaign 2007-17 ordered before 2007-18, whose first order lies ahead.
    void addCalendar(const QDate& delivery18)
    {
        // Both dates of 2007-17 lie in the past (20 and 5 days back), while 2007-18 starts 10 days
        // ahead; with these, the filters test finds 2007-18-1 chosen in the campaign box.
        addCampaign(200717, 1, m_Today.addDays(-20), m_Today.addDays(-5));
        addCampaign(200718, 1, m_Today.addDays(10), delivery18);
    }

private slots:
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        PrintedFormFixtures::keepReportSetup();
    }

    void cleanup()
    {
        // Deletes the windows queued with deleteLater first, so anything their destruction shows
        // is recorded before the unexpected list is compared and the environment goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // The rows put the pickup on the day before the order date and the delivery two days after the
    // brand's delivery, across a leap day, a common February, a 30-day month end and a year end;
    // invalid dates stay invalid.
    void dates_data()
    {
        QTest::addColumn<QDate>("orderDate");
        QTest::addColumn<QDate>("pickup");
        QTest::addColumn<QDate>("brandDelivery");
        QTest::addColumn<QDate>("delivery");
        QTest::newRow("1 March of a leap year")
            << QDate(2008, 3, 1) << QDate(2008, 2, 29) << QDate(2008, 3, 10) << QDate(2008, 3, 12);
        QTest::newRow("1 March of a common year")
            << QDate(2007, 3, 1) << QDate(2007, 2, 28) << QDate(2007, 3, 10) << QDate(2007, 3, 12);
        QTest::newRow("30th of a 30-day month")
            << QDate(2008, 4, 15) << QDate(2008, 4, 14) << QDate(2008, 4, 30) << QDate(2008, 5, 2);
        QTest::newRow("new year") << QDate(2008, 1, 1) << QDate(2007, 12, 31) << QDate(2007, 12, 31)
                                  << QDate(2008, 1, 2);
        QTest::newRow("no dates") << QDate() << QDate() << QDate() << QDate();
    }

    void dates()
    {
        QFETCH(QDate, orderDate);
        QFETCH(QDate, pickup);
        QFETCH(QDate, brandDelivery);
        QFETCH(QDate, delivery);
        QCOMPARE(OrderForms::PickupDate(orderDate), pickup);
        QCOMPARE(OrderForms::DeliveryDate(brandDelivery), delivery);
    }

    // Empty fields are dropped without leaving blank lines; the third row keeps the fifth field
    // when the third and fourth are empty.
    void addressBlocks_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("block");
        QTest::newRow("two lines") << QStringList{"Jane Citizen", "12 Banksia Rd", "", "", "", ""}
                                   << "Jane Citizen\n12 Banksia Rd";
        QTest::newRow("six lines")
            << QStringList{"Jane Citizen", "12 Banksia Rd", "Ashgrove QLD 4060", "07 3366 1234", "0400 123 456",
                           "jane@example.com"}
            << "Jane Citizen\n12 Banksia Rd\nAshgrove QLD 4060\n07 3366 1234\n0400 123 456\njane@example.com";
        QTest::newRow("phone2 only") << QStringList{"Jane", "1 A St", "", "", "0400", ""} << "Jane\n1 A St\n0400";
    }

    void addressBlocks()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, block);
        QCOMPARE(PrintedFormText::AddressBlock(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]),
                 block);
    }

    // Only the last dash-separated part is cut off, whether it has one digit or two; an empty text
    // gives an empty text.
    void campaignText()
    {
        QCOMPARE(OrderForms::CampaignText(QStringLiteral("2007-18-1")), QStringLiteral("2007-18"));
        QCOMPARE(OrderForms::CampaignText(QStringLiteral("2007-18-12")), QStringLiteral("2007-18"));
        QCOMPARE(OrderForms::CampaignText(QString()), QString());
    }

    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("Active") << wCustomerOrderForms::kMenuFilterActive << QStringList{"Anne", "Bill"};
        QTest::newRow("Ordered") << wCustomerOrderForms::kMenuFilterOrdered << QStringList{"Anne"};
        QTest::newRow("Not Ordered") << wCustomerOrderForms::kMenuFilterNotOrdered << QStringList{"Bill"};
    }

    // Anne, Carl and Dora have invoices in the past campaign and Bill has none; the second
    // argument given to Carl and Dora keeps them out of every list even though they ordered.
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        addCalendar(m_Today.addDays(20));
        const qint64 anne = addCustomer(QStringLiteral("Anne"));
        addCustomer(QStringLiteral("Bill"));
        const qint64 carl = addCustomer(QStringLiteral("Carl"), QStringLiteral("null"));
        const qint64 dora = addCustomer(QStringLiteral("Dora"), QStringLiteral("'false'"));
        for (qint64 customer : {anne, carl, dora})
            addInvoice(customer, 200717);
        // The invoice is added with customer 0 and then set to NULL in SQL, so it truly has no
        // customer; the Not Ordered row still lists only Bill.
        addInvoice(0, 200717); // an invoice without a customer leaves "Not Ordered" alone
        execute(QStringLiteral("update invoices set custid=null where custid=0"));

        Window window;
        QVERIFY(window->UpdateList());
        QCOMPARE(names(*window.get()), (QStringList{"Anne", "Bill"}));
        QCOMPARE(window.get()->findChild<QComboBox*>(QStringLiteral("mCampaign"))->currentText(),
                 QStringLiteral("2007-18-1"));
        // Setting the text is enough: the window filters again on its own, so the names read on
        // the next line already show the new list.
        window.get()->findChild<QComboBox*>(QStringLiteral("mFilter"))->setCurrentText(filter);
        QCOMPARE(names(*window.get()), listed);
        // After each filter change every listed row is ticked, and m_SelectedCount matches the
        // number of rows listed.
        for (int row = 0; row < window->RowCount(); ++row)
            QVERIFY(window->RowTicked(row));
        QCOMPARE(window->m_SelectedCount, int(listed.size()));
    }

    // Five customers, of which rows 1 and 4 (B and E) are unticked, so three sheets print: A, C
    // and D, with C on page 2 carrying the full address and delivery notes.
    void formsOfTickedCustomersEachOnASheet()
    {
        addCalendar(QDate(2030, 4, 30));
        kovoOptions::ServiceCharge(*App::DataSource(), 1.25);
        for (int i = 0; i < 5; ++i)
            addCustomer(QStringLiteral("Customer %1").arg(QChar('A' + i)));
        execute(QStringLiteral("update customers set stnum='12', stname='Banksia Rd', suburb='Ashgrove', "
                               "state='QLD', postcode='4060', delnotes='Side door' where name='Customer C'"));
        Window window;
        QVERIFY(window->UpdateList());
        QCOMPARE(window->RowCount(), 5);
        // This window offers no button to save what was printed.
        QVERIFY(!window.get()->findChild<QPushButton*>(QStringLiteral("bSavePrinted")));
        for (int row : {1, 4})
            window->SetRowTicked(row, false);
        // The user may move the dates in their calendars; the form prints what they show.
        window->PickupDate()->SetDate(QDate(2030, 3, 1));
        const QString pdf = PdfReader::outputPdf(QStringLiteral("orderforms-three-of-five.pdf"));
        // The scripted environment answers the print dialog by writing to this PDF; without a
        // queued handler the dialog would count as unexpected.
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(window->PrintReport());
        QCOMPARE(PdfReader::pageCount(pdf), 3);
        QCOMPARE(window->m_PrintedPages, 3);
        QVERIFY(PdfReader::pageText(pdf, 1).contains(QStringLiteral("Customer A")));
        const QString form = PdfReader::pageText(pdf, 2);
        QVERIFY(form.contains(QStringLiteral("Customer C")));
        QVERIFY(form.contains(QStringLiteral("12 Banksia Rd")));
        QVERIFY(form.contains(QStringLiteral("Ashgrove QLD 4060")));
        QVERIFY(form.contains(QStringLiteral("Delivery Notes : Side door")));
        QVERIFY(form.contains(QStringLiteral("For campaign - 2007-18")));
        QVERIFY(form.contains(PrintedFormText::AbbreviatedDate(QDate(2030, 3, 1))));
        QVERIFY(form.contains(PrintedFormText::AbbreviatedDate(QDate(2030, 5, 2))));
        // The service charge set through kovoOptions above appears on the form.
        QVERIFY(form.contains(QStringLiteral("1.25")));
        QVERIFY(form.contains(QStringLiteral("Description")));
        QVERIFY(PdfReader::pageText(pdf, 3).contains(QStringLiteral("Customer D")));
        // Printing writes nothing.
        QCOMPARE(scalar(QStringLiteral("select delnotes from customers where name='Customer C'")).toString(),
                 QStringLiteral("Side door"));
    }

    void missingDateRefusesToPrint()
    {
        // The pickup date is valid but the delivery date is not; no print handler is queued, so a
        // print dialog would show up in cleanup as unexpected.
        addCalendar(QDate()); // the order has no delivery date yet
        addCustomer(QStringLiteral("Anne"));
        Window window;
        QVERIFY(window->UpdateList());
        QVERIFY(window->PickupDate()->SelectedDate().isValid());
        QVERIFY(!window->DeliveryDate()->SelectedDate().isValid());
        QVERIFY(!window->PrintReport()); // no print dialog may come up
        QCOMPARE(m_Env->messages, QStringList{wCustomerOrderForms::kMissingDates});
    }

    // The first opening stores a page setup under the window's key without asking; a later opening
    // with the Option key held asks again.
    void pageSetupAtOpening()
    {
        addCalendar(m_Today.addDays(20));
        const QString key = QStringLiteral("wOrderFormPrinting");
        {
            // The first opening keeps the default setup without a dialog.
            Window window;
            QVERIFY(window->UpdateList());
            QVERIFY(!App::Prefs().WinGetPref(key, QStringLiteral("pwps")).isEmpty());
        }
        // With a setup kept and the Option key held, the dialog shows; Cancel closes.
        m_Env->optionKey = true;
        // A page-setup handler that returns false stands for Cancel.
        m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return false; });
        Window window;
        // UpdateList fails on Cancel and the window deletes itself later; once the deferred
        // deletes are flushed, the QPointer is null.
        QVERIFY(!window->UpdateList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window.alive());
    }

    void legalNoticeBoldRun()
    {
        // The bold prefix of the legal notice built from kYouOrdered and kCancelNotice is 100
        // characters.
        QCOMPARE(PrintedFormText::LegalNoticeBoldLength(wCustomerOrderForms::kYouOrdered,
                                                        wCustomerOrderForms::kCancelNotice),
                 100);
        Window window;
        auto* field = window.get()->findChild<QTextEdit*>(QStringLiteral("eLegalise"));
        QVERIFY(field);
        const StyledText onPage = StyledText::FromDocument(*field->document());
        int bold = 0;
        // The count stops at the first run that is not bold, so only the leading bold stretch is
        // counted and must match the 100 computed above.
        for (int i = 0; i < onPage.RunCount() && onPage.Run(i).bold; ++i)
            bold += int(onPage.Run(i).text.size());
        QCOMPARE(bold, 100);
        QVERIFY(onPage.Text().left(100).endsWith(QStringLiteral("Cancellation Notice:")));
    }
};

QTEST_MAIN(TestOrderForms)
#include "tst_orderforms.moc"
