// The campaign and brochure exchange files: real encrypted files written and
// read through the exchange windows and their App entries.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/ExchangeWindow.h"
#include "campaigns/CampaignExchange.h"
#include "campaigns/wCampaignExchange.h"
#include "campaigns/wCampaignList.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "products/BrochureExchange.h"
#include "products/wProductExchange.h"
#include "products/wProducts.h"
#include "support/ExchangeFixtures.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <sys/resource.h>

using ExchangeFixtures::craftFile;
using ExchangeFixtures::dump;
using ExchangeFixtures::dumpFile;
using ExchangeFixtures::readFile;
using InvoiceFixtures::addCampaign;
using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

namespace {

// The fixed order keeps dumps comparable row by row across export, change and import. The modified
// column is included so the import tests can see whether it is kept.
const QString kProducts = QStringLiteral(
    "select prodcode,campaign,brochure,page,description,shade,price,modified from products "
    "order by campaign,brochure,prodcode");
// The whole specials row is compared, so any column an import alters or drops shows up.
const QString kSpecials = QStringLiteral("select * from specials order by id");
// The order matches the export checks: by special, then list number, then product.
const QString kItems = QStringLiteral(
    "select code,listno,prodcode,campaign,price from specialitems order by code,listno,prodcode");

// Runs pending deleteLater requests now, so windows closed in cleanup are destroyed before the
// next test starts rather than at some later event loop pass.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns the first visible top-level window of type W that is not closing, or nullptr. Skipping
// closing windows lets `!openWindow<W>()` confirm that a window shut itself after an export or
// import.
template <class W>
W* openWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(widget); window && window->isVisible() && !window->isClosing())
            return window;
    return nullptr;
}

// Matches column 1 against the campaign label, for example "2026-18" or "2007-14-1", and checks
// column 0 of the first match.
void tick(ExchangeWindow* window, const QString& campaign)
{
    QTreeWidget* list = window->lbeCampaigns;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(1) == campaign) {
            list->topLevelItem(i)->setCheckState(0, Qt::Checked);
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only; the calling test goes on to its
    // next check.
    QFAIL(qPrintable(QStringLiteral("no row ") + campaign));
}

// Gives the column 1 labels in display order, so a test can compare exactly which campaigns the
// window offers.
QStringList listed(ExchangeWindow* window)
{
    QStringList rows;
    for (int i = 0; i < window->lbeCampaigns->topLevelItemCount(); ++i)
        rows << window->lbeCampaigns->topLevelItem(i)->text(1);
    return rows;
}

// The page is derived from the code, for example 1234 % 40 + 1 = 35. The modified stamp is fixed
// so imports can be shown to keep it.
void addProduct(int code, int campaign, const QString& brochure, const QString& description,
                double price = 9.95, const QString& shade = QStringLiteral("Red"))
{
    // Text values pass through EscapeString so quotes such as "Rose's" or "O'Hara" stay part of
    // the value. Numbers go in unquoted. The two-string arg fills %5 and %6 together before %7
    // takes the price.
    execute(QStringLiteral("insert into products (prodcode,campaign,brochure,page,description,shade,price,modified) "
                           "values (%1,%2,'%3',%4,'%5','%6',%7,'2024-01-02 10:00:00')")
                .arg(code)
                .arg(campaign)
                .arg(brochure)
                .arg(code % 40 + 1)
                .arg(ZRDataSource::EscapeString(description), ZRDataSource::EscapeString(shade))
                .arg(price));
}

// A special of the standard catalogue with items of list one (and two).
void addSpecial(qint64 id, const QString& description, const QList<int>& listOne, int campaign,
                const QList<int>& listTwo = {})
{
    // All option columns get fixed values; only the id and description vary. No price is given to
    // the items below, so their price column stays null, which the round trip checks as `<null>`.
    execute(QStringLiteral("insert into specials (id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,"
                           "priceoption,price,pagestart,pageend,description,shade) values "
                           "(%1,2,1,1,1,1,3,15,'4,10','5,11','%2','')")
                .arg(id)
                .arg(ZRDataSource::EscapeString(description)));
    // List one items are stored with listno 1 and list two items with listno 2. Every item uses
    // the same campaign.
    for (int code : listOne)
        execute(QStringLiteral("insert into specialitems (code,listno,prodcode,campaign) values (%1,1,%2,%3)")
                    .arg(id)
                    .arg(code)
                    .arg(campaign));
    for (int code : listTwo)
        execute(QStringLiteral("insert into specialitems (code,listno,prodcode,campaign) values (%1,2,%2,%3)")
                    .arg(id)
                    .arg(code)
                    .arg(campaign));
}

// The statements of a brochure file of the given version; rows as SQL values.
QStringList brochureFile(int version, const QStringList& products, const QStringList& specials = {},
                         const QStringList& items = {})
{
    // Builds the three export tables and sets user_version to the file version, which imports
    // read: versions 1 and 2 are accepted and 3 is refused as too new. specialitemsexport carries
    // an extra leading id column.
    QStringList sql = {
        QStringLiteral("create table productsexport (prodcode integer, brochure text, campaign integer, page integer, "
                       "description text, shade text, price real)"),
        QStringLiteral("create table specialsexport (id integer, buyvalue real, buyoption integer, listoneoption "
                       "integer, salevalue real, salelistoption integer, priceoption integer, price real, "
                       "pagestart text, pageend text, description text, shade text)"),
        QStringLiteral("create table specialitemsexport (id integer, code integer, listno integer, prodcode "
                       "integer, campaign integer, price real)"),
        QStringLiteral("pragma user_version=%1").arg(version)};
    // Rows are pasted in as raw SQL, so callers can place nulls, text in numeric columns or odd
    // values. SQLite's loose column typing stores them as given.
    for (const QString& row : products)
        sql << QStringLiteral("insert into productsexport values (") + row + QLatin1Char(')');
    for (const QString& row : specials)
        sql << QStringLiteral("insert into specialsexport values (") + row + QLatin1Char(')');
    for (const QString& row : items)
        sql << QStringLiteral("insert into specialitemsexport values (") + row + QLatin1Char(')');
    return sql;
}

} // namespace

class ExchangeTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("exchange.kdf")};
    // Recreated in init and dropped in cleanup, so queued file names, recorded messages and the
    // option key never carry over from one test to the next.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Replacing the QTemporaryDir in init destroys the previous one, which removes its folder and
    // everything written there.
    std::unique_ptr<QTemporaryDir> m_Dir;

    QString path(const QString& name) const { return m_Dir->filePath(name); }

    // Exports through the window, as the user does.
    template <class W>
    void exportThroughWindow(const char* command, const QStringList& campaigns, const QString& file,
                             const QString& brochure = QString())
    {
        // The command must open a window of type W, and every campaign passed in must be listed,
        // or tick fails. The export button must be enabled once the boxes are ticked.
        QVERIFY(Commands::Run(nullptr, QString::fromLatin1(command)));
        W* window = openWindow<W>();
        QVERIFY(window);
        // The cast is null for the campaign window, so a brochure choice applies only to product
        // exports.
        if (auto* products = qobject_cast<wProductExchange*>(window); products && !brochure.isEmpty())
            products->meBrochureOptions->setCurrentText(brochure);
        for (const QString& campaign : campaigns)
            tick(window, campaign);
        QVERIFY(window->beExport->isEnabled());
        // Queued before the click so the save prompt the export raises gets this path. The
        // proposed name is checked separately through proposedSaveNames.
        m_Env->saveFileNames << file;
        QTest::mouseClick(window->beExport, Qt::LeftButton);
        // A successful export shows no message at all; any message that does appear is printed
        // with the failure.
        QVERIFY2(m_Env->messages.isEmpty(), qPrintable(m_Env->messages.join(',')));
        // The window closes itself after a successful export.
        QVERIFY(!openWindow<W>());
    }

    // Imports through the desktop's hand-over of a document, as the user does.
    template <class W>
    void importDocument(const QString& file)
    {
        // Goes through OpenDocument, as a file handed over by the desktop would, rather than the
        // import command.
        m_File.app().OpenDocument(file);
        W* window = openWindow<W>();
        QVERIFY(window);
        // The window must open on page 1 of pInOut, the import side, with the import button
        // enabled, before it is clicked.
        QCOMPARE(window->pInOut->currentIndex(), 1);
        QVERIFY(window->biImport->isEnabled());
        QTest::mouseClick(window->biImport, Qt::LeftButton);
        // A finished import closes the window. Callers check the message and the tables
        // themselves.
        QVERIFY(!openWindow<W>());
    }

private slots:
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        m_Dir = std::make_unique<QTemporaryDir>();
    }

    // Windows are closed and their deletions run before the check, so any prompt raised while
    // closing also lands in `unexpected` and fails the test.
    void cleanup()
    {
        QApplication::closeAllWindows();
        processDeletes();
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // --- Campaign exchange

    void campaignExportWritesTheTickedOrders()
    {
        // Campaign 200714 has two orders. Labels join the year, the campaign number and the order
        // number: 200714 order 2 is "2007-14-2".
        addCampaign(200714, 1, QDate(2007, 9, 20), QDate(2007, 10, 2));
        addCampaign(200714, 2, QDate(2007, 9, 27), QDate(2007, 10, 9));
        addCampaign(200715, 1, QDate(2007, 10, 11), QDate(2007, 10, 23));
        // Thirty days after today keeps this order in the future whatever day the run happens. It
        // is listed as "2099-01-1".
        const QDate ahead = QDate::currentDate().addDays(30);
        addCampaign(209901, 1, ahead, ahead.addDays(12));

        // Normally only the orders still ahead are offered; with Option all.
        QVERIFY(Commands::Run(nullptr, "FileExportCampaigns"));
        QCOMPARE(listed(openWindow<wCampaignExchange>()), QStringList{"2099-01-1"});
        // Export stays disabled while nothing is ticked.
        QVERIFY(!openWindow<wCampaignExchange>()->beExport->isEnabled());
        // The first window is closed so that the next openWindow call finds the one opened by the
        // export command.
        openWindow<wCampaignExchange>()->close();
        m_Env->optionKey = true;

        const QString file = path("two.kdc");
        exportThroughWindow<wCampaignExchange>("FileExportCampaigns", {"2007-14-1", "2007-14-2"}, file);
        QCOMPARE(m_Env->proposedSaveNames.last().section('/', -1), QStringLiteral("KovoCampaigns.kdc"));
        // dump and dumpFile join each row's columns with '|'. Only the two ticked orders are
        // written, and 209901 is left out.
        QCOMPARE(dumpFile(file, EncryptionKeys::CampaignFileKey(),
                          "select id,ordernumber,orderby,delivery from campaignexport order by ordernumber"),
                 (QStringList{"200714|1|2007-09-20|2007-10-02", "200714|2|2007-09-27|2007-10-09"}));
        // Encrypted with the campaign key, not the data file's.
        QVERIFY(!readFile(file, EncryptionKeys::DataFileKey(), "select count(*) from campaignexport"));
        // No file with the .part suffix is left beside the finished export.
        QVERIFY(!QFile::exists(file + ".part"));
    }

    // The file updates 200714 order 1 with new dates and adds 200715. The calendar's own 200713,
    // absent from the file, must survive the import.
    void campaignImportReplacesDatesAndAddsOrders()
    {
        const QString file = path("calendar.kdc");
        craftFile(file, EncryptionKeys::CampaignFileKey(),
                  {"create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)",
                   "insert into campaignexport values (200714,1,'2007-09-21','2007-10-03')",
                   "insert into campaignexport values (200715,1,'2007-10-11','2007-10-23')"});
        addCampaign(200714, 1, QDate(2007, 9, 20), QDate(2007, 10, 2));
        addCampaign(200713, 1, QDate(2007, 9, 1), QDate(2007, 9, 12));

        m_File.app().OpenDocument(file);
        wCampaignExchange* window = openWindow<wCampaignExchange>();
        QVERIFY(window);
        // The window shows the bare file name and, before import, the labels of every order in the
        // file.
        QCOMPARE(window->stiFileName->text(), QStringLiteral("calendar.kdc"));
        QCOMPARE(window->stiInfo->text(),
                 QStringLiteral("Contains the following campaigns - \n2007-14-1\n2007-15-1"));
        QTest::mouseClick(window->biImport, Qt::LeftButton);
        QCOMPARE(m_Env->messages, QStringList{"2 campaigns imported."});
        QVERIFY(!openWindow<wCampaignExchange>());

        const QStringList expected = {"200713|1|2007-09-01|2007-09-12", "200714|1|2007-09-21|2007-10-03",
                                      "200715|1|2007-10-11|2007-10-23"};
        const QString calendar = "select id,ordernumber,orderby,delivery from campaigns order by id,ordernumber";
        QCOMPARE(dump(calendar), expected);

        // Again: nothing changes.
        importDocument<wCampaignExchange>(file);
        QCOMPARE(dump(calendar), expected);
    }

    // Thirty years of two orders a campaign is more orders than the engine
    // takes conditions in one expression.
    void campaignRoundTripChangesNothing_data()
    {
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("orders");
        QTest::newRow("twenty campaigns") << 1 << 1;
        // One year of 20 campaigns with one order each gives 20 rows. Thirty years of 18 campaigns
        // with two orders each gives 30 × 18 × 2 = 1080 rows.
        QTest::newRow("thirty years") << 30 << 2;
    }

    void campaignRoundTripChangesNothing()
    {
        QFETCH(int, years);
        QFETCH(int, orders);
        // Ids are year × 100 + number. For example, year 0, number 3 gives 200003, starting
        // 2000-01-01 + 60 days = 2000-03-01, so order 1 is due 2000-03-10 and delivered
        // 2000-03-22.
        const int perYear = years == 1 ? 20 : 18;
        QStringList rows;
        for (int year = 0; year < years; ++year) {
            for (int number = 1; number <= perYear; ++number) {
                const QDate start = QDate(2000 + year, 1, 1).addDays(number * 20);
                for (int order = 1; order <= orders; ++order)
                    rows << QStringLiteral("(%1,%2,'%3','%4')")
                                .arg((2000 + year) * 100 + number)
                                .arg(order)
                                .arg(start.addDays(order * 9).toString(Qt::ISODate),
                                     start.addDays(order * 9 + 12).toString(Qt::ISODate));
            }
        }
        // All rows go in as one multi-row insert, so setup does not depend on the code under test.
        execute("insert into campaigns (id,ordernumber,orderby,delivery) values " + rows.join(','));
        const QString calendar = "select id,ordernumber,orderby,delivery from campaigns order by id,ordernumber";
        const QStringList before = dump(calendar);
        // Passing true lists every order, not just those ahead. The size check shows one entry per
        // row.
        QList<CampaignExchange::CampaignOrder> all = CampaignExchange::ListCampaigns(*App::DataSource(), true);
        QCOMPARE(all.size(), rows.size());
        const QString file = path("all.kdc");
        // Export and import are called directly, without windows. The calendar after the round
        // trip must equal the snapshot taken before it.
        QCOMPARE(CampaignExchange::ExportFile(*App::DataSource(), file, all), ExchangeFile::Result::Done);
        QCOMPARE(dumpFile(file, EncryptionKeys::CampaignFileKey(), "select count(*) from campaignexport"),
                 QStringList{QString::number(rows.size())});
        QCOMPARE(CampaignExchange::ImportFile(*App::DataSource(), file), ExchangeFile::Result::Done);
        QCOMPARE(dump(calendar), before);
    }

    void badCampaignFilesChangeNothing_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("campaignKey");
        const QString table = "create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)";
        const QString good = "insert into campaignexport values (200716,1,'2007-11-01','2007-11-12')";
        // Every bad row follows one good row, so the fault sits on row 2. The first case uses a
        // brochure-keyed file, and "no table" lacks campaignexport altogether.
        QTest::newRow("brochure key") << QStringList{table, good} << false;
        QTest::newRow("no table") << QStringList{"create table other (a)"} << true;
        QTest::newRow("null id") << QStringList{table, good, "insert into campaignexport values (null,1,'2007-11-01','2007-11-12')"} << true;
        QTest::newRow("text id") << QStringList{table, good, "insert into campaignexport values ('abc',1,'2007-11-01','2007-11-12')"} << true;
        // Id 200700 is campaign number 00 of 2007; "order 0" gives a zero order number.
        QTest::newRow("campaign 0") << QStringList{table, good, "insert into campaignexport values (200700,1,'2007-11-01','2007-11-12')"} << true;
        QTest::newRow("order 0") << QStringList{table, good, "insert into campaignexport values (200717,0,'2007-11-01','2007-11-12')"} << true;
        QTest::newRow("bad date") << QStringList{table, good, "insert into campaignexport values (200717,1,'1/11/2007','2007-11-12')"} << true;
        // A date that carries SQL of its own is not a date.
        QTest::newRow("crafted date")
            << QStringList{table, good,
                           "insert into campaignexport values (200717,1,'2007-11-01'','''');delete from customers;--',"
                           "'2007-11-12')"}
            << true;
    }

    void badCampaignFilesChangeNothing()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, campaignKey);
        // The one customer lets the check at the end show that no statement from the file reached
        // other tables.
        InvoiceFixtures::addCustomer("Ann Lee");
        addCampaign(200716, 1, QDate(2007, 10, 30), QDate(2007, 11, 10));
        const QString calendar = "select id,ordernumber,orderby,delivery from campaigns order by id,ordernumber";
        const QStringList before = dump(calendar);
        const QString file = path("bad.kdc");
        craftFile(file, campaignKey ? EncryptionKeys::CampaignFileKey() : EncryptionKeys::BrochureFileKey(),
                  statements);

        // Some faults stop the file at opening and others only at the import click, so the window
        // is clicked only if it opened.
        m_File.app().ImportCampaigns(file);
        if (wCampaignExchange* window = openWindow<wCampaignExchange>())
            QTest::mouseClick(window->biImport, Qt::LeftButton);
        // The message names the row and its fault when there is one.
        QCOMPARE(m_Env->warnings.size(), 1);
        QVERIFY(m_Env->warnings.first().startsWith(wCampaignExchange::kBadFile));
        // "Row 2" appears exactly when the file has a bad row after the good one. Files that are
        // refused as a whole name no row.
        QCOMPARE(m_Env->warnings.first().contains("Row 2"), statements.size() > 2);
        QVERIFY(!openWindow<wCampaignExchange>());
        QCOMPARE(dump(calendar), before);
        QCOMPARE(scalar("select count(*) from customers").toInt(), 1);
        // Nothing is left attached.
        QVERIFY(App::DataSource()->SQLSelect("select count(*) from campaigns"));
        QVERIFY(!App::DataSource()->SQLSelect("select count(*) from expfile.campaignexport"));
    }

    void notAnExchangeFileIsRefused_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("renamed CSV") << QStringLiteral("\"2007-14\",\"1\"\n\"2007-15\",\"1\"\n");
        // An empty file is refused the same way as a renamed CSV.
        QTest::newRow("empty") << QString();
    }

    void notAnExchangeFileIsRefused()
    {
        QFETCH(QString, content);
        const QString file = path("calendar.kdc");
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(content.toUtf8());
        csv.close();
        // The refusal comes as a single message on opening, with no window, and not as a warning.
        m_File.app().OpenDocument(file);
        QCOMPARE(m_Env->messages, QStringList{wCampaignExchange::kBadFile});
        QVERIFY(!openWindow<wCampaignExchange>());
        // The size is unchanged, so refusing the file did not write into it. An empty file stays
        // at zero bytes.
        QCOMPARE(QFileInfo(file).size(), qint64(content.toUtf8().size()));

        // A file that is not there is not made by the attempt.
        m_Env->messages.clear();
        // A missing path given to the product import is refused with the product window's message
        // and is not created.
        m_File.app().ImportProducts(path("missing.kdb"));
        QCOMPARE(m_Env->messages, QStringList{wProductExchange::kBadFile});
        QVERIFY(!QFile::exists(path("missing.kdb")));
    }

    // --- Brochure exchange

    void brochureRoundTripKeepsEveryValue()
    {
        // The quotes, the '|' and the odd shade test escaping in both directions. Product 2002 of
        // campaign 202610 stays outside the exported campaigns.
        addProduct(1234, 202618, "KC", "Rose's \"Velvet\" Lipstick|Matte", 12.95, "O'Hara");
        addProduct(1235, 202618, "KC", "Night Cream", 24.5);
        addProduct(1236, 202618, "WB", "Vitamin C", 8);
        addProduct(2001, 202701, "KC", "Body Wash", 6.49);
        addProduct(2002, 202610, "KC", "Old Soap", 3);
        // Special 10000001 has two list-one items and one list-two item, all of campaign 202618.
        // Special 10000002 belongs only to 202610.
        addSpecial(10000001, "Buy 2 get 1 for 15% off - Mum's pick", {1234, 1235}, 202618, {2001});
        addSpecial(10000002, "Older", {2002}, 202610);
        const QStringList products = dump(kProducts);
        const QStringList specials = dump(kSpecials);
        const QStringList items = dump(kItems);
        // The first item row by code, list number and product is 10000001|1|1234|202618. Its price
        // column is null.
        QVERIFY(items.first().endsWith("<null>")); // items keep no price

        m_Env->optionKey = true;
        const QString file = path("brochures.kdb");
        exportThroughWindow<wProductExchange>("FileExportProducts", {"2026-18", "2027-01"}, file);
        QCOMPARE(m_Env->proposedSaveNames.last().section('/', -1), QStringLiteral("KovoProducts.kdb"));
        const QByteArray key = EncryptionKeys::BrochureFileKey();
        // Exports are written as version 2.
        QCOMPARE(dumpFile(file, key, "pragma user_version"), QStringList{"2"});
        // Four products: the three of 202618 and the one of 202701. 2002 of 202610 is not written.
        QCOMPARE(dumpFile(file, key, "select count(*) from productsexport"), QStringList{"4"});
        // One row per item of the special in the chosen campaigns.
        QCOMPARE(dumpFile(file, key, "select id,description from specialsexport"),
                 (QStringList(3, "10000001|Buy 2 get 1 for 15% off - Mum's pick")));
        // The list-two item is written with list number 2, and item prices stay null in the file.
        QCOMPARE(dumpFile(file, key, "select code,listno,prodcode,campaign,price from specialitemsexport "
                                     "order by listno,prodcode"),
                 (QStringList{"10000001|1|1234|202618|<null>", "10000001|1|1235|202618|<null>",
                              "10000001|2|2001|202618|<null>"}));

        // Changed here, then imported back: every value as before.
        execute("update products set page=99,description='Changed',shade=null,price=1");
        execute("update specials set description='Changed',price=0 where id=10000001");
        execute("delete from specialitems where code=10000001 and listno=2");
        importDocument<wProductExchange>(file);
        // Three special rows in the file count as one special in the message.
        QCOMPARE(m_Env->messages, QStringList{"4 products of brochures 2026-18, 2027-01 and 1 special imported."});
        const QStringList untouched = {"2002|202610|KC|99|Changed|<null>|1|2024-01-02 10:00:00"};
        QStringList expected = products;
        // Index 0 is product 2002, since kProducts sorts by campaign and 202610 is the lowest. It
        // keeps its changed values because the file has no row for it.
        expected.replace(0, untouched.first());
        QCOMPARE(dump(kProducts), expected);
        QCOMPARE(dump(kSpecials), specials);
        QCOMPARE(dump(kItems), items);
    }

    // The open lists show what an import brought, without being asked.
    void openListsShowTheImport()
    {
        addCampaign(200714, 1, QDate(2007, 9, 20), QDate(2007, 10, 2));
        m_File.app().ShowCampaignList();
        // The campaign list window is kept open, with one row, while the import runs.
        auto* campaigns = m_File.app().m_CampaignList->findChild<QTreeWidget*>(QStringLiteral("lbCampaign"));
        QCOMPARE(campaigns->topLevelItemCount(), 1);
        const QString calendar = path("calendar.kdc");
        craftFile(calendar, EncryptionKeys::CampaignFileKey(),
                  {"create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)",
                   "insert into campaignexport values (200715,1,'2007-10-11','2007-10-23')"});
        importDocument<wCampaignExchange>(calendar);
        // The already open list now shows the imported campaign, without being refreshed by the
        // test.
        QCOMPARE(campaigns->topLevelItemCount(), 2);

        addProduct(1234, 202617, "KC", "Old Name", 12.95);
        wProducts* products = m_File.app().ShowProducts();
        // Before the import, the products window's campaign combo has no 202618.
        QCOMPARE(products->mCampaign->findData(202618), -1);
        const QString brochure = path("new.kdb");
        craftFile(brochure, EncryptionKeys::BrochureFileKey(),
                  brochureFile(1, {"1240,'KC',202618,8,'Added',null,2"}));
        importDocument<wProductExchange>(brochure);
        // After the import, the combo holds 202618 and has it selected.
        QCOMPARE(products->mCampaign->currentData().toInt(), 202618);
    }

    void importKeepsTheModifiedDateAndAddsProducts()
    {
        const QString file = path("new.kdb");
        craftFile(file, EncryptionKeys::BrochureFileKey(),
                  brochureFile(1, {"1234,'KC',202618,7,'New Name','Pink',13.5", "1240,'KC',202618,8,'Added',null,2"}));
        addProduct(1234, 202618, "KC", "Old Name", 12.95);
        importDocument<wProductExchange>(file);
        QCOMPARE(m_Env->messages, QStringList{"2 products of brochure 2026-18 imported."});
        // Product 1234 takes every value from the file but keeps its modified stamp. The new
        // product 1240 gets a null stamp.
        QCOMPARE(dump(kProducts), (QStringList{"1234|202618|KC|7|New Name|Pink|13.5|2024-01-02 10:00:00",
                                               "1240|202618|KC|8|Added|<null>|2|<null>"}));
    }

    void wellBeingExportHasNoSpecials()
    {
        addProduct(1234, 202618, "KC", "Lipstick");
        addProduct(1236, 202618, "WB", "Vitamin C");
        addSpecial(10000001, "Deal", {1234}, 202618);
        m_Env->optionKey = true;
        const QString file = path("wb.kdb");
        // Choosing "Well Being" limits the export to WB products, so KC product 1234 is left out.
        exportThroughWindow<wProductExchange>("FileExportProducts", {"2026-18"}, file, "Well Being");
        const QByteArray key = EncryptionKeys::BrochureFileKey();
        QCOMPARE(dumpFile(file, key, "select prodcode,brochure from productsexport"), QStringList{"1236|WB"});
        // Campaign 202618 has a special, yet no special or item row is written for this brochure.
        QCOMPARE(dumpFile(file, key, "select count(*) from specialsexport"), QStringList{"0"});
        QCOMPARE(dumpFile(file, key, "select count(*) from specialitemsexport"), QStringList{"0"});
    }

    void specialWithThreeItemsImportsThreeItems()
    {
        const QString file = path("special.kdb");
        craftFile(file, EncryptionKeys::BrochureFileKey(),
                  brochureFile(2, {"1234,'KC',202618,4,'Lipstick','Red',9.95"},
                               {"10000005,2,1,1,1,1,3,15,'4','5','Trio',''", "10000005,2,1,1,1,1,3,15,'4','5','Trio',''",
                                "10000005,2,1,1,1,1,3,15,'4','5','Trio',''"},
                               {"1,10000005,1,1234,202618,null", "2,10000005,1,1235,202618,null",
                                "3,10000005,2,1236,202618,4.5"}));
        // The special is there already, with an item the file no longer has.
        addSpecial(10000005, "Old Trio", {999}, 202617);
        importDocument<wProductExchange>(file);
        QCOMPARE(m_Env->messages, QStringList{"1 product of brochure 2026-18 and 1 special imported."});
        QCOMPARE(dump("select id,description,price,priceoption from specials"),
                 QStringList{"10000005|Trio|15|3"});
        // The items become exactly the three in the file; the old item 999 of 202617 is gone. The
        // file's item price 4.5 is kept.
        QCOMPARE(dump(kItems), (QStringList{"10000005|1|1234|202618|<null>", "10000005|1|1235|202618|<null>",
                                            "10000005|2|1236|202618|4.5"}));
    }

    void laterVersionImportsNothing()
    {
        const QString file = path("v3.kdb");
        craftFile(file, EncryptionKeys::BrochureFileKey(), brochureFile(3, {"1234,'KC',202618,4,'Lipstick','Red',9.95"}));
        importDocument<wProductExchange>(file);
        // A version 3 file imports nothing and shows only kTooNew.
        QCOMPARE(m_Env->messages, QStringList{ExchangeWindow::kTooNew});
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
    }

    void craftedTextIsStoredAsText()
    {
        const QString file = path("crafted.kdb");
        const QString crafted = "x',0); delete from customers; insert into products (prodcode) values (7); --";
        craftFile(file, EncryptionKeys::BrochureFileKey(),
                  brochureFile(2, {"1234,'KC',202618,4,'" + QString(crafted).replace("'", "''") + "','Red',9.95"},
                               {"10000001,1,1,1,1,1,1,1,'1','2','" + QString(crafted).replace("'", "''") + "',''"},
                               {"1,10000001,1,1234,202618,null"}));
        InvoiceFixtures::addCustomer("Ann Lee");
        importDocument<wProductExchange>(file);
        QCOMPARE(m_Env->messages, QStringList{"1 product of brochure 2026-18 and 1 special imported."});
        // No statement inside the text ran: the customer is still there, and no product 7 exists.
        QCOMPARE(scalar("select count(*) from customers").toInt(), 1);
        QCOMPARE(dump("select prodcode from products"), QStringList{"1234"});
        // The special's description reads back as exactly the crafted text.
        QCOMPARE(scalar("select description from specials").toString(), crafted);
    }

    void badBrochureFilesChangeNothing_data()
    {
        QTest::addColumn<QStringList>("statements");
        const QString product = "1234,'KC',202618,4,'Lipstick','Red',9.95";
        const QString special = "10000001,1,1,1,1,1,1,1,'1','2','Deal',''";
        // In each case one good product row comes first. A file holding any bad row must leave
        // that good row unimported as well.
        QTest::newRow("code 0") << brochureFile(1, {product, "0,'KC',202618,4,'A','B',1"});
        // Code 1000000 has seven digits, while 1234 passes.
        QTest::newRow("code too long") << brochureFile(1, {product, "1000000,'KC',202618,4,'A','B',1"});
        QTest::newRow("null campaign") << brochureFile(1, {product, "1235,'KC',null,4,'A','B',1"});
        QTest::newRow("no brochure") << brochureFile(1, {product, "1235,null,202618,4,'A','B',1"});
        QTest::newRow("text price") << brochureFile(1, {product, "1235,'KC',202618,4,'A','B','$1'"});
        // From here on the files are version 2 with specials. Items must name a special in the
        // file, use list number 1 or 2, and carry a numeric product code.
        QTest::newRow("special id") << brochureFile(2, {product}, {"999999,1,1,1,1,1,1,1,'1','2','Deal',''"});
        QTest::newRow("listno 3") << brochureFile(2, {product}, {special}, {"1,10000001,3,1234,202618,null"});
        QTest::newRow("item of no special") << brochureFile(2, {product}, {special}, {"1,10000002,1,1234,202618,null"});
        QTest::newRow("item code") << brochureFile(2, {product}, {special}, {"1,10000001,1,'x',202618,null"});
        QTest::newRow("no products table") << QStringList{"create table specialsexport (id)", "pragma user_version=2"};
    }

    void badBrochureFilesChangeNothing()
    {
        QFETCH(QStringList, statements);
        const QString file = path("bad.kdb");
        craftFile(file, EncryptionKeys::BrochureFileKey(), statements);
        // Called directly, without a window. BadFile must come with all three tables still empty.
        QCOMPARE(BrochureExchange::ImportFile(*App::DataSource(), file), ExchangeFile::Result::BadFile);
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
        QCOMPARE(scalar("select count(*) from specials").toInt(), 0);
        QCOMPARE(scalar("select count(*) from specialitems").toInt(), 0);
    }

    void wrongKeyIsABadFile()
    {
        const QString file = path("campaigns.kdb");
        // A brochure file encrypted with the campaign key is refused on opening, with no window.
        craftFile(file, EncryptionKeys::CampaignFileKey(), brochureFile(1, {"1234,'KC',202618,4,'Lipstick','Red',9.95"}));
        m_File.app().OpenDocument(file);
        QCOMPARE(m_Env->messages, QStringList{wProductExchange::kBadFile});
        QVERIFY(!openWindow<wProductExchange>());
    }

    void failedImportWritesNothing()
    {
        const QString file = path("refused.kdb");
        craftFile(file, EncryptionKeys::BrochureFileKey(),
                  brochureFile(2, {"1234,'KC',202618,4,'Lipstick','Red',9.95", "1235,'KC',202618,4,'Gloss','Red',9.95"},
                               {"10000001,1,1,1,1,1,1,1,'1','2','Deal',''"}, {"1,10000001,1,999,202618,null"}));
        // The engine refuses the last write: the products go too.
        execute("create trigger refuse before insert on specialitems when new.prodcode=999 "
                "begin select raise(abort,'refused'); end");
        importDocument<wProductExchange>(file);
        // Products written before the refused item are gone too, and only kImportError is shown.
        QCOMPARE(m_Env->messages, QStringList{ExchangeWindow::kImportError});
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
        QCOMPARE(scalar("select count(*) from specials").toInt(), 0);
        // The connection still answers queries after the aborted import.
        QVERIFY(App::DataSource()->SQLSelect("select count(*) from products"));
    }

    void theDataFileIsNeverATarget()
    {
        addProduct(1234, 202618, "KC", "Lipstick");
        m_Env->optionKey = true;
        const QString dataFile = App::DataSource()->DatabaseName();
        const qint64 size = QFileInfo(dataFile).size();
        QVERIFY(Commands::Run(nullptr, "FileExportProducts"));
        wProductExchange* window = openWindow<wProductExchange>();
        tick(window, "2026-18");
        // The data file's own path is given as the save target.
        m_Env->saveFileNames << dataFile;
        QTest::mouseClick(window->beExport, Qt::LeftButton);
        QCOMPARE(m_Env->messages, QStringList{ExchangeWindow::kDataFileRefused});
        // After the refusal the window stays open with export still enabled, so another name can
        // be chosen.
        QVERIFY(openWindow<wProductExchange>());
        QVERIFY(window->beExport->isEnabled());
        // The data file keeps its size, and its product row is still there.
        QCOMPARE(QFileInfo(dataFile).size(), size);
        QCOMPARE(scalar("select count(*) from products").toInt(), 1);
    }

    void failedExportLeavesNoFile()
    {
        addProduct(1234, 202618, "KC", "Lipstick");
        // A folder stands where the file would go: nothing can be put there.
        const QString target = path("taken.kdb");
        // A directory at the target path makes writing the file impossible.
        QVERIFY(QDir().mkpath(target));
        // An empty brochure argument is passed for this direct call. The folder survives, and no
        // .part file is left.
        QCOMPARE(BrochureExchange::ExportFile(*App::DataSource(), target, {202618}, QString()),
                 ExchangeFile::Result::Failed);
        QVERIFY(QFileInfo(target).isDir());
        QVERIFY(!QFile::exists(target + ".part"));

        // A folder that is not there: the file cannot be made.
        QCOMPARE(BrochureExchange::ExportFile(*App::DataSource(), path("none/x.kdb"), {202618}, QString()),
                 ExchangeFile::Result::CannotCreate);
        QVERIFY(!QFile::exists(path("none/x.kdb.part")));
        // No expfile schema is left attached after the failure.
        QVERIFY(!App::DataSource()->SQLSelect("select count(*) from expfile.productsexport"));
    }

    void brochureRowsTheEntryFormRefusesRefuseTheFile_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("reason");
        QTest::newRow("negative price")
            << "1235,'KC',202618,4,'Gloss','Red',-2.5"
            << "Row 2 (product 1235 of campaign 2026-18): the price -2.5 is below zero.";
        QTest::newRow("negative page")
            << "1235,'KC',202618,-3,'Gloss','Red',2.5"
            << "Row 2 (product 1235 of campaign 2026-18): the page -3 is not a page number from 0 to 99999.";
        QTest::newRow("unknown brochure")
            << "1235,'XY',202618,4,'Gloss','Red',2.5"
            << "Row 2 (product 1235 of campaign 2026-18): the brochure \"XY\" is not one of KC, WB, CL, RD.";
    }

    void brochureRowsTheEntryFormRefusesRefuseTheFile()
    {
        QFETCH(QString, row);
        QFETCH(QString, reason);
        const QString file = path("refused.kdb");
        craftFile(file, EncryptionKeys::BrochureFileKey(),
                  brochureFile(1, {"1234,'KC',202618,4,'Lipstick','Red',9.95", row}));
        m_File.app().OpenDocument(file);
        wProductExchange* window = openWindow<wProductExchange>();
        QVERIFY(window);
        QTest::mouseClick(window->biImport, Qt::LeftButton);
        // The warning is kBadFile, a blank line, then the reason for the first refused row.
        QCOMPARE(m_Env->warnings, QStringList{wProductExchange::kBadFile + "\n\n" + reason});
        QVERIFY(!openWindow<wProductExchange>());
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
    }

    void importsSayWhatTheyImported()
    {
        const QString brochure = path("brochure.kdb");
        craftFile(brochure, EncryptionKeys::BrochureFileKey(),
                  brochureFile(1, {"1234,'KC',202617,4,'Lipstick','Red',9.95", "1235,'kc',202617,5,'Gloss',null,4",
                                   "1236,'WB',202617,null,'Soap',null,null"}));
        importDocument<wProductExchange>(brochure);
        QCOMPARE(m_Env->messages, QStringList{"3 products of brochure 2026-17 imported."});
        // The brochure code as the entry form keeps it.
        QCOMPARE(scalar("select brochure from products where prodcode=1235").toString(), QStringLiteral("KC"));

        m_Env->messages.clear();
        const QString calendar = path("calendar.kdc");
        craftFile(calendar, EncryptionKeys::CampaignFileKey(),
                  {"create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)",
                   "insert into campaignexport values (200714,1,'2007-09-21','2007-10-03')",
                   "insert into campaignexport values (200714,2,'2007-09-28','2007-10-10')"});
        importDocument<wCampaignExchange>(calendar);
        // Two orders of campaign 200714 are reported as 2 campaigns.
        QCOMPARE(m_Env->messages, QStringList{"2 campaigns imported."});
    }

    void oversizedCampaignFileIsRefusedQuickly_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("reason");
        // A file far over the limit is refused without being read. One just over it is refused
        // with the limit named.
        QTest::newRow("100,000 rows") << 100000 << "It was not read.";
        QTest::newRow("5,001 rows") << 5001 << "The file holds more than 5,000 campaign rows.";
    }

    void oversizedCampaignFileIsRefusedQuickly()
    {
        QFETCH(int, rows);
        QFETCH(QString, reason);
        const QString file = path("huge.kdc");
        craftFile(file, EncryptionKeys::CampaignFileKey(),
                  {"create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)",
                   QStringLiteral("insert into campaignexport with recursive n(x) as (select 0 union all "
                                  "select x+1 from n where x<%1) select 200001+x%99,1+x/99%999,"
                                  "'2007-11-01','2007-11-12' from n")
                       .arg(rows - 1)});
        // Confirms the file really holds the intended number of rows before it is opened.
        QCOMPARE(dumpFile(file, EncryptionKeys::CampaignFileKey(), "select count(*) from campaignexport"),
                 QStringList{QString::number(rows)});

        // getrusage is sampled around the opening. ru_maxrss is the peak resident size, so the
        // difference bounds how far the peak grew.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer timer;
        timer.start();
        m_File.app().OpenDocument(file);
        const qint64 elapsed = timer.elapsed();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);

        QCOMPARE(m_Env->warnings.size(), 1);
        QVERIFY2(m_Env->warnings.first().startsWith(wCampaignExchange::kBadFile + "\n\n"),
                 qPrintable(m_Env->warnings.first()));
        QVERIFY2(m_Env->warnings.first().endsWith(reason), qPrintable(m_Env->warnings.first()));
        QVERIFY(!openWindow<wCampaignExchange>());
        // The refusal must come within one second of opening the file.
        QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
        // Where ru_maxrss is counted in kilobytes, as on Linux, this bound is 100 MiB.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 100 * 1024, qPrintable(QString::number(after.ru_maxrss)));
        QCOMPARE(scalar("select count(*) from campaigns").toInt(), 0);
    }

    void campaignRowsTheCalendarRefusesRefuseTheFile()
    {
        const QString file = path("undelivered.kdc");
        craftFile(file, EncryptionKeys::CampaignFileKey(),
                  {"create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)",
                   "insert into campaignexport values (200714,1,'2007-09-21','2007-10-03')",
                   "insert into campaignexport values (200715,1,'2007-10-11',null)"});
        QString note;
        // The note receives the reason for the first refused row. The good first row is not
        // written either.
        QCOMPARE(CampaignExchange::ImportFile(*App::DataSource(), file, {}, &note), ExchangeFile::Result::BadFile);
        QCOMPARE(note, QStringLiteral("Row 2 (campaign 2007-15-1): the delivery date is not a date."));
        QCOMPARE(scalar("select count(*) from campaigns").toInt(), 0);
    }

    void importWithoutAFileAsksForOne()
    {
        const QString file = path("calendar.kdc");
        craftFile(file, EncryptionKeys::CampaignFileKey(),
                  {"create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)",
                   "insert into campaignexport values (200715,1,'2007-10-11','2007-10-23')"});
        // Queued so the open prompt raised by the import command without a file is answered.
        m_Env->openFileNames << file;
        QVERIFY(Commands::Run(nullptr, "FileImportCampaigns"));
        wCampaignExchange* window = openWindow<wCampaignExchange>();
        QVERIFY(window);
        // The chosen file is shown as an absolute path.
        QCOMPARE(window->eiPath->text(), QFileInfo(file).absoluteFilePath());
        QTest::mouseClick(window->biImport, Qt::LeftButton);
        QCOMPARE(scalar("select count(*) from campaigns").toInt(), 1);

        // Cancelling the choice closes the window again.
        QVERIFY(Commands::Run(nullptr, "FileImportProducts"));
        QVERIFY(!openWindow<wProductExchange>());
        // That unanswered prompt is recorded once in `unexpected`. It is cleared so the check in
        // cleanup passes.
        QCOMPARE(m_Env->unexpected.size(), 1);
        m_Env->unexpected.clear();
    }
};

QTEST_MAIN(ExchangeTest)
#include "tst_exchange.moc"
