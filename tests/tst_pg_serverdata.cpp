/*
 * Tests server databases on the PostgreSQL server started by the helper script. It covers
 * connection errors and passwords, preparing a schema that matches a data file, running the same
 * statements on both engines, summaries kept by triggers, a one-step upgrade, and copying a data
 * file to the server and back. canonical and rows turn query results into sorted text, so results
 * from the data file and the server compare directly even when the two engines store numbers or
 * order rows differently. init renews m_File before each test function. The ServerTestDatabase
 * objects created during a function live in m_Databases until cleanup clears them. m_Admin, opened
 * once in initTestCase, runs statements that affect the whole server.
 */
#include "data/DataCopy.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/CustomerProducts.h"
#include "data/ServerDatabase.h"
#include "data/SoldSummary.h"
#include "data/ZRDataSource.h"
#include "generator/DataGenerator.h"
#include "support/TestData.h"
#include "support/ServerTestDatabase.h"
#include "support/TestDataFile.h"

#include <QFile>
#include <QLocale>
#include <QtTest>
#include <list>

// Server databases of the throwaway server that scripts/with-postgres.sh
// starts: their schema, and copying a data file to one and back.
namespace {

// compareAllTables walks this list and requires each table to hold rows after fillFile.
const QStringList kTables = {
    QStringLiteral("options"),   QStringLiteral("commissions"),  QStringLiteral("campaigns"),
    QStringLiteral("products"),  QStringLiteral("specials"),     QStringLiteral("specialitems"),
    QStringLiteral("customers"), QStringLiteral("invoices"),     QStringLiteral("invoiceitems"),
    QStringLiteral("payments"),  QStringLiteral("maildrops"),    QStringLiteral("maildrophistory"),
    QStringLiteral("postcodes")};
// Kept by triggers; in a data file their columns carry no types.
const QStringList kSummaryTables = {QStringLiteral("productsold"), QStringLiteral("customerproducts"),
                                    QStringLiteral("customerproducts_changed")};

// One value as both engines give it: a number is a number whether stored
// as an integer or a real.
QString canonical(const QVariant& value)
{
    // A null gives "null", while the text "null" gives "t:null", so the two stay apart.
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        // Integers and doubles share the "n:" form with the shortest exact digits. 25 as an
        // integer and 25.0 as a real both give "n:25", while 0.30000000000000004 keeps every
        // digit, so a drifted amount still shows.
        return QStringLiteral("n:") + QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        // Other types get a "t:" prefix, so the text "5" ("t:5") never matches the number 5
        // ("n:5").
        return QStringLiteral("t:") + value.toString();
    }
}

// The rows of a query, each as one text, in a sorted list (the engines sort
// nulls and mixed types differently).
QStringList rows(ZRDataSource& data, const QString& sql)
{
    QStringList result;
    RecordSet rs = data.SQLSelect(sql);
    if (data.Error())
        return {QStringLiteral("error: ") + data.ErrorMessage()};
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        QStringList row;
        for (int column = 0; column < rs.columnCount(); ++column)
            row << canonical(rs.value(column));
        // Columns are joined with '|'. Both sides join the same way, so a '|' inside a value
        // affects them equally.
        result << row.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison independent of row order.
    result.sort();
    return result;
}

QString value(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("<none>");
}

// Table name -> its columns with their types, in the server's words.
QStringList columnsWithTypes(ZRDataSource& data, const QString& table)
{
    QStringList columns;
    const bool server = data.SourceType() == ZRDataSource::ServerSource;
    for (RecordSet rs = data.FieldSchema(table); rs && !rs.atEnd(); rs.moveNext()) {
        QString type = rs.text(QStringLiteral("type")).toLower();
        // Data file types are mapped to the server's words: "real" becomes "double precision", and
        // a column with no declared type becomes "any".
        if (!server) {
            if (type == QLatin1String("real"))
                type = QStringLiteral("double precision");
            else if (type.isEmpty())
                type = QStringLiteral("any");
        }
        // Each entry reads "name type", for example "credit double precision".
        columns << rs.text(QStringLiteral("name")) + QLatin1Char(' ') + type;
    }
    return columns;
}

QStringList tableNames(ZRDataSource& data)
{
    QStringList names;
    // The first column of TableSchema is the table name, and the list is sorted so engine order
    // does not matter.
    for (RecordSet rs = data.TableSchema(); rs && !rs.atEnd(); rs.moveNext())
        names << rs.text(0);
    names.sort();
    return names;
}

} // namespace

class PgServerDataTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("server.kdf")};
    // An admin connection to the configured database, used for roles and for reloading the server
    // configuration.
    std::unique_ptr<ZRDataSource> m_Admin;

    // std::list never moves its elements, so a reference kept to one entry stays valid while more
    // are emplaced.
    std::list<ServerTestDatabase> m_Databases; // those of the running test function

    static ServerConnection connectionTo(const QString& database)
    {
        return ServerTestDatabase::connectionTo(database);
    }

    // A new, empty database of its own for each use.
    std::unique_ptr<ZRDataSource> newDatabase()
    {
        // A null connection ends the whole run with the database's error through qFatal, since no
        // later step could work without it.
        auto server = m_Databases.emplace_back().empty();
        if (!server)
            qFatal("%s", qPrintable(m_Databases.back().error()));
        return server;
    }

    std::unique_ptr<ZRDataSource> preparedDatabase()
    {
        // Same as newDatabase, but the database comes from prepared().
        auto server = m_Databases.emplace_back().prepared();
        if (!server)
            qFatal("%s", qPrintable(m_Databases.back().error()));
        return server;
    }

    // A small generated history, and texts and amounts that an exact copy
    // must keep.
    void fillFile()
    {
        KovoGenerator::Options options;
        // A small scale keeps the generated history quick to copy.
        options.scale = 0.01;
        options.today = QDate(2026, 12, 13);
        QString error;
        QVERIFY2(KovoGenerator::fillDataSource(m_File.data(), options, &error), qPrintable(error));
        // These rows add quotes, a backslash, double quotes, non-ASCII text and a '|' inside a
        // value, plus an amount with every double digit and a large amount with no rcvd.
        QVERIFY(m_File.data().ExecuteInTransaction(
            {QStringLiteral("insert into customers (name,stname,notes,created) values "
                            "('O''Brien \\ \"quoted\"', 'Ünïcødé Straße ✓ 日本', 'C:\\new\\n|second line', "
                            "'2026-12-13 09:05:00')"),
             QStringLiteral("insert into payments (invid,credit,rcvd) values (1,0.30000000000000004,'2026-02-29')"),
             QStringLiteral("insert into payments (invid,credit) values (1,1234567.89)")}));
    }

    void compareAllTables(ZRDataSource& one, ZRDataSource& other)
    {
        for (const QString& table : kTables) {
            const QString sql = QStringLiteral("select * from ") + table;
            const QStringList expected = rows(one, sql);
            // A non-empty expected list means the comparison cannot pass on two empty tables, and
            // a failure names the table.
            QVERIFY2(!expected.isEmpty(), qPrintable(table));
            QCOMPARE(rows(other, sql), expected);
        }
    }

private slots:
    void initTestCase()
    {
        const PgSettings settings = PgSettings::fromEnvironment();
        QVERIFY2(!settings.host.isEmpty(),
                 "no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
        ServerDatabase::Connection admin = ServerDatabase::Connect(connectionTo(settings.database));
        // Without an admin connection none of the tests can run.
        QVERIFY2(admin.source, qPrintable(admin.error));
        m_Admin = std::move(admin.source);
    }

    // Every test function starts from a fresh data file.
    void init() { QVERIFY(m_File.renew()); }

    // Releases every database the finished function created.
    void cleanup() { m_Databases.clear(); }

    void refusedConnectionsSayWhyWithoutThePassword_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("expected");
        const int port = PgSettings::fromEnvironment().port;
        QTest::newRow("missing database") << "kovo_no_such_database" << port
                                          << "database \"kovo_no_such_database\" does not exist";
        // A value is one parameter: what looks like more of them is part of
        // the database name.
        QTest::newRow("parameters in a value") << "kovo x host=127.0.0.2 port=1" << port
                                               << "database \"kovo x host=127.0.0.2 port=1\" does not exist";
        // With nothing on port 1, libpq names the socket file it tried, whose name ends in the
        // port.
        QTest::newRow("nothing listens") << "postgres" << 1 << ".s.PGSQL.1";
    }

    void refusedConnectionsSayWhyWithoutThePassword()
    {
        QFETCH(QString, database);
        QFETCH(int, port);
        QFETCH(QString, expected);
        ServerConnection settings = connectionTo(database);
        settings.port = port;
        // The same password is set in every row, so the check below can prove it never appears in
        // the error.
        settings.password = "kovo-secret-pw";
        const ServerDatabase::Connection connection = ServerDatabase::Connect(settings);
        QVERIFY(!connection.source);
        // These failures have nothing to do with a password, so the program must not ask for one.
        QVERIFY(!connection.needsPassword);
        QVERIFY2(connection.error.contains(expected), qPrintable(connection.error));
        QVERIFY(!connection.error.contains(QStringLiteral("kovo-secret-pw")));
    }

    // A database that only a user with a password may open (the server of
    // scripts/with-postgres.sh keeps its data folder beside its socket):
    // libpq's password file answers for the program, or the program learns
    // that it must ask.
    void passwordsComeFromTheUserOrLibpqsPasswordFile()
    {
        const PgSettings pg = PgSettings::fromEnvironment();
        QFile hba(pg.host + QStringLiteral("/data/pg_hba.conf"));
        // The host is the socket folder, and the server's data folder sits inside it.
        QVERIFY2(hba.open(QIODevice::ReadWrite), qPrintable(hba.fileName()));
        const QByteArray rules = hba.readAll();
        QVERIFY(hba.seek(0));
        ServerTestDatabase& locked = m_Databases.emplace_back();
        QVERIFY2(locked.empty(), qPrintable(locked.error()));
        const QByteArray name = locked.name().toUtf8();
        // The rules for this database go first, because the server uses the first matching line.
        // The original rules follow, so the write from offset 0 is longer than the old content and
        // replaces it whole.
        hba.write("local " + name + " all scram-sha-256\nhost " + name + " all all scram-sha-256\n" + rules);
        hba.close();
        m_Admin->setAutoCommit(true);
        m_Admin->SQLExecute(QStringLiteral("drop role if exists kovo_rep"));
        m_Admin->SQLExecute(QStringLiteral("create role kovo_rep login password 'pw''s \\ é'"));
        // pg_reload_conf makes the server read the new pg_hba rules.
        m_Admin->SQLExecute(QStringLiteral("select pg_reload_conf()"));
        m_Admin->setAutoCommit(false);
        QVERIFY2(!m_Admin->Error(), qPrintable(m_Admin->ErrorMessage()));

        ServerConnection settings = locked.connection();
        settings.user = QStringLiteral("kovo_rep");
        // Points libpq at a file this test never writes, so no password can come from a password
        // file.
        qputenv("PGPASSFILE", m_File.path().toUtf8() + ".pgpass-none");
        ServerDatabase::Connection connection = ServerDatabase::Connect(settings);
        QVERIFY(!connection.source);
        // With no password from anywhere, Connect reports that it must ask instead of failing
        // outright.
        QVERIFY(connection.needsPassword);

        settings.password = "wrong password";
        connection = ServerDatabase::Connect(settings);
        QVERIFY(!connection.source);
        QVERIFY(!connection.needsPassword);
        QVERIFY2(connection.error.contains(QStringLiteral("password authentication failed")), qPrintable(connection.error));
        // The error names the failure but does not echo the password.
        QVERIFY(!connection.error.contains(QStringLiteral("wrong password")));

        settings.password = "pw's \\ é";
        connection = ServerDatabase::Connect(settings);
        QVERIFY2(connection.source, qPrintable(connection.error));
        QCOMPARE(value(*connection.source, QStringLiteral("select current_user")), QStringLiteral("kovo_rep"));
        ZRDataSource extra(*connection.source); // an extra connection needs the same password
        QCOMPARE(value(extra, QStringLiteral("select 1+1")), QStringLiteral("2"));

        // No password given: the password file has it.
        QFile passwords(m_File.path() + QStringLiteral(".pgpass"));
        QVERIFY(passwords.open(QIODevice::WriteOnly));
        // In a password file a backslash escapes the next character, so the doubled backslash is
        // read back as one. The leading "*:*:" matches any host and port.
        passwords.write("*:*:" + name + ":kovo_rep:pw's \\\\ é\n");
        passwords.close();
        // libpq ignores a password file that group or others can read.
        QVERIFY(passwords.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("PGPASSFILE", passwords.fileName().toUtf8());
        settings.password.clear();
        connection = ServerDatabase::Connect(settings);
        // Unset before the check below, because a failing QVERIFY returns at once and would leave
        // the variable set for later tests.
        qunsetenv("PGPASSFILE");
        QVERIFY2(connection.source, qPrintable(connection.error));
    }

    void aNewDatabaseGetsTheSchemaOfADataFile()
    {
        auto server = newDatabase();
        // A new database starts with no tables; Prepare gives it schema 7.
        QVERIFY(!ServerDatabase::HasTables(*server));
        QString error;
        QVERIFY2(ServerDatabase::Prepare(*server, &error), qPrintable(error));
        QCOMPARE(ServerDatabase::SchemaVersion(*server), 7);

        const QStringList fileTables = tableNames(m_File.data());
        QCOMPARE(tableNames(*server), fileTables);
        for (const QString& table : fileTables) {
            if (!kSummaryTables.contains(table))
                QCOMPARE(columnsWithTypes(*server, table), columnsWithTypes(m_File.data(), table));
        }
        QVERIFY(SoldSummary::Present(*server));
        QVERIFY(CustomerProducts::Present(*server));
        // The rows that Prepare seeds must match the data file's.
        for (const QString& sql : {QStringLiteral("select * from options"), QStringLiteral("select * from commissions")})
            QCOMPARE(rows(*server, sql), rows(m_File.data(), sql));
        // Prepared again, it stays as it is.
        QVERIFY2(ServerDatabase::Prepare(*server, &error), qPrintable(error));
        // Still 6, so the second Prepare did not seed the commissions again.
        QCOMPARE(value(*server, QStringLiteral("select count(*) from commissions")), QStringLiteral("6"));

        // Readied as a data file would be, a server database gets its own schema.
        auto other = newDatabase();
        // DataFile::Prepare on a server source produces the same tables that
        // ServerDatabase::Prepare does.
        QVERIFY(DataFile::Prepare(*other));
        QCOMPARE(tableNames(*other), tableNames(*server));
    }

    void theSameStatementsGiveTheSameRowsOnBothEngines()
    {
        auto server = preparedDatabase();
        // The special's id doubles as a product code in an invoice line, and the maildrop is
        // deleted after a history row refers to it.
        const QStringList statements = {
            QStringLiteral("insert into customers (name,stnum,stname,active) values ('Mary Smith','4','Elm St','true')"),
            QStringLiteral("insert into customers (name,stnum,stname) values ('Ann O''Neil','12a','Oak Rd')"),
            QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) "
                           "values (123,'KC',202601,4,'Lipstick','Red',9.95)"),
            QStringLiteral("insert into specials (id,description,shade,price) values (10000001,'Duo','Mixed',15)"),
            QStringLiteral("insert into invoices (custid,campaign,ordernumber,orderdate) "
                           "values (1,202601,1,'2026-01-05 10:00:00')"),
            QStringLiteral("insert into invoices (custid,campaign,ordernumber,orderdate) "
                           "values (2,202601,2,'2026-01-06 10:00:00')"),
            QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice,delivered) "
                           "values (1,'KC',202601,123,3,9.95,29.85,'2026-01-09 12:00:00')"),
            QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice) "
                           "values (1,'KC',202601,10000001,1,15,15)"),
            QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice) "
                           "values (2,'KC',202601,123,1,9.95,9.95)"),
            QStringLiteral("insert into payments (invid,credit) values (1,20.1)"),
            QStringLiteral("insert into maildrops (area,stnum,stname) values ('North','1','Elm St')"),
            QStringLiteral("insert into maildrophistory (mdid,campaign,dropdate) values (1,202601,'2026-01-02')"),
            QStringLiteral("delete from maildrops where id=1"),
        };
        QVERIFY2(server->ExecuteInTransaction(statements), qPrintable(server->ErrorMessage()));
        // The same statements run on both engines, then every view and table below must agree.
        QVERIFY2(m_File.data().ExecuteInTransaction(statements), qPrintable(m_File.data().ErrorMessage()));
        for (const QString& sql :
             {QStringLiteral("select * from vinvoicesdetailed"), QStringLiteral("select * from vinvoiceitemsdetailed"),
              QStringLiteral("select * from vcustomerswithinvoice"), QStringLiteral("select * from vtallysheet"),
              QStringLiteral("select id, name from customers"), QStringLiteral("select * from maildrophistory"),
              QStringLiteral("select invid, credit, length(rcvd) from payments")})
            QCOMPARE(rows(*server, sql), rows(m_File.data(), sql));
        // A fixed value, so a mistake shared by both engines still shows.
        QCOMPARE(rows(*server, QStringLiteral("select balance from vinvoicesdetailed where id=1")),
                 QStringList{QStringLiteral("n:25.25")});
    }

    // The triggers keep the summaries as the lines change, as in a data file.
    void summariesFollowChangesOnTheServer()
    {
        fillFile();
        auto server = newDatabase();
        QString error;
        // The copy gives the server the same starting rows as the file before the changes.
        QVERIFY2(DataCopy::FileToServer(m_File.data(), *server, {}, &error), qPrintable(error));
        const QStringList changes = {
            QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice) "
                           "select id,'KC',campaign,(select min(prodcode) from products),7,1,7 from invoices "
                           "where id=(select max(id) from invoices)"),
            QStringLiteral("update invoiceitems set qty=qty+1 where id in (select min(id) from invoiceitems)"),
            QStringLiteral("delete from invoiceitems where id=(select max(id)-1 from invoiceitems)"),
            QStringLiteral("update products set description='Renamed' where prodcode=(select max(prodcode) from products)"),
            QStringLiteral("update invoices set custid=(select max(id) from customers) where id=(select min(id) from invoices)"),
            QStringLiteral("update specials set description='Renamed special' where id=(select max(id) from specials)"),
            QStringLiteral("delete from invoices where id=(select max(id)-3 from invoices)"),
        };
        // Each change, run on both sides, fires the summary triggers.
        QVERIFY2(server->ExecuteInTransaction(changes), qPrintable(server->ErrorMessage()));
        QVERIFY2(m_File.data().ExecuteInTransaction(changes), qPrintable(m_File.data().ErrorMessage()));
        // An empty list is expected from both summaries after the changes.
        QCOMPARE(SoldSummary::Disagreeing(*server, 5), QList<qint64>());
        QCOMPARE(CustomerProducts::Disagreeing(*server, 5), QList<qint64>());
        for (const QString& sql : {QStringLiteral("select * from productsold"), QStringLiteral("select * from customerproducts")})
            QCOMPARE(rows(*server, sql), rows(m_File.data(), sql));
        // Removing the summary and then calling Ensure must rebuild it so that it agrees again.
        QVERIFY(server->ExecuteInTransaction(SoldSummary::RemoveStatements(*server)));
        QVERIFY(!SoldSummary::Present(*server));
        QVERIFY(SoldSummary::Ensure(*server));
        QCOMPARE(SoldSummary::Disagreeing(*server, 5), QList<qint64>());
    }

    void upgradesAVersion5DatabaseInOneStep()
    {
        auto server = newDatabase();
        QFile script(QStringLiteral(KOVO_TEST_FIXTURES "/schema5pg.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        // The version-5 script runs in one transaction; Prepare then takes it to 7 in a single
        // call.
        QVERIFY2(server->ExecuteInTransaction({QString::fromUtf8(script.readAll())}),
                 qPrintable(server->ErrorMessage()));
        QString error;
        QVERIFY2(ServerDatabase::Prepare(*server, &error), qPrintable(error));
        QCOMPARE(ServerDatabase::SchemaVersion(*server), 7);
        auto fresh = preparedDatabase();
        QCOMPARE(tableNames(*server), tableNames(*fresh));
        for (const QString& table : tableNames(*fresh)) {
            // Columns that an upgrade adds come last.
            QStringList upgraded = columnsWithTypes(*server, table);
            QStringList created = columnsWithTypes(*fresh, table);
            // Sorting both lists ignores where the added columns ended up.
            upgraded.sort();
            created.sort();
            QCOMPARE(upgraded, created);
        }
        QCOMPARE(value(*server, QStringLiteral("select balance from vinvoicesdetailed where id=1")),
                 QStringLiteral("10.4"));
    }

    void copiesAFileToTheServerAndBack()
    {
        fillFile();
        auto server = newDatabase(); // the copy makes the schema
        QList<int> told;
        QString error;
        QVERIFY2(DataCopy::FileToServer(m_File.data(), *server,
                                        [&told](int percent) {
                                            told << percent;
                                            return true;
                                        },
                                        &error),
                 qPrintable(error));
        QCOMPARE(told.first(), 0);
        // Progress is reported from 0 through 100.
        QCOMPARE(told.last(), 100);
        compareAllTables(m_File.data(), *server);
        for (const QString& sql : {QStringLiteral("select * from productsold"), QStringLiteral("select * from customerproducts")})
            QCOMPARE(rows(*server, sql), rows(m_File.data(), sql));

        // New rows follow the copied ids.
        QVERIFY(server->ExecuteInTransaction({QStringLiteral("insert into customers (name) values ('New')")}));
        // The id sequence was moved past the copied ids: if the largest copied id is 42, the new
        // row gets 43.
        QCOMPARE(value(*server, QStringLiteral("select max(id) from customers where name<>'New'")).toInt() + 1,
                 value(*server, QStringLiteral("select id from customers where name='New'")).toInt());
        // Removed so the copy back still matches the file.
        QVERIFY(server->ExecuteInTransaction({QStringLiteral("delete from customers where name='New'")}));

        const QString back = m_File.path() + QStringLiteral(".back.kdf");
        QVERIFY2(DataCopy::ServerToFile(*server, back, {}, &error), qPrintable(error));
        // Neither group nor others may read the copied-back file.
        QCOMPARE(QFile::permissions(back) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        auto copy = DataFile::Connect(back, EncryptionKeys::DataFileKey());
        compareAllTables(m_File.data(), *copy);
        QCOMPARE(rows(*copy, QStringLiteral("select * from productsold")),
                 rows(m_File.data(), QStringLiteral("select * from productsold")));
        QCOMPARE(rows(*copy, QStringLiteral("select * from customerproducts")),
                 rows(m_File.data(), QStringLiteral("select * from customerproducts")));
        // No temporary files named after the target are left beside it.
        QCOMPARE(QDir(QFileInfo(back).path()).entryList({QStringLiteral("*.back.kdf.*")}, QDir::Files),
                 QStringList());
    }

    void aDatabaseWithDataIsNotCopiedInto()
    {
        fillFile();
        auto server = preparedDatabase();
        // A single postcode is enough to make the database count as holding data.
        QVERIFY(server->ExecuteInTransaction({QStringLiteral("insert into postcodes (pcode) values ('2000')")}));
        QString error;
        QVERIFY(!DataCopy::FileToServer(m_File.data(), *server, {}, &error));
        // The refusal names the table that holds data; nothing is copied and the postcode stays.
        QVERIFY2(error.contains(QStringLiteral("postcodes")), qPrintable(error));
        QCOMPARE(value(*server, QStringLiteral("select count(*) from customers")), QStringLiteral("0"));
        QCOMPARE(value(*server, QStringLiteral("select count(*) from postcodes")), QStringLiteral("1"));
    }

    void aFailedCopyLeavesTheServerAsItWas_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled into a new database") << false << true;
        QTest::newRow("cancelled into a prepared database") << true << true;
        QTest::newRow("a value the server refuses") << true << false;
    }

    void aFailedCopyLeavesTheServerAsItWas()
    {
        QFETCH(bool, prepared);
        QFETCH(bool, cancel);
        fillFile();
        if (!cancel) // a file takes text in a number column; the server does not
            QVERIFY(m_File.data().ExecuteInTransaction(
                {QStringLiteral("update invoiceitems set qty='two' where id=(select max(id) from invoiceitems)")}));
        auto server = prepared ? preparedDatabase() : newDatabase();
        QString error;
        // When cancelling, the callback returns false once progress reaches 50; otherwise it
        // always returns true and the bad value makes the copy fail.
        QVERIFY(!DataCopy::FileToServer(m_File.data(), *server, [cancel](int percent) { return !cancel || percent < 50; },
                                        &error));
        if (cancel)
            QCOMPARE(error, DataCopy::CancelledMessage());
        else
            QVERIFY2(error.contains(QStringLiteral("invoiceitems")), qPrintable(error));
        // A new database is left without tables, and a prepared one is left with only its seeded
        // rows.
        QCOMPARE(ServerDatabase::HasTables(*server), prepared);
        if (prepared) {
            QCOMPARE(value(*server, QStringLiteral("select count(*) from customers")), QStringLiteral("0"));
            // Only the seeded commissions remain.
            QCOMPARE(value(*server, QStringLiteral("select count(*) from commissions")), QStringLiteral("6"));
            QCOMPARE(ServerDatabase::SchemaVersion(*server), 7);
        }
        // And it still takes the copy once the file is sound.
        if (!cancel)
            QVERIFY(m_File.data().ExecuteInTransaction({QStringLiteral("update invoiceitems set qty=2 where qty='two'")}));
        // Succeeding now shows the failed attempt left nothing behind that blocks a second copy.
        QVERIFY2(DataCopy::FileToServer(m_File.data(), *server, {}, &error), qPrintable(error));
    }

    void theGeneratorWritesIntoAServerDatabase()
    {
        const QString name = m_Databases.emplace_back().name();
        // The name is read before empty() creates the database, so the generator can connect to
        // it.
        QVERIFY2(m_Databases.back().empty(), qPrintable(m_Databases.back().error()));
        KovoGenerator::Options options;
        options.scale = 0.01;
        options.today = QDate(2026, 12, 13);
        QString error;
        // Starts at -1 so the check after the call proves the generator set it.
        double copySeconds = -1;
        QVERIFY2(KovoGenerator::generateServerDatabase(connectionTo(name), options, &error, &copySeconds),
                 qPrintable(error));
        QVERIFY(copySeconds >= 0);
        ServerDatabase::Connection server = ServerDatabase::Connect(connectionTo(name));
        QVERIFY2(server.source, qPrintable(server.error));
        // The expected counts come from the same scale the generator was given.
        const KovoGenerator::Counts counts = KovoGenerator::Counts::forScale(options.scale);
        QCOMPARE(value(*server.source, QStringLiteral("select count(*) from customers")).toInt(), counts.customers);
        QCOMPARE(value(*server.source, QStringLiteral("select count(*) from invoiceitems")).toInt(), counts.invoiceItems);
        QCOMPARE(ServerDatabase::SchemaVersion(*server.source), 7);
        // A second history is not mixed into the first.
        QVERIFY(!KovoGenerator::generateServerDatabase(connectionTo(name), options, &error));
        // The second run refuses because the database already holds data.
        QVERIFY2(error.contains(QStringLiteral("already holds data")), qPrintable(error));
    }

    void aCancelledCopyToAFileLeavesNoFile()
    {
        fillFile();
        auto server = newDatabase();
        QString error;
        QVERIFY2(DataCopy::FileToServer(m_File.data(), *server, {}, &error), qPrintable(error));
        const QString back = m_File.path() + QStringLiteral(".cancelled.kdf");
        // The copy back is cancelled once progress reaches 50.
        QVERIFY(!DataCopy::ServerToFile(*server, back, [](int percent) { return percent < 50; }, &error));
        QCOMPARE(error, DataCopy::CancelledMessage());
        // Neither the target file nor any partial file named after it remains.
        QVERIFY(!QFile::exists(back));
        QCOMPARE(QDir(QFileInfo(back).path()).entryList({QStringLiteral("*.cancelled.kdf*")}, QDir::Files),
                 QStringList());
    }
};

QTEST_MAIN(PgServerDataTest)
#include "tst_pg_serverdata.moc"
