// The invoice list, the payments window and the partial-delivery window on a
// real encrypted data file.
#include "app/App.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceListRow.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wInvoicePayment.h"
#include "invoices/wInvoicePrinting.h"
#include "invoices/wInvoices.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wPartialDelivery.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wTallySheet.h"
#include "reports/CStyleGridSort.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/PrintedFormFixtures.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;
using InvoiceMenus::Action;
using InvoiceMenus::Entry;

namespace {

// Turns menu entries into their texts, wrapping disabled entries in parentheses, so a whole menu,
// enabled states included, compares as one string list; a disabled "Deliver" becomes "(Deliver)".
QStringList entryTexts(const QList<Entry>& entries)
{
    QStringList texts;
    for (const Entry& entry : entries)
        texts << (entry.enabled ? entry.text : QStringLiteral("(") + entry.text + QStringLiteral(")"));
    return texts;
}

// Collects the given column's text from each top-level row of a tree widget, top to bottom; these
// rows count from 0, unlike the style grid read by gridColumn.
QStringList column(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Runs a single-value query through the fixtures' scalar and returns it as a 64-bit integer, for
// the count(*) checks against the data file.
qint64 count(const QString& sql)
{
    return scalar(sql).toLongLong();
}

// Reads one style-grid column; the grid numbers rows from 1 to RowCount inclusive, so the loop
// starts at 1 and includes the last row.
QStringList gridColumn(const StyleGrid* grid, int column)
{
    QStringList texts;
    for (int row = 1; row <= grid->RowCount(); ++row)
        texts << grid->CellText(row, column);
    return texts;
}

// Makes the row holding the given invoice current. Every top-level item must be an InvoiceListRow
// for the cast to hold; if no row matches, the current item stays as it was.
void selectInvoice(QTreeWidget* list, qint64 id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (static_cast<InvoiceListRow*>(list->topLevelItem(i))->invoiceId() == id)
            list->setCurrentItem(list->topLevelItem(i));
}

} // namespace

// Each test runs on a fresh data file and a fresh scripted environment. The environment records
// messages and questions, answers yes/no prompts from yesNoAnswers and drives modal dialogs
// through modalHandlers; any prompt the test did not expect fails it in cleanup.
class InvoiceListTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("invoicelist.kdf")};
    // Created in init and dropped in cleanup, so queued answers and recorded messages never carry
    // from one test into the next.
    std::unique_ptr<ScriptedEnvironment> m_Env;

    // Campaign 2008-01 with orders 1 and 2: Alice 10 + 20 (order 1), Bob's
    // personal invoice of 5, Carol's empty invoice, Dora 7 (order 2).
    qint64 alice = 0, bob = 0, carol = 0, dora = 0;

    // Builds the shared fixture: two orders of campaign 200801, four customers' invoices, and
    // Bob's invoice switched to personal. As the list shows them, the amounts are 30.50 for Alice,
    // 5.50 for Bob, none for Carol and 7.50 for Dora, each invoice with items 0.50 above its item
    // sum.
    void addCampaignInvoices()
    {
        addCampaign(200801, 1, QDate(2030, 1, 10), QDate(2030, 1, 20));
        addCampaign(200801, 2, QDate(2030, 1, 24), QDate(2030, 2, 3));
        alice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801, 1);
        addItem(alice, 10.0);
        addItem(alice, 20.0);
        bob = addInvoice(addCustomer(QStringLiteral("Bob")), 200801, 1);
        addItem(bob, 5.0);
        // Marking Bob's invoice personal is what later puts his 5.50 under the stock total instead
        // of the customer total.
        QVERIFY(kovoAccCommonSQL::InvoicePersonal(*App::DataSource(), static_cast<qint32>(bob)));
        carol = addInvoice(addCustomer(QStringLiteral("Carol")), 200801, 1);
        dora = addInvoice(addCustomer(QStringLiteral("Dora")), 200801, 2);
        addItem(dora, 7.0);
    }

    // ShowInvoices returns the invoice list window; calling it again while the window is open
    // rereads the data into that same window, which refreshMergesAndKeepsTicks relies on.
    wInvoices* openList()
    {
        return m_File.app().ShowInvoices();
    }

    // Picks the order by its item data, not its position; an order number missing from the combo
    // gives index -1, which clears the choice.
    void chooseOrder(wInvoices* list, int order)
    {
        list->mOrders->setCurrentIndex(list->mOrders->findData(order));
    }

private slots:
    void initTestCase()
    {
        // Fixes the default locale to English (Australia) so amounts format with a decimal point
        // and comma grouping, as in "1,234.50", whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        // renew hands each test an untouched data file, so the ids, rows and counts asserted below
        // start from an empty database.
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // Closing every window and then flushing deferred deletes destroys windows scheduled with
        // deleteLater before the environment they may still call is reset.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Any message or question the test did not script lands in unexpected and fails the test
        // here.
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // --- The invoice list

    void reportButtonsOpenTheInvoiceReports()
    {
        ReportFixtures::keepReportPaper(595, 842, 18);
        addCampaignInvoices();
        wInvoices* list = openList();
        // Unticks Bob, so each report opened below takes only the ticked invoices: Alice, Carol
        // and Dora.
        list->lbInvoices->SetCellCheck(list->RowOf(static_cast<qint32>(bob)), wInvoices::ColumnTick, false);
        // Returns the last visible top-level widget inheriting the named class, or null, so the
        // window each report button opens can be found afterwards.
        auto shown = [](const char* className) {
            QWidget* found = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->inherits(className))
                    found = widget;
            return found;
        };
        list->bDetailReport->click();
        auto* detail = qobject_cast<wInvoiceDetail*>(shown("wInvoiceDetail"));
        QVERIFY(detail);
        QCOMPARE(detail->windowTitle(), QStringLiteral("Invoice Detail"));
        QCOMPARE(detail->lbInvoiceDetail->CellText(1, 1), QStringLiteral("Alice"));
        QCOMPARE(detail->lbInvoiceDetail->CellText(6, 1), QStringLiteral("Carol")); // Bob unticked
        detail->close();
        list->bPackingSlips->click();
        auto* slips = qobject_cast<wInvoiceDetail*>(shown("wInvoiceDetail"));
        QVERIFY(slips);
        QCOMPARE(slips->windowTitle(), QStringLiteral("Packing Slips"));
        list->bSummaryReport->click();
        auto* summary = qobject_cast<wInvoiceSummary*>(shown("wInvoiceSummary"));
        QVERIFY(summary);
        // Three summary rows, one each for Alice, Carol and Dora; the unticked Bob is left out.
        QCOMPARE(summary->InvoiceRowCount(), 3);
        // With order 2 chosen, the tally sheet takes that order number as text. The delivery list
        // is expected to keep the campaign with an empty order number.
        chooseOrder(list, 2);
        list->bTallySheet->click();
        auto* tally = qobject_cast<wTallySheet*>(shown("wTallySheet"));
        QVERIFY(tally);
        QCOMPARE(tally->mCampaign, 200801);
        QCOMPARE(tally->mOrderNumber, QStringLiteral("2"));
        list->bDeliveryList->click();
        auto* delivery = qobject_cast<wDeliveryList*>(shown("wDeliveryList"));
        QVERIFY(delivery);
        QCOMPARE(delivery->mCampaign, 200801);
        QVERIFY(delivery->mOrderNumber.isEmpty());
    }

    void listsTheCampaignWithTotals()
    {
        addCampaignInvoices();
        wInvoices* list = openList();
        // Campaign 200801 appears as "2008-01", and the order combo starts at "All", so all four
        // invoices are listed.
        QCOMPARE(list->mCampaigns->currentText(), QStringLiteral("2008-01"));
        QCOMPARE(list->mOrders->currentText(), QStringLiteral("All"));
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnCustomer),
                 (QStringList{"Alice", "Bob", "Carol", "Dora"}));
        // Carol's invoice has no items: no amount.
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnAmount),
                 (QStringList{"30.50", "5.50", "", "7.50"}));
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnPersonal),
                 (QStringList{"false", "true", "false", "false"}));
        // Every row starts ticked when the list opens.
        for (int row = 1; row <= 4; ++row)
            QVERIFY(list->lbInvoices->CellCheck(row, wInvoices::ColumnTick));
        // Bob's personal invoice, row 2, gets its own background colour, while a customer invoice
        // such as Alice's stays white.
        QCOMPARE(list->lbInvoices->CellStyle(2, wInvoices::ColumnCustomer).backColor, QColor(236, 196, 237));
        QCOMPARE(list->lbInvoices->CellStyle(1, wInvoices::ColumnCustomer).backColor, QColor(Qt::white));
        // Worked totals: 30.50 + 5.50 + 7.50 = 43.50 in all. Bob's personal 5.50 forms the stock
        // total and the rest, 30.50 + 7.50 = 38.00, the customer total. Carol's empty invoice
        // still counts among the 4 customers.
        QCOMPARE(list->stTotal->text(), QStringLiteral("43.50"));
        QCOMPARE(list->stTotalCustomer->text(), QStringLiteral("38.00"));
        QCOMPARE(list->stTotalStock->text(), QStringLiteral("5.50"));
        QCOMPARE(list->stCustomerCount->text(), QStringLiteral("4"));

        // Order 2 restricts the list, the totals and the count.
        chooseOrder(list, 2);
        // Only Dora's invoice belongs to order 2, so her 7.50 is both the total and the customer
        // total, with 0.00 stock and a count of 1.
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnCustomer), QStringList{"Dora"});
        QCOMPARE(list->stTotal->text(), QStringLiteral("7.50"));
        QCOMPARE(list->stTotalCustomer->text(), QStringLiteral("7.50"));
        QCOMPARE(list->stTotalStock->text(), QStringLiteral("0.00"));
        QCOMPARE(list->stCustomerCount->text(), QStringLiteral("1"));
        QCOMPARE(list->selectedOrder(), 2);
    }

    void refreshMergesAndKeepsTicks()
    {
        addCampaignInvoices();
        wInvoices* list = openList();
        // Unticks Alice's row before the data changes, to prove that a tick survives the reread.
        list->lbInvoices->SetCellCheck(1, wInvoices::ColumnTick, false);
        // The data changes after the list was drawn: Alice's invoice gains 1.25, and a new
        // customer, Eve, gets an invoice with one item.
        addItem(alice, 1.25);
        const qint64 eve = addInvoice(addCustomer(QStringLiteral("Eve")), 200801, 1);
        addItem(eve, 3.0);
        // Showing the list again merges the new data into the open window instead of opening a
        // second one.
        m_File.app().ShowInvoices();
        QCOMPARE(list->lbInvoices->RowCount(), 5);
        const int row = list->RowOf(static_cast<qint32>(alice));
        // Alice's amount is reread: 30.50 + 1.25 = 31.75, and her row keeps the tick it had.
        QCOMPARE(list->lbInvoices->CellText(row, wInvoices::ColumnAmount), QStringLiteral("31.75"));
        QVERIFY(!list->lbInvoices->CellCheck(row, wInvoices::ColumnTick));
        QVERIFY(list->lbInvoices->CellCheck(list->RowOf(static_cast<qint32>(eve)), wInvoices::ColumnTick));
        // Eve's new row arrives ticked; five rows with only Alice unticked leave four ticked ids.
        QCOMPARE(list->TickedInvoiceIds().size(), 4);
    }

    void tickAllTogglesEveryRow()
    {
        addCampaignInvoices();
        wInvoices* list = openList();
        // All rows start ticked, so the first TickAll clears every tick and the second sets all
        // four again.
        list->TickAll();
        QVERIFY(list->TickedInvoiceIds().isEmpty());
        list->TickAll();
        QCOMPARE(list->TickedInvoiceIds().size(), 4);
    }

    void amountSortsAsMoney()
    {
        // One campaign with three invoices, one of them empty, so the amount column holds a
        // thousands separator and a blank.
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 big = addInvoice(addCustomer(QStringLiteral("Big")), 200801);
        addItem(big, 1234.0);
        const qint64 small = addInvoice(addCustomer(QStringLiteral("Small")), 200801);
        addItem(small, 200.0);
        addInvoice(addCustomer(QStringLiteral("Empty")), 200801);
        wInvoices* list = openList();
        // Header sections count from 0 while grid columns count from 1, hence the minus one.
        // Emitting sectionClicked directly sorts the grid as a click on the header would.
        list->lbInvoices->horizontalHeader()->sectionClicked(wInvoices::ColumnAmount - 1);
        // Ascending: the blank comes first, then 200.50 before 1,234.50 because the values compare
        // as money; compared as text, "1,234.50" would sort ahead of "200.50".
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnAmount),
                 (QStringList{"", "200.50", "1,234.50"}));
        // A second click on the same header reverses the order, and the blank moves to the end.
        list->lbInvoices->horizontalHeader()->sectionClicked(wInvoices::ColumnAmount - 1);
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnAmount),
                 (QStringList{"1,234.50", "200.50", ""}));
    }

    // Each row gives an invoice state, whether the Option key is held, and the exact entries the
    // invoice list's context menu must show; "-" is a separator and parentheses mark a disabled
    // entry.
    void contextMenu_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("optionKey");
        QTest::addColumn<QStringList>("entries");
        const QString pd = QStringLiteral("Pay in Full and Deliver");
        const QString pay = QStringLiteral("Pay in Full");
        const QString del = QStringLiteral("Deliver");
        const QString part = QStringLiteral("Partial Payment or Delivery");
        const QString print = QStringLiteral("Print Invoice");
        const QString mail = QStringLiteral("E-mail Invoice\u2026");
        // An open invoice with items offers every pay and deliver action, the switch to stock
        // order, printing and e-mail.
        QTest::newRow("open") << false << false << false << false << 2 << false
                              << QStringList{pd, pay, del, part, "-", "Personal Invoice", "Stock Order", "-", print, mail};
        QTest::newRow("paid") << true << false << false << false << 2 << false
                              << QStringList{del, "-", print, mail};
        QTest::newRow("delivered") << false << true << false << false << 2 << false
                                   << QStringList{pay, part, "-", print, mail};
        // A personal invoice offers the switch back to "Customer Invoice", and no e-mail entry.
        QTest::newRow("personal: nobody to mail") << false << false << true << false << 2 << false
                                  << QStringList{pd, pay, del, part, "-", "Customer Invoice", "-", print};
        // Once the invoice is paid, delivered and printed, only e-mail remains; holding the Option
        // key brings Print Invoice back.
        QTest::newRow("printed: mailed again") << true << true << false << true << 2 << false
                                 << QStringList{mail};
        QTest::newRow("printed, personal") << true << true << true << true << 2 << false
                                 << QStringList{"Customer Invoice"};
        QTest::newRow("printed, Option key") << true << true << false << true << 2 << true
                                             << QStringList{print, mail};
        // Only the row with no items offers "Delete Invoice".
        QTest::newRow("no items") << true << true << false << false << 0 << false
                                  << QStringList{print, mail, "-", "Delete Invoice"};
    }

    void contextMenu()
    {
        QFETCH(bool, paid);
        QFETCH(bool, delivered);
        QFETCH(bool, personal);
        QFETCH(bool, printed);
        QFETCH(int, items);
        QFETCH(bool, optionKey);
        QFETCH(QStringList, entries);
        // The state is built in field order paid, delivered, personal, printed, item count,
        // matching the data columns above.
        InvoiceMenus::InvoiceState state{paid, delivered, personal, printed, items};
        QCOMPARE(entryTexts(InvoiceMenus::InvoiceListMenu(state, optionKey)), entries);
    }

    void actionsUpdateTheRow()
    {
        addCampaignInvoices();
        wInvoices* list = openList();
        const qint32 id = static_cast<qint32>(alice);
        // Paying through RunAction stamps every item of the invoice as paid, so no item with a
        // null paid is left and the row's paid cell no longer reads "false".
        list->RunAction(Action::Pay, id);
        auto cell = [list, id](int column) { return list->lbInvoices->CellText(list->RowOf(id), column); };
        QVERIFY(cell(wInvoices::ColumnPaid) != QLatin1String("false"));
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where invid=%1 and paid is null").arg(id)), 0);
        // Paid: no pay entry is offered any more.
        const QList<Entry> menu = InvoiceMenus::InvoiceListMenu({true, false, false, false, 2}, false);
        QVERIFY(!entryTexts(menu).contains(QStringLiteral("Pay in Full")));

        // Stock moves Alice's 30.50 into the stock total beside Bob's 5.50, giving 36.00;
        // ToCustomer moves it back, leaving 5.50.
        list->RunAction(Action::Stock, id);
        QCOMPARE(cell(wInvoices::ColumnPersonal), QStringLiteral("true"));
        QCOMPARE(list->stTotalStock->text(), QStringLiteral("36.00"));
        list->RunAction(Action::ToCustomer, id);
        QCOMPARE(cell(wInvoices::ColumnPersonal), QStringLiteral("false"));
        QCOMPARE(list->stTotalStock->text(), QStringLiteral("5.50"));
    }

    void printsTheTickedInvoicesOrOne()
    {
        PrintedFormFixtures::keepReportSetup();
        addCampaignInvoices();
        wInvoices* list = openList();
        chooseOrder(list, 0);
        QVERIFY(list->bInvoicePrint->isEnabled());
        // Lists the visible printing windows, so the test can check that exactly one opens each
        // time.
        const auto printingWindows = [] {
            QList<wInvoicePrinting*> windows;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* printing = qobject_cast<wInvoicePrinting*>(w); printing && printing->isVisible())
                    windows << printing;
            return windows;
        };
        // With Bob unticked, the print button must send only the three ticked invoices to the
        // printing window.
        list->lbInvoices->SetCellCheck(list->RowOf(static_cast<qint32>(bob)), wInvoices::ColumnTick, false);
        list->bInvoicePrint->click();
        QCOMPARE(printingWindows().size(), 1);
        wInvoicePrinting* ticked = printingWindows().first();
        QList<qint64> listed;
        for (int row = 0; row < ticked->RowCount(); ++row)
            listed << ticked->RowInvoiceId(row);
        // Sorted because only which invoices are listed is asserted, not their order in the
        // window.
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, (QList<qint64>{alice, carol, dora}));
        ticked->close();

        // The context menu's "Print Invoice": that invoice alone.
        list->RunAction(Action::Print, static_cast<qint32>(bob));
        // Printing one invoice from the menu ignores the ticks: Bob, though unticked, is printed,
        // and alone.
        QCOMPARE(printingWindows().size(), 1);
        QCOMPARE(printingWindows().first()->RowCount(), 1);
        QCOMPARE(printingWindows().first()->RowInvoiceId(0), bob);
    }

    void deleteInvoice_data()
    {
        QTest::addColumn<int>("change"); // 0 none, 1 an item added meanwhile, 2 deleted meanwhile
        QTest::addColumn<bool>("deleted");
        QTest::newRow("empty invoice") << 0 << true;
        QTest::newRow("an item added meanwhile") << 1 << false;
        QTest::newRow("already gone") << 2 << false;
    }

    // Carol's empty invoice is selected, then the data may change behind the list. Deletion must
    // succeed only while the invoice still exists and is still empty.
    void deleteInvoice()
    {
        QFETCH(int, change);
        QFETCH(bool, deleted);
        addCampaignInvoices();
        wInvoices* list = openList();
        list->lbInvoices->SetSelected(list->RowOf(static_cast<qint32>(carol)), true);
        if (change == 1)
            addItem(carol, 4.0);
        if (change == 2)
            execute(QStringLiteral("delete from invoices where id=%1").arg(carol));
        // The queued yes answers the confirmation, which is asked in every row, even when the
        // deletion then fails.
        m_Env->yesNoAnswers << true;
        list->DeleteInvoice();
        QCOMPARE(m_Env->questions, QStringList{"Are you sure you want to delete this invoice?"});
        // RowOf gives 0 when no row holds the invoice, so a deleted invoice must have lost its
        // row.
        QCOMPARE(list->RowOf(static_cast<qint32>(carol)) == 0, deleted);
        if (deleted) {
            QCOMPARE(m_Env->messages, QStringList());
            QCOMPARE(count(QStringLiteral("select count(*) from invoices where id=%1").arg(carol)), 0);
        } else {
            QCOMPARE(m_Env->messages,
                     QStringList{"There was an error preventing the invoice from being deleted."});
        }
        // The item added meanwhile must survive the refused delete.
        if (change == 1)
            QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where invid=%1").arg(carol)), 1);
    }

    void deleteAnsweredNoKeepsTheInvoice()
    {
        addCampaignInvoices();
        wInvoices* list = openList();
        list->lbInvoices->SetSelected(list->RowOf(static_cast<qint32>(carol)), true);
        // Answering no leaves both the row and the database record in place.
        m_Env->yesNoAnswers << false;
        list->DeleteInvoice();
        QVERIFY(list->RowOf(static_cast<qint32>(carol)));
        QCOMPARE(count(QStringLiteral("select count(*) from invoices where id=%1").arg(carol)), 1);
    }

    void reportButtonsTakeTheTickedInvoices()
    {
        addCampaignInvoices();
        ReportFixtures::keepReportPaper(595, 842, 36);
        wInvoices* list = openList();
        list->lbInvoices->SetCellCheck(list->RowOf(static_cast<qint32>(bob)), wInvoices::ColumnTick, false);
        // With invoices ticked, each report and print button is enabled, as is New Customers; the
        // object name in the failure text tells which button was not.
        for (QPushButton* button : {list->bSummaryReport, list->bDetailReport, list->bTallySheet,
                                    list->bDeliveryList, list->bPackingSlips, list->bInvoicePrint})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY(list->bNewCustomers->isEnabled());

        list->bSummaryReport->click();
        wInvoiceSummary* summary = nullptr;
        // Keeps the last wInvoiceSummary among the top-level widgets, visible or not; the next
        // check then requires it to be shown.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<wInvoiceSummary*>(widget))
                summary = found;
        QVERIFY(summary && summary->isVisible());
        QCOMPARE(summary->InvoiceRowCount(), 3);
    }

    // --- The payments window

    void openingAFileAddsMissingIndexes()
    {
        // Drops both invoiceitems indexes and reopens the same file through SetmDataFile; a count
        // of 2 proves that opening created both again.
        execute(QStringLiteral("drop index invoiceitems_paid"));
        execute(QStringLiteral("drop index invoiceitems_delivered"));
        const QString file = data().DatabaseName();
        QVERIFY(m_File.app().SetmDataFile(file));
        QCOMPARE(count(QStringLiteral("select count(*) from sqlite_master where type='index' and name in "
                                      "('invoiceitems_paid','invoiceitems_delivered')")),
                 2);
    }

    // Only customer invoices with items that are not both paid and delivered belong in the
    // payments list; the fixtures below cover each way of being left out.
    void paymentsListsOpenCustomerInvoices()
    {
        addCampaign(200801, 1, QDate(2030, 1, 10));
        addCampaign(200802, 1, QDate(2030, 2, 10));
        const qint64 open = addInvoice(addCustomer(QStringLiteral("Open")), 200801);
        addItem(open, 10.0);
        addPayment(open, 4.0);
        const qint64 settled = addInvoice(addCustomer(QStringLiteral("Settled")), 200801);
        addItem(settled, 10.0);
        // Settled is paid in full and delivered, Personal is personal and Empty has no items, so
        // none of the three may appear.
        QVERIFY(kovoAccCommonSQL::InvoicePay(*App::DataSource(), static_cast<qint32>(settled), 0));
        QVERIFY(kovoAccCommonSQL::InvoiceDeliver(*App::DataSource(), static_cast<qint32>(settled)));
        const qint64 personal = addInvoice(addCustomer(QStringLiteral("Personal")), 200801);
        addItem(personal, 10.0);
        QVERIFY(kovoAccCommonSQL::InvoicePersonal(*App::DataSource(), static_cast<qint32>(personal)));
        addInvoice(addCustomer(QStringLiteral("Empty")), 200801);
        const qint64 later = addInvoice(addCustomer(QStringLiteral("Later")), 200802, 1);
        addItem(later, 2.0);
        const qint64 partly = addInvoice(addCustomer(QStringLiteral("Partly")), 200801);
        // Partly has one of its two lines delivered, which keeps it open and listed.
        const qint64 first = addItem(partly, 1.0);
        addItem(partly, 2.0);
        QVERIFY(InvoiceFixtures::setLineDelivered(first, true));

        // Campaign 0 lists invoices from every campaign; passing 200801 further down restricts the
        // list to that campaign.
        wInvoicePayment* payments = m_File.app().ShowInvoicePayments(0);
        QCOMPARE(column(payments->lbInvoices, wInvoicePayment::ColumnName),
                 (QStringList{"Later", "Open", "Partly"}));
        // Outstanding amounts: Later 2 + 0.50 = 2.50, Open 10 + 0.50 − 4 paid = 6.50, Partly 1 + 2
        // + 0.50 = 3.50; together 12.50.
        QCOMPARE(column(payments->lbInvoices, wInvoicePayment::ColumnAmount),
                 (QStringList{"2.50", "6.50", "3.50"}));
        // The campaign column joins year, month and order number, as in "2008-02-1".
        QCOMPARE(column(payments->lbInvoices, wInvoicePayment::ColumnCampaign),
                 (QStringList{"2008-02-1", "2008-01-1", "2008-01-1"}));
        QCOMPARE(payments->stInvoiceCount->text(), QStringLiteral("Invoices - 3"));
        QCOMPARE(payments->stInvoiceValue->text(), QStringLiteral("Amount Outstanding - 12.50"));
        // One of two items delivered: not coloured.
        QCOMPARE(payments->lbInvoices->topLevelItem(2)->background(1).color(), QColor(Qt::white));

        // Limiting the list to 200801 drops Later, whose invoice belongs to 200802.
        payments = m_File.app().ShowInvoicePayments(200801);
        QCOMPARE(column(payments->lbInvoices, wInvoicePayment::ColumnName), (QStringList{"Open", "Partly"}));
    }

    void paymentsPayThenDeliver()
    {
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        addItem(invoice, 10.0);
        addPayment(invoice, 4.0);
        wInvoicePayment* payments = m_File.app().ShowInvoicePayments(0);
        // With no row selected, Pay stays off; selecting the invoice enables Pay, Pay and Deliver,
        // and Partial Delivery.
        QVERIFY(!payments->bPay->isEnabled());
        selectInvoice(payments->lbInvoices, invoice);
        QVERIFY(payments->bPay->isEnabled());
        QVERIFY(payments->bPayDeliver->isEnabled());
        QVERIFY(payments->bPartialDeliver->isEnabled());

        // InvoicePay pays exactly the balance, 10.50 − 4.00 = 6.50, as one payment.
        payments->InvoicePay();
        // Exactly the balance was paid; the row stays, paid, with nothing owed.
        QCOMPARE(count(QStringLiteral("select count(*) from payments where invid=%1 and credit=6.5").arg(invoice)), 1);
        QCOMPARE(payments->lbInvoices->topLevelItemCount(), 1);
        QCOMPARE(payments->lbInvoices->topLevelItem(0)->text(wInvoicePayment::ColumnAmount), QStringLiteral("0.00"));
        // A row that is paid but not delivered stays listed at 0.00 with the paid background, and
        // of the actions only Deliver remains enabled.
        QCOMPARE(payments->lbInvoices->topLevelItem(0)->background(1).color(), QColor(176, 255, 205));
        QVERIFY(!payments->bPay->isEnabled());
        QVERIFY(payments->bDeliver->isEnabled());

        // Delivering the paid invoice settles it, so it leaves the list and the amount outstanding
        // falls to 0.00.
        payments->InvoiceDeliver();
        QCOMPARE(payments->lbInvoices->topLevelItemCount(), 0);
        QCOMPARE(payments->stInvoiceValue->text(), QStringLiteral("Amount Outstanding - 0.00"));
    }

    void paymentsPartialDeliveryRereadsTheRow()
    {
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        addItem(invoice, 10.0);
        addItem(invoice, 20.0);
        wInvoicePayment* payments = m_File.app().ShowInvoicePayments(0);
        selectInvoice(payments->lbInvoices, invoice);
        // Paid in full and every line delivered in the window: settled, gone.
        m_Env->modalHandlers << [](QDialog* dialog) {
            auto* window = qobject_cast<wPartialDelivery*>(dialog);
            window->ePaymentAmt->setText(QStringLiteral("30.50"));
            window->bTickAll->click();
            window->bPayDeliver->click();
            return dialog->result();
        };
        // After the window closes, the payments list rereads the row; the invoice is now settled
        // and drops out.
        payments->InvoicePartialDeliver();
        QCOMPARE(payments->lbInvoices->topLevelItemCount(), 0);
    }

    void paymentsMenu_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("open") << false << false
                              << QStringList{"Pay in Full and Deliver", "Pay in Full", "Deliver",
                                             "Partial Payment or Delivery", "-", "Personal Invoice", "Stock Order"};
        QTest::newRow("paid") << true << false << QStringList{"Deliver"};
        QTest::newRow("delivered") << false << true << QStringList{"Pay in Full", "Partial Payment or Delivery"};
        QTest::newRow("both") << true << true << QStringList{"(No Action Available)"};
    }

    void paymentsMenu()
    {
        QFETCH(bool, paid);
        QFETCH(bool, delivered);
        QFETCH(QStringList, entries);
        QCOMPARE(entryTexts(InvoiceMenus::PaymentsMenu(paid, delivered)), entries);
    }

    // --- Partial delivery

    void partialBalances_data()
    {
        // Rows: the amount paid beforehand, the lines ticked (counted from 0), and the expected
        // start balance, ticked value and new balance texts.
        QTest::addColumn<double>("paidBefore");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("newBalance");
        QTest::newRow("nothing paid, first line") << 0.0 << QList<int>{0} << "30.50" << "10.50" << "20.00";
        QTest::newRow("part paid, second line") << 10.5 << QList<int>{1} << "20.00" << "20.00" << "0.00";
        // The new balance is the start minus the ticked value, never below zero: 30.50 − 10.50 =
        // 20.00, 20.00 − 20.00 = 0.00, and 5.50 − 30.00 stops at 0.00.
        QTest::newRow("more than the balance") << 25.0 << QList<int>{0, 1} << "5.50" << "30.00" << "0.00";
        QTest::newRow("nothing ticked") << 0.0 << QList<int>{} << "30.50" << "0.00" << "30.50";
    }

    void partialBalances()
    {
        QFETCH(double, paidBefore);
        QFETCH(QList<int>, ticked);
        QFETCH(QString, start);
        QFETCH(QString, value);
        QFETCH(QString, newBalance);
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        addItem(invoice, 10.0);
        addItem(invoice, 20.0);
        if (paidBefore > 0)
            addPayment(invoice, paidBefore);
        // The window lives on the stack; EditInvoice loads the invoice without it being run as a
        // dialog.
        wPartialDelivery window(*App::DataSource());
        QVERIFY(window.EditInvoice(static_cast<qint32>(invoice)));
        for (int row : ticked)
            window.lbItems->SetTicked(row, true);
        QCOMPARE(window.stStartBalance->text(), start);
        QCOMPARE(window.stSelectedValue->text(), value);
        QCOMPARE(window.stNewBalance->text(), newBalance);
        // The invoice total stays 30.50 in every row, whatever was paid or ticked.
        QCOMPARE(window.stTotal->text(), QStringLiteral("30.50"));
        QCOMPARE(window.stSelectedCount->text(), QString::number(ticked.size()));
    }

    void paymentAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("payEnabled");
        QTest::addColumn<QString>("locale");
        // Rows: the text put in the amount field, whether Pay should then be enabled, and the
        // locale it is read in. 0.10 leaves Pay off and 0.11 turns it on, "12,50" counts under
        // de_DE, and text that is not one number keeps Pay off.
        QTest::newRow("empty") << "" << false << "en_AU";
        QTest::newRow("0.10") << "0.10" << false << "en_AU";
        QTest::newRow("0.11") << "0.11" << true << "en_AU";
        QTest::newRow("decimal comma") << "12,50" << true << "de_DE";
        QTest::newRow("pasted text") << "$1abc" << false << "en_AU";
        QTest::newRow("two separators") << "1.2.3" << false << "en_AU";
    }

    void paymentAmount()
    {
        QFETCH(QString, typed);
        QFETCH(bool, payEnabled);
        QFETCH(QString, locale);
        // Saves the default locale; the scope guard restores it even when a failed check returns
        // early, so de_DE never leaks into later rows or tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        addItem(invoice, 30.0);
        wPartialDelivery window(*App::DataSource());
        QVERIFY(window.EditInvoice(static_cast<qint32>(invoice)));
        // Set as pasted text would be: past the key filter.
        window.ePaymentAmt->setValidator(nullptr);
        window.ePaymentAmt->setText(typed);
        QCOMPARE(window.bPay->isEnabled(), payEnabled);
        // No line is ticked in any row, so Pay and Deliver stays off whatever amount is typed.
        QVERIFY(!window.bPayDeliver->isEnabled());
        if (payEnabled) {
            QVERIFY(window.PayInvoice());
            // The stored credit must equal the amount as parsed in the row's locale, so "12,50"
            // under de_DE is stored as 12.5.
            QCOMPARE(scalar(QStringLiteral("select credit from payments where invid=%1").arg(invoice)).toDouble(),
                     window.typedPayment().value());
        }
    }

    void partialPaymentOfTheWholeBalancePaysInFull()
    {
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        addItem(invoice, 30.0);
        wPartialDelivery window(*App::DataSource());
        QVERIFY(window.EditInvoice(static_cast<qint32>(invoice)));
        // Typing 40 against a 30.50 balance records only 30.50 and marks every item paid, just as
        // paying in full does.
        window.ePaymentAmt->setText(QStringLiteral("40"));
        QVERIFY(window.PayInvoice());
        QCOMPARE(scalar(QStringLiteral("select sum(credit) from payments where invid=%1").arg(invoice)).toDouble(), 30.5);
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where invid=%1 and paid is null").arg(invoice)), 0);
    }

    void deliveryIsAllOrNothing()
    {
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        addItem(invoice, 10.0);
        const qint64 second = addItem(invoice, 20.0);
        // The second line cannot be stamped.
        execute(QStringLiteral("create trigger refuse_second before update of delivered on invoiceitems"
                               " when new.id=%1 begin select raise(abort,'refused'); end")
                    .arg(second));
        wPartialDelivery window(*App::DataSource());
        QVERIFY(window.EditInvoice(static_cast<qint32>(invoice)));
        window.bTickAll->click();
        // The trigger aborts the update of the second line only, yet no line may end up delivered:
        // the lines are delivered together or not at all, and the failure is reported with
        // kDeliveryError.
        QVERIFY(!window.DeliverSelected());
        QCOMPARE(m_Env->messages, QStringList{wPartialDelivery::kDeliveryError});
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where invid=%1 and delivered is not null")
                           .arg(invoice)),
                 0);

        // Pay && Deliver with the delivery failing: the payment stands once,
        // the amount is cleared and the balance shown anew.
        m_Env->messages.clear();
        // Pays 5 and then tries to deliver. The payment stands while the delivery fails, so the
        // start balance becomes 30.50 − 5 = 25.50.
        window.ePaymentAmt->setText(QStringLiteral("5"));
        window.bPayDeliver->click();
        // A failed delivery must not accept the dialog: either the window is still open or its
        // result is not Accepted.
        QVERIFY(window.isVisible() || window.result() != QDialog::Accepted);
        QCOMPARE(window.ePaymentAmt->text(), QString());
        QCOMPARE(window.stStartBalance->text(), QStringLiteral("25.50"));
        // With the amount cleared, Pay and Deliver is disabled, so the second click does nothing
        // and one payment remains.
        QVERIFY(!window.bPayDeliver->isEnabled());
        window.bPayDeliver->click();
        QCOMPARE(count(QStringLiteral("select count(*) from payments where invid=%1").arg(invoice)), 1);
    }

    void onlyDeliveredLinesTickedIsAnError()
    {
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        const qint64 item = addItem(invoice, 10.0);
        addItem(invoice, 20.0);
        QVERIFY(InvoiceFixtures::setLineDelivered(item, true));
        wPartialDelivery window(*App::DataSource());
        QVERIFY(window.EditInvoice(static_cast<qint32>(invoice)));
        // A line already delivered shows the same background the payments list uses for a paid
        // row.
        QCOMPARE(window.lbItems->item(0, InvoiceItemsGrid::ColumnDescription)->background().color(),
                 QColor(176, 255, 205));
        window.lbItems->SetTicked(0, true);
        // Ticking only that delivered line leaves nothing to deliver, which is reported with the
        // delivery error.
        QVERIFY(!window.DeliverSelected());
        QCOMPARE(m_Env->messages, QStringList{wPartialDelivery::kDeliveryError});
    }

    void cancelAndCloseBoxCountAsCancelled_data()
    {
        QTest::addColumn<int>("how"); // 0 Cancel, 1 close box, 2 File > Close, 3 Deliver
        QTest::addColumn<bool>("result");
        // Cancel, the close box and File > Close all count as cancelled; only Deliver counts as
        // done.
        QTest::newRow("Cancel") << 0 << false;
        QTest::newRow("close box") << 1 << false;
        QTest::newRow("File Close") << 2 << false;
        QTest::newRow("Deliver") << 3 << true;
    }

    void cancelAndCloseBoxCountAsCancelled()
    {
        QFETCH(int, how);
        QFETCH(bool, result);
        addCampaign(200801, 1, QDate(2030, 1, 10));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Alice")), 200801);
        addItem(invoice, 10.0);
        // The handler shows the window so that close() and the File > Close action act on a
        // visible window, ends it the row's way, and returns the dialog result that
        // InvoicePartialDeliver reads.
        m_Env->modalHandlers << [how](QDialog* dialog) {
            auto* window = qobject_cast<wPartialDelivery*>(dialog);
            window->show();
            switch (how) {
            case 0:
                window->bCancel->click();
                break;
            case 1:
                window->close();
                break;
            case 2:
                window->_FileClose_Action();
                break;
            default:
                window->bTickAll->click();
                window->bDeliver->click();
                break;
            }
            return dialog->result();
        };
        // InvoicePartialDeliver returns true only when the window ended through Deliver.
        QCOMPARE(kovoAccCommonSQL::InvoicePartialDeliver(*App::DataSource(), static_cast<qint32>(invoice)), result);
    }

    void unknownInvoiceIsReported()
    {
        // No invoice with that id exists in a fresh file, so the call returns false and reports
        // kNoInvoice.
        QVERIFY(!kovoAccCommonSQL::InvoicePartialDeliver(*App::DataSource(), 4711));
        QCOMPARE(m_Env->messages, QStringList{wPartialDelivery::kNoInvoice});
    }
};

// QTEST_MAIN builds the application object and runs each private slot, feeding every test that has
// a _data function once per row.
QTEST_MAIN(InvoiceListTest)
#include "tst_invoicelist.moc"
