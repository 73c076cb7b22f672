// The generator of large data files: counts, encryption, determinism, a
// current campaign, the internal consistency of what it writes, and the
// command-line tool.
#include "data/CustomerProducts.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "generator/DataGenerator.h"
#include "data/SoldSummary.h"
#include "data/kovoAccPrefs.h"
#include "support/TestData.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace KovoGenerator;

namespace {

// One hundredth of the full counts, so every count test below works in these units, for example
// 36000 invoices give 360.
constexpr double kScale = 0.01;

// A missing or unopenable file yields an empty array, so commandLine can hash a path before the
// file exists and compare against that.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class tst_Generator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fullScaleCounts();
    void scaledCounts_data();
    void scaledCounts();
    void opensOnlyWithTheDataFileKey();
    void sameSeedSameFile();
    void hasCurrentCampaign();
    void dataHangsTogether();
    void refusesToOverwrite();
    void refusesFilledDataFile();
    void commandLine_data();
    void commandLine();

private:
    // Returns the path of a generated file, or an empty string when generation fails.
    QString generated(const QString& name, quint32 seed);
    QString toolPath() const;
    QStringList rows(const QString& file, const QString& sql);

    std::unique_ptr<TestHome> m_Home;
    // The data file at path, opened through DataFile as the program opens
    // one, in place of the one open before; false when it did not open.
    bool openData(const QString& path);
    void closeData();

    // At most one connection is held at a time. openData replaces it and closeData releases it.
    std::unique_ptr<ZRDataSource> m_Data;
    QString m_OpenFile; // the file m_Data is open on, for rows()
    // Set once in initTestCase and given to every generated file, so files made later in the run
    // share the date and stay comparable.
    QDate m_Today;
    QString m_File; // scale 0.01, seed 7
};

// An existing file is reused without regenerating, so the seed-7 file from initTestCase is built
// once per run. A name used earlier keeps its first contents even when asked for with another
// seed.
QString tst_Generator::generated(const QString& name, quint32 seed)
{
    const QString path = m_Home->filePath(name);
    if (QFile::exists(path))
        return path;
    // The open connection is dropped before a new file is written.
    closeData();
    Options options;
    options.seed = seed;
    options.scale = kScale;
    options.today = m_Today;
    QString error;
    // With the replace flag false an existing file would be refused, which the early return above
    // already avoids. On failure the reason is logged and an empty path returned for callers to
    // check.
    if (!generateDataFile(path, options, false, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    return path;
}

QString tst_Generator::toolPath() const
{
    // KOVO_BINARY_DIR, when set, names the build directory. Otherwise the tool is looked for under
    // the directory above the test binary.
    QString binary = qEnvironmentVariable("KOVO_BINARY_DIR");
    if (binary.isEmpty())
        binary = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    return binary + QStringLiteral("/tools/kovo-generate-data");
}

bool tst_Generator::openData(const QString& path)
{
    // The previous connection closes even if this open fails, so after a failure m_Data is null
    // and m_OpenFile is empty.
    closeData();
    QString error;
    // The file is opened through DataFile with the data-file key, the same way the program opens
    // one.
    m_Data = DataFile::Open(path, EncryptionKeys::DataFileKey(), &error);
    if (!m_Data) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // Recorded only after a successful open, so rows never takes a failed file for the open one.
    m_OpenFile = path;
    return true;
}

void tst_Generator::closeData()
{
    if (m_Data)
        m_Data->Close();
    m_Data.reset();
    m_OpenFile.clear();
}

// Every row of a query on a data file as one text per row, on a connection
// that stays open on that file until another file is asked for.
QStringList tst_Generator::rows(const QString& file, const QString& sql)
{
    // The columns of each row are joined with '|', with NULL shown as <null>. For example, a count
    // and two sums give one text such as "12|0|0".
    QStringList result;
    // The connection is reopened only when another file is asked for. Repeated queries on m_File
    // reuse it, while alternating between files reopens it each time.
    if ((!m_Data || m_OpenFile != file) && !openData(file))
        return result;
    // A failed select gives a false RecordSet and so an empty list, which fails every comparison
    // that expects rows.
    RecordSet rs = m_Data->SQLSelect(sql);
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        QStringList values;
        for (int c = 0; c < rs.columnCount(); ++c)
            values << (rs.isNull(c) ? QStringLiteral("<null>") : rs.text(c));
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

void tst_Generator::initTestCase()
{
    m_Home = std::make_unique<TestHome>();
    m_Today = QDate::currentDate();
    // Seed 7 at kScale, the file that most tests query.
    m_File = generated(QStringLiteral("small.kdf"), 7);
    QVERIFY(!m_File.isEmpty());
}

void tst_Generator::cleanup()
{
    // Closing after each test lets the next one open, copy or regenerate files without a
    // connection left over.
    closeData();
}

void tst_Generator::fullScaleCounts()
{
    // Full scale is the reference. campaignRows counts two orders per campaign, 180 × 2 = 360.
    const Counts c = Counts::forScale(1.0);
    QCOMPARE(c.campaigns, 180);
    QCOMPARE(c.campaignRows(), 360);
    QCOMPARE(c.customers, 2000);
    QCOMPARE(c.invoices, 36000);
    QCOMPARE(c.invoiceItems, 216000);
    QCOMPARE(c.payments, 40000);
    QCOMPARE(c.products, 270000);
    QCOMPARE(c.specials, 200);
    QCOMPARE(c.maildrops, 3000);
    QCOMPARE(c.maildropHistory, 50000);
    QCOMPARE(c.postcodes, 17000);
}

void tst_Generator::scaledCounts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");
    // One percent of every count; campaigns keep a whole year (18 with two
    // orders each) so that a small file still has a history.
    QTest::newRow("campaign orders") << "select count(*) from campaigns" << 36;
    // 36 rows over 18 distinct ids means two order numbers per campaign.
    QTest::newRow("campaigns") << "select count(distinct id) from campaigns" << 18;
    QTest::newRow("customers") << "select count(*) from customers" << 20;
    // These rows are 1% of the full counts: 36000→360, 216000→2160, 40000→400, 270000→2700 and
    // 2000→20.
    QTest::newRow("invoices") << "select count(*) from invoices" << 360;
    QTest::newRow("invoice items") << "select count(*) from invoiceitems" << 2160;
    QTest::newRow("payments") << "select count(*) from payments" << 400;
    QTest::newRow("products") << "select count(*) from products" << 2700;
    // 200 specials scale to 2 above the marker id. The marker row itself, id 10000000, is counted
    // by the next row.
    QTest::newRow("specials") << "select count(*) from specials where id>10000000" << 2;
    QTest::newRow("special marker")
        << "select count(*) from specials where id=10000000 and description='Start Value'" << 1;
    // 3000→30 drop addresses, 50000→500 history rows and 17000→170 postcodes.
    QTest::newRow("drop addresses") << "select count(*) from maildrops" << 30;
    QTest::newRow("drop history") << "select count(*) from maildrophistory" << 500;
    QTest::newRow("postcodes") << "select count(*) from postcodes" << 170;
    // The commission bands, brochures and schema version do not scale.
    QTest::newRow("commission bands") << "select count(*) from commissions" << 6;
    QTest::newRow("four brochures") << "select count(distinct brochure) from products" << 4;
    QTest::newRow("schema version") << "select data from options where opt='schemav'" << 7;
}

void tst_Generator::scaledCounts()
{
    QFETCH(QString, sql);
    QFETCH(int, expected);
    const QStringList result = rows(m_File, sql);
    // Every query here returns one row holding one value.
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.first().toInt(), expected);

    // Counts::forScale must agree with the file: 36000 × 0.01 = 360 and 50000 × 0.01 = 500.
    const Counts c = Counts::forScale(kScale);
    QCOMPARE(c.invoices, 360);
    QCOMPARE(c.maildropHistory, 500);
}

void tst_Generator::opensOnlyWithTheDataFileKey()
{
    // The application opens it with its data-file key.
    QVERIFY(openData(m_File));
    RecordSet rs = m_Data->SQLSelect(QStringLiteral("select count(*) from invoices"));
    QVERIFY(rs && !rs.atEnd());
    QCOMPARE(rs.integer(0), 360);
    closeData();

    // It is encrypted: no plain SQLite header, and no opening without the
    // key or with another key.
    QFile file(m_File);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An encrypted file lacks the plain SQLite header text at its start.
    QVERIFY(!file.read(16).startsWith("SQLite format 3"));
    file.close();
    // The file must not open either without a key or with the campaign-file key.
    for (const QByteArray& key : {QByteArray(), EncryptionKeys::CampaignFileKey()}) {
        // Starts true, so only a thrown connection error or a schema with no tables counts as not
        // opened.
        bool opened = true;
        try {
            ZRDataSource data(ZRDataSource::FileSource, key, m_File);
            RecordSet tables = data.TableSchema();
            opened = tables && tables.recordCount() > 0;
        } catch (const ZRExceptionConnectionError&) {
            opened = false;
        }
        QVERIFY2(!opened, key.isEmpty() ? "opened without a key" : "opened with another key");
    }
}

void tst_Generator::sameSeedSameFile()
{
    // The same seed, options and m_Today must give identical rows, while seed 8 must differ
    // somewhere in the totals.
    const QString again = generated(QStringLiteral("again.kdf"), 7);
    const QString other = generated(QStringLiteral("other.kdf"), 8);
    QVERIFY(!again.isEmpty() && !other.isEmpty());

    const QString totals = QStringLiteral(
        "select id,custid,campaign,ordernumber,round(total,2),round(balance,2) from vinvoicesdetailed "
        "order by id");
    // 360 invoices, one row each, ordered by id so the comparison is row for row.
    const QStringList first = rows(m_File, totals);
    QCOMPARE(first.size(), 360);
    QCOMPARE(rows(again, totals), first);
    QVERIFY(rows(other, totals) != first);

    // Not only the totals: every table comes out the same.
    for (const char* sql : {"select * from customers order by id",
                            "select * from invoiceitems order by id",
                            "select * from payments order by id",
                            "select * from products order by campaign,brochure,prodcode",
                            "select * from specialitems order by id",
                            "select * from maildrophistory order by id",
                            "select * from postcodes order by id"}) {
        const QString query = QString::fromLatin1(sql);
        // Each call switches files, so the connection is reopened on every call in this loop.
        QCOMPARE(rows(again, query), rows(m_File, query));
    }
}

void tst_Generator::hasCurrentCampaign()
{
    // The current campaign, as the program finds it: the lowest whose order
    // date is today or later. The file holds one campaign after it.
    const QStringList current = rows(
        m_File, QStringLiteral("select distinct(id) from campaigns where orderby>=date('now','localtime') "
                               "order by id limit 1"));
    // Exactly one campaign counts as current.
    QCOMPARE(current.size(), 1);
    const QStringList ahead = rows(
        m_File, QStringLiteral("select count(distinct id) from campaigns where id>%1").arg(current.first()));
    // One distinct campaign id lies after the current one.
    QCOMPARE(ahead, QStringList{QStringLiteral("1")});
    const QStringList orders = rows(
        m_File, QStringLiteral("select ordernumber from campaigns where id=%1 order by 1").arg(current.first()));
    // The current campaign carries two orders, numbered 1 and 2.
    QCOMPARE(orders, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // Its invoices are still open; the campaigns long past are nearly all
    // paid and delivered.
    const QStringList open = rows(
        m_File, QStringLiteral("select count(*), sum(it.paid is not null), sum(it.delivered is not null) "
                               "from invoiceitems it join invoices i on i.id=it.invid where i.campaign=%1")
                    .arg(current.first()));
    QCOMPARE(open.size(), 1);
    // The row reads count|paid|delivered. For example "40|0|0" passes, while any paid or delivered
    // line fails.
    const QStringList openParts = open.first().split(QLatin1Char('|'));
    QVERIFY(openParts.at(0).toInt() > 0);
    QCOMPARE(openParts.at(1).toInt(), 0);
    QCOMPARE(openParts.at(2).toInt(), 0);

    const QStringList past = rows(
        m_File, QStringLiteral("select count(*), sum(it.paid is not null and it.delivered is not null) "
                               "from invoiceitems it join invoices i on i.id=it.invid "
                               "join campaigns c on c.id=i.campaign and c.ordernumber=i.ordernumber "
                               "where c.delivery<date('now','localtime','-30 days')"));
    const QStringList pastParts = past.first().split(QLatin1Char('|'));
    // More than 1000 lines were delivered over 30 days ago, and over 90% of them are both paid and
    // delivered; for example, 1500 lines need more than 1350.
    QVERIFY(pastParts.at(0).toInt() > 1000);
    QVERIFY2(pastParts.at(1).toDouble() / pastParts.at(0).toDouble() > 0.9, qPrintable(past.first()));
}

void tst_Generator::dataHangsTogether()
{
    // Each check counts the rows that break one rule, and its text is printed with the result when
    // that is not zero.
    const struct
    {
        const char* what;
        // In SQL literals a quote is doubled, so the last check's pattern '%''''%' finds texts
        // holding two apostrophes in a row. In the line-total check, quantity 2 at price 10 must
        // lie between 17.80 and 20.001.
        const char* sql;
    } checks[] = {
        {"lines whose product or special is missing",
         "select count(*) from vinvoiceitemsdetailed where description is null"},
        {"invoices of unknown customers",
         "select count(*) from invoices i left join customers c on c.id=i.custid where c.id is null"},
        {"invoices in campaigns and orders that do not exist",
         "select count(*) from invoices i left join campaigns c on c.id=i.campaign "
         "and c.ordernumber=i.ordernumber where c.id is null"},
        {"line totals that are not quantity times price (beyond small discounts)",
         "select count(*) from invoiceitems where ttlprice>qty*price+0.001 or ttlprice<qty*price*0.89"},
        {"paid invoices with a balance",
         "select count(*) from vinvoicesdetailed v where abs(v.balance)>0.001 and not exists "
         "(select 1 from invoiceitems it where it.invid=v.id and it.paid is null)"},
        {"unpaid invoices without a balance",
         "select count(*) from vinvoicesdetailed v where v.balance<0.005 and exists "
         "(select 1 from invoiceitems it where it.invid=v.id and it.paid is null)"},
        {"payments dated after today", "select count(*) from payments where rcvd>datetime('now','localtime','+1 day')"},
        {"invoices dated after today", "select count(*) from invoices where orderdate>=date('now','localtime','+1 day')"},
        {"two drops at one address in one campaign",
         "select count(*) from (select mdid,campaign from maildrophistory group by mdid,campaign "
         "having count(*)>1)"},
        {"collections before drops", "select count(*) from maildrophistory where colldate<dropdate"},
        {"special lines outside the special's campaign",
         "select count(*) from invoiceitems it where it.specialid is not null and not exists "
         "(select 1 from specialitems si where si.code=it.specialid and si.campaign=it.campaign) "
         "and exists (select 1 from specialitems si where si.code=it.specialid)"},
        {"texts escaped twice", "select count(*) from customers where name like '%''''%' or notes like '%''''%'"},
    };
    // A check passes only when its query returns the single row "0". An empty result fails too.
    for (const auto& check : checks) {
        const QStringList result = rows(m_File, QString::fromLatin1(check.sql));
        QVERIFY2(result == QStringList{QStringLiteral("0")},
                 qPrintable(QString::fromLatin1(check.what) + QStringLiteral(": ") + result.join(QLatin1Char(','))));
    }

    // What a working file holds besides: inactive customers and some of
    // unknown state, personal invoices and stock orders, and the
    // representative's details.
    QVERIFY(rows(m_File, QStringLiteral("select count(*) from customers where active='false'")).first().toInt() > 0);
    // Each of these kinds only has to be present, with at least one row.
    QVERIFY(rows(m_File, QStringLiteral("select count(*) from customers where active is null")).first().toInt() > 0);
    QVERIFY(rows(m_File, QStringLiteral("select count(*) from invoices where personalorder='true'")).first().toInt() > 0);
    QVERIFY(rows(m_File, QStringLiteral("select count(*) from invoices where stockorder='true'")).first().toInt() > 0);
    QCOMPARE(rows(m_File, QStringLiteral("select data from options where opt='RepState'")),
             QStringList{QStringLiteral("SA")});

    // The quantities sold are counted once at the end of the fill, with the
    // triggers that keep them in place afterwards.
    const QStringList sold = rows(m_File, SoldSummary::TableSql());
    // The table and the plain query must agree row for row. Present is asked of m_Data, which the
    // rows call above left open on m_File.
    QVERIFY(!sold.isEmpty());
    QCOMPARE(sold, rows(m_File, SoldSummary::PlainSql()));
    QVERIFY(SoldSummary::Present(*m_Data));

    // So are the customers' products: the busiest customer's rows are the
    // ones the lines give.
    const qint64 busiest =
        rows(m_File, QStringLiteral("select custid from invoices group by custid order by count(*) desc limit 1"))
            .first()
            .toLongLong();
    // TableSql and PlainSql take the open connection, so m_File must already be open, which the
    // busiest query ensured.
    const QStringList products = rows(m_File, CustomerProducts::TableSql(*m_Data, busiest));
    QVERIFY(!products.isEmpty());
    QCOMPARE(products, rows(m_File, CustomerProducts::PlainSql(*m_Data, busiest)));
    QVERIFY(CustomerProducts::Present(*m_Data));
}

void tst_Generator::refusesToOverwrite()
{
    const QString path = m_Home->filePath(QStringLiteral("existing.kdf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a data file");
    }
    Options options;
    options.scale = kScale;
    QString error;
    // Without the replace flag the existing file is refused, and the hash proves it was not
    // touched.
    QVERIFY(!generateDataFile(path, options, false, &error));
    QVERIFY(error.contains(QStringLiteral("already exists")));
    QCOMPARE(fileHash(path), QCryptographicHash::hash("not a data file", QCryptographicHash::Sha256));

    closeData();
    // With the flag the file is replaced, holding 20 customers (2000 × 0.01), and no ".partial"
    // sibling is left.
    QVERIFY2(generateDataFile(path, options, true, &error), qPrintable(error));
    QCOMPARE(rows(path, QStringLiteral("select count(*) from customers")), QStringList{QStringLiteral("20")});
    QVERIFY(!QFile::exists(path + QStringLiteral(".partial")));

    // It creates the file through DataFile and leaves the program's
    // preferences untouched: the remembered data file stays the same.
    closeData();
    // A preferences file in the test home remembers another data file, and generating a new file
    // must not change what it remembers.
    const QString prefsFile = m_Home->filePath(QStringLiteral("KovoAcc.Prefs"));
    const QString remembered = m_Home->filePath(QStringLiteral("remembered.kdf"));
    kovoAccPrefs(prefsFile).SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), remembered);
    const QString beside = m_Home->filePath(QStringLiteral("beside.kdf"));
    QVERIFY2(generateDataFile(beside, options, false, &error), qPrintable(error));
    QCOMPARE(kovoAccPrefs(prefsFile).GetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath)), remembered);
    QCOMPARE(rows(beside, QStringLiteral("select count(*) from customers")), QStringList{QStringLiteral("20")});
}

void tst_Generator::refusesFilledDataFile()
{
    // The fill is tried on a copy, so m_File keeps its contents for the other tests.
    const QString copy = m_Home->filePath(QStringLiteral("filled.kdf"));
    QFile::remove(copy);
    QVERIFY(QFile::copy(m_File, copy));
    QVERIFY(openData(copy));
    Options options;
    options.scale = kScale;
    QString error;
    // Filling an already filled source must fail with a message and leave the data as it was, 360
    // invoices.
    QVERIFY(!fillDataSource(*m_Data, options, &error));
    QVERIFY(!error.isEmpty());
    closeData();
    QCOMPARE(rows(copy, QStringLiteral("select count(*) from invoices")), QStringList{QStringLiteral("360")});
}

void tst_Generator::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("replaced");

    // Exit codes: 0 on success, 1 when an existing file is refused, and 2 for arguments the tool
    // rejects.
    QTest::newRow("new file") << QStringList{"--scale", "0.01", "--seed", "3"} << false << 0 << true;
    QTest::newRow("existing file") << QStringList{"--scale", "0.01"} << true << 1 << false;
    QTest::newRow("existing file, forced") << QStringList{"--scale", "0.01", "--force"} << true << 0 << true;
    QTest::newRow("scale 0") << QStringList{"--scale", "0"} << false << 2 << false;
    QTest::newRow("scale not a number") << QStringList{"--scale", "big"} << false << 2 << false;
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << false << 2 << false;
    // An unparseable --today value is treated like the other bad arguments.
    QTest::newRow("bad date") << QStringList{"--today", "13/12/2026"} << false << 2 << false;
}

void tst_Generator::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, existing);
    QFETCH(int, exitCode);
    QFETCH(bool, replaced);
    // Any open connection is closed first so the path can be removed and rewritten.
    closeData();

    const QString tool = toolPath();
    // A missing or non-executable tool skips the test instead of failing it.
    if (!QFileInfo(tool).isExecutable())
        QSKIP("kovo-generate-data is not built");
    const QString path = m_Home->filePath(QStringLiteral("cli.kdf"));
    QFile::remove(path);
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // The hash is empty when no file exists, since fileHash cannot open it.
    const QByteArray before = fileHash(path);

    QProcess process;
    // The path comes first and the options after it.
    process.start(tool, QStringList{path} + arguments);
    // The run gets two minutes at most, and a timeout fails the test.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // On a wrong exit code, the tool's standard error becomes the failure message.
    QVERIFY2(process.exitCode() == exitCode, process.readAllStandardError().constData());

    if (replaced) {
        // 2160 lines, 216000 × 0.01, show that the generated file is complete.
        QCOMPARE(rows(path, QStringLiteral("select count(*) from invoiceitems")),
                 QStringList{QStringLiteral("2160")});
    } else if (existing) {
        QCOMPARE(fileHash(path), before);
    } else {
        // A rejected run must not leave a file behind.
        QVERIFY(!QFile::exists(path));
    }
}

QTEST_MAIN(tst_Generator)
#include "tst_generator.moc"
