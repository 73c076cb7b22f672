/*
 * Tests that a write stored through ChangeCounter is refused when another program changed the row
 * after it was read, and that nothing of the refused edit is stored. useEngine builds each
 * scenario's data either on a new server database with two separate connections or on a renewed
 * data file whose one connection serves as both programs. Each test reads a row's counter on
 * program A, lets program B write, and then checks that A's write returns ChangedElsewhere, that
 * A's counter variable is left as it was, and that a fresh read lets the same edit be Stored. The
 * server-only tests force two saves to overlap with a thread, and drop the counters to check that
 * ServerDatabase::Prepare adds them back.
 */
#include "data/ChangeCounter.h"
#include "data/ServerDatabase.h"
#include "data/ZRDataSource.h"
#include "invoices/InvoiceStore.h"
#include "products/ProductCatalogue.h"
#include "support/ServerTestDatabase.h"
#include "support/TestData.h"
#include "support/TestDataFile.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

// Two programs on one database: each reads an invoice, customer or product,
// and an edit is stored only over the row as its program read it. On the
// throwaway server of scripts/with-postgres.sh the programs are two
// connections; a data file has one, so there the other program's write is a
// statement of its own on that connection.
namespace {

QString value(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("<none>");
}

// Runs one statement as a transaction of its own and reports whether it committed.
bool run(ZRDataSource& data, const QString& sql)
{
    return data.ExecuteInTransaction({sql});
}

// Every line is in brochure KC and campaign 202612, the campaign of the product that useEngine
// inserts; useEngine adds a product row only for code 123456, not for 234567.
InvoiceLine line(qint64 code, qint64 qty, double price)
{
    InvoiceLine item;
    item.code = code;
    item.qty = qty;
    item.price = price;
    item.brochure = QStringLiteral("KC");
    item.campaign = 202612;
    return item;
}

} // namespace

class TwoProgramsTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("twoprograms.kdf")};
    // Connection to the server itself, apart from the test database, used by
    // racingSavesNeverBothLand to watch pg_stat_activity while both programs' connections are
    // busy.
    std::unique_ptr<ZRDataSource> m_Admin;
    // Program A and program B; on a file both are the file's one connection.
    std::unique_ptr<ServerTestDatabase> m_Database;
    // Program A's server connection, owned here and released in cleanup.
    std::unique_ptr<ZRDataSource> m_Server;
    // Program B's server connection, constructed from A's; the racing test depends on it being a
    // separate session, since B must block on the row that A's open transaction holds.
    std::unique_ptr<ZRDataSource> m_ServerB;
    // Non-owning; on a file both m_A and m_B point at the file's single connection.
    ZRDataSource* m_A = nullptr;
    ZRDataSource* m_B = nullptr;
    // Ids of the customer and invoice that useEngine creates, used by key() and by the %1/%2
    // placeholders.
    qint64 m_Customer = 0;
    qint32 m_Invoice = 0;

    // A new database at the current schema, with program B's connection.
    void useNewServerDatabase()
    {
        // Each call makes a new database, so no row of a data-driven test sees rows left by
        // another.
        m_Database = std::make_unique<ServerTestDatabase>();
        std::unique_ptr<ZRDataSource> connection = m_Database->prepared();
        QVERIFY2(connection, qPrintable(m_Database->error()));
        m_Server = std::move(connection);
        m_ServerB = std::make_unique<ZRDataSource>(*m_Server);
        m_A = m_Server.get();
        m_B = m_ServerB.get();
    }

    void useEngine(const QString& engine)
    {
        // Any engine name other than "server" is taken as the data file.
        if (engine == QLatin1String("server")) {
            useNewServerDatabase();
        } else {
            // Renewing gives each row an empty file, so the max(id) below finds this row's
            // customer.
            QVERIFY(m_File.renew());
            // Both programs share one connection here, so B's write is just another statement on
            // it and never blocks A.
            m_A = m_B = &m_File.data();
        }
        QVERIFY(run(*m_A, QStringLiteral("insert into customers (name,active) values ('Ada Lane','true')")));
        // max(id) picks the customer inserted just above, as the database is new.
        m_Customer = value(*m_A, QStringLiteral("select max(id) from customers")).toLongLong();
        QVERIFY(run(*m_A, QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,"
                                         "price) values (123456,'KC',202612,4,'Lipstick','Rose',9.95)")));
        Invoice invoice;
        invoice.customer = static_cast<qint32>(m_Customer);
        invoice.campaign = 202612;
        invoice.order = 1;
        invoice.lines = {line(123456, 1, 9.95), line(234567, 2, 4.50)};
        // Insert fills invoice.id, which becomes the invoice the tests edit.
        QVERIFY(InvoiceStore(*m_A).Insert(invoice));
        m_Invoice = invoice.id;
    }

    // The row of table (invoices, customers, products) that the tests edit.
    QString key(const QString& table) const
    {
        // Products are keyed by code, campaign and brochure together; the other tables by id, e.g.
        // key("customers") with m_Customer 3 gives "id=3".
        if (table == QLatin1String("products"))
            return QStringLiteral("prodcode=123456 and campaign=202612 and brochure='KC'");
        return QStringLiteral("id=%1").arg(table == QLatin1String("customers") ? m_Customer : m_Invoice);
    }

    // Data rows for tests that take only the engine; "server" runs before "file".
    static void engines()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("server") << "server";
        QTest::newRow("file") << "file";
    }

private slots:
    // The server settings come from the environment set up by the wrapper script; without a host
    // every test fails here.
    void initTestCase()
    {
        const PgSettings settings = PgSettings::fromEnvironment();
        QVERIFY2(!settings.host.isEmpty(),
                 "no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
        ServerDatabase::Connection admin = ServerDatabase::Connect(settings.connection());
        QVERIFY2(admin.source, qPrintable(admin.error));
        m_Admin = std::move(admin.source);
    }

    // B's connection goes before A's, from which it was made, and both go before the database they
    // use.
    void cleanup()
    {
        m_ServerB.reset();
        m_Server.reset();
        m_Database.reset();
        m_A = m_B = nullptr;
    }

    // Every kind of write to a row, by any window or operation of the other
    // program, advances its counter: an edit read before it is refused,
    // nothing of it stored, and stored once read again.
    void anEditAfterAnotherProgramsWriteIsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("otherWrite"); // %1: the invoice, %2: the customer
        // Each entry is a write by the other program; its name's prefix decides below which row's
        // counter it must move.
        const QList<QPair<const char*, const char*>> writes = {
            {"invoice row", "update invoices set deliverynotes='Back door' where id=%1"},
            {"printed flag", "update invoices set invprinted='2026-12-13' where id=%1"},
            {"personal flag", "update invoices set personalorder='true' where id=%1"},
            {"line delivered", "update invoiceitems set delivered='2026-12-13' where invid=%1"},
            {"line added", "insert into invoiceitems (invid,prodcode,qty,price,ttlprice) values (%1,345678,1,2,2)"},
            {"line removed", "delete from invoiceitems where invid=%1 and prodcode=234567"},
            {"line moved away", "update invoiceitems set invid=0 where invid=%1 and prodcode=234567"},
            {"payment", "insert into payments (invid,credit) values (%1,5)"},
            {"customer", "update customers set phone1='0400 000 000' where id=%2"},
            {"product", "update products set price=10.95 where prodcode=123456"},
        };
        // Ten writes times two engines gives twenty rows.
        for (const char* engine : {"server", "file"}) {
            for (const auto& [name, sql] : writes) {
                // Names starting "customer" edit customers, "product" edit products, and every
                // other write (lines, payments, flags) is expected to move the invoice's counter;
                // e.g. "line delivered" becomes table "invoices".
                const QString table = QString::fromLatin1(name).startsWith(QLatin1String("customer"))
                                          ? QStringLiteral("customers")
                                          : QString::fromLatin1(name).startsWith(QLatin1String("product"))
                                                ? QStringLiteral("products")
                                                : QStringLiteral("invoices");
                QTest::addRow("%s: %s", engine, name) << engine << table << sql;
            }
        }
    }

    void anEditAfterAnotherProgramsWriteIsRefused()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, otherWrite);
        useEngine(engine);
        // A reads the counter before B's write, which makes A's copy stale.
        std::optional<qint64> read = ChangeCounter::Read(*m_A, table, key(table));
        QVERIFY(read);

        otherWrite.replace(QLatin1String("%1"), QString::number(m_Invoice));
        otherWrite.replace(QLatin1String("%2"), QString::number(m_Customer));
        QVERIFY(run(*m_B, otherWrite));
        // A's edit sets a marker text in one text column of the row: shade for products, notes for
        // customers, deliverynotes for invoices.
        const auto edit = [&](ZRDataSource& data) {
            const QString column = table == QLatin1String("products") ? QStringLiteral("shade")
                                   : table == QLatin1String("customers") ? QStringLiteral("notes")
                                                                         : QStringLiteral("deliverynotes");
            data.SQLExecute(QStringLiteral("update %1 set %2='from A' where %3").arg(table, column, key(table)));
            // The edit reports success only when the connection shows no error after the update.
            return !data.Error();
        };
        const qint64 before = *read;
        // Write compares the passed counter with the row's current one; with B's write in between
        // it must refuse.
        QCOMPARE(ChangeCounter::Write(*m_A, table, key(table), *read, edit), ChangeCounter::Outcome::ChangedElsewhere);
        // A refused write leaves the caller's counter untouched, so a caller can tell what it had
        // read.
        QCOMPARE(*read, before);
        // Counts the marker in all three tables at once: whatever Write did with the edit, none of
        // it may be stored.
        QCOMPARE(value(*m_B, QStringLiteral("select (select count(*) from products where shade='from A') + (select "
                                            "count(*) from customers where notes='from A') + (select count(*) from "
                                            "invoices where deliverynotes='from A')")),
                 QStringLiteral("0"));

        // Reading again takes in B's change, so the same edit now lands.
        read = ChangeCounter::Read(*m_A, table, key(table));
        QCOMPARE(ChangeCounter::Write(*m_A, table, key(table), *read, edit), ChangeCounter::Outcome::Stored);
        // After a stored write Write has put the row's new counter into *read, matching what B
        // reads; value_or(-1) makes a failed read fail the comparison.
        QCOMPARE(*read, ChangeCounter::Read(*m_B, table, key(table)).value_or(-1));
    }

    // The invoice editor's save: B's save lands, A's (read before it) is
    // refused whole and leaves B's invoice as B stored it.
    void theInvoiceEditorsSaveIsRefusedWhole_data() { engines(); }
    // B stores first, so A's later Update carries a counter B has already moved on.
    void theInvoiceEditorsSaveIsRefusedWhole()
    {
        QFETCH(QString, engine);
        useEngine(engine);
        std::optional<Invoice> a = InvoiceStore(*m_A).Load(m_Invoice);
        std::optional<Invoice> b = InvoiceStore(*m_B).Load(m_Invoice);
        QVERIFY(a && b);

        b->deliveryNotes = QStringLiteral("B's notes");
        b->lines[0].qty = 7;
        // The empty second argument passes no line ids.
        QCOMPARE(InvoiceStore(*m_B).Update(*b, {}), ChangeCounter::Outcome::Stored);

        a->deliveryNotes = QStringLiteral("A's notes");
        a->lines[1].qty = 9;
        a->lines << line(345678, 1, 3.00);
        // A changes notes, a quantity and adds a line, passing the first line's id in the second
        // argument; the whole save must be refused.
        QCOMPARE(InvoiceStore(*m_A).Update(*a, {a->lines[0].id}), ChangeCounter::Outcome::ChangedElsewhere);
        // The added line got no id, so nothing of A's save was inserted.
        QCOMPARE(a->lines.last().id, 0);
        // Two spellings of the same query: string_agg with casts for the server, group_concat for
        // the data file's engine.
        const QString lines = QStringLiteral("select string_agg(cast(prodcode as text) || 'x' || cast(qty as text), ' ') "
                                             "from (select prodcode, qty from invoiceitems where invid=%1 order by id) l")
                                  .arg(m_Invoice);
        const QString fileLines = QStringLiteral("select group_concat(prodcode || 'x' || qty, ' ') from (select prodcode,"
                                                 " qty from invoiceitems where invid=%1 order by id)")
                                      .arg(m_Invoice);
        const QString linesSql = engine == QLatin1String("server") ? lines : fileLines;
        // B's quantity 7 on the first line, the second line's quantity still 2 and no 345678 line:
        // none of A's line changes landed.
        QCOMPARE(value(*m_B, linesSql), QStringLiteral("123456x7 234567x2"));
        QCOMPARE(value(*m_B, QStringLiteral("select deliverynotes from invoices where id=%1").arg(m_Invoice)),
                 QStringLiteral("B's notes"));

        // Read again, A's edit is stored.
        a = InvoiceStore(*m_A).Load(m_Invoice);
        // The reload shows B's notes, proving A now holds the counter that B's save left.
        QCOMPARE(a->deliveryNotes, QStringLiteral("B's notes"));
        a->deliveryNotes = QStringLiteral("A's notes");
        QCOMPARE(InvoiceStore(*m_A).Update(*a, {}), ChangeCounter::Outcome::Stored);
        QCOMPARE(value(*m_B, QStringLiteral("select deliverynotes from invoices where id=%1").arg(m_Invoice)),
                 QStringLiteral("A's notes"));
        // A deleted invoice is not written either.
        QVERIFY(run(*m_B, QStringLiteral("delete from invoices where id=%1").arg(m_Invoice)));
        // Once B deletes the invoice, A's update with its last counter is refused as
        // ChangedElsewhere.
        QCOMPARE(InvoiceStore(*m_A).Update(*a, {}), ChangeCounter::Outcome::ChangedElsewhere);
        // A's refused update left no lines behind for the deleted invoice.
        QCOMPARE(value(*m_B, QStringLiteral("select count(*) from invoiceitems where invid=%1").arg(m_Invoice)),
                 QStringLiteral("0"));
    }

    // The product entry's save of a product it showed.
    void theProductEntrysSaveIsRefused_data() { engines(); }
    void theProductEntrysSaveIsRefused()
    {
        QFETCH(QString, engine);
        useEngine(engine);
        // Both programs load the same product; a->changes must be set, as Save needs the counter
        // it read.
        std::optional<ProductCatalogue::Product> a = ProductCatalogue::ProductUpTo(*m_A, 123456, 202612, QStringLiteral("KC"));
        std::optional<ProductCatalogue::Product> b = ProductCatalogue::ProductUpTo(*m_B, 123456, 202612, QStringLiteral("KC"));
        QVERIFY(a && b && a->changes);
        b->price = 12.50;
        QCOMPARE(ProductCatalogue::Save(*m_B, *b), ProductCatalogue::SaveResult::Saved);
        a->description = QStringLiteral("Lip gloss");
        QCOMPARE(ProductCatalogue::Save(*m_A, *a), ProductCatalogue::SaveResult::ChangedElsewhere);
        // The description is still "Lipstick" and the price is B's 12.50, printed by the cast as
        // 12.5.
        QCOMPARE(value(*m_B, QStringLiteral("select description || ' ' || cast(price as text) from products where "
                                            "prodcode=123456")),
                 QStringLiteral("Lipstick 12.5"));
        // Loading again gives A the counter that B's save left, so the same change is Saved.
        a = ProductCatalogue::ProductUpTo(*m_A, 123456, 202612, QStringLiteral("KC"));
        a->description = QStringLiteral("Lip gloss");
        QCOMPARE(ProductCatalogue::Save(*m_A, *a), ProductCatalogue::SaveResult::Saved);
        QCOMPARE(value(*m_B, QStringLiteral("select description from products where prodcode=123456")),
                 QStringLiteral("Lip gloss"));
    }

    // Two saves of the same read at the same moment: B's conditional update
    // waits for A's transaction and then finds the counter moved on, so
    // exactly one lands.
    void racingSavesNeverBothLand()
    {
        // Server only: on a file both programs share one connection, so neither could wait for the
        // other.
        useEngine(QStringLiteral("server"));
        const std::optional<qint64> read = ChangeCounter::Read(*m_A, QStringLiteral("invoices"), key(QStringLiteral("invoices")));
        QVERIFY(read);
        // Each program gets its own copy of the counter, since Write updates the variable it is
        // given.
        qint64 aCounter = *read;
        qint64 bCounter = *read;
        ChangeCounter::Outcome bOutcome = ChangeCounter::Outcome::Failed;
        // Makes an edit that sets the invoice's delivery notes to the given text.
        const auto notes = [this](const char* text) {
            return [this, text](ZRDataSource& data) {
                data.SQLExecute(QStringLiteral("update invoices set deliverynotes='%1' where id=%2")
                                    .arg(QString::fromLatin1(text))
                                    .arg(m_Invoice));
                return !data.Error();
            };
        };
        std::unique_ptr<QThread> programB;
        bool bWaited = false;
        // The edit callback runs inside A's write, while A's transaction is still open.
        const auto aOutcome = ChangeCounter::Write(
            *m_A, QStringLiteral("invoices"), key(QStringLiteral("invoices")), aCounter, [&](ZRDataSource& data) {
                // B saves while A's transaction is open and waits on A's row.
                programB.reset(QThread::create([&] {
                    // B's write uses the same counter A read; it must block on A's row and then
                    // find the counter moved on.
                    bOutcome = ChangeCounter::Write(*m_B, QStringLiteral("invoices"), key(QStringLiteral("invoices")),
                                                    bCounter, notes("B"));
                }));
                programB->start();
                QElapsedTimer waited;
                waited.start();
                // Polls every 20 ms, for at most 10 s, until exactly one session of this test
                // database waits on a lock, which is B blocked behind A.
                while (value(*m_Admin, QStringLiteral("select count(*) from pg_stat_activity where wait_event_type="
                                                      "'Lock' and datname='%1'")
                                           .arg(m_Database->name()))
                           != QLatin1String("1")
                       && waited.elapsed() < 10000)
                    QThread::msleep(20);
                // True only when the loop stopped because it saw the waiting session, not because
                // the 10 s ran out.
                bWaited = waited.elapsed() < 10000;
                // A stores its own notes; committing A's transaction releases B.
                return notes("A")(data);
            });
        // B's thread may end only after A commits; 20 s bounds the wait.
        QVERIFY(programB->wait(20000));
        QVERIFY2(bWaited, "B's save did not wait for A's transaction");
        QCOMPARE(aOutcome, ChangeCounter::Outcome::Stored);
        QCOMPARE(bOutcome, ChangeCounter::Outcome::ChangedElsewhere);
        // B's counter is unchanged, as for any refused write.
        QCOMPARE(bCounter, *read);
        QCOMPARE(value(*m_B, QStringLiteral("select deliverynotes from invoices where id=%1").arg(m_Invoice)),
                 QStringLiteral("A"));
    }

    // A server database made before the counters gains them when it is
    // opened, in one go, and an open that finds them writes nothing.
    void anOlderServerDatabaseGainsTheCounters()
    {
        useEngine(QStringLiteral("server"));
        for (const char* table : {"invoices", "customers", "products"})
            QVERIFY(run(*m_A, QStringLiteral("alter table %1 drop column changes cascade").arg(QLatin1String(table))));
        QVERIFY(run(*m_A, QStringLiteral("drop function kovo_count_change() cascade; "
                                         "drop function kovo_count_invoice_change() cascade")));
        QString error;
        // Opening the database again is what must add the counters.
        QVERIFY2(ServerDatabase::Prepare(*m_A, &error), qPrintable(error));
        // An existing invoice starts at counter 0.
        QCOMPARE(value(*m_A, QStringLiteral("select changes from invoices where id=%1").arg(m_Invoice)),
                 QStringLiteral("0"));
        // A payment by the other program moves the invoice's counter from 0 to 1, so the triggers
        // are back as well as the columns.
        QVERIFY(run(*m_B, QStringLiteral("insert into payments (invid,credit) values (%1,5)").arg(m_Invoice)));
        QCOMPARE(value(*m_A, QStringLiteral("select changes from invoices where id=%1").arg(m_Invoice)),
                 QStringLiteral("1"));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TwoProgramsTest)
#include "tst_pg_twoprograms.moc"
