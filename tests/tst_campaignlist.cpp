// The campaign list window and the campaign chooser, on a real data file.
#include "app/App.h"
#include "campaigns/wCampaignList.h"
#include "campaigns/wSelectCampaign.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "settings/DateText.h"
#include "settings/cShowCalandarButton.h"
#include "support/InvoiceFixtures.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using InvoiceFixtures::addCampaign;
using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

namespace {

// The campaign list's controls by name.
struct CampaignList
{
    // Holds the window pointer without owning it. Each accessor looks its child up by object name
    // on every call and returns null if the form has no such child.
    explicit CampaignList(wCampaignList* w) : window(w) {}
    wCampaignList* window;
    QTreeWidget* list() const { return window->findChild<QTreeWidget*>("lbCampaign"); }
    QLineEdit* campaign() const { return window->findChild<QLineEdit*>("eCampaign"); }
    QLineEdit* order() const { return window->findChild<QLineEdit*>("eOrderNumber"); }
    cShowCalandarButton* orderBy() const { return window->findChild<cShowCalandarButton*>("bShowCalendarOrder"); }
    cShowCalandarButton* delivery() const
    {
        return window->findChild<cShowCalandarButton*>("bShowCalendarDelivery");
    }
    QPushButton* add() const { return window->findChild<QPushButton*>("bAdd"); }
    QPushButton* update() const { return window->findChild<QPushButton*>("bUpdate"); }

    // Types the details as the user would.
    void type(const QString& number, const QString& orderNumber, const QDate& orderDate, const QDate& deliveryDate)
    {
        // Each field is cleared before typing so that earlier text does not run into the new text.
        // Dates are typed as DateText::Format text, so they go through the field's own parsing as
        // a user's typing would.
        campaign()->clear();
        QTest::keyClicks(campaign(), number);
        order()->clear();
        QTest::keyClicks(order(), orderNumber);
        orderBy()->dateField()->clear();
        QTest::keyClicks(orderBy()->dateField(), DateText::Format(orderDate));
        delivery()->dateField()->clear();
        QTest::keyClicks(delivery()->dateField(), DateText::Format(deliveryDate));
    }

    // Makes the first top-level row whose campaign column (1) and order column (2) match the
    // current item; changing the current item is what fills the details. QFAIL only returns from
    // this helper, so the calling test carries on after recording the failure.
    void select(const QString& campaignText, const QString& orderNumber)
    {
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list()->topLevelItem(i);
            if (row->text(1) == campaignText && row->text(2) == orderNumber) {
                list()->setCurrentItem(row);
                return;
            }
        }
        QFAIL("row not found");
    }
};

// Order numbers from column 1 of the chooser's list, in the order they are shown.
QStringList orderRows(wSelectCampaign& chooser)
{
    QStringList rows;
    auto* list = chooser.findChild<QTreeWidget*>("lbOrderNumbers");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(1);
    return rows;
}

// First row of the chooser's list that shows the order number in column 1, or null when there is
// none.
QTreeWidgetItem* orderRow(wSelectCampaign& chooser, const QString& order)
{
    auto* list = chooser.findChild<QTreeWidget*>("lbOrderNumbers");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == order)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

// Drives wCampaignList and wSelectCampaign through their widgets against a data file and checks
// both the widgets and the stored rows.
class CampaignListTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // One App serves the whole test class, built over a temporary home. Each test points it at its
    // own data file in init.
    std::unique_ptr<App> m_App = makeTestApp(m_Home, QString());
    // Recreated for each test. Tests read its messages list to see what would have been shown to
    // the user.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Counter for the per-test file names campaigns1.kdf, campaigns2.kdf and so on, so that rows
    // from one test never reach the next.
    int m_File = 0;

    // Asks the App to show its campaign list and wraps the window the App keeps, so repeated calls
    // reach the same window.
    CampaignList shownList()
    {
        m_App->ShowCampaignList();
        return CampaignList(m_App->m_CampaignList);
    }

private slots:
    void init()
    {
        // A new environment per test, so that messages from earlier tests are not counted.
        m_Env = std::make_unique<ScriptedEnvironment>();
        // The counter is incremented before use, so the first test works on campaigns1.kdf.
        QVERIFY(m_App->SetmDataFile(m_Home.filePath(QStringLiteral("campaigns%1.kdf").arg(++m_File))));
    }

    void cleanup()
    {
        // Closing every window and then processing deferred deletes makes sure windows scheduled
        // with deleteLater are really gone before the environment is dropped and the next test
        // starts.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_Env.reset();
    }

    // BuildCampaignID(year, number, month) gives "yyyyNN". The rows fix when a number counts
    // towards the following year. Ordered in November 2007, campaign 2 gives 200802 but 17 gives
    // 200717; in July 2007, 5 gives 200805 but 6 gives 200706; in December 2007, 1 gives 200801.
    void buildCampaignID_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("id");
        QTest::newRow("campaign 2 ordered in November") << 2007 << 2 << 11 << "200802";
        QTest::newRow("campaign 17 ordered in November") << 2007 << 17 << 11 << "200717";
        QTest::newRow("campaign 1 ordered in December") << 2007 << 1 << 12 << "200801";
        QTest::newRow("campaign 5 ordered in July") << 2007 << 5 << 7 << "200805";
        QTest::newRow("campaign 6 ordered in July") << 2007 << 6 << 7 << "200706";
        QTest::newRow("campaign 5 ordered in June") << 2008 << 5 << 6 << "200805";
        QTest::newRow("campaign 3 ordered in January") << 2008 << 3 << 1 << "200803";
    }

    void buildCampaignID()
    {
        QFETCH(int, year);
        QFETCH(int, number);
        QFETCH(int, month);
        QFETCH(QString, id);
        QCOMPARE(wCampaignList::BuildCampaignID(year, number, month), id);
    }

    void datesShownInTheUsersFormat_data()
    {
        // The locale is given by name. The expected texts show the difference: en_AU writes 5
        // January unpadded as "5/1/2008", while de_DE writes "05.01.2008".
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("delivery");
        QTest::newRow("en_AU") << "en_AU" << "20/12/2007" << "5/1/2008";
        QTest::newRow("de_DE") << "de_DE" << "20.12.2007" << "05.01.2008";
    }

    void datesShownInTheUsersFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, orderBy);
        QFETCH(QString, delivery);
        // The default locale is saved and put back before any QCOMPARE. A failing compare returns
        // at once, so restoring after the compares could leave the changed locale for later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        addCampaign(200801, 1, QDate(2007, 12, 20), QDate(2008, 1, 5));
        CampaignList w = shownList();
        QTreeWidgetItem* row = w.list()->topLevelItem(0);
        // Columns 3 and 4 hold the order-by and delivery dates as displayed text.
        const QStringList shown{row->text(3), row->text(4)};
        // Choosing the row gives the calendar buttons the stored dates.
        w.list()->setCurrentItem(row);
        const QDate chosenOrderBy = w.orderBy()->SelectedDate();
        const QDate chosenDelivery = w.delivery()->SelectedDate();
        QLocale::setDefault(before);
        QCOMPARE(shown, (QStringList{orderBy, delivery}));
        QCOMPARE(chosenOrderBy, QDate(2007, 12, 20));
        QCOMPARE(chosenDelivery, QDate(2008, 1, 5));
        // Whatever the display locale, the database keeps ISO dates.
        QCOMPARE(scalar("select orderby||' '||delivery from campaigns").toString(),
                 QStringLiteral("2007-12-20 2008-01-05"));
    }

    void addingStoresTheCampaignOfItsYear()
    {
        CampaignList w = shownList();
        QCOMPARE(w.list()->topLevelItemCount(), 0);
        QVERIFY(!w.add()->isEnabled());
        // Campaign 1 ordered on 20 December 2007 belongs to 200801, which the list shows as
        // "2008-01".
        w.type("1", "1", QDate(2007, 12, 20), QDate(2008, 1, 5));
        // Add becomes enabled once all four details are given and no stored row matches. Update
        // stays disabled because there is nothing to update.
        QVERIFY(w.add()->isEnabled());
        QVERIFY(!w.update()->isEnabled());
        QTest::mouseClick(w.add(), Qt::LeftButton);

        QCOMPARE(scalar("select id||'/'||ordernumber||' '||orderby||' '||delivery from campaigns").toString(),
                 QStringLiteral("200801/1 2007-12-20 2008-01-05"));
        QCOMPARE(w.list()->topLevelItemCount(), 1);
        QTreeWidgetItem* row = w.list()->topLevelItem(0);
        QCOMPARE(row->text(1), QStringLiteral("2008-01"));
        QCOMPARE(row->text(3), DateText::Format(QDate(2007, 12, 20)));
        // Ready for the next one.
        QCOMPARE(w.campaign()->text(), QString());
        QCOMPARE(w.order()->text(), QStringLiteral("1"));
        QVERIFY(!w.orderBy()->HaveDate());
        QVERIFY(!w.add()->isEnabled());
        QCOMPARE(m_Env->messages, QStringList());
    }

    void existingCampaignCanOnlyBeUpdated_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QDate>("orderBy");
        // Each row stores a campaign under its id and then types the number and order date that
        // lead back to that id. For example, "2" ordered on 12 November 2007 gives 200802.
        QTest::newRow("2007-11") << 200711 << "11" << QDate(2007, 9, 3);
        QTest::newRow("next year's campaign 2") << 200802 << "2" << QDate(2007, 11, 12);
        QTest::newRow("late campaign 17") << 200717 << "17" << QDate(2007, 11, 12);
        QTest::newRow("campaign 14 in September") << 200714 << "14" << QDate(2007, 9, 28);
    }

    void existingCampaignCanOnlyBeUpdated()
    {
        QFETCH(int, id);
        QFETCH(QString, number);
        QFETCH(QDate, orderBy);
        addCampaign(id, 1, orderBy, orderBy.addDays(14));
        CampaignList w = shownList();
        // The typed delivery date is one day later than the stored one, yet the entry still counts
        // as already in the list.
        w.type(number, "1", orderBy, orderBy.addDays(15));
        QVERIFY(w.window->CampaignInList());
        QVERIFY(!w.add()->isEnabled());
        QVERIFY(w.update()->isEnabled());
        // Another order of the same campaign is new.
        w.order()->setText(QStringLiteral("2"));
        QVERIFY(w.add()->isEnabled());
        QVERIFY(!w.update()->isEnabled());
        QTest::mouseClick(w.add(), Qt::LeftButton);
        QCOMPARE(scalar(QStringLiteral("select count(*) from campaigns where id=%1").arg(id)).toString(),
                 QStringLiteral("2"));
        QCOMPARE(m_Env->messages, QStringList());
    }

    void selectingARowFillsTheDetails()
    {
        addCampaign(200711, 1, QDate(2007, 9, 3), QDate(2007, 9, 17));
        addCampaign(200711, 2, QDate(2007, 9, 10), QDate(2007, 9, 24));
        addCampaign(200712, 1, QDate(2007, 9, 24), QDate(2007, 10, 8));
        CampaignList w = shownList();
        QStringList shown;
        for (int i = 0; i < w.list()->topLevelItemCount(); ++i)
            shown << w.list()->topLevelItem(i)->text(1) + QLatin1Char('/') + w.list()->topLevelItem(i)->text(2);
        // Rows come newest campaign first, and within a campaign the higher order number comes
        // first.
        QCOMPARE(shown, (QStringList{"2007-12/1", "2007-11/2", "2007-11/1"}));
        // The hidden id column takes no room: the columns fill the list.
        QVERIFY(w.list()->isColumnHidden(0));
        // The first visible column starts at x 0 and the header is no wider than the viewport, so
        // the list needs no horizontal scrolling.
        QCOMPARE(w.list()->header()->sectionViewportPosition(1), 0);
        QVERIFY(w.list()->header()->length() <= w.list()->viewport()->width());

        // Choosing 200711 order 2 fills the campaign field with "11", the number part of the id,
        // along with the order and both stored dates.
        w.select("2007-11", "2");
        QCOMPARE(w.campaign()->text(), QStringLiteral("11"));
        QCOMPARE(w.order()->text(), QStringLiteral("2"));
        QCOMPARE(w.orderBy()->SelectedDate(), QDate(2007, 9, 10));
        QCOMPARE(w.delivery()->SelectedDate(), QDate(2007, 9, 24));
        QVERIFY(!w.add()->isEnabled());
        QVERIFY(w.update()->isEnabled());

        // Clearing the selection returns to the empty entry state, with the order number reset to
        // "1" and Update disabled.
        w.list()->clearSelection();
        QCOMPARE(w.campaign()->text(), QString());
        QCOMPARE(w.order()->text(), QStringLiteral("1"));
        QCOMPARE(w.orderBy()->dateField()->text(), QString());
        QCOMPARE(w.delivery()->dateField()->text(), QString());
        QVERIFY(!w.update()->isEnabled());
    }

    void changingTheDates()
    {
        addCampaign(200711, 2, QDate(2007, 9, 10), QDate(2007, 9, 24));
        CampaignList w = shownList();
        w.select("2007-11", "2");
        w.delivery()->dateField()->clear();
        // A new delivery date typed for the selected row enables Update.
        QTest::keyClicks(w.delivery()->dateField(), DateText::Format(QDate(2007, 9, 27)));
        QVERIFY(w.update()->isEnabled());
        QTest::mouseClick(w.update(), Qt::LeftButton);
        QCOMPARE(scalar("select delivery from campaigns where id=200711 and ordernumber=2").toString(),
                 QStringLiteral("2007-09-27"));
        // The update rewrites the current row in place, and the details stay filled for further
        // edits.
        QCOMPARE(w.list()->currentItem()->text(4), DateText::Format(QDate(2007, 9, 27)));
        QCOMPARE(w.campaign()->text(), QStringLiteral("11"));
        QCOMPARE(m_Env->messages, QStringList());
    }

    void incompleteDetailsAreRefused()
    {
        CampaignList w = shownList();
        w.type("4", "1", QDate(2008, 2, 1), QDate());
        QVERIFY(!w.add()->isEnabled());
        // Calling the actions directly gets past the disabled button. Each call refuses with
        // kBadCampaignMessage, which gives two messages and no stored row.
        w.window->AddCampaignAction();
        QVERIFY(!w.window->UpdateCampaign());
        QCOMPARE(m_Env->messages, QStringList(2, wCampaignList::kBadCampaignMessage));
        QCOMPARE(scalar("select count(*) from campaigns").toString(), QStringLiteral("0"));

        // Letters cannot be typed into the numbers.
        w.campaign()->clear();
        // The campaign field accepts digits only, so typing "a7b" leaves "7".
        QTest::keyClicks(w.campaign(), "a7b");
        QCOMPARE(w.campaign()->text(), QStringLiteral("7"));
        // Order number "0" keeps Add disabled even with both dates given.
        w.order()->setText(QStringLiteral("0"));
        QTest::keyClicks(w.delivery()->dateField(), DateText::Format(QDate(2008, 2, 14)));
        QVERIFY(!w.add()->isEnabled());
    }

    void failedWritesAreRolledBack()
    {
        addCampaign(200711, 1, QDate(2007, 9, 3), QDate(2007, 9, 17));
        // The BEFORE triggers abort every insert and update on campaigns. The window must report
        // kCampaignSaveError once per failure and leave the table as it was.
        execute("create trigger refuse_insert before insert on campaigns begin select raise(abort,'refused'); end");
        execute("create trigger refuse_update before update on campaigns begin select raise(abort,'refused'); end");
        CampaignList w = shownList();
        w.type("12", "1", QDate(2007, 9, 24), QDate(2007, 10, 8));
        QTest::mouseClick(w.add(), Qt::LeftButton);
        QCOMPARE(m_Env->messages, QStringList{wCampaignList::kCampaignSaveError});
        QCOMPARE(scalar("select count(*) from campaigns").toString(), QStringLiteral("1"));
        // The details stay for another try.
        QCOMPARE(w.campaign()->text(), QStringLiteral("12"));

        w.select("2007-11", "1");
        // The date is set through SetDate rather than typed. The refused update adds a second
        // message and the stored delivery date stays 17 September.
        w.delivery()->SetDate(QDate(2007, 9, 20));
        QTest::mouseClick(w.update(), Qt::LeftButton);
        QCOMPARE(m_Env->messages.size(), 2);
        QCOMPARE(scalar("select delivery from campaigns").toString(), QStringLiteral("2007-09-17"));
    }

    void refusedCommitsAreFailures()
    {
        // The statements go through; a deferred check refuses the commit.
        addCampaign(200711, 1, QDate(2007, 9, 3), QDate(2007, 9, 17));
        execute("create table guard_parent (id integer primary key)");
        // guard_child refers to guard_parent, which stays empty, through a deferred reference. The
        // AFTER triggers add such a child row on every insert and update.
        execute("create table guard_child (pid integer references guard_parent(id) deferrable initially deferred)");
        execute("create trigger guard_insert after insert on campaigns begin insert into guard_child values (1); end");
        execute("create trigger guard_update after update on campaigns begin insert into guard_child values (1); end");
        CampaignList w = shownList();
        w.type("12", "1", QDate(2007, 9, 24), QDate(2007, 10, 8));
        QTest::mouseClick(w.add(), Qt::LeftButton);
        QCOMPARE(m_Env->messages, QStringList{wCampaignList::kCampaignSaveError});
        QCOMPARE(scalar("select count(*) from campaigns").toString(), QStringLiteral("1"));
        // The refused insert must not appear in the list either, so one row remains.
        QCOMPARE(w.list()->topLevelItemCount(), 1);
        QCOMPARE(w.campaign()->text(), QStringLiteral("12"));

        w.select("2007-11", "1");
        w.delivery()->SetDate(QDate(2007, 9, 20));
        QTest::mouseClick(w.update(), Qt::LeftButton);
        QCOMPARE(m_Env->messages.size(), 2);
        QCOMPARE(scalar("select delivery from campaigns").toString(), QStringLiteral("2007-09-17"));
        // After the refused commit the list row still shows the stored delivery date, not the one
        // that was set.
        QCOMPARE(w.list()->topLevelItem(0)->text(4), DateText::Format(QDate(2007, 9, 17)));
    }

    void returnKeyAdds()
    {
        CampaignList w = shownList();
        w.window->activateWindow();
        // Key clicks only reach the focus widget once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        w.type("3", "1", QDate(2008, 1, 14), QDate(2008, 1, 28));
        // Return in the campaign field adds the entry: campaign 3 ordered in January 2008 is
        // stored as 200803.
        QTest::keyClick(w.campaign(), Qt::Key_Return);
        QCOMPARE(scalar("select id from campaigns").toString(), QStringLiteral("200803"));
        // Nothing to add: Return does nothing.
        QTest::keyClick(w.campaign(), Qt::Key_Enter);
        QCOMPARE(m_Env->messages, QStringList());
    }

    void calendarsFoldAwayOnAClickElsewhere()
    {
        addCampaign(200711, 1, QDate(2007, 9, 3), QDate(2007, 9, 17));
        CampaignList w = shownList();
        w.orderBy()->ToggleCalendar();
        w.delivery()->ToggleCalendar();
        QVERIFY(w.orderBy()->isCalendarShown());
        // A click on the list's viewport at (5, 5) folds both open calendars.
        QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!w.orderBy()->isCalendarShown());
        QVERIFY(!w.delivery()->isCalendarShown());

        w.orderBy()->ToggleCalendar();
        // A click in a line edit of the same window also folds the calendar.
        QTest::mouseClick(w.campaign(), Qt::LeftButton);
        QVERIFY(!w.orderBy()->isCalendarShown());
    }

    void listFollowsANewDataFile()
    {
        addCampaign(200711, 1, QDate(2007, 9, 3), QDate(2007, 9, 17));
        CampaignList w = shownList();
        QCOMPARE(w.list()->topLevelItemCount(), 1);
        // Switching the App's data file keeps the same window, as the pointer comparison shows,
        // and reloads its list from the new, empty file.
        QVERIFY(m_App->SetmDataFile(m_Home.filePath(QStringLiteral("empty-calendar.kdf"))));
        QCOMPARE(m_App->m_CampaignList.data(), w.window);
        QCOMPARE(w.list()->topLevelItemCount(), 0);
    }

    void chooserWithoutInvoicesOffersTheCurrentCampaign()
    {
        wSelectCampaign chooser(*m_App->openDataSource());
        auto* menu = chooser.findChild<QComboBox*>("mCampaign");
        QCOMPARE(menu->count(), 1);
        // With no invoices the chooser offers one entry: campaign 1 of the current year, formatted
        // with order 0. The order list is empty, OK stays enabled, nothing is cancelled and
        // mOnlyOneOrder is set.
        const QString current = kovoCommonSQL::FormatCampaignID(QDate::currentDate().year() * 100 + 1, 0);
        QCOMPARE(chooser.CampaignText(), current);
        QCOMPARE(orderRows(chooser), QStringList());
        QCOMPARE(chooser.OrderNumberList(), QString());
        QVERIFY(chooser.findChild<QPushButton*>("bOK")->isEnabled());
        QVERIFY(!chooser.mHasCanceled);
        QVERIFY(chooser.mOnlyOneOrder);
    }

    void chooserOneOrder()
    {
        for (int order : {1, 2, 3})
            addCampaign(200803, order, QDate(2008, 1, 10 + order), QDate(2008, 2, 1));
        addCampaign(200801, 1, QDate(2007, 12, 10), QDate(2007, 12, 28));
        execute("insert into invoices (id,custid,campaign,ordernumber) values (1,1,200801,1)");
        execute("insert into invoices (id,custid,campaign,ordernumber) values (2,1,200803,1)");
        execute("insert into invoices (id,custid,campaign,ordernumber) values (3,2,200803,2)");

        // With the second argument true the chooser works with one order at a time.
        wSelectCampaign chooser(*m_App->openDataSource(), true);
        auto* menu = chooser.findChild<QComboBox*>("mCampaign");
        // The menu lists each campaign once, newest first, and starts on 200803.
        QCOMPARE(menu->count(), 2);
        QCOMPARE(menu->itemText(0), QStringLiteral("2008-03"));
        QCOMPARE(menu->itemText(1), QStringLiteral("2008-01"));
        QCOMPARE(chooser.CampaignID(), 200803);
        // All three orders of 200803 are listed, including order 3, which has no invoice. At the
        // start only order 3 is reported.
        QCOMPARE(orderRows(chooser), (QStringList{"1", "2", "3"}));
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("3"));

        // Ticking order 2 leaves only 2 reported, so in this mode one tick replaces the other.
        orderRow(chooser, "2")->setCheckState(0, Qt::Checked);
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("2"));
        // SelectOrder(1) reports order 1 alone, while SelectOrder(0) reports every order: "1,2,3".
        chooser.SelectOrder(1);
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("1"));
        chooser.SelectOrder(0);
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("1,2,3"));

        // Nothing ticked: nothing to report on.
        chooser.SelectOrder(9);
        QVERIFY(!chooser.findChild<QPushButton*>("bOK")->isEnabled());

        // Switching to 200801 reloads the list with its single order and reports it, which enables
        // OK again.
        menu->setCurrentIndex(1);
        QCOMPARE(orderRows(chooser), QStringList{"1"});
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("1"));
        QVERIFY(chooser.findChild<QPushButton*>("bOK")->isEnabled());
    }

    void chooserSeveralOrders()
    {
        for (int order : {1, 2})
            addCampaign(200805, order, QDate(2008, 3, order), QDate(2008, 3, 20));
        execute("insert into invoices (id,custid,campaign,ordernumber) values (1,1,200805,1)");
        // With the second argument false every order starts ticked, giving "1,2".
        wSelectCampaign chooser(*m_App->openDataSource(), false);
        chooser.show();
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("1,2"));
        orderRow(chooser, "1")->setCheckState(0, Qt::Unchecked);
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("2"));

        // A double click toggles the tick of a row.
        auto* list = chooser.findChild<QTreeWidget*>("lbOrderNumbers");
        const QRect cell = list->visualItemRect(orderRow(chooser, "1"));
        // The point lies 4 pixels inside the row's right edge, on the number rather than the check
        // box, so a single click leaves the tick alone while a double click toggles it.
        const QPoint onNumber(cell.right() - 4, cell.center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onNumber);
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("2"));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onNumber);
        QCOMPARE(chooser.OrderNumberList(), QStringLiteral("1,2"));
    }

    void chooserOKAndCancel()
    {
        wSelectCampaign chooser(*m_App->openDataSource());
        chooser.show();
        // Cancel sets mHasCanceled and rejects the dialog. Showing it again and pressing OK clears
        // the flag, accepts and hides it.
        QTest::mouseClick(chooser.findChild<QPushButton*>("bCancel"), Qt::LeftButton);
        QVERIFY(chooser.mHasCanceled);
        QCOMPARE(chooser.result(), int(QDialog::Rejected));
        chooser.show();
        QTest::mouseClick(chooser.findChild<QPushButton*>("bOK"), Qt::LeftButton);
        QVERIFY(!chooser.mHasCanceled);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QVERIFY(!chooser.isVisible());
    }
};

QTEST_MAIN(CampaignListTest)
#include "tst_campaignlist.moc"
