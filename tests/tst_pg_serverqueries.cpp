/*
 * Generates a small data file, plants awkward product descriptions and an extra customer in it,
 * copies it to a PostgreSQL database, and checks that both engines give the same results. The
 * checked results are SQL rows, filled report grids, dashboard figures, commission amounts and
 * campaign lookups. initTestCase picks the campaigns, customer, invoice and word the other tests
 * use, and makes every edit before the server copy is taken, so both engines hold the same data.
 * The helpers turn each result into a list of strings, which QCOMPARE then sets side by side. One
 * test also builds a second server database with an ICU collation to check the order of product
 * lists.
 */
#include "customers/CustomerReportRows.h"
#include "dashboard/DashboardFigures.h"
#include "data/CustomerProducts.h"
#include "data/DataCopy.h"
#include "data/NumberFormat.h"
#include "data/ServerDatabase.h"
#include "data/SoldSummary.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "generator/DataGenerator.h"
#include "invoices/DeliveryListRows.h"
#include "invoices/InvoiceDetailRows.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceSummaryRows.h"
#include "invoices/TallySheetRows.h"
#include "invoices/kovoAccCommonSQL.h"
#include "data/kovoCommonSQL.h"
#include "platform/StyleGridModel.h"
#include "products/ProductCatalogue.h"
#include "products/ProductHistory.h"
#include "reports/ReportGrid.h"
#include "support/TestData.h"
#include "support/ServerTestDatabase.h"
#include "support/TestDataFile.h"

#include <QLocale>
#include <QtTest>

// The queries of the main windows and reports give the same rows on a
// server copy of a data file as on the file itself.
namespace {

// Turns one column value into text that reads the same whichever engine produced it, so a row from
// SQLite and one from PostgreSQL can be compared as strings.
QString canonical(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    // Integer and floating types share one branch, so an integer 5 from one engine and a double
    // 5.0 from the other both print as "5".
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: {
        // Sums of amounts may add up in another order: they agree to far
        // below a cent, and a sum that is nothing is nothing on both.
        const double number = value.toDouble();
        // Twelve significant digits hide noise in the last bits, e.g. 0.30000000000000004 prints
        // as "0.3". The 1e-9 cut also folds residues like -3e-15 and a negative zero into "0".
        return std::abs(number) < 1e-9 ? QStringLiteral("0") : QString::number(number, 'g', 12);
    }
    default:
        // Strings, dates and any type not listed above are compared by their text form.
        return value.toString();
    }
}

// Runs one statement and returns each row as its canonical columns joined by '|'. An error turns
// into a single line holding the message, so a comparison shows it among the rows.
QStringList rows(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    if (data.Error())
        return {QStringLiteral("error: ") + data.ErrorMessage()};
    QStringList result;
    // The rs check covers a record set that was never opened.
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        QStringList row;
        for (int column = 0; column < rs.columnCount(); ++column)
            row << canonical(rs.value(column));
        result << row.join(QLatin1Char('|'));
    }
    return result;
}

// Fills a fresh grid through the given callback and reads back every cell as text, one '|'-joined
// line per row. Each call has its own model, so two engines never share cells.
QStringList gridTexts(const std::function<void(ReportGridWriter&)>& fill)
{
    StyleGridModel model;
    ReportGridWriter grid(model);
    fill(grid);
    // Rows come from the writer's RowCount and columns from the model's columnCount.
    QStringList texts;
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << grid.Text(row, column);
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

// The figures as they are shown: a sum that is nothing shows as 0.00 on
// both engines, however its parts added up.
QStringList figureTexts(const Dashboard::Figures& figures)
{
    // Sales history comes first, then the campaign totals, the two product rankings and the
    // attention rows, so a difference shows under its own prefix.
    QStringList texts;
    for (const Dashboard::CampaignSales& sales : figures.history)
        texts << QStringLiteral("sales %1 %2 %3 %4")
                     .arg(sales.campaign)
                     .arg(NumberFormat::Money(sales.customerSales))
                     .arg(NumberFormat::Money(sales.stockSales))
                     .arg(sales.level);
    const Dashboard::CampaignFigures& c = figures.campaignFigures;
    texts << QStringLiteral("campaign %1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(NumberFormat::Money(c.totalSales))
                 .arg(NumberFormat::Money(c.customerSales))
                 .arg(NumberFormat::Money(c.stockSales))
                 .arg(c.customers)
                 .arg(c.newCustomers)
                 .arg(c.level)
                 .arg(NumberFormat::Money(c.profit))
                 .arg(c.undeliveredItems)
                 .arg(NumberFormat::Money(c.unpaid));
    // Both rankings go into one list, quantity ranking first, with the same line format; each
    // entry shows the product's code, description, shade, quantity and amount.
    for (const auto* list : {&figures.topByQuantity, &figures.topByAmount})
        for (const Dashboard::ProductRank& rank : *list)
            texts << QStringLiteral("top %1 %2 %3 %4 %5")
                         .arg(rank.prodcode)
                         .arg(rank.description, rank.shade)
                         .arg(rank.quantity)
                         .arg(NumberFormat::Money(rank.amount));
    // ReasonText is given the whole row, and its text is printed next to the customer's name.
    for (const Dashboard::AttentionRow& row : figures.attention)
        texts << QStringLiteral("attention %1 %2 %3 %4")
                     .arg(Dashboard::ReasonText(row), row.name)
                     .arg(row.invoiceId)
                     .arg(NumberFormat::Money(row.amount));
    return texts;
}

// A statement built for the engine it runs on.
using ListSql = std::function<QString(const ZRDataSource&)>;

} // namespace

// Registers ListSql with Qt's meta-type system, which addColumn<ListSql> and QFETCH need to carry
// the function through a test row.
Q_DECLARE_METATYPE(ListSql)

class PgServerQueriesTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("queries.kdf")};
    // Provides the server copy of the file and the error text when the copy fails.
    ServerTestDatabase m_Database;
    // Owned server copy, made at the end of initTestCase after every edit to the file.
    std::unique_ptr<ZRDataSource> m_Server;
    qint32 m_Campaign = 0;
    // The highest campaign below m_Campaign that has invoices; the near-miss description is
    // planted in it.
    qint32 m_Previous = 0;
    qint32 m_NewCustomers = 0; // a campaign in which customers ordered for the first time
    QString m_Word;            // a word of a product's description, in lower case
    // The customer with the most invoices, ties going to the lowest id.
    qint64 m_Customer = 0;
    // The customer added in initTestCase, who bought the mixed-case products.
    qint64 m_MixedCaseCustomer = 0;
    // The invoice with the most lines, ties going to the lowest id.
    qint32 m_Invoice = 0;
    // The service charge option as SQL decimal text, passed to the packing slip, delivery list and
    // invoice summary queries.
    QString m_ServiceCharge;

    // The data file that gives every expected result; the server side is always compared against
    // it.
    ZRDataSource& file() { return m_File.data(); }

private slots:
    // Order matters: generate the file, read the chosen values, edit descriptions and insert the
    // customer, then copy to the server. An edit made after copyOf would exist on the file only.
    void initTestCase()
    {
        // Stops the whole test case at once when no server can be reached, with the way to start
        // one.
        QVERIFY2(ServerTestDatabase::serverAvailable(), "no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
        QVERIFY(m_File.renew());
        KovoGenerator::Options options;
        // A hundredth of the generator's full size keeps the file small.
        options.scale = 0.01;
        // The same date the dashboard test passes as its today.
        options.today = QDate(2026, 12, 13);
        QString error;
        QVERIFY2(KovoGenerator::fillDataSource(file(), options, &error), qPrintable(error));

        // The campaign of today, with invoices of earlier ones to deliver.
        m_Campaign = kovoCommonSQL::GetCampaignIDOffsetFrom(file(), 0, -1);
        // The value is checked, together with the others, by the QVERIFY below.
        m_Previous = qint32(file().SQLSelect(QStringLiteral("select max(campaign) from invoices where campaign<%1")
                                                 .arg(m_Campaign))
                                .integer(0));
        // Ordering ties by custid makes the choice the same on every run.
        m_Customer = file().SQLSelect(QStringLiteral("select custid from invoices group by custid "
                                                     "order by count(*) desc, custid limit 1"))
                         .integer(0);
        m_Invoice = qint32(file().SQLSelect(QStringLiteral("select invid from invoiceitems group by invid "
                                                           "order by count(*) desc, invid limit 1"))
                               .integer(0));
        // Each customer's first campaign, highest first: the latest campaign in which some
        // customer ordered for the first time.
        m_NewCustomers = qint32(file().SQLSelect(QStringLiteral("select min(campaign) from invoices group by custid "
                                                                "order by 1 desc limit 1"))
                                    .integer(0));
        // First word of the lowest-coded product of the campaign, lower-cased, e.g. "Silk Scarf"
        // gives "silk". The later edits leave this product alone, so the word still matches
        // afterwards.
        m_Word = file()
                     .SQLSelect(QStringLiteral("select description from products where campaign=%1 "
                                               "order by prodcode limit 1")
                                    .arg(m_Campaign))
                     .text(0)
                     .section(QLatin1Char(' '), 0, 0)
                     .toLower();
        QVERIFY(m_Campaign > 0 && m_Previous > 0 && m_Customer > 0 && m_Invoice > 0 && m_NewCustomers > 0);
        // At least three characters, so the word works as a search term.
        QVERIFY(m_Word.size() > 2);
        // Read from the file's options and turned into SQL text once, so every report below gets
        // the same value.
        m_ServiceCharge = kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(file()));

        // Words with the wildcards of LIKE in them, and a near miss that the
        // wildcards would match.
        for (const auto& [description, campaign] : {std::pair{QStringLiteral("Silk 100% Cotton_Mix"), m_Campaign},
                                                    std::pair{QStringLiteral("Silk 1000 Cotton Mix"), m_Previous}})
            QVERIFY(file().ExecuteInTransaction(
                {QStringLiteral("update products set description='%1' where campaign=%2 and "
                                "prodcode=(select max(prodcode) from products where campaign=%2)")
                     .arg(description)
                     .arg(campaign)}));
        // Descriptions that differ only in letter case, which collations
        // other than the character codes' sort together.
        const QStringList mixedCase = {QStringLiteral("apple blush"), QStringLiteral("Banana Balm"),
                                       QStringLiteral("Apple Blush"), QStringLiteral("banana balm")};
        // Offsets run from 1 to 4, the second to fifth products of the campaign, so the
        // lowest-coded product that m_Word came from is kept.
        for (int i = 0; i < mixedCase.size(); ++i)
            QVERIFY(file().ExecuteInTransaction(
                {QStringLiteral("update products set description='%1' where campaign=%2 and prodcode=(select prodcode "
                                "from products where campaign=%2 order by prodcode limit 1 offset %3)")
                     .arg(mixedCase[i])
                     .arg(m_Campaign)
                     .arg(i + 1)}));
        // A customer who bought them long ago (the figures of today stay as
        // they were), for the order of the Products tab.
        QVERIFY(file().ExecuteInTransaction(
            {QStringLiteral("insert into customers (name) values ('Mixed Case')"),
             QStringLiteral("insert into invoices (custid,campaign,ordernumber) "
                            "select max(id),(select min(campaign) from invoices),1 from customers"),
             QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice) "
                            "select (select max(id) from invoices),brochure,campaign,prodcode,1,price,price "
                            "from products where campaign=%1 order by prodcode limit 6").arg(m_Campaign)}));
        // The customer inserted just above has the highest id.
        m_MixedCaseCustomer = file().SQLSelect(QStringLiteral("select max(id) from customers")).integer(0);
        // Taken only now, so the server gets the planted descriptions and the extra customer.
        m_Server = m_Database.copyOf(file());
        QVERIFY2(m_Server, qPrintable(m_Database.error()));
    }

    // Each row holds the SQL run on the file and the SQL run on the server. row() uses one text
    // for both, while listRow and searchRow ask each engine to build its own statement.
    void queriesGiveTheSameRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("serverSql");
        auto row = [](const char* name, const QString& sql) { QTest::newRow(name) << sql << sql; };
        // The queries that match words are built for each engine.
        auto listRow = [this](const char* name, const ProductCatalogue::ListQuery& query) {
            QTest::newRow(name) << ProductCatalogue::ProductListSql(file(), query)
                                << ProductCatalogue::ProductListSql(*m_Server, query);
        };
        auto searchRow = [this](const char* name, const ProductCatalogue::SearchQuery& query) {
            QTest::newRow(name) << ProductCatalogue::ProductSearchSql(file(), query)
                                << ProductCatalogue::ProductSearchSql(*m_Server, query);
        };
        // Fixed charge handed to the invoice queries; both engines run the same text, so its value
        // only needs to be the same on both sides.
        const double charge = 0.5;
        row("invoice list", InvoiceQueries::InvoiceList(m_Campaign, 0, charge));
        row("invoice list, order 1", InvoiceQueries::InvoiceList(m_Campaign, 1, charge));
        row("customer sales", InvoiceQueries::SalesTotal(InvoiceQueries::Sales::Customer, m_Campaign, 0, charge));
        row("stock sales", InvoiceQueries::SalesTotal(InvoiceQueries::Sales::StockAndPersonal, m_Campaign, 0, charge));
        row("customers with an invoice", InvoiceQueries::CustomerCount(m_Campaign, 0));
        row("open invoices (payments)", InvoiceQueries::OpenInvoices(m_Campaign, charge));
        row("open invoices, all campaigns", InvoiceQueries::OpenInvoices(0, charge));
        row("invoice lines", InvoiceQueries::InvoiceItems(m_Invoice));
        row("packing slips", InvoiceDetailRows::CampaignPackingSlipsSql(m_ServiceCharge, m_Campaign, QString()));
        // The product on the most invoice lines, nulls left out and ties going to the lowest code.
        const qint64 bestSeller = file()
                                      .SQLSelect(QStringLiteral("select prodcode from invoiceitems where prodcode is not "
                                                                "null group by prodcode order by count(*) desc, prodcode limit 1"))
                                      .integer(0);
        row("product history", ProductHistory::BlocksSql(bestSeller, false));
        row("product history lines", ProductHistory::LinesSql(bestSeller));
        const QList<QPair<const char*, CustomerReportRows::Kind>> kinds = {
            {"customers: all", CustomerReportRows::Kind::All},
            {"customers: active", CustomerReportRows::Kind::Active},
            {"customers: ordered", CustomerReportRows::Kind::Ordered},
            {"customers: not ordered", CustomerReportRows::Kind::NotOrdered},
            {"customers: new", CustomerReportRows::Kind::New}};
        // The New kind gets m_NewCustomers, a campaign known to have first-time customers; the
        // other kinds get today's campaign.
        for (const auto& [name, kind] : kinds)
            row(name, CustomerReportRows::Sql(kind, kind == CustomerReportRows::Kind::New ? m_NewCustomers : m_Campaign));
        // Built per engine, like the product list and search rows.
        QTest::newRow("customer's products") << CustomerProducts::PlainSql(file(), m_Customer)
                                             << CustomerProducts::PlainSql(*m_Server, m_Customer);
        QTest::newRow("customer's products, kept") << CustomerProducts::TableSql(file(), m_Customer)
                                                   << CustomerProducts::TableSql(*m_Server, m_Customer);
        row("quantities sold", SoldSummary::PlainSql());
        row("quantities sold, kept", SoldSummary::TableSql());
        // One query object is changed step by step, so each row keeps the settings of the rows
        // before it. For example, "product list, filtered" also has campaign 0 and onlySold false.
        ProductCatalogue::ListQuery list;
        list.campaign = m_Campaign;
        listRow("product list of a campaign", list);
        list.campaign = 0;
        list.onlySold = false;
        listRow("product list, all", list);
        list.soldSummary = true;
        listRow("product list, all, from the quantities kept", list);
        // Turned off again so the filtered rows read the ordinary tables.
        list.soldSummary = false;
        list.filters.description = QStringLiteral("a");
        list.filters.brochure = QStringLiteral("KC");
        listRow("product list, filtered", list);
        ProductCatalogue::SearchQuery search;
        search.current = m_Campaign;
        search.previous = m_Previous;
        search.withSpecials = true;
        search.filters.description = QStringLiteral("e");
        searchRow("product search", search);
        // Words are found in any letter case.
        search.filters.description = m_Word;
        searchRow("product search, a word in lower case", search);
        list.filters.description = m_Word;
        listRow("product list, a word in lower case", list);
        // Filters are cleared so the wildcard row filters on the description alone.
        list.filters = {};
        // Differs in letter case from the planted "Silk 100% Cotton_Mix". Read as LIKE wildcards,
        // % and _ would also match "Silk 1000 Cotton Mix", and with campaign 0 that near miss is
        // within reach.
        list.filters.description = QStringLiteral("100% COTTON_mix");
        listRow("product list, words with wildcards", list);
        search.nineCampaigns = true;
        search.upTo = m_Campaign;
        // Cleared so only the page filter applies to the nine-campaign search.
        search.filters = {};
        search.filters.page = QStringLiteral("4");
        searchRow("product search, nine campaigns, page", search);
    }

    // Compares the rows of the file and the server for one data row; the order of rows is not
    // checked here.
    void queriesGiveTheSameRows()
    {
        QFETCH(QString, sql);
        QFETCH(QString, serverSql);
        QVERIFY(!sql.isEmpty());
        QStringList expected = rows(file(), sql);
        QStringList actual = rows(*m_Server, serverSql);
        // A query that finds nothing on the file would pass trivially, so an empty expected result
        // fails the row with its SQL shown.
        QVERIFY2(!expected.isEmpty(), qPrintable(sql));
        // Rows that tie on every ordered column may come in either order.
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }

    // Runs the wildcard search once on the file and once on the server.
    void wordsWithWildcardsAreTakenLiterally_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }

    // The same search must find exactly the planted description on each engine. The near miss sits
    // in m_Previous, which is passed as the previous campaign.
    void wordsWithWildcardsAreTakenLiterally()
    {
        QFETCH(bool, server);
        ProductCatalogue::SearchQuery search;
        search.current = m_Campaign;
        search.previous = m_Previous;
        search.filters.description = QStringLiteral("100% COTTON_mix");
        ZRDataSource& data = server ? *m_Server : file();
        RecordSet rs = data.SQLSelect(ProductCatalogue::ProductSearchSql(data, search));
        QVERIFY2(!data.Error(), qPrintable(data.ErrorMessage()));
        QStringList found;
        for (; rs && !rs.atEnd(); rs.moveNext())
            found << rs.text(QStringLiteral("description"));
        // Exactly one row: the letter case of the filter is ignored, but % and _ must match only
        // themselves.
        QCOMPARE(found, QStringList{QStringLiteral("Silk 100% Cotton_Mix")});
    }

    // A server database whose collation puts "apple" before "Banana" lists
    // the products in the same order as the file.
    void productListInTheSameOrderWhateverTheCollation_data()
    {
        // The column holds a function rather than text, so each engine builds its own statement
        // when the test runs.
        QTest::addColumn<ListSql>("sql");
        const auto productList = [](int campaign, bool onlySold) {
            return ListSql([campaign, onlySold](const ZRDataSource& data) {
                ProductCatalogue::ListQuery list;
                list.campaign = campaign;
                list.onlySold = onlySold;
                return ProductCatalogue::ProductListSql(data, list);
            });
        };
        QTest::newRow("one campaign") << productList(m_Campaign, false);
        QTest::newRow("all campaigns, sold") << productList(0, true);
        // Copied into the captures, so the stored functions do not depend on the test object.
        const qint64 customer = m_MixedCaseCustomer;
        QTest::newRow("customer's products")
            << ListSql([customer](const ZRDataSource& data) { return CustomerProducts::PlainSql(data, customer); });
        QTest::newRow("customer's products, kept")
            << ListSql([customer](const ZRDataSource& data) { return CustomerProducts::TableSql(data, customer); });
    }

    // Builds a separate database whose ICU en-US collation sorts "apple" before "Banana" and fills
    // it from the file. The rows are compared unsorted, so their order must match the file's.
    void productListInTheSameOrderWhateverTheCollation()
    {
        QFETCH(ListSql, sql);
        ServerConnection connection = PgSettings::fromEnvironment().connection();
        {
            // Kept in its own block, so the admin connection ends before the new database is
            // opened.
            ServerDatabase::Connection admin = ServerDatabase::Connect(connection);
            QVERIFY2(admin.source, qPrintable(admin.error));
            // PostgreSQL runs CREATE and DROP DATABASE only outside a transaction block.
            admin.source->setAutoCommit(true);
            // Dropped first, so a database left by an earlier run does not make the create fail.
            admin.source->SQLExecute(QStringLiteral("drop database if exists kovo_collated"));
            // template0 is used because PostgreSQL only allows a locale different from template1's
            // when copying template0.
            admin.source->SQLExecute(QStringLiteral("create database kovo_collated template template0 encoding 'UTF8' "
                                                    "locale_provider icu icu_locale 'en-US' locale 'C'"));
            QVERIFY2(!admin.source->Error(), qPrintable(admin.source->ErrorMessage()));
        }
        // The same server settings, pointed at the new database.
        connection.database = QStringLiteral("kovo_collated");
        ServerDatabase::Connection collated = ServerDatabase::Connect(connection);
        QVERIFY2(collated.source, qPrintable(collated.error));
        QString error;
        QVERIFY2(DataCopy::FileToServer(file(), *collated.source, {}, &error), qPrintable(error));

        const QStringList expected = rows(file(), sql(file()));
        // More than four rows, so the mixed-case descriptions can be among those compared.
        QVERIFY(expected.size() > 4);
        const QStringList actual = rows(*collated.source, sql(*collated.source));
        // On failure the message lists the rows the server gave.
        QVERIFY2(actual.size() > 1, qPrintable(actual.join(QLatin1Char('\n'))));
        QCOMPARE(actual, expected);
    }

    // Checks the campaign lookups that depend on the date and on offsets from a campaign.
    void campaignsOfTodayAreTheSame()
    {
        // Today is this computer's day on both engines.
        QCOMPARE(kovoCommonSQL::GetCampaignIDCurrent(*m_Server), kovoCommonSQL::GetCampaignIDCurrent(file()));
        QCOMPARE(kovoCommonSQL::GetCampaignOrderNumberCurrent(*m_Server),
                 kovoCommonSQL::GetCampaignOrderNumberCurrent(file()));
        // One step back and one forward from the campaign.
        for (int offset : {-3, 2})
            QCOMPARE(kovoCommonSQL::GetCampaignIDOffsetFrom(*m_Server, m_Campaign, offset),
                     kovoCommonSQL::GetCampaignIDOffsetFrom(file(), m_Campaign, offset));
        for (int step : {1, 3}) {
            QCOMPARE(ProductCatalogue::CalendarCampaignBefore(*m_Server, m_Campaign, step),
                     ProductCatalogue::CalendarCampaignBefore(file(), m_Campaign, step));
            QCOMPARE(ProductCatalogue::CalendarCampaignAfter(*m_Server, m_Campaign, step),
                     ProductCatalogue::CalendarCampaignAfter(file(), m_Campaign, step));
        }
        // Stepping back three calendar campaigns must give an earlier campaign, so the equal
        // results above are not both unchanged values.
        QVERIFY(ProductCatalogue::CalendarCampaignBefore(*m_Server, m_Campaign, 3) < m_Campaign);
        QStringList expected;
        // The order number lists are compared in their given order, not sorted.
        for (RecordSet rs = kovoCommonSQL::GetCampaignOrderNumberList(file(), 0, true); rs && !rs.atEnd(); rs.moveNext())
            expected << rs.text(0);
        QStringList actual;
        for (RecordSet rs = kovoCommonSQL::GetCampaignOrderNumberList(*m_Server, 0, true); rs && !rs.atEnd(); rs.moveNext())
            actual << rs.text(0);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(actual, expected);
    }

    // The number picks a branch of the switch in reportsGiveTheSameRows.
    void reportsGiveTheSameRows_data()
    {
        QTest::addColumn<int>("report");
        QTest::newRow("delivery list") << 0;
        QTest::newRow("tally sheet by code") << 1;
        QTest::newRow("tally sheet by description") << 2;
        QTest::newRow("tally sheet without campaigns") << 3;
        QTest::newRow("invoice summary") << 4;
        QTest::newRow("customer report") << 5;
    }

    // Fills the same report from each engine and compares the grid texts in order.
    void reportsGiveTheSameRows()
    {
        QFETCH(int, report);
        auto fill = [&](ZRDataSource& data) {
            return gridTexts([&](ReportGridWriter& grid) {
                switch (report) {
                case 0:
                    DeliveryListRows::Read(data, m_Campaign, 0, m_ServiceCharge).Fill(grid);
                    break;
                case 1:
                    TallySheetRows::Fill(grid, data, m_Campaign, QString(), TallySheetRows::Sort::ByProdcode);
                    break;
                case 2:
                    TallySheetRows::Fill(grid, data, m_Campaign, QString(), TallySheetRows::Sort::ByDescription);
                    break;
                case 3:
                    TallySheetRows::Fill(grid, data, m_Campaign, QStringLiteral("1,2"),
                                         TallySheetRows::Sort::ByDescriptionWithoutCampaign);
                    break;
                case 4:
                    InvoiceSummaryRows::FillCampaign(grid, data, m_ServiceCharge, m_Campaign, QString());
                    break;
                // Covers 5, the customer report of customers who ordered in the campaign.
                default:
                    CustomerReportRows::Fill(grid, data.SQLSelect(CustomerReportRows::Sql(
                                                       CustomerReportRows::Kind::Ordered, m_Campaign)),
                                             CustomerReportRows::Kind::Ordered);
                }
            });
        };
        const QStringList expected = fill(file());
        // More than two rows, so the grid holds more than a header or a total.
        QVERIFY(expected.size() > 2);
        QCOMPARE(fill(*m_Server), expected);
    }

    // Reads the dashboard from both engines with the same inputs and compares the shown texts.
    void dashboardFiguresAreTheSame()
    {
        Dashboard::Inputs inputs;
        inputs.campaign = m_Campaign;
        // The same date the generator was given as today.
        inputs.today = QDate(2026, 12, 13);
        // Read from the file; the server copy holds the same option.
        inputs.serviceCharge = kovoOptions::ServiceCharge(file());
        const QStringList expected = figureTexts(Dashboard::Read(file(), inputs));
        QCOMPARE(figureTexts(Dashboard::Read(*m_Server, inputs)), expected);
    }

    // The commission amounts agree to the cent: by campaign, by order
    // numbers, by invoices of two campaigns (each at its own band).
    void commissionFiguresAreTheSame_data()
    {
        QTest::addColumn<QString>("brochure");
        QTest::addColumn<QString>("orders");
        QTest::addColumn<bool>("byInvoices");
        QTest::newRow("KC and CL, the campaign") << QStringLiteral("KC") << QString() << false;
        QTest::newRow("WB, the campaign") << QStringLiteral("WB") << QString() << false;
        QTest::newRow("CL, orders 1 to 3") << QStringLiteral("CL") << QStringLiteral("1,2,3") << false;
        QTest::newRow("KC and CL, invoices of two campaigns") << QStringLiteral("KC") << QString() << true;
    }

    void commissionFiguresAreTheSame()
    {
        QFETCH(QString, brochure);
        QFETCH(QString, orders);
        QFETCH(bool, byInvoices);
        // group_concat is run on the file only and gives the ids of the first 20 invoices of each
        // of the two campaigns as one comma-separated text, passed to both engines.
        const QString invoices =
            file()
                .SQLSelect(QStringLiteral("select group_concat(id) from invoices where"
                                          " id in (select id from invoices where campaign=%1 order by id limit 20)"
                                          " or id in (select id from invoices where campaign=%2 order by id limit 20)")
                               .arg(m_Campaign)
                               .arg(m_Previous))
                .text(0);
        auto amount = [&](ZRDataSource& data) {
            const double value = byInvoices
                                     ? kovoAccCommonSQL::GetCommissionAmountForInvoices(data, brochure, invoices)
                                     : kovoAccCommonSQL::GetCommissionAmount(data, brochure, m_Campaign, orders);
            // Compared in whole cents, e.g. 12.3449 becomes 1234, so differences below a cent do
            // not count.
            return qRound64(value * 100);
        };
        const qint64 expected = amount(file());
        // A zero amount on the file would make the comparison trivial.
        QVERIFY(expected > 0);
        QCOMPARE(amount(*m_Server), expected);
        // The commission level is compared as an exact double.
        const double level = kovoAccCommonSQL::GetCommissionLevel(file(), m_Campaign, orders, true);
        QCOMPARE(kovoAccCommonSQL::GetCommissionLevel(*m_Server, m_Campaign, orders, true), level);
    }
};

QTEST_MAIN(PgServerQueriesTest)
#include "tst_pg_serverqueries.moc"
