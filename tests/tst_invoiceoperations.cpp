// The invoice state operations and the small shared queries, on a real
// encrypted data file.
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "support/InvoiceFixtures.h"
#include "support/TestDataFile.h"

#include <QDateTime>
#include <QLocale>
#include <QtTest>

#include <functional>

using namespace InvoiceFixtures;
using namespace kovoAccCommonSQL;

namespace {

// Checks the invoice state operations and shared queries of kovoAccCommonSQL against a data file
// renewed before each test: paying, switching an invoice between personal, stock and customer
// orders, delivering whole invoices or single lines, and handing partial delivery to a registered
// window, plus FindPageClause, IsAnyDataAvailable, NoOrderCustomers and the commission queries.
// Each test builds its rows with the InvoiceFixtures helpers, runs one operation and reads the
// tables back with plain SQL through data() and scalar(); payments lists an invoice's credits in
// id order, so the last one is the newest. Operations are wrapped as Operation callables taking
// only an id, so the data-driven tests put many operations through the same checks for id 0 and
// for a refused statement. Tests that register a partial delivery window rely on init clearing it
// again.
QList<double> payments(qint64 invoice)
{
    QList<double> credits;
    RecordSet rs = data().SQLSelect(
        QStringLiteral("select credit from payments where invid=%1 order by id").arg(invoice));
    for (; rs && !rs.atEnd(); rs.moveNext())
        credits << rs.real(0);
    return credits;
}

// A stamp written by an operation that ran between before and now.
bool isStampOfNow(const QString& stamp, const QDateTime& before)
{
    // Parses the same text form that the operations write into the paid and delivered columns;
    // text in any other form gives an invalid QDateTime and so fails the check.
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Stamps carry whole seconds only, so one second of slack on each side keeps a stamp written
    // in the same second as before, or just before now, from failing.
    return when.isValid() && when >= before.addSecs(-1) && when <= QDateTime::currentDateTime().addSecs(1);
}

using Operation = std::function<bool(qint32)>;

} // namespace

// Registering std::function with the meta-type system lets it be a QTest data column, fetched with
// QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(Operation)

namespace {
// An operation on the open data file.
Operation onOpenFile(bool (*operation)(ZRDataSource&, qint32))
{
    // The data source is looked up when the callable runs, not when the test row is built, so each
    // row acts on the file that init renewed for that test.
    return [operation](qint32 id) { return operation(InvoiceFixtures::data(), id); };
}
} // namespace

// Every slot runs on a freshly renewed invoices.kdf, so no test depends on rows left behind by
// another.
class InvoiceOperationsTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("invoices.kdf")};

private slots:
    void initTestCase()
    {
        // Fixes the default locale so numbers formatted during a test are predictable; payment
        // switches it on purpose and then sets this same locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        // Starts every test from a new, empty data file.
        QVERIFY(m_File.renew());
        // Clears any partial delivery window a previous test registered; those lambdas capture the
        // previous test's locals by reference, and without this reset
        // partialDeliveryGoesToTheRegisteredWindow could not check the no-window case.
        SetPartialDeliveryWindow({});
    }

    // Amount 0 or a negative amount pays in full; the expected recorded credit is then the items
    // plus the service charge less the earlier payments, e.g. 10.00+5.00+0.50-6.00 = 9.50, or
    // 4.35+1.10+0.50-0.01 = 5.94, and overpaying 20.00 gives -4.50. A positive amount is a part
    // payment recorded exactly as given, leaving item paid stamps null.
    void payment_data()
    {
        QTest::addColumn<QList<double>>("items");
        QTest::addColumn<double>("serviceCharge");
        QTest::addColumn<QList<double>>("earlier");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("recorded");
        QTest::addColumn<bool>("itemsPaid");

        QTest::newRow("in full after a part payment")
            << QList<double>{10.00, 5.00} << 0.5 << QList<double>{6.00} << 0.0 << 9.50 << true;
        QTest::newRow("in full when part payments settled it")
            << QList<double>{10.00, 5.00} << 0.5 << QList<double>{10.00, 5.50} << 0.0 << 0.0 << true;
        QTest::newRow("in full when overpaid")
            << QList<double>{10.00, 5.00} << 0.5 << QList<double>{20.00} << 0.0 << -4.50 << true;
        QTest::newRow("in full with a negative amount")
            << QList<double>{19.95} << 0.5 << QList<double>{} << -3.0 << 20.45 << true;
        // Figures that binary doubles cannot hold exactly; the recorded credit must still equal
        // the double for 5.94, not a value one binary step away from it.
        QTest::newRow("in full, cents that binary fractions cannot hold")
            << QList<double>{4.35, 1.10} << 0.5 << QList<double>{0.01} << 0.0 << 5.94 << true;
        // 10.10+5.20+0.70 = 16.00, plus a 1.25 charge = 17.25, less 3.33 already paid = 13.92.
        QTest::newRow("in full, another charge")
            << QList<double>{10.10, 5.20, 0.70} << 1.25 << QList<double>{3.33} << 0.0 << 13.92 << true;
        QTest::newRow("part payment")
            << QList<double>{10.00, 5.00} << 0.5 << QList<double>{} << 12.5 << 12.50 << false;
        QTest::newRow("part payment to the cent")
            << QList<double>{100.00} << 0.5 << QList<double>{0.1} << 33.33 << 33.33 << false;
    }

    void payment()
    {
        QFETCH(QList<double>, items);
        QFETCH(double, serviceCharge);
        QFETCH(QList<double>, earlier);
        QFETCH(double, amount);
        QFETCH(double, recorded);
        QFETCH(bool, itemsPaid);

        // The service charge is an option in the data file and must be set before paying, because
        // the balance paid in full includes it.
        kovoOptions::ServiceCharge(InvoiceFixtures::data(), serviceCharge);
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200801);
        for (double total : items)
            addItem(invoice, total);
        for (double credit : earlier)
            addPayment(invoice, credit);

        // A locale that writes a decimal comma must not reach the SQL.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Taken before the call so isStampOfNow can bound the paid stamps written by InvoicePay.
        const QDateTime before = QDateTime::currentDateTime();
        const bool paid = InvoicePay(InvoiceFixtures::data(), static_cast<qint32>(invoice), amount);
        // Restored before QVERIFY, which returns from the test on failure and would otherwise
        // leave the German locale set for the tests after it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        QVERIFY(paid);

        const QList<double> credits = payments(invoice);
        // Exactly one new payment row per call, after the earlier ones.
        QCOMPARE(credits.size(), earlier.size() + 1);
        // Exactly the amount paid, or the balance to the cent.
        QVERIFY2(credits.last() == recorded, qPrintable(QString::number(credits.last(), 'g', 17)));
        // Checks the received stamp column of the first payment row the query returns.
        QVERIFY(!data().SQLSelect(QStringLiteral("select rcvd from payments where invid=%1").arg(invoice)).isNull(0));

        RecordSet stamps = data().SQLSelect(QStringLiteral("select paid from invoiceitems where invid=%1").arg(invoice));
        // One paid stamp per item: every item of the invoice is checked, none skipped.
        QCOMPARE(stamps.recordCount(), items.size());
        for (; !stamps.atEnd(); stamps.moveNext()) {
            if (itemsPaid)
                QVERIFY2(isStampOfNow(stamps.text(0), before), qPrintable(stamps.text(0)));
            else
                QVERIFY(stamps.isNull(0));
        }
        if (itemsPaid) {
            // Paid in full leaves nothing owing, to the cent.
            const double balance = scalar(QStringLiteral("select balance from vinvoicesdetailed where id=%1").arg(invoice)).toDouble();
            // Rounded to whole cents so binary residue such as 1e-15 left by summing doubles does
            // not fail the test.
            QCOMPARE(qRound64(balance * 100), 0);
        }
    }

    void paymentOfAnInvoiceWithoutItems()
    {
        // The balance of an invoice without items is unknown (no line total),
        // so the payment row carries no amount; nothing else changes.
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200801);
        QVERIFY(InvoicePay(InvoiceFixtures::data(), static_cast<qint32>(invoice), 0));
        // The payment row exists but its credit is null, so the count of such rows is 1.
        QCOMPARE(scalar(QStringLiteral("select count(*) from payments where invid=%1 and credit is null").arg(invoice)).toInt(), 1);
    }

    void nonNumberAmountIsRefused()
    {
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200801);
        addItem(invoice, 10.0);
        // Neither NaN nor infinity may be written as a credit; both calls return false.
        QVERIFY(!InvoicePay(InvoiceFixtures::data(), static_cast<qint32>(invoice), std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!InvoicePay(InvoiceFixtures::data(), static_cast<qint32>(invoice), std::numeric_limits<double>::infinity()));
        // Counted over the whole table, not only this invoice, so a stray row anywhere fails the
        // test.
        QCOMPARE(scalar(QStringLiteral("select count(*) from payments")).toInt(), 0);
        QVERIFY(scalar(QStringLiteral("select paid from invoiceitems where invid=%1").arg(invoice)).isNull());
    }

    void kindChanges()
    {
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200801);
        addItem(invoice, 10.0);
        addItem(invoice, 20.0);
        const qint64 other = addInvoice(addCustomer(QStringLiteral("Bea")), 200801);
        addItem(other, 5.0);
        const qint32 id = static_cast<qint32>(invoice);
        // Builds personalorder/stockorder with 'null' for NULL; group_concat with distinct yields
        // one pair when all matching rows agree and a comma-separated list when they differ, so a
        // single expected pair proves every item row carries it.
        auto flags = [](const QString& table, const QString& key, qint64 id) {
            return scalar(QStringLiteral("select group_concat(distinct coalesce(personalorder,'null')||'/'||coalesce(stockorder,'null')) from %1 where %2=%3")
                              .arg(table, key).arg(id))
                .toString();
        };

        // Personal sets only the personal flag, on the invoice and on each of its items.
        QVERIFY(InvoicePersonal(InvoiceFixtures::data(), id));
        QCOMPARE(flags(QStringLiteral("invoices"), QStringLiteral("id"), invoice), QStringLiteral("true/null"));
        QCOMPARE(flags(QStringLiteral("invoiceitems"), QStringLiteral("invid"), invoice), QStringLiteral("true/null"));
        QVERIFY(InvoiceStock(InvoiceFixtures::data(), id)); // the personal flag stays
        QCOMPARE(flags(QStringLiteral("invoices"), QStringLiteral("id"), invoice), QStringLiteral("true/true"));
        QCOMPARE(flags(QStringLiteral("invoiceitems"), QStringLiteral("invid"), invoice), QStringLiteral("true/true"));
        // Back to a customer order: both flags become false rather than null.
        QVERIFY(InvoiceToCustomer(InvoiceFixtures::data(), id));
        QCOMPARE(flags(QStringLiteral("invoices"), QStringLiteral("id"), invoice), QStringLiteral("false/false"));
        QCOMPARE(flags(QStringLiteral("invoiceitems"), QStringLiteral("invid"), invoice), QStringLiteral("false/false"));
        // The other invoice is untouched throughout.
        QCOMPARE(flags(QStringLiteral("invoiceitems"), QStringLiteral("invid"), other), QStringLiteral("null/null"));
    }

    void deliveries()
    {
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200801);
        const qint64 early = addItem(invoice, 10.0);
        const qint64 late = addItem(invoice, 20.0);
        // Same text form the operations write, so the later comparison treats this stamp like any
        // other.
        const QString yesterday = QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        execute(QStringLiteral("update invoiceitems set delivered='%1' where id=%2").arg(yesterday).arg(early));
        auto delivered = [](qint64 item) {
            return scalar(QStringLiteral("select delivered from invoiceitems where id=%1").arg(item)).toString();
        };

        // Delivering the whole invoice stamps every item with now, also the
        // one delivered yesterday.
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(InvoiceDeliver(InvoiceFixtures::data(), static_cast<qint32>(invoice)));
        QVERIFY2(isStampOfNow(delivered(early), before), qPrintable(delivered(early)));
        QVERIFY2(isStampOfNow(delivered(late), before), qPrintable(delivered(late)));

        // Clearing one line's delivery leaves the other line's stamp as it was.
        QVERIFY(setLineDelivered(late, false));
        QVERIFY(scalar(QStringLiteral("select delivered from invoiceitems where id=%1").arg(late)).isNull());
        QVERIFY(isStampOfNow(delivered(early), before));
        // Delivering a single line again writes a new stamp of now.
        QVERIFY(setLineDelivered(late, true));
        QVERIFY(isStampOfNow(delivered(late), before));
    }

    // Both part and full payment are listed, and single-line delivery in both directions, so every
    // branch is checked against id 0.
    void idZeroDoesNothing_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("InvoicePersonal") << onOpenFile(InvoicePersonal);
        QTest::newRow("InvoiceStock") << onOpenFile(InvoiceStock);
        QTest::newRow("InvoiceToCustomer") << onOpenFile(InvoiceToCustomer);
        QTest::newRow("InvoicePay in full") << Operation([](qint32 id) { return InvoicePay(InvoiceFixtures::data(), id, 0); });
        QTest::newRow("InvoicePay in part") << Operation([](qint32 id) { return InvoicePay(InvoiceFixtures::data(), id, 5); });
        QTest::newRow("InvoiceDeliver") << onOpenFile(InvoiceDeliver);
        QTest::newRow("deliver a line") << Operation([](qint32 id) { return setLineDelivered(id, true); });
        QTest::newRow("clear a line's delivery") << Operation([](qint32 id) { return setLineDelivered(id, false); });
        QTest::newRow("InvoicePartialDeliver") << onOpenFile(InvoicePartialDeliver);
    }

    void idZeroDoesNothing()
    {
        QFETCH(Operation, operation);
        // Set by the window callback; the test fails if any operation, InvoicePartialDeliver
        // included, reaches the window for id 0.
        bool windowShown = false;
        SetPartialDeliveryWindow([&windowShown](ZRDataSource&, qint32) { return windowShown = true; });
        // An invoice with id 0 that any statement would change.
        execute(QStringLiteral("insert into invoices (id,custid,campaign,ordernumber) values (0,1,200801,1)"));
        // The item has no paid stamp and a delivered stamp, so both a pay and a clear-delivery
        // statement would visibly change it.
        execute(QStringLiteral("insert into invoiceitems (id,invid,brochure,ttlprice,delivered) values (0,0,'KC',10,'2008-01-01 10:00:00')"));

        // An uncommitted change of the caller: an operation that started a
        // transaction would commit it.
        data().StartTransaction();
        data().SQLExecute(QStringLiteral("insert into customers (name) values ('pending')"));
        // Every operation must return false for id 0 before touching the file or the caller's
        // transaction.
        QVERIFY(!operation(0));
        // Discards the pending customer; if the operation had committed, the customer would
        // survive this rollback.
        data().Rollback();

        // Zero customers proves the caller's transaction was neither committed by the operation
        // nor left open by it.
        QCOMPARE(scalar(QStringLiteral("select count(*) from customers")).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from payments")).toInt(), 0);
        // Both flags of invoice 0 are still null, giving an empty concatenation.
        QCOMPARE(scalar(QStringLiteral("select coalesce(personalorder,'')||coalesce(stockorder,'') from invoices where id=0")).toString(), QString());
        // Paid stays null (empty before the bar) and the delivered stamp keeps its original value.
        QCOMPARE(scalar(QStringLiteral("select coalesce(paid,'')||'|'||delivered from invoiceitems where id=0")).toString(),
                 QStringLiteral("|2008-01-01 10:00:00"));
        QVERIFY(!windowShown);
    }

    void failedStatementRollsBackTheOperation_data()
    {
        // refusedTable names the table whose trigger aborts: payments refuse inserts, the other
        // tables refuse updates.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("refusedTable");
        QTest::newRow("personal: items refuse") << onOpenFile(InvoicePersonal) << QStringLiteral("invoiceitems");
        QTest::newRow("stock: items refuse") << onOpenFile(InvoiceStock) << QStringLiteral("invoiceitems");
        QTest::newRow("to customer: items refuse") << onOpenFile(InvoiceToCustomer) << QStringLiteral("invoiceitems");
        QTest::newRow("pay in full: items refuse") << Operation([](qint32 id) { return InvoicePay(InvoiceFixtures::data(), id, 0); }) << QStringLiteral("invoiceitems");
        QTest::newRow("pay in full: payments refuse") << Operation([](qint32 id) { return InvoicePay(InvoiceFixtures::data(), id, 0); }) << QStringLiteral("payments");
        QTest::newRow("part payment: payments refuse") << Operation([](qint32 id) { return InvoicePay(InvoiceFixtures::data(), id, 4); }) << QStringLiteral("payments");
        QTest::newRow("deliver: items refuse") << onOpenFile(InvoiceDeliver) << QStringLiteral("invoiceitems");
    }

    void failedStatementRollsBackTheOperation()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, refusedTable);
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200801);
        addItem(invoice, 10.0);
        addItem(invoice, 20.0);
        // Payments are added by insert, the flags and stamps by update, so the trigger must watch
        // the statement each operation runs on that table.
        const QString event = refusedTable == QLatin1String("payments") ? QStringLiteral("insert") : QStringLiteral("update");
        // raise(abort) makes that statement fail, so the operation must undo anything it already
        // changed before it.
        execute(QStringLiteral("create trigger refuse before %1 on %2 begin select raise(abort,'refused'); end").arg(event, refusedTable));
        // Snapshot of every flag, paid and delivered stamp, with '-' for null, and the payment
        // count; any partial change alters this string.
        const QString before = scalar(QStringLiteral(
            "select (select group_concat(coalesce(personalorder,'-')||coalesce(stockorder,'-')) from invoices)"
            "||(select group_concat(coalesce(personalorder,'-')||coalesce(stockorder,'-')||coalesce(paid,'-')||coalesce(delivered,'-')) from invoiceitems)"
            "||(select count(*) from payments)")).toString();

        QVERIFY(!operation(static_cast<qint32>(invoice)));
        QVERIFY(!data().Error()); // the rollback went through
        const QString after = scalar(QStringLiteral(
            "select (select group_concat(coalesce(personalorder,'-')||coalesce(stockorder,'-')) from invoices)"
            "||(select group_concat(coalesce(personalorder,'-')||coalesce(stockorder,'-')||coalesce(paid,'-')||coalesce(delivered,'-')) from invoiceitems)"
            "||(select count(*) from payments)")).toString();
        // An unchanged snapshot shows the rollback undid every statement of the operation, not
        // only the refused one.
        QCOMPARE(after, before);
        // And the source is usable again.
        execute(QStringLiteral("drop trigger refuse"));
        // With the trigger gone the same operation succeeds, which it could not if the failure had
        // left a transaction or an error standing.
        QVERIFY(operation(static_cast<qint32>(invoice)));
    }

    void partialDeliveryGoesToTheRegisteredWindow()
    {
        // Without a registered window the call returns false.
        QVERIFY(!InvoicePartialDeliver(InvoiceFixtures::data(), 7)); // no window yet: nothing delivered
        QList<qint32> shown;
        bool accept = true;
        // Records each id shown and returns accept, so the result of InvoicePartialDeliver follows
        // the window's answer.
        SetPartialDeliveryWindow([&](ZRDataSource&, qint32 id) {
            shown << id;
            return accept;
        });
        QVERIFY(InvoicePartialDeliver(InvoiceFixtures::data(), 7));
        accept = false;
        QVERIFY(!InvoicePartialDeliver(InvoiceFixtures::data(), 8));
        // Both ids reached the window in call order, even though the second was refused.
        QCOMPARE(shown, (QList<qint32>{7, 8}));
    }

    // Pages pair as spreads: an odd page n gives n-1..n and an even page n gives n..n+1, e.g. 7
    // gives 6..7 and 8 gives 8..9. A fraction such as 5.5 is taken as page 5, giving 4..5. Any
    // text that is not wholly one number, empty text, or a number as large as 1e40 gives an empty
    // clause.
    void pageClause_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("clause");
        QTest::newRow("odd") << QStringLiteral("7") << QStringLiteral("(page>=6 and page<=7)");
        QTest::newRow("even") << QStringLiteral("8") << QStringLiteral("(page>=8 and page<=9)");
        QTest::newRow("4 of 4-5") << QStringLiteral("4") << QStringLiteral("(page>=4 and page<=5)");
        QTest::newRow("5 of 4-5") << QStringLiteral("5") << QStringLiteral("(page>=4 and page<=5)");
        QTest::newRow("3 of 2-3") << QStringLiteral("3") << QStringLiteral("(page>=2 and page<=3)");
        QTest::newRow("first page") << QStringLiteral("1") << QStringLiteral("(page>=0 and page<=1)");
        QTest::newRow("blanks around") << QStringLiteral(" 12 ") << QStringLiteral("(page>=12 and page<=13)");
        QTest::newRow("fraction: the page it starts on") << QStringLiteral("5.5") << QStringLiteral("(page>=4 and page<=5)");
        QTest::newRow("negative odd") << QStringLiteral("-3") << QStringLiteral("(page>=-4 and page<=-3)");
        QTest::newRow("not a number") << QStringLiteral("abc") << QString();
        QTest::newRow("number then text") << QStringLiteral("12abc") << QString();
        QTest::newRow("empty") << QString() << QString();
        // Text carrying SQL must give an empty clause, so no part of it reaches the statement.
        QTest::newRow("SQL in the text") << QStringLiteral("1) or (1=1") << QString();
        QTest::newRow("beyond any page") << QStringLiteral("1e40") << QString();
    }

    void pageClause()
    {
        QFETCH(QString, page);
        QFETCH(QString, clause);
        QCOMPARE(FindPageClause(page), clause);
        if (!clause.isEmpty()) {
            // The condition is valid SQL on the products table.
            data().SQLSelect(QStringLiteral("select count(*) from products where ") + clause);
            QVERIFY(!data().Error());
        }
    }

    // Options alone do not count as data; a single customer, campaign or product does.
    void anyDataAvailable_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<bool>("available");
        QTest::newRow("new, empty file") << QString() << false;
        QTest::newRow("options only") << QStringLiteral("insert into options (opt,data) values ('RepName','Kate')") << false;
        QTest::newRow("one customer") << QStringLiteral("insert into customers (name) values ('Ann')") << true;
        QTest::newRow("one campaign") << QStringLiteral("insert into campaigns (id,ordernumber) values (200801,1)") << true;
        QTest::newRow("one product") << QStringLiteral("insert into products (prodcode,brochure,campaign) values (1,'KC',200801)") << true;
    }

    void anyDataAvailable()
    {
        QFETCH(QString, insert);
        QFETCH(bool, available);
        // The empty first row inserts nothing and checks a brand-new file.
        if (!insert.isEmpty())
            execute(insert);
        QCOMPARE(IsAnyDataAvailable(InvoiceFixtures::data()), available);
    }

    void noOrderCustomers()
    {
        const QDate today = QDate::currentDate();
        // Only its id is used; each invoice's campaign decides whether the customer already
        // ordered in it.
        const int current = 203001;
        addCampaign(202918, 1, today.addDays(-20));
        addCampaign(current, 1, today.addDays(5));
        addCampaign(203002, 1, today.addDays(25));

        const qint64 bob = addCustomer(QStringLiteral("bob"));
        const qint64 alice = addCustomer(QStringLiteral("Alice"));
        const qint64 carl = addCustomer(QStringLiteral("Carl O'Neill"));
        const qint64 both = addCustomer(QStringLiteral("Both"));
        // The second argument sets the customer's active value as SQL text, here false and null;
        // neither customer may be listed.
        const qint64 inactive = addCustomer(QStringLiteral("Inactive"), QStringLiteral("'false'"));
        const qint64 unknown = addCustomer(QStringLiteral("Unknown"), QStringLiteral("null"));
        const qint64 newcomer = addCustomer(QStringLiteral("Newcomer"));
        const qint64 future = addCustomer(QStringLiteral("Future"));
        // Each of these six customers has an invoice in the earlier campaign only, before the
        // extra invoices below.
        for (qint64 c : {bob, alice, carl, both, inactive, unknown})
            addInvoice(c, 202918);
        addInvoice(alice, 202917); // two earlier invoices: still one row
        // Both also has an invoice in the current campaign, so it is left out.
        addInvoice(both, current, 2);
        addInvoice(newcomer, current);
        addInvoice(future, 203002);
        // An invoice of the current campaign without a customer must not
        // hide everybody else.
        execute(QStringLiteral("insert into invoices (custid,campaign,ordernumber) values (null,%1,1)").arg(current));

        RecordSet rs = NoOrderCustomers(InvoiceFixtures::data());
        QVERIFY(rs.isValid());
        QCOMPARE(rs.columnName(0), QStringLiteral("id"));
        QCOMPARE(rs.columnName(1), QStringLiteral("name"));
        QCOMPARE(rs.columnName(2), QStringLiteral("active"));
        QStringList names;
        for (; !rs.atEnd(); rs.moveNext()) {
            names << rs.text(QStringLiteral("name"));
            QCOMPARE(rs.text(QStringLiteral("active")), QStringLiteral("true"));
        }
        // Alice, bob, Carl O'Neill: a plain binary sort would put bob after Carl, so the expected
        // order shows names sorted without regard to case, and the apostrophe shows quoted names
        // come through intact.
        QCOMPARE(names, (QStringList{QStringLiteral("Alice"), QStringLiteral("bob"), QStringLiteral("Carl O'Neill")}));
    }

    void emptyFile()
    {
        // Each query below runs on a file with no rows at all and yields false, an empty record
        // set or 0.0 rather than failing.
        QVERIFY(!IsAnyDataAvailable(InvoiceFixtures::data()));
        RecordSet rs = NoOrderCustomers(InvoiceFixtures::data());
        QVERIFY(rs.isValid());
        QCOMPARE(rs.recordCount(), 0);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), 0, QString(), true), 0.0);
        QCOMPARE(GetCommissionLevel(InvoiceFixtures::data(), 0, QStringLiteral("1,2"), false), 0.0);
        QCOMPARE(GetCommissionAmount(InvoiceFixtures::data(), QStringLiteral("KC"), 0, QString()), 0.0);
        QCOMPARE(GetCommissionAmountForInvoices(InvoiceFixtures::data(), QString(), QStringLiteral("1")), 0.0);
        QCOMPARE(GetProfitEstimate(InvoiceFixtures::data(), 0, QString(), 0), 0.0);
        // An id that matches no invoice changes nothing and still commits.
        QVERIFY(InvoiceDeliver(InvoiceFixtures::data(), 42));
    }
};

QTEST_MAIN(InvoiceOperationsTest)
#include "tst_invoiceoperations.moc"
