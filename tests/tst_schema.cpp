/*
 * Checks the data file schema through the program's own opening path. Each test opens or builds a
 * file under the test home and reads columns, option values and view results back through the
 * shared theFile. openFile drops any source already open, and cleanup closes it after every test
 * function, so no file stays held from one test to the next. Old files are written at version 5,
 * or 5 then 6, straight through ZRDataSource, then opened through DataFile, which must leave them
 * at version 7 with their data, or still at 5 if the upgrade fails.
 */
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/SchemaUpkeep.h"
#include "data/ZRDataSource.h"
#include "support/TestData.h"

#include <QFile>
#include <QSet>
#include <QtTest>

namespace {

// The data file the test functions read, opened through DataFile as the
// program opens one.
std::unique_ptr<ZRDataSource> theFile;

// Closes any earlier source before opening, so two files are never held at once. On failure it
// logs DataFile's error text, leaves theFile null and returns false, so callers wrap it in
// QVERIFY.
bool openFile(const QString& path)
{
    if (theFile)
        theFile->Close();
    QString error;
    theFile = DataFile::Open(path, EncryptionKeys::DataFileKey(), &error);
    if (!theFile)
        qWarning("%s", qPrintable(error));
    return theFile != nullptr;
}

// Every table and view of a version 7 data file with the columns the
// program reads and writes.
const QMap<QString, QStringList>& expectedColumns()
{
    // Built once, on first call. Keys are the table or view names passed to FieldSchema, and each
    // list is only a subset: a file with extra columns still passes, but any missing one fails.
    static const QMap<QString, QStringList> columns = {
        {"options", {"opt", "data"}},
        {"campaigns", {"id", "ordernumber", "orderby", "delivery"}},
        {"products", {"prodcode", "brochure", "campaign", "page", "description", "shade", "price", "modified", "changes"}},
        {"specials", {"id", "buyvalue", "buyoption", "listoneoption", "salevalue", "salelistoption",
                      "priceoption", "price", "pagestart", "pageend", "description", "shade"}},
        {"specialitems", {"id", "code", "listno", "prodcode", "campaign", "price"}},
        {"customers", {"id", "created", "active", "defaultorder", "name", "stnum", "stname", "suburb",
                       "state", "postcode", "phone1", "phone2", "email", "notes", "delnotes", "changes"}},
        {"invoices", {"id", "custid", "campaign", "ordernumber", "orderdate", "deliverydue",
                      "deliverynotes", "invprinted", "personalorder", "stockorder", "delivered", "paid",
                      "changes"}},
        {"invoiceitems", {"id", "invid", "ordered", "brochure", "campaign", "prodcode", "qty", "price",
                          "ttlprice", "personalorder", "stockorder", "paid", "delivered", "specialid"}},
        {"payments", {"id", "invid", "rcvd", "debit", "credit"}},
        {"maildrops", {"id", "area", "stnum", "stname", "status"}},
        {"maildrophistory", {"id", "mdid", "cid", "campaign", "dropdate", "colldate", "withorder"}},
        {"commissions", {"brochure", "low", "high", "rate"}},
        {"postcodes", {"id", "pcode", "locality", "state", "comments"}},
        {"vinvoicesdetailed", {"id", "custid", "campaign", "ordernumber", "total", "balance"}},
        {"vinvoiceitemsdetailed", {"itid", "invid", "custid", "invcampaign", "qty", "prodcode",
                                   "description", "shade", "ttlprice", "delivered"}},
        {"vcustomerswithinvoice", {"custid", "campaign", "ordernumber", "name", "address", "phone1",
                                   "phone2", "deliverynotes", "balance", "delivered"}},
        {"vtallysheet", {"campaign", "prodcode", "description", "shade", "qty", "invcampaign",
                         "invordernumber"}},
    };
    // A QMap iterates in key order, so the layout check reports the alphabetically first table
    // that is short.
    return columns;
}

QString value(const QString& sql)
{
    RecordSet rs = theFile->SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("<none>");
}

// A failed QVERIFY2 returns only from this helper, so the calling test goes on with its later
// checks. Commit is reached only when the statement succeeded.
void execute(const QString& sql)
{
    ZRDataSource* data = theFile.get();
    data->SQLExecute(sql);
    QVERIFY2(!data->Error(), qPrintable(data->ErrorMessage()));
    data->Commit();
}

// A data file at schema version 5 (optionally brought to 6) with some data.
void writeOldFile(const QString& path, bool upgradeTo6)
{
    // KOVO_TEST_FIXTURES is a string literal that the compiler joins to the file name.
    QFile script(QStringLiteral(KOVO_TEST_FIXTURES "/schema5.sql"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // Built directly on ZRDataSource rather than through DataFile, so nothing brings the file up
    // to date while the old schema is being written.
    ZRDataSource source(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), path);
    source.SQLExecute(QString::fromUtf8(script.readAll()));
    QVERIFY2(!source.Error(), qPrintable(source.ErrorMessage()));
    if (upgradeTo6) {
        // Running the program's own 5-to-6 script gives a version 6 file, so the same test can
        // also cover the path from 6 to 7.
        source.SQLExecute(SchemaScripts::upSchema5to6());
        QVERIFY2(!source.Error(), qPrintable(source.ErrorMessage()));
    }
    source.Commit();
}

// For each expected table it gathers the "name" field of every FieldSchema row into a set, then
// reports any missing column as "table.column".
void verifyVersion7Layout()
{
    ZRDataSource* data = theFile.get();
    for (auto it = expectedColumns().constBegin(); it != expectedColumns().constEnd(); ++it) {
        RecordSet fields = data->FieldSchema(it.key());
        QSet<QString> present;
        // A table that does not exist gives no rows, so every one of its columns is reported.
        for (; fields && !fields.atEnd(); fields.moveNext())
            present << fields.text(QStringLiteral("name"));
        for (const QString& column : it.value())
            QVERIFY2(present.contains(column), qPrintable(it.key() + QLatin1Char('.') + column));
    }
    QCOMPARE(value(QStringLiteral("select data from options where opt='schemav'")), QStringLiteral("7"));
    QCOMPARE(value(QStringLiteral("select count(*) from commissions")), QStringLiteral("6"));
    // Nothing of what version 7 gained later is missing.
    QCOMPARE(SchemaUpkeep::Missing(*data), QStringList());
}

} // namespace

class SchemaTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;

private slots:
    // Runs after every test function and every data row, so each openFile starts with nothing
    // open.
    void cleanup()
    {
        if (theFile)
            theFile->Close();
        theFile.reset();
    }

    void newFileHasTheWholeSchema()
    {
        // No file exists at this path yet; opening must create one that already has the whole
        // version 7 layout.
        QVERIFY(openFile(m_Home.filePath(QStringLiteral("new.kdf"))));
        verifyVersion7Layout();
    }

    void upgradesOldFiles_data()
    {
        QTest::addColumn<bool>("fromVersion6");
        QTest::newRow("version 5") << false;
        QTest::newRow("version 6") << true;
    }

    void upgradesOldFiles()
    {
        QFETCH(bool, fromVersion6);
        // For example, the "version 6" row writes "old6.kdf" and the "version 5" row writes
        // "old5.kdf", so the rows never share a file.
        const QString path = m_Home.filePath(QStringLiteral("old%1.kdf").arg(fromVersion6 ? 6 : 5));
        writeOldFile(path, fromVersion6);
        QVERIFY(openFile(path));
        verifyVersion7Layout();
        // The data of the old file survives, and the new views see it.
        QCOMPARE(value(QStringLiteral("select data from options where opt='RepName'")),
                 QStringLiteral("Jane O'Neill"));
        QCOMPARE(value(QStringLiteral("select balance from vinvoicesdetailed where id=1")),
                 QStringLiteral("10.4"));
        QCOMPARE(value(QStringLiteral("select description from vtallysheet")), QStringLiteral("Lipstick"));
        // A second open finds version 7 and changes nothing.
        QVERIFY(openFile(path));
        QCOMPARE(value(QStringLiteral("select count(*) from commissions")), QStringLiteral("6"));
    }

    void failedUpgradeLeavesTheFileAtItsVersion()
    {
        const QString path = m_Home.filePath(QStringLiteral("broken5.kdf"));
        // The inner scope destroys this source before openFile, so the file is not held twice.
        writeOldFile(path, false);
        {
            // A version 5 file that already has a column the upgrade adds.
            ZRDataSource source(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), path);
            // This column makes the upgrade's own statement clash with the file, so it fails.
            source.SQLExecute(QStringLiteral("alter table customers add column email text"));
            source.Commit();
        }
        QVERIFY(openFile(path));
        // The version option and the invoice line both show the file as written before the open.
        QCOMPARE(value(QStringLiteral("select data from options where opt='schemav'")), QStringLiteral("5"));
        QCOMPARE(value(QStringLiteral("select count(*) from invoiceitems")), QStringLiteral("1"));
    }

    void tableBehaviour()
    {
        QVERIFY(openFile(m_Home.filePath(QStringLiteral("behaviour.kdf"))));
        // A payment written with only invoice and amount gets its receipt time.
        execute(QStringLiteral("insert into invoices (id,custid,campaign,ordernumber) values (5,1,200801,1)"));
        execute(QStringLiteral("insert into payments (invid,credit) values (5,12.5)"));
        // The insert gives no receipt time, so the table's default must fill in a value that
        // parses as "yyyy-MM-dd HH:mm:ss".
        QVERIFY(QDateTime::fromString(value(QStringLiteral("select rcvd from payments")), "yyyy-MM-dd HH:mm:ss").isValid());

        // Two products with the same code and campaign in two brochures are two rows.
        execute(QStringLiteral("insert into products (prodcode,brochure,campaign) values (7,'KC',200801)"));
        execute(QStringLiteral("insert into products (prodcode,brochure,campaign) values (7,'WB',200801)"));
        QCOMPARE(value(QStringLiteral("select count(*) from products where prodcode=7")), QStringLiteral("2"));

        // A null active flag counts as active only where the query says so.
        execute(QStringLiteral("insert into customers (id,name,active) values (1,'Null Flag',null)"));
        QCOMPARE(value(QStringLiteral("select count(*) from customers c where c.active='true' or c.active is null")),
                 QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("select count(*) from customers c where c.active='true'")), QStringLiteral("0"));

        // The total includes the service charge, also after it changes.
        execute(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice) "
                               "values (5,'KC',200801,7,1,20,20)"));
        // With no ServiceCharge option, the line of 20 totals 20.5. After the option is set to
        // 1.25, the total is 21.25, and less the 12.5 paid that leaves 8.75.
        QCOMPARE(value(QStringLiteral("select total from vinvoicesdetailed where id=5")), QStringLiteral("20.5"));
        execute(QStringLiteral("insert into options (opt,data) values ('ServiceCharge','1.25')"));
        QCOMPARE(value(QStringLiteral("select balance from vinvoicesdetailed where id=5")), QStringLiteral("8.75"));
        // Paid to the cent in three parts, the balance is exactly nothing.
        execute(QStringLiteral("insert into payments (invid,credit) values (5,0.1)"));
        execute(QStringLiteral("insert into payments (invid,credit) values (5,0.2)"));
        execute(QStringLiteral("insert into payments (invid,credit) values (5,8.45)"));
        // 0.1, 0.2 and 8.45 add up to 8.75 in decimal but not exactly in binary floating point, so
        // "balance=0" is true only if the view's arithmetic comes out at exactly zero. The query
        // returns 1 for true.
        QCOMPARE(value(QStringLiteral("select balance=0 from vinvoicesdetailed where id=5")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("select delivered is null from vcustomerswithinvoice where invid=5")),
                 QStringLiteral("1"));

        // Deleting an invoice takes its lines and payments with it; deleting
        // a letterbox-drop address takes its history.
        execute(QStringLiteral("delete from invoices where id=5"));
        // Both counts fall to 0 only if deleting the invoice removes its item and payments with
        // it.
        QCOMPARE(value(QStringLiteral("select count(*) from invoiceitems")), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("select count(*) from payments")), QStringLiteral("0"));
        execute(QStringLiteral("insert into maildrops (id,area) values (3,'North')"));
        execute(QStringLiteral("insert into maildrophistory (mdid,campaign) values (3,200801)"));
        // This history row belongs to a customer, not to drop 3, so it must be the single row that
        // survives the delete.
        execute(QStringLiteral("insert into maildrophistory (cid,campaign) values (1,200801)"));
        execute(QStringLiteral("delete from maildrops where id=3"));
        QCOMPARE(value(QStringLiteral("select count(*) from maildrophistory")), QStringLiteral("1"));
    }

    // Attaches the export files under the alias "expfile" and runs the program's scripts that
    // build their structure.
    void exchangeFileScripts()
    {
        QVERIFY(openFile(m_Home.filePath(QStringLiteral("exchange.kdf"))));
        ZRDataSource* data = theFile.get();
        // Commits first, so the attach happens outside an open transaction.
        data->Commit();
        QVERIFY(data->AttachDatabase(m_Home.filePath(QStringLiteral("out.kdb")), QStringLiteral("expfile"),
                                     EncryptionKeys::BrochureFileKey()));
        execute(SchemaScripts::ProdExpstruct());
        QCOMPARE(value(QStringLiteral("pragma expfile.user_version")), QStringLiteral("2"));
        // The unqualified name finds the table in the attached file, because the main file has no
        // table of that name.
        QCOMPARE(value(QStringLiteral("select count(*) from specialitemsexport")), QStringLiteral("0"));
        data->DetachDatabase(QStringLiteral("expfile"));
        // The alias is free again after the detach, and the campaign file gets its own key.
        QVERIFY(data->AttachDatabase(m_Home.filePath(QStringLiteral("out.kdc")), QStringLiteral("expfile"),
                                     EncryptionKeys::CampaignFileKey()));
        execute(SchemaScripts::CampExpstruct());
        execute(QStringLiteral("insert into campaignexport (id,ordernumber,orderby,delivery) "
                               "values (200714,1,'2007-10-01','2007-10-15')"));
        QCOMPARE(value(QStringLiteral("select count(*) from expfile.campaignexport")), QStringLiteral("1"));
        data->DetachDatabase(QStringLiteral("expfile"));
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(SchemaTest)
#include "tst_schema.moc"
