// The customer form (new and edit) and the customer chooser of invoices.
#include "app/App.h"
#include "customers/NameTypeAhead.h"
#include "customers/wNewCustomer.h"
#include "customers/wSelectCustomer.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "invoices/wNewInvoice.h"
#include "postcodes/wSelectPostcode.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;

namespace {

// Converts the single value that scalar yields for the query into a string, so a check can compare
// one stored column directly with the text typed into the form.
QString text(const QString& sql)
{
    return scalar(sql).toString();
}

// Returns the same single value as an int. The tests also use it to read a customer id, as in
// "select id from customers where name='Zed'", so it serves for ids as well as counts.
int count(const QString& sql)
{
    return scalar(sql).toInt();
}

// Only the locality goes through ZRDataSource::EscapeString, so a name with a quote such as
// "O'Sullivan Beach" still makes a valid insert. pcode and state are placed in the SQL as given,
// so callers must pass plain values.
void addPostcode(const QString& pcode, const QString& locality, const QString& state)
{
    execute(QStringLiteral("insert into postcodes (pcode,locality,state,comments) values ('%1','%2','%3','')")
                .arg(pcode, ZRDataSource::EscapeString(locality), state));
}

// Collects the text of every item in the combo box in index order, so a test can compare the whole
// menu with one QStringList.
QStringList menuEntries(const QComboBox* menu)
{
    QStringList entries;
    for (int i = 0; i < menu->count(); ++i)
        entries << menu->itemText(i);
    return entries;
}

// Reads the ColumnName text of each top-level row in display order. The filtering and sorting
// checks compare these names as joined strings.
QStringList listedNames(const wSelectCustomer& chooser)
{
    QStringList names;
    for (int i = 0; i < chooser.lbCustomers->topLevelItemCount(); ++i)
        names << chooser.lbCustomers->topLevelItem(i)->text(wSelectCustomer::ColumnName);
    return names;
}

// A modal handler that fills the new-customer form with a name and saves it
// with the given button.
ScriptedEnvironment::DialogHandler saveCustomer(const QString& name, const char* button = "bSave")
{
    // name and button are captured by value because the handler runs later, when the environment
    // shows a modal dialog. Any dialog that is not a wNewCustomer is rejected untouched. After the
    // named button is clicked, the form's own result is returned. findChild looks the button up by
    // object name, so the name passed must match a child's objectName.
    return [name, button](QDialog* dialog) {
        auto* form = qobject_cast<wNewCustomer*>(dialog);
        if (!form)
            return int(QDialog::Rejected);
        form->eName->setText(name);
        form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        return form->result();
    };
}

} // namespace

// Each test runs against a freshly renewed data file and a new ScriptedEnvironment. The tests
// script dialogs through modalHandlers, one handler per modal dialog in queue order, and read
// shown messages from m_Env->messages. cleanup fails any test that leaves entries in
// m_Env->unexpected.
class TestCustomerForm : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("customerform.kdf")};
    // Held through a pointer so that each test gets a new environment, with empty queues and
    // messages, and cleanup can destroy it before the next init.
    std::unique_ptr<ScriptedEnvironment> m_Env;

private slots:
    void init()
    {
        // If the data file cannot be renewed, the test stops here, before any form touches it.
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // Checked before the reset, while the environment that collected the entries still exists.
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // An empty message means the save must succeed. Otherwise it is the one message the form must
    // show, and nothing may be stored. "ann@example" lacks a full stop and "ann.example.com" lacks
    // an at sign, so both are refused. "ann.smith@example", with the full stop before the at sign,
    // passes, which shows that the check is not tied to their order. The quote, semicolon and
    // non-ASCII rows must be stored and read back verbatim.
    void saveCases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "Ann Smith" << "" << "" << "";
        QTest::newRow("empty name") << "" << "" << "" << wNewCustomer::kNameMissing;
        QTest::newRow("blank name") << "   " << "" << "" << wNewCustomer::kNameMissing;
        QTest::newRow("at sign only") << "Ann" << "ann@example" << "" << wNewCustomer::kEmailInvalid;
        QTest::newRow("full stop only") << "Ann" << "ann.example.com" << "" << wNewCustomer::kEmailInvalid;
        QTest::newRow("both, any order") << "Ann" << "ann.smith@example" << "" << "";
        QTest::newRow("quote") << "Mary O'Brien" << "o'brien@example.com" << "Mind the dog's bowl" << "";
        QTest::newRow("multi-line notes") << "Ann" << "" << "Back door\nRing twice\n\nThanks" << "";
        QTest::newRow("non-ASCII letters") << "Zoë Ørsted-Łukasz" << "zoë@exämple.com" << "Über café" << "";
        QTest::newRow("quote and semicolon") << "x'); delete from customers; --" << "" << "" << "";
    }

    void saveCases()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, notes);
        QFETCH(QString, message);
        // The existing customer makes the count 2 after a save and 1 after a refusal, so a row
        // that was wrongly inserted or lost would show.
        addCustomer(QStringLiteral("Already There"));
        // The spy must see exactly one customerListChanged per successful save and none when the
        // save is refused.
        QSignalSpy refreshed(&m_File.app(), &App::customerListChanged);

        wNewCustomer form(*App::DataSource());
        form.SetForNew();
        form.eName->setText(name);
        form.eStNum->setText(QStringLiteral("12"));
        form.eStName->setText(QStringLiteral("O'Connell St"));
        form.eeMail->setText(email);
        form.eDelNotes->setPlainText(notes);
        // SaveCustomer returns the outcome directly. On refusal, the message has already gone
        // through the environment, as the next checks show.
        const bool saved = form.SaveCustomer();

        QCOMPARE(saved, message.isEmpty());
        QCOMPARE(m_Env->messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(count("select count(*) from customers"), saved ? 2 : 1);
        QCOMPARE(refreshed.count(), saved ? 1 : 0);
        QCOMPARE(form.LastInsertedID() > 0, saved);
        // The typed name stays in the field whether or not the save went through.
        QCOMPARE(form.eName->text(), name); // nothing typed is lost
        if (!saved)
            return;
        const qint64 id = form.LastInsertedID();
        const QString where = QStringLiteral(" from customers where id=%1").arg(id);
        QCOMPARE(text("select name" + where), name);
        QCOMPARE(text("select stname" + where), QStringLiteral("O'Connell St"));
        QCOMPARE(text("select email" + where), email);
        // active is stored as the text 'true' on a new customer.
        QCOMPARE(text("select active" + where), QStringLiteral("true"));
        // A new customer's state defaults to the kovoOptions::RepState value.
        QCOMPARE(text("select state" + where), kovoOptions::RepState(*App::DataSource()));
        // created begins with today's ISO date followed by a space, so a time part follows the
        // date.
        QVERIFY(text("select created" + where)
                    .startsWith(QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ')));
        // Line breaks in the notes are stored as '|'. For example, "Back door\nRing
        // twice\n\nThanks" is stored as "Back door|Ring twice||Thanks", and the edit form below
        // turns them back into line breaks.
        QString stored = notes;
        stored.replace(QLatin1Char('\n'), QLatin1Char('|'));
        QCOMPARE(text("select delnotes" + where), stored);

        // Read back by the edit form exactly as typed.
        wNewCustomer edit(*App::DataSource());
        // In edit mode the title reads "Edit Customer", Save and Again is disabled and Save stays
        // enabled.
        edit.SetForEdit(id);
        QCOMPARE(edit.windowTitle(), QStringLiteral("Edit Customer"));
        QCOMPARE(edit.eName->text(), name);
        QCOMPARE(edit.eeMail->text(), email);
        QCOMPARE(edit.eDelNotes->toPlainText(), notes);
        QVERIFY(!edit.bSaveAgain->isEnabled());
        QVERIFY(edit.bSave->isEnabled());
    }

    void editUpdatesTheSameCustomer()
    {
        // In edit mode a save updates the row with this id. No second row appears, and
        // LastInsertedID stays 0 because nothing was inserted.
        const qint64 id = addCustomer(QStringLiteral("Ann"));
        wNewCustomer form(*App::DataSource());
        form.SetForEdit(id);
        form.eName->setText(QStringLiteral("Ann Smith"));
        form.ePhone1->setText(QStringLiteral("8391 0000"));
        QVERIFY(form.SaveCustomer());
        QCOMPARE(count("select count(*) from customers"), 1);
        QCOMPARE(text(QStringLiteral("select name||'/'||phone1 from customers where id=%1").arg(id)),
                 QStringLiteral("Ann Smith/8391 0000"));
        QCOMPARE(form.LastInsertedID(), 0);
    }

    // Another program (on a server) changed the customer after the form
    // read it: nothing typed here is stored over it, the form says so and
    // shows the customer as it is now; saved again, the edit goes through.
    void editOfACustomerChangedElsewhereIsRefused()
    {
        // The direct update between SetForEdit and the click stands in for another program.
        // keyClicks types through the widget as real input, so the typed phone is a genuine
        // pending edit.
        const qint64 id = addCustomer(QStringLiteral("Ann"));
        wNewCustomer form(*App::DataSource());
        form.SetForEdit(id);
        form.ePhone1->setFocus();
        QTest::keyClicks(form.ePhone1, QStringLiteral("8391 0000"));
        execute(QStringLiteral("update customers set name='Ann Smith', phone2='0400 111 222' where id=%1").arg(id));
        QTest::mouseClick(form.bSave, Qt::LeftButton);
        // After the refusal, the form reloads the row: the name shows the other program's value
        // and the typed phone1 is dropped. coalesce is needed in the query because phone1 is still
        // null.
        QCOMPARE(m_Env->messages, QStringList{wNewCustomer::kChangedElsewhere});
        QCOMPARE(text(QStringLiteral("select name||'/'||coalesce(phone1,'')||'/'||phone2 from customers where id=%1").arg(id)),
                 QStringLiteral("Ann Smith//0400 111 222"));
        QCOMPARE(form.eName->text(), QStringLiteral("Ann Smith"));
        QCOMPARE(form.ePhone1->text(), QString());

        // Once the form holds the current row, the same edit typed again is stored and keeps the
        // other program's name and phone2.
        QTest::keyClicks(form.ePhone1, QStringLiteral("8391 0000"));
        QVERIFY(form.SaveCustomer());
        QCOMPARE(text(QStringLiteral("select name||'/'||phone1||'/'||phone2 from customers where id=%1").arg(id)),
                 QStringLiteral("Ann Smith/8391 0000/0400 111 222"));
    }

    void editOfAMissingCustomerSavesNothing()
    {
        // 4711 does not exist in the empty table. mCustID keeps the id, but both save buttons are
        // disabled, so the click does nothing and no row is inserted.
        wNewCustomer form(*App::DataSource());
        form.SetForEdit(4711);
        QCOMPARE(form.mCustID, 4711);
        QVERIFY(!form.bSave->isEnabled());
        QVERIFY(!form.bSaveAgain->isEnabled());
        form.eName->setText(QStringLiteral("Somebody"));
        form.bSave->click();
        QCOMPARE(count("select count(*) from customers"), 0);
    }

    void failedWriteIsReportedAndRolledBack()
    {
        // The trigger aborts every insert into customers, so the save must fail.
        execute(QStringLiteral("create trigger refuse before insert on customers "
                               "begin select raise(abort,'refused'); end"));
        wNewCustomer form(*App::DataSource());
        form.SetForNew();
        form.eName->setText(QStringLiteral("Ann"));
        // On failure the form shows kSaveError, LastInsertedID stays 0, no partial row remains and
        // the typed name is kept.
        QVERIFY(!form.SaveCustomer());
        QCOMPARE(m_Env->messages, QStringList{wNewCustomer::kSaveError});
        QCOMPARE(form.LastInsertedID(), 0);
        QCOMPARE(count("select count(*) from customers"), 0);
        QCOMPARE(form.eName->text(), QStringLiteral("Ann"));
    }

    // openOrders are the campaign orders dated ahead of today, and stored is the customer's
    // defaultorder. With none open, the menu holds only "1". With 1 and 2 open, a stored 5 shows
    // "2" and a stored 0 shows "1". A stored value that is offered, such as 2 of 1, 2 and 3, is
    // selected as is.
    void defaultOrderOptions_data()
    {
        QTest::addColumn<QList<int>>("openOrders");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("selected");
        QTest::newRow("none open") << QList<int>{} << 3 << QStringList{"1"} << "1";
        QTest::newRow("offered") << QList<int>{1, 2, 3} << 2 << QStringList{"1", "2", "3"} << "2";
        QTest::newRow("not offered") << QList<int>{1, 2} << 5 << QStringList{"1", "2"} << "2";
        QTest::newRow("0 is the option") << QList<int>{1, 2} << 0 << QStringList{"1", "2"} << "1";
    }

    void defaultOrderOptions()
    {
        QFETCH(QList<int>, openOrders);
        QFETCH(int, stored);
        QFETCH(QStringList, entries);
        QFETCH(QString, selected);
        const QDate ahead = QDate::currentDate().addDays(10);
        // Each open order gets a campaign dated some days past today, so every one of them counts
        // as open.
        for (int order : openOrders)
            addCampaign(209901, order, ahead.addDays(order));
        addCampaign(200001, 9, QDate(2000, 1, 10)); // long past: never offered
        // The row is inserted directly so that defaultorder can hold values the form would not
        // write, such as 0 or 5.
        const qint64 id = insert(
            QStringLiteral("insert into customers (name,active,defaultorder) values ('Ann','true',%1)").arg(stored));
        wNewCustomer form(*App::DataSource());
        form.SetForEdit(id);
        QCOMPARE(menuEntries(form.mDefaultOrder), entries);
        QCOMPARE(form.mDefaultOrder->currentText(), selected);
        // Saving writes the shown selection back, so a stored 5 becomes 2 in the "not offered"
        // case.
        QVERIFY(form.SaveCustomer());
        QCOMPARE(text(QStringLiteral("select defaultorder from customers where id=%1").arg(id)), selected);
    }

    void lookupOneMatch()
    {
        // Two postcodes, one with a quote in its locality, give a lookup exactly one match each
        // time.
        addPostcode("5251", "Mount Barker", "SA");
        addPostcode("5166", "O'Sullivan Beach", "SA");
        wNewCustomer form(*App::DataSource());
        form.SetForNew();
        // The lowercase, partial "mount bark" finds "Mount Barker". FindPcode then replaces the
        // suburb with the stored spelling and fills in the state and postcode.
        form.eSuburb->setText(QStringLiteral("mount bark"));
        form.FindPcode();
        QCOMPARE(form.eSuburb->text() + "|" + form.eState->text() + "|" + form.ePostcode->text(),
                 QStringLiteral("Mount Barker|SA|5251"));

        // A quote in the suburb is looked up as typed.
        form.eSuburb->setText(QStringLiteral("o'sull"));
        // The postcode is cleared so that the second check shows a value filled in by this lookup.
        form.ePostcode->clear();
        form.FindPcode();
        QCOMPARE(form.eSuburb->text() + "|" + form.ePostcode->text(), QStringLiteral("O'Sullivan Beach|5166"));

        // Shortening the suburb below three characters empties the postcode.
        form.eSuburb->setText(QStringLiteral("O'"));
        // This happens on the text change alone, without calling FindPcode.
        QCOMPARE(form.ePostcode->text(), QString());
    }

    void lookupSeveralMatchesKeepsTheFormUp()
    {
        // One locality in two states. With eState cleared, both rows are candidates, so FindPcode
        // must ask which one.
        addPostcode("5251", "Mount Barker", "SA");
        addPostcode("6324", "Mount Barker", "WA");
        wNewCustomer form(*App::DataSource());
        form.SetForNew();
        form.show();
        form.eSuburb->setText(QStringLiteral("Mount Barker"));
        form.eState->clear();
        bool formShown = false;
        // The handler runs while the postcode chooser is modal. It records whether the customer
        // form is still visible and selects the row whose StateColumn is "WA" before pressing
        // Select.
        m_Env->modalHandlers.enqueue([&](QDialog* dialog) {
            auto* lookup = qobject_cast<wSelectPostcode*>(dialog);
            formShown = form.isVisible();
            for (int i = 0; i < lookup->rowCount(); ++i)
                if (lookup->lbPostcodes->topLevelItem(i)->text(wSelectPostcode::StateColumn) == "WA")
                    lookup->lbPostcodes->setCurrentItem(lookup->lbPostcodes->topLevelItem(i));
            lookup->bSelect->click();
            return lookup->result();
        });
        form.FindPcode();
        QVERIFY(formShown);
        // The chosen row fills both the state and the postcode.
        QCOMPARE(form.eState->text() + "|" + form.ePostcode->text(), QStringLiteral("WA|6324"));
    }

    void runAndClose_data()
    {
        // Each row names one way of closing the form. All four must behave the same.
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Close command") << "command";
    }

    void runAndClose()
    {
        QFETCH(QString, how);
        wNewCustomer form(*App::DataSource());
        // static_cast is used because the only modal dialog expected here is the form itself. A
        // name is typed first, so that closing demonstrably discards input.
        m_Env->modalHandlers.enqueue([how](QDialog* dialog) {
            auto* form = static_cast<wNewCustomer*>(dialog);
            form->show();
            form->eName->setText(QStringLiteral("Never Saved"));
            if (how == "cancel")
                form->bCancel->click();
            else if (how == "close")
                form->close();
            else if (how == "escape")
                QTest::keyClick(form, Qt::Key_Escape);
            else
                form->_FileClose_Action();
            return form->result();
        });
        // Every way out rejects the form, sets mHasCancelled, leaves mCustID at -1 and writes no
        // row.
        QCOMPARE(form.Run(), int(QDialog::Rejected));
        QVERIFY(form.mHasCancelled);
        QCOMPARE(form.mCustID, -1);
        QCOMPARE(count("select count(*) from customers"), 0);
    }

    void formHasTheShortBarAndItsTitle()
    {
        wNewCustomer form(*App::DataSource());
        // The handler inspects the form while Run shows it. Returning Accepted signals that a
        // setting was wrong, which makes the comparison with Rejected below fail.
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            auto* form = static_cast<wNewCustomer*>(dialog);
            // Opening set it up for a new customer.
            if (form->mCustID != 0 || form->windowTitle() != "New Customer" || !form->bSaveAgain->isEnabled()
                || form->eState->text() != kovoOptions::RepState(*App::DataSource()))
                return int(QDialog::Accepted); // noticed below
            return int(QDialog::Rejected);
        });
        QCOMPARE(form.Run(), int(QDialog::Rejected));
        QVERIFY(form.findChild<QMenuBar*>(QStringLiteral("Minimal")));
        // "&&" shows a literal ampersand and "&A" gives the button its Alt+A mnemonic.
        QCOMPARE(form.bSaveAgain->text(), QStringLiteral("Save && &Again"));
    }

    void fileNewCustomerCommand()
    {
        // The menu command opens the form modally, and this handler fills it in and presses Save.
        m_Env->modalHandlers.enqueue(saveCustomer(QStringLiteral("From The Menu")));
        m_File.app()._FileNewCustomer_Action();
        QCOMPARE(text("select name from customers"), QStringLiteral("From The Menu"));
    }

    // --- The chooser

    void chooserFilterPreference_data()
    {
        // Only "1" and "2" select another entry. An empty value, a non-number, "3" and "-1" all
        // fall back to Active, the first entry.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing stored") << "" << "Active";
        QTest::newRow("not a number") << "abc" << "Active";
        QTest::newRow("too large") << "3" << "Active";
        QTest::newRow("negative") << "-1" << "Active";
        QTest::newRow("inactive") << "1" << "Inactive";
        QTest::newRow("all") << "2" << "All";
    }

    void chooserFilterPreference()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // UpdateFilterList reads this cwfo preference of wSelectCustomer.
        App::Prefs().WinSetPref("wSelectCustomer", "cwfo", stored);
        wSelectCustomer chooser(*App::DataSource());
        chooser.UpdateFilterList();
        QCOMPARE(menuEntries(chooser.pFilterList), (QStringList{"Active", "Inactive", "All"}));
        QCOMPARE(chooser.pFilterList->currentText(), shown);
    }

    void chooserFiltersAndRemembers()
    {
        // active is given as SQL literals, so Dan's row has null, which is neither 'true' nor
        // 'false'.
        addCustomer(QStringLiteral("bob"), "'true'");
        addCustomer(QStringLiteral("Alice"), "'true'");
        addCustomer(QStringLiteral("Carol"), "'false'");
        addCustomer(QStringLiteral("Dan"), "null");
        App::Prefs().WinSetPref("wSelectCustomer", "cwfo", "0");
        wSelectCustomer chooser(*App::DataSource());
        QStringList seen;
        // Each setCurrentIndex refreshes the list at once. Active shows Alice before bob, so the
        // order ignores letter case. Dan, with a null active, shows only under All.
        m_Env->modalHandlers.enqueue([&](QDialog*) {
            seen << listedNames(chooser).join(',');
            chooser.pFilterList->setCurrentIndex(1);
            seen << listedNames(chooser).join(',');
            chooser.pFilterList->setCurrentIndex(2);
            seen << listedNames(chooser).join(',');
            chooser.bCancel->click();
            return chooser.result();
        });
        chooser.Run();
        QCOMPARE(seen, (QStringList{"Alice,bob", "Carol", "Alice,bob,Carol,Dan"}));
        // The last filter chosen is written back to cwfo as "2". Cancelling leaves no row
        // selected.
        QCOMPARE(App::Prefs().WinGetPref("wSelectCustomer", "cwfo"), QStringLiteral("2"));
        QCOMPARE(chooser.SelectedRow(), -1);
    }

    void chooserChoosesTheSelectedRow()
    {
        // Choose stays disabled until a row is current. Column 0 of a row holds the customer id,
        // and SelectedCustomerID returns the id of the chosen row.
        addCustomer(QStringLiteral("Alice"));
        const qint64 bob = addCustomer(QStringLiteral("Bob"));
        wSelectCustomer chooser(*App::DataSource());
        bool enabledBefore = true;
        m_Env->modalHandlers.enqueue([&](QDialog*) {
            enabledBefore = chooser.bChoose->isEnabled();
            chooser.lbCustomers->setCurrentItem(chooser.lbCustomers->topLevelItem(1));
            if (chooser.bChoose->isEnabled())
                chooser.bChoose->click();
            return chooser.result();
        });
        QCOMPARE(chooser.Run(), int(QDialog::Accepted));
        QVERIFY(!enabledBefore);
        QCOMPARE(chooser.SelectedRow(), 1);
        QCOMPARE(chooser.lbCustomers->topLevelItem(1)->text(0), QString::number(bob));
        QCOMPARE(chooser.SelectedCustomerID(), bob);
    }

    // A pasted page stops at the field's end, where the user sees it.
    void aLongPasteIsCutWhereTheUserSeesIt()
    {
        // The window must be active before the Ctrl+V shortcut reaches the field.
        wNewCustomer form(*App::DataSource());
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QApplication::clipboard()->setText(QString(100000, QLatin1Char('x')));
        form.eName->setFocus();
        QTest::keyClick(form.eName, Qt::Key_V, Qt::ControlModifier);
        // A 100000-character paste leaves exactly 100 characters in the name field.
        QCOMPARE(form.eName->text().size(), 100);
    }

    // Choose is the default button: Return in the list chooses its row.
    void chooserReturnChoosesTheRow()
    {
        // End moves to the last row, Bob, and Return presses the default Choose button, which
        // accepts the chooser.
        addCustomer(QStringLiteral("Alice"));
        const qint64 bob = addCustomer(QStringLiteral("Bob"));
        wSelectCustomer chooser(*App::DataSource());
        m_Env->modalHandlers.enqueue([&](QDialog*) {
            chooser.show();
            chooser.lbCustomers->setFocus();
            QTest::keyClick(chooser.lbCustomers, Qt::Key_End);
            QTest::keyClick(chooser.lbCustomers, Qt::Key_Return);
            return chooser.result();
        });
        QCOMPARE(chooser.Run(), int(QDialog::Accepted));
        QCOMPARE(chooser.SelectedCustomerID(), bob);
    }

    void chooserCancelChoosesNothing()
    {
        // Escape rejects the chooser even though a row was current: SelectedRow is -1 and
        // SelectedCustomerID is 0.
        addCustomer(QStringLiteral("Alice"));
        wSelectCustomer chooser(*App::DataSource());
        m_Env->modalHandlers.enqueue([&](QDialog*) {
            chooser.show();
            chooser.lbCustomers->setCurrentItem(chooser.lbCustomers->topLevelItem(0));
            QTest::keyClick(&chooser, Qt::Key_Escape);
            return chooser.result();
        });
        chooser.Run();
        QCOMPARE(chooser.SelectedRow(), -1);
        QCOMPARE(chooser.SelectedCustomerID(), 0);
    }

    void chooserGetsTheLastOfTwoSavedCustomers()
    {
        // The chooser's handler opens the new-customer form, and the second queued handler then
        // runs for that form, in queue order.
        addCustomer(QStringLiteral("Alice"));
        wSelectCustomer chooser(*App::DataSource());
        m_Env->modalHandlers.enqueue([&](QDialog*) {
            chooser.lbCustomers->setCurrentItem(chooser.lbCustomers->topLevelItem(0));
            chooser.bNewCustomer->click();
            return chooser.result();
        });
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            auto* form = static_cast<wNewCustomer*>(dialog);
            form->eName->setText(QStringLiteral("First New"));
            // Save and Again stores the customer and leaves the form open for the next one. Cancel
            // after two saves still leaves both stored.
            form->bSaveAgain->click();
            form->eName->setText(QStringLiteral("Second New"));
            form->bSaveAgain->click();
            form->bCancel->click();
            return form->result();
        });
        chooser.Run();
        // count reads the id here. The chooser must pick the last saved customer and accept.
        const qint64 second = count("select id from customers where name='Second New'");
        QVERIFY(second > 0);
        QCOMPARE(chooser.SelectedCustomerID(), second);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }

    void chooserGetsNothingAfterAnUnsavedForm()
    {
        // The invoice row is inserted after the customer. The chooser must not treat the most
        // recent insert of another table as a new customer.
        addCustomer(QStringLiteral("Alice"));
        // A row of another table was inserted last: it must not pass for a customer.
        addInvoice(1, 200801);
        wSelectCustomer chooser(*App::DataSource());
        int rowsAfterForm = -1;
        bool chooserDone = true;
        m_Env->modalHandlers.enqueue([&](QDialog*) {
            chooser.bNewCustomer->click();
            // After the form closes unsaved, the list still has one row and the chooser has not
            // accepted.
            rowsAfterForm = chooser.lbCustomers->topLevelItemCount();
            chooserDone = chooser.result() == QDialog::Accepted;
            chooser.bCancel->click();
            return chooser.result();
        });
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            dialog->close(); // the close box, nothing saved
            return dialog->result();
        });
        chooser.Run();
        QCOMPARE(rowsAfterForm, 1);
        QVERIFY(!chooserDone);
        QCOMPARE(chooser.SelectedRow(), -1);
        QCOMPARE(count("select count(*) from customers"), 1);
    }

    void chooserSavedOnceWithSave()
    {
        wSelectCustomer chooser(*App::DataSource());
        m_Env->modalHandlers.enqueue([&](QDialog*) {
            // Ctrl+N in the list opens the new-customer form. Saving with Save makes the chooser
            // select the new row, whose column 1 shows its name.
            QTest::keyClick(chooser.lbCustomers, Qt::Key_N, Qt::ControlModifier);
            return chooser.result();
        });
        m_Env->modalHandlers.enqueue(saveCustomer(QStringLiteral("Zed")));
        chooser.Run();
        QCOMPARE(chooser.SelectedCustomerID(), count("select id from customers where name='Zed'"));
        QCOMPARE(chooser.lbCustomers->topLevelItem(chooser.SelectedRow())->text(1), QStringLiteral("Zed"));
    }

    void typeAheadFind_data()
    {
        // The expected row is an index into the names below. "s" gives Sarah Lee and "sm" gives
        // "Smith, Joan", in any letter case. "q" matches no name and gives row 2, the first name
        // after it. "qz" and "z" give -1.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::newRow("s") << "s" << 2;
        QTest::newRow("sm") << "sm" << 3;
        QTest::newRow("SM any case") << "SM" << 3;
        QTest::newRow("m") << "m" << 1;
        QTest::newRow("q: the next letter") << "q" << 2;
        QTest::newRow("qz: nothing") << "qz" << -1;
        QTest::newRow("z: nothing later") << "z" << -1;
        QTest::newRow("a") << "a" << 0;
    }

    void typeAheadFind()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        const QStringList names = {"Anna Best", "mary Jones", "Sarah Lee", "Smith, Joan", "Tom Ward"};
        QCOMPARE(NameTypeAhead::Find(names, typed), row);
    }

    void typeAheadPauses()
    {
        // The second argument is the time of the key. A key 800000 later extends the prefix to
        // "sm", and one 1000001 later starts a new prefix.
        NameTypeAhead typeAhead;
        QCOMPARE(typeAhead.Add("s", 1000000), QStringLiteral("s"));
        QCOMPARE(typeAhead.Add("m", 1800000), QStringLiteral("sm"));
        QCOMPARE(typeAhead.Add("m", 2800001), QStringLiteral("m"));
    }

    void typeAheadInTheChooser()
    {
        // The names are inserted here and listed in name order, so "Smith Joan" is row 3.
        for (const char* name : {"Anna Best", "Mary Jones", "Sarah Lee", "Smith Joan", "Tom Ward"})
            addCustomer(QString::fromLatin1(name));
        wSelectCustomer chooser(*App::DataSource());
        chooser.UpdateFilterList();
        chooser.UpdateCustomerList();
        chooser.lbCustomers->setFocus();
        QTest::keyClick(chooser.lbCustomers, Qt::Key_S);
        QTest::keyClick(chooser.lbCustomers, Qt::Key_M);
        QCOMPARE(chooser.SelectedRow(), 3);
        QVERIFY(chooser.bChoose->isEnabled());
        // After a pause the next letter starts afresh.
        chooser.m_TypeAhead.lastKeyPressedAt -= 2000000;
        QTest::keyClick(chooser.lbCustomers, Qt::Key_Q);
        QCOMPARE(chooser.SelectedRow(), 2); // no q: the first name after it
        QTest::keyClick(chooser.lbCustomers, Qt::Key_Z);
        // An unmatched prefix clears the selection and disables Choose.
        QCOMPARE(chooser.SelectedRow(), -1);
        QVERIFY(!chooser.bChoose->isEnabled());
    }

    void newInvoiceAsksForTheCustomer()
    {
        addCustomer(QStringLiteral("Alice"));
        const qint64 bob = addCustomer(QStringLiteral("Bob"));
        // The first handler chooses Bob in the chooser that the command shows. The second records
        // the customer id given to the invoice editor, 0 if the dialog is not a wNewInvoice, and
        // rejects the editor.
        qint32 editorCustomer = -1;
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            auto* chooser = qobject_cast<wSelectCustomer*>(dialog);
            chooser->lbCustomers->setCurrentItem(chooser->lbCustomers->topLevelItem(1));
            chooser->bChoose->click();
            return chooser->result();
        });
        m_Env->modalHandlers.enqueue([&](QDialog* dialog) {
            auto* editor = qobject_cast<wNewInvoice*>(dialog);
            editorCustomer = editor ? editor->mCustID : 0;
            return int(QDialog::Rejected);
        });
        m_File.app()._FileNewInvoice_Action();
        QCOMPARE(editorCustomer, qint32(bob));
    }

    void chooserKeepsItsRowsWhenTheQueryFails()
    {
        // Renaming the table makes the next query fail. The list keeps its rows and the
        // environment gets "Error getting data".
        addCustomer(QStringLiteral("Alice"));
        wSelectCustomer chooser(*App::DataSource());
        chooser.UpdateFilterList();
        chooser.UpdateCustomerList();
        execute(QStringLiteral("alter table customers rename to customers_gone"));
        chooser.UpdateCustomerList();
        QCOMPARE(listedNames(chooser), QStringList{"Alice"});
        QCOMPARE(m_Env->messages, QStringList{"Error getting data"});
        // The table gets its old name back once the check is done.
        execute(QStringLiteral("alter table customers_gone rename to customers"));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCustomerForm)
#include "tst_customerform.moc"
