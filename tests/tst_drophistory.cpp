// The drop tracker's history shows the stored dates in the user's short date
// format; what is stored stays an SQL date.
#include "app/App.h"
#include "drops/wMailDropTracker.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QtTest>

using InvoiceFixtures::execute;
using InvoiceFixtures::insert;
using InvoiceFixtures::scalar;

class DropHistoryTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("drophistory.kdf")};

private slots:
    // QtTest calls init before every test function and every data row, so each locale row starts
    // from a new data file. QVERIFY fails the row if renew reports false.
    void init() { QVERIFY(m_File.renew()); }

    // Resets the default locale that datesInTheShortFormat changes, so the last row's locale does
    // not carry into later rows or other test functions.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void datesInTheShortFormat_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("collected");
        // Both rows put the day before the month, and only the German row zero-pads, so one fixed
        // pattern cannot give both. The stored dates 2026-03-07 and 2026-03-21 must come out as
        // these strings.
        QTest::newRow("en_AU") << QLocale(QLocale::English, QLocale::Australia) << "7/3/2026" << "21/3/2026";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "07.03.2026" << "21.03.2026";
    }

    void datesInTheShortFormat()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, dropped);
        QFETCH(QString, collected);
        // Set before the tracker is built, because the expected strings depend on the default
        // locale in force while the history is filled.
        QLocale::setDefault(locale);
        ScriptedEnvironment environment;
        // The id returned for the new drop is used as the history row's mdid, so the history
        // belongs to this drop.
        const qint64 address = insert("insert into maildrops (area,stnum,stname) values ('1','5','Elm St')");
        // The dates go in as ISO text, the form the last check expects to find again after
        // display.
        execute(QStringLiteral("insert into maildrophistory (mdid,campaign,dropdate,colldate) "
                               "values (%1,202605,'2026-03-07','2026-03-21')")
                    .arg(address));

        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        // findText gives -1 when the area is not offered, and setCurrentIndex(-1) would then clear
        // the combo. The check stops before that happens.
        const int area = tracker.mArea->findText("1");
        QVERIFY(area >= 0);
        tracker.mArea->setCurrentIndex(area);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user picks, so
        // the signal is emitted by hand to run the tracker's reaction to choosing an area.
        emit tracker.mArea->activated(area);
        QCOMPARE(tracker.lbMailDrops->model()->rowCount(), 1);
        // Selecting the only drop row is what fills lbHistory for that drop. Without it, the
        // history count below would not reflect this drop.
        tracker.lbMailDrops->setCurrentIndex(tracker.lbMailDrops->model()->index(0, wMailDropTracker::NumberColumn));

        QCOMPARE(tracker.lbHistory->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = tracker.lbHistory->topLevelItem(0);
        QCOMPARE(row->text(wMailDropTracker::DroppedColumn), dropped);
        QCOMPARE(row->text(wMailDropTracker::CollectedColumn), collected);
        // Display formatting must not change storage: the column still reads back as the ISO text
        // that was inserted.
        QCOMPARE(scalar("select dropdate from maildrophistory").toString(), QStringLiteral("2026-03-07"));
    }
};

QTEST_MAIN(DropHistoryTest)
#include "tst_drophistory.moc"
