// The table of customers' products that the customer window's Products tab
// reads: after every kind of change to invoices, lines, products and
// specials it holds what grouping the customer's lines gives, and a data
// file without it, or with a wrong one, gets it built when it is opened.
#include "app/App.h"
#include "customers/CustomerQueries.h"
#include "customers/wCustomer.h"
#include "data/CustomerProducts.h"
#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "products/BrochureExchange.h"
#include "support/ui/AppFixtures.h"
#include "support/ExchangeFixtures.h"
#include "support/InvoiceFixtures.h"
#include "support/ProductFixtures.h"

#include <QTreeWidget>
#include <QtTest>

using ExchangeFixtures::dump;
using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

namespace {

// Two customers: Ann buys lipstick 1234 in two brochures of 2024-03 and in
// 2024-04 (renamed "Lip Colour" there), a "bb" line of mascara 555, a brush
// 77 that is in no brochure of its campaign, and a special; Bob buys the
// lipstick and the mascara too.
void sellSome()
{
    using ProductFixtures::addProduct;
    // Code 1234 has two 202403 rows (KC and WB) with the same description and shade, so lines sold
    // in either brochure fall into one grouped row. Its 202404 row has another description, which
    // keeps the April lines in a row of their own.
    addProduct(1234, 202403, "KC", 4, "Lipstick", "Ruby");
    addProduct(1234, 202403, "WB", 9, "Lipstick", "Ruby");
    addProduct(1234, 202404, "KC", 4, "Lip Colour", "Ruby");
    // Mascara 555 has a KC row with no shade and a WB row shaded Black. Ann's line is sold under
    // "bb", which has no product row, and her expected row shows an empty shade rather than
    // <null>. Bob's WB line shows Black.
    addProduct(555, 202404, "KC", 7, "Mascara", QString());
    addProduct(555, 202404, "WB", 7, "Mascara", "Black");
    // The brush exists only in 202404, but Ann's brush line is in 202403, so her grouped row
    // carries null description and shade.
    addProduct(77, 202404, "CL", 2, "Brush");
    // The special's code is sold as an ordinary invoice line. Its grouped row takes the special's
    // description and shade, Duo and Mixed, instead of a product's.
    ProductFixtures::addSpecial(10000001, "Duo", "Mixed", 1, 9.95, "12", {{1234, 202404}});
    const qint64 ann = InvoiceFixtures::addCustomer("Ann");
    const qint64 bob = InvoiceFixtures::addCustomer("Bob");
    // Inserts one invoice line priced 1 each, so ttlprice equals the quantity. %4 appears twice
    // and both take the quantity, and the brochure is placed between single quotes exactly as
    // given. Because %1 to %5 are filled in the order invoice, brochure, campaign, quantity, code,
    // the arg calls must keep that order.
    const auto line = [](qint64 invoice, int campaign, qint64 code, int qty, const QString& brochure) {
        execute(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice)"
                               " values (%1,'%2',%3,%4,%5,1,%4)")
                    .arg(invoice)
                    .arg(brochure)
                    .arg(campaign)
                    .arg(qty)
                    .arg(code));
    };
    // Ann's March lines: 3 in KC plus 2 in WB give quantity 5 in the 202403 lipstick row. The 4
    // brushes form a row of their own.
    const qint64 annMarch = InvoiceFixtures::addInvoice(ann, 202403);
    line(annMarch, 202403, 1234, 3, "KC");
    line(annMarch, 202403, 1234, 2, "WB");
    line(annMarch, 202403, 77, 4, "CL");
    // Ann's April lines: 5 lipsticks make the "Lip Colour" row, 1 mascara and 1 special each make
    // a row.
    const qint64 annApril = InvoiceFixtures::addInvoice(ann, 202404);
    line(annApril, 202404, 1234, 5, "KC");
    line(annApril, 202404, 555, 1, "bb");
    line(annApril, 202404, 10000001, 1, "KC");
    // Bob's invoice is added last, so "max(id) from invoices" in the change rows below picks it.
    const qint64 bobApril = InvoiceFixtures::addInvoice(bob, 202404);
    line(bobApril, 202404, 1234, 6, "KC");
    line(bobApril, 202404, 555, 2, "WB");
}

// The name is placed between quotes in the SQL as it stands, and only the first matching id is
// read.
qint64 customerNamed(const QString& name)
{
    return scalar(QStringLiteral("select id from customers where name='%1'").arg(name)).toLongLong();
}

QString dataFilePath()
{
    return App::DataSource()->DatabaseName();
}

// The path is taken before CloseDataSource, because it is read from the data source that is being
// closed. QVERIFY here only leaves reopen; the calling test carries on either way.
void reopen(App& app)
{
    const QString path = dataFilePath();
    app.CloseDataSource();
    QVERIFY(app.SetmDataFile(path));
}

} // namespace

// init renews the data file before every test, so rows from one test never reach the next.
class CustomerProductsTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("customerproducts.kdf")};

    // Every customer's rows in the table are the rows grouped from the lines,
    // and the customers with lines have some.
    void verifyAgrees()
    {
        RecordSet rs = App::DataSource()->SQLSelect(QStringLiteral("select id from customers order by id"));
        for (; rs && !rs.atEnd(); rs.moveNext()) {
            const qint64 customer = rs.integer(0);
            // The stored rows and the rows grouped straight from the lines are dumped to string
            // lists and compared in order, one customer at a time.
            QCOMPARE(dump(CustomerProducts::TableSql(*App::DataSource(), customer)),
                     dump(CustomerProducts::PlainSql(*App::DataSource(), customer)));
        }
        // This stops the check from passing when both sides are simply empty.
        QVERIFY(scalar(QStringLiteral("select count(*) from customerproducts")).toInt() > 0);
        // This checks the whole table in one call. The 10 is the most customers it names, as
        // namesTheCustomersInDisagreement shows with a limit of 1.
        QVERIFY(CustomerProducts::Disagreeing(*App::DataSource(), 10).isEmpty());
        // Once the table agrees, no rows may be left in customerproducts_changed.
        QCOMPARE(scalar(QStringLiteral("select count(*) from customerproducts_changed")).toInt(), 0);
    }

private slots:
    void init() { QVERIFY(m_File.renew()); }

    // A file that was just made must already pass Present, without being reopened.
    void aNewFileKeepsTheTable() { QVERIFY(CustomerProducts::Present(*App::DataSource())); }

    void groupsAsTheTabShows()
    {
        sellSome();
        // The expected rows are in description order with the null one first: <null>, Duo, Lip
        // Colour, Lipstick, Mascara.
        const qint64 ann = customerNamed("Ann");
        // Campaign, code, quantity, description, shade; the 2024-03 and
        // 2024-04 lipstick lines are apart because their names differ, the
        // two brochures of 2024-03 are one row.
        QCOMPARE(dump(CustomerProducts::TableSql(*App::DataSource(), ann)),
                 QStringList({"202403|77|4|<null>|<null>", "202404|10000001|1|Duo|Mixed", "202404|1234|5|Lip Colour|Ruby",
                              "202403|1234|5|Lipstick|Ruby", "202404|555|1|Mascara|"}));
    }

    // Each row is a list of SQL statements run in order after sellSome. Every kind of write to
    // invoices, lines, products and specials has a row, including writes that must leave the
    // grouping as it was.
    void followsEveryChange_data()
    {
        QTest::addColumn<QStringList>("statements");
        // max(id) is Bob's April invoice, so Bob gets a new row of 6 brushes.
        QTest::newRow("line added") << QStringList{
            "insert into invoiceitems (invid,campaign,brochure,prodcode,qty) select max(id),202404,'KC',77,6"
            " from invoices"};
        // One new line has a null quantity and an existing 555 line is set to null, so the sums
        // must treat null quantities the same way the plain grouping does.
        QTest::newRow("line without quantity") << QStringList{
            "insert into invoiceitems (invid,campaign,brochure,prodcode,qty) select min(id),202403,'KC',1234,null"
            " from invoices",
            "update invoiceitems set qty=null where prodcode=555"};
        QTest::newRow("quantity changed") << QStringList{"update invoiceitems set qty=qty*10 where prodcode=1234"};
        // Ann's and Bob's April lipstick lines become mascara and merge into the 555 rows that are
        // already there.
        QTest::newRow("line to another code") << QStringList{
            "update invoiceitems set prodcode=555 where prodcode=1234 and campaign=202404"};
        // For 555, the brochure decides which product row's shade applies: KC has none, WB has
        // Black.
        QTest::newRow("line to another brochure") << QStringList{
            "update invoiceitems set brochure='WB' where prodcode=555"};
        // The brush line leaves Ann's March invoice for Bob's April one, so its row changes
        // customer.
        QTest::newRow("line to another invoice") << QStringList{
            "update invoiceitems set invid=(select max(id) from invoices) where prodcode=77"};
        // The first statement adds a 202404 invoice for the customer of the 202403 invoice. The
        // second moves the WB lipstick line onto it with campaign 202404 and brochure KC.
        QTest::newRow("line moved to the next campaign") << QStringList{
            "insert into invoices (custid,campaign,ordernumber) select custid,202404,1 from invoices"
            " where campaign=202403",
            "update invoiceitems set invid=(select max(id) from invoices), campaign=202404, brochure='KC'"
            " where prodcode=1234 and campaign=202403 and brochure='WB'"};
        QTest::newRow("line deleted") << QStringList{"delete from invoiceitems where prodcode=1234 and brochure='WB'"};
        // Every 555 line goes, so nothing is left to group under that code for either customer.
        QTest::newRow("last line of a product deleted") << QStringList{"delete from invoiceitems where prodcode=555"};
        // Ann's March invoice becomes Bob's, and all the rows grouped from its lines change
        // customer.
        QTest::newRow("invoice to another customer") << QStringList{
            "update invoices set custid=(select id from customers where name='Bob') where campaign=202403"};
        // Only the invoice's campaign changes. Its lines keep their own campaign field.
        QTest::newRow("invoice to another campaign") << QStringList{
            "update invoices set campaign=202405 where campaign=202403"};
        // Every invoice is written back with the same customer and campaign. Only ordernumber
        // differs, so the grouping must not move.
        QTest::newRow("invoice saved unchanged") << QStringList{
            "update invoices set custid=custid, campaign=campaign, ordernumber=2"};
        // The invoice goes first, leaving its lines without an invoice until the second statement
        // removes them.
        QTest::newRow("invoice deleted, lines after")
            << QStringList{"delete from invoices where campaign=202403",
                           "delete from invoiceitems where invid not in (select id from invoices)"};
        // Here the lines go before the invoices, the other order from the row above.
        QTest::newRow("customer's invoices deleted") << QStringList{
            "delete from invoiceitems where invid in (select id from invoices where custid="
            "(select id from customers where name='Ann'))",
            "delete from invoices where custid=(select id from customers where name='Ann')"};
        // Only the 202403 KC product is renamed, so the two 202403 product rows for 1234 no longer
        // share a description.
        QTest::newRow("product renamed") << QStringList{
            "update products set description='Lip Colour' where prodcode=1234 and campaign=202403 and brochure='KC'"};
        // All three 1234 product rows get the new shade.
        QTest::newRow("shade changed") << QStringList{"update products set shade='Rose' where prodcode=1234"};
        QTest::newRow("brochure changed") << QStringList{"update products set brochure='RD' where prodcode=555 and brochure='KC'"};
        // The brush product moves into 202403, where Ann's brush line is, so that line now finds a
        // product.
        QTest::newRow("product moved to another campaign") << QStringList{
            "update products set campaign=202403 where prodcode=77"};
        // The code changes to 78, leaving the 77 lines without a product again.
        QTest::newRow("product code changed") << QStringList{
            "update products set prodcode=78 where prodcode=77"};
        // Price and page change on every product. No grouped row may change.
        QTest::newRow("price changed only") << QStringList{"update products set price=1, page=3"};
        // This adds the 202403 brush product under a line already sold, so Ann's brush row gains a
        // description.
        QTest::newRow("product added to sold lines") << QStringList{
            "insert into products (prodcode,campaign,brochure,description) values (77,202403,'CL','Brush')"};
        // This removes the KC rows of 1234 in both campaigns. Only the 202403 WB row is left.
        QTest::newRow("product deleted") << QStringList{"delete from products where prodcode=1234 and brochure='KC'"};
        // The special's shade becomes null, so its row's shade must follow.
        QTest::newRow("special renamed") << QStringList{"update specials set description='Pair', shade=null"};
        QTest::newRow("special deleted") << QStringList{"delete from specials"};
        // The special comes back under the same id with new text, and the sold 10000001 line takes
        // Trio and Bright.
        QTest::newRow("special added") << QStringList{
            "delete from specials",
            "insert into specials (id,description,shade) values (10000001,'Trio','Bright')"};
    }

    void followsEveryChange()
    {
        QFETCH(QStringList, statements);
        sellSome();
        // The statements are run as raw SQL. Only what the database itself does keeps the table in
        // step.
        for (const QString& sql : statements)
            execute(sql);
        verifyAgrees();
    }

    // A brochure file that renames a product that was sold and adds one under
    // which lines were already sold.
    void followsABrochureImport()
    {
        sellSome();
        // The brochure file is written beside the data file.
        const QString file = QDir(QFileInfo(dataFilePath()).path()).filePath("renames.kdb");
        QString structure = SchemaScripts::ProdExpstruct();
        // With the expfile. prefix removed, the structure script's statements name plain tables in
        // the crafted file.
        structure.remove(QStringLiteral("expfile."));
        // The file has two rows: 1234 in 202404 KC renamed and reshaded, and a 77 CL product in
        // 202403, the campaign Ann's brush line was sold in.
        ExchangeFixtures::craftFile(
            file, EncryptionKeys::BrochureFileKey(),
            {structure, "pragma user_version=1",
             "insert into productsexport values (1234,'KC',202404,4,'Lip Gloss','Rose',19.95)",
             "insert into productsexport values (77,'CL',202403,5,'Brush','Soft',4.95)"});
        QCOMPARE(BrochureExchange::ImportFile(*App::DataSource(), file), ExchangeFile::Result::Done);
        const qint64 bob = customerNamed("Bob");
        // Bob's lipstick row shows the imported name and shade. His mascara row is unchanged.
        QCOMPARE(dump(CustomerProducts::TableSql(*App::DataSource(), bob)),
                 QStringList({"202404|1234|6|Lip Gloss|Rose", "202404|555|2|Mascara|Black"}));
        // Ann's brush row, the only one with code 77, now has the imported shade.
        QCOMPARE(scalar("select shade from customerproducts where code=77").toString(), QStringLiteral("Soft"));
        verifyAgrees();
    }

    // The check of the whole table names the customers whose rows are wrong.
    void namesTheCustomersInDisagreement()
    {
        sellSome();
        const qint64 ann = customerNamed("Ann");
        const qint64 bob = customerNamed("Bob");
        // Bob's lipstick row is put off by one, so he alone disagrees.
        execute(QStringLiteral("update customerproducts set qty=qty+1 where custid=%1 and code=1234").arg(bob));
        QCOMPARE(CustomerProducts::Disagreeing(*App::DataSource(), 10), QList<qint64>{bob});
        // With Ann's brush row deleted she disagrees too. Ids come back ascending, and Ann's is
        // lower because she was added first.
        execute(QStringLiteral("delete from customerproducts where custid=%1 and code=77").arg(ann));
        QCOMPARE(CustomerProducts::Disagreeing(*App::DataSource(), 10), (QList<qint64>{ann, bob}));
        // With a limit of 1, only the lowest id is returned.
        QCOMPARE(CustomerProducts::Disagreeing(*App::DataSource(), 1), QList<qint64>{ann});
    }

    void openingBuildsAMissingOrWrongTable_data()
    {
        QTest::addColumn<QStringList>("damage");
        // These statements take the table away, as in a file made before it existed.
        QTest::newRow("file without the table") << CustomerProducts::RemoveStatements();
        // Only one trigger goes; the rows themselves still agree.
        QTest::newRow("trigger missing") << QStringList{"drop trigger customerproducts_invoice_update"};
        // The subquery finds the customer of the newest line, Bob's WB mascara line, and every row
        // of that customer is put off by one.
        QTest::newRow("wrong quantity")
            << QStringList{"update customerproducts set qty=qty+1 where custid="
                           "(select i.custid from invoiceitems it join invoices i on i.id=it.invid"
                           " order by it.id desc limit 1)"};
        // Every row of that same customer is removed.
        QTest::newRow("row missing") << QStringList{"delete from customerproducts where custid="
                                                    "(select i.custid from invoiceitems it join invoices i"
                                                    " on i.id=it.invid order by it.id desc limit 1)"};
    }

    void openingBuildsAMissingOrWrongTable()
    {
        QFETCH(QStringList, damage);
        sellSome();
        for (const QString& sql : damage)
            execute(sql);
        // Reopening is where the missing or wrong table has to be built again.
        reopen(m_File.app());
        QVERIFY(CustomerProducts::Present(*App::DataSource()));
        verifyAgrees();
        // The triggers are back: a new line is counted.
        execute("insert into invoiceitems (invid,campaign,brochure,prodcode,qty) select max(id),202404,'KC',77,6"
                " from invoices");
        // Bob had no brush row, so after the new line of 6 the row holds exactly 6. Only a working
        // insert trigger gives that.
        QCOMPARE(scalar(QStringLiteral("select qty from customerproducts where code=77 and custid=%1")
                            .arg(customerNamed("Bob")))
                     .toInt(),
                 6);
    }

    // The tab lists the customer's rows from the table, codes shown at the
    // file's code length.
    void theTabShowsTheTable()
    {
        sellSome();
        // Only the stored description changes, so finding it in the tab shows the tab reads the
        // table and does not group the lines itself.
        execute("update customerproducts set description='From the table' where code=77");
        wCustomer window(&App::DataSource);
        window.Open();
        window.SelectCustomer(customerNamed("Ann"));
        // The tab is chosen after the customer; the products list is expected to be filled then.
        window.tDetail->setCurrentIndex(wCustomer::TabProducts);
        QTreeWidget* list = window.lbProducts;
        QCOMPARE(list->topLevelItemCount(), 5);
        const QList<QTreeWidgetItem*> rows = list->findItems("From the table", Qt::MatchExactly, 3);
        QCOMPARE(rows.size(), 1);
        // Column 2 is the quantity: Ann bought 4 brushes.
        QCOMPARE(rows.first()->text(2), QStringLiteral("4"));
    }
};

QTEST_MAIN(CustomerProductsTest)
#include "tst_customerproducts.moc"
