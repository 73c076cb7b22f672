// "First Steps": when it is shown, its pages and buttons, saving once however
// it closes, and the windows it opens taking input while it is open.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "campaigns/wCampaignList.h"
#include "customers/wCustomer.h"
#include "invoices/wInvoices.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "settings/DateText.h"
#include "settings/cShowCalandarButton.h"
#include "settings/ccComissionRatesEntry.h"
#include "settings/ccProdcodeCampaignOptions.h"
#include "settings/ccRepDetails.h"
#include "settings/wManualViewer.h"
#include "settings/wSettings.h"
#include "settings/wStartWizard.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AccessKeys.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

namespace {

// Tests the first-run wizard against a scripted environment. Each test either builds an App as the
// program starts it and lets App::SetmDataFile raise the wizard through a queued modal handler, or
// builds wStartWizard directly on App::DataSource, wired with the same signals the App connects.
// Results are read straight from the options and commissions tables with scalar. Two SQL triggers
// count writes of the invoice note, which tells whether the whole save ran once, twice or not at
// all. cleanup closes every window and flushes deferred deletes, then fails the test if the
// environment recorded any unscripted dialog or message.
QString option(const QString& key)
{
    // The key is spliced into the SQL text unquoted-escaped, so callers pass only fixed option
    // names; the value comes back as text whatever type the column holds.
    return scalar(QStringLiteral("select data from options where opt='%1'").arg(key)).toString();
}

QString pageText(wStartWizard& wizard, int page)
{
    // Takes the first QLabel found anywhere beneath the given stacked page, which the tests treat
    // as that page's explanatory text.
    return wizard.pSteps->widget(page)->findChild<QLabel*>()->text();
}

// Counts the writes of the invoice note, the last step of the wizard's save.
void countNoteWrites()
{
    // The table lives in the open data file, so this must run after shownWizard has opened one,
    // and before the action whose save is counted.
    execute(QStringLiteral("create table notewrites (n integer)"));
    // Catching both update and insert counts a write whether or not an InvoiceNote row already
    // existed in the file.
    execute(QStringLiteral("create trigger note_update after update on options when new.opt='InvoiceNote' "
                           "begin insert into notewrites values (1); end"));
    execute(QStringLiteral("create trigger note_insert after insert on options when new.opt='InvoiceNote' "
                           "begin insert into notewrites values (1); end"));
}

int noteWrites()
{
    // One row per trigger firing, so after countNoteWrites a count of 1 means exactly one save
    // reached the note.
    return scalar(QStringLiteral("select count(*) from notewrites")).toInt();
}

} // namespace

// Every test gets a fresh ScriptedEnvironment from init and holds at most one App in m_App; m_Run
// numbers file names so that no test reopens a file left by another within the same TestHome.
class StartWizardTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // Replaced by newApp or shownWizard and destroyed in cleanup, after all windows are closed.
    std::unique_ptr<App> m_App;
    // Holds the scripted answers (modal handlers, open-file names) and records messages and
    // anything unexpected.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // newFile and shownWizard pre-increment it; newApp reads it unchanged, so a preferences file
    // carries the number of the latest data file made.
    int m_Run = 0;

    // Only builds a path and creates nothing; for example the third call in a run gives
    // wizard3.kdf in the test home.
    QString newFile() { return m_Home.filePath(QStringLiteral("wizard%1.kdf").arg(++m_Run)); }

    // An App as the program starts it (the wizard on) with nothing open yet.
    App* newApp()
    {
        // The old App goes first, so two Apps never exist together.
        m_App.reset();
        m_App = std::make_unique<App>(m_Home.filePath(QStringLiteral("KovoAcc%1.Prefs").arg(m_Run)));
        return m_App.get();
    }

    // A wizard on a new empty data file, opened and shown.
    std::unique_ptr<wStartWizard> shownWizard()
    {
        // m_Run is pre-incremented, so each call gets a data file of its own, e.g. shown4.kdf
        // after three earlier files.
        m_App = makeTestApp(m_Home, QStringLiteral("shown%1.kdf").arg(++m_Run));
        auto wizard = std::make_unique<wStartWizard>(*App::DataSource());
        // Connected as the App connects the wizard it opens.
        connect(wizard.get(), &wStartWizard::customersRequested, m_App.get(), &App::ShowCustomer);
        connect(wizard.get(), &wStartWizard::invoicesRequested, m_App.get(), &App::ShowInvoices);
        connect(wizard.get(), &wStartWizard::productImportRequested, m_App.get(), [this] { m_App->ImportProducts(); });
        // Open comes before show, so the fields the tests read and change belong to a wizard
        // already opened on the data source.
        wizard->Open();
        wizard->show();
        return wizard;
    }

private slots:
    void init()
    {
        // A new environment per test keeps queued answers and recorded messages from carrying
        // over.
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // Closing first lets the wizard and any windows it opened run their close handling while
        // m_App still exists; the DeferredDelete flush then removes deleteLater'd objects before
        // the App is destroyed.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_App.reset();
        // Checked after teardown, so a dialog or message raised while closing also fails the test.
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    void shownOnceForAnEmptyFile()
    {
        App* app = newApp();
        QStringList shown;
        // Shows the dialog and closes it at once, so the close path saves whatever the wizard
        // displayed, and the handler returns the result that close left.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            shown << dialog->windowTitle();
            dialog->show();
            dialog->close();
            return dialog->result();
        };
        const QString file = newFile();
        // Opening a file with no data is what raises the wizard; it reaches the handler above as a
        // modal dialog.
        QVERIFY(app->SetmDataFile(file));
        QCOMPARE(shown, QStringList{QStringLiteral("First Steps")});
        // It saved the settings it showed.
        QCOMPARE(option(QStringLiteral("MaxCampaign")), QStringLiteral("18"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from commissions where brochure='KC'")).toInt(), 4);

        // Settings are no data: the next open of the still empty file shows it again, once.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            shown << dialog->windowTitle();
            return int(QDialog::Rejected);
        };
        // The file still holds no customers or invoices, so opening it again raises the wizard a
        // second time.
        QVERIFY(app->SetmDataFile(file));
        QCOMPARE(shown.size(), 2);

        // Not with one customer.
        InvoiceFixtures::addCustomer(QStringLiteral("Ann Lee"));
        QVERIFY(app->SetmDataFile(file));
        QCOMPARE(shown.size(), 2);
    }

    void fixturesNeverShowIt()
    {
        // No scripted answer: a wizard would be noted as unexpected.
        m_App = makeTestApp(m_Home, QStringLiteral("fixture.kdf"));
        // openDataSource is called again to read its name; an empty name would mean no file was
        // opened.
        QVERIFY(m_App->openDataSource());
        QVERIFY(!m_App->openDataSource()->DatabaseName().isEmpty());
    }

    void pagesAndButtons()
    {
        auto wizard = shownWizard();
        QCOMPARE(wizard->windowTitle(), QStringLiteral("First Steps"));
        // Nine pages, indexed 0 to 8: Previous is off only on page 0 and Next only on page 8.
        QCOMPARE(wizard->pSteps->count(), 9);
        QCOMPARE(wizard->page(), 0);
        QVERIFY(!wizard->bPrevious->isEnabled());
        QVERIFY(wizard->bNext->isEnabled());
        QCOMPARE(pageText(*wizard, 0),
                 QStringLiteral("Welcome to Kovo Accounts.\n\nThere are a few things that need to be setup to get "
                                "you started.\n\nHere I will step you through the essentials.\n\nYou can find more "
                                "detailed information about these and all other parts of Kovo Accounts in the "
                                "online help which you can access from the help menu."));
        QVERIFY(pageText(*wizard, 1).endsWith(QStringLiteral("you may skip this step. ")));
        QVERIFY(wizard->findChild<QMenuBar*>(QStringLiteral("Minimal")));

        // One click per page forward; Next turns off when page 8 is reached.
        for (int page = 1; page < 9; ++page) {
            wizard->bNext->click();
            QCOMPARE(wizard->page(), page);
            QVERIFY(wizard->bPrevious->isEnabled());
            QCOMPARE(wizard->bNext->isEnabled(), page < 8);
        }
        // QAbstractButton::click does nothing on a disabled button, so the page stays at 8.
        wizard->bNext->click();
        QCOMPARE(wizard->page(), 8);
        for (int page = 7; page >= 0; --page) {
            wizard->bPrevious->click();
            QCOMPARE(wizard->page(), page);
        }
        QVERIFY(!wizard->bPrevious->isEnabled());

        // Each named control must sit inside the given page; pages 4 and 7 hold two controls each,
        // page 8 holds both start buttons.
        const std::pair<const char*, int> placed[] = {{"RepDetails", 1}, {"ProdcodeCampaignOptions", 2},
                                                       {"ComissionEntry", 3}, {"eInvoiceNote", 4},
                                                       {"Canvas1", 4}, {"bOpenCampaigns", 5},
                                                       {"bImportProducts", 6}, {"PassphraseEntry", 7},
                                                       {"bSetPassword", 7}, {"bShowCustomers", 8},
                                                       {"bShowInvoices", 8}};
        for (const auto& [name, page] : placed) {
            QWidget* control = wizard->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(control, name);
            // isAncestorOf also matches controls nested deeper inside the page.
            QVERIFY2(wizard->pSteps->widget(page)->isAncestorOf(control), name);
        }
    }

    void startButtonsOpenTheirWindowAndClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("customers") << "bShowCustomers";
        QTest::newRow("invoices") << "bShowInvoices";
    }

    void startButtonsOpenTheirWindowAndClose()
    {
        QFETCH(QString, button);
        auto wizard = shownWizard();
        // Set up after shownWizard, because the counting table must go into the file the wizard
        // opened.
        countNoteWrites();
        wizard->showPage(wStartWizard::kLastPage);
        wizard->eInvoiceNote->setPlainText(QStringLiteral("Started"));
        // One click both opens the App's window through the connected signal and closes the
        // wizard; that close must save the typed note.
        wizard->findChild<QPushButton*>(button)->click();
        QVERIFY(!wizard->isVisible());
        if (button == QLatin1String("bShowCustomers"))
            QVERIFY(m_App->m_Customer && m_App->m_Customer->isVisible());
        else
            QVERIFY(m_App->m_Invoices && m_App->m_Invoices->isVisible());
        QCOMPARE(option(QStringLiteral("InvoiceNote")), QStringLiteral("Started"));
        // 1 proves the button's own close did not run the save twice.
        QCOMPARE(noteWrites(), 1);
    }

    void importProductsAsksForTheFile()
    {
        auto wizard = shownWizard();
        wizard->showPage(6);
        // An empty name scripts the user cancelling the file dialog; the queue being empty
        // afterwards proves the dialog was asked for exactly once.
        m_Env->openFileNames << QString(); // cancelled
        wizard->bImportProducts->click();
        QVERIFY(m_Env->openFileNames.isEmpty());
        // Cancelling the import leaves the wizard open.
        QVERIFY(wizard->isVisible());
    }

    void closeBoxSavesWhatIsShownOnce()
    {
        auto wizard = shownWizard();
        countNoteWrites();
        // Page 2 is shown, yet fields on pages 1 to 4 are edited, so the check proves close saves
        // every page, not only the visible one.
        wizard->showPage(2);
        wizard->RepDetails->eRepName->setText(QStringLiteral("Kate O'Hara"));
        wizard->ProdcodeCampaignOptions->eMaxCampaignNumber->setText(QStringLiteral("13"));
        // The SQL check below reads this change back as the row with low=75.
        wizard->ComissionEntry->lbCommRates->item(1, ccComissionRatesEntry::RateColumn)->setText(QStringLiteral("16"));
        wizard->eInvoiceNote->setPlainText(QStringLiteral("Ta!\nKate"));
        // close returns true when the wizard accepts the input; the empty messages list below
        // confirms no complaint was shown.
        QVERIFY(wizard->close());
        QVERIFY(!wizard->isVisible());
        QCOMPARE(option(QStringLiteral("RepName")), QStringLiteral("Kate O'Hara"));
        QCOMPARE(option(QStringLiteral("MaxCampaign")), QStringLiteral("13"));
        QCOMPARE(option(QStringLiteral("InvoiceNote")), QStringLiteral("Ta!\nKate"));
        QCOMPARE(scalar(QStringLiteral("select rate from commissions where brochure='KC' and low=75")).toDouble(), 16.0);
        QCOMPARE(noteWrites(), 1);
        QCOMPARE(m_Env->messages, QStringList());
    }

    void commandWAndEscapeSaveToo_data()
    {
        QTest::addColumn<bool>("commandW");
        QTest::newRow("Command-W") << true;
        QTest::newRow("Escape") << false;
    }

    void commandWAndEscapeSaveToo()
    {
        QFETCH(bool, commandW);
        auto wizard = shownWizard();
        countNoteWrites();
        wizard->eInvoiceNote->setPlainText(QStringLiteral("Closed"));
        // Command-W goes through the command dispatcher's FileClose and Escape through
        // QDialog::reject; both must end in the same single save.
        if (commandW)
            QVERIFY(Commands::Run(wizard.get(), QStringLiteral("FileClose")));
        else
            wizard->reject();
        QVERIFY(!wizard->isVisible());
        QCOMPARE(option(QStringLiteral("InvoiceNote")), QStringLiteral("Closed"));
        QCOMPARE(noteWrites(), 1);
        // close on an already hidden wizard must not save again.
        wizard->close(); // closed already: no second save
        QCOMPARE(noteWrites(), 1);
    }

    void refusedInputKeepsItOpen()
    {
        auto wizard = shownWizard();
        // Starting on page 6 makes the later check on page 2 show that the wizard moved to the
        // refused field.
        wizard->showPage(6);
        // 100 is refused; the message checked below names the field.
        wizard->ProdcodeCampaignOptions->eMaxCampaignNumber->setText(QStringLiteral("100"));
        wizard->RepDetails->eRepName->setText(QStringLiteral("Not yet"));
        // A refused close saves nothing: the valid rep name is left unstored too.
        QVERIFY(!wizard->close());
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->page(), 2);
        QCOMPARE(m_Env->messages.size(), 1);
        QVERIFY(m_Env->messages.first().contains(QStringLiteral("Max Campaign Number")));
        QVERIFY(option(QStringLiteral("RepName")) != QLatin1String("Not yet"));

        // With an accepted number the same close saves both fields.
        wizard->ProdcodeCampaignOptions->eMaxCampaignNumber->setText(QStringLiteral("12"));
        QVERIFY(wizard->close());
        QCOMPARE(option(QStringLiteral("MaxCampaign")), QStringLiteral("12"));
        QCOMPARE(option(QStringLiteral("RepName")), QStringLiteral("Not yet"));
    }

    void failedSaveSaysSo()
    {
        auto wizard = shownWizard();
        // The trigger aborts any insert of a KC commission row, so the save fails part way after
        // the wizard has accepted its input.
        execute(QStringLiteral("create trigger refuse_kc before insert on commissions when new.brochure='KC' "
                               "begin select raise(abort,'refused'); end"));
        // Editing a rate makes the save write KC rows, which the trigger refuses.
        wizard->ComissionEntry->lbCommRates->item(3, ccComissionRatesEntry::RateColumn)->setText(QStringLiteral("36"));
        wizard->eInvoiceNote->setPlainText(QStringLiteral("After the failure"));
        wizard->RepDetails->eRepName->setText(QStringLiteral("Before the failure"));
        // close still returns true: a storage failure shows a message but does not keep the wizard
        // open.
        QVERIFY(wizard->close());
        QCOMPARE(m_Env->messages, QStringList{QStringLiteral("There was an error saving you settings.")});
        // One transaction: nothing of the save is stored.
        QVERIFY(option(QStringLiteral("RepName")) != QLatin1String("Before the failure"));
        QVERIFY(option(QStringLiteral("InvoiceNote")) != QLatin1String("After the failure"));
        // 4 is the KC row count from before the save, so the commission rows are as they were.
        QCOMPARE(scalar(QStringLiteral("select count(*) from commissions where brochure='KC'")).toInt(), 4);
    }

    // A new user goes through it with the keyboard: Return for Next, typed
    // values, and each page starts in its first field.
    void keysAloneWalkThePages()
    {
        auto wizard = shownWizard();
        // Key clicks go to the focus widget, so the wizard must be the active window before any
        // key is sent.
        wizard->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
        QTest::keyClick(wizard.get(), Qt::Key_Return);
        QCOMPARE(wizard->page(), 1);
        // After Next, each page puts focus on its first field; here that is eRepNumber.
        QCOMPARE(QApplication::focusWidget(), wizard->RepDetails->eRepNumber);
        // Two tabs from eRepNumber reach eRepName, so exactly one focusable control lies between
        // them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), wizard->RepDetails->eRepName);
        QTest::keyClicks(wizard->RepDetails->eRepName, "Kate O'Hara");
        // Return inside a line edit moves to the next page, as Next does.
        QTest::keyClick(wizard->RepDetails->eRepName, Qt::Key_Return);
        QCOMPARE(wizard->page(), 2);
        QCOMPARE(QApplication::focusWidget(), wizard->ProdcodeCampaignOptions->eProdCodeLength);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(wizard->ProdcodeCampaignOptions->eMaxCampaignNumber, "13");
        // An access key clicks its button the way a mouse click shows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        // QTRY_COMPARE polls, because the page change from an access key can come after keyClick
        // has returned.
        QTRY_COMPARE(wizard->page(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(wizard->page(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(wizard->page(), 3);
        // Escape on page 3 closes the wizard and saves what was typed on pages 1 and 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!wizard->isVisible());
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(option(QStringLiteral("RepName")), QStringLiteral("Kate O'Hara"));
        QCOMPARE(option(QStringLiteral("MaxCampaign")), QStringLiteral("13"));
    }

    void everyButtonHasItsOwnAccessKey()
    {
        auto wizard = shownWizard();
        // Faults is called a second time only to put the list into the failure text.
        QVERIFY2(AccessKeys::Faults(wizard.get()).isEmpty(), qPrintable(AccessKeys::Faults(wizard.get()).join(QStringLiteral("; "))));
    }

    void manualFromTheHelpMenu()
    {
        auto wizard = shownWizard();
        // The command is run on the wizard, and the window it opens belongs to the App.
        QVERIFY(Commands::Run(wizard.get(), QStringLiteral("HelpManual")));
        QVERIFY(m_App->m_ManualWindow);
        QVERIFY(m_App->m_ManualWindow->isVisible());
    }

    void campaignListTakesACampaignWhileItIsOpen()
    {
        App* app = newApp();
        bool stored = false;
        // The handler runs the wizard with exec; the scripted steps are queued on a zero timer so
        // they run inside exec's event loop while the wizard is modal.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            auto* wizard = qobject_cast<wStartWizard*>(dialog);
            QTimer::singleShot(0, dialog, [&, wizard] {
                // Page 5 holds bOpenCampaigns.
                wizard->showPage(5);
                wizard->bOpenCampaigns->click();
                wCampaignList* list = app->m_CampaignList;
                // If the list never shows, stored stays false and the wizard is still closed
                // below, so the test fails instead of hanging in exec.
                if (list && QTest::qWaitForWindowExposed(list)) {
                    list->findChild<QLineEdit*>(QStringLiteral("eCampaign"))->setText(QStringLiteral("1"));
                    auto* orderBy = list->findChild<cShowCalandarButton*>(QStringLiteral("bShowCalendarOrder"));
                    auto* delivery = list->findChild<cShowCalandarButton*>(QStringLiteral("bShowCalendarDelivery"));
                    // The final check expects id 200801, which matches the year and month of the
                    // delivery date, not of the order date.
                    orderBy->SetDate(QDate(2007, 12, 20));
                    delivery->SetDate(QDate(2008, 1, 5));
                    list->CheckForSavable();
                    // A click as the window system delivers it: a modal
                    // window that blocked the list would swallow it.
                    auto* add = list->findChild<QPushButton*>(QStringLiteral("bAdd"));
                    QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {},
                                      add->mapTo(list, add->rect().center()));
                    // Read at once, still inside the wizard's exec, to show the list stored a
                    // campaign while the wizard was open.
                    stored = scalar(QStringLiteral("select count(*) from campaigns")).toInt() == 1;
                }
                // Closing ends exec, whose result becomes the handler's return value.
                wizard->close();
            });
            // exec shows the wizard as modal, the condition under which the click on Add is
            // tested.
            return dialog->exec();
        };
        QVERIFY(app->SetmDataFile(newFile()));
        QVERIFY(stored);
        // Joins the id and order number so a single scalar checks both.
        QCOMPARE(scalar(QStringLiteral("select id||'/'||ordernumber from campaigns")).toString(),
                 QStringLiteral("200801/1"));
    }
};

QTEST_MAIN(StartWizardTest)
#include "tst_startwizard.moc"
