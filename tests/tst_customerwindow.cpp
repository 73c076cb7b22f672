// The customer window: list, counts, summary, brochures, invoices, products
// and payments of a customer.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "customers/CustomerCommands.h"
#include "customers/CustomerQueries.h"
#include "customers/wCustomer.h"
#include "customers/wNewCustomer.h"
#include "data/CommonOptions.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoicePrinting.h"
#include "invoices/wNewInvoice.h"
#include "reports/ReportPageSetup.h"
#include "reports/cStyleGridResizable.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/PrintedFormFixtures.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;

namespace {

QString text(const QString& sql)
{
    return scalar(sql).toString();
}

// Reads any single value as an int, not only counts; defaultorder is read this way too.
int count(const QString& sql)
{
    return scalar(sql).toInt();
}

// Only top-level items are read; child items are ignored.
QStringList column(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

struct MenuEntry
{
    QString text;
    bool enabled;
};

// Separators are listed as "-" even when only enabled entries are wanted. The menu is deleted
// here, so callers pass a newly made menu and must not touch it afterwards.
QStringList entries(QMenu* menu, bool onlyEnabled = false)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else if (!onlyEnabled || action->isEnabled())
            texts << action->text();
    }
    delete menu;
    return texts;
}

// Campaigns 2099-01 to 2099-05: the first two past, 2099-03 the current one.
void addCalendar()
{
    // Dates are counted from today, so which campaigns are past, current or ahead holds on
    // whatever day the test runs.
    const QDate today = QDate::currentDate();
    addCampaign(209901, 1, today.addDays(-40));
    addCampaign(209902, 1, today.addDays(-10));
    addCampaign(209903, 1, today.addDays(10));
    addCampaign(209904, 1, today.addDays(30));
    addCampaign(209905, 1, today.addDays(50));
}

// colldate is null when collected is empty and the quoted date otherwise. withorder is either
// 'true' or null, never 'false'.
void addDrop(qint64 customer, int campaign, const QString& collected = QString(), bool withOrder = false)
{
    execute(QStringLiteral("insert into maildrophistory (cid,campaign,dropdate,colldate,withorder) "
                           "values (%1,%2,'2099-01-01',%3,%4)")
                .arg(customer)
                .arg(campaign)
                .arg(collected.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + collected + QLatin1Char('\''),
                     withOrder ? QStringLiteral("'true'") : QStringLiteral("null")));
}

// A4 kept as the report page setup, so no report asks for one.
void keepPaper()
{
    ReportPageSetup setup;
    setup.Printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
}

} // namespace

class TestCustomerWindow : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("customerwindow.kdf")};
    std::unique_ptr<ScriptedEnvironment> m_Env;

    // The tab is chosen before any customer is selected, so selecting a customer afterwards fills
    // that tab.
    wCustomer* openWindow(int tab = wCustomer::TabSummary)
    {
        wCustomer* window = m_File.app().ShowCustomer();
        window->tDetail->setCurrentIndex(tab);
        return window;
    }

private slots:
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // The customer window is closed and deferred deletes are run, so the next test opens a new
        // window. Then nothing unexpected may have been recorded.
        m_File.app().CloseCustomer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    void opensFromTheDataMenuOnce()
    {
        addCustomer(QStringLiteral("Ann"));
        // The command opens the window and keeps it in the app's m_Customer.
        QVERIFY(Commands::Run(nullptr, QStringLiteral("DataCustomers")));
        wCustomer* window = m_File.app().m_Customer;
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Customers"));
        QCOMPARE(window->positionKey(), QStringLiteral("wCustomers"));
        // Running the command again while the window is open keeps the same window and does not
        // make a second one.
        QVERIFY(Commands::Run(window, QStringLiteral("DataCustomers")));
        QCOMPARE(m_File.app().m_Customer.data(), window);
        QCOMPARE(window->mCustFilter->currentText(), QStringLiteral("Active"));
        QCOMPARE(column(window->lbCustomers, 1), QStringList{"Ann"});
        QVERIFY(window->stCurCampaign->text().startsWith(QStringLiteral("Current Campaign - ")));
        // After FileClose m_Customer reads as null, so the app's pointer follows the window's
        // life.
        QVERIFY(Commands::Run(window, QStringLiteral("FileClose")));
        QVERIFY(!m_File.app().m_Customer);
    }

    void startWindowChoice()
    {
        // With the start window preference set to Customers, Open shows the customer window.
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow), QStringLiteral("Customers"));
        m_File.app().Open();
        QVERIFY(m_File.app().m_Customer && m_File.app().m_Customer->isVisible());
        // The preference is set back to Invoices for whatever runs next.
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow), QStringLiteral("Invoices"));
    }

    void nullFlagCustomer()
    {
        addCustomer(QStringLiteral("Active Ann"), "'true'");
        addCustomer(QStringLiteral("Gone Gus"), "'false'");
        const qint64 nobody = addCustomer(QStringLiteral("Null Nell"), "null");
        wCustomer* window = openWindow();
        // The count reads active over all, leaving the null-flag customer out of both figures: 1
        // active of 2.
        QCOMPARE(window->stCustomerCount->text(), QStringLiteral("1/2"));
        QCOMPARE(column(window->lbCustomers, 1), QStringList{"Active Ann"});
        // kCustFilter3 lists only the customer flagged false, and kCustFilter1 lists all three.
        window->mCustFilter->setCurrentText(wCustomer::kCustFilter3);
        QCOMPARE(column(window->lbCustomers, 1), QStringList{"Gone Gus"});
        window->mCustFilter->setCurrentText(wCustomer::kCustFilter1);
        QCOMPARE(column(window->lbCustomers, 1), (QStringList{"Active Ann", "Gone Gus", "Null Nell"}));

        // Browsing through all three leaves the flag as it was.
        for (int row : {0, 2, 1, 2, 0}) {
            window->lbCustomers->setCurrentItem(window->lbCustomers->topLevelItem(row));
            if (row == 2)
                QVERIFY(!window->cbActive->isChecked());
        }
        QVERIFY(scalar(QStringLiteral("select active from customers where id=%1").arg(nobody)).isNull());
        QCOMPARE(window->stCustomerCount->text(), QStringLiteral("1/2"));
        // Inactive and null rows are painted.
        QCOMPARE(window->lbCustomers->topLevelItem(1)->background(1).color(), QColor(255, 209, 213));
        QCOMPARE(window->lbCustomers->topLevelItem(0)->background(1).style(), Qt::NoBrush);

        // Ticking it is the user's change and is stored.
        window->lbCustomers->setCurrentItem(window->lbCustomers->topLevelItem(2));
        // Clicking stores 'true', the count becomes 2/3 with that customer now in both figures,
        // and column 2 of the row shows the stored text.
        window->cbActive->click();
        QCOMPARE(text(QStringLiteral("select active from customers where id=%1").arg(nobody)), QStringLiteral("true"));
        QCOMPARE(window->stCustomerCount->text(), QStringLiteral("2/3"));
        QCOMPARE(window->lbCustomers->topLevelItem(2)->text(2), QStringLiteral("true"));
    }

    void notOrderedYetFilter()
    {
        addCalendar();
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        const qint64 bob = addCustomer(QStringLiteral("Bob"));
        addInvoice(ann, 209901);
        addInvoice(bob, 209901);
        addInvoice(bob, 209903);
        // An invoice without a customer in the current campaign must not hide anyone.
        execute(QStringLiteral("insert into invoices (custid,campaign,ordernumber) values (null,209903,1)"));
        wCustomer* window = openWindow();
        // Ann ordered in 2099-01 but not in the current 2099-03, so she is listed. Bob ordered in
        // 2099-03, so he is not.
        window->ShowNoOrderCustomers();
        QCOMPARE(column(window->lbCustomers, 1), QStringList{"Ann"});
    }

    void defaultOrderWithoutOpenCampaigns()
    {
        const qint64 ann = insert(QStringLiteral("insert into customers (name,active,defaultorder) values ('Ann','true',2)"));
        wCustomer* window = openWindow();
        window->SelectCustomer(ann);
        // With no campaigns the order choice is empty and no message is shown. The stored 2 stays
        // as it was.
        QCOMPARE(window->mDefaultOrder->count(), 0);
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(count(QStringLiteral("select defaultorder from customers where id=%1").arg(ann)), 2);
    }

    void defaultOrderStoredOnlyWhenChosen()
    {
        const QDate ahead = QDate::currentDate().addDays(5);
        addCampaign(209903, 1, ahead);
        // Two orders of campaign 2099-03, both ahead, so the choice offers two entries.
        addCampaign(209903, 2, ahead.addDays(7));
        const qint64 ann = insert(QStringLiteral("insert into customers (name,active,defaultorder) values ('Ann','true',5)"));
        wCustomer* window = openWindow();
        window->SelectCustomer(ann);
        // The stored 5 is beyond the two offered, and the box shows 2.
        QCOMPARE(window->mDefaultOrder->currentText(), QStringLiteral("2"));
        QVERIFY(window->mDefaultOrder->isEnabled());
        // Showing is not changing.
        QCOMPARE(count(QStringLiteral("select defaultorder from customers where id=%1").arg(ann)), 5);
        window->mDefaultOrder->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to stand for
        // the user's choice. Only then is 1 stored.
        emit window->mDefaultOrder->activated(0);
        QCOMPARE(count(QStringLiteral("select defaultorder from customers where id=%1").arg(ann)), 1);
        QCOMPARE(m_Env->messages, QStringList());
    }

    void noCustomerSelected()
    {
        wCustomer* window = openWindow();
        // QVERIFY2 names the control that failed.
        for (QWidget* control : QList<QWidget*>{window->cbActive, window->bSaveNotes, window->bSaveDelNotes,
                                                window->bEditCustomer, window->bNewInvoice, window->mDefaultOrder})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(window->stCustName->text(), QString());
        QCOMPARE(window->CurrentCustomerID(), QString());
    }

    void summaryOfACustomer()
    {
        kovoOptions::ServiceCharge(*App::DataSource(), 0.5);
        // The notes hold "|", which the window shows as a line break. The name's doubled quote is
        // SQL escaping for a single apostrophe.
        const qint64 ann = insert(QStringLiteral(
            "insert into customers (name,active,stnum,stname,suburb,state,postcode,phone1,phone2,email,notes,delnotes) "
            "values ('Ann O''Neil','true','12','Main St','Hahndorf','SA','5245','8388 1111','0400 000 000',"
            "'ann@example.com','Likes | lipstick','Back door')"));
        const qint64 bare = addCustomer(QStringLiteral("No Invoices"));
        addCampaign(209903, 1, QDate(2099, 3, 7));
        const qint64 first = addInvoice(ann, 209903);
        addItem(first, 20);
        addItem(first, 10.25);
        addPayment(first, 10);
        addInvoice(ann, 209901); // no items: the charge alone
        wCustomer* window = openWindow();
        window->SelectCustomer(ann);
        // The name and address are joined one part per line: street number and name, then suburb,
        // state and postcode, then each phone, then the email.
        QCOMPARE(window->stCustName->text(),
                 QStringLiteral("Ann O'Neil\n12 Main St\nHahndorf SA 5245\n8388 1111\n0400 000 000\nann@example.com"));
        QCOMPARE(window->eNotes->toPlainText(), QStringLiteral("Likes \n lipstick"));
        const QString dollar = CommonOptions::DollarSign();
        // The first invoice is 20 + 10.25 + 0.50 charge = 30.75, and the empty one is 0.50 alone.
        // Sales come to 31.25, and less the 10 paid, 21.25 is outstanding.
        QCOMPARE(window->stTotalSales->text(), dollar + QStringLiteral("31.25"));
        QCOMPARE(window->stOustandingTotal->text(), dollar + QStringLiteral("21.25"));
        QCOMPARE(window->stLastSale->text(),
                 dollar + QStringLiteral("30.75  ") + QLocale().toString(QDate(2099, 3, 7), QLocale::ShortFormat));
        QVERIFY(window->cbActive->isChecked());
        // Save Notes stays disabled until the notes are edited.
        QVERIFY(!window->bSaveNotes->isEnabled());

        // A customer with no invoices shows 0.00 in all three figures.
        window->SelectCustomer(bare);
        for (QLabel* figure : {window->stTotalSales, window->stOustandingTotal, window->stLastSale})
            QCOMPARE(figure->text(), dollar + QStringLiteral("0.00"));
    }

    void notesSavedAndReverted()
    {
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        wCustomer* window = openWindow();
        window->SelectCustomer(ann);
        window->eNotes->setPlainText(QStringLiteral("Line one\nIt's line two"));
        QVERIFY(window->bSaveNotes->isEnabled());
        // The newline is stored as "|". The replace on the expected text only turns the doubled
        // quote back, so the stored value is "Line one|It's line two".
        window->bSaveNotes->click();
        QCOMPARE(text(QStringLiteral("select notes from customers where id=%1").arg(ann)),
                 QStringLiteral("Line one|It''s line two").replace("''", "'"));
        QVERIFY(!window->bSaveNotes->isEnabled());

        // With the option key held, Save reverts instead: the field is emptied and the column
        // stays null.
        window->eDelNotes->setPlainText(QStringLiteral("Typed, then thought better"));
        m_Env->optionKey = true;
        window->bSaveDelNotes->click();
        m_Env->optionKey = false;
        QCOMPARE(window->eDelNotes->toPlainText(), QString());
        QVERIFY(!window->bSaveDelNotes->isEnabled());
        QVERIFY(scalar(QStringLiteral("select delnotes from customers where id=%1").arg(ann)).isNull());

        // A refused write keeps the text and the button.
        execute(QStringLiteral("create trigger refuse before update on customers begin select raise(abort,'no'); end"));
        window->eNotes->setPlainText(QStringLiteral("Not stored"));
        window->bSaveNotes->click();
        QCOMPARE(m_Env->messages, QStringList{wCustomer::kErrorSavingNotes});
        QVERIFY(window->bSaveNotes->isEnabled());
        QCOMPARE(window->eNotes->toPlainText(), QStringLiteral("Not stored"));
    }

    // Another program (on a server) changed the customer after the window
    // showed it: the notes typed here are not stored over it, the real
    // message says so and the window shows the customer as it is now.
    void notesOfACustomerChangedElsewhereAreNotOverwritten()
    {
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        wCustomer* window = openWindow();
        window->SelectCustomer(ann);
        // The window must be active for the real key clicks and for the desktop message box that
        // follows.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The row is changed behind the window, which still shows the old notes and phone.
        execute(QStringLiteral("update customers set notes='Call after five', phone1='8388 2222' where id=%1").arg(ann));
        window->eNotes->setFocus();
        QTest::keyClicks(window->eNotes, QStringLiteral("Likes lipstick"));
        // Without the scripted environment a real message box appears, and DialogKeys answers it
        // with Return.
        m_Env.reset(); // the desktop's own message box
        {
            DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Return}});
            QTest::mouseClick(window->bSaveNotes, Qt::LeftButton);
            QTRY_VERIFY(keys.done());
            QVERIFY2(keys.unanswered.isEmpty(), qPrintable(keys.unanswered.join(QLatin1Char('\n'))));
            // The only text seen in that box is kChangedElsewhere.
            QCOMPARE(keys.texts, QStringList{wNewCustomer::kChangedElsewhere});
        }
        // A scripted environment is put back for the rest of the test and for cleanup.
        m_Env = std::make_unique<ScriptedEnvironment>();
        QCOMPARE(text(QStringLiteral("select notes from customers where id=%1").arg(ann)), QStringLiteral("Call after five"));
        QCOMPARE(window->eNotes->toPlainText(), QStringLiteral("Call after five"));
        // The name block shows the new phone, so the whole customer was read again.
        QVERIFY(window->stCustName->text().contains(QStringLiteral("8388 2222")));

        window->eNotes->setFocus();
        // Ctrl+End puts the cursor after the reloaded notes, so the typed text is added to them.
        QTest::keyClick(window->eNotes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(window->eNotes, QStringLiteral("; likes lipstick"));
        QTest::mouseClick(window->bSaveNotes, Qt::LeftButton);
        // The window now holds the current row, so this save succeeds with no message.
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(text(QStringLiteral("select notes from customers where id=%1").arg(ann)),
                 QStringLiteral("Call after five; likes lipstick"));
    }

    void editAndNewCustomer()
    {
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        wCustomer* window = openWindow();
        window->SelectCustomer(ann);
        // Any dialog not titled Edit Customer is rejected, so the rename happens only if the edit
        // button opens the form in edit mode.
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            auto* form = static_cast<wNewCustomer*>(dialog);
            if (form->windowTitle() != QLatin1String("Edit Customer"))
                return int(QDialog::Rejected);
            form->eName->setText(QStringLiteral("Ann Smith"));
            form->bSave->click();
            // The form's result after the save click is what the scripted dialog returns.
            return form->result();
        });
        window->bEditCustomer->click();
        QCOMPARE(column(window->lbCustomers, 1), QStringList{"Ann Smith"});
        QVERIFY(window->stCustName->text().startsWith(QStringLiteral("Ann Smith\n")));

        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            auto* form = static_cast<wNewCustomer*>(dialog);
            form->eName->setText(QStringLiteral("Bob"));
            form->bSave->click();
            return form->result();
        });
        window->bNewCustomer->click();
        QCOMPARE(column(window->lbCustomers, 1), (QStringList{"Ann Smith", "Bob"}));
        // The new customer becomes the current row, and both customers count as active: 2/2.
        QCOMPARE(window->lbCustomers->currentItem()->text(1), QStringLiteral("Bob"));
        QCOMPARE(window->stCustomerCount->text(), QStringLiteral("2/2"));

        // A customer added from the File menu shows up in the open window.
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            auto* form = static_cast<wNewCustomer*>(dialog);
            form->eName->setText(QStringLiteral("Cath"));
            form->bSave->click();
            return form->result();
        });
        // A customer added from the frontmost window, here the customer window, must also appear
        // in its list.
        CustomerCommands::NewCustomer(*App::DataSource(), Commands::Frontmost());
        QCOMPARE(column(window->lbCustomers, 1), (QStringList{"Ann Smith", "Bob", "Cath"}));
    }

    void brochureMenu_data()
    {
        QTest::addColumn<QList<int>>("drops");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<bool>("withOrder");
        QTest::addColumn<int>("selectedCampaign");
        QTest::addColumn<QStringList>("expected");
        // With no drops the menu offers the previous, current and next campaigns, 2099-02 to
        // 2099-04.
        QTest::newRow("no drops") << QList<int>{} << "" << false << 0
                                  << QStringList{"Drop 2099-02 Brochure", "Drop 2099-03 Brochure", "Drop 2099-04 Brochure"};
        QTest::newRow("current dropped") << QList<int>{209903} << "" << false << 0
                                         << QStringList{"Drop 2099-02 Brochure", "Drop 2099-04 Brochure"};
        QTest::newRow("all three dropped") << QList<int>{209902, 209903, 209904} << "" << false << 0
                                           << QStringList{"No Action Available"};
        // With four drops only the three newest, 03 to 05, count, so 2099-02 is offered again.
        QTest::newRow("older drop not among the newest three")
            << QList<int>{209902, 209903, 209904, 209905} << "" << false << 0 << QStringList{"Drop 2099-02 Brochure"};
        // Selecting a drop not yet collected offers both collecting it and ordering with it.
        QTest::newRow("selected, not collected")
            << QList<int>{209902, 209903, 209904} << "" << false << 209903
            << QStringList{"Collect 2099-03 Brochure", "Order with 2099-03 Brochure"};
        // Once collected, only ordering is left.
        QTest::newRow("selected, collected")
            << QList<int>{209902, 209903, 209904} << "2099-01-02" << false << 209903
            << QStringList{"Order with 2099-03 Brochure"};
        QTest::newRow("selected, collected with order")
            << QList<int>{209902, 209903, 209904} << "2099-01-02" << true << 209903 << QStringList{"No Action Available"};
    }

    void brochureMenu()
    {
        QFETCH(QList<int>, drops);
        QFETCH(QString, collected);
        QFETCH(bool, withOrder);
        QFETCH(int, selectedCampaign);
        QFETCH(QStringList, expected);
        addCalendar();
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        for (int campaign : drops)
            addDrop(ann, campaign, campaign == selectedCampaign ? collected : QString(),
                    campaign == selectedCampaign && withOrder);
        wCustomer* window = openWindow(wCustomer::TabBrochures);
        window->SelectCustomer(ann);
        // One row is listed for each drop.
        QCOMPARE(window->lbBrochures->topLevelItemCount(), drops.size());
        if (selectedCampaign) {
            // The row is found by the campaign text that FormatCampaignID gives with 0.
            const int row = column(window->lbBrochures, 1).indexOf(kovoCommonSQL::FormatCampaignID(selectedCampaign, 0));
            window->lbBrochures->setCurrentItem(window->lbBrochures->topLevelItem(row));
        }
        QCOMPARE(entries(window->BrochureContextMenu()), expected);
        // Nothing to do is offered, but cannot be chosen.
        QStringList enabled = expected;
        enabled.removeAll(QStringLiteral("No Action Available"));
        QCOMPARE(entries(window->BrochureContextMenu(), true), enabled);
    }

    void brochureMenuActions()
    {
        addCalendar();
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        wCustomer* window = openWindow(wCustomer::TabBrochures);
        window->SelectCustomer(ann);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        window->BrochureMenuChosen(QStringLiteral("Drop 2099-03 Brochure"));
        window->BrochureMenuChosen(QStringLiteral("drop 2099-03 Brochure")); // only once
        QCOMPARE(count("select count(*) from maildrophistory"), 1);
        // The drop row holds the customer, the campaign and today's date in ISO form.
        QCOMPARE(text("select cid||'/'||campaign||'/'||dropdate from maildrophistory"),
                 QStringLiteral("%1/209903/%2").arg(ann).arg(today));
        QCOMPARE(column(window->lbBrochures, 1), QStringList{"2099-03"});

        // Collecting sets colldate to today, and column 3 of the list shows it.
        window->BrochureMenuChosen(QStringLiteral("Collect 2099-03 Brochure"));
        QCOMPARE(text("select colldate from maildrophistory"), today);
        QCOMPARE(column(window->lbBrochures, 3), QStringList{today});

        // Ordering with the collected drop sets withorder to true.
        window->AddBrochureInvoice(QStringLiteral("209903"));
        QCOMPARE(text("select withorder from maildrophistory"), QStringLiteral("true"));

        // Ordering with an uncollected drop collects it too.
        addDrop(ann, 209904);
        QVERIFY(window->AddBrochureInvoice(QStringLiteral("209904")));
        QCOMPARE(text("select colldate||'/'||withorder from maildrophistory where campaign=209904"),
                 today + QStringLiteral("/true"));

        // Every insert into maildrophistory fails from here on.
        execute(QStringLiteral("create trigger refuse before insert on maildrophistory "
                               "begin select raise(abort,'no'); end"));
        window->BrochureMenuChosen(QStringLiteral("Drop 2099-02 Brochure"));
        // A failed drop shows kErrorAddingDrop and leaves no row behind.
        QCOMPARE(m_Env->messages, QStringList{wCustomer::kErrorAddingDrop});
        QCOMPARE(count("select count(*) from maildrophistory where campaign=209902"), 0);
    }

    void brochureEntryParsing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("campaign");
        // The campaign comes back as the year and the two-digit number run together: 2008-11 gives
        // 200811, and 2009-17 gives 200917.
        QTest::newRow("drop") << "Drop 2008-11 Brochure" << int(BrochureMenu::Action::Drop) << 200811;
        QTest::newRow("collect") << "Collect 2008-01 Brochure" << int(BrochureMenu::Action::Collect) << 200801;
        QTest::newRow("order with") << "Order with 2009-17 Brochure" << int(BrochureMenu::Action::OrderWith) << 200917;
        // The expected campaign is 0, the value parsed starts with.
        QTest::newRow("nothing") << "No Action Available" << int(BrochureMenu::Action::None) << 0;
    }

    void brochureEntryParsing()
    {
        QFETCH(QString, entry);
        QFETCH(int, action);
        QFETCH(int, campaign);
        int parsed = 0;
        QCOMPARE(int(BrochureMenu::ActionOf(entry, &parsed)), action);
        QCOMPARE(parsed, campaign);
    }

    void invoicesTab()
    {
        kovoOptions::ServiceCharge(*App::DataSource(), 0.5);
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        // The third argument sets the order number, 2, shown after the campaign as 2099-01-2.
        const qint64 small = addInvoice(ann, 209901, 2);
        addItem(small, 9.5);
        const qint64 big = addInvoice(ann, 209902);
        for (int i = 0; i < 11; ++i)
            addItem(big, 100);
        const qint64 empty = addInvoice(ann, 209903);
        wCustomer* window = openWindow(wCustomer::TabInvoices);
        window->SelectCustomer(ann);
        QTreeWidget* list = window->lbInvoices;
        // Invoices are listed newest campaign first, each as campaign-ordernumber.
        QCOMPARE(column(list, 1), (QStringList{"2099-03-1", "2099-02-1", "2099-01-2"}));
        QCOMPARE(column(list, 2), (QStringList{"0", "11", "1"}));
        // Every value includes the 0.50 charge: 9.5 + 0.5 = 10.00, 11 × 100 + 0.5 = 1,100.50, and
        // 0.50 for the empty invoice.
        QCOMPARE(column(list, 3), (QStringList{"0.50", "1,100.50", "10.00"}));
        QCOMPARE(column(list, 4), (QStringList{"Yes", "No", "No"}));
        QCOMPARE(column(list, 5), (QStringList{"Yes", "No", "No"}));
        QVERIFY(!list->isColumnHidden(4) && !list->isColumnHidden(5));

        // Value sorts as money, Items as whole numbers.
        list->sortItems(3, Qt::AscendingOrder);
        // 1,100.50 sorts after 10.00 as money; as text it would sort before it.
        QCOMPARE(column(list, 3), (QStringList{"0.50", "10.00", "1,100.50"}));
        list->sortItems(2, Qt::DescendingOrder);
        QCOMPARE(column(list, 2), (QStringList{"11", "1", "0"}));

        // An invoice without items is paid and delivered: only the reports.
        list->setCurrentItem(list->topLevelItem(2));
        // After the descending item sort the empty invoice is last, in row 2.
        QCOMPARE(list->currentItem()->text(0), QString::number(empty));
        QCOMPARE(entries(window->InvoiceContextMenu()), (QStringList{"Detail Report", "Print Invoice", "E-mail Invoice\u2026"}));

        // Row 0 is now the 11-item invoice.
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(entries(window->InvoiceContextMenu()),
                 (QStringList{"Pay in Full and Deliver", "Pay in Full", "Deliver", "Partial Payment or Delivery", "-",
                              "Detail Report", "Print Invoice", "E-mail Invoice\u2026"}));
        // Paying in full and delivering records 1100.5 in credit and marks all 11 lines delivered.
        // The row refreshes to Yes/Yes, and only the report entries are left.
        window->InvoiceMenuChosen(kovoTexts::kMenuPayFullDeliver);
        QCOMPARE(text(QStringLiteral("select round(sum(credit),2) from payments where invid=%1").arg(big)),
                 QStringLiteral("1100.5"));
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where invid=%1 and delivered is not null").arg(big)), 11);
        QCOMPARE(list->currentItem()->text(4) + list->currentItem()->text(5), QStringLiteral("YesYes"));
        QCOMPARE(entries(window->InvoiceContextMenu()), (QStringList{"Detail Report", "Print Invoice", "E-mail Invoice\u2026"}));

        // Row 1 is the one-item invoice. After Deliver the delivery entries are gone and the
        // payment entries stay.
        list->setCurrentItem(list->topLevelItem(1));
        window->InvoiceMenuChosen(kovoTexts::kMenuDeliver);
        QCOMPARE(entries(window->InvoiceContextMenu()),
                 (QStringList{"Pay in Full", "Partial Payment or Delivery", "-", "Detail Report", "Print Invoice", "E-mail Invoice\u2026"}));
    }

    void invoiceWindowsOpenFromHere()
    {
        keepPaper();
        addCalendar();
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        const qint64 invoice = addInvoice(ann, 209903);
        addItem(invoice, 5);
        // The drop makes "Order with 2099-03 Brochure" available on the Brochures tab.
        addDrop(ann, 209903);
        wCustomer* window = openWindow(wCustomer::TabSummary);
        window->SelectCustomer(ann);
        QVERIFY(window->bNewInvoice->isEnabled());
        window->tDetail->setCurrentIndex(wCustomer::TabInvoices);
        QVERIFY(window->bInvoiceDetail->isEnabled());
        QVERIFY(window->bInvoiceDetail1->isEnabled());

        // A new invoice for the customer, and the one listed for editing.
        QList<qint32> editorCustomers;
        QList<qint32> editorInvoices;
        // Each editor opened records its customer and invoice id and is rejected, so nothing is
        // saved.
        const auto editor = [&](QDialog* dialog) {
            auto* invoiceEditor = qobject_cast<wNewInvoice*>(dialog);
            if (invoiceEditor) {
                editorCustomers << invoiceEditor->mCustID;
                editorInvoices << invoiceEditor->m_InvoiceID;
            }
            return int(QDialog::Rejected);
        };
        // Three handlers for the three editors opened below, one each, in order.
        m_Env->modalHandlers << editor << editor << editor;
        window->bNewInvoice->click();
        emit window->lbInvoices->itemDoubleClicked(window->lbInvoices->topLevelItem(0), 1);
        window->tDetail->setCurrentIndex(wCustomer::TabBrochures);
        window->lbBrochures->setCurrentItem(window->lbBrochures->topLevelItem(0));
        window->BrochureMenuChosen(QStringLiteral("Order with 2099-03 Brochure"));
        QCOMPARE(editorCustomers, (QList<qint32>{qint32(ann), qint32(ann), qint32(ann)}));
        // A new invoice and ordering with a brochure both open an empty editor with id 0. The
        // double click opens the listed invoice.
        QCOMPARE(editorInvoices, (QList<qint32>{0, qint32(invoice), 0}));
        // withorder is set even though the editor was rejected.
        QCOMPARE(text("select withorder from maildrophistory"), QStringLiteral("true"));

        // The detail report and invoice printing, from the buttons.
        window->tDetail->setCurrentIndex(wCustomer::TabInvoices);
        // The first button opens the detail report and the second opens invoice printing.
        window->bInvoiceDetail->click();
        window->bInvoiceDetail1->click();
        QStringList opened;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && (widget->inherits("wInvoiceDetail") || widget->inherits("wInvoicePrinting")))
                opened << QString::fromLatin1(widget->metaObject()->className());
        opened.sort();
        QCOMPARE(opened, (QStringList{"wInvoiceDetail", "wInvoicePrinting"}));
        window->lbInvoices->setCurrentItem(window->lbInvoices->topLevelItem(0));
        // With those report windows open, every invoice entry is still enabled.
        QCOMPARE(entries(window->InvoiceContextMenu(), true),
                 (QStringList{"Pay in Full and Deliver", "Pay in Full", "Deliver", "Partial Payment or Delivery", "-",
                              "Detail Report", "Print Invoice", "E-mail Invoice\u2026"}));
        // The report windows are closed here because cleanup closes only the customer window.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("wInvoiceDetail") || widget->inherits("wInvoicePrinting"))
                widget->close();
    }

    void printsTheSelectedInvoices()
    {
        PrintedFormFixtures::keepReportSetup();
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        QList<qint64> invoices;
        for (int campaign : {209901, 209902, 209903})
            invoices << addInvoice(ann, campaign);
        wCustomer* window = openWindow(wCustomer::TabInvoices);
        window->SelectCustomer(ann);
        QTreeWidget* list = window->lbInvoices;
        QCOMPARE(list->topLevelItemCount(), 3);
        // Reads the invoice ids of each visible printing window not in before, closes that window
        // so the next call does not read it again, and returns the ids sorted. Every call here
        // passes an empty before.
        const auto listedBy = [](const QList<qint64>& before) {
            QList<qint64> listed;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* printing = qobject_cast<wInvoicePrinting*>(w);
                if (!printing || !printing->isVisible() || before.contains(qint64(quintptr(printing))))
                    continue;
                for (int row = 0; row < printing->RowCount(); ++row)
                    listed << printing->RowInvoiceId(row);
                printing->close();
            }
            std::sort(listed.begin(), listed.end());
            return listed;
        };
        // None selected: every listed invoice.
        list->clearSelection();
        window->bInvoiceDetail1->click();
        QCOMPARE(listedBy({}), invoices);
        // One selected, from the context menu: that one.
        list->setCurrentItem(list->topLevelItem(0));
        const qint64 first = list->topLevelItem(0)->text(0).toLongLong();
        window->InvoiceMenuChosen(kovoTexts::kMenuPrintInvoice);
        QCOMPARE(listedBy({}), QList<qint64>{first});
        // Two selected: those two.
        list->topLevelItem(2)->setSelected(true);
        QList<qint64> two{first, list->topLevelItem(2)->text(0).toLongLong()};
        std::sort(two.begin(), two.end());
        // With two rows selected, the printing window lists just those two.
        window->ShowInvoicePrinting();
        QCOMPARE(listedBy({}), two);
    }

    void invoiceDetailOfTheCustomer()
    {
        ReportFixtures::keepReportPaper(595, 842, 18);
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        const qint64 first = addInvoice(ann, 209901);
        const qint64 second = addInvoice(ann, 209902);
        addItem(first, 5);
        addItem(second, 7);
        wCustomer* window = openWindow(wCustomer::TabInvoices);
        window->SelectCustomer(ann);
        auto shownDetail = [] {
            wInvoiceDetail* shown = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* report = qobject_cast<wInvoiceDetail*>(widget); report && report->isVisible())
                    shown = report;
            return shown;
        };
        // No invoice selected: every invoice of the customer.
        window->lbInvoices->clearSelection();
        QVERIFY(window->bInvoiceDetail->isEnabled());
        window->bInvoiceDetail->click();
        wInvoiceDetail* all = shownDetail();
        QVERIFY(all);
        // Each invoice takes four rows of the detail report, so two invoices give 8.
        QCOMPARE(all->lbInvoiceDetail->RowCount(), 2 * 4);
        all->close();
        // The closed report is deleted before shownDetail searches again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The context menu's "Detail Report": the selected invoice.
        for (int i = 0; i < window->lbInvoices->topLevelItemCount(); ++i)
            if (window->lbInvoices->topLevelItem(i)->text(0) == QString::number(first))
                window->lbInvoices->setCurrentItem(window->lbInvoices->topLevelItem(i));
        window->InvoiceMenuChosen(kovoTexts::kMenuDetailReport);
        wInvoiceDetail* one = shownDetail();
        QVERIFY(one);
        QCOMPARE(one->lbInvoiceDetail->RowCount(), 4);
        // Row 2, column 5 shows the invoice as campaign-ordernumber, 2099-01-1.
        QCOMPARE(one->lbInvoiceDetail->CellText(2, 5), QStringLiteral("2099-01-1"));
    }

    void partialDeliveryWhenItsWindowIsRegistered()
    {
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        const qint64 invoice = addInvoice(ann, 209901);
        addItem(invoice, 5);
        addItem(invoice, 7);
        qint32 shownFor = 0;
        // The registered callback stands in for the partial delivery window: it records the id and
        // marks the invoice's lines delivered.
        kovoAccCommonSQL::SetPartialDeliveryWindow([&](ZRDataSource&, qint32 id) {
            shownFor = id;
            execute(QStringLiteral("update invoiceitems set delivered='2099-01-01 10:00:00' where invid=%1").arg(id));
            return true;
        });
        wCustomer* window = openWindow(wCustomer::TabInvoices);
        window->SelectCustomer(ann);
        window->lbInvoices->setCurrentItem(window->lbInvoices->topLevelItem(0));
        // With a window registered, the entry is enabled.
        QVERIFY(entries(window->InvoiceContextMenu(), true).contains(kovoTexts::kMenuPartialPayDeliver));
        window->InvoiceMenuChosen(kovoTexts::kMenuPartialPayDeliver);
        // The callback is unregistered at once, since it captures shownFor from this test by
        // reference.
        kovoAccCommonSQL::SetPartialDeliveryWindow(nullptr);
        QCOMPARE(shownFor, qint32(invoice));
        // The list is shown again with what the window changed.
        QCOMPARE(window->lbInvoices->topLevelItem(0)->text(5), QStringLiteral("Yes"));
        QCOMPARE(window->lbInvoices->currentItem()->text(0), QString::number(invoice));
    }

    void productsTab()
    {
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        // One code in two brochures of a campaign: each line counts once.
        execute("insert into products (prodcode,campaign,brochure,page,description,shade,price) values "
                "(1234,209901,'KC',3,'Lipstick','Red',9.95)");
        execute("insert into products (prodcode,campaign,brochure,page,description,shade,price) values "
                "(1234,209901,'WB',7,'Lipstick','Red',9.95)");
        execute("insert into products (prodcode,campaign,brochure,page,description,shade,price) values "
                "(77,209902,'KC',1,'Brush','',4)");
        const qint64 first = addInvoice(ann, 209901);
        const qint64 second = addInvoice(ann, 209902);
        // Ann's lipstick lines both carry campaign 2099-01 but sit on invoices of 2099-01 and
        // 2099-02. One is in KC and one in "bb", which has no product row.
        for (const auto& [invoice, campaign, code, qty, brochure] :
             {std::tuple{first, 209901, 1234, 2, "KC"}, std::tuple{second, 209901, 1234, 10, "bb"},
              std::tuple{second, 209902, 77, 3, "KC"}})
            execute(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice) "
                                   "values (%1,'%5',%2,%3,%4,1,%4)")
                        .arg(invoice)
                        .arg(campaign)
                        .arg(code)
                        .arg(qty)
                        .arg(QString::fromLatin1(brochure)));
        // Codes are shown padded to the code length set here, 5, so 77 becomes 00077.
        kovoOptions::ProdcodeLength(*App::DataSource(), 5);
        wCustomer* window = openWindow(wCustomer::TabProducts);
        window->SelectCustomer(ann);
        QTreeWidget* list = window->lbProducts;
        QCOMPARE(column(list, 3), (QStringList{"Brush", "Lipstick"}));
        // The lipstick row sums both lines, 2 + 10 = 12, into one row.
        QCOMPARE(column(list, 2), (QStringList{"3", "12"}));
        QCOMPARE(column(list, 1), (QStringList{"00077", "01234"}));
        // Column 0 shows only the campaign's number, 02 for 2099-02.
        QCOMPARE(column(list, 0), (QStringList{"02", "02"})); // the newest campaign bought in
        list->sortItems(2, Qt::DescendingOrder);
        // Quantity sorts as numbers, with 12 above 3.
        QCOMPARE(column(list, 2), (QStringList{"12", "3"}));
    }

    void paymentsTab()
    {
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        const qint64 other = addCustomer(QStringLiteral("Bob"));
        const qint64 invoice = addInvoice(ann, 209901);
        execute(QStringLiteral("insert into payments (invid,rcvd,debit,credit) values (%1,'2099-01-05 10:00:00',0,1250)").arg(invoice));
        execute(QStringLiteral("insert into payments (invid,rcvd,debit,credit) values (%1,'2099-02-05 10:00:00',3,9)").arg(invoice));
        // Bob's payment must not appear in Ann's list.
        addPayment(addInvoice(other, 209901), 99);
        wCustomer* window = openWindow(wCustomer::TabPayments);
        window->SelectCustomer(ann);
        QTreeWidget* list = window->lbPayments;
        // The newest payment comes first. Column 3 is the credit with thousands separators, and
        // column 2 is the debit, blank when it is 0.
        QCOMPARE(column(list, 3), (QStringList{"9.00", "1,250.00"}));
        QCOMPARE(column(list, 2), (QStringList{"3.00", ""}));
        QCOMPARE(column(list, 1).first(), QLocale().toString(QDate(2099, 2, 5), QLocale::ShortFormat));
        list->sortItems(3, Qt::DescendingOrder);
        QCOMPARE(column(list, 3), (QStringList{"1,250.00", "9.00"}));
        list->sortItems(1, Qt::AscendingOrder);
        // Sorting by date ascending puts 2099-01-05, the 1,250.00 payment, first, so dates sort as
        // dates.
        QCOMPARE(column(list, 3), (QStringList{"1,250.00", "9.00"}));
    }

    void onlyTheVisibleTabIsFilled()
    {
        const qint64 ann = addCustomer(QStringLiteral("Ann"));
        addItem(addInvoice(ann, 209901), 5);
        wCustomer* window = openWindow(wCustomer::TabSummary);
        window->SelectCustomer(ann);
        // Only the Summary tab is showing, so the invoices list stays empty until its tab is
        // chosen.
        QCOMPARE(window->lbInvoices->topLevelItemCount(), 0);
        window->tDetail->setCurrentIndex(wCustomer::TabInvoices);
        QCOMPARE(window->lbInvoices->topLevelItemCount(), 1);
    }
};

QTEST_MAIN(TestCustomerWindow)
#include "tst_customerwindow.moc"
