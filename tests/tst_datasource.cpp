/*
 * Tests the data layer against real and in-memory SQLite sources. It checks opening keyed files
 * and refusing wrong keys or non-databases without changing their bytes, and that only Commit
 * makes changes last. It also covers attaching, backup copies, in-place encryption, text escaping,
 * version parsing, record reading and batched inserts, along with the key lookup and how warnings
 * are routed. Each slot works on its own file under m_Home. makeFile builds a committed one-row
 * file, and firstValue reads the first cell of a query as text for comparison.
 */
#include "app/App.h"
#include "data/DataSourceWarnings.h"
#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "data/SqlBatchInsert.h"
#include "data/ZRDataSource.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

namespace {
// The main files use this key; other keys in the tests differ from it, so a mismatch is always a
// wrong key.
const QByteArray kKey = "test-key-1";

// Hashes the whole file, so a refused open or conversion can be shown to have left every byte
// unchanged.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Makes an encrypted file with one table and one row.
void makeFile(const QString& path, const QByteArray& key, const QString& value = QStringLiteral("one"))
{
    // The Commit is needed because auto-commit is off: insertRecordBindsTypedValues shows that a
    // change stays in an open transaction until Commit.
    ZRDataSource source(ZRDataSource::FileSource, key, path);
    source.SQLExecute(QStringLiteral("create table t (v text)"));
    source.SQLExecute(QStringLiteral("insert into t values ('%1')").arg(value));
    source.Commit();
}

// Returns an empty string when the select fails or finds no rows, so such a result never equals an
// expected value.
QString firstValue(ZRDataSource& source, const QString& sql)
{
    RecordSet rs = source.SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.text(0) : QString();
}
} // namespace

class DataSourceTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // Members are initialised in the order they are declared, so m_Home exists before makeTestApp
    // uses it.
    std::unique_ptr<App> m_App = makeTestApp(m_Home, QString());

private slots:
    void encryptedFileOpensOnlyWithItsKey()
    {
        const QString path = m_Home.filePath(QStringLiteral("keyed.kdf"));
        makeFile(path, kKey);
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // SQLite's header text must not appear anywhere in the encrypted bytes.
        QVERIFY(!raw.readAll().contains("SQLite format 3"));

        ZRDataSource reopened(ZRDataSource::FileSource, kKey, path);
        QCOMPARE(firstValue(reopened, QStringLiteral("select v from t")), QStringLiteral("one"));
        reopened.Close();

        const QByteArray before = fileHash(path);
        // Both an empty key and a wrong key must be refused.
        for (const QByteArray& wrong : {QByteArray(), QByteArray("wrong")}) {
            try {
                ZRDataSource refused(ZRDataSource::FileSource, wrong, path);
                QFAIL("opened with a wrong key");
            } catch (const ZRExceptionConnectionError& error) {
                QCOMPARE(error.Message(), QStringLiteral("There was an error connecting to the datasource."));
            }
        }
        QCOMPARE(fileHash(path), before);
    }

    void fileThatIsNotADatabaseIsLeftAlone()
    {
        const QString path = m_Home.filePath(QStringLiteral("notes.kdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 200 repeats of plain text give a file that is clearly not a database.
        file.write(QByteArray("These are my shopping notes, not a database.\n").repeated(200));
        file.close();
        const QByteArray before = fileHash(path);
        QVERIFY_THROWS_EXCEPTION(ZRExceptionConnectionError,
                                 ZRDataSource(ZRDataSource::FileSource, kKey, path));
        QCOMPARE(fileHash(path), before);
        // Neither conversion touches a file that is not a database; the hash check that follows
        // confirms it.
        QVERIFY(!FileEncryption::EncryptInPlace(path, kKey));
        QVERIFY(!FileEncryption::DecryptInPlace(path, kKey));
        QCOMPARE(fileHash(path), before);
    }

    void nothingIsStoredUntilCommit()
    {
        const QString path = m_Home.filePath(QStringLiteral("commit.kdf"));
        makeFile(path, kKey);
        {
            ZRDataSource source(ZRDataSource::FileSource, kKey, path);
            source.SQLExecute(QStringLiteral("insert into t values ('uncommitted')"));
            QVERIFY(!source.Error());
            source.Close();
        }
        {
            ZRDataSource source(ZRDataSource::FileSource, kKey, path);
            QCOMPARE(firstValue(source, QStringLiteral("select count(*) from t")), QStringLiteral("1"));
            source.StartTransaction();
            QVERIFY(source.InTransaction());
            source.SQLExecute(QStringLiteral("insert into t values ('two')"));
            source.SQLExecute(QStringLiteral("insert into nowhere values (1)"));
            QVERIFY(source.Error());
            source.Rollback(QStringLiteral("named")); // the name means nothing to a file
            QVERIFY(!source.Error());
            QVERIFY(!source.InTransaction());
            QCOMPARE(firstValue(source, QStringLiteral("select count(*) from t")), QStringLiteral("1"));
            // After a rollback a new change is again all-or-nothing.
            source.EnsureTransaction();
            QVERIFY(source.InTransaction());
            source.SQLExecute(QStringLiteral("insert into t values ('lost')"));
            source.Rollback();
            QVERIFY(!source.InTransaction());
            source.StartTransaction();
            source.SQLExecute(QStringLiteral("insert into t values ('three')"));
            source.Commit();
            QVERIFY(!source.InTransaction());
        }
        ZRDataSource source(ZRDataSource::FileSource, kKey, path);
        // 'two' and 'lost' were rolled back and 'uncommitted' was never committed, so only 'one'
        // and 'three' remain.
        QCOMPARE(firstValue(source, QStringLiteral("select group_concat(v) from t")),
                 QStringLiteral("one,three"));
    }

    void executeInTransactionIsAllOrNothing()
    {
        ZRDataSource memory(ZRDataSource::MemorySource, QByteArray());
        memory.SQLExecute(QStringLiteral("create table t (v text)"));
        memory.Commit();
        // Both inserts succeed together, so the call returns true.
        QVERIFY(memory.ExecuteInTransaction({QStringLiteral("insert into t values ('a')"),
                                             QStringLiteral("insert into t values ('b')")}));
        // The missing table fails the second batch, and 'c', which ran before it, is undone along
        // with it.
        QVERIFY(!memory.ExecuteInTransaction({QStringLiteral("insert into t values ('c')"),
                                              QStringLiteral("insert into nowhere values (1)"),
                                              QStringLiteral("insert into t values ('d')")}));
        QCOMPARE(firstValue(memory, QStringLiteral("select group_concat(v) from t")), QStringLiteral("a,b"));
    }

    void attachesAnotherEncryptedFile()
    {
        const QString main = m_Home.filePath(QStringLiteral("main.kdf"));
        const QString other = m_Home.filePath(QStringLiteral("other.kdc"));
        makeFile(main, kKey);
        makeFile(other, "other-key", QStringLiteral("attached"));
        ZRDataSource source(ZRDataSource::FileSource, kKey, main);
        const QByteArray before = fileHash(other);
        // 26 is SQLite's "not a database" code, returned when the key is wrong.
        QVERIFY(!source.AttachDatabase(other, QStringLiteral("expfile"), "not-its-key"));
        QCOMPARE(source.ErrorCode(), 26);
        QCOMPARE(fileHash(other), before);
        QVERIFY(source.AttachDatabase(other, QStringLiteral("expfile"), "other-key"));
        QCOMPARE(firstValue(source, QStringLiteral("select v from expfile.t")), QStringLiteral("attached"));
        source.DetachDatabase(QStringLiteral("expfile"));
        QVERIFY(!source.Error());
    }

    void backupCopyOpensWithTheSameKey()
    {
        const QString path = m_Home.filePath(QStringLiteral("backed.kdf"));
        const QString copy = m_Home.filePath(QStringLiteral("backup.kdf"));
        makeFile(path, kKey, QStringLiteral("kept"));
        ZRDataSource source(ZRDataSource::FileSource, kKey, path);
        // The copy is byte-identical, so the same key opens it, and the source stays usable after
        // the backup.
        source.BackupFileTo(copy);
        QCOMPARE(firstValue(source, QStringLiteral("select v from t")), QStringLiteral("kept"));
        QCOMPARE(fileHash(copy), fileHash(path));
        ZRDataSource backup(ZRDataSource::FileSource, kKey, copy);
        QCOMPARE(firstValue(backup, QStringLiteral("select v from t")), QStringLiteral("kept"));
    }

    void encryptsAndDecryptsInPlace()
    {
        const QString path = m_Home.filePath(QStringLiteral("plain.kdf"));
        {
            ZRDataSource plain(ZRDataSource::FileSource, QByteArray(), path);
            // One execute runs several statements. user_version 7 is read back later as
            // Version().Major().
            plain.SQLExecute(QStringLiteral("create table t (v text); insert into t values ('x'); "
                                            "pragma user_version=7"));
            plain.Commit();
        }
        QVERIFY(!FileEncryption::DecryptInPlace(path, kKey)); // plain already
        QVERIFY(FileEncryption::EncryptInPlace(path, kKey));
        // Once encrypted, the file refuses an empty key.
        QVERIFY_THROWS_EXCEPTION(ZRExceptionConnectionError,
                                 ZRDataSource(ZRDataSource::FileSource, QByteArray(), path));
        {
            ZRDataSource encrypted(ZRDataSource::FileSource, kKey, path);
            QCOMPARE(firstValue(encrypted, QStringLiteral("select v from t")), QStringLiteral("x"));
            QCOMPARE(encrypted.Version().Major(), 7);
        }
        QVERIFY(!FileEncryption::EncryptInPlace(path, kKey)); // encrypted already
        QVERIFY(FileEncryption::DecryptInPlace(path, kKey));
        ZRDataSource plain(ZRDataSource::FileSource, QByteArray(), path);
        QCOMPARE(firstValue(plain, QStringLiteral("select v from t")), QStringLiteral("x"));
        QCOMPARE(plain.Version().Major(), 7);
        // The temporary ".converting" file must be gone after the conversion.
        QVERIFY(!QFile::exists(path + QStringLiteral(".converting")));
    }

    void freeTextRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // Escaping doubles quotes and turns each line break into '|'. A CR LF pair becomes a
        // single '|', so unescaping gives back "\n".
        QTest::newRow("quote and line break") << QStringLiteral("O'Brien\nSmith") << QStringLiteral("O''Brien|Smith");
        QTest::newRow("two quotes double again") << QStringLiteral("a''b") << QStringLiteral("a''''b");
        QTest::newRow("accents") << QStringLiteral("Zoë Müller, Gâteau crème") << QStringLiteral("Zoë Müller, Gâteau crème");
        QTest::newRow("windows line end") << QStringLiteral("one\r\ntwo") << QStringLiteral("one|two");
        QTest::newRow("empty") << QString() << QString();
    }

    void freeTextRoundTrips()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(ZRDataSource::EscapeString(text, true), escaped);
        if (text.contains(QLatin1String("''")))
            return; // two quotes in a row come back as one: the stored form cannot tell them apart
        QString expected = text;
        // Both line-break forms escape to the same '|', so the expected text uses LF.
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QCOMPARE(ZRDataSource::UnEscapeString(escaped), expected);

        ZRDataSource memory(ZRDataSource::MemorySource, QByteArray());
        memory.SQLExecute(QStringLiteral("create table t (v text)"));
        memory.SQLExecute(QStringLiteral("insert into t values ('%1')").arg(escaped));
        QVERIFY(!memory.Error());
        // The escaped form is stored, read back, then unescaped, so the round trip ends at the
        // same text.
        QCOMPARE(ZRDataSource::UnEscapeString(firstValue(memory, QStringLiteral("select v from t"))),
                 expected);
    }

    void unicodeLowerMatchesAccents()
    {
        ZRDataSource memory(ZRDataSource::MemorySource, QByteArray());
        memory.SQLExecute(QStringLiteral("create table p (locality text); "
                                         "insert into p values ('ÉDEN HILLS'); insert into p values ('Adelaide')"));
        // SQLite's built-in lower() folds only ASCII letters, so this match shows that a
        // Unicode-aware lower is installed.
        QCOMPARE(firstValue(memory, QStringLiteral("select locality from p where lower(locality) like 'éden%'")),
                 QStringLiteral("ÉDEN HILLS"));
    }

    // The pages the screens share stay decrypted in a 32 MB cache.
    void openedFileKeepsALargePageCache()
    {
        const QString path = m_Home.filePath(QStringLiteral("cache.kdf"));
        makeFile(path, kKey);
        ZRDataSource source(ZRDataSource::FileSource, kKey, path);
        // A negative cache_size counts KiB, so −32768 is 32 MiB.
        QCOMPARE(firstValue(source, QStringLiteral("pragma cache_size")), QStringLiteral("-32768"));
    }

    void versionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("update");
        // Kind 1 takes the numbers after the product name, with a missing update read as 0. Kind 3
        // reads a comma triple, kind 2 a single number where non-numbers give 0, and an unknown
        // kind gives all zeros.
        QTest::newRow("server") << "PostgreSQL 8.3.1 on i686" << 1 << 8 << 3 << 1;
        QTest::newRow("server two fields") << "PostgreSQL 15.18 (Debian)" << 1 << 15 << 18 << 0;
        QTest::newRow("triple") << "0,0,0" << 3 << 0 << 0 << 0;
        QTest::newRow("triple numbers") << "4,2,9" << 3 << 4 << 2 << 9;
        QTest::newRow("user version") << "7" << 2 << 7 << 0 << 0;
        QTest::newRow("not a number") << "abc" << 2 << 0 << 0 << 0;
        QTest::newRow("unknown kind") << "9,9,9" << 5 << 0 << 0 << 0;
    }

    void versionTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        const ZRSourceVersion version(text, kind);
        QTEST(version.Major(), "major");
        QTEST(version.Minor(), "minor");
        QTEST(version.Update(), "update");
    }

    void versionCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("equal") << "8,3,1" << "8,3,1" << 0;
        QTest::newRow("lower minor") << "8,3,1" << "8,4,0" << -1;
        QTest::newRow("higher major") << "9,0,0" << "8,4,9" << 1;
        QTest::newRow("lower update") << "8,4,1" << "8,4,2" << -1;
    }

    void versionCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        // The comparison gives −1, 0 or 1, going by major, then minor, then update.
        QTEST(ZRSourceVersion(a, 3).Operator_Compare(ZRSourceVersion(b, 3)), "result");
    }

    void fileSourcesCannotBeDuplicated()
    {
        ZRDataSource memory(ZRDataSource::MemorySource, QByteArray());
        try {
            // The copy constructor throws here even for a memory source.
            ZRDataSource copy(memory);
            QFAIL("a file source was duplicated");
        } catch (const ZRExceptionNoFileDuplicate& error) {
            QCOMPARE(error.Message(),
                     QStringLiteral("Data source object duplication is not supported with file based "
                                    "data sources. Only one file connection is supported at a time."));
        }
    }

    void lastInsertedId()
    {
        ZRDataSource memory(ZRDataSource::MemorySource, QByteArray());
        // Returns 0 before any insert.
        QCOMPARE(memory.LastInsertedID(), 0);
        memory.SQLExecute(QStringLiteral("create table t (id integer primary key, v text)"));
        memory.SQLExecute(QStringLiteral("insert into t (id, v) values (41, 'a')"));
        memory.SQLExecute(QStringLiteral("insert into t (v) values ('b')"));
        // After an explicit 41, the next integer primary key is 42.
        QCOMPARE(memory.LastInsertedID(), 42);
        // InsertRecord binds its values, so the quote is stored as it is, with no escaping.
        memory.InsertRecord(QStringLiteral("t"), {{QStringLiteral("v"), QStringLiteral("it's bound")}});
        QVERIFY(!memory.Error());
        QCOMPARE(memory.LastInsertedID(), 43);
        QCOMPARE(firstValue(memory, QStringLiteral("select v from t where id=43")), QStringLiteral("it's bound"));
    }

    void insertRecordBindsTypedValues()
    {
        const QString path = m_Home.filePath(QStringLiteral("insert.kdf"));
        ZRDataSource source(ZRDataSource::FileSource, kKey, path);
        source.SQLExecute(QStringLiteral("create table r (i integer, x real, s text, n text)"));
        source.Commit();

        // Each QVariant type is bound to its own kind: int becomes integer, double becomes real,
        // and a null QVariant becomes null.
        source.InsertRecord(QStringLiteral("r"), {{QStringLiteral("i"), 7},
                                                  {QStringLiteral("x"), 2.5},
                                                  {QStringLiteral("s"), QStringLiteral("O'Brien\nSmith")},
                                                  {QStringLiteral("n"), QVariant()}});
        QVERIFY2(!source.Error(), qPrintable(source.ErrorMessage()));
        QCOMPARE(firstValue(source, QStringLiteral("select typeof(i)||typeof(x)||typeof(n) from r")),
                 QStringLiteral("integerrealnull"));
        QCOMPARE(firstValue(source, QStringLiteral("select s from r")), QStringLiteral("O'Brien\nSmith"));

        // Auto-commit is off: the insert opened a transaction that only
        // Commit ends.
        {
            ZRDataSource reader(ZRDataSource::FileSource, kKey, path);
            // A second connection sees no rows while the insert's transaction is still open.
            QCOMPARE(firstValue(reader, QStringLiteral("select count(*) from r")), QStringLiteral("0"));
        }
        source.Commit();
        QVERIFY(!source.Error());

        // Both a missing table and an empty field list set the error. After the rollback the
        // reader still counts only the committed row.
        source.InsertRecord(QStringLiteral("missing"), {{QStringLiteral("v"), 1}});
        QVERIFY(source.Error());
        source.InsertRecord(QStringLiteral("r"), {});
        QVERIFY(source.Error());
        source.Rollback();
        ZRDataSource reader(ZRDataSource::FileSource, kKey, path);
        QCOMPARE(firstValue(reader, QStringLiteral("select count(*) from r")), QStringLiteral("1"));
    }

    // Every value is read from its own row and column, whatever the types
    // and nulls around it; a column that is not there reads as nothing.
    void rowsReadValueByValue()
    {
        const QString path = m_Home.filePath(QStringLiteral("rows.kdf"));
        ZRDataSource source(ZRDataSource::FileSource, kKey, path);
        source.SQLExecute(QStringLiteral("create table r (i integer, x real, s text, b blob)"));
        // Every third row gets a null s.
        for (int row = 1; row <= 300; ++row)
            source.SQLExecute(QStringLiteral("insert into r values (%1, %1.5, %2, x'0a0b')")
                                  .arg(row)
                                  .arg(row % 3 == 0 ? QStringLiteral("null") : QStringLiteral("'s%1'").arg(row)));
        source.Commit();

        RecordSet rs = source.SQLSelect(QStringLiteral("select i, x, s, b from r order by i"));
        QVERIFY(rs);
        QCOMPARE(rs.recordCount(), 300);
        QCOMPARE(rs.columnCount(), 4);
        for (int row = 1; row <= 300; ++row, rs.moveNext()) {
            QVERIFY(!rs.atEnd());
            // Looking up a column by name ignores case, so "I" finds column i.
            QCOMPARE(rs.integer(QStringLiteral("I")), row);
            QCOMPARE(rs.real(1), row + 0.5);
            // The text of a real reads in its "N.5" form.
            QCOMPARE(rs.text(1), QStringLiteral("%1.5").arg(row));
            QCOMPARE(rs.isNull(2), row % 3 == 0);
            QCOMPARE(rs.text(2), row % 3 == 0 ? QString() : QStringLiteral("s%1").arg(row));
            // The integer of a text or null value reads as 0.
            QCOMPARE(rs.integer(2), 0);
            QCOMPARE(rs.value(3).toByteArray(), QByteArray("\x0a\x0b"));
            // Only columns 0 to 3 exist, so index 4 reads as null and empty.
            QVERIFY(rs.isNull(4));
            QCOMPARE(rs.text(4), QString());
            QCOMPARE(rs.integer(-1), 0);
        }
        QVERIFY(rs.atEnd());
        // Once past the end, reads give null and 0, and moveFirst goes back to row 1.
        QVERIFY(rs.isNull(0));
        QCOMPARE(rs.integer(0), 0);
        rs.moveFirst();
        QCOMPARE(rs.integer(0), 1);

        RecordSet none = source.SQLSelect(QStringLiteral("select i, s from r where i > 300"));
        QVERIFY(none);
        QCOMPARE(none.recordCount(), 0);
        QVERIFY(none.atEnd());
        // Column names are known even when there are no rows.
        QCOMPARE(none.columnName(1), QStringLiteral("s"));
    }

    void batchInsert_data()
    {
        // With 3 rows per statement, these counts cover none, part of one statement, exactly one,
        // and 7 = 2 × 3 + 1.
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0;
        QTest::newRow("part of a statement") << 2;
        QTest::newRow("exactly one statement") << 3;
        QTest::newRow("one row over") << 7;
    }

    void batchInsert()
    {
        QFETCH(int, rows);
        ZRDataSource memory(ZRDataSource::MemorySource, QByteArray());
        memory.SQLExecute(QStringLiteral("create table b (i integer, x real, s text, f text, n text)"));
        QString error;
        {
            // The error text is shared between inserters, and each statement holds up to 3 rows.
            SqlBatchInsert insert(memory, QStringLiteral("b (i,x,s,f,n)"), error, 3);
            for (int i = 0; i < rows; ++i)
                insert.row().num(i).real(i + 0.25).text(QStringLiteral("O'Brien\nSmith")).flag(i % 2)
                    .textOrNull(QString()).end();
        } // the last rows go when the inserter goes
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(firstValue(memory, QStringLiteral("select count(*) from b")), QString::number(rows));
        if (rows > 0) {
            // x sums to 0 + 1 + … + (rows − 1) + 0.25 × rows. For rows = 7 that is 21 + 1.75 =
            // 22.75.
            QCOMPARE(firstValue(memory, QStringLiteral("select sum(x) from b")),
                     QString::number(rows * (rows - 1) / 2 + rows * 0.25));
            // flag(1) is stored as 'true', the line break is escaped to '|', and an empty
            // textOrNull is stored as null.
            QCOMPARE(firstValue(memory, QStringLiteral("select s||f||typeof(n) from b where i=1")),
                     QStringLiteral("O'Brien|Smithtruenull"));
        }

        // The first failure stops every inserter that shares the error text.
        {
            SqlBatchInsert broken(memory, QStringLiteral("missing (v)"), error, 3);
            SqlBatchInsert other(memory, QStringLiteral("b (i)"), error, 1);
            broken.row().num(1).end();
            // flush runs broken's row into the missing table, which sets the shared error.
            broken.flush();
            QVERIFY(broken.failed() && other.failed());
            // The shared error is already set, so other's row is never stored and no row with i =
            // 99 exists.
            other.row().num(99).end();
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(firstValue(memory, QStringLiteral("select count(*) from b where i=99")), QStringLiteral("0"));
    }

    void unsupportedSourceTypeDoesNothing()
    {
        // Type 9 is neither a file nor a memory source, so every call does nothing and reports no
        // error.
        ZRDataSource none(9, QByteArray());
        none.SQLExecute(QStringLiteral("create table t (v)"));
        QVERIFY(!none.Error());
        QVERIFY(!none.SQLSelect(QStringLiteral("select 1")));
        QCOMPARE(none.LastInsertedID(), 0);
        QVERIFY(!none.AttachDatabase(QStringLiteral("x"), QStringLiteral("y"), "k"));
    }

    void environmentOverridesTheKeys()
    {
        // The built-in keys are non-empty and differ between kinds of file.
        const QByteArray builtIn = EncryptionKeys::DataFileKey();
        QVERIFY(!builtIn.isEmpty());
        QVERIFY(builtIn != EncryptionKeys::CampaignFileKey());
        QVERIFY(EncryptionKeys::CampaignFileKey() != EncryptionKeys::BrochureFileKey());
        // The environment variable replaces the data key. Once it is unset the built-in key comes
        // back, so the key is looked up on each call.
        qputenv("KOVO_DATA_KEY", "from-the-environment");
        QCOMPARE(EncryptionKeys::DataFileKey(), QByteArray("from-the-environment"));
        qunsetenv("KOVO_DATA_KEY");
        QCOMPARE(EncryptionKeys::DataFileKey(), builtIn);
    }

    // The data layer shows no window: its warnings reach the user through
    // whichever desktop seam is current.
    void sourceWarningsReachTheCurrentEnvironment()
    {
        // Constructing the environment makes it the current one, so Warn sends its text to this
        // environment's warnings list.
        ScriptedEnvironment environment;
        DataSourceWarnings::Warn(QStringLiteral("Problem Connecting to database"));
        QCOMPARE(environment.warnings, QStringList{QStringLiteral("Problem Connecting to database")});
    }
};

QTEST_MAIN(DataSourceTest)
#include "tst_datasource.moc"
