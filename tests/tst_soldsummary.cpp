// The table of quantities sold that the product list reads for "All": after
// every kind of change to lines and products it holds what grouping the
// lines gives, and a data file without it, or with a wrong one, gets it
// built when it is opened.
#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "products/BrochureExchange.h"
#include "products/ProductCatalogue.h"
#include "data/SoldSummary.h"
#include "support/ExchangeFixtures.h"
#include "support/InvoiceFixtures.h"
#include "support/ProductFixtures.h"
#include "support/TestDataFile.h"

#include <QtTest>

using ExchangeFixtures::dump;
using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

namespace {

// Lipstick 1234 in two brochures of 2024-03 and in 2024-04, a mascara 77
// that is in no brochure of the campaign it was sold in, a special.
void sellSome()
{
    using ProductFixtures::addProduct;
    // Code 1234 gets three product rows: brochures KC and WB in 202403, and KC in 202404 with
    // another shade. One code therefore spreads over several campaigns and brochures.
    addProduct(1234, 202403, "KC", 4, "Lipstick", "Ruby");
    addProduct(1234, 202403, "WB", 9, "Lipstick", "Ruby");
    addProduct(1234, 202404, "KC", 4, "Lipstick", "Rose");
    // A null QString shade, where the other products give a shade or leave the argument out.
    addProduct(555, 202404, "KC", 7, "Mascara", QString());
    // Code 77 has a product row only in 202404, but its line below is sold in 202403, so that line
    // has no product of its own campaign.
    addProduct(77, 202404, "CL", 2, "Brush");
    ProductFixtures::addSoldLine(1234, 202403, 3);
    // The second 1234 line of 202403 names brochure WB. The lines without a brochure argument rely
    // on the helper's default.
    ProductFixtures::addSoldLine(1234, 202403, 2, "WB");
    ProductFixtures::addSoldLine(1234, 202404, 5);
    ProductFixtures::addSoldLine(555, 202404, 1);
    // This is the line of code 77 in 202403. The import test later gives it a product and expects
    // its quantity of 4.
    ProductFixtures::addSoldLine(77, 202403, 4);
    // No product row is added for code 10000001, so this line exists only on the lines' side.
    ProductFixtures::addSoldLine(10000001, 202404, 1, "KC", 10000001);
    // Never sold: an eyeliner in two campaigns (one row), a shadeless
    // mascara in another brochure, and a lipstick shade with a line
    // without quantity.
    addProduct(888, 202403, "KC", 5, "Eyeliner", "Black");
    addProduct(888, 202404, "KC", 5, "Eyeliner", "Black");
    addProduct(556, 202404, "WB", 3, "Mascara", QString());
    // Plum is given a line with a null quantity below, so it has a line but nothing counted.
    addProduct(1235, 202404, "KC", 4, "Lipstick", "Plum");
    // The line is inserted by hand to get a null qty. min(id) hangs it on the lowest invoice id;
    // an aggregate over an empty invoices table would still yield one row, with a null invid.
    execute(QStringLiteral("insert into invoiceitems (invid,campaign,prodcode,qty) select min(id),202404,1235,null"
                           " from invoices"));
}

// The list's rows without regard to the order of rows that sort alike.
QStringList listRows(const ProductCatalogue::ListQuery& query)
{
    // Sorting lets two queries that return the same rows in a different order for equal sort keys
    // compare equal.
    QStringList rows = dump(ProductCatalogue::ProductListSql(InvoiceFixtures::data(), query));
    rows.sort();
    return rows;
}

// The list of "All", ticked and unticked, read from the table gives the
// rows of the grouping of the lines.
void verifyListAgrees(ProductCatalogue::ListQuery query)
{
    // Both settings of the sold-only tick are checked with the same filters.
    for (const bool onlySold : {true, false}) {
        query.onlySold = onlySold;
        // With soldSummary false, the list groups the invoice lines itself. That result is the
        // reference the table-backed list must match.
        query.soldSummary = false;
        const QStringList grouped = listRows(query);
        query.soldSummary = true;
        const QStringList rows = listRows(query);
        // Only the unticked list must be non-empty. A filter such as code 888, never sold, can
        // rightly leave the ticked list empty, and two empty lists would compare equal without
        // proving anything.
        if (!onlySold)
            QVERIFY(!rows.isEmpty());
        QCOMPARE(rows, grouped);
    }
}

} // namespace

// QFETCH and addColumn need Filters registered as a metatype to carry it in the data table.
Q_DECLARE_METATYPE(ProductCatalogue::Filters)

class SoldSummaryTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("soldsummary.kdf")};

    // The table's rows and the rows computed straight from the lines are compared unsorted. The
    // two queries must therefore also yield the same row order.
    void verifyAgrees()
    {
        QCOMPARE(dump(SoldSummary::TableSql()), dump(SoldSummary::PlainSql()));
    }

private slots:
    // Every test function starts from a renewed file, so rows sold by one function never reach the
    // next.
    void init() { QVERIFY(m_File.renew()); }

    // The table is present on a file that was only created, before anything is sold.
    void aNewFileKeepsTheTable() { QVERIFY(SoldSummary::Present(InvoiceFixtures::data())); }

    // Each row is a batch of statements run after sellSome. They change lines, invoices or
    // products, and afterwards the table must still match the grouping.
    void followsEveryChange_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("line added") << QStringList{
            "insert into invoiceitems (invid,campaign,prodcode,qty) select min(id),202404,1234,6 from invoices"};
        // A null-quantity line is added for 555, then every 555 line is set to null. 555 thus
        // keeps lines but has no counted quantity.
        QTest::newRow("line without quantity") << QStringList{
            "insert into invoiceitems (invid,campaign,prodcode,qty) select min(id),202404,555,null from invoices",
            "update invoiceitems set qty=null where prodcode=555"};
        QTest::newRow("quantity changed") << QStringList{"update invoiceitems set qty=qty*10 where prodcode=1234"};
        QTest::newRow("line to another code") << QStringList{
            "update invoiceitems set prodcode=555 where prodcode=1234 and campaign=202404"};
        QTest::newRow("lines moved to the next campaign")
            << QStringList{"update invoiceitems set campaign=202404 where campaign=202403"};
        QTest::newRow("line deleted") << QStringList{"delete from invoiceitems where prodcode=1234 and brochure='WB'"};
        // The subquery finds the invoice of the single 555 line that sellSome makes.
        QTest::newRow("invoice deleted") << QStringList{
            "delete from invoices where id=(select invid from invoiceitems where prodcode=555)"};
        QTest::newRow("product renamed") << QStringList{
            "update products set description='Lip Colour' where prodcode=1234 and campaign=202403 and brochure='KC'"};
        QTest::newRow("shade changed") << QStringList{"update products set shade='Rose' where prodcode=1234"};
        QTest::newRow("brochure changed") << QStringList{"update products set brochure='RD' where prodcode=555"};
        QTest::newRow("product moved to another campaign") << QStringList{
            "update products set campaign=202403 where prodcode=77"};
        QTest::newRow("price changed only") << QStringList{"update products set price=1, page=3"};
        // Adds a KC product for 77 in 202403, the campaign where its line was already sold.
        QTest::newRow("product added to sold lines") << QStringList{
            "insert into products (prodcode,campaign,brochure,description) values (77,202403,'KC','Brush')"};
        QTest::newRow("product deleted") << QStringList{"delete from products where prodcode=1234 and brochure='WB'"};
        QTest::newRow("description emptied") << QStringList{"update products set description=null where prodcode=555"};
        QTest::newRow("unsold product added") << QStringList{
            "insert into products (prodcode,campaign,brochure,description) values (999,202404,'KC','Comb')"};
        QTest::newRow("unsold product renamed") << QStringList{
            "update products set description='Kohl' where prodcode=888 and campaign=202404"};
        QTest::newRow("unsold product deleted") << QStringList{"delete from products where prodcode=556"};
        // All lines of 555 go; its products stay.
        QTest::newRow("last line of a product deleted") << QStringList{"delete from invoiceitems where prodcode=555"};
    }

    void followsEveryChange()
    {
        QFETCH(QStringList, statements);
        sellSome();
        for (const QString& sql : statements)
            execute(sql);
        verifyAgrees();

        // The product list reads the same rows from the table as from the lines.
        verifyListAgrees({});
    }

    // The rows show the field order of Filters: brochure, page, code, then words.
    void listFiltersReadTheTable_data()
    {
        QTest::addColumn<ProductCatalogue::Filters>("filters");
        QTest::newRow("words") << ProductCatalogue::Filters{{}, {}, {}, "lip"};
        QTest::newRow("brochure") << ProductCatalogue::Filters{"WB", {}, {}, {}};
        QTest::newRow("code") << ProductCatalogue::Filters{{}, {}, "555", {}};
        // 888 is never sold, so only the unticked list is sure to have rows.
        QTest::newRow("code never sold") << ProductCatalogue::Filters{{}, {}, "888", {}};
        QTest::newRow("page") << ProductCatalogue::Filters{{}, "4", {}, {}};
    }

    void listFiltersReadTheTable()
    {
        QFETCH(ProductCatalogue::Filters, filters);
        sellSome();
        ProductCatalogue::ListQuery query;
        query.filters = filters;
        verifyListAgrees(query);
    }

    // A brochure file that renames a sold product and adds a product under
    // which lines were already sold.
    void followsABrochureImport()
    {
        sellSome();
        // The crafted brochure file sits in the same folder as the test's data file.
        const QString file = QDir(QFileInfo(m_File.path()).path()).filePath("renames.kdb");
        QString structure = SchemaScripts::ProdExpstruct();
        // Dropping the expfile. qualifier makes the export structure script create its table in
        // the crafted file itself.
        structure.remove(QStringLiteral("expfile."));
        ExchangeFixtures::craftFile(
            file, EncryptionKeys::BrochureFileKey(),
            {structure, "pragma user_version=1",
             "insert into productsexport values (1234,'KC',202404,4,'Lip Colour','Rose',19.95)",
             "insert into productsexport values (77,'KC',202403,5,'Brush','Soft',4.95)"});
        QCOMPARE(BrochureExchange::ImportFile(InvoiceFixtures::data(), file), ExchangeFile::Result::Done);
        // 5 is the single 1234 line of 202404 (3 and 2 are in 202403). It is now grouped under the
        // imported description.
        QCOMPARE(scalar("select qty from productsold where description='Lip Colour'").toInt(), 5);
        // 4 is the 77 line of 202403, which gets the imported product with shade Soft.
        QCOMPARE(scalar("select qty from productsold where shade='Soft'").toInt(), 4);
        verifyAgrees();
    }

    void openingBuildsAMissingOrWrongTable_data()
    {
        QTest::addColumn<QStringList>("damage");
        QTest::newRow("file without the table") << SoldSummary::RemoveStatements();
        QTest::newRow("trigger missing") << QStringList{"drop trigger productsold_line_insert"};
        // The product of the line with the highest id is the one given a wrong quantity.
        QTest::newRow("wrong quantity")
            << QStringList{"update productsold set qty=qty+1 where prodcode="
                           "(select prodcode from invoiceitems order by id desc limit 1)"};
        QTest::newRow("row missing") << QStringList{"delete from productsold where prodcode="
                                                    "(select prodcode from invoiceitems order by id desc limit 1)"};
        // Rows with a null quantity are deleted and the grouping index is replaced. The table then
        // holds sold products only, which opening must also treat as wrong.
        QTest::newRow("table of sold products only")
            << QStringList{"delete from productsold where qty is null", "drop index productsold_groups",
                           "create index productsold_prodcode on productsold (prodcode, brochure)"};
    }

    void openingBuildsAMissingOrWrongTable()
    {
        QFETCH(QStringList, damage);
        sellSome();
        // A second 555 line of 2, so 555 counts 1 + 2 = 3 before the damage.
        ProductFixtures::addSoldLine(555, 202404, 2);
        for (const QString& sql : damage)
            execute(sql);
        // Reopening the file is what checks the table and rebuilds it.
        QVERIFY(m_File.reopen());
        QVERIFY(SoldSummary::Present(InvoiceFixtures::data()));
        verifyAgrees();
        // The triggers are back: a new line is counted.
        ProductFixtures::addSoldLine(555, 202404, 4);
        // 7 = 1 + 2 from before the damage, plus the 4 just added through the rebuilt triggers.
        QCOMPARE(scalar("select qty from productsold where prodcode=555").toInt(), 7);
    }
};

QTEST_MAIN(SoldSummaryTest)
#include "tst_soldsummary.moc"
