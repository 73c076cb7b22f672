// The invoice editor on a real encrypted data file: line entry and lookup,
// all-or-nothing saving and updating, moves, deliveries and cancelling.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/MenuBars.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceLines.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wInvoices.h"
#include "reports/CStyleGridSort.h"
#include "invoices/wNewInvoice.h"
#include "invoices/wPartialDelivery.h"
#include "invoices/wSaveInvoice.h"
#include "settings/cShowCalandarButton.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;
using Column = InvoiceItemsGrid::Column;

namespace {

// Qt Test cases for wNewInvoice, the invoice editor, run against a data file that is renewed
// before each case. init then seeds three campaigns, one customer and five product rows. Helpers
// insert products by SQL and type a line cell by cell, calling AutoFill, ReadTypedEach and
// AddTotal in the order the grid would. Cases call Save, EditInvoice, DeleteItem,
// MoveItemToNextCampaign or DeliverItem, and read the tables back with count and scalar. A
// ScriptedEnvironment answers the editor's dialogs and collects its messages, and cleanup fails a
// case whose unexpected list is not empty. One case drops it so the editor's own message box
// appears and keys answer it.
qint64 count(const QString& sql)
{
    return scalar(sql).toLongLong();
}

void addProduct(qint64 code, const QString& brochure, int campaign, int page, const QString& description,
                double price)
{
    // Every product gets shade Red; the price is written through SqlDecimal.
    execute(QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) values "
                           "(%1,'%2',%3,%4,'%5','Red',%6)")
                .arg(code)
                .arg(brochure)
                .arg(campaign)
                .arg(page)
                .arg(description)
                .arg(kovoAccCommonSQL::SqlDecimal(price)));
}

// Types a line as the user would end it: code looked up, then quantity
// and, when given, the unit price.
void typeLine(wNewInvoice& editor, int row, const QString& code, const QString& qty,
              const QString& each = QString())
{
    InvoiceItemsGrid* grid = editor.lbItems;
    // Rows are appended until the row exists, so a case may type straight into row 2 of a one-row
    // grid.
    while (grid->rowCount() <= row)
        grid->AppendLine();
    grid->SetText(row, Column::ColumnProdcode, code);
    // The lookup runs before the quantity is set. It fills description, brochure, campaign and
    // price from the product table.
    editor.AutoFill(row);
    grid->SetText(row, Column::ColumnQty, qty);
    if (!each.isEmpty()) {
        grid->SetText(row, Column::ColumnEach, each);
        // A typed price is read only when one is given; otherwise the price found by the lookup
        // stays.
        grid->ReadTypedEach(row);
    }
    // AddTotal comes last so the total uses the final quantity and price, for example 2 × 12.50 =
    // 25.00.
    editor.AddTotal(row);
}

} // namespace

class InvoiceEditorTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("invoiceeditor.kdf")};
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Id of Alice, added again in every init.
    qint64 m_Customer = 0;

    qint64 invoices() { return count(QStringLiteral("select count(*) from invoices")); }
    qint64 items() { return count(QStringLiteral("select count(*) from invoiceitems")); }

    // A new invoice for the customer in the current campaign (2008-01).
    std::unique_ptr<wNewInvoice> newEditor()
    {
        // mCustID is set before UpdateCustomerDetails so the editor shows Alice; nothing is stored
        // until Save.
        auto editor = std::make_unique<wNewInvoice>(*App::DataSource());
        editor->mCustID = static_cast<qint32>(m_Customer);
        editor->UpdateCustomerDetails();
        return editor;
    }

private slots:
    void initTestCase()
    {
        // Australian English by default, so amounts read 1,260.00. amountsAreParsedOnce switches
        // locale and restores this one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        // Campaign 2007-18 ends in 2007, while 2008-01 and 2008-02 run in 2030. The editor lists
        // two campaigns and selects 2008-01.
        addCampaign(200718, 1, QDate(2007, 12, 1), QDate(2007, 12, 10));
        addCampaign(200801, 1, QDate(2030, 1, 10), QDate(2030, 1, 20));
        addCampaign(200802, 1, QDate(2030, 2, 10), QDate(2030, 2, 20));
        m_Customer = addCustomer(QStringLiteral("Alice"));
        // Code 1234 exists in two brochures of 2008-01, KC at 12.50 and WB at 3.00, for the lookup
        // and loading cases.
        addProduct(1234, QStringLiteral("KC"), 200801, 4, QStringLiteral("Lipstick"), 12.5);
        addProduct(1234, QStringLiteral("WB"), 200801, 40, QStringLiteral("Lip balm"), 3.0);
        addProduct(555, QStringLiteral("KC"), 200718, 9, QStringLiteral("Old soap"), 2.0);
        addProduct(777, QStringLiteral("CL"), 200801, 12, QStringLiteral("Brush"), 1234.5);
        // The product of the fixtures' items.
        addProduct(12345, QStringLiteral("KC"), 200801, 2, QStringLiteral("Soap"), 1.0);
    }

    void cleanup()
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_Env)
            QVERIFY2(m_Env->unexpected.isEmpty(), qPrintable(m_Env->unexpected.join(QLatin1Char('\n'))));
        m_Env.reset();
    }

    void opensForANewInvoice()
    {
        auto editor = newEditor();
        QCOMPARE(editor->windowTitle(), QStringLiteral("New Invoice"));
        QCOMPARE(editor->bSave->text(), QStringLiteral("&Save"));
        QCOMPARE(editor->mCampaign->count(), 2);
        QCOMPARE(editor->selectedCampaign(), 200801);
        QCOMPARE(editor->stServiceCharge->text(), QStringLiteral("0.50"));
        QCOMPARE(editor->stCustomer->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Alice"));
        QCOMPARE(editor->lbItems->rowCount(), 1);
        // The delivery date defaults to 2030-01-22, two days after the end date init gave 2008-01.
        QCOMPARE(editor->bShowCalendar->SelectedDate(), QDate(2030, 1, 22));
        QVERIFY(!editor->m_IsModified);
        // The editor carries the menu bar named Minimal. FileQuit is disabled there and in
        // wPartialDelivery too.
        QVERIFY(editor->findChild<QMenuBar*>(QStringLiteral("Minimal")));
        QVERIFY(!Commands::IsEnabled(editor.get(), QStringLiteral("FileQuit")));
        wPartialDelivery partial(*App::DataSource());
        QVERIFY(!Commands::IsEnabled(&partial, QStringLiteral("FileQuit")));
    }

    void savesANewInvoice()
    {
        auto editor = newEditor();
        typeLine(*editor, 0, QStringLiteral("1234"), QStringLiteral("2"));
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Lipstick"));
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnBrochure), QStringLiteral("KC"));
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnCampaign), QStringLiteral("01"));
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnTotal), QStringLiteral("25.00"));
        // The last line typed but not left is saved too.
        typeLine(*editor, 1, QStringLiteral("777"), QStringLiteral("1"));
        // 1,260.00 is the lines, 25.00 + 1,234.50, plus the 0.50 service charge; the stored line
        // totals sum to 1259.5 without it.
        QCOMPARE(editor->stTotal->text(), QStringLiteral("1,260.00"));
        QCOMPARE(editor->stItemCount->text(), QStringLiteral("2"));
        editor->eNotes->setPlainText(QStringLiteral("Leave at Jo's\nback door"));
        QVERIFY(editor->Save());
        QVERIFY(editor->m_InvoiceID > 0);
        QCOMPARE(invoices(), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where invid=%1").arg(editor->m_InvoiceID)), 2);
        QCOMPARE(scalar(QStringLiteral("select sum(ttlprice) from invoiceitems")).toDouble(), 1259.5);
        QCOMPARE(scalar(QStringLiteral("select campaign||'/'||ordernumber||'/'||custid from invoices")).toString(),
                 QStringLiteral("200801/1/%1").arg(m_Customer));
        // Notes are stored escaped; UnEscapeString gives back the apostrophe and the newline as
        // typed.
        QCOMPARE(ZRDataSource::UnEscapeString(scalar(QStringLiteral("select deliverynotes from invoices")).toString()),
                 QStringLiteral("Leave at Jo's\nback door"));
        QCOMPARE(scalar(QStringLiteral("select deliverydue from invoices")).toString(), QStringLiteral("2030-01-22"));
        QVERIFY(!editor->m_IsModified);
    }

    void saveIsAllOrNothing_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("selectedLine");
        // Fault 0 types the unknown code 9999 on the third line; 1 and 2 break the insert or the
        // commit; 3 and 4 type a quantity or a price that is not a number. A selectedLine of -1
        // skips the selection check.
        QTest::newRow("unknown product on line 3") << 0 << wNewInvoice::kNoProduct << 2;
        QTest::newRow("trigger aborts the third item") << 1 << wNewInvoice::kErrorSaving << -1;
        QTest::newRow("refused commit") << 2 << wNewInvoice::kErrorSaving << -1;
        QTest::newRow("quantity not a number") << 3 << wNewInvoice::kErrorSaving << 2;
        QTest::newRow("price not an amount") << 4 << wNewInvoice::kErrorSaving << 2;
    }

    void saveIsAllOrNothing()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(int, selectedLine);
        // The trigger fires once the invoice already has two items, so the first two inserts
        // succeed and the third aborts in the middle of the save.
        if (fault == 1)
            execute(QStringLiteral("create trigger third_item before insert on invoiceitems when "
                                   "(select count(*) from invoiceitems where invid=new.invid)=2 begin "
                                   "select raise(abort,'refused'); end"));
        if (fault == 2) {
            execute(QStringLiteral("create table guard_parent (id integer primary key)"));
            // guard_child references an id that guard_parent never holds, and the check is
            // deferred to commit. Every item insert succeeds and only the commit is refused.
            execute(QStringLiteral("create table guard_child (pid integer references guard_parent(id) deferrable "
                                   "initially deferred)"));
            execute(QStringLiteral("create trigger guard_insert after insert on invoiceitems begin insert into "
                                   "guard_child values (1); end"));
        }
        auto editor = newEditor();
        typeLine(*editor, 0, QStringLiteral("1234"), QStringLiteral("1"));
        typeLine(*editor, 1, QStringLiteral("777"), QStringLiteral("1"));
        const QString third = fault == 0 ? QStringLiteral("9999") : QStringLiteral("1234");
        const QString qty = fault == 3 ? QStringLiteral("two") : QStringLiteral("2");
        typeLine(*editor, 2, third, qty, fault == 4 ? QStringLiteral("12.5x") : QString());
        // Save must roll back entirely: no invoice or item rows, m_InvoiceID still 0, and the
        // third line's code still in the grid.
        QVERIFY(!editor->Save());
        QCOMPARE(m_Env->messages, QStringList{message});
        QCOMPARE(invoices(), 0);
        QCOMPARE(items(), 0);
        QCOMPARE(editor->m_InvoiceID, 0);
        QCOMPARE(editor->lbItems->Text(2, Column::ColumnProdcode), third);
        // For faults tied to one line, the editor selects that line, index 2.
        if (selectedLine >= 0)
            QCOMPARE(editor->selectedLine(), selectedLine);
    }

    void noCustomerStoresNothing()
    {
        wNewInvoice editor(*App::DataSource());
        typeLine(editor, 0, QStringLiteral("1234"), QStringLiteral("1"));
        // Save asks for the customer first; the chooser is left without one.
        m_Env->modalHandlers << [](QDialog* dialog) {
            return dialog->inherits("wSelectCustomer") ? int(QDialog::Rejected) : -1;
        };
        QVERIFY(!editor.Save());
        // The handler was used up, so Save really did open the customer chooser.
        QVERIFY(m_Env->modalHandlers.isEmpty());
        QCOMPARE(editor.mCustID, 0);
        QCOMPARE(invoices(), 0);
        QCOMPARE(items(), 0);
    }

    void amountsAreParsedOnce_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // The same amount typed in either locale's form must store as 12.5 or 1234.5, read with
        // the default locale.
        QTest::newRow("thousands") << QLocale(QLocale::English, QLocale::Australia) << "1,234.50" << 1234.5;
        QTest::newRow("currency sign") << QLocale(QLocale::English, QLocale::Australia) << "$12.50" << 12.5;
        QTest::newRow("decimal comma") << QLocale(QLocale::German, QLocale::Germany) << "12,50" << 12.5;
        QTest::newRow("decimal comma, thousands") << QLocale(QLocale::German, QLocale::Germany) << "1.234,50" << 1234.5;
    }

    void amountsAreParsedOnce()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QLocale::setDefault(locale);
        auto editor = newEditor();
        typeLine(*editor, 0, QStringLiteral("1234"), QStringLiteral("2"), typed);
        const bool saved = editor->Save();
        // The locale is restored before any check, so a failing comparison cannot leave it German
        // for later cases.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        QVERIFY(saved);
        QCOMPARE(scalar(QStringLiteral("select price from invoiceitems")).toDouble(), stored);
        // ttlprice is the quantity, 2, times the stored price.
        QCOMPARE(scalar(QStringLiteral("select ttlprice from invoiceitems")).toDouble(), 2 * stored);
    }

    void codesAreDigitsOnly()
    {
        auto editor = newEditor();
        // A code with trailing text is not looked up and leaves the description blank; Save then
        // fails with the saving error and stores nothing.
        typeLine(*editor, 0, QStringLiteral("1234 or 1=1"), QStringLiteral("1"), QStringLiteral("2"));
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnDescription), QString());
        QVERIFY(!editor->Save());
        QCOMPARE(m_Env->messages, QStringList{wNewInvoice::kErrorSaving});
        QCOMPARE(items(), 0);
    }

    void specialLineRoundTrip()
    {
        // Inserts a special with id 10000005; AddProduct then takes that id as a line code.
        execute(QStringLiteral("insert into specials (id,description,shade,pagestart,price) values "
                               "(10000005,'Two for one','Any','14',9.95)"));
        auto editor = newEditor();
        // With the auto-quantity preference on, AddProduct fills quantity 1 and a blank row
        // appears below.
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kAutoQuantity), QStringLiteral("true"));
        editor->AddProduct(10000005, 1);
        QCOMPARE(editor->lbItems->Code(0).value_or(0), 10000005);
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Two for one"));
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnQty), QStringLiteral("1"));
        QCOMPARE(editor->lbItems->rowCount(), 2);
        editor->lbItems->SetText(0, Column::ColumnEach, QStringLiteral("9.95"));
        editor->lbItems->ReadTypedEach(0);
        editor->AddTotal(0);
        QVERIFY(editor->Save());
        QCOMPARE(scalar(QStringLiteral("select prodcode from invoiceitems")).toLongLong(), 10000005);

        wNewInvoice reopened(*App::DataSource());
        QVERIFY(reopened.EditInvoice(editor->m_InvoiceID));
        // A special shows no product code; it rides in the cell.
        QCOMPARE(reopened.lbItems->Text(0, Column::ColumnProdcode), QString());
        QCOMPARE(reopened.lbItems->SpecialCode(0), 10000005);
        QCOMPARE(reopened.lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Two for one"));
        QCOMPARE(reopened.lbItems->Text(0, Column::ColumnPage), QStringLiteral("14"));
        // Saving the reopened editor unchanged still leaves one item, not two.
        QVERIFY(reopened.Save());
        QCOMPARE(items(), 1);
    }

    void updateKeepsIdsDeletesAndInserts()
    {
        const qint64 invoice = addInvoice(m_Customer, 200801);
        // Two lines stored directly; the first's id is kept to check that it is updated in place.
        const qint64 first = insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,"
                                                   "price,ttlprice) values (%1,'KC',200801,1,1234,12.5,12.5)")
                                        .arg(invoice));
        insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,"
                                                    "price,ttlprice) values (%1,'CL',200801,1,777,1234.5,1234.5)")
                                         .arg(invoice));
        // The invoice is marked personal, so a line added while editing must take personalorder
        // true.
        QVERIFY(kovoAccCommonSQL::InvoicePersonal(*App::DataSource(), static_cast<qint32>(invoice)));
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Invoice"));
        QCOMPARE(editor.bSave->text(), QStringLiteral("&Update"));
        QCOMPARE(editor.lbItems->rowCount(), 3); // two lines and the blank one
        QCOMPARE(editor.lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Lipstick"));
        QVERIFY(!editor.m_IsModified);

        editor.lbItems->SetText(0, Column::ColumnQty, QStringLiteral("3"));
        editor.AddTotal(0);
        // Clearing the code of row 1 deletes that line at Save.
        editor.lbItems->SetText(1, Column::ColumnProdcode, QString()); // cleared: deleted
        // Row 2 is the blank line, typed as a new item.
        typeLine(editor, 2, QStringLiteral("1234"), QStringLiteral("1"));
        QVERIFY(editor.Save());
        QCOMPARE(count(QStringLiteral("select qty from invoiceitems where id=%1").arg(first)), 3);
        // 3 × 12.5 = 37.5, stored under the same id.
        QCOMPARE(scalar(QStringLiteral("select ttlprice from invoiceitems where id=%1").arg(first)).toDouble(), 37.5);
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where prodcode=777")), 0);
        QCOMPARE(items(), 2);
        // The new line takes the invoice's flags.
        QCOMPARE(scalar(QStringLiteral("select personalorder from invoiceitems where id<>%1").arg(first)).toString(),
                 QStringLiteral("true"));
    }

    // Another program (on a server) changed the invoice after the editor
    // read it: Update stores nothing, the real message says so and the
    // editor shows the invoice as the other program left it; then it saves.
    void updateAfterAnotherProgramsChangeIsRefused()
    {
        m_Env.reset(); // the desktop's own message box, answered by a key
        const qint64 invoice = addInvoice(m_Customer, 200801);
        const qint64 first = insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,"
                                                   "price,ttlprice) values (%1,'KC',200801,1,1234,12.5,12.5)")
                                        .arg(invoice));
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        editor.show();
        // The window must be active for the typed keys and the Alt+U shortcut to reach it.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.eNotes->setFocus();
        QTest::keyClicks(editor.eNotes, QStringLiteral("Ring twice"));
        QVERIFY(editor.m_IsModified);

        // The other program's write, as a statement of its own.
        execute(QStringLiteral("update invoices set deliverynotes='Leave at the gate' where id=%1").arg(invoice));
        // Quantity goes from 1 to 4 and the total from 12.5 to 50 without the editor's knowledge.
        execute(QStringLiteral("update invoiceitems set qty=4, ttlprice=50 where id=%1").arg(first));
        {
            DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Return}});
            // Alt+U presses the button labelled &Update, which appears while editing.
            QTest::keyClick(editor.eNotes, Qt::Key_U, Qt::AltModifier);
            // Waits until the message box has been shown and answered.
            QTRY_VERIFY(keys.done());
            QVERIFY2(keys.unanswered.isEmpty(), qPrintable(keys.unanswered.join(QLatin1Char('\n'))));
            QCOMPARE(keys.texts, QStringList{wNewInvoice::kChangedElsewhere});
        }
        QCOMPARE(scalar(QStringLiteral("select deliverynotes from invoices where id=%1").arg(invoice)).toString(),
                 QStringLiteral("Leave at the gate"));
        // After the refusal the editor holds the stored notes and quantity and counts as
        // unmodified.
        QCOMPARE(editor.eNotes->toPlainText(), QStringLiteral("Leave at the gate"));
        QCOMPARE(editor.lbItems->Text(0, Column::ColumnQty), QStringLiteral("4"));
        QVERIFY(!editor.m_IsModified);
        QVERIFY(editor.isVisible());

        // Read again, the edit goes through.
        editor.eNotes->setFocus();
        // Ctrl+End moves the cursor to the end so the typing is added after the reloaded notes.
        QTest::keyClick(editor.eNotes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor.eNotes, QStringLiteral(", ring twice"));
        QCOMPARE(editor.eNotes->toPlainText(), QStringLiteral("Leave at the gate, ring twice"));
        QTest::mouseClick(editor.bSave, Qt::LeftButton);
        QCOMPARE(scalar(QStringLiteral("select deliverynotes from invoices where id=%1").arg(invoice)).toString(),
                 QStringLiteral("Leave at the gate, ring twice"));
        // The second Update goes through and keeps the quantity 4 the other program wrote.
        QCOMPARE(count(QStringLiteral("select qty from invoiceitems where id=%1").arg(first)), 4);
    }

    void removedLineGoesWithTheSave()
    {
        const qint64 invoice = addInvoice(m_Customer, 200801);
        addItem(invoice, 5.0);
        addItem(invoice, 6.0);
        {
            wNewInvoice editor(*App::DataSource());
            QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
            editor.lbItems->selectRow(0);
            // DeleteItem removes only the grid row; the stored rows change at Save, so reject
            // leaves both.
            editor.DeleteItem();
            QCOMPARE(editor.lbItems->rowCount(), 2);
            QCOMPARE(items(), 2); // nothing stored before Save
            QVERIFY(editor.m_IsModified);
            editor.reject();
        }
        QCOMPARE(items(), 2);
    }

    void loadsOneLinePerItem()
    {
        // Code 1234 is in two brochures of 2008-01: the line shows its own.
        const qint64 invoice = addInvoice(m_Customer, 200801);
        insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice) values "
                              "(%1,'WB',200801,1,1234,3,3)")
                   .arg(invoice));
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        QCOMPARE(editor.lbItems->rowCount(), 2);
        // The stored WB line shows Lip balm on page 40, not the KC Lipstick that shares the code.
        QCOMPARE(editor.lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Lip balm"));
        QCOMPARE(editor.lbItems->Text(0, Column::ColumnPage), QStringLiteral("40"));
    }

    void readOnlyWhenDelivered_data()
    {
        QTest::addColumn<int>("itemsCount");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("editable");
        QTest::newRow("delivered") << 1 << true << true;
        QTest::newRow("undelivered") << 1 << false << true;
        QTest::newRow("no items") << 0 << false << true;
    }

    void readOnlyWhenDelivered()
    {
        QFETCH(int, itemsCount);
        QFETCH(bool, delivered);
        QFETCH(bool, editable);
        const qint64 invoice = addInvoice(m_Customer, 200801);
        for (int i = 0; i < itemsCount; ++i)
            addItem(invoice, 5.0);
        if (delivered)
            QVERIFY(kovoAccCommonSQL::InvoiceDeliver(*App::DataSource(), static_cast<qint32>(invoice)));
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        // A delivered invoice is read-only whatever the row's editable value: Save is disabled and
        // the delivered label shown.
        const bool expected = delivered ? false : editable;
        QCOMPARE(editor.m_Editable, expected);
        QCOMPARE(editor.bSave->isEnabled(), expected);
        QCOMPARE(editor.stDelivered->isHidden(), expected);
    }

    void lookupCandidates_data()
    {
        QTest::addColumn<int>("invoiceCampaign");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shownCamp");
        // An empty Camp searches the invoice's campaign and then earlier ones, so 555 is found in
        // 2007-18 and shown as 18. Camp 01 keeps 555 from being found; an unknown code leaves Camp
        // empty.
        QTest::newRow("this campaign") << 200801 << "" << "1234" << "Lipstick" << "01";
        QTest::newRow("only in the campaign before") << 200801 << "" << "555" << "Old soap" << "18";
        QTest::newRow("campaign 18 of the year before") << 200801 << "18" << "555" << "Old soap" << "18";
        QTest::newRow("not there") << 200801 << "01" << "555" << "" << "01";
        QTest::newRow("unknown code keeps Camp") << 200801 << "" << "4242" << "" << "";
    }

    void lookupCandidates()
    {
        QFETCH(int, invoiceCampaign);
        QFETCH(QString, camp);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, shownCamp);
        auto editor = newEditor();
        QCOMPARE(editor->selectedCampaign(), invoiceCampaign);
        editor->lbItems->SetText(0, Column::ColumnCampaign, camp);
        editor->lbItems->SetText(0, Column::ColumnProdcode, code);
        editor->AutoFill(0);
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnDescription), description);
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnCampaign), shownCamp);
        // AutoFill marks the editor modified even when nothing is found.
        QVERIFY(editor->m_IsModified);
    }

    void campaignHelpers_data()
    {
        QTest::addColumn<int>("invoice");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("id");
        // A line campaign above the invoice's number comes from the year before (200801 with 26
        // gives 200726); otherwise the invoice's year is kept (200805 with 4 gives 200804).
        QTest::newRow("same year") << 200805 << 4 << 200804;
        QTest::newRow("campaign 1, line 26") << 200801 << 26 << 200726;
        QTest::newRow("campaign 1, line 1") << 200801 << 1 << 200801;
    }

    void campaignHelpers()
    {
        QFETCH(int, invoice);
        QFETCH(int, line);
        QFETCH(int, id);
        QCOMPARE(InvoiceLines::BuildCampaignID(invoice, line), id);
        // The B key: to the campaign before (0 becomes the last of the year), and back.
        QCOMPARE(InvoiceLines::ToggledCampaign(5, false, 5, 18), 4);
        QCOMPARE(InvoiceLines::ToggledCampaign(0, true, 1, 18), 18);
        QCOMPARE(InvoiceLines::ToggledCampaign(4, false, 5, 18), 5);
    }

    void sortKeepsBlankLinesLast()
    {
        auto editor = newEditor();
        typeLine(*editor, 0, QStringLiteral("777"), QStringLiteral("1"));
        typeLine(*editor, 1, QStringLiteral("1234"), QStringLiteral("1"));
        editor->lbItems->AppendLine();
        // In both orders the appended blank line must stay at row 2.
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            editor->lbItems->SortLines(Column::ColumnDescription, order);
            QCOMPARE(editor->lbItems->Text(2, Column::ColumnDescription), QString());
            QVERIFY(editor->lbItems->IsBlank(2));
        }
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Lipstick"));
        // Ascending by Each puts Lipstick at 12.50 before Brush at 1,234.50.
        editor->lbItems->SortLines(Column::ColumnEach, Qt::AscendingOrder);
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Lipstick"));
        // Comparing a priced line with the blank row gives -1, so the blank line sorts last.
        QCOMPARE(editor->lbItems_CompareRows(0, 2, Column::ColumnEach), -1);
    }

    void movesALineToTheNextCampaign()
    {
        // A 2008-02 Lipstick at 13.00 under the same code, as the move's candidate.
        addProduct(1234, QStringLiteral("KC"), 200802, 6, QStringLiteral("Lipstick"), 13.0);
        const qint64 invoice = addInvoice(m_Customer, 200801);
        const qint64 item = insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,"
                                                  "price,ttlprice) values (%1,'KC',200801,2,1234,12.5,25)")
                                       .arg(invoice));
        addItem(invoice, 3.0);
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        editor.lbItems->selectRow(0);
        QVERIFY(editor.MoveItemToNextCampaign());
        // A new invoice in 2008-02 with this invoice's order and delivery date.
        const qint64 target = scalar(QStringLiteral("select id from invoices where campaign=200802")).toLongLong();
        QVERIFY(target > 0);
        QCOMPARE(scalar(QStringLiteral("select invid from invoiceitems where id=%1").arg(item)).toLongLong(), target);
        // The older candidate (2008-01) wins.
        QCOMPARE(scalar(QStringLiteral("select price from invoiceitems where id=%1").arg(item)).toDouble(), 12.5);
        // The moved line leaves the grid; the 3.00 item and the blank line remain.
        QCOMPARE(editor.lbItems->rowCount(), 2);
        QVERIFY(editor.m_IsModified);
    }

    void movesALineWithoutAPrice()
    {
        // The price comes from the next campaign's product.
        addProduct(4321, QStringLiteral("KC"), 200802, 6, QStringLiteral("Lipstick"), 13.0);
        const qint64 invoice = addInvoice(m_Customer, 200801);
        const qint64 item = insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode) "
                                                  "values (%1,'KC',200801,2,4321)")
                                       .arg(invoice));
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        // A line whose code is not in the invoice's campaign shows no price.
        editor.lbItems->SetText(0, Column::ColumnEach, QString());
        editor.lbItems->selectRow(0);
        QVERIFY(editor.MoveItemToNextCampaign());
        // 2 × 13.0 = 26.0, taken from the 2008-02 product.
        QCOMPARE(scalar(QStringLiteral("select price from invoiceitems where id=%1").arg(item)).toDouble(), 13.0);
        QCOMPARE(scalar(QStringLiteral("select ttlprice from invoiceitems where id=%1").arg(item)).toDouble(), 26.0);
    }

    void failedMoveLeavesTheLine()
    {
        // Product 888 exists only in 2007-18, so the line has no candidate in the next campaign
        // and the move fails.
        addProduct(888, QStringLiteral("KC"), 200718, 1, QStringLiteral("Gone"), 4.0);
        const qint64 invoice = addInvoice(m_Customer, 200801);
        insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice) values "
                              "(%1,'KC',200718,1,888,4,4)")
                   .arg(invoice));
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        editor.lbItems->selectRow(0);
        QVERIFY(!editor.MoveItemToNextCampaign());
        QCOMPARE(m_Env->messages, QStringList{QStringLiteral("Can't move item to next campaign")});
        QCOMPARE(editor.lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Gone"));
        // The failed move leaves the line's description and campaign as they were, and no new
        // invoice is created.
        QCOMPARE(editor.lbItems->Text(0, Column::ColumnCampaign), QStringLiteral("18"));
        QCOMPARE(invoices(), 1);
        QVERIFY(editor.Save());
        // count reads the single campaign value: the line keeps 200718.
        QCOMPARE(count(QStringLiteral("select campaign from invoiceitems")), 200718);
    }

    void cancelUndoesDeliveriesOfTheEditor_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancel") << false;
        QTest::newRow("save") << true;
    }

    void cancelUndoesDeliveriesOfTheEditor()
    {
        QFETCH(bool, save);
        const qint64 invoice = addInvoice(m_Customer, 200801);
        const qint64 item = addItem(invoice, 5.0);
        addItem(invoice, 6.0);
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        editor.lbItems->selectRow(0);
        // DeliverItem writes the delivered value at once, before any Save.
        QVERIFY(editor.DeliverItem());
        QVERIFY(!scalar(QStringLiteral("select delivered from invoiceitems where id=%1").arg(item)).isNull());
        if (save)
            QVERIFY(editor.Save());
        else
            editor.bCancel->click();
        // Cancel clears the delivery again; Save keeps it.
        QCOMPARE(scalar(QStringLiteral("select delivered from invoiceitems where id=%1").arg(item)).isNull(), !save);
    }

    void closingWithChangesAsks_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("Save") << int(wSaveInvoice::kSave) << true << qint64(1);
        QTest::newRow("Cancel") << int(wSaveInvoice::kCancel) << false << qint64(0);
        QTest::newRow("Don't Save") << int(wSaveInvoice::kDontSave) << true << qint64(0);
    }

    void closingWithChangesAsks()
    {
        QFETCH(int, option);
        QFETCH(bool, closed);
        QFETCH(qint64, stored);
        auto editor = newEditor();
        editor->show();
        typeLine(*editor, 0, QStringLiteral("1234"), QStringLiteral("1"));
        QString question;
        m_Env->modalHandlers << [&](QDialog* dialog) {
            // The dialog's first label holds the question.
            question = dialog->findChildren<QLabel*>().value(0)->text();
            auto* ask = qobject_cast<wSaveInvoice*>(dialog);
            (option == wSaveInvoice::kSave ? ask->bSave : option == wSaveInvoice::kCancel ? ask->bCancel
                                                                                         : ask->bDontSave)
                ->click();
            // Returns the result the clicked button set on the dialog.
            return dialog->result();
        };
        editor->close();
        QCOMPARE(question, QStringLiteral("Do you want to save the changes to this invoice?"));
        // Cancel keeps the editor open and stores nothing; Don't Save closes it without storing.
        QCOMPARE(editor->isVisible(), !closed);
        QCOMPARE(invoices(), stored);
    }

    void newInvoiceFromTheList_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("customer chosen") << true << qint64(1);
        QTest::newRow("chooser cancelled") << false << qint64(0);
    }

    void newInvoiceFromTheList()
    {
        QFETCH(bool, choose);
        QFETCH(qint64, stored);
        // Picks the first customer, or clears the selection and rejects. With no list or no
        // customers it rejects.
        auto chooser = [choose](QDialog* dialog) {
            auto* customers = dialog->findChild<QTreeWidget*>(QStringLiteral("lbCustomers"));
            if (!customers || customers->topLevelItemCount() == 0)
                return int(QDialog::Rejected);
            if (choose) {
                customers->setCurrentItem(customers->topLevelItem(0));
                return int(QDialog::Accepted);
            }
            customers->clearSelection();
            return int(QDialog::Rejected);
        };
        m_Env->modalHandlers << chooser;
        m_Env->modalHandlers << [&](QDialog* dialog) {
            auto* editor = qobject_cast<wNewInvoice*>(dialog);
            typeLine(*editor, 0, QStringLiteral("1234"), QStringLiteral("1"));
            // With no customer chosen, Save asks again, so the chooser is queued in front to
            // refuse once more. Cancel then closes the editor, which Save left open.
            if (!choose)
                m_Env->modalHandlers.prepend(chooser); // asked again by Save
            editor->bSave->click();
            if (editor->isVisible())
                editor->bCancel->click();
            return dialog->result();
        };
        // NewInvoice opens the chooser and then the editor modally, each answered by the queued
        // handlers.
        wInvoices* list = m_File.app().ShowInvoices();
        list->NewInvoice();
        QCOMPARE(invoices(), stored);
        QCOMPARE(items(), stored);
        QCOMPARE(list->lbInvoices->RowCount(), int(stored));
        // Every handler, including a re-queued chooser, was used.
        QVERIFY(m_Env->modalHandlers.isEmpty());
    }

    void typingMovesThroughTheCells()
    {
        auto editor = newEditor();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        InvoiceItemsGrid* grid = editor->lbItems;
        const QRect code = grid->visualRect(grid->model()->index(0, Column::ColumnProdcode));
        // A click on the code cell opens its line editor, which takes focus.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, code.center());
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        QTest::keyClicks(cell, QStringLiteral("1234"));
        // Typing on the only line keeps a blank line below it.
        QCOMPARE(grid->rowCount(), 2);
        // Tab ends the code cell: the product is looked up and editing moves to Qty.
        QTest::keyClick(cell, Qt::Key_Tab);
        QCOMPARE(grid->Text(0, Column::ColumnDescription), QStringLiteral("Lipstick"));
        QCOMPARE(editor->m_EditCellColumn, int(Column::ColumnQty));
        cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        QTest::keyClicks(cell, QStringLiteral("3"));
        // Return moves from Qty to Each. Tab from Each then totals the line (3 × 12.50 = 37.50)
        // and jumps to the next row's code cell.
        QTest::keyClick(cell, Qt::Key_Return);
        QCOMPARE(editor->m_EditCellColumn, int(Column::ColumnEach));
        cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QTest::keyClick(cell, Qt::Key_Tab);
        QCOMPARE(grid->Text(0, Column::ColumnTotal), QStringLiteral("37.50"));
        QCOMPARE(editor->m_EditCellRow, 1);
        QCOMPARE(editor->m_EditCellColumn, int(Column::ColumnProdcode));
        // Ctrl+S saves with the cell finished first.
        cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(invoices(), 1);
        QCOMPARE(scalar(QStringLiteral("select ttlprice from invoiceitems")).toDouble(), 37.5);
    }
};

QTEST_MAIN(InvoiceEditorTest)
#include "tst_invoiceeditor.moc"
