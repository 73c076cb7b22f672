// The product search: what it searches for each kind of caller, what it
// hands over, and the typed filters it refuses.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "data/kovoOptions.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "products/ProductSearchTargets.h"
#include "products/ProductTexts.h"
#include "products/wSelectProduct.h"
#include "reports/CStyleGridSort.h"
#include "support/InvoiceFixtures.h"
#include "support/ProductFixtures.h"
#include "support/ui/AccessKeys.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QtTest>

using namespace ProductFixtures;

namespace {

// Records each AddProduct call as a (code, campaign) pair in call order.
// invoiceGetsCodesAndSpecialIds expects the campaign as its last two digits (m_Current % 100), and
// a special to arrive under its own id as the code.
struct InvoiceTarget : InvoiceProductTarget
{
    QList<QPair<qint64, int>> added;
    void AddProduct(qint64 code, int campaignNumber) override { added.append({code, campaignNumber}); }
};

// Joins each EditProduct call into one "code/campaign/brochure" string, so a test can compare
// every hand-over with a single list. The campaign arrives whole here, not as the two digits the
// grid shows.
struct EntryTarget : ProductEntryTarget
{
    QStringList calls;
    void EditProduct(const QString& code, const QString& campaign, const QString& brochure) override
    {
        calls << code + QLatin1Char('/') + campaign + QLatin1Char('/') + brochure;
    }
};

// Records AddToListTwo calls as "code/page/description/shade". The tests here only use it to route
// the search to the specials form and never read added.
struct SpecialTarget : SpecialListTarget
{
    QStringList added;
    void AddToListTwo(qint64 code, const QString& page, const QString& description, const QString& shade) override
    {
        added << QStringLiteral("%1/%2/%3/%4").arg(code).arg(page, description, shade);
    }
};

// Reads one column from top to bottom in display order. Rows count from 1 through RowCount
// inclusive, so an empty grid gives an empty list.
QStringList column(const wSelectProduct& search, int column)
{
    QStringList texts;
    for (int row = 1; row <= search.lbCurrent->RowCount(); ++row)
        texts << search.lbCurrent->CellText(row, column);
    return texts;
}

} // namespace

// init renews the data file and replaces the ScriptedEnvironment before each test; cleanup then
// fails the test if the environment recorded anything it did not expect.
class ProductSearchTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("search.kdf")};
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Campaign ids in the order the tests index them: at(11) is the current one, at(12) and last()
    // are the two ahead of it.
    QList<int> m_Campaigns;
    int m_Current = 0;
    int m_Previous = 0;

private slots:
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        // Fourteen campaigns; the third from the end is the current one.
        m_Campaigns = addCalendar(200801, 14);
        m_Current = m_Campaigns.at(11);
        m_Previous = m_Campaigns.at(10);
        // With 14 campaigns and index 11 current, two campaigns lie ahead of it, which the entry
        // form's window needs for its newest rows.
        QCOMPARE(kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource()), m_Current);
        // 1001 to 1003 exist in every campaign, so a code search gives one row per campaign in the
        // window. For example, 1001 for the invoice gives two campaign rows plus the special that
        // contains it.
        for (int campaign : m_Campaigns) {
            addProduct(1001, campaign, "KC", 6, "Lipstick", "Rose", 12.5);
            addProduct(1002, campaign, "KC", 7, "Lip Liner", "Plum", 8);
            addProduct(1003, campaign, "KC", 8, "Mascara 50% more", "Black", 15);
        }
        // 2001 is only under brochure WB. The KC search on page 7 in pageSevenFindsTheSpread must
        // leave it out, though it sits on page 7.
        addProduct(2001, m_Current, "WB", 7, "Vitamin C", "", 20);
        // The special bundles 1001 and 1002 of the current campaign. Its 20 appears in the price
        // column as "20.00%" and its "7" as its page.
        addSpecial(10000001, "Lip duo", "", 3, 20, "7", {{1001, m_Current}, {1002, m_Current}});
    }

    void cleanup()
    {
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // A brochure with no other filter gives no rows at all, not even the "No Products Found" row
    // that an empty description search shows.
    void brochureAloneSearchesNothing()
    {
        wSelectProduct search(*App::DataSource());
        search.eBrochure->setText("KC");
        search.FindProducts();
        QCOMPARE(search.lbCurrent->RowCount(), 0);
    }

    void pageSevenFindsTheSpread()
    {
        wSelectProduct search(*App::DataSource());
        InvoiceTarget invoice;
        search.mInvoiceWindow = &invoice;
        search.mCurrentCampaign = m_Current;
        search.mPreviousCampaign = m_Previous;
        search.ePage->setText("7");
        search.eBrochure->setText("KC");
        search.FindProducts();
        // Current and previous campaign, newest first; the special under KC
        // with its percentage and no code shown.
        QCOMPARE(column(search, wSelectProduct::ColPage), (QStringList{"7", "7", "6", "7", "6"}));
        QCOMPARE(column(search, wSelectProduct::ColDescription),
                 (QStringList{"Lip Liner", "Lip duo", "Lipstick", "Lip Liner", "Lipstick"}));
        // Row 2 is the special: its code cell stays empty and its price cell shows the percentage.
        QCOMPARE(search.lbCurrent->CellText(2, wSelectProduct::ColProdcode), QString());
        QCOMPARE(search.lbCurrent->CellText(2, wSelectProduct::ColPrice), QStringLiteral("20.00%"));
        // Campaign cells show only the last two digits of the campaign; row 4 starts the previous
        // campaign's rows.
        QCOMPARE(search.lbCurrent->CellText(2, wSelectProduct::ColCampaign), QString::number(m_Current % 100));
        QCOMPARE(search.lbCurrent->CellText(4, wSelectProduct::ColCampaign), QString::number(m_Previous % 100));
    }

    void campaignShowsItsLastTwoDigits()
    {
        wSelectProduct search(*App::DataSource());
        EntryTarget entry;
        search.mProductEntryWindow = &entry;
        // Showing the dialog and typing and clicking for real runs the search through the widget's
        // own input path instead of a direct FindProducts call.
        search.show();
        QTest::keyClicks(search.eProdcode, "1001");
        QTest::mouseClick(search.bFind, Qt::LeftButton);
        const QStringList camps = column(search, wSelectProduct::ColCampaign);
        // At least one campaign ends in 09, and every cell has two characters, so single-digit
        // numbers keep their leading zero.
        QVERIFY2(camps.contains(QStringLiteral("09")), qPrintable(camps.join(',')));
        for (const QString& camp : camps)
            QCOMPARE(camp.size(), 2);
    }

    void everyButtonHasItsOwnAccessKey()
    {
        wSelectProduct search(*App::DataSource());
        search.bAddProduct->show();
        // Faults is called twice, once for the check and again only to build the failure message.
        QVERIFY2(AccessKeys::Faults(&search).isEmpty(), qPrintable(AccessKeys::Faults(&search).join(QStringLiteral("; "))));
    }

    void campaignsAndSpecialsPerTarget_data()
    {
        QTest::addColumn<QString>("target");
        // rows is the expected RowCount for code 1001, and special says whether "Lip duo" is
        // listed.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("special");
        // Invoice: two campaigns and the special; entry form: nine
        // campaigns up to three ahead (all 12 up to the current one plus two
        // ahead = the newest nine), no special; specials form: one campaign.
        QTest::newRow("invoice") << "invoice" << 3 << true;
        QTest::newRow("entry form") << "entry" << 9 << false;
        QTest::newRow("specials form") << "special" << 1 << false;
    }

    // The same code search goes to one target per data row. Which target pointer is set decides
    // the campaign window and whether specials appear.
    void campaignsAndSpecialsPerTarget()
    {
        QFETCH(QString, target);
        QFETCH(int, rows);
        QFETCH(bool, special);
        InvoiceTarget invoice;
        EntryTarget entry;
        SpecialTarget specials;
        wSelectProduct search(*App::DataSource());
        search.eProdcode->setText("1001");
        if (target == "invoice") {
            search.mInvoiceWindow = &invoice;
        } else if (target == "entry") {
            search.mProductEntryWindow = &entry;
        } else {
            search.mProductEntrySpecialWindow = &specials;
            search.mCurrentCampaign = m_Current;
            // With current and previous set to the same campaign, the window holds one campaign,
            // so 1001 gives one row.
            search.mPreviousCampaign = m_Current; // the specials form searches its campaign alone
        }
        search.FindProducts();
        QCOMPARE(search.lbCurrent->RowCount(), rows);
        QCOMPARE(column(search, wSelectProduct::ColDescription).contains("Lip duo"), special);
        if (target == "entry") {
            // The nine newest campaigns up to three ahead of the current one: the two ahead and seven before.
            QCOMPARE(search.lbCurrent->CellTag(1, wSelectProduct::ColCampaign).toInt(), m_Campaigns.last());
            QCOMPARE(search.lbCurrent->CellTag(9, wSelectProduct::ColCampaign).toInt(), m_Campaigns.at(5));
        }
    }

    // "LIP" in capitals still matches Lipstick, Lip Liner and Lip duo. Two products in two
    // campaigns plus the special makes 5 rows, and selecting all of them hands over all 5.
    void invoiceGetsCodesAndSpecialIds()
    {
        InvoiceTarget invoice;
        wSelectProduct search(*App::DataSource());
        search.mInvoiceWindow = &invoice;
        search.mCurrentCampaign = m_Current;
        search.mPreviousCampaign = m_Previous;
        search.eDescription->setText("LIP");
        search.FindProducts();
        for (int row = 1; row <= search.lbCurrent->RowCount(); ++row)
            search.lbCurrent->SetSelected(row, true);
        search.bSelect->click();
        QVERIFY(!search.mHasCanceled);
        // Select hides the dialog and leaves mHasCanceled false.
        QVERIFY(search.isHidden());
        QVERIFY(invoice.added.contains(qMakePair(qint64(10000001), m_Current % 100)));
        QVERIFY(invoice.added.contains(qMakePair(qint64(1002), m_Previous % 100)));
        QCOMPARE(invoice.added.size(), 5);
    }

    void entryFormTakesTheFirstRow()
    {
        EntryTarget entry;
        wSelectProduct search(*App::DataSource());
        search.mProductEntryWindow = &entry;
        search.eDescription->setText("lip liner");
        search.FindProducts();
        search.lbCurrent->SetSelected(2, true);
        search.lbCurrent->SetSelected(3, true);
        search.AddProductsToInvoice();
        // Only one call is made although rows 2 and 3 are selected: row 2, which is campaign index
        // 12, one ahead of the current one, since row 1 is the newest.
        QCOMPARE(entry.calls, (QStringList{QStringLiteral("1002/%1/KC").arg(m_Campaigns.at(12))}));
        QVERIFY(!search.mHasCanceled);
    }

    void codeLongerThanItsDisplayIsHandedOverWhole()
    {
        // A six-digit code shown in a five-digit field is cut; the hand-over
        // uses the code itself.
        addProduct(123456, m_Current, "KC", 30, "Long code", "", 1);
        // With the length set to 5 after adding the product, the grid keeps the last five digits:
        // 123456 shows as "23456".
        kovoOptions::ProdcodeLength(*App::DataSource(), 5);
        EntryTarget entry;
        wSelectProduct search(*App::DataSource());
        search.mProductEntryWindow = &entry;
        search.eProdcode->setText("123456");
        search.FindProducts();
        QCOMPARE(search.lbCurrent->CellText(1, wSelectProduct::ColProdcode), QStringLiteral("23456"));
        search.lbCurrent->SetSelected(1, true);
        search.AddProductsToInvoice();
        // The hand-over carries the full code 123456 and the full current campaign, not the cut
        // display.
        QCOMPARE(entry.calls, (QStringList{QStringLiteral("123456/%1/KC").arg(m_Current)}));
    }

    void noProductsFoundHandsNothingOver()
    {
        EntryTarget entry;
        wSelectProduct search(*App::DataSource());
        search.mProductEntryWindow = &entry;
        search.eDescription->setText("nothing like this");
        search.FindProducts();
        // A failed search shows a single row holding the kNoProdFound text. Selecting it and
        // adding makes no EditProduct call and sets mHasCanceled.
        QCOMPARE(search.lbCurrent->RowCount(), 1);
        QCOMPARE(search.lbCurrent->CellText(1, wSelectProduct::ColDescription), ProductTexts::kNoProdFound);
        search.lbCurrent->SetSelected(1, true);
        search.AddProductsToInvoice();
        QVERIFY(entry.calls.isEmpty());
        QVERIFY(search.mHasCanceled);
    }

    void typedFiltersAreValues_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("rows");
        // A pasted page or code that is not a number searches nothing (the
        // "No Products Found" row); % in the words matches only itself.
        QTest::newRow("pasted page") << "7 or 1=1" << "" << "" << 1;
        // A code of "$1" is not a number and gives the not-found row.
        QTest::newRow("pasted code") << "" << "$1" << "" << 1;
        // "50%" matches only "Mascara 50% more", once in each of the invoice's two campaigns,
        // hence 2 rows.
        QTest::newRow("percent literal") << "" << "" << "50%" << 2;
        // If % acted as a wildcard, "5%more" would match "Mascara 50% more"; the expected single
        // row is the not-found row.
        QTest::newRow("percent wildcard") << "" << "" << "5%more" << 1;
        // An apostrophe in the words must still search, and here finds nothing.
        QTest::newRow("quote") << "" << "" << "o'brien" << 1;
    }

    void typedFiltersAreValues()
    {
        QFETCH(QString, page);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(int, rows);
        InvoiceTarget invoice;
        wSelectProduct search(*App::DataSource());
        search.mInvoiceWindow = &invoice;
        // Set as a paste would, past the key filters.
        search.ePage->setValidator(nullptr);
        search.eProdcode->setValidator(nullptr);
        search.ePage->setText(page);
        search.eProdcode->setText(code);
        search.eDescription->setText(description);
        search.FindProducts();
        QCOMPARE(search.lbCurrent->RowCount(), rows);
        // Only the one-row cases are checked for the not-found text; the two-row case has real
        // products.
        if (rows == 1)
            QCOMPARE(search.lbCurrent->CellText(1, wSelectProduct::ColDescription), ProductTexts::kNoProdFound);
    }

    void emptyDescriptionsSortLast()
    {
        InvoiceTarget invoice;
        wSelectProduct search(*App::DataSource());
        search.mInvoiceWindow = &invoice;
        addProduct(3001, m_Current, "KC", 40, "", "Blue", 1);
        addProduct(3002, m_Current, "KC", 41, "Zinc cream", "", 1);
        addProduct(3003, m_Current, "KC", 40, "Aloe gel", "", 1);
        search.ePage->setText("40");
        // Page 40 also brings in 3002 from page 41, giving three rows, one of them with an empty
        // description.
        search.FindProducts();
        search.lbCurrent->OnColumnHeaderMouseClick(wSelectProduct::ColDescription);
        // The first click sorts descriptions A to Z, and the empty description goes last.
        QCOMPARE(column(search, wSelectProduct::ColDescription), (QStringList{"Aloe gel", "Zinc cream", ""}));
        search.lbCurrent->OnColumnHeaderMouseClick(wSelectProduct::ColDescription);
        // The second click reverses the order, yet the empty description still stays last.
        QCOMPARE(column(search, wSelectProduct::ColDescription), (QStringList{"Zinc cream", "Aloe gel", ""}));
        search.lbCurrent->OnColumnHeaderMouseClick(wSelectProduct::ColProdcode);
        // Codes show as five digits with leading zeros, so 3002 appears as "03002".
        QCOMPARE(column(search, wSelectProduct::ColProdcode).first(), QStringLiteral("03002"));
    }

    void menuBarAndCancel()
    {
        wSelectProduct search(*App::DataSource());
        // The menu bar is looked up by its object name and must exist.
        QMenuBar* bar = search.findChild<QMenuBar*>("pSelectProdMenu");
        QVERIFY(bar);
        search.ePage->setText("7");
        // mHasCanceled is cleared first, so the check after the click proves Cancel set it.
        search.mHasCanceled = false;
        search.bCancel->click();
        QVERIFY(search.mHasCanceled);
        search.ePage->setText("7");
        // Commands::Run dispatches a named command to the dialog: EntryNextPage moves page 7 to 8,
        // and EntryClearSearch empties the page field.
        QVERIFY(Commands::Run(&search, "EntryNextPage"));
        QCOMPARE(search.ePage->text(), QStringLiteral("8"));
        QVERIFY(Commands::Run(&search, "EntryClearSearch"));
        QCOMPARE(search.ePage->text(), QString());
    }
};

// QTEST_MAIN starts the application and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(ProductSearchTest)
#include "tst_productsearch.moc"
