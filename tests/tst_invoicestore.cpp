// Invoices as values: storing, changing, moving lines and deleting through
// InvoiceStore on a real encrypted data file, no window involved; and the
// amount rules that every window and report uses.
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/Invoice.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceStore.h"
#include "invoices/kovoAccCommonSQL.h"
#include "support/InvoiceFixtures.h"
#include "support/TestDataFile.h"

#include <QLocale>
#include <QtTest>

using namespace InvoiceFixtures;
using kovoAccCommonSQL::SqlDecimal;

namespace {

// Campaign that invoices are written to, and the campaign MoveLine moves lines into.
constexpr qint32 kCampaign = 200803;
constexpr qint32 kNextCampaign = 200804;

// Builds a line from a unit price. total() is quantity × price, so line(123456, 2, 12.50) totals
// 25.00.
InvoiceLine line(qint64 code, qint64 qty, double price, const QString& brochure = QStringLiteral("KC"),
                 qint32 campaign = kCampaign)
{
    InvoiceLine result;
    result.code = code;
    result.qty = qty;
    result.price = price;
    result.brochure = brochure;
    result.campaign = campaign;
    return result;
}

// A fixed order and due date that moveLine expects a new invoice to copy. The apostrophe in the
// notes exercises quoting in the store's SQL.
Invoice invoiceOf(qint64 customer, const QList<InvoiceLine>& lines)
{
    Invoice invoice;
    invoice.customer = static_cast<qint32>(customer);
    invoice.campaign = kCampaign;
    invoice.order = 2;
    invoice.deliveryDue = QDate(2008, 3, 21);
    invoice.deliveryNotes = QStringLiteral("Leave at O'Brien's gate");
    invoice.lines = lines;
    return invoice;
}

// Every invoice, item and payment row as text: equal before and after a
// write that must change nothing.
QString contents()
{
    QStringList rows;
    for (const QString& table : {QStringLiteral("invoices"), QStringLiteral("invoiceitems"), QStringLiteral("payments")}) {
        // Ordered by id so two snapshots compare line by line.
        RecordSet rs = data().SQLSelect(QStringLiteral("select * from %1 order by id").arg(table));
        for (; rs && !rs.atEnd(); rs.moveNext()) {
            QStringList values{table};
            for (int column = 0; column < rs.columnCount(); ++column)
                values << (rs.isNull(column) ? QStringLiteral("null") : rs.text(column));
            rows << values.join(QLatin1Char('|'));
        }
    }
    return rows.join(QLatin1Char('\n'));
}

// The engine refuses any line with this quantity: a write that fails after
// some of its statements ran.
constexpr qint64 kRefusedQty = 13;
// Adds a trigger for insert and one for update. Each aborts any invoiceitems row with quantity 13,
// so a write fails only after the statements before it have run.
void refuseQuantity()
{
    for (const char* when : {"insert", "update"})
        execute(QStringLiteral("create trigger refuse_%1 before %1 on invoiceitems when new.qty=%2"
                               " begin select raise(abort, 'refused'); end")
                    .arg(QLatin1String(when))
                    .arg(kRefusedQty));
}

// A product row that MoveLine can find in the target campaign. The price is written through
// SqlDecimal, as the store's SQL writes amounts.
void addProduct(qint64 code, qint32 campaign, double price, const QString& brochure = QStringLiteral("KC"))
{
    execute(QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price)"
                           " values (%1,'%2',%3,12,'Velvet Lipstick','Rose',%4)")
                .arg(code)
                .arg(brochure)
                .arg(campaign)
                .arg(SqlDecimal(price)));
}

} // namespace

// Lets QList<InvoiceLine> serve as a test data column.
Q_DECLARE_METATYPE(QList<InvoiceLine>)

class InvoiceStoreTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("store.kdf")};

private slots:
    void initTestCase()
    {
        // Sets one locale for the whole run, so number text does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        // Each test starts on a renewed file.
        QVERIFY(m_File.renew());
    }

    void insertStoresTheInvoiceAndEveryLine()
    {
        const qint64 customer = addCustomer(QStringLiteral("Ann O'Neill"));
        // The second line is a special: code 1000004, no brochure and campaign 0.
        Invoice invoice = invoiceOf(customer, {line(123456, 2, 12.50), line(1000004, 1, 3.25, QString(), 0)});
        InvoiceStore store(data());
        QVERIFY(store.Insert(invoice));
        // Insert writes the new ids back into the value, for the invoice and for each line in line
        // order.
        QVERIFY(invoice.id > 0);
        QVERIFY(invoice.lines[0].id > 0 && invoice.lines[1].id > invoice.lines[0].id);

        const std::optional<Invoice> loaded = store.Load(invoice.id);
        QVERIFY(loaded);
        QCOMPARE(loaded->customer, invoice.customer);
        QCOMPARE(loaded->campaign, kCampaign);
        QCOMPARE(loaded->order, 2);
        QCOMPARE(loaded->deliveryDue, QDate(2008, 3, 21));
        QCOMPARE(loaded->deliveryNotes, QStringLiteral("Leave at O'Brien's gate"));
        QCOMPARE(loaded->lines.size(), 2);
        QCOMPARE(loaded->lines[0].code, 123456);
        QCOMPARE(loaded->lines[0].qty, 2);
        QCOMPARE(loaded->lines[0].total(), 25.00);
        QCOMPARE(loaded->lines[1].brochure, QString());
        QVERIFY(loaded->lines[1].isSpecial());
        // Total with a 0.5 charge: 25.00 + 3.25 + 0.5 = 28.75.
        QCOMPARE(loaded->total(0.5), 28.75);

        // As stored: no brochure is "bb", the total beside the price, a
        // special's id in specialid so the product lists count it as sold.
        RecordSet rs = data().SQLSelect(
            QStringLiteral("select brochure,ttlprice,specialid,campaign from invoiceitems where invid=%1 order by id")
                .arg(invoice.id));
        QVERIFY(rs && !rs.atEnd());
        QCOMPARE(rs.real(1), 25.00);
        // An ordinary line leaves specialid null.
        QVERIFY(rs.isNull(2));
        rs.moveNext();
        QCOMPARE(rs.text(0), QStringLiteral("bb"));
        QCOMPARE(rs.integer(2), 1000004);
        // The special keeps campaign 0 as stored.
        QCOMPARE(rs.integer(3), 0);
    }

    void insertFailingHalfWayStoresNothing()
    {
        const qint64 customer = addCustomer(QStringLiteral("Bea"));
        // An existing invoice, so the snapshot has rows that must stay as they are.
        addItem(addInvoice(customer, kCampaign), 4.00);
        refuseQuantity();
        const QString before = contents();
        // The second line carries the refused quantity, so the insert fails after the invoice and
        // the first line were written.
        Invoice invoice = invoiceOf(customer, {line(123456, 1, 5.00), line(234567, kRefusedQty, 1.00)});
        QVERIFY(!InvoiceStore(data()).Insert(invoice));
        // On failure, the invoice id and the ids of lines written before the refusal stay 0, and
        // the file matches the snapshot.
        QCOMPARE(invoice.id, 0);
        QCOMPARE(invoice.lines[0].id, 0);
        QCOMPARE(contents(), before);
    }

    void updateRewritesTheInvoiceAndItsLines()
    {
        const qint64 customer = addCustomer(QStringLiteral("Cath"));
        const qint64 other = addCustomer(QStringLiteral("Dot"));
        InvoiceStore store(data());
        Invoice invoice = invoiceOf(customer, {line(123456, 1, 5.00), line(234567, 1, 7.00)});
        QVERIFY(store.Insert(invoice));
        // The personal flag written here is the one Update then copies onto every line.
        execute(QStringLiteral("update invoices set personalorder='true' where id=%1").arg(invoice.id));
        // That write is another writer's: the update goes on what is stored now.
        invoice.changes = store.Load(invoice.id)->changes;

        const qint32 kept = invoice.lines[0].id;
        const qint32 removed = invoice.lines[1].id;
        invoice.customer = static_cast<qint32>(other);
        invoice.deliveryNotes = QStringLiteral("Side door");
        invoice.lines[0].qty = 3;
        invoice.lines.removeLast();
        invoice.lines << line(345678, 2, 1.50, QStringLiteral("WB"));
        // The second argument lists line ids to delete. The new line gets a fresh id, above the
        // kept one.
        QCOMPARE(store.Update(invoice, {removed}), ChangeCounter::Outcome::Stored);
        QVERIFY(invoice.lines[1].id > kept);

        const std::optional<Invoice> loaded = store.Load(invoice.id);
        QVERIFY(loaded);
        QCOMPARE(loaded->customer, static_cast<qint32>(other));
        QCOMPARE(loaded->deliveryNotes, QStringLiteral("Side door"));
        QCOMPARE(loaded->lines.size(), 2);
        QCOMPARE(loaded->lines[0].id, kept);
        // The kept line is rewritten: 3 × 5.00 = 15.00.
        QCOMPARE(loaded->lines[0].total(), 15.00);
        QCOMPARE(loaded->lines[1].code, 345678);
        QCOMPARE(scalar(QStringLiteral("select count(*) from invoiceitems where invid=%1").arg(invoice.id)).toInt(), 2);
        // The lines take over the invoice's personal flag.
        QCOMPARE(scalar(QStringLiteral("select count(*) from invoiceitems where invid=%1 and personalorder='true'")
                            .arg(invoice.id))
                     .toInt(),
                 2);
        // The stored ttlprice follows the new quantity.
        QCOMPARE(scalar(QStringLiteral("select ttlprice from invoiceitems where id=%1").arg(kept)).toDouble(), 15.00);
    }

    void updateFailingHalfWayKeepsTheFile()
    {
        const qint64 customer = addCustomer(QStringLiteral("Edie"));
        InvoiceStore store(data());
        Invoice invoice = invoiceOf(customer, {line(123456, 1, 5.00), line(234567, 1, 7.00)});
        QVERIFY(store.Insert(invoice));
        refuseQuantity();
        const QString before = contents();
        // After removeFirst the former second line is at index 0 and gets the refused quantity, so
        // the update fails part way.
        const qint32 removed = invoice.lines[0].id;
        invoice.deliveryNotes = QStringLiteral("changed");
        invoice.lines.removeFirst();
        invoice.lines << line(345678, 1, 2.00);
        invoice.lines[0].qty = kRefusedQty;
        // The failed update leaves the added line without an id and the file unchanged.
        QCOMPARE(store.Update(invoice, {removed}), ChangeCounter::Outcome::Failed);
        QCOMPARE(invoice.lines[1].id, 0);
        QCOMPARE(contents(), before);
    }

    void moveLine_data()
    {
        // Whether the customer already has an invoice in the next campaign, and whether the moving
        // line is still stored.
        QTest::addColumn<bool>("targetInvoiceExists");
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored line, new invoice") << false << true;
        QTest::newRow("stored line, the customer's invoice") << true << true;
        QTest::newRow("line not stored yet") << false << false;
    }

    void moveLine()
    {
        QFETCH(bool, targetInvoiceExists);
        QFETCH(bool, stored);
        const qint64 customer = addCustomer(QStringLiteral("Fay"));
        // The moved line takes the next campaign's price and brochure: 2 × 6.25 = 12.50 in WB.
        addProduct(123456, kNextCampaign, 6.25, QStringLiteral("WB"));
        InvoiceStore store(data());
        Invoice invoice = invoiceOf(customer, {line(123456, 2, 5.00), line(234567, 1, 7.00)});
        QVERIFY(store.Insert(invoice));
        const qint64 existing = targetInvoiceExists ? addInvoice(customer, kNextCampaign, 1) : 0;
        InvoiceLine moving = invoice.lines[0];
        if (!stored) {
            // Removes the row and clears the id, so the line is moved as one that was never
            // stored.
            execute(QStringLiteral("delete from invoiceitems where id=%1").arg(moving.id));
            moving.id = 0;
        }

        QCOMPARE(store.MoveLine(moving, invoice, kNextCampaign, kCampaign), ChangeCounter::Outcome::Stored);

        const qint32 target = scalar(QStringLiteral("select id from invoices where custid=%1 and campaign=%2")
                                         .arg(customer)
                                         .arg(kNextCampaign))
                                  .toInt();
        // An existing invoice is reused. Otherwise a new one is made that copies order 2 and the
        // due date.
        if (existing)
            QCOMPARE(target, static_cast<qint32>(existing));
        else
            QCOMPARE(scalar(QStringLiteral("select ordernumber||' '||deliverydue from invoices where id=%1").arg(target))
                         .toString(),
                     QStringLiteral("2 2008-03-21"));
        const std::optional<Invoice> moved = store.Load(target);
        QVERIFY(moved);
        QCOMPARE(moved->lines.size(), 1);
        QCOMPARE(moved->lines[0].code, 123456);
        QCOMPARE(moved->lines[0].campaign, kNextCampaign);
        QCOMPARE(moved->lines[0].brochure, QStringLiteral("WB"));
        QCOMPARE(moved->lines[0].total(), 12.50);
        // A stored line keeps its id when it moves.
        if (stored)
            QCOMPARE(moved->lines[0].id, moving.id);
        // The source invoice keeps its other line.
        QCOMPARE(store.Load(invoice.id)->lines.size(), 1);
    }

    void moveLineWithoutTheProductChangesNothing()
    {
        const qint64 customer = addCustomer(QStringLiteral("Gwen"));
        InvoiceStore store(data());
        Invoice invoice = invoiceOf(customer, {line(123456, 2, 5.00)});
        QVERIFY(store.Insert(invoice));
        const QString before = contents();
        // Code 123456 has no product in the next campaign, so the move fails and nothing is
        // written.
        QCOMPARE(store.MoveLine(invoice.lines[0], invoice, kNextCampaign, kCampaign), ChangeCounter::Outcome::Failed);
        QCOMPARE(contents(), before);
    }

    void deleteEmpty()
    {
        const qint64 customer = addCustomer(QStringLiteral("Hil"));
        const qint64 empty = addInvoice(customer, kCampaign);
        const qint64 withItems = addInvoice(customer, kNextCampaign);
        addItem(withItems, 3.00);
        InvoiceStore store(data());
        // An invoice with items is refused and still loads. The empty one is deleted, and a second
        // delete of it returns false.
        QVERIFY(!store.DeleteEmpty(static_cast<qint32>(withItems)));
        QVERIFY(store.Load(static_cast<qint32>(withItems)));
        QVERIFY(store.DeleteEmpty(static_cast<qint32>(empty)));
        QVERIFY(!store.Load(static_cast<qint32>(empty)));
        QVERIFY(!store.DeleteEmpty(static_cast<qint32>(empty)));
    }

    // Each rule against the invoice value, the SQL forms and the view.
    void amountRules_data()
    {
        // Columns: lines, how many leading lines are delivered, amount paid, service charge, then
        // the expected total, listed value (null means not listed), printed amount, sales and
        // balance.
        QTest::addColumn<QList<InvoiceLine>>("lines");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("charge");
        QTest::addColumn<double>("total");
        QTest::addColumn<QVariant>("listed");
        QTest::addColumn<double>("printed");
        QTest::addColumn<double>("sales");
        QTest::addColumn<double>("balance");

        // No items: the total is the charge alone, but the invoice is not listed, prints and sells
        // 0, and still has 0.5 owing.
        QTest::newRow("no items") << QList<InvoiceLine>{} << 0 << 0.0 << 0.5 << 0.5 << QVariant() << 0.0 << 0.0
                                  << 0.5;
        // A zero-price line is enough for the 1.25 charge to count everywhere.
        QTest::newRow("service charge only") << QList<InvoiceLine>{line(123456, 1, 0.0)} << 0 << 0.0 << 1.25
                                             << 1.25 << QVariant(1.25) << 1.25 << 1.25 << 1.25;
        // 10 + 2 × 3.25 + 0.5 = 17.
        QTest::newRow("special") << QList<InvoiceLine>{line(123456, 1, 10.0), line(1000004, 2, 3.25, QString(), 0)}
                                 << 0 << 0.0 << 0.5 << 17.0 << QVariant(17.0) << 17.0 << 17.0 << 17.0;
        // 10 + 20 + 0.5 = 30.5, with the first line delivered. Balance: 30.5 - 10.5 paid = 20.
        QTest::newRow("partial delivery") << QList<InvoiceLine>{line(123456, 1, 10.0), line(234567, 1, 20.0)} << 1
                                          << 10.5 << 0.5 << 30.5 << QVariant(30.5) << 30.5 << 30.5 << 20.0;
        // 3 × 4.35 = 13.05 with no charge, a sum that floating point does not hold exactly.
        QTest::newRow("no charge") << QList<InvoiceLine>{line(123456, 3, 4.35)} << 0 << 0.0 << 0.0 << 13.05
                                   << QVariant(13.05) << 13.05 << 13.05 << 13.05;
    }

    void amountRules()
    {
        QFETCH(QList<InvoiceLine>, lines);
        QFETCH(int, delivered);
        QFETCH(double, paid);
        QFETCH(double, charge);
        // The charge option is set before the insert, so the views and queries read it.
        QVERIFY(kovoOptions::ServiceCharge(data(), charge));
        Invoice invoice = invoiceOf(addCustomer(QStringLiteral("Ivy")), lines);
        QVERIFY(InvoiceStore(data()).Insert(invoice));
        // Marks the first delivered lines with a delivery time.
        for (int i = 0; i < delivered; ++i)
            execute(QStringLiteral("update invoiceitems set delivered='2008-03-22 10:00:00' where id=%1")
                        .arg(invoice.lines[i].id));
        if (paid > 0)
            addPayment(invoice.id, paid);
        const Invoice loaded = *InvoiceStore(data()).Load(invoice.id);
        // The charge as SQL text for the InvoiceAmount expressions.
        const QString s = SqlDecimal(charge);
        // Evaluates an expression that refers to the invoice under alias i.
        auto amount = [&](const QString& expression) {
            return scalar(QStringLiteral("select %1 from invoices i where i.id=%2").arg(expression).arg(invoice.id));
        };
        // Compares in whole cents, so floating error such as in 13.05 cannot break equality.
        auto cents = [](const QVariant& value) { return qRound64(value.toDouble() * 100); };

        QFETCH(double, total);
        // The value's own total, the SQL expression and the view must all agree.
        QCOMPARE(qRound64(loaded.total(charge) * 100), qRound64(total * 100));
        QCOMPARE(cents(amount(InvoiceAmount::TotalSql(s))), qRound64(total * 100));
        QCOMPARE(cents(scalar(QStringLiteral("select total from vinvoicesdetailed where id=%1").arg(invoice.id))),
                 qRound64(total * 100));

        QFETCH(QVariant, listed);
        const QVariant listedSql = amount(InvoiceAmount::ListedSql(s));
        // Null means not listed, and the SQL must give null exactly when the row does.
        QCOMPARE(listedSql.isNull(), listed.isNull());
        QCOMPARE(cents(listedSql), cents(listed));
        // The invoice list query for campaign, order 0 and this invoice must give the same listed
        // total.
        QCOMPARE(cents(scalar(QStringLiteral("select total from (%1)")
                                  .arg(InvoiceQueries::InvoiceList(kCampaign, 0, charge, invoice.id)))),
                 cents(listed));

        QFETCH(double, printed);
        QCOMPARE(cents(amount(InvoiceAmount::PrintedSql(s))), qRound64(printed * 100));
        // The C++ form works from the lines total and the number of lines.
        QCOMPARE(qRound64(InvoiceAmount::Printed(loaded.linesTotal(), loaded.lines.size(), charge) * 100),
                 qRound64(printed * 100));

        QFETCH(double, sales);
        // Sales is evaluated over the join of the invoice with its items.
        QCOMPARE(cents(scalar(QStringLiteral("select %1 from invoices i join invoiceitems it on it.invid=i.id"
                                             " where i.id=%2")
                                  .arg(InvoiceAmount::SalesSql(s))
                                  .arg(invoice.id))),
                 qRound64(sales * 100));
        // The C++ form takes 1 when there are lines and 0 otherwise.
        QCOMPARE(qRound64(InvoiceAmount::Sales(loaded.linesTotal(), loaded.lines.isEmpty() ? 0 : 1, charge) * 100),
                 qRound64(sales * 100));

        QFETCH(double, balance);
        QCOMPARE(cents(scalar(QStringLiteral("select balance from vinvoicesdetailed where id=%1").arg(invoice.id))),
                 qRound64(balance * 100));
        // The balance is the total less the payments, in both the view and the expressions.
        QCOMPARE(cents(amount(InvoiceAmount::TotalSql(s) + QLatin1Char('-') + InvoiceAmount::PaidSql())),
                 qRound64(balance * 100));
    }
};

QTEST_MAIN(InvoiceStoreTest)
#include "tst_invoicestore.moc"
