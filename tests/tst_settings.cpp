// The preferences window and its three containers: every control to its
// option or preference and back, the commission table, refused input and
// failing writes.
#include "app/App.h"
#include "data/MoneyInput.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "postcodes/wSelectPostcode.h"
#include "settings/CommissionBands.h"
#include "settings/ccComissionRatesEntry.h"
#include "settings/ccProdcodeCampaignOptions.h"
#include "settings/ccRepDetails.h"
#include "settings/wSettings.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AccessKeys.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

namespace {

QString option(const QString& key)
{
    return scalar(QStringLiteral("select data from options where opt='%1'").arg(key)).toString();
}

QString pref(const char* key)
{
    return App::Prefs().GetPref(QString::fromLatin1(key));
}

// The stored bands of a brochure as "low/high/rate" with two decimals.
QStringList bands(const QString& brochure)
{
    QStringList rows;
    RecordSet rs = App::DataSource()->SQLSelect(
        QStringLiteral("select printf('%.2f/%.2f/%.2f',low,high,rate) from commissions where brochure='%1' "
                       "order by low")
            .arg(brochure));
    for (; rs && !rs.atEnd(); rs.moveNext())
        rows << rs.text(0);
    return rows;
}

int startValueSpecials()
{
    return scalar(QStringLiteral("select count(*) from specials where description='Start Value'")).toInt();
}

// Sets a control of the window by its name, as the user would leave it.
void setControl(wSettings& w, const QString& name, const QString& value)
{
    QWidget* control = w.findChild<QWidget*>(name);
    // A missing control fails the test, but QVERIFY2 only returns from this helper, so the caller
    // keeps running with a result that is already marked failed.
    QVERIFY2(control, qPrintable(name));
    // The control's type decides how the value is set. A combo box is set by findText, so a value
    // that is not in its list gives index -1 and clears the selection. A check box is ticked only
    // by the exact text "true". Any other widget type is left unchanged.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(value);
    else if (auto* note = qobject_cast<QPlainTextEdit*>(control))
        note->setPlainText(value);
    else if (auto* menu = qobject_cast<QComboBox*>(control))
        menu->setCurrentIndex(menu->findText(value));
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked(value == QLatin1String("true"));
}

// The reverse of setControl. qobject_cast of a null pointer yields null, so an unknown name falls
// through to "(no control)", and the comparison that uses it fails with readable text instead of
// crashing.
QString controlValue(wSettings& w, const QString& name)
{
    QWidget* control = w.findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* note = qobject_cast<QPlainTextEdit*>(control))
        return note->toPlainText();
    if (auto* menu = qobject_cast<QComboBox*>(control))
        return menu->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("(no control)");
}

QString cell(ccComissionRatesEntry* entry, int row, int column)
{
    // A cell that has no item returns "(none)", which keeps it apart from an item whose text is
    // empty, such as the open top of the highest band.
    QTableWidgetItem* item = entry->lbCommRates->item(row, column);
    return item ? item->text() : QStringLiteral("(none)");
}

void setCell(ccComissionRatesEntry* entry, int row, int column, const QString& text)
{
    // The item is used without a null check, so this is only called on cells that the table has
    // already filled.
    entry->lbCommRates->item(row, column)->setText(text);
}

// The cell whose editor has the keyboard focus, as "row,column".
QString editedCell(ccComissionRatesEntry* entry)
{
    // An open cell editor is a descendant of the table, so its cell is read from the current
    // index. Once focus leaves the table, the focused widget's object name is returned instead.
    // This lets one list of Tab steps show exactly where focus leaves the bands.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !entry->lbCommRates->isAncestorOf(focus))
        return focus ? focus->objectName() : QStringLiteral("(nothing)");
    const QModelIndex index = entry->lbCommRates->currentIndex();
    return QStringLiteral("%1,%2").arg(index.row()).arg(index.column());
}

} // namespace

// Each private slot is one test. QtTest calls init before each test and cleanup after it, so every
// test starts from a renewed data file, known preferences and a new scripted environment.
class SettingsTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("settings.kdf")};
    // Records the messages the window shows, and anything it did not expect. It is rebuilt in
    // init, and cleanup requires its unexpected list to be empty.
    std::unique_ptr<ScriptedEnvironment> m_Env;

    // PopulateCurrentSettings has to run before any control is read. Opening a second window after
    // a save is how the tests check that the stored values load back into the controls.
    std::unique_ptr<wSettings> openSettings()
    {
        auto w = std::make_unique<wSettings>(*App::DataSource(), App::Prefs());
        w->PopulateCurrentSettings();
        return w;
    }

    // Typing and focus checks need a real active window; without this, keyClicks and the focus
    // comparisons in later tests would not reach the controls.
    void showAndActivate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void init()
    {
        // The C locale is the baseline for number text. Tests that need another locale set it
        // themselves, and cleanup restores C.
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_File.renew());
        // These two known preference values are the baseline that refused and failed saves are
        // compared against, to prove that nothing was written.
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow), QStringLiteral("Invoices"));
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kAutoQuantity), QStringLiteral("true"));
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // Closing every window and flushing deferred deletes stops a window or message box from
        // one test from leaking into the next.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    void layout()
    {
        auto w = openSettings();
        QCOMPARE(w->windowTitle(), QStringLiteral("Preferences"));
        QStringList tabs;
        for (int i = 0; i < w->tpSettings->count(); ++i)
            tabs << w->tpSettings->tabText(i);
        QCOMPARE(tabs, (QStringList{"Your Info", "Options", "Customer", "Commission", "Invoices", "E-mail", "Backups"}));
        QStringList items;
        for (int i = 0; i < w->mInitialWindow->count(); ++i)
            items << w->mInitialWindow->itemText(i);
        QCOMPARE(items, (QStringList{"Letterbox Drops", "Customers", "Invoices", "Products", "Campaigns", "Dashboard"}));
        // The service-charge menu holds two standard items by default. A stored amount that
        // matches neither of them adds a third item (see anotherServiceChargeKeepsItsAmount).
        QCOMPARE(w->mServiceCharge->currentText(), QStringLiteral("0.50"));
        QCOMPARE(w->mServiceCharge->count(), 2);
        QVERIFY(w->findChild<QMenuBar*>(QStringLiteral("Minimal")));
        // Each name must be found by findChild anywhere under the window. That includes the three
        // containers, which are named RepDetails, ProdCodeCampaignOptions and ComissionEntry.
        for (const char* name : {"RepDetails", "ProdCodeCampaignOptions", "ComissionEntry", "Canvas1", "butSave",
                                 "butCancel", "eRepNumber", "eRepeMail", "lbCommRates", "bAddRow",
                                 "eWellBeingComm", "eClearanceComm", "stSpecialsTag", "stServiceChargeTag"})
            QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
    }

    void controlRoundTrip_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        // The stored column is the exact text expected in the database or the preferences, which
        // can differ from the value shown in the control.
        QTest::addColumn<QString>("option"); // or "pref:<key>"
        QTest::addColumn<QString>("stored");
        QTest::newRow("name with a quote") << "eRepName" << "Kate O'Hara" << "RepName" << "Kate O'Hara";
        // 2147483647 is the largest signed 32-bit value, and it must survive the round trip; one
        // more digit is refused in badInputIsRefusedBeforeAnyWrite.
        QTest::newRow("account number") << "eRepNumber" << "2147483647" << "RepAccNumber" << "2147483647";
        QTest::newRow("district") << "eDistrict" << "204" << "District" << "204";
        QTest::newRow("address") << "eRepAddress" << "3/12 Jetty Rd" << "RepAddress" << "3/12 Jetty Rd";
        QTest::newRow("suburb") << "eRepSuburb" << "Glenelg" << "RepSuburb" << "Glenelg";
        QTest::newRow("state") << "eRepState" << "VIC" << "RepState" << "VIC";
        QTest::newRow("postcode") << "eRepPostcode" << "3000" << "RepPostcode" << "3000";
        QTest::newRow("phone 1") << "eRepPhone1" << "08 8111 2222" << "RepPhone1" << "08 8111 2222";
        QTest::newRow("phone 2") << "eRepPhone2" << "0411 222 333" << "RepPhone2" << "0411 222 333";
        QTest::newRow("e-mail") << "eRepeMail" << "kate@example.org" << "RepeMail" << "kate@example.org";
        QTest::newRow("code length") << "eProdCodeLength" << "6" << "ProdcodeLength" << "6";
        QTest::newRow("campaigns a year") << "eMaxCampaignNumber" << "17" << "MaxCampaign" << "17";
        QTest::newRow("specials prefix") << "eSpecialIDStart" << "12" << "SpecialProdcodeStart" << "12";
        QTest::newRow("default order") << "eDefaultOrder" << "2" << "DefaultOrderNumber" << "2";
        QTest::newRow("inactive") << "eInactiveCust" << "8" << "Inactive" << "8";
        QTest::newRow("inactive zero") << "eInactiveCust" << "0" << "Inactive" << "0";
        QTest::newRow("two-line note") << "eInvoiceNote" << "Thanks, \"Kate\"\nSee you next campaign!"
                                       << "InvoiceNote" << "Thanks, \"Kate\"\nSee you next campaign!";
        QTest::newRow("mail subject") << "eMailSubject" << "Invoice for {campaign}" << "InvoiceMailSubject"
                                      << "Invoice for {campaign}";
        QTest::newRow("mail message") << "eMailBody" << "Hi {name},\n\n'{rep}'" << "InvoiceMailBody"
                                      << "Hi {name},\n\n'{rep}'";
        // The menu shows "0.00", but the option is stored as "0".
        QTest::newRow("no charge") << "mServiceCharge" << "0.00" << "ServiceCharge" << "0";
        QTest::newRow("start window") << "mInitialWindow" << "Customers" << "pref:7" << "Customers";
        QTest::newRow("products start") << "mInitialWindow" << "Products" << "pref:7" << "Products";
        // An unticked box is stored with a capital letter, "False", yet loads back as unticked.
        QTest::newRow("no automatic quantity") << "cbAutoQty" << "false" << "pref:9" << "False";
    }

    void controlRoundTrip()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, option);
        QFETCH(QString, stored);
        {
            auto w = openSettings();
            setControl(*w, control, value);
            QVERIFY(w->SaveSettings());
            QCOMPARE(w->result(), int(QDialog::Accepted));
        }
        // mid(5) drops the five characters of "pref:", so "pref:<key>" reads the preference
        // "<key>".
        if (option.startsWith(QLatin1String("pref:")))
            QCOMPARE(App::Prefs().GetPref(option.mid(5)), stored);
        else
            QCOMPARE(::option(option), stored);
        auto again = openSettings();
        // The value must come back exactly as typed, so this checks both the save and the populate
        // side of each control.
        QCOMPARE(controlValue(*again, control), value);
        QCOMPARE(m_Env->messages, QStringList());
    }

    void typedMailSubjectAndMessageSavedByReturn()
    {
        auto w = openSettings();
        showAndActivate(w.get());
        QCOMPARE(w->eMailSubject->text(), QStringLiteral("Your order for campaign {campaign}"));
        QVERIFY(w->eMailBody->toPlainText().endsWith(QStringLiteral("{rep}")));
        // The mail body has to be on the visible tab before it can take focus. Its parent widget
        // is used to find that tab.
        w->tpSettings->setCurrentIndex(w->tpSettings->indexOf(w->eMailBody->parentWidget()));
        w->eMailBody->setFocus();
        w->eMailBody->selectAll();
        QTest::keyClicks(w->eMailBody, "Dear {name},");
        // Return in the plain-text body inserts a line break, which is stored as "\n" in the
        // expected body. Only Return in a line edit triggers Save.
        QTest::keyClick(w->eMailBody, Qt::Key_Return);
        QTest::keyClicks(w->eMailBody, "here it is. {rep}");
        w->eMailSubject->setFocus();
        w->eMailSubject->selectAll();
        QTest::keyClicks(w->eMailSubject, "Kovo order {campaign}");
        QTest::keyClick(w->eMailSubject, Qt::Key_Return); // the default button: Save
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(option(QStringLiteral("InvoiceMailSubject")), QStringLiteral("Kovo order {campaign}"));
        QCOMPARE(option(QStringLiteral("InvoiceMailBody")), QStringLiteral("Dear {name},\nhere it is. {rep}"));
    }

    // A stored start window is matched to the menu without regard to case. An unknown or empty
    // value falls back to the first item.
    void startWindowMatchedIgnoringCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case") << "campaigns" << "Campaigns";
        QTest::newRow("unknown") << "Reports" << "Letterbox Drops";
        QTest::newRow("empty") << "" << "Letterbox Drops";
    }

    void startWindowMatchedIgnoringCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow), stored);
        QCOMPARE(openSettings()->mInitialWindow->currentText(), shown);
    }

    // items is the expected menu size. Amounts equal to a standard item (0.5 and 0) keep two
    // items; any other amount is added as a third.
    void anotherServiceChargeKeepsItsAmount_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("items");
        QTest::newRow("75 cents") << "0.75" << "0.75" << 3;
        // "1.5" is shown with at least two decimals as "1.50", while "0.125" keeps its third
        // decimal, so the menu text does not round the amount.
        QTest::newRow("a dollar and a half") << "1.5" << "1.50" << 3;
        QTest::newRow("part of a cent") << "0.125" << "0.125" << 3;
        QTest::newRow("half as 0.5") << "0.5" << "0.50" << 2;
        QTest::newRow("nothing") << "0" << "0.00" << 2;
    }

    void anotherServiceChargeKeepsItsAmount()
    {
        QFETCH(QString, stored);
        QFETCH(QString, item);
        QFETCH(int, items);
        // The stored amount is written directly to the options table before the window opens, so
        // the menu is built from it.
        execute(QStringLiteral("insert into options (opt,data) values ('ServiceCharge','%1')").arg(stored));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // never read from the text
        auto w = openSettings();
        QCOMPARE(w->mServiceCharge->count(), items);
        QCOMPARE(w->mServiceCharge->currentText(), item);
        QVERIFY(w->SaveSettings());
        // Saving unchanged must store the amount that was read: "1.5", shown as "1.50", must save
        // back as 1.5 even under the German default locale.
        QCOMPARE(kovoOptions::ServiceCharge(*App::DataSource()), stored.toDouble());
    }

    // Typing beyond 999 must leave 999 in the field, so "1500" and "1000" both show "999", while
    // values up to 999 stay as typed.
    void specialsPrefixAbove999IsCut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1500") << "1500" << "999";
        QTest::newRow("1000") << "1000" << "999";
        QTest::newRow("999") << "999" << "999";
        QTest::newRow("12") << "12" << "12";
    }

    void specialsPrefixAbove999IsCut()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = openSettings();
        // The field is cleared first so the typed digits are the whole text.
        w->eSpecialIDStart->clear();
        QTest::keyClicks(w->eSpecialIDStart, typed);
        QCOMPARE(w->eSpecialIDStart->text(), shown);
    }

    void savingTwiceUnchangedAddsNoSpecial()
    {
        // Specials already numbered in the band, as in a file in use.
        for (int id = 10000000; id < 10000003; ++id)
            execute(QStringLiteral("insert into specials (id,description) values (%1,'Offer')").arg(id));
        // The three existing ids take the first places in the band, so the first save's marker
        // must go to the next free id, 10000003, and not collide with them.
        QVERIFY(openSettings()->SaveSettings());
        QCOMPARE(startValueSpecials(), 1);
        QCOMPARE(scalar(QStringLiteral("select id from specials where description='Start Value'")).toInt(), 10000003);
        // Two further saves with no change must not add a second marker.
        QVERIFY(openSettings()->SaveSettings());
        QVERIFY(openSettings()->SaveSettings());
        QCOMPARE(startValueSpecials(), 1);

        // A new start gets its marker.
        auto w = openSettings();
        // A changed prefix is a new start, so the save adds a second marker and stores the prefix.
        w->eSpecialIDStart->setText(QStringLiteral("20"));
        QVERIFY(w->SaveSettings());
        QCOMPARE(startValueSpecials(), 2);
        QCOMPARE(option(QStringLiteral("SpecialProdcodeStart")), QStringLiteral("20"));
    }

    void neighbouringStartsKeepToTheirBands()
    {
        // Back and forth between two starts a million apart: each marker
        // stays in its own band and every save stores.
        for (const char* start : {"13", "12", "13", "12"}) {
            auto w = openSettings();
            w->eSpecialIDStart->setText(QString::fromLatin1(start));
            QVERIFY2(w->SaveSettings(), start);
        }
        // Prefix 12 owns the ids 12000000 to 12999999. Both saves of 12 put a marker there and
        // neither save of 13 did, so the count is exactly 2.
        QCOMPARE(scalar(QStringLiteral("select count(*) from specials where description='Start Value'"
                                       " and id between 12000000 and 12999999"))
                     .toInt(),
                 2);
    }

    void badInputIsRefusedBeforeAnyWrite_data()
    {
        // Each row gives a control, a value that must be refused, a text the single message must
        // contain, and the tab that must be current afterwards.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("page");
        QTest::newRow("specials 0") << "eSpecialIDStart" << "0" << "Specials ID Prefix" << "Options";
        QTest::newRow("specials negative") << "eSpecialIDStart" << "-3" << "Specials ID Prefix" << "Options";
        QTest::newRow("specials not a number") << "eSpecialIDStart" << "abc" << "Specials ID Prefix" << "Options";
        QTest::newRow("campaigns 0") << "eMaxCampaignNumber" << "0" << "Max Campaign Number" << "Options";
        QTest::newRow("campaigns 100") << "eMaxCampaignNumber" << "100" << "Max Campaign Number" << "Options";
        QTest::newRow("code length 0") << "eProdCodeLength" << "0" << "Prodcode Length" << "Options";
        // 99999999999 is larger than 2147483647, the largest value accepted in controlRoundTrip.
        QTest::newRow("account beyond 32 bits") << "eRepNumber" << "99999999999" << "Acc No." << "Your Info";
        QTest::newRow("account negative") << "eRepNumber" << "-5" << "Acc No." << "Your Info";
        QTest::newRow("Well Being pasted") << "eWellBeingComm" << "1.2.3" << "Well Being" << "Commission";
        QTest::newRow("Well Being negative") << "eWellBeingComm" << "-5" << "Well Being" << "Commission";
        QTest::newRow("order -1") << "eDefaultOrder" << "-1" << "Default Order #" << "Customer";
        QTest::newRow("order 0") << "eDefaultOrder" << "0" << "Default Order #" << "Customer";
        QTest::newRow("order with text") << "eDefaultOrder" << "2x" << "Default Order #" << "Customer";
        QTest::newRow("inactive negative") << "eInactiveCust" << "-2" << "Inactive campaigns" << "Customer";
    }

    void badInputIsRefusedBeforeAnyWrite()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(QString, page);
        // Read before the window opens, so the later comparison proves the save left this option
        // as it was.
        const QString campaignsBefore = QString::number(kovoOptions::MaxCampaignNumber(*App::DataSource()));
        auto w = openSettings();
        w->show();
        // These changes belong to steps that a save performs before it checks the bad field;
        // seeing them unstored proves that every check runs before any write.
        w->mInitialWindow->setCurrentText(QStringLiteral("Customers"));
        w->eInvoiceNote->setPlainText(QStringLiteral("Not yet"));
        auto* edit = w->findChild<QLineEdit*>(control);
        // Without the validator the text reaches SaveSettings unfiltered, so the check made at
        // save time is what gets tested.
        edit->setValidator(nullptr); // as if pasted past the key filter
        edit->setText(value);
        QVERIFY(!w->SaveSettings());
        QCOMPARE(m_Env->messages.size(), 1);
        QVERIFY2(m_Env->messages.first().contains(field), qPrintable(m_Env->messages.first()));
        QVERIFY(w->isVisible());
        // The refusal must switch to the tab that holds the field, so the user can see what to
        // correct.
        QCOMPARE(w->tpSettings->tabText(w->tpSettings->currentIndex()), page);
        // Nothing written, not even the steps before the field's own.
        QCOMPARE(pref(kovoAccPrefs::kStartWindow), QStringLiteral("Invoices"));
        QVERIFY(option(QStringLiteral("InvoiceNote")) != QLatin1String("Not yet"));
        QCOMPARE(QString::number(kovoOptions::MaxCampaignNumber(*App::DataSource())), campaignsBefore);
        // No specials marker either, since a marker is written only by a save that succeeds.
        QCOMPARE(startValueSpecials(), 0);
    }

    // A refused write half-way through a Save stores none of its options, in
    // the real message box, and keeps what was typed.
    void aFailingSaveStoresNothing()
    {
        // The rep details are the last options of a Save; the phone fails.
        execute(QStringLiteral("create trigger refuse_phone before update on options when new.opt='RepPhone1' "
                               "begin select raise(abort,'refused'); end"));
        // Read before typing; after the failed save the stored name must still equal it.
        const QString nameBefore = kovoOptions::RepName(*App::DataSource());
        auto w = openSettings();
        // Key clicks need the active window so the typed text goes into the focused fields.
        showAndActivate(w.get());
        w->mInitialWindow->setCurrentText(QStringLiteral("Campaigns"));
        w->eDefaultOrder->selectAll();
        QTest::keyClicks(w->eDefaultOrder, "3");
        w->RepDetails->eRepName->selectAll();
        QTest::keyClicks(w->RepDetails->eRepName, "Kate O'Hara");
        w->RepDetails->eRepPhone1->selectAll();
        QTest::keyClicks(w->RepDetails->eRepPhone1, "08 8111 2222");
        w->eInvoiceNote->selectAll();
        QTest::keyClicks(w->eInvoiceNote, "Not stored");
        // With the scripted environment gone, the error comes up in a real QMessageBox, which the
        // timer below closes.
        m_Env.reset(); // the desktop's own message box
        QString shown;
        // The click on Save blocks inside the message box's own event loop. A zero timer runs
        // inside that loop, reads the box's text and presses Return to close it. A QVERIFY failing
        // here returns only from this lambda.
        QTimer::singleShot(0, this, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(w->butSave, Qt::LeftButton);
        // A new environment is needed for the second save and for cleanup's check.
        m_Env = std::make_unique<ScriptedEnvironment>();
        QCOMPARE(shown, QStringLiteral("There was an error saving you settings."));
        QVERIFY(w->isVisible());
        QVERIFY(w->result() != QDialog::Accepted);
        // Every earlier write of the same save is undone as well: the start window, the default
        // order of 1, the name, the note and the specials marker.
        QCOMPARE(pref(kovoAccPrefs::kStartWindow), QStringLiteral("Invoices"));
        QCOMPARE(option(QStringLiteral("DefaultOrderNumber")), QStringLiteral("1"));
        QCOMPARE(option(QStringLiteral("RepName")), nameBefore);
        QVERIFY(option(QStringLiteral("InvoiceNote")) != QLatin1String("Not stored"));
        QCOMPARE(startValueSpecials(), 0);
        // The typed values stay in the controls, so the user can save again without retyping.
        QCOMPARE(w->RepDetails->eRepName->text(), QStringLiteral("Kate O'Hara"));
        QCOMPARE(w->eDefaultOrder->text(), QStringLiteral("3"));

        // With the fault gone the same typed values are stored together.
        execute(QStringLiteral("drop trigger refuse_phone"));
        // The same window is saved again with nothing retyped; with the trigger dropped, every
        // option is stored in one go.
        QTest::mouseClick(w->butSave, Qt::LeftButton);
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(option(QStringLiteral("RepName")), QStringLiteral("Kate O'Hara"));
        QCOMPARE(option(QStringLiteral("RepPhone1")), QStringLiteral("08 8111 2222"));
        QCOMPARE(option(QStringLiteral("DefaultOrderNumber")), QStringLiteral("3"));
        QCOMPARE(pref(kovoAccPrefs::kStartWindow), QStringLiteral("Campaigns"));
    }

    // What the user types into the number fields, and Return for Save.
    void typedNumbersAreCheckedOnSave_data()
    {
        // The locale decides which decimal separator a rate field accepts. message is the text of
        // the one expected message.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message"); // empty: stored
        // A minus sign gets into the order field and is refused only at save time.
        QTest::newRow("order -1") << "en_AU" << "eDefaultOrder" << "-1" << "-1"
                                  << "Default Order # must be a whole number from 1 to 999.";
        QTest::newRow("order 2") << "en_AU" << "eDefaultOrder" << "2" << "2" << "";
        // A rate field drops the minus while it is typed, so "-5" shows as "5" and is saved.
        QTest::newRow("minus refused in a rate") << "en_AU" << "eWellBeingComm" << "-5" << "5" << "";
        QTest::newRow("decimal rate") << "en_AU" << "eWellBeingComm" << "12.5" << "12.5" << "";
        QTest::newRow("decimal comma rate") << "de_DE" << "eClearanceComm" << "12,5" << "12,5" << "";
        // The letter is dropped while typing, so "1x5" becomes "15".
        QTest::newRow("letters refused in a rate") << "de_DE" << "eClearanceComm" << "1x5" << "15" << "";
    }

    void typedNumbersAreCheckedOnSave()
    {
        QFETCH(QString, locale);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // The default locale is set before the window opens, so the fields are built to parse with
        // it.
        QLocale::setDefault(QLocale(locale));
        auto w = openSettings();
        showAndActivate(w.get());
        auto* edit = w->findChild<QLineEdit*>(control);
        // Switches to the tab that contains the field, so the field can take focus and receive
        // keys.
        for (int i = 0; i < w->tpSettings->count(); ++i)
            if (w->tpSettings->widget(i)->isAncestorOf(edit))
                w->tpSettings->setCurrentIndex(i);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        // Return in a line edit triggers the default button, Save.
        QTest::keyClick(edit, Qt::Key_Return);
        if (!message.isEmpty()) {
            QCOMPARE(m_Env->messages, QStringList{message});
            QVERIFY(w->isVisible());
            // After the refusal, focus is back on the field that was refused, and the default
            // order is still 1.
            QCOMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(kovoOptions::DefaultOrderNumber(*App::DataSource()), 1);
            return;
        }
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        if (control == QLatin1String("eDefaultOrder")) {
            QCOMPARE(kovoOptions::DefaultOrderNumber(*App::DataSource()), shown.toInt());
        } else {
            // A single rate is stored as one band from 0 to 0. For example, "12,5" under de_DE
            // parses to 12.5 and is stored as "0.00/0.00/12.50".
            const QString brochure = control == QLatin1String("eWellBeingComm") ? "WB" : "CL";
            double rate = 0;
            QVERIFY(MoneyInput::Parse(shown, &rate));
            QCOMPARE(bands(brochure), QStringList{QStringLiteral("0.00/0.00/%1").arg(rate, 0, 'f', 2)});
        }
    }

    void everyButtonHasItsOwnAccessKey()
    {
        auto w = openSettings();
        // Faults returns one text for each problem it finds, and an empty list passes. On failure
        // it is called a second time to print every fault.
        QVERIFY2(AccessKeys::Faults(w.get()).isEmpty(), qPrintable(AccessKeys::Faults(w.get()).join(QStringLiteral("; "))));
    }

    void aLongPasteIsCutWhereTheUserSeesIt()
    {
        auto w = openSettings();
        showAndActivate(w.get());
        QLineEdit* name = w->RepDetails->eRepName;
        name->setFocus();
        name->selectAll();
        // 100000 characters are pasted with Ctrl+V. The field's own maxLength must cut them, and
        // that limit must be no more than 200.
        QApplication::clipboard()->setText(QString(100000, QLatin1Char('x')));
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name->text().size(), name->maxLength());
        QVERIFY(name->maxLength() <= 200);
    }

    void cancelStoresNothing()
    {
        auto w = openSettings();
        w->show();
        w->mInitialWindow->setCurrentText(QStringLiteral("Customers"));
        w->RepDetails->eRepName->setText(QStringLiteral("Typed"));
        // Escape closes the window without saving, even though the start window and the name were
        // changed.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(pref(kovoAccPrefs::kStartWindow), QStringLiteral("Invoices"));
        QVERIFY(option(QStringLiteral("RepName")) != QLatin1String("Typed"));
    }

    // --- The commission table

    void defaultBandsWhenNoneAreStored()
    {
        // With no stored bands, the window falls back to its four default bands and the two
        // default single rates.
        execute(QStringLiteral("delete from commissions"));
        {
            auto w = openSettings();
            ccComissionRatesEntry* entry = w->ComissionEntry;
            QCOMPARE(entry->lbCommRates->rowCount(), 4);
            QCOMPARE(cell(entry, 0, 0), QStringLiteral("0.00"));
            // The open top is shown in the C locale with a group separator, as "999,999.00", but
            // stored as 999999.00.
            QCOMPARE(cell(entry, 3, 1), QStringLiteral("999,999.00"));
            QCOMPARE(cell(entry, 3, 2), QStringLiteral("35"));
            QCOMPARE(entry->eWellBeingComm->text(), QStringLiteral("15"));
            QCOMPARE(entry->eClearanceComm->text(), QStringLiteral("20"));
            QVERIFY(w->SaveSettings());
        }
        // Each band's upper bound is one cent below the next band's lower bound, for example 74.99
        // and then 75.00.
        QCOMPARE(bands(QStringLiteral("KC")),
                 (QStringList{"0.00/74.99/0.00", "75.00/179.99/15.00", "180.00/679.99/25.00",
                              "680.00/999999.00/35.00"}));
        QCOMPARE(bands(QStringLiteral("WB")), QStringList{"0.00/0.00/15.00"});
        QCOMPARE(bands(QStringLiteral("CL")), QStringList{"0.00/0.00/20.00"});
    }

    void headingsDoNotSort()
    {
        auto w = openSettings();
        QTableWidget* list = w->ComissionEntry->lbCommRates;
        // Sorting is off and the headers cannot be clicked, so the rows always stay in band order.
        QVERIFY(!list->isSortingEnabled());
        QVERIFY(!list->horizontalHeader()->sectionsClickable());
        QStringList headings;
        for (int c = 0; c < list->columnCount(); ++c)
            headings << list->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"From", "To", "Rate%"}));
    }

    void editedBandsAreStored_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_AU";
        QTest::newRow("German") << "de_DE";
    }

    void editedBandsAreStored()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // The expected cell texts are built with the locale's decimal separator; under de_DE,
        // 179.99 shows as "179,99".
        const QString decimal = QLocale().decimalPoint();
        auto w = openSettings();
        showAndActivate(w.get());
        // Index 3 is the Commission tab, the fourth in the order checked by layout.
        w->tpSettings->setCurrentIndex(3);
        ccComissionRatesEntry* entry = w->ComissionEntry;
        QCOMPARE(cell(entry, 1, 1), QStringLiteral("179") + decimal + QStringLiteral("99"));

        // The second band from 80: the first now ends at 79.99.
        entry->lbCommRates->setFocus(Qt::TabFocusReason);
        entry->lbCommRates->setCurrentCell(1, ccComissionRatesEntry::FromColumn);
        // F2 opens the cell editor. QTRY waits until the editor has taken focus.
        QTest::keyClick(entry->lbCommRates, Qt::Key_F2);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("80") + decimal + QStringLiteral("0x0")); // the x is ignored
        // Tab commits the edit. The new lower bound of 80 sets the band above it to end one cent
        // lower, at 79.99.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(cell(entry, 1, 0), QStringLiteral("80") + decimal + QStringLiteral("00"));
        QCOMPARE(cell(entry, 0, 1), QStringLiteral("79") + decimal + QStringLiteral("99"));

        // A blank rate is 0; an added band from 1,000 takes the open top.
        setCell(entry, 2, ccComissionRatesEntry::RateColumn, QString());
        entry->bAddRow->click();
        QCOMPARE(entry->lbCommRates->rowCount(), 5);
        // The new row starting at 1000 ends the former top band at 999.99 and takes the open top
        // itself, so its upper-bound cell is empty and stored as 999999.00.
        setCell(entry, 4, ccComissionRatesEntry::FromColumn, QStringLiteral("1000"));
        setCell(entry, 4, ccComissionRatesEntry::RateColumn, QStringLiteral("40") + decimal + QStringLiteral("5"));
        QCOMPARE(cell(entry, 3, 1), CommissionBands::FormatBound(999.99));
        QCOMPARE(cell(entry, 4, 1), QString());
        // An added row left empty is no band.
        entry->bAddRow->click();
        QVERIFY(w->SaveSettings());
        QCOMPARE(bands(QStringLiteral("KC")),
                 (QStringList{"0.00/79.99/0.00", "80.00/179.99/15.00", "180.00/679.99/0.00",
                              "680.00/999.99/35.00", "1000.00/999999.00/40.50"}));
        QCOMPARE(m_Env->messages, QStringList());
    }

    void tabWalksTheBandsAndLeavesForTheRates()
    {
        auto w = openSettings();
        showAndActivate(w.get());
        w->tpSettings->setCurrentIndex(3);
        ccComissionRatesEntry* entry = w->ComissionEntry;
        entry->lbCommRates->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), entry->lbCommRates);

        // A Tab in the list starts with the first From.
        QTest::keyClick(entry->lbCommRates, Qt::Key_Tab);
        QStringList forward{editedCell(entry)};
        // Tab visits only the From and Rate columns and skips To. After the last rate, "3,2",
        // focus moves out of the table to eWellBeingComm.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << editedCell(entry);
        }
        QCOMPARE(forward, (QStringList{"0,0", "0,2", "1,0", "1,2", "2,0", "2,2", "3,0", "3,2", "eWellBeingComm"}));

        entry->lbCommRates->setFocus(Qt::TabFocusReason);
        // Three Tabs reach "1,0" (0,0, then 0,2, then 1,0). Backtab then goes back through 0,2 and
        // 0,0 and leaves the table for eClearanceComm.
        QTest::keyClick(entry->lbCommRates, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QStringList backward{editedCell(entry)};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << editedCell(entry);
        }
        QCOMPARE(backward, (QStringList{"1,0", "0,2", "0,0", "eClearanceComm"}));
    }

    void clickOnToEditsTheFrom()
    {
        auto w = openSettings();
        showAndActivate(w.get());
        w->tpSettings->setCurrentIndex(3);
        ccComissionRatesEntry* entry = w->ComissionEntry;
        // Clicking the To cell of row 2 must open the editor on that row's From cell instead.
        QTest::mouseClick(entry->lbCommRates->viewport(), Qt::LeftButton, {},
                          entry->lbCommRates->visualItemRect(entry->lbCommRates->item(2, 1)).center());
        QTRY_COMPARE(editedCell(entry), QStringLiteral("2,0"));
    }

    // --- The details

    void enteringAFieldSelectsItsText()
    {
        auto w = openSettings();
        showAndActivate(w.get());
        QLineEdit* name = w->RepDetails->eRepName;
        // A click near the left edge must still select all of the text, and entering by Tab must
        // do the same.
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(4, name->height() / 2));
        QTRY_COMPARE(name->selectedText(), name->text());
        w->RepDetails->eRepNumber->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(w->RepDetails->eRepNumber->selectedText(), w->RepDetails->eRepNumber->text());
    }

    void leavingTheSuburbLooksItUp()
    {
        // Two localities are both called Mount Barker, in different states, which makes the lookup
        // ambiguous for "Mount".
        execute(QStringLiteral("insert into postcodes (pcode,locality,state,comments) values "
                               "('5045','Glenelg','SA',''),('5251','Mount Barker','SA',''),"
                               "('6324','Mount Barker','WA','')"));
        auto w = openSettings();
        showAndActivate(w.get());
        ccRepDetails* details = w->RepDetails;

        // Two letters clear the postcode.
        details->eRepSuburb->setFocus(Qt::TabFocusReason);
        details->eRepSuburb->selectAll();
        // Two typed letters give no postcode; the field stays empty.
        QTest::keyClicks(details->eRepSuburb, QStringLiteral("gl"));
        QCOMPARE(details->eRepPostcode->text(), QString());

        // One match fills postcode, suburb and state.
        details->eRepState->setText(QStringLiteral("SA"));
        QTest::keyClicks(details->eRepSuburb, QStringLiteral("e"));
        // Leaving the suburb runs the lookup. With state SA, "gle" matches one row, which fills
        // the postcode and sets the suburb to "Glenelg".
        details->eRepPhone1->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(details->eRepPostcode->text(), QStringLiteral("5045"));
        QCOMPARE(details->eRepSuburb->text(), QStringLiteral("Glenelg"));

        // Several: the lookup window asks, over the settings window.
        details->eRepSuburb->setFocus(Qt::TabFocusReason);
        details->eRepSuburb->setText(QStringLiteral("Mount"));
        // With state and postcode cleared, "Mount" matches two rows, so the lookup window is
        // shown.
        details->eRepState->clear();
        details->eRepPostcode->clear();
        int shown = 0;
        // The scripted environment hands each modal dialog to this handler. The handler records
        // the row count (-1 if the dialog is not the lookup window), picks the second row, clicks
        // Select and returns the dialog's result.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            auto* lookup = qobject_cast<wSelectPostcode*>(dialog);
            shown = lookup ? lookup->rowCount() : -1;
            lookup->lbPostcodes->setCurrentItem(lookup->lbPostcodes->topLevelItem(1));
            lookup->bSelect->click();
            return lookup->result();
        };
        details->eRepPhone1->setFocus(Qt::TabFocusReason);
        // The second row that was picked is expected to be the WA locality, so the postcode
        // becomes 6324 and the state becomes WA.
        QTRY_COMPARE(details->eRepPostcode->text(), QStringLiteral("6324"));
        QCOMPARE(shown, 2);
        QCOMPARE(details->eRepState->text(), QStringLiteral("WA"));
    }
};

// QTEST_MAIN creates the application and runs each slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
