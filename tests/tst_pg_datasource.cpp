/*
 * Tests ZRDataSource against a live PostgreSQL server. It covers transactions, savepoints,
 * auto-commit, inserted ids, vacuum, extra connections, switching databases, refused connections,
 * escaping quoted text and a schema upgrade from 5 to 7. initTestCase opens m_Source and recreates
 * table t. Every later function shares that connection and that table, and QtTest runs the private
 * slots in the order they are declared. As a result, rows pile up in t from one function to the
 * next, and the expected values depend on that order; commitAndRollback, for example, expects
 * "kept" alone because it inserts first.
 */
#include "app/App.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QFile>
#include <QtTest>

// Runs against the throwaway server that scripts/with-postgres.sh starts.
class PgDataSourceTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // m_Home is declared first, so it is built before m_App and destroyed after it.
    std::unique_ptr<App> m_App = makeTestApp(m_Home, QString());
    // Created in initTestCase and shared by every test function, so an open transaction or
    // auto-commit setting left by one function carries into the next.
    std::unique_ptr<ZRDataSource> m_Source;

    QString value(ZRDataSource& source, const QString& sql)
    {
        RecordSet rs = source.SQLSelect(sql);
        return rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("<none>");
    }

private slots:
    void initTestCase()
    {
        const PgSettings settings = PgSettings::fromEnvironment();
        // An empty host means the helper script did not set the environment, so the run stops here
        // with a hint instead of failing later on every call.
        QVERIFY2(!settings.host.isEmpty(),
                 "no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
        m_Source = std::make_unique<ZRDataSource>(settings.connection());
        QCOMPARE(m_Source->SourceType(), int(ZRDataSource::ServerSource));
        // Dropping and recreating t leaves it empty for the counts below, and the serial id gives
        // LastInsertedID a sequence to read. Auto-commit is off, so the Commit that follows is
        // what keeps the table.
        m_Source->SQLExecute(QStringLiteral("drop table if exists t; create table t (id serial primary key, v text)"));
        m_Source->Commit();
        QVERIFY2(!m_Source->Error(), qPrintable(m_Source->ErrorMessage()));
    }

    void readsTheServerVersion()
    {
        QVERIFY(m_Source->Version().Major() >= 9);
        // The connection keeps the port taken from the environment.
        QCOMPARE(m_Source->Port(), PgSettings::fromEnvironment().port);
    }

    void commitAndRollback()
    {
        m_Source->StartTransaction();
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('kept')"));
        m_Source->Commit();
        m_Source->StartTransaction();
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('dropped')"));
        // Only the second insert is undone. t was created empty and no earlier function inserts,
        // so string_agg gives exactly "kept".
        m_Source->Rollback();
        QVERIFY(!m_Source->InTransaction());
        QCOMPARE(value(*m_Source, QStringLiteral("select string_agg(v, ',') from t")), QStringLiteral("kept"));
        // The next change begins its own transaction, which a rollback ends too.
        m_Source->EnsureTransaction();
        // No transaction was open, so EnsureTransaction started one.
        QVERIFY(m_Source->InTransaction());
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('dropped too')"));
        m_Source->Rollback();
        QVERIFY(!m_Source->InTransaction());
        QCOMPARE(value(*m_Source, QStringLiteral("select string_agg(v, ',') from t")), QStringLiteral("kept"));

        // Auto-commit is off: a change outside a transaction waits for Commit,
        // so another connection does not see it yet.
        m_Source->Commit();
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('pending')"));
        // Copying the source opens a second connection to the same database.
        ZRDataSource other(*m_Source);
        // The insert at the line above is still uncommitted, so the other connection counts 0;
        // after Commit it counts 1.
        QCOMPARE(value(other, QStringLiteral("select count(*) from t where v='pending'")), QStringLiteral("0"));
        m_Source->Commit();
        QCOMPARE(value(other, QStringLiteral("select count(*) from t where v='pending'")), QStringLiteral("1"));
    }

    void lastInsertedId()
    {
        m_Source->StartTransaction();
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('x')"));
        const qint32 last = m_Source->LastInsertedID();
        QVERIFY(last > 0);
        // For a serial column id of table t, PostgreSQL names the sequence t_id_seq, so naming it
        // explicitly must give the same id as the default call.
        QCOMPARE(m_Source->LastInsertedID(QStringLiteral("t_id_seq")), last);
        // Read inside the same transaction, so the uncommitted row is visible.
        QCOMPARE(value(*m_Source, QStringLiteral("select v from t where id=%1").arg(last)), QStringLiteral("x"));
        m_Source->Commit();
        // The text holds an apostrophe and must come back unchanged.
        m_Source->InsertRecord(QStringLiteral("t"), {{QStringLiteral("v"), QStringLiteral("it's bound")}});
        QVERIFY2(!m_Source->Error(), qPrintable(m_Source->ErrorMessage()));
        // After InsertRecord, LastInsertedID gives the id of the row it just added.
        QCOMPARE(value(*m_Source, QStringLiteral("select v from t where id=%1").arg(m_Source->LastInsertedID())),
                 QStringLiteral("it's bound"));
        m_Source->Commit();
    }

    void savepoints()
    {
        m_Source->StartTransaction();
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('before')"));
        m_Source->Savepoint(QStringLiteral("sp1"));
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('after')"));
        // Rolling back to sp1 discards only 'after'. 'before', inserted ahead of the savepoint,
        // stays in the open transaction.
        m_Source->Rollback(QStringLiteral("sp1"));
        QVERIFY2(!m_Source->Error(), qPrintable(m_Source->ErrorMessage()));
        QVERIFY(m_Source->InTransaction()); // back to the savepoint, still inside
        m_Source->ReleaseSavepoint(QStringLiteral("sp1"));
        QVERIFY(!m_Source->Error());
        m_Source->Commit();
        // 1 means 'before' survived and 'after' did not.
        QCOMPARE(value(*m_Source, QStringLiteral("select count(*) from t where v in ('before','after')")),
                 QStringLiteral("1"));
    }

    void vacuumRunsOnTheServer()
    {
        // A change still open is committed first: the server vacuums only
        // outside a transaction.
        m_Source->StartTransaction();
        m_Source->SQLExecute(QStringLiteral("insert into t (v) values ('before vacuum')"));
        // The insert above is still open when Vacuum is called.
        m_Source->Vacuum();
        QVERIFY2(!m_Source->Error(), qPrintable(m_Source->ErrorMessage()));
        // No transaction is left open after the vacuum.
        QVERIFY(!m_Source->InTransaction());
        ZRDataSource other(*m_Source);
        // A separate connection sees the row, so the pending insert was really committed.
        QCOMPARE(value(other, QStringLiteral("select count(*) from t where v='before vacuum'")), QStringLiteral("1"));
        // last_vacuum being set for t shows the vacuum ran on the server.
        QCOMPARE(value(other, QStringLiteral("select count(*) from pg_stat_user_tables "
                                             "where relname='t' and last_vacuum is not null")),
                 QStringLiteral("1"));
    }

    void extraConnectionAndDatabaseChoice()
    {
        ZRDataSource extra(*m_Source);
        QCOMPARE(extra.DatabaseName(), m_Source->DatabaseName());
        // The extra connection can run queries on its own.
        QCOMPARE(value(extra, QStringLiteral("select 1+1")), QStringLiteral("2"));

        // The scripted environment collects the messages the data source would show the user.
        ScriptedEnvironment environment;
        extra.setDatabaseName(QStringLiteral("Template0"));
        // The capitalised name is refused with a message instead of a connection attempt.
        QCOMPARE(environment.messages, QStringList{QStringLiteral("You can't connect to Template0")});
        extra.setDatabaseName(QStringLiteral("template1"));
        // current_database() confirms the switch really happened.
        QCOMPARE(value(extra, QStringLiteral("select current_database()")), QStringLiteral("template1"));
        try {
            extra.setDatabaseName(QStringLiteral("no_such_database"));
            // QFAIL is reached only if setDatabaseName did not throw.
            QFAIL("connected to a missing database");
        } catch (const ZRExceptionConnectionError& error) {
            QVERIFY(error.Message().startsWith(QStringLiteral("Error Connecting to the Database.\n")));
        }
    }

    void refusedConnection()
    {
        ServerConnection connection = PgSettings::fromEnvironment().connection();
        // Nothing listens on port 1, so constructing the source must throw.
        connection.port = 1; // nothing listens there
        QVERIFY_THROWS_EXCEPTION(ZRExceptionConnectionError, ZRDataSource{connection});
    }

    // A database whose default reads backslashes in quoted text as escapes
    // (the old server default): quoted text must still arrive exactly.
    void backslashesStayTextOnADatabaseWithNonStandardStrings()
    {
        m_Source->Commit();
        // CREATE and ALTER DATABASE cannot run inside a transaction, so auto-commit is turned on
        // just for them. CREATE DATABASE has no "if not exists" form, so this relies on a fresh
        // server each run.
        m_Source->setAutoCommit(true);
        m_Source->SQLExecute(QStringLiteral("create database kovo_escapes"));
        m_Source->SQLExecute(
            QStringLiteral("alter database kovo_escapes set standard_conforming_strings = off"));
        m_Source->setAutoCommit(false);
        QVERIFY2(!m_Source->Error(), qPrintable(m_Source->ErrorMessage()));

        ZRDataSource db(*m_Source);
        // Switches the extra connection into the new database, whose default reads backslashes as
        // escapes.
        db.setDatabaseName(QStringLiteral("kovo_escapes"));
        // The database's own default is off; this connection reads quoted
        // text the standard way all the same.
        QCOMPARE(value(db, QStringLiteral("select array_to_string(setconfig, ',') from pg_db_role_setting s "
                                          "join pg_database d on d.oid=s.setdatabase where d.datname='kovo_escapes'")),
                 QStringLiteral("standard_conforming_strings=off"));
        // The connection itself reports "on" even though the database default is off.
        QCOMPARE(value(db, QStringLiteral("show standard_conforming_strings")), QStringLiteral("on"));
        // canary is there only to show whether any text ran as SQL; notes holds the texts.
        db.SQLExecute(QStringLiteral("create table canary (id int); create table notes (v text)"));
        db.Commit();
        // If the backslash were read as an escape, the quote after it would close the literal, and
        // the rest would run as a statement dropping canary.
        const QString crafted = QStringLiteral("x\\'); drop table canary; --");
        // Backslash pairs such as \n must stay two characters, not turn into a newline.
        const QString backslashes = QStringLiteral("C:\\Kovo\\new\\n \\' end");
        for (const QString& text : {crafted, backslashes}) {
            db.SQLExecute(QStringLiteral("insert into notes (v) values ('%1')").arg(db.EscapeString(text)));
            QVERIFY2(!db.Error(), qPrintable(db.ErrorMessage()));
        }
        db.Commit();
        QCOMPARE(value(db, QStringLiteral("select count(*) from canary")), QStringLiteral("0"));
        RecordSet rs = db.SQLSelect(QStringLiteral("select v from notes order by v"));
        QStringList stored;
        for (; rs && !rs.atEnd(); rs.moveNext())
            stored << rs.text(0);
        QStringList expected{crafted, backslashes};
        expected.sort();
        // With these two texts, 'C' sorts before 'x' both in the server's order and in
        // QStringList::sort, so the lists line up.
        QCOMPARE(stored, expected);
    }

    void upgradesAServerDatabaseFrom5To7()
    {
        m_Source->Commit();
        m_Source->setAutoCommit(true); // a database cannot be created inside a transaction
        m_Source->SQLExecute(QStringLiteral("create database kovo_upgrade"));
        m_Source->setAutoCommit(false);
        QVERIFY2(!m_Source->Error(), qPrintable(m_Source->ErrorMessage()));
        ZRDataSource db(*m_Source);
        db.setDatabaseName(QStringLiteral("kovo_upgrade"));
        // The fixture script creates a schema-5 database with sample rows.
        QFile script(QStringLiteral(KOVO_TEST_FIXTURES "/schema5pg.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        // The whole script is sent as one multi-statement string.
        db.SQLExecute(QString::fromUtf8(script.readAll()));
        QVERIFY2(!db.Error(), qPrintable(db.ErrorMessage()));
        db.Commit();

        db.StartTransaction();
        // Both upgrade steps run in one transaction and are committed together at the Commit
        // below.
        db.SQLExecute(SchemaScripts::upSchema5to6pg());
        QVERIFY2(!db.Error(), qPrintable(db.ErrorMessage()));
        db.SQLExecute(SchemaScripts::upSchema6to7pg());
        QVERIFY2(!db.Error(), qPrintable(db.ErrorMessage()));
        db.Commit();

        // The options row schemav records the schema version.
        QCOMPARE(value(db, QStringLiteral("select data from options where opt='schemav'")), QStringLiteral("7"));
        QCOMPARE(value(db, QStringLiteral("select round(balance::numeric,2) from vinvoicesdetailed where id=1")),
                 QStringLiteral("10.4"));
        QCOMPARE(value(db, QStringLiteral("select description from vtallysheet")), QStringLiteral("Lipstick"));
        QCOMPARE(value(db, QStringLiteral("select count(*) from commissions")), QStringLiteral("6"));
        // Deleting invoice 1 leaves no items or payments in this fixture, so removing an invoice
        // takes its lines and payments with it.
        db.SQLExecute(QStringLiteral("delete from invoices where id=1"));
        db.Commit();
        QCOMPARE(value(db, QStringLiteral("select count(*) from invoiceitems")), QStringLiteral("0"));
        QCOMPARE(value(db, QStringLiteral("select count(*) from payments")), QStringLiteral("0"));
    }
};

// QTEST_MAIN creates the application object and runs the slots in declaration order.
QTEST_MAIN(PgDataSourceTest)
#include "tst_pg_datasource.moc"
