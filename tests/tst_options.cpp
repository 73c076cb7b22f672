/*
 * Qt Test cases check how options in the options table of a fresh data file, the preferences file
 * and saved window positions behave. Before every test, init destroys the App, deletes the
 * preferences file and options.kdf, and builds a new App, so each test starts from defaults. Small
 * helpers read one integer from a query, count the rows for an option key, and run a statement
 * followed by a commit. The tests read and write through kovoOptions, kovoAccPrefs and
 * mWindowExtras, then inspect the rows and file those calls leave behind.
 */
#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "platform/mWindowExtras.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"

#include <QFile>
#include <QWidget>
#include <QtTest>

namespace {
// Returns the first column of the first row as an int, or -1 when there is no record set or no
// row, so a missing row differs from a count of zero. It is also used with "select id" queries,
// where it returns the id itself.
int count(const QString& sql)
{
    RecordSet rs = App::DataSource()->SQLSelect(sql);
    return rs && !rs.atEnd() ? static_cast<int>(rs.integer(0)) : -1;
}

// The key is placed into the SQL text as is, so callers pass plain keys with no quotes.
int optionRows(const QString& key)
{
    return count(QStringLiteral("select count(*) from options where opt='%1'").arg(key));
}

// Each statement is committed at once, so rows inserted by a test are in place before kovoOptions
// reads them.
void execute(const QString& sql)
{
    App::DataSource()->SQLExecute(sql);
    App::DataSource()->Commit();
}
} // namespace

class OptionsTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // Replaced by init before every test.
    std::unique_ptr<App> m_App;

private slots:
    void init()
    {
        // The old App is released before its files are deleted, so the new App opens files that no
        // earlier test has written.
        m_App.reset();
        QFile::remove(m_Home.filePath(QStringLiteral("KovoAcc.Prefs")));
        QFile::remove(m_Home.filePath(QStringLiteral("options.kdf")));
        m_App = makeTestApp(m_Home, QStringLiteral("options.kdf"));
    }

    // The first read of a text option stores its default: the row count goes from 0 to 1, and a
    // second read adds no row. The later write uses an apostrophe to check that quoting works.
    void textOptionStoresItsDefaultOnce()
    {
        QCOMPARE(optionRows(QStringLiteral("RepName")), 0);
        QCOMPARE(kovoOptions::RepName(*App::DataSource()), QStringLiteral("Your Name Here"));
        QCOMPARE(optionRows(QStringLiteral("RepName")), 1);
        QCOMPARE(kovoOptions::RepName(*App::DataSource()), QStringLiteral("Your Name Here"));
        QCOMPARE(optionRows(QStringLiteral("RepName")), 1);
        kovoOptions::RepName(*App::DataSource(), QStringLiteral("Kate O'Hara"));
        QVERIFY(!App::DataSource()->Error());
        QCOMPARE(kovoOptions::RepName(*App::DataSource()), QStringLiteral("Kate O'Hara"));
    }

    void defaults()
    {
        QCOMPARE(kovoOptions::District(*App::DataSource()), QStringLiteral("111"));
        QCOMPARE(kovoOptions::InactiveLimit(*App::DataSource()), 5);
        QCOMPARE(kovoOptions::ProdcodeLength(*App::DataSource()), 5);
        QCOMPARE(kovoOptions::RepAccNumber(*App::DataSource()), 123456789);
        QCOMPARE(kovoOptions::RepState(*App::DataSource()), QStringLiteral("SA"));
        QCOMPARE(kovoOptions::MaxCampaignNumber(*App::DataSource()), 18);
        QCOMPARE(kovoOptions::DefaultOrderNumber(*App::DataSource()), 1);
        QCOMPARE(kovoOptions::SpecialProdcodeStart(*App::DataSource()), 10000000);
        QCOMPARE(kovoOptions::ServiceCharge(*App::DataSource()), 0.5);
        QCOMPARE(kovoOptions::CommissionRates(*App::DataSource()),
                 QStringLiteral("0|74.99|0|75.00|179.99|15|180.00|679.99|25|680.00|999999|35|"));
        QVERIFY(kovoOptions::InvoiceNote(*App::DataSource()).startsWith(QStringLiteral("Thank you for purchasing from me.")));
        QCOMPARE(App::DataSource()->SQLSelect(QStringLiteral("select data from options where opt='ServiceCharge'")).text(0),
                 QStringLiteral("0.5"));
    }

    // With a '0' row already present, the read returns the default 1 and leaves two
    // DefaultOrderNumber rows. The write then sets both rows to 3.
    void integerStoredAsZeroReadsAsDefault()
    {
        execute(QStringLiteral("insert into options (opt,data) values ('DefaultOrderNumber','0')"));
        QCOMPARE(kovoOptions::DefaultOrderNumber(*App::DataSource()), 1);
        QCOMPARE(optionRows(QStringLiteral("DefaultOrderNumber")), 2);
        kovoOptions::DefaultOrderNumber(*App::DataSource(), 3);
        QCOMPARE(count(QStringLiteral("select count(*) from options where opt='DefaultOrderNumber' and data='3'")), 2);
        QCOMPARE(kovoOptions::DefaultOrderNumber(*App::DataSource()), 3);
    }

    // Unlike DefaultOrderNumber, a stored 0 here reads back as 0 and not as the default.
    void inactiveLimitKeepsAStoredZero()
    {
        kovoOptions::InactiveLimit(*App::DataSource(), 0);
        QCOMPARE(kovoOptions::InactiveLimit(*App::DataSource()), 0);
    }

    // The stored text must be exactly "1.25", not a longer floating-point rendering.
    void serviceChargeWritesShortestDecimal()
    {
        kovoOptions::ServiceCharge(*App::DataSource(), 1.25);
        QCOMPARE(kovoOptions::ServiceCharge(*App::DataSource()), 1.25);
        QCOMPARE(App::DataSource()->SQLSelect(QStringLiteral("select data from options where opt='ServiceCharge'")).text(0),
                 QStringLiteral("1.25"));
    }

    // Values under 1000 are scaled, so 12 becomes 12000000. The marker is the id of the 'Start
    // Value' special: the scaled start when that band is empty, otherwise one past the highest id
    // in the band, for example 12000057 + 1 = 12000058. 15000000 is kept whole.
    void specialStartPlacesItsMarker_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("marker");
        QTest::newRow("empty band") << QList<int>{} << 12 << 12000000;
        QTest::newRow("taken band") << QList<int>{12000003, 12000057} << 12 << 12000058;
        QTest::newRow("whole value") << QList<int>{} << 15000000 << 15000000;
    }

    void specialStartPlacesItsMarker()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, value);
        QFETCH(int, marker);
        for (int id : existing)
            execute(QStringLiteral("insert into specials (id,description) values (%1,'x')").arg(id));
        kovoOptions::SpecialProdcodeStart(*App::DataSource(), value);
        QVERIFY(!App::DataSource()->Error());
        // The expected read-back repeats that scaling, for example 12 * 1000000 = 12000000, while
        // 15000000 stays unchanged.
        QCOMPARE(kovoOptions::SpecialProdcodeStart(*App::DataSource()), (value < 1000 ? value * 1000000 : value));
        QCOMPARE(count(QStringLiteral("select id from specials where description='Start Value'")), marker);
        // A new special is numbered after the marker.
        execute(QStringLiteral("insert into specials (description) values ('next')"));
        // A special inserted without an id is numbered marker + 1, for example 12000059 in the
        // taken band.
        QCOMPARE(count(QStringLiteral("select id from specials where description='next'")), marker + 1);
    }

    // A trigger aborts every insert into options, so storing the start fails. The test then
    // expects neither an option row nor a 'Start Value' special.
    void specialStartThatCannotBeStoredLeavesNoMarker()
    {
        execute(QStringLiteral("create trigger refuse before insert on options "
                               "begin select raise(abort, 'refused'); end"));
        kovoOptions::SpecialProdcodeStart(*App::DataSource(), 20);
        QCOMPARE(optionRows(QStringLiteral("SpecialProdcodeStart")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from specials where description='Start Value'")), 0);
    }

    // The value mixes quotes with SQL text. It must come back unchanged and leave no error set.
    void quotesInOptionValuesAreStoredAsTyped()
    {
        kovoOptions::InvoiceNote(*App::DataSource(), QStringLiteral("Ring Jo's mobile'); drop table options; --"));
        QVERIFY(!App::DataSource()->Error());
        QCOMPARE(kovoOptions::InvoiceNote(*App::DataSource()), QStringLiteral("Ring Jo's mobile'); drop table options; --"));
    }

    // Key "7" starts at its default "Invoices". A newline in a value is written to the file as '|'
    // and read back as a newline. The file must not be readable by group or others. A
    // 200-character value written and read with true as the extra argument round-trips, and
    // DelPref removes it.
    void preferencesFile()
    {
        kovoAccPrefs& prefs = App::Prefs();
        QCOMPARE(prefs.GetPref(QStringLiteral("7")), QStringLiteral("Invoices"));
        // The server's password is never kept in the preferences.
        QCOMPARE(prefs.GetPref(QStringLiteral("4"), true), QString());
        QCOMPARE(prefs.GetPref(QStringLiteral("missing")), QString());
        QVERIFY(prefs.SetPref(QStringLiteral("note"), QStringLiteral("first line\nsecond line")));
        QCOMPARE(prefs.GetPref(QStringLiteral("note")), QStringLiteral("first line\nsecond line"));
        QFile file(prefs.FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("first line|second line"));
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        const QString longValue(200, QLatin1Char('x'));
        QVERIFY(prefs.SetPref(QStringLiteral("long"), longValue, true));
        QCOMPARE(prefs.GetPref(QStringLiteral("long"), true), longValue);
        prefs.DelPref(QStringLiteral("long"));
        QCOMPARE(prefs.GetPref(QStringLiteral("long"), true), QString());

        // Defaults are written once: a changed value survives a new start.
        prefs.SetPref(QStringLiteral("7"), QStringLiteral("Campaigns"));
        // A second kovoAccPrefs loaded from the same file must see "Campaigns", so loading keeps a
        // stored value instead of writing the default again.
        kovoAccPrefs again(prefs.FilePath());
        QCOMPARE(again.GetPref(QStringLiteral("7")), QStringLiteral("Campaigns"));
    }

    // PositionSave stores the geometry under per-window keys, with pww holding the width of 400,
    // and PositionRestore must rebuild the same rectangle.
    void windowPositions()
    {
        QWidget window;
        window.setGeometry(110, 120, 400, 300);
        mWindowExtras::PositionSave(App::Prefs(), &window, QStringLiteral("wCampaignList"));
        QCOMPARE(App::Prefs().WinGetPref(QStringLiteral("wCampaignList"), QStringLiteral("pww")), QStringLiteral("400"));
        QWidget restored;
        mWindowExtras::PositionRestore(App::Prefs(), &restored, QStringLiteral("wCampaignList"));
        QCOMPARE(restored.geometry(), QRect(110, 120, 400, 300));

        // Sizes of 20 pixels or less are leftovers and are not restored.
        App::Prefs().WinSetPref(QStringLiteral("wTiny"), QStringLiteral("pwt"), QStringLiteral("5"));
        App::Prefs().WinSetPref(QStringLiteral("wTiny"), QStringLiteral("pwl"), QStringLiteral("5"));
        // With pwh at 20, PositionRestore leaves the widget's own geometry in place, even though
        // pww is 300.
        App::Prefs().WinSetPref(QStringLiteral("wTiny"), QStringLiteral("pwh"), QStringLiteral("20"));
        App::Prefs().WinSetPref(QStringLiteral("wTiny"), QStringLiteral("pww"), QStringLiteral("300"));
        QWidget untouched;
        untouched.setGeometry(50, 60, 200, 100);
        mWindowExtras::PositionRestore(App::Prefs(), &untouched, QStringLiteral("wTiny"));
        QCOMPARE(untouched.geometry(), QRect(50, 60, 200, 100));

        // Print setup text is stored under the window name and returned unchanged.
        mWindowExtras::PrintSetupSave(App::Prefs(), QStringLiteral("wInvoicePrinting"), QStringLiteral("A4;portrait"));
        QCOMPARE(mWindowExtras::PrintSetupRestore(App::Prefs(), QStringLiteral("wInvoicePrinting")),
                 QStringLiteral("A4;portrait"));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, calling init before
// each one.
QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
