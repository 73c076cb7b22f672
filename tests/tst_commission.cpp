// Commission level, commission amounts and the profit estimate, on a real
// encrypted data file.
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "support/InvoiceFixtures.h"
#include "support/TestDataFile.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

using namespace InvoiceFixtures;
using namespace kovoAccCommonSQL;

namespace {

// Campaign that nearly every fixture invoice goes into; tests add 1 to it to make a second
// campaign whose sales must never be counted with this one.
constexpr int kCampaign = 200805;

bool near(double a, double b)
{
    // The tolerance is relative, 1e-9 times the larger of 1 and |a|, so values below 1 get an
    // absolute 1e-9 and larger ones scale with them: a=1000 allows 1e-6. The fast and the
    // correlated statements may add the same products in a different order, so exact equality is
    // not required.
    return qAbs(a - b) <= 1e-9 * qMax(1.0, qAbs(a));
}

// The commission amount summed by a correlated subquery per (invoice,
// brochure) group: the plain statement of the rule, slow on a large file,
// kept here to check the fast one against.
double referenceAmount(const QString& brochure, const QString& scope)
{
    // An empty code or KC in any case means the combined mode: the band is chosen on KC plus CL
    // sales, and both brochures are paid, each at the rate of its own row for that band.
    const bool combined = brochure.isEmpty() || brochure.compare(QLatin1String("KC"), Qt::CaseInsensitive) == 0;
    // The inner select makes one row per (campaign, invoice, brochure) and multiplies its sales by
    // the rate of the row with the highest low not above the whole campaign's banding total; the
    // subquery on it2 ignores the scope, so selecting orders or invoices never lowers the band.
    // The scope is pasted straight after the join, so it must start with " where".
    const QString sql =
        QStringLiteral("select sum(ct.profit) as profit") + QStringLiteral(" from (")
        + QStringLiteral(" select  i.id, it.brochure, sum(it.ttlprice) as sales")
        + QStringLiteral(" ,  sum(it.ttlprice)*(select rate/100 as comm from commissions where low<=(")
        + QStringLiteral(" select sum(ttlprice) from invoiceitems it2 left join invoices i2 on i2.id=it2.invid where i2.campaign=i.campaign")
        + (combined ? QStringLiteral(" and (it2.brochure='KC' or it2.brochure='CL')")
                    : QStringLiteral(" and it2.brochure='%1'").arg(brochure))
        + QStringLiteral(" ) and brochure=it.brochure order by low desc limit 1) as profit")
        + QStringLiteral(" from invoices i") + QStringLiteral(" left join invoiceitems it on i.id=it.invid") + scope
        + (combined ? QStringLiteral(" and it.brochure in ('KC','CL')") : QStringLiteral(" and it.brochure='%1'").arg(brochure))
        + QStringLiteral(" group by i.campaign,i.id, it.brochure") + QStringLiteral(" )as ct");
    RecordSet rs = data().SQLSelect(sql);
    // A failed statement or one with no row reads as 0.0.
    return rs && !rs.atEnd() ? rs.real(QStringLiteral("profit")) : 0.0;
}

} // namespace

// Each test begins from a renewed copy of commission.kdf, so commission rows and invoices added by
// one test never reach the next.
class CommissionTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("commission.kdf")};

private slots:
    void initTestCase()
    {
        // Fixes the default locale so any locale-dependent formatting under test does not vary
        // with the machine that runs it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        // Restores the data file before every test function and every data row; a failed renewal
        // stops that test.
        QVERIFY(m_File.renew());
    }

    // The default bands: KC 0 to 74.99 at 0 %, 75.00 to 179.99 at 15 %,
    // 180.00 to 679.99 at 25 %, 680.00 to 999999 at 35 %; WB 15 %, CL 20 %.
    void level_data()
    {
        // Each value in a list becomes one invoice holding a single item of that brochure.
        QTest::addColumn<QList<double>>("kc");
        QTest::addColumn<QList<double>>("cl");
        QTest::addColumn<QList<double>>("wb");
        QTest::addColumn<double>("level");
        // 75.00 is exactly the low of the 15 % band, and a low equal to the total counts.
        QTest::newRow("exactly 75.00") << QList<double>{75.00} << QList<double>{} << QList<double>{} << 0.15;
        // 179.995 falls between the 15 % band's high of 179.99 and the next low of 180.00, yet the
        // level is 15 %: only the low of a band decides.
        QTest::newRow("179.995") << QList<double>{179.995} << QList<double>{} << QList<double>{} << 0.15;
        // The total passes the last band's high of 999999 and still takes its 35 %.
        QTest::newRow("1,200,000: above the last band") << QList<double>{1200000.0} << QList<double>{} << QList<double>{} << 0.35;
        // KC 100 + 30 and CL 50 make 180.00, the low of the 25 % band.
        QTest::newRow("KC and CL together reach a band") << QList<double>{100.0, 30.0} << QList<double>{50.0} << QList<double>{} << 0.25;
        // KC 50 is below 75; the WB 500 is not added to it, so the level is 0.
        QTest::newRow("WB sales do not count") << QList<double>{50.0} << QList<double>{} << QList<double>{500.0} << 0.0;
        // The flat WB and CL rows also start at 0: they must not stand in
        // for the first KC band.
        QTest::newRow("first band, not a flat rate") << QList<double>{74.99} << QList<double>{} << QList<double>{} << 0.0;
        // CL 20 alone lands in the first KC band at 0 %, not at CL's own flat 20 %.
        QTest::newRow("CL only, first band") << QList<double>{} << QList<double>{20.0} << QList<double>{} << 0.0;
        QTest::newRow("no sales") << QList<double>{} << QList<double>{} << QList<double>{} << 0.0;
    }

    void level()
    {
        QFETCH(QList<double>, kc);
        QFETCH(QList<double>, cl);
        QFETCH(QList<double>, wb);
        QFETCH(double, level);
        QStringList ids;
        // Every total gets its own invoice for customer 1 in kCampaign; its order number
        // alternates with the count of ids so far (first 0%2+1 = 1, second 2), so the orders 1,2
        // call covers them all, and ids gathers every invoice for the call by id.
        auto add = [&](const QString& brochure, const QList<double>& totals) {
            for (double total : totals) {
                const qint64 invoice = addInvoice(1, kCampaign, ids.size() % 2 + 1);
                addItem(invoice, total, brochure);
                ids << QString::number(invoice);
            }
        };
        add(QStringLiteral("KC"), kc);
        add(QStringLiteral("CL"), cl);
        add(QStringLiteral("WB"), wb);
        // 5000 in the next campaign would reach the 35 % band if it were counted; the expected
        // levels show it is not.
        addItem(addInvoice(1, kCampaign + 1), 5000.0); // another campaign

        // The same level is expected three ways: the whole campaign, the campaign limited to
        // orders 1 and 2, and the invoice ids with campaign 0 and the last argument false.
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QString(), true), level);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QStringLiteral("1,2"), true), level);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), 0, ids.join(QLatin1Char(',')), false), level);
    }

    void levelOfASelection()
    {
        // Two invoices of 100, in orders 1 and 2.
        const qint64 first = addInvoice(1, kCampaign, 1);
        addItem(first, 100.0);
        const qint64 second = addInvoice(1, kCampaign, 2);
        addItem(second, 100.0);
        // Unlike the amounts below, the level is banded on the selection alone: order 1 has 100
        // (15 %), orders 1 and 2 have 200 (25 %), order 3 has nothing.
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QStringLiteral("1"), true), 0.15);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QStringLiteral("1,2"), true), 0.25);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QStringLiteral("3"), true), 0.0);
        // By id the same holds: the second invoice alone is 100 at 15 %, both are 200 at 25 %, an
        // empty list is 0.
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), 0, QString::number(second), false), 0.15);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), 0, QStringLiteral("%1,%2").arg(first).arg(second), false), 0.25);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), 0, QString(), false), 0.0);
        // A list with anything but ids in it runs no SQL.
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QStringLiteral("1) or (1=1"), true), 0.0);
        // A semicolon between ids is refused like any other text.
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), 0, QStringLiteral("%1;%2").arg(first).arg(second), false), 0.0);
    }

    void levelWithTiedRows()
    {
        // A KC row doubled at the start of a band (an empty row saved from
        // the settings), and a CL row that starts higher than any KC band:
        // the level stays a KC band and takes the lower of two tied rates,
        // whatever the order the rows were stored in.
        execute(QStringLiteral("insert into commissions (brochure,low,high,rate) values ('KC',0,0,40)"));
        // CL at 50 % from 100: a KC plus CL total of 150 would reach it, but only KC rows give the
        // level.
        execute(QStringLiteral("insert into commissions (brochure,low,high,rate) values ('CL',100,0,50)"));
        addItem(addInvoice(1, kCampaign), 50.0);
        // Sales of 50 sit in the tied rows at 0, 0 % and 40 %; the lower rate wins.
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QString(), true), 0.0);
        addItem(addInvoice(1, kCampaign), 100.0);
        // 150 reaches the 15 % band; the CL row starting at 100 is not taken.
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QString(), true), 0.15);

        // Deleting and re-inserting the 0 % KC row stores it after the 40 % row; with the 100 item
        // removed the total is 50 again and the level is still 0.
        execute(QStringLiteral("delete from commissions where brochure='KC' and rate=0"));
        execute(QStringLiteral("insert into commissions (brochure,low,high,rate) values ('KC',0,74.99,0)"));
        execute(QStringLiteral("delete from invoiceitems where ttlprice=100"));
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), kCampaign, QString(), true), 0.0);
    }

    void amount_data()
    {
        QTest::addColumn<QString>("brochure");
        QTest::addColumn<QString>("orders");
        // Each index picks one of the three invoices amount() creates, in the order made.
        QTest::addColumn<QString>("invoices"); // indexes into the invoices made below; empty: by campaign
        QTest::addColumn<double>("amount");
        // Campaign: invoice 0 (order 1) KC 100, CL 50; invoice 1 (order 2)
        // KC 50, WB 100, RD 30. CL at a flat 10 %, so KC plus CL sales are
        // 200 and KC earns 25 %. Another campaign: invoice 2, KC 80.
        QTest::newRow("combined: 150 x 0.25 + 50 x 0.10") << QStringLiteral("KC") << QString() << QString() << 42.50;
        // An empty code is the combined mode, like KC.
        QTest::newRow("combined, empty code") << QString() << QString() << QString() << 42.50;
        QTest::newRow("combined, lower case") << QStringLiteral("kc") << QString() << QString() << 42.50;
        // Order 1 is KC 100 x 0.25 + CL 50 x 0.10 = 30.00; the band still comes from the
        // campaign's 200, not order 1's 150.
        QTest::newRow("order 1, banded on every order") << QStringLiteral("KC") << QStringLiteral("1") << QString() << 30.00;
        // Order 2 is KC 50 x 0.25; its WB and RD items are outside the combined mode.
        QTest::newRow("order 2") << QStringLiteral("KC") << QStringLiteral("2") << QString() << 12.50;
        QTest::newRow("orders 1 and 2") << QStringLiteral("KC") << QStringLiteral("1,2") << QString() << 42.50;
        QTest::newRow("CL alone") << QStringLiteral("CL") << QString() << QString() << 5.00;
        QTest::newRow("WB alone") << QStringLiteral("WB") << QString() << QString() << 15.00;
        // RD has no commission rows, so no rate is found.
        QTest::newRow("RD has no rates") << QStringLiteral("RD") << QString() << QString() << 0.0;
        // The code with a quote matches no item and gives 0; amount() also requires that no data
        // error is left.
        QTest::newRow("a code with a quote") << QStringLiteral("K'C") << QString() << QString() << 0.0;
        // Invoice 1's KC 50 is banded on its whole campaign: 50 x 0.25.
        QTest::newRow("one invoice, banded on its campaign") << QStringLiteral("KC") << QString() << QStringLiteral("1") << 12.50;
        // Invoice 0 gives 30.00; invoice 2's campaign has only KC 80, in the 15 % band, so 80 x
        // 0.15 = 12.00: each invoice takes its own campaign's band.
        QTest::newRow("invoices of two campaigns") << QStringLiteral("KC") << QString() << QStringLiteral("0,2") << 30.00 + 12.00;
        QTest::newRow("WB of listed invoices") << QStringLiteral("WB") << QString() << QStringLiteral("0,1") << 15.00;
    }

    void amount()
    {
        QFETCH(QString, brochure);
        QFETCH(QString, orders);
        QFETCH(QString, invoices);
        QFETCH(double, amount);
        // CL at a flat 10 % differs from KC's 25 %, so a combined amount shows whether each
        // brochure took its own rate.
        execute(QStringLiteral("update commissions set rate=10 where brochure='CL'"));
        QList<qint64> ids;
        ids << addInvoice(1, kCampaign, 1);
        addItem(ids[0], 100.0);
        addItem(ids[0], 50.0, QStringLiteral("CL"));
        ids << addInvoice(2, kCampaign, 2);
        addItem(ids[1], 50.0);
        addItem(ids[1], 100.0, QStringLiteral("WB"));
        addItem(ids[1], 30.0, QStringLiteral("RD"));
        ids << addInvoice(3, kCampaign + 1, 1);
        addItem(ids[2], 80.0);

        // An empty invoices column means select by campaign and orders; otherwise the indexes are
        // mapped to the ids made above.
        if (invoices.isEmpty()) {
            QCOMPARE(GetCommissionAmount(InvoiceFixtures::data(), brochure, kCampaign, orders), amount);
        } else {
            QStringList list;
            for (const QString& index : invoices.split(QLatin1Char(',')))
                list << QString::number(ids[index.toInt()]);
            QCOMPARE(GetCommissionAmountForInvoices(InvoiceFixtures::data(), brochure, list.join(QLatin1Char(','))), amount);
        }
        // Every row, the quoted code included, must leave the data source without an error.
        QVERIFY(!data().Error());
    }

    void amountsAgreeWithTheCorrelatedStatement()
    {
        // Random campaigns large and small, so that their sales fall in every
        // band; every mode and scope must give what the correlated statement
        // gives.
        QRandomGenerator random(20080307);
        const QList<int> campaigns{200801, 200802, 200803, 200804};
        // Per campaign at most 6 invoices x 4 items x the price cap: 360 for 200801 and 9600 for
        // 200804, so the banding totals range from the first band past the last.
        const QList<double> maxPrice{15.0, 40.0, 90.0, 400.0};
        // KC appears twice so it is drawn twice as often as each other code.
        const QStringList brochures{QStringLiteral("KC"), QStringLiteral("KC"), QStringLiteral("CL"),
                                    QStringLiteral("WB"), QStringLiteral("RD"), QStringLiteral("bb")};
        QList<qint64> invoices;
        // The inserts run in one transaction, committed before any query is compared.
        data().StartTransaction();
        for (int c = 0; c < campaigns.size(); ++c) {
            for (int n = 0; n < 6; ++n) {
                const qint64 customer = random.bounded(20);
                const qint64 invoice = addInvoice(customer, campaigns[c], 1 + random.bounded(3));
                invoices << invoice;
                // 0 to 4 items per invoice, so some invoices stay empty.
                for (int k = random.bounded(5); k > 0; --k) {
                    // Totals are rounded to whole cents.
                    const double total = qRound(random.generateDouble() * maxPrice[c] * 100) / 100.0;
                    addItem(invoice, total, brochures[random.bounded(brochures.size())]);
                }
            }
        }
        data().Commit();

        for (const QString& brochure : {QStringLiteral("KC"), QString(), QStringLiteral("CL"),
                                        QStringLiteral("WB"), QStringLiteral("RD")}) {
            for (int campaign : campaigns) {
                // Each campaign is compared for all orders, for order 1 and for orders 2 and 3.
                for (const QString& orders : {QString(), QStringLiteral("1"), QStringLiteral("2,3")}) {
                    const double expected = referenceAmount(
                        brochure, QStringLiteral(" where i.campaign=%1").arg(campaign)
                                      + (orders.isEmpty() ? QString() : QStringLiteral(" and i.ordernumber in (%1)").arg(orders)));
                    const double actual = GetCommissionAmount(InvoiceFixtures::data(), brochure, campaign, orders);
                    QVERIFY2(near(actual, expected), qPrintable(QStringLiteral("%1 %2 [%3]: %4, expected %5")
                                                                    .arg(brochure).arg(campaign).arg(orders).arg(actual).arg(expected)));
                }
            }
            // Eight random selections per code, each invoice kept with a chance of one in three
            // across all four campaigns; an empty draw is skipped, as it would leave the in list
            // empty.
            for (int round = 0; round < 8; ++round) {
                QStringList list;
                for (qint64 invoice : invoices)
                    if (random.bounded(3) == 0)
                        list << QString::number(invoice);
                if (list.isEmpty())
                    continue;
                const QString ids = list.join(QLatin1Char(','));
                // The reference still bands each invoice on its whole campaign, which is what the
                // call by invoice ids is expected to match.
                const double expected = referenceAmount(brochure, QStringLiteral(" where i.id in (%1)").arg(ids));
                const double actual = GetCommissionAmountForInvoices(InvoiceFixtures::data(), brochure, ids);
                QVERIFY2(near(actual, expected), qPrintable(QStringLiteral("%1 [%2]: %3, expected %4")
                                                                .arg(brochure, ids).arg(actual).arg(expected)));
            }
        }
    }

    void profitEstimate()
    {
        // Combined 42.50 (KC 150 at 25 %, CL 50 at 10 %), CL 5.00 again on
        // its own, WB 15.00, and half the 0.50 charge for each of 3 customers.
        execute(QStringLiteral("update commissions set rate=10 where brochure='CL'"));
        // Half of this 0.50 charge is added per customer: 3 customers give 0.75.
        kovoOptions::ServiceCharge(InvoiceFixtures::data(), 0.5);
        const qint64 first = addInvoice(1, kCampaign, 1);
        addItem(first, 150.0);
        addItem(first, 50.0, QStringLiteral("CL"));
        const qint64 second = addInvoice(2, kCampaign, 2);
        addItem(second, 100.0, QStringLiteral("WB"));
        // CL is counted twice, once inside the combined 42.50 and again on its own: 42.50 + 5.00 +
        // 15.00 + 0.75 = 63.25.
        QCOMPARE(GetProfitEstimate(InvoiceFixtures::data(), kCampaign, QString(), 3), 42.50 + 5.00 + 15.00 + 0.75);
        QCOMPARE(GetProfitEstimateForInvoices(InvoiceFixtures::data(), QStringLiteral("%1,%2").arg(first).arg(second), 3),
                 42.50 + 5.00 + 15.00 + 0.75);
        // Order 2 holds only WB: no KC or CL amount, WB 15.00 and 0.25 for its one customer.
        QCOMPARE(GetProfitEstimate(InvoiceFixtures::data(), kCampaign, QStringLiteral("2"), 1), 15.00 + 0.25);
    }

    void listArguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("list");
        // An empty list is accepted and normalises to empty; blanks around entries are dropped,
        // but an empty entry, text, SQL or a fraction is refused.
        QTest::newRow("empty") << QString() << true << QString();
        QTest::newRow("one") << QStringLiteral("12") << true << QStringLiteral("12");
        QTest::newRow("several") << QStringLiteral("12,15,20") << true << QStringLiteral("12,15,20");
        QTest::newRow("blanks") << QStringLiteral(" 12 , 15") << true << QStringLiteral("12,15");
        QTest::newRow("empty entry") << QStringLiteral("12,,15") << false << QString();
        QTest::newRow("text") << QStringLiteral("12,x") << false << QString();
        QTest::newRow("SQL") << QStringLiteral("1) or (1=1") << false << QString();
        QTest::newRow("fraction") << QStringLiteral("1.5") << false << QString();
    }

    void listArguments()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, list);
        QString result;
        QCOMPARE(NormalisedIdList(text, &result), accepted);
        // The output is compared only when the list is accepted.
        if (accepted)
            QCOMPARE(result, list);
    }
};

QTEST_MAIN(CommissionTest)
#include "tst_commission.moc"
