// The letterbox drops: the address and history logic, the drop tracker, the
// worksheet and the statistics frame, on a real data file.
#include "app/App.h"
#include "customers/wNewCustomer.h"
#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoCommonSQL.h"
#include "drops/AddressListModel.h"
#include "drops/MailDrops.h"
#include "drops/TickList.h"
#include "drops/wFilterAddressList.h"
#include "drops/wMailDropStats.h"
#include "drops/wMailDropTracker.h"
#include "drops/wMailDropWorksheet.h"
#include "drops/wNewAreaNumber.h"
#include "drops/wSelectArea.h"
#include "invoices/wNewInvoice.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportPageSetup.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QApplication>
#include <QtTest>

using InvoiceFixtures::addCampaign;
using InvoiceFixtures::execute;
using InvoiceFixtures::insert;
using InvoiceFixtures::scalar;
using MailDrops::CampaignState;

namespace {

// Gives the current date in the ISO form (for example 2025-03-07) that the tracker writes into
// drop and collect dates, so tests can compare a stored date with "today".
QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// Inserts one maildrops row and returns its new id. Street and status pass through
// ZRDataSource::EscapeString, so names like "O'Connell Street" are safe to use. Area and number go
// in as written, so callers pass them without quotes. An empty status is stored as SQL null, not
// as an empty string.
qint64 addAddress(const QString& area, const QString& number, const QString& street, const QString& status = {})
{
    return insert(QStringLiteral("insert into maildrops (area,stnum,stname,status) values ('%1','%2','%3',%4)")
                      .arg(area, number, ZRDataSource::EscapeString(street),
                           status.isEmpty() ? QStringLiteral("null")
                                            : QLatin1Char('\'') + ZRDataSource::EscapeString(status) + QLatin1Char('\'')));
}

// Adds a history row with the fixed drop date 2008-01-02. An empty collect date becomes null.
// ordered=true stores the text 'true' in withorder; otherwise withorder is null. The collect date
// is not escaped, so it must be a plain date literal.
void addHistory(qint64 address, int campaign, const QString& collected = {}, bool ordered = false)
{
    execute(QStringLiteral("insert into maildrophistory (mdid,campaign,dropdate,colldate,withorder)"
                           " values (%1,%2,'2008-01-02',%3,%4)")
                .arg(address)
                .arg(campaign)
                .arg(collected.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + collected + QLatin1Char('\''),
                     ordered ? QStringLiteral("'true'") : QStringLiteral("null")));
}

// Chooses an entry of a popup as the user does.
void choose(QComboBox* popup, const QString& text)
{
    // findText gives -1 when no entry matches exactly. QVERIFY2 then fails the test and returns
    // from this helper before the index is used.
    const int index = popup->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    popup->setCurrentIndex(index);
    // setCurrentIndex alone emits currentIndexChanged but not activated, which Qt emits only for
    // user picks; emitting activated runs the same handlers a real click would.
    emit popup->activated(index);
}

QStringList popupTexts(const QComboBox* popup)
{
    // Lists every entry of a popup. Separators, which carry "separator" as their accessible
    // description, become "-", so expected lists read like {"-", "All", "New..."}.
    QStringList texts;
    for (int i = 0; i < popup->count(); ++i)
        texts << (popup->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                      ? QStringLiteral("-")
                      : popup->itemText(i));
    return texts;
}

// Collects one column of the view's top-level rows, in display order, through its model.
QStringList column(const QTreeView* list, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        texts << model->index(i, column).data().toString();
    return texts;
}

// Reads another column of the row that is current in the view; an invalid current index yields an
// empty string.
QString currentText(const QTreeView* list, int column)
{
    return list->currentIndex().siblingAtColumn(column).data().toString();
}

// Makes current the first listed row whose number column matches. QFAIL fails the test and returns
// when no row matches, so the caller never acts on a stale selection.
void selectAddress(wMailDropTracker& tracker, const QString& number)
{
    const QAbstractItemModel* model = tracker.lbMailDrops->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex row = model->index(i, wMailDropTracker::NumberColumn);
        if (row.data().toString() == number) {
            tracker.lbMailDrops->setCurrentIndex(row);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no address ") + number));
}

// Counts the history rows of one address across all campaigns.
int historyRows(qint64 address)
{
    return scalar(QStringLiteral("select count(*) from maildrophistory where mdid=%1").arg(address)).toInt();
}

// Reads a grid row through CellText with columns numbered from 1 to ColumnCount; in these tests
// row 0 holds the column headers.
QStringList gridRow(const StyleGrid* grid, int row)
{
    QStringList texts;
    for (int column = 1; column <= grid->ColumnCount(); ++column)
        texts << grid->CellText(row, column);
    return texts;
}

} // namespace

// Drives the maildrop code against a data file renewed for every test. It combines direct calls to
// the MailDrops logic with windows worked through their widgets. A ScriptedEnvironment answers the
// dialogs, page setups and prints that the windows open. Each test queues handlers before the
// action that shows a dialog, and cleanup fails the test if the environment reports anything
// unexpected.
class TestMailDrops : public QObject
{
    Q_OBJECT

private:
    // Named data file that init renews, so each test starts from an empty maildrops and
    // maildrophistory.
    FreshDataFile m_File{QStringLiteral("drops.kdf")};
    // Recreated in init and destroyed in cleanup, so dialog, print and page-setup handlers queued
    // by one test never answer another.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Id the application reports as the current campaign; addCalendar sets it, and tests use it
    // instead of assuming which id it is.
    int m_Current = 0;

    // Four campaigns in the calendar, the third one current.
    void addCalendar()
    {
        // Ids follow year*100+n, so a year of 2025 gives 202501 to 202504. The dates sit 60 and 30
        // days back and 10 and 40 days ahead of today.
        const QDate day = QDate::currentDate();
        const int year = day.year();
        addCampaign(year * 100 + 1, 1, day.addDays(-60));
        addCampaign(year * 100 + 2, 1, day.addDays(-30));
        addCampaign(year * 100 + 3, 1, day.addDays(10));
        addCampaign(year * 100 + 4, 1, day.addDays(40));
        // Read back from the application rather than computed, so the tests follow whatever rule
        // picks the current campaign.
        m_Current = kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource());
    }

private slots:
    // Runs before each test: a fresh file, then a fresh environment, then the calendar, so
    // m_Current is set before any test body runs.
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        addCalendar();
    }

    // Runs after each test. The unexpected list is copied first because reset destroys the
    // environment that holds it. The environment is reset before the check, so it is gone even
    // when QVERIFY2 fails and returns.
    void cleanup()
    {
        const QStringList unexpected = m_Env->unexpected;
        m_Env.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
    }

    // --- Logic without windows

    void addressOrder()
    {
        // Streets compare without regard to case, so Acacia comes before Smith. Within a street
        // the last number decides: 7A (7) before 12, and 2 before 10. "10" and "3/10" tie on 10,
        // and the expected result puts "10" first.
        QList<MailDrops::Address> addresses{{1, "3/10", "Smith st", {}}, {2, "10", "Smith St", {}},
                                            {3, "2", "SMITH ST", {}},   {4, "7A", "Acacia Ave", {}},
                                            {5, "12", "acacia ave", {}}};
        MailDrops::SortAddresses(addresses);
        QStringList order;
        for (const auto& address : addresses)
            order << address.number;
        QCOMPARE(order, (QStringList{"7A", "12", "2", "10", "3/10"}));
    }

    // House numbers are ordered by their last number, then the one before,
    // as the general parse reads them, whatever path reads them.
    void houseNumberKeys_data()
    {
        QTest::addColumn<QString>("number");
        // Covers spaces, slashes, ranges, trailing letters, an empty string, text with no digits,
        // decimal- and exponent-like text, a long digit run, leading zeros and a non-ASCII
        // character. Each string also names its row.
        for (const char* number : {"12", "3/15", "7A", "12-14", " 5 ", "Lot 4 / 22", "3/15B", "", "A", "1.5",
                                   "2e3", "4E", "1234567890", "007", "5\u0663"})
            QTest::newRow(number) << QString::fromUtf8(number);
    }

    void houseNumberKeys()
    {
        QFETCH(QString, number);
        // The street is left empty because only the number keys are checked; both keys must equal
        // what funcs::RightNumbers gives for one and two numbers from the right.
        const MailDrops::AddressOrder order = MailDrops::AddressOrder::of(QString(), number);
        QCOMPARE(order.lastNumber, funcs::RightNumbers(number, 1));
        QCOMPARE(order.numberBefore, funcs::RightNumbers(number, 2));
    }

    // The list sorts street by street; the result is that of sorting every
    // row, with streets that differ only in case taken as one and runs of a
    // street apart from each other.
    void addressListSortsLikeEveryRow_data()
    {
        QTest::addColumn<bool>("ascending");
        QTest::newRow("ascending") << true;
        QTest::newRow("descending") << false;
    }

    void addressListSortsLikeEveryRow()
    {
        QFETCH(bool, ascending);
        // Ids 2 and 6 are both "10" on a Smith St spelled in different case, so their keys are
        // equal. The model must keep them in the same input order that stable_sort keeps, in both
        // directions.
        const QList<MailDrops::Address> addresses{
            {1, "3/10", "Smith st", {}}, {2, "10", "Smith St", {}},    {3, "2", "SMITH ST", {}},
            {4, "7A", "Acacia Ave", {}}, {5, "12", "acacia ave", {}}, {6, "10", "Smith st", {}},
            {7, "7", "Acacia Ave", {}},  {8, "1", "Zeta Rd", {}},      {9, "7", "Smith St", {}}};
        QList<MailDrops::Address> expected = addresses;
        // stable_sort leaves equal keys in input order. Descending swaps the arguments rather than
        // reversing the result, so ties stay 2 before 6 there too.
        std::stable_sort(expected.begin(), expected.end(), [ascending](const auto& a, const auto& b) {
            const auto x = MailDrops::AddressOrder::of(a.street, a.number);
            const auto y = MailDrops::AddressOrder::of(b.street, b.number);
            return ascending ? x < y : y < x;
        });
        AddressListModel model;
        // Sorting by the number column in the requested direction is the path whose
        // street-by-street result must match the plain sort.
        model.setAddresses(addresses, AddressListModel::NumberColumn,
                           ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QList<qint64> ids;
        QList<qint64> expectedIds;
        // Walks totalCount rows and compares ids, so both the order and the tie order of equal
        // addresses are checked.
        for (int row = 0; row < model.totalCount(); ++row) {
            ids << model.address(row).id;
            expectedIds << expected.at(row).id;
        }
        QCOMPARE(ids, expectedIds);
    }

    void buttonsFollowTheCampaignState_data()
    {
        // Each row gives dropdate, colldate and withorder separated by '|'; an empty part becomes
        // SQL null.
        QTest::addColumn<QString>("row"); // dropdate|colldate|withorder, or empty for no row
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("collect");
        QTest::addColumn<bool>("order");
        // Expected rule: drop while the campaign has no drop date; collect once dropped and not
        // yet collected; order until withorder is set. A row whose dates are all null counts as no
        // drop.
        QTest::newRow("no row") << "" << true << false << false;
        QTest::newRow("empty drop date") << "||" << true << false << false;
        QTest::newRow("dropped") << "2008-01-02||" << false << true << true;
        QTest::newRow("collected") << "2008-01-02|2008-01-05|" << false << false << true;
        QTest::newRow("collected with order") << "2008-01-02|2008-01-05|true" << false << false << false;
    }

    void buttonsFollowTheCampaignState()
    {
        QFETCH(QString, row);
        QFETCH(bool, drop);
        QFETCH(bool, collect);
        QFETCH(bool, order);
        const qint64 address = addAddress("1", "5", "Elm St");
        if (!row.isEmpty()) {
            // Each non-empty row string has exactly two '|', so values always holds three entries;
            // "||" gives three empty strings.
            const QStringList values = row.split(QLatin1Char('|'));
            const auto literal = [](const QString& v) {
                return v.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + v + QLatin1Char('\'');
            };
            // The row is written for m_Current, the campaign the tracker selects on opening.
            execute(QStringLiteral("insert into maildrophistory (mdid,campaign,dropdate,colldate,withorder)"
                                   " values (%1,%2,%3,%4,%5)")
                        .arg(address)
                        .arg(m_Current)
                        .arg(literal(values[0]), literal(values[1]), literal(values[2])));
        }
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        choose(tracker.mArea, "1");
        // The area must be chosen first so that the address list holds the row that selectAddress
        // looks for.
        selectAddress(tracker, "5");
        QCOMPARE(tracker.bAddDrop->isEnabled(), drop);
        QCOMPARE(tracker.bAddDropNext->isEnabled(), drop);
        QCOMPARE(tracker.bAddCollect->isEnabled(), collect);
        QCOMPARE(tracker.bAddCollectNext->isEnabled(), collect);
        QCOMPARE(tracker.bAddInvoice->isEnabled(), order);
        // Another campaign has no row: only a drop can be recorded there.
        tracker.mCampaign->setCurrentIndex(3);
        QVERIFY(tracker.bAddDrop->isEnabled());
        QVERIFY(!tracker.bAddInvoice->isEnabled());
    }

    void addressMenu()
    {
        // Neighbouring campaign ids, one step back and one step forward from the current campaign
        // in the calendar order.
        const int previous = kovoCommonSQL::GetCampaignIDOffsetFrom(*App::DataSource(), m_Current, -1);
        const int next = kovoCommonSQL::GetCampaignIDOffsetFrom(*App::DataSource(), m_Current, 1);
        const qint64 address = addAddress("1", "5", "Elm St");
        // Previous campaign: dropped, not collected. Current campaign: dropped and collected, not
        // ordered.
        addHistory(address, previous);
        addHistory(address, m_Current, "2008-01-05");
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        selectAddress(tracker, "5");
        // Formats an id the way the menu shows it; the second argument is passed as 0 to match the
        // menu text.
        const auto shown = [](int campaign) { return kovoCommonSQL::FormatCampaignID(campaign, 0); };
        const QStringList menu = tracker.AddressMenuItems();
        // Current campaign first, offering only Order because it is already collected. Then the
        // previous campaign with Collect and Order. Last, a Drop for the next campaign. Groups are
        // separated by "-".
        QCOMPARE(menu, (QStringList{"Order with " + shown(m_Current) + " Brochure", "-",
                                    "Collect " + shown(previous) + " Brochure",
                                    "Order with " + shown(previous) + " Brochure", "-",
                                    "Drop " + shown(next) + " Brochure"}));

        // Choosing an item acts on its campaign.
        tracker.RunAddressMenuItem(menu.at(2));
        QCOMPARE(scalar(QStringLiteral("select colldate from maildrophistory where mdid=%1 and campaign=%2")
                            .arg(address)
                            .arg(previous))
                     .toString(),
                 today());
        // The last item drops the next campaign and adds a third row: previous, current and next.
        tracker.RunAddressMenuItem(menu.last());
        QCOMPARE(historyRows(address), 3);

        tracker.lbMailDrops->clearSelection();
        // With no address selected the menu offers one inert item.
        QCOMPARE(tracker.AddressMenuItems(), QStringList{"No Action Available"});
    }

    // --- The tracker

    void noAreasYet()
    {
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        // With no areas stored, the popup holds only the separator and the fixed entries, and
        // "New..." starts selected, so the user is led to create an area.
        QCOMPARE(popupTexts(tracker.mArea), (QStringList{"-", "All", "New..."}));
        QCOMPARE(tracker.mArea->currentText(), QStringLiteral("New..."));
        QVERIFY(!tracker.bAddAddress->isEnabled());
        // The four campaigns from addCalendar, with the current one preselected.
        QCOMPARE(tracker.mCampaign->count(), 4);
        QCOMPARE(tracker.mCampaign->currentData().toInt(), m_Current);

        // A cancelled new area leaves no area chosen, and nothing can be added.
        m_Env->modalHandlers << [](QDialog* dialog) {
            dialog->reject();
            return int(QDialog::Rejected);
        };
        choose(tracker.mArea, "New...");
        // After a cancel no entry is selected, so neither "New..." nor "All" counts as an area.
        QCOMPARE(tracker.mArea->currentIndex(), -1);
        QVERIFY(!tracker.bAddAddress->isEnabled());
        tracker.estNum->setText("5");
        tracker.estName->setText("Elm St");
        // AddAddress is called directly, bypassing the disabled button, to show that the method
        // itself refuses to add without an area.
        tracker.AddAddress();
        QCOMPARE(scalar("select count(*) from maildrops").toInt(), 0);
    }

    void newAreaAddressesAndAutoDrop()
    {
        addAddress("12", "1", "Other St");
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        QCOMPARE(popupTexts(tracker.mArea), (QStringList{"12", "-", "All", "New..."}));
        // Once areas exist the tracker opens on "All"; adding there is refused because an address
        // needs one area.
        QCOMPARE(tracker.mArea->currentText(), QStringLiteral("All"));
        QVERIFY(!tracker.bAddAddress->isEnabled()); // not into "All"

        // Only digits make an area; "007" stays "007".
        m_Env->modalHandlers << [](QDialog* dialog) {
            // Create must be disabled for "7a" and enabled for " 007 ". It is clicked only when
            // both hold, so a breach leaves the dialog unaccepted and the checks that follow fail.
            auto* area = static_cast<wNewAreaNumber*>(dialog);
            area->eArea->setText("7a");
            const bool refused = !area->bCreate->isEnabled();
            area->eArea->setText(" 007 ");
            if (refused && area->bCreate->isEnabled())
                area->bCreate->click();
            return area->result();
        };
        choose(tracker.mArea, "New...");
        // "007" lands after "12", so new areas are appended, not sorted as numbers or as text.
        QCOMPARE(popupTexts(tracker.mArea), (QStringList{"12", "007", "-", "All", "New..."}));
        QCOMPARE(tracker.mArea->currentText(), QStringLiteral("007"));
        QVERIFY(tracker.bAddAddress->isEnabled());

        // With auto drop on, adding an address also records a drop for the current campaign.
        tracker.cbAutoDrop->setChecked(true);
        tracker.estNum->setText("3/15");
        tracker.estName->setText("O'Connell Street");
        tracker.ComboBox1->setCurrentText("Interest");
        tracker.activateWindow();
        // The window is made active first so that the Return key press reaches the number field
        // the way a real one would.
        QVERIFY(QTest::qWaitForWindowActive(&tracker));
        QTest::keyClick(tracker.estNum, Qt::Key_Return);

        // The quote is doubled inside the SQL literal to match the stored "O'Connell Street".
        const qint64 id = scalar("select id from maildrops where stname='O''Connell Street'").toLongLong();
        QVERIFY(id > 0);
        // Read as text, the area keeps its leading zeros.
        QCOMPARE(scalar(QStringLiteral("select area from maildrops where id=%1").arg(id)).toString(), QStringLiteral("007"));
        QCOMPARE(scalar(QStringLiteral("select dropdate from maildrophistory where mdid=%1 and campaign=%2")
                            .arg(id)
                            .arg(m_Current))
                     .toString(),
                 today());
        // The street stays for the next house; number and status are emptied.
        QCOMPARE(tracker.estName->text(), QStringLiteral("O'Connell Street"));
        QVERIFY(tracker.estNum->text().isEmpty());
        QVERIFY(tracker.ComboBox1->currentText().isEmpty());
        QCOMPARE(column(tracker.lbMailDrops, wMailDropTracker::StreetColumn), QStringList{"O'Connell Street"});
        // The count label follows the list, which now holds the one address of area 007.
        QCOMPARE(tracker.stHouseCount->text(), QStringLiteral("1"));

        // An existing number is chosen, not added twice.
        m_Env->modalHandlers << [](QDialog* dialog) {
            // Typing an existing area must select its entry without adding a second "12" to the
            // popup.
            auto* area = static_cast<wNewAreaNumber*>(dialog);
            area->eArea->setText("12");
            area->bCreate->click();
            return area->result();
        };
        choose(tracker.mArea, "New...");
        QCOMPARE(popupTexts(tracker.mArea), (QStringList{"12", "007", "-", "All", "New..."}));
        QCOMPARE(tracker.mArea->currentText(), QStringLiteral("12"));
    }

    void failedDropKeepsNeitherRow()
    {
        addAddress("1", "1", "Elm St");
        // This SQLite trigger aborts every insert into maildrophistory, so the auto drop fails
        // after the address insert.
        execute("create trigger refuse_drops before insert on maildrophistory begin select raise(abort,'refused'); end");
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        choose(tracker.mArea, "1");
        tracker.cbAutoDrop->setChecked(true);
        tracker.estNum->setText("5");
        tracker.estName->setText("Elm St");
        tracker.bAddAddress->click();
        // The failure produces one message and no other.
        QCOMPARE(m_Env->messages, QStringList{"There was an error adding the drop date"});
        // Only the address inserted before the window opened remains, so the new address was not
        // kept either.
        QCOMPARE(scalar("select count(*) from maildrops").toInt(), 1);
        // The form keeps the typed number, so the user can try again without retyping.
        QCOMPARE(tracker.estNum->text(), QStringLiteral("5"));
        QCOMPARE(tracker.lbMailDrops->model()->rowCount(), 1);
    }

    void dropCollectAndOrder()
    {
        const qint64 address = addAddress("1", "5", "Elm St");
        addAddress("1", "7", "Elm St");
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        choose(tracker.mArea, "1");
        selectAddress(tracker, "5");
        tracker.AddDrop(m_Current);
        // A second drop for the same campaign must not add a second row.
        tracker.AddDrop(m_Current);
        QCOMPARE(historyRows(address), 1);
        QCOMPARE(tracker.lbHistory->topLevelItemCount(), 1);
        QVERIFY(tracker.bAddCollect->isEnabled());

        // An order on an uncollected drop: collected today, ordered, a
        // customer (whose form is left unsaved here).
        m_Env->modalHandlers << [](QDialog* dialog) {
            dialog->reject();
            return int(QDialog::Rejected);
        };
        tracker.bAddInvoice->click();
        // In SQL, || with a null gives null, so this value also shows that both colldate and
        // withorder are set.
        QCOMPARE(scalar(QStringLiteral("select colldate||'/'||withorder from maildrophistory where mdid=%1").arg(address))
                     .toString(),
                 today() + "/true");
        QCOMPARE(scalar(QStringLiteral("select status from maildrops where id=%1").arg(address)).toString(),
                 QStringLiteral("Customer"));
        QCOMPARE(currentText(tracker.lbMailDrops, wMailDropTracker::StatusColumn), QStringLiteral("Customer"));
        QVERIFY(!tracker.bAddInvoice->isEnabled());

        // The history menu undoes one step at a time.
        tracker.lbHistory->setCurrentItem(tracker.lbHistory->topLevelItem(0));
        QCOMPARE(tracker.HistoryMenuItems(), (QStringList{"Remove Entry", "Remove Collect", "Remove Invoice"}));
        tracker.RunHistoryMenuItem("Remove Collect");
        // coalesce shows a null collect date as '-', so "-true" means the collect date was cleared
        // and the order mark kept.
        QCOMPARE(scalar(QStringLiteral("select coalesce(colldate,'-')||withorder from maildrophistory where mdid=%1")
                            .arg(address))
                     .toString(),
                 QStringLiteral("-true"));
        tracker.lbHistory->setCurrentItem(tracker.lbHistory->topLevelItem(0));
        // The current item is set again because the list is rebuilt after each change; "Remove
        // Entry" deletes the whole row.
        tracker.RunHistoryMenuItem("Remove Entry");
        QCOMPARE(historyRows(address), 0);

        // "+->" records and moves on.
        tracker.bAddDropNext->click();
        QCOMPARE(currentText(tracker.lbMailDrops, wMailDropTracker::NumberColumn), QStringLiteral("7"));
        QCOMPARE(historyRows(address), 1);
    }

    void orderMakesACustomerWithAnInvoice_data()
    {
        // Three ways to leave the customer form: Cancel, the window's close box, or Save after
        // entering a name.
        QTest::addColumn<QString>("leave"); // how the customer form is left
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Save") << "save";
    }

    void orderMakesACustomerWithAnInvoice()
    {
        QFETCH(QString, leave);
        // The slash number and the apostrophe in the street test that the form is filled without
        // losing characters. The history row means the address is dropped, so an order is allowed.
        const qint64 address = addAddress("1", "3/15", "O'Connell Street");
        addHistory(address, m_Current);
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        selectAddress(tracker, "3/15");
        QString number, street;
        bool againEnabled = true;
        // Captures by reference so the test can read what the form showed. A dialog that is not a
        // wNewCustomer is rejected and left untouched.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            auto* form = qobject_cast<wNewCustomer*>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            number = form->eStNum->text();
            street = form->eStName->text();
            // Checked so the test can require that the form opened from an order does not offer to
            // save and add another.
            againEnabled = form->bSaveAgain->isEnabled();
            if (leave == "save") {
                form->eName->setText("Jo Brown");
                form->bSave->click();
            } else if (leave == "close") {
                form->close();
            } else {
                form->bCancel->click();
            }
            // The dialog's own result is returned, so closing or cancelling counts as a rejection.
            return form->result();
        };
        tracker.bAddInvoice->click();
        QCOMPARE(number, QStringLiteral("3/15"));
        QCOMPARE(street, QStringLiteral("O'Connell Street"));
        QVERIFY(!againEnabled);
        wNewInvoice* editor = nullptr;
        // A visible wNewInvoice among the top-level windows shows that an invoice editor was
        // opened.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<wNewInvoice*>(widget); found && found->isVisible())
                editor = found;
        }
        // Only a saved customer leads to an invoice editor; leaving the form any other way creates
        // neither a customer nor an editor.
        if (leave != "save") {
            QVERIFY(!editor);
            QCOMPARE(scalar("select count(*) from customers").toInt(), 0);
            return;
        }
        QVERIFY(editor);
        const qint64 customer = scalar("select id from customers where name='Jo Brown'").toLongLong();
        QVERIFY(customer > 0);
        // The editor is opened for the customer just saved.
        QCOMPARE(qint64(editor->mCustID), customer);
        // Closed here so the editor does not outlive this data file.
        editor->close();
    }

    // The status menu is read again after the writes that can bring or take
    // away a status.
    void statusMenuFollowsAddedAndDeletedAddresses()
    {
        addAddress("1", "5", "Elm St");
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        choose(tracker.mArea, "1");
        tracker.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tracker));
        // Typed key by key so the field and popup edit signals fire as they do for a user; "Gate
        // locked" is a status not stored before.
        QTest::keyClicks(tracker.estNum, "9");
        QTest::keyClicks(tracker.estName, "Elm St");
        QTest::keyClicks(tracker.ComboBox1->lineEdit(), "Gate locked");
        QTest::keyClick(tracker.estNum, Qt::Key_Return);
        // The status menu is rebuilt after the add, so the new status is offered at once.
        QVERIFY(tracker.ComboBox1->findText("Gate locked") >= 0);

        choose(tracker.mArea, "All");
        // Changing the area to "All" keeps the status, since it still belongs to a stored address.
        QVERIFY(tracker.ComboBox1->findText("Gate locked") >= 0);
        selectAddress(tracker, "9");
        // Deleting the only address with "Gate locked" leaves one address, and the status is no
        // longer offered.
        QTest::mouseClick(tracker.bDelAddress, Qt::LeftButton);
        QCOMPARE(scalar("select count(*) from maildrops").toInt(), 1);
        QCOMPARE(tracker.ComboBox1->findText("Gate locked"), -1);
    }

    void updateDeleteAndFilter()
    {
        addAddress("1", "5", "Elm St", "Interest");
        const qint64 other = addAddress("1", "7", "Elm St");
        addHistory(other, m_Current);
        addAddress("2", "9", "Oak St", "O'Brien's");
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        QCOMPARE(tracker.ComboBox1->count(), 5); // the four statuses and "O'Brien's"

        selectAddress(tracker, "5");
        // The street is renamed and the status emptied; an empty status must be stored as null
        // with no message.
        tracker.estName->setText("O'Connell Street");
        tracker.ComboBox1->setCurrentText(QString());
        tracker.bUpdateAddress->click();
        QVERIFY(m_Env->messages.isEmpty());
        // coalesce turns the null into the text "null" so that it can be compared.
        QCOMPARE(scalar("select stname||'/'||coalesce(status,'null') from maildrops where stnum='5'").toString(),
                 QStringLiteral("O'Connell Street/null"));

        // Filter: only the ticked statuses; nothing ticked lists nothing.
        m_Env->modalHandlers << [](QDialog* dialog) {
            auto* filter = static_cast<wFilterAddressList*>(dialog);
            for (int row = 0; row < filter->lbFilterList->topLevelItemCount(); ++row) {
                const QString status = filter->lbFilterList->topLevelItem(row)->text(1);
                // Column 1 of the filter list holds the status. Only "O'Brien's" and "(No Status)"
                // are ticked.
                filter->lbFilterList->SetTicked(row, status == "O'Brien's" || status == "(No Status)");
            }
            filter->bOK->click();
            return filter->result();
        };
        tracker.bFilter->click();
        // 7 and the renamed 5 have no status, and 9 is O'Brien's. The order follows the streets:
        // Elm St, then O'Connell Street, then Oak St, since an apostrophe sorts before "a".
        QCOMPARE(column(tracker.lbMailDrops, wMailDropTracker::NumberColumn), (QStringList{"7", "5", "9"}));
        m_Env->modalHandlers << [](QDialog* dialog) {
            // OK is clicked with no ticks set. Because no rows follow, the dialog does not reopen
            // with the earlier ticks.
            static_cast<wFilterAddressList*>(dialog)->bOK->click();
            return dialog->result();
        };
        tracker.bFilter->click();
        QCOMPARE(tracker.lbMailDrops->model()->rowCount(), 0);
        QCOMPARE(tracker.stHouseCount->text(), QStringLiteral("0"));

        // Removing an address takes its history.
        choose(tracker.mArea, "All");
        selectAddress(tracker, "7");
        tracker.bDelAddress->click();
        // Deleting 7 leaves two addresses and also removes 7's history row.
        QCOMPARE(scalar("select count(*) from maildrops").toInt(), 2);
        QCOMPARE(historyRows(other), 0);
    }

    void oneTrackerThroughTheApp()
    {
        App* app = &m_File.app();
        wMailDropTracker* first = app->ShowMaildrops();
        // A second call returns the window already shown instead of opening another.
        QCOMPARE(app->ShowMaildrops(), first);
        QPointer<wMailDropTracker> tracker = first;
        app->Close();
        // The tracker may be destroyed later in the event loop, so QTRY_VERIFY waits until the
        // guarded pointer clears.
        QTRY_VERIFY(!tracker);
    }

    // --- The worksheet

    void worksheet()
    {
        const int previous = kovoCommonSQL::GetCampaignIDOffsetFrom(*App::DataSource(), m_Current, -1);
        const int earlier = kovoCommonSQL::GetCampaignIDOffsetFrom(*App::DataSource(), m_Current, -2);
        // Area 1 holds the 10 with status Interest, dropped in the current campaign; the 2,
        // dropped and collected two campaigns back; and the 3/10, with no history. Area 2 holds
        // the one Acacia Ave house.
        const qint64 ten = addAddress("1", "10", "O'Connell Street", "Interest");
        const qint64 two = addAddress("1", "2", "O'Connell Street");
        addAddress("1", "3/10", "O'Connell Street");
        addAddress("2", "4", "Acacia Ave");
        addHistory(ten, m_Current);
        addHistory(two, earlier, "2008-01-05");

        QPointer<wMailDropWorksheet> sheet = new wMailDropWorksheet(*App::DataSource());
        sheet->show();
        // Accepts the page setup the first report asks for, without showing a dialog.
        m_Env->pageSetupHandlers << [](QPrinter*) { return true; }; // the first report asks for paper
        m_Env->modalHandlers << [](QDialog* dialog) {
            auto* choice = static_cast<wSelectArea*>(dialog);
            // The areas must be offered as 1 and 2; otherwise the dialog is rejected and the
            // checks below fail.
            if (choice->AreaList() != QStringList{"1", "2"})
                return int(QDialog::Rejected);
            // Clicking "all areas" here leaves nothing ticked, so OK must be disabled; otherwise
            // the dialog is rejected.
            choice->bAllAreas->click(); // none ticked: OK waits
            if (choice->bOK->isEnabled())
                return int(QDialog::Rejected);
            choice->lbAreas->SetTicked(0, true);
            // Asking for two earlier campaigns gives three campaign column pairs: current,
            // previous and earlier. With Num and Status that makes 8 columns.
            choice->mPreviousChoice->setCurrentIndex(choice->mPreviousChoice->findText("2"));
            choice->bOK->click();
            return choice->result();
        };
        sheet->SelectReportOptions();
        QVERIFY(sheet);
        const StyleGrid* grid = sheet->lbMaildropsWorksheet;
        QCOMPARE(grid->ColumnCount(), 8);
        // A header is the last two digits of the campaign id plus "C", so 202503 shows as "03C".
        const auto campaignHeader = [](int campaign) { return QString::number(campaign).right(2) + "C"; };
        QCOMPARE(gridRow(grid, 0), (QStringList{"Num", "Status", campaignHeader(m_Current), "Coll",
                                                campaignHeader(previous), "Coll", campaignHeader(earlier), "Coll"}));
        // Only area 1 is ticked: one street heading and its three houses, with the Acacia Ave
        // house left out.
        QCOMPARE(grid->RowCount(), 4);
        QCOMPARE(grid->CellText(1, 1), QStringLiteral("O'Connell Street"));
        QCOMPARE(grid->CellSpan(1, 1), 8);
        QVERIFY(grid->CellStyle(1, 1).bold);
        // House 2 shows X under drop and under collect for the earlier campaign only; house 10
        // shows X under the current drop alone.
        QCOMPARE(gridRow(grid, 2), (QStringList{"2", "", "", "", "", "", "X", "X"}));
        QCOMPARE(gridRow(grid, 3), (QStringList{"10", "Interest", "X", "", "", "", "", ""}));
        QCOMPARE(grid->CellText(4, 1), QStringLiteral("3/10"));

        // Printed on real paper and read back.
        const QString pdf = PdfReader::outputPdf(QStringLiteral("maildrop-worksheet.pdf"));
        // The print is sent to a PDF file and its text is read back, so the page layout is checked
        // as well as the grid.
        m_Env->printHandlers << ScriptedEnvironment::printToPdf(pdf);
        QVERIFY(sheet->PrintReport());
        const QString text = PdfReader::pageText(pdf, 1);
        QVERIFY2(text.contains("O'Connell Street"), qPrintable(text));
        // The word-bounded "2" must appear before "3/10", so the printed rows keep the
        // street-number order.
        QVERIFY(text.indexOf(QRegularExpression("\\b2\\b")) < text.indexOf("3/10"));
        // Deleted here because the sheet was created without a parent.
        delete sheet;
    }

    void worksheetWithoutAreasCloses()
    {
        QPointer<wMailDropWorksheet> sheet = new wMailDropWorksheet(*App::DataSource());
        sheet->show();
        // With no addresses there are no areas to offer, so the sheet closes itself instead of
        // asking; no dialog handler is queued.
        sheet->SelectReportOptions();
        QTRY_VERIFY(!sheet);
    }

    // Every street of all the areas once, its houses in street-number order
    // whatever their areas.
    void worksheetListsEveryStreetOnce()
    {
        addAddress("1", "7", "Banksia Rd");
        addAddress("2", "4", "Acacia Ave");
        addAddress("1", "12", "Acacia Ave");
        addAddress("2", "2", "Acacia Ave");
        addAddress("1", "1", "Cedar Ct");
        QPointer<wMailDropWorksheet> sheet = new wMailDropWorksheet(*App::DataSource());
        m_Env->pageSetupHandlers << [](QPrinter*) { return true; };
        // Setting the current campaign and calling UpdateList directly skips the area dialog, so
        // the sheet lists every area.
        sheet->mCampaignCurrent = m_Current;
        sheet->UpdateList();
        QVERIFY(sheet);
        const StyleGrid* grid = sheet->lbMaildropsWorksheet;
        QStringList first;
        for (int row = 1; row <= grid->RowCount(); ++row)
            first << grid->CellText(row, 1);
        // Streets in alphabetical order, each heading followed by its houses by number, mixing
        // areas: 2 and 4 from area 2, 12 from area 1.
        QCOMPARE(first, (QStringList{"Acacia Ave", "2", "4", "12", "Banksia Rd", "7", "Cedar Ct", "1"}));
        // Row 5 is the Banksia Rd heading and spans every column; row 6, a house, spans one.
        QCOMPARE(grid->CellSpan(5, 1), grid->ColumnCount());
        QCOMPARE(grid->CellSpan(6, 1), 1);
        delete sheet;
    }

    void statusLineBreakComesBack()
    {
        const QString status = QStringLiteral("Call back\nafter 5 o'clock");
        MailDrops::Address address{0, "7", "Elm St", status};
        QString message;
        // The status carries a line break; the call must succeed and fill no error message.
        QVERIFY(MailDrops::AddAddress(*App::DataSource(), address, "1", false, m_Current, &message));
        // Reads back through the same SQL and row reader the address list uses, so the line break
        // must survive storage and reading.
        RecordSet rs = App::DataSource()->SQLSelect(MailDrops::AddressListSql("1"));
        const QList<MailDrops::Address> read = MailDrops::Addresses(rs);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().status, status);

        // And on the worksheet.
        QPointer<wMailDropWorksheet> sheet = new wMailDropWorksheet(*App::DataSource());
        sheet->show();
        m_Env->pageSetupHandlers << [](QPrinter*) { return true; };
        // Ticks the first area offered, the only one here.
        m_Env->modalHandlers << [](QDialog* dialog) {
            auto* choice = qobject_cast<wSelectArea*>(dialog);
            choice->lbAreas->SetTicked(0, true);
            choice->bOK->click();
            return choice->result();
        };
        sheet->SelectReportOptions();
        QVERIFY(sheet);
        // Row 2 is the first house below the street heading; column 2 holds its status with the
        // line break intact.
        QCOMPARE(sheet->lbMaildropsWorksheet->CellText(2, 2), status);
        delete sheet;
    }

    // --- Statistics

    void stats_data()
    {
        // Zero, one and three areas, to check the empty report, a single heading and several
        // headings.
        QTest::addColumn<QStringList>("areas");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{"4"};
        QTest::newRow("three") << QStringList{"1", "2", "3"};
    }

    void stats()
    {
        QFETCH(QStringList, areas);
        // One address per area creates that area.
        for (const QString& area : areas)
            addAddress(area, "1", "Elm St");
        QPointer<wMailDropStats> stats = new wMailDropStats(*App::DataSource());
        stats->show();
        stats->SetupReportDetails();
        const StyleGrid* grid = stats->lbStats;
        QCOMPARE(gridRow(grid, 0), (QStringList{"Area", "Description", "Stat"}));
        // Rows are numbered from 1 under the header at row 0: one bold full-width heading per
        // area, plus one empty last row.
        QCOMPARE(grid->RowCount(), areas.size() + 1);
        for (int i = 0; i < areas.size(); ++i) {
            // Areas appear in the order they were added, which here is also ascending.
            QCOMPARE(grid->CellText(i + 1, 1), areas.at(i));
            QCOMPARE(grid->CellSpan(i + 1, 1), 3);
            QVERIFY(grid->CellStyle(i + 1, 1).bold);
        }
        QVERIFY(gridRow(grid, grid->RowCount()).join("").isEmpty());

        // Printed: a short report fits one page, every area on it.
        const QString pdf = PdfReader::outputPdf(QStringLiteral("maildrop-stats.pdf"));
        m_Env->pageSetupHandlers << [](QPrinter*) { return true; };
        m_Env->printHandlers << ScriptedEnvironment::printToPdf(pdf);
        QVERIFY(stats->PrintReport());
        // Even with three areas the report prints on a single page with the headers and every area
        // name.
        QCOMPARE(PdfReader::pageCount(pdf), 1);
        const QString text = PdfReader::pageText(pdf, 1);
        for (const QString& word : QStringList{"Area", "Description", "Stat"} + areas)
            QVERIFY2(text.contains(word), qPrintable(text));
        stats->bClose->click();
        // Clicking Close destroys the window, which the guarded pointer shows once the deletion
        // has run.
        QTRY_VERIFY(!stats); // closing discards it
    }
};

// Creates the application object and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(TestMailDrops)
#include "tst_maildrops.moc"
