/*
 * Tests data helpers: campaign calendar lookups, campaign id formatting, product code display,
 * word and number splitting inside strings, address-number comparison, and money and percent
 * formatting. Calendar tests run against the shared data file from InvoiceFixtures::data(), which
 * init renews before every test, so campaigns added in one test never reach the next. Campaign ids
 * are year times 100 plus a campaign number, as 200711, and the locale is fixed so dates,
 * separators and money come out the same on any machine.
 */
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "support/InvoiceFixtures.h"
#include "support/TestDataFile.h"

#include <QLocale>
#include <QtTest>

namespace {
// An order period that closes the given number of days from today, with the
// delivery two weeks later.
void addCampaign(int id, int order, int orderByDays)
{
    const QDate orderBy = QDate::currentDate().addDays(orderByDays);
    // Delivery is always 14 days after order-by, so a campaign that closes in 14 days delivers in
    // 28.
    InvoiceFixtures::addCampaign(id, order, orderBy, orderBy.addDays(14));
}

int thisYearsFirst()
{
    // The first campaign of the current year, year * 100 + 1.
    return QDate::currentDate().year() * 100 + 1;
}
} // namespace

class HelpersTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("helpers.kdf")};

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        // Each test starts from a renewed data file with no campaigns.
        QVERIFY(m_File.renew());
    }

    void emptyCalendarFallsBackToThisYear()
    {
        // With no campaigns, the current and any offset fall back to this year's first campaign
        // with order 1, and order and delivery dates for an unknown campaign are a week from
        // today.
        QCOMPARE(kovoCommonSQL::GetCampaignIDCurrent(InvoiceFixtures::data()), thisYearsFirst());
        QCOMPARE(kovoCommonSQL::GetCampaignOrderNumberCurrent(InvoiceFixtures::data()), 1);
        QCOMPARE(kovoCommonSQL::GetCampaignIDOffsetFrom(InvoiceFixtures::data(), 200711, 1), thisYearsFirst());
        QCOMPARE(kovoCommonSQL::GetCampaignDelivery(InvoiceFixtures::data(), 200799, 1), QDate::currentDate().addDays(7));
        QCOMPARE(kovoCommonSQL::GetCampaignOrder(InvoiceFixtures::data(), 200799, 1), QDate::currentDate().addDays(7));
    }

    void currentCampaignAndOffsets()
    {
        // 200710 closed yesterday, so 200711 is the first campaign still open and is current with
        // order 1.
        addCampaign(200710, 1, -1);
        addCampaign(200711, 1, 7);
        addCampaign(200711, 2, 14);
        addCampaign(200712, 1, 21);
        QCOMPARE(kovoCommonSQL::GetCampaignIDCurrent(InvoiceFixtures::data()), 200711);
        QCOMPARE(kovoCommonFunctions::GetCampaignIDCurrentStr(InvoiceFixtures::data()), QStringLiteral("200711"));
        QCOMPARE(kovoCommonSQL::GetCampaignOrderNumberCurrent(InvoiceFixtures::data()), 1);

        // Two orders of one campaign count once in the walk.
        QCOMPARE(kovoCommonSQL::GetCampaignIDOffsetFrom(InvoiceFixtures::data(), 200711, 1), 200712);
        QCOMPARE(kovoCommonSQL::GetCampaignIDOffsetFrom(InvoiceFixtures::data(), 200711, -1), 200710);
        QCOMPARE(kovoCommonSQL::GetCampaignIDOffsetFrom(InvoiceFixtures::data(), 200711, 0), 200711);
        // A start id of 0 walks from the current campaign, so +1 gives 200712. Stepping 5 past the
        // last campaign gives this year's first.
        QCOMPARE(kovoCommonSQL::GetCampaignIDOffsetFrom(InvoiceFixtures::data(), 0, 1), 200712);
        QCOMPARE(kovoCommonSQL::GetCampaignIDOffsetFrom(InvoiceFixtures::data(), 200711, 5), thisYearsFirst());
        QCOMPARE(kovoCommonFunctions::GetCampaignIDOffsetFromStr(InvoiceFixtures::data(), 200711, -1), QStringLiteral("200710"));

        QCOMPARE(kovoCommonSQL::GetCampaignOrder(InvoiceFixtures::data(), 200711, 2), QDate::currentDate().addDays(14));
        QCOMPARE(kovoCommonSQL::GetCampaignDelivery(InvoiceFixtures::data(), 200711, 2), QDate::currentDate().addDays(28));

        RecordSet orders = kovoCommonSQL::GetCampaignOrderNumberList(InvoiceFixtures::data(), 200711, false);
        QCOMPARE(orders.recordCount(), 2);
        // A zero campaign with true lists the order numbers from the current campaign onward.
        RecordSet future = kovoCommonSQL::GetCampaignOrderNumberList(InvoiceFixtures::data(), 0, true);
        QCOMPARE(future.recordCount(), 2); // order numbers 1 and 2, each once
    }

    void campaignDisplayForms_data()
    {
        QTest::addColumn<int>("campaign");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("shown");
        // The order is appended only when it is nonzero, and unformatting drops it, so every row
        // maps back to the bare campaign id.
        QTest::newRow("campaign") << 200707 << 0 << "2007-07";
        QTest::newRow("with order") << 200707 << 3 << "2007-07-3";
        QTest::newRow("two digits") << 200818 << 2 << "2008-18-2";
    }

    void campaignDisplayForms()
    {
        QFETCH(int, campaign);
        QFETCH(int, order);
        QFETCH(QString, shown);
        QCOMPARE(kovoCommonSQL::FormatCampaignID(campaign, order), shown);
        QCOMPARE(kovoCommonSQL::UnFormatCampaignID(shown), campaign);
    }

    void buildCampaignId()
    {
        // The campaign number is padded to two digits: "7" becomes "07".
        QCOMPARE(kovoCommonFunctions::BuildCampaignID(QStringLiteral("2007"), QStringLiteral("7")), QStringLiteral("200707"));
        QCOMPARE(kovoCommonFunctions::BuildCampaignID(QStringLiteral("2007"), QStringLiteral("14")), QStringLiteral("200714"));
        QCOMPARE(kovoCommonSQL::UnFormatCampaignIDStr(QStringLiteral("2007-11-2")), QStringLiteral("200711"));
    }

    void productCodes()
    {
        // By default codes show as five digits: short ones are zero-padded and longer ones keep
        // their last five, so 1234567 shows as 34567.
        QCOMPARE(kovoCommonFunctions::ProdcodeForDisplay(InvoiceFixtures::data(), 7), QStringLiteral("00007"));
        QCOMPARE(kovoCommonFunctions::ProdcodeForDisplay(InvoiceFixtures::data(), 1234567), QStringLiteral("34567"));
        // This stores a length of 7 in the data file, so later calls pad to seven digits. The next
        // test's renewed file starts without it.
        kovoOptions::ProdcodeLength(InvoiceFixtures::data(), 7);
        QCOMPARE(kovoCommonFunctions::ProdcodeForDisplay(InvoiceFixtures::data(), QStringLiteral("123")), QStringLiteral("0000123"));
    }

    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("menu entry") << "Move to Next Campaign" << 2 << "Move to" << "Next Campaign";
        // With fewer words than asked for, both sides give the whole trimmed text. The "extra
        // blanks" row shows the blanks between the kept words stay as they were.
        QTest::newRow("fewer words") << "  Deliver " << 3 << "Deliver" << "Deliver";
        QTest::newRow("empty") << "" << 1 << "" << "";
        QTest::newRow("extra blanks") << "Drop  2007-14   Brochure" << 2 << "Drop  2007-14" << "2007-14   Brochure";
    }

    void words()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QTEST(funcs::LeftWords(text, count), "left");
        QTEST(funcs::RightWords(text, count), "right");
    }

    void campaignFromMenuEntry()
    {
        const QString entry = QStringLiteral("Drop 2007-14 Brochure");
        // Two words from the left, then the last of those, picks the middle word. The third
        // argument sets the separator, here a comma in the second check.
        QCOMPARE(funcs::RightWords(funcs::LeftWords(entry, 2, QStringLiteral(" ")), 1, QStringLiteral(" ")),
                 QStringLiteral("2007-14"));
        QCOMPARE(funcs::LeftWords(QStringLiteral("a,b,c"), 2, QStringLiteral(",")), QStringLiteral("a,b"));
    }

    void numbers()
    {
        // Digit runs are counted from the right, starting at 1, and a count past the last run
        // gives 0. The '-' only separates, so the first from the right is 14, not -14.
        QCOMPARE(funcs::RightNumbers(QStringLiteral("2007-14"), 1), 14);
        QCOMPARE(funcs::RightNumbers(QStringLiteral("2007-14"), 2), 2007);
        QCOMPARE(funcs::RightNumbers(QStringLiteral("2007-14"), 3), 0);
        QCOMPARE(funcs::LeftNumbers(QStringLiteral("2007-14"), 1), 2007);
        QCOMPARE(funcs::LeftNumbers(QStringLiteral("2007-14"), 2), 14);
        QCOMPARE(funcs::NumCount(QStringLiteral("2007-14")), 2);
        QCOMPARE(funcs::NumCount(QStringLiteral("no digits")), 0);
        // Tabs, carriage returns and newlines are trimmed as well as spaces.
        QCOMPARE(funcs::Trim(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    }

    void comparisons_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        // The last number counts first, then the one before it: "3/40" sorts before "1/45" because
        // 40 < 45. Letters are ignored, so "7A" equals "7". With 19 equal, "Unit 4, 17-19"
        // compares 17 with 2. An empty string has no number and comes first. '.' and 'e' only
        // separate numbers, so "12.5/3" compares 5 with 12 and "2e3" compares 3 with 1999.
        QTest::newRow("units of one street number") << "3/45" << "7/45" << -1;
        QTest::newRow("plain numbers") << "12" << "9" << 1;
        QTest::newRow("different street numbers") << "3/40" << "1/45" << -1;
        QTest::newRow("same") << "7A" << "7" << 0;
        QTest::newRow("unit and range") << "Unit 4, 17-19" << "2/19" << 1;
        QTest::newRow("no number") << "" << "1" << -1;
        QTest::newRow("decimal point") << "12.5/3" << "12/3" << -1; // 5/3 before 12/3
        QTest::newRow("exponent") << "2e3" << "1999" << -1;       // 2, then 3
    }

    // The key a sort reads once per row holds what the general number
    // reader finds.
    void addressNumberKeys_data() { comparisons_data(); }

    void addressNumberKeys()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        for (const QString& text : {a, b}) {
            const funcs::AddressNumberKey key = funcs::AddressNumberKeyOf(text);
            // The key must hold the same last and second-to-last numbers that RightNumbers finds,
            // so comparing keys agrees with comparing text.
            QCOMPARE(key.last, funcs::RightNumbers(text, 1));
            QCOMPARE(key.beforeLast, funcs::RightNumbers(text, 2));
        }
    }

    void comparisons()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(funcs::CompareAddressNumber(a, b), "result");
    }

    void otherComparisons()
    {
        QCOMPARE(funcs::CompareInteger(3, 7), -1);
        QCOMPARE(funcs::CompareDouble(2.5, 2.5), 0);
        QCOMPARE(funcs::CompareDouble(3.5, 2.5), 1);
        const QLocale locale;
        const QString march = locale.toString(QDate(2008, 3, 7), QLocale::ShortFormat);
        const QString april = locale.toString(QDate(2008, 4, 1), QLocale::ShortFormat);
        // Dates are parsed in the default locale's short format, day first for Australia, so 7
        // March sorts before 1 April. A side that does not parse gives 0.
        QCOMPARE(funcs::CompareDateStrings(march, april), -1);
        QCOMPARE(funcs::CompareDateStrings(april, march), 1);
        QCOMPARE(funcs::CompareDateStrings(march, QStringLiteral("not a date")), 0);
        QVERIFY(funcs::IsAlpha(QStringLiteral("Q")));
        QVERIFY(!funcs::IsAlpha(QStringLiteral("7")));
        QVERIFY(funcs::IsAlpha(QStringLiteral("abc")));
        QCOMPARE(funcs::InvCommas(), QStringLiteral("\""));
    }

    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("money");
        QTest::newRow("thousands") << 1234567.5 << "1,234,567.50";
        QTest::newRow("below one") << 0.5 << "0.50";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("negative") << -75.0 << "-75.00";
        QTest::newRow("negative below one") << -0.25 << "-0.25";
        QTest::newRow("rounds") << 179.996 << "180.00";
        // Sums of amounts that cancel out may be a hair below zero.
        QTest::newRow("a sum that is nothing") << -1.4e-14 << "0.00";
        QTest::newRow("negative zero") << -0.0 << "0.00";
        QTest::newRow("less than half a cent owed") << -0.004 << "0.00";
        QTest::newRow("negative thousands") << -1234.5 << "-1,234.50";
    }

    void money()
    {
        QFETCH(double, amount);
        QTEST(NumberFormat::Money(amount), "money");
    }

    void percentAndUnformatting()
    {
        // Percent multiplies by 100 and keeps two decimals. RemoveMoneyFormating drops the '$' and
        // the thousands commas.
        QCOMPARE(NumberFormat::Percent(0.25), QStringLiteral("25.00%"));
        QCOMPARE(NumberFormat::Percent(0.2), QStringLiteral("20.00%"));
        QCOMPARE(funcs::RemoveMoneyFormating(QStringLiteral("$1,234.50")), QStringLiteral("1234.50"));
    }
};

QTEST_MAIN(HelpersTest)
#include "tst_helpers.moc"
