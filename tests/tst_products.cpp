// The product list, the product entry form and the bulk entry form on a
// real data file: what they list, what they store and what they refuse.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "data/MoneyInput.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "platform/StyleGrid.h"
#include "products/wProductEntry.h"
#include "products/wProductEntryBulk.h"
#include "products/wProductHistory.h"
#include "products/wProducts.h"
#include "products/wSelectProduct.h"
#include "reports/CStyleGridSort.h"
#include "support/InvoiceFixtures.h"
#include "support/ProductFixtures.h"
#include "support/ui/AccessKeys.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ProductFixtures;
using InvoiceFixtures::scalar;

namespace {

// Collects one column's texts from row 1 to the last row. The column is given by the list's own
// column constants.
QStringList column(const StyleGrid* grid, int column)
{
    QStringList texts;
    for (int row = 1; row <= grid->RowCount(); ++row)
        texts << grid->CellText(row, column);
    return texts;
}

// Delivers pending deferred deletes, so forms scheduled for deletion are really gone before a
// QPointer to them is checked.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads one column of one product row, found by code, campaign and brochure, as text. All four
// values are spliced into the SQL, so the brochure must hold no quote.
QString stored(qint64 code, int campaign, const QString& brochure, const QString& columnName)
{
    return scalar(QStringLiteral("select %1 from products where prodcode=%2 and campaign=%3 and brochure='%4'")
                      .arg(columnName)
                      .arg(code)
                      .arg(campaign)
                      .arg(brochure))
        .toString();
}

} // namespace

class ProductsTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("products.kdf")};
    // Made in init and dropped in cleanup after checking that nothing unexpected was asked of it.
    std::unique_ptr<ScriptedEnvironment> m_Env;

    // A product list on the given campaign (0: All) with the filters.
    std::unique_ptr<wProducts> listOf(int campaign, const QString& page = QString(), const QString& code = QString(),
                                      const QString& words = QString())
    {
        // The list is bound to App::DataSource, passed by address.
        auto list = std::make_unique<wProducts>(&App::DataSource);
        // The unique_ptr owns the list. Deleting on close would let cleanup's closeAllWindows
        // destroy it a second time.
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        list->ePage->setText(page);
        list->eProdcode->setText(code);
        list->eDescription->setText(words);
        // The campaign menu is searched by item data. The caller's comment gives 0 as All, and a
        // campaign missing from the menu gives index -1.
        list->mCampaign->setCurrentIndex(list->mCampaign->findData(campaign));
        // Rebuilds the rows after all the filters are set, so the result does not depend on which
        // field change refreshed last.
        list->UpdateProductList();
        return list;
    }

private slots:
    void initTestCase()
    {
        // Money is shown and read with this locale, as in "$1,234.50". Tests that switch locale
        // set it back to this one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        QApplication::closeAllWindows();
        processDeletes();
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // --- Product list

    void listFilters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("descriptions");
        // A page filter brings its pair of pages: 7 lists pages 6 and 7, and 8 lists 8 and 9.
        QTest::newRow("page 7: 6 and 7") << "7" << "" << "" << QStringList{"Blush", "Eye pencil"};
        QTest::newRow("page 8: 8 and 9") << "8" << "" << "" << QStringList{"Kid's brush", "Lash curler"};
        // With a code given, the page 7 filter no longer applies and only product 1004 is listed.
        QTest::newRow("a code ignores the page") << "7" << "1004" << "" << QStringList{"Kid's brush"};
        QTest::newRow("quote in the words") << "" << "" << "kid's" << QStringList{"Kid's brush"};
        // "ROSE" finds the shade "Rose", so the words search the shade without regard to case.
        QTest::newRow("shade words") << "" << "" << "ROSE" << QStringList{"Blush"};
        // Page text that is not a plain number must list nothing, not every row.
        QTest::newRow("pasted page") << "7 or 1=1" << "" << "" << QStringList{};
    }

    void listFilters()
    {
        QFETCH(QString, page);
        QFETCH(QString, code);
        QFETCH(QString, words);
        QFETCH(QStringList, descriptions);
        addProduct(1001, 200801, "KC", 6, "Blush", "Rose");
        addProduct(1002, 200801, "KC", 7, "Eye pencil", "Black");
        addProduct(1003, 200801, "KC", 8, "Lash curler", "");
        addProduct(1004, 200801, "KC", 9, "Kid's brush", "");
        addProduct(1005, 200801, "KC", 10, "Nail file", "");
        auto list = listOf(200801, page, code, words);
        // Nothing is sold in this test, so "only sold" must be off for any row to show.
        list->cOnlySold->setChecked(false);
        // With the validator removed, the raw page text, pasted text included, reaches the filter.
        // It is set again because the validator may already have refused it in listOf.
        list->ePage->setValidator(nullptr);
        list->ePage->setText(page);
        list->UpdateProductList();
        QCOMPARE(column(list->lbProducts, wProducts::ColDescription), descriptions);
    }

    void listCellsAndTotals()
    {
        addCalendar(200801, 3);
        // Page 999 is shown as an empty cell, as the page column check below expects.
        addProduct(1001, 200801, "KC", 999, "Cotton pads", "", 0.5);
        addProduct(1002, 200801, "KC", 4, "Bath oil", "", 1234.5);
        addProduct(1002, 200802, "KC", 5, "Bath oil", "", 1234.5);
        // Zinc is in brochure WB and never sold, so it is absent while "only sold" is on.
        addProduct(1003, 200801, "WB", 4, "Zinc", "", 3);
        // A special over eleven products, sold on one line of 3.
        QList<SpecialItem> items;
        for (int i = 0; i < 11; ++i) {
            addProduct(2000 + i, 200801, "KC", 12, QStringLiteral("Shadow %1").arg(i), "", 5);
            items.append({2000 + i, 200801});
        }
        // Special 10000001 is a percentage special at 20, shown as "20.00%" on page 12.
        addSpecial(10000001, "Eye set", "", 3, 20, "12", items);
        addSoldLine(10000001, 200801, 3, "KC", 10000001);
        addSoldLine(1002, 200801, 2);
        addSoldLine(1002, 200802, 5);
        addSoldLine(1001, 200801, 1);

        auto list = listOf(200801);
        QVERIFY(list->cOnlySold->isChecked());
        QCOMPARE(column(list->lbProducts, wProducts::ColDescription),
                 (QStringList{"Bath oil", "Cotton pads", "Eye set"}));
        QCOMPARE(column(list->lbProducts, wProducts::ColPage), (QStringList{"4", "", "12"}));
        QCOMPARE(column(list->lbProducts, wProducts::ColPrice), (QStringList{"$1,234.50", "$0.50", "20.00%"}));
        // The special counts its one line once, not once per item.
        QCOMPARE(column(list->lbProducts, wProducts::ColQty), (QStringList{"2", "1", "3"}));
        // Codes are padded to five digits; a special shows no code.
        QCOMPARE(column(list->lbProducts, wProducts::ColCode), (QStringList{"01002", "01001", ""}));
        // 2 + 1 + 3 = 6, counting only the 200801 lines; the 5 sold in 200802 is not included.
        QCOMPARE(list->stQtyTotal->text(), QStringLiteral("6"));
        QCOMPARE(list->stProdCount->text(), QStringLiteral("0-3"));

        // "Products" leaves the specials out; unticking shows the unsold too.
        list->mProdSpecChoice->setCurrentIndex(1);
        QCOMPARE(list->lbProducts->RowCount(), 2);
        list->cOnlySold->click();
        // 14 = Cotton pads, Bath oil, Zinc and the eleven shadows. The 200802 Bath oil row is in
        // another campaign, and the special is still excluded.
        QCOMPARE(list->lbProducts->RowCount(), 14);

        // All campaigns: sold only, one row per product over the campaigns.
        list->mCampaign->setCurrentIndex(0);
        QVERIFY(list->cOnlySold->isChecked());
        QCOMPARE(column(list->lbProducts, wProducts::ColDescription), (QStringList{"Bath oil", "Cotton pads"}));
        // Bath oil's 7 is 2 in 200801 plus 5 in 200802, summed into one row.
        QCOMPARE(column(list->lbProducts, wProducts::ColQty), (QStringList{"7", "1"}));
        QCOMPARE(column(list->lbProducts, wProducts::ColPage), (QStringList{"", ""}));
        // Under All, page and price are left blank.
        QCOMPARE(column(list->lbProducts, wProducts::ColPrice), (QStringList{"", ""}));

        // No rows: the quantity is empty.
        list->eDescription->setText("nothing of the kind");
        list->UpdateProductList();
        QCOMPARE(list->lbProducts->RowCount(), 0);
        // The total is empty text, not "0", when nothing is listed.
        QCOMPARE(list->stQtyTotal->text(), QString());
    }

    void campaignMenuWithoutProducts()
    {
        addCalendar(200801, 3);
        // The list is opened on the current campaign.
        auto list = listOf(kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource()));
        // With no products at all, the menu still holds All and the current campaign, and the
        // current campaign is selected.
        QCOMPARE(list->mCampaign->count(), 2);
        QCOMPARE(list->mCampaign->itemText(0), QStringLiteral("All"));
        QCOMPARE(list->mCampaign->currentIndex(), 1);
        QCOMPARE(list->lbProducts->RowCount(), 0);
    }

    void rowActionsUseTheCodeItself()
    {
        // Codes longer than the shown length are cut on screen; history and
        // editing take the code from the row.
        addProduct(123456, 200801, "KC", 3, "Long code", "", 2);
        // 10000001 % 1000000 is 1, so this is product 1, whose five shown digits match the
        // special's low digits.
        addProduct(10000001 % 1000000, 200801, "KC", 3, "Short code", "", 2);
        // A special containing product 123456, so the special has a row of its own.
        addSpecial(10000001, "Special", "", 1, 5, "3", {{123456, 200801}});
        // The App's own list: the App opens the entry form it asks for.
        QPointer<wProducts> list = m_File.app().ShowProducts();
        list->mCampaign->setCurrentIndex(list->mCampaign->findData(200801));
        // The click unticks "only sold"; nothing here is sold.
        list->cOnlySold->click();
        // 123456 shows its last five digits, "23456", product 1 shows "00001", and the special
        // shows nothing.
        QCOMPARE(column(list->lbProducts, wProducts::ColCode), (QStringList{"23456", "00001", ""}));
        // History stays off until a row is selected.
        QVERIFY(!list->bHistory->isEnabled());
        for (int row = 1; row <= 3; ++row)
            list->lbProducts->SetSelected(row, true);
        QVERIFY(list->bHistory->isEnabled());
        // The selection yields the full codes, not the shown text: 123456, 1 and the special's
        // 10000001.
        QCOMPARE(list->SelectedCodes(), (QList<qint64>{123456, 1, 10000001}));
        list->bHistory->click();
        // History is found as the one visible top-level wProductHistory, since clicking the button
        // returns nothing.
        wProductHistory* history = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<wProductHistory*>(widget); window && window->isVisible())
                history = window;
        QVERIFY(history);

        list->lbProducts->DeselectAll();
        list->lbProducts->SetSelected(1, true);
        // Editing takes the single selected row, 123456.
        list->EditProduct();
        wProductEntry* entry = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<wProductEntry*>(widget); form && form->isVisible())
                entry = form;
        QVERIFY(entry);
        QCOMPARE(entry->eProdcode->text(), QStringLiteral("123456"));
        QCOMPARE(entry->eDescription->text(), QStringLiteral("Long code"));
        // A product loaded from the list is marked as an update of an existing row.
        QVERIFY(entry->UpdatingOld);
        m_File.app().CloseProducts();
    }

    void exportReadsBack()
    {
        // A description holding double quotes, to check CSV quoting.
        addProduct(1001, 200801, "KC", 4, "Say \"cheese\" mask", "Clay", 3);
        auto list = listOf(200801);
        // Unticks "only sold" so the unsold product is exported.
        list->cOnlySold->click();
        QTemporaryDir dir;
        const QString path = dir.filePath("Products.csv");
        m_Env->saveFileNames.enqueue(path);
        QVERIFY(Commands::Run(list.get(), "FileExportReport"));
        QCOMPARE(m_Env->proposedSaveNames.last(), QStringLiteral("Products.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Fields are brochure, page, padded code, description, shade, price and an empty last
        // field. Each double quote inside a field is doubled.
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(),
                 QStringLiteral("\"KC\",\"4\",\"01001\",\"Say \"\"cheese\"\" mask\",\"Clay\",\"$3.00\",\"\""));
    }

    // --- Product entry

    void autoFillReachesTwelveBack_data()
    {
        // The product is always stored in KC; only the form's brochure changes.
        QTest::addColumn<QString>("brochure");
        QTest::addColumn<int>("back");
        QTest::addColumn<bool>("filled");
        // Typed under KC, a product 11 campaigns back still fills the form but one 13 back does
        // not. Typed under CL, one back fills and two back does not.
        QTest::newRow("11 back") << "KC" << 11 << true;
        QTest::newRow("13 back") << "KC" << 13 << false;
        QTest::newRow("CL 1 back") << "CL" << 1 << true;
        QTest::newRow("CL 2 back") << "CL" << 2 << false;
    }

    void autoFillReachesTwelveBack()
    {
        QFETCH(QString, brochure);
        QFETCH(int, back);
        QFETCH(bool, filled);
        // Sixteen campaigns from 200801. The form sits on the last one (index 15), and the product
        // sits `back` entries before it.
        const QList<int> calendar = addCalendar(200801, 16);
        const int form = calendar.at(15);
        addProduct(4321, calendar.at(15 - back), "KC", 3, "Rose balm", "Pink", 1234.5);
        wProductEntry entry(*App::DataSource());
        entry.show();
        // A campaign id splits into a year (id / 100) and a campaign number (id % 100).
        entry.eYear->setText(QString::number(form / 100));
        entry.eCampaign->setText(QString::number(form % 100));
        entry.eBrochure->setText(brochure);
        // Typed key by key so that the code field's edit handling runs the lookup; setText alone
        // is not used.
        QTest::keyClicks(entry.eProdcode, "04321");
        QCOMPARE(entry.eDescription->text(), filled ? QStringLiteral("Rose balm") : QString());
        QCOMPARE(entry.ePrice->text(), filled ? QStringLiteral("1,234.50") : QString());
        // mCampaignFound holds the campaign the fields came from, 0 when none was found.
        QCOMPARE(entry.mCampaignFound, filled ? calendar.at(15 - back) : 0);
        // The product comes from an earlier campaign, so the "this campaign" mark stays hidden.
        QVERIFY(!entry.stThisCampaign->isVisible());
    }

    void bulkSimilarCarriesTheTypedFields()
    {
        wProductEntry entry(*App::DataSource());
        entry.show();
        // The form starts on the current campaign: each field typed over.
        const auto typeOver = [](QLineEdit* field, const char* text) {
            // Selecting first makes the typing replace the current-campaign text instead of adding
            // to it.
            field->selectAll();
            QTest::keyClicks(field, text);
        };
        typeOver(entry.eYear, "2008");
        typeOver(entry.eCampaign, "5");
        typeOver(entry.ePage, "12");
        // Made before the click, so a signal sent while the bulk form opens would count too.
        // Exactly one is expected once it closes.
        QSignalSpy closed(&m_File.app(), &App::openWindowsChanged);
        QTest::mouseClick(entry.bBulkLoad, Qt::LeftButton);
        // Found among the top-level widgets because the click returns nothing.
        QPointer<wProductEntryBulk> bulk;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<wProductEntryBulk*>(widget); form && form->isVisible())
                bulk = form;
        QVERIFY(bulk);
        QCOMPARE(bulk->eYear->text(), QStringLiteral("2008"));
        QCOMPARE(bulk->eCampaign->text(), QStringLiteral("5"));
        // The brochure carries over whatever the entry form held.
        QCOMPARE(bulk->eBrochure->text(), entry.eBrochure->text());
        QCOMPARE(bulk->ePage->text(), QStringLiteral("12"));
        // Its close is told to the App like any entry form's.
        bulk->close();
        QCOMPARE(closed.count(), 1);
    }

    void autoFillOffStillMarksThisCampaign()
    {
        addProduct(4321, 200805, "KC", 3, "Rose balm", "Pink", 2);
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        entry.eProdcode->setFocus();
        QTest::keyClick(entry.eProdcode, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(!entry.allowAutoFill);
        QVERIFY(entry.stShowAutoFill->isVisible());
        QTest::keyClicks(entry.eProdcode, "04321");
        // With autofill off, typing an existing code fills nothing.
        QCOMPARE(entry.eDescription->text(), QString());
        QVERIFY(entry.stThisCampaign->isVisible());
        // Because the code already exists in campaign 5, the mark still shows "in-5".
        QCOMPARE(entry.stThisCampaign->text(), QStringLiteral("in-5"));
    }

    void savingUpdatesOrInserts()
    {
        addProduct(4321, 200805, "KC", 3, "Rose balm", "Pink", 2);
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        entry.ePage->setText("7");
        // Typed so the lookup finds the existing 200805 row, making this save an update.
        QTest::keyClicks(entry.eProdcode, "04321");
        entry.ePrice->setText("1,234.50");
        QVERIFY(entry.SaveProduct());
        // Exactly one row: the existing product was updated, not inserted again.
        QCOMPARE(productRows(4321, 200805, "KC"), 1);
        // "1,234.50" is read as 1234.5 under en_AU.
        QCOMPARE(stored(4321, 200805, "KC", "price").toDouble(), 1234.5);
        QCOMPARE(stored(4321, 200805, "KC", "page"), QStringLiteral("7"));
        // The save also stamps the modified column.
        QVERIFY(!stored(4321, 200805, "KC", "modified").isEmpty());
        // Cleared for the next one; campaign, brochure and page stay.
        QCOMPARE(entry.eProdcode->text(), QString());
        QCOMPARE(entry.eDescription->text(), QString());
        QCOMPARE(entry.ePage->text(), QStringLiteral("7"));

        entry.eProdcode->setText("777");
        // Quotes and a percent sign must be stored as typed.
        entry.eDescription->setText("O'Brien's \"best\" 50% soap");
        // ".5" with no leading zero is read as 0.5.
        entry.ePrice->setText(".5");
        QVERIFY(entry.SaveProduct());
        QCOMPARE(stored(777, 200805, "KC", "description"), QStringLiteral("O'Brien's \"best\" 50% soap"));
        QCOMPARE(stored(777, 200805, "KC", "price").toDouble(), 0.5);
    }

    void aRefusedSaveKeepsTheProduct()
    {
        // The engine refuses the write: the user is told and keeps what she typed.
        InvoiceFixtures::execute("create trigger refuse before insert on products begin select raise(abort,'full'); end");
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        entry.ePage->setText("3");
        entry.eProdcode->setText("4321");
        entry.eDescription->setText("Rose balm");
        entry.ePrice->setText("2");
        // SaveProduct returns false, the user gets one message, and the typed code and description
        // stay in place.
        QVERIFY(!entry.SaveProduct());
        QCOMPARE(m_Env->messages.size(), 1);
        QCOMPARE(entry.eProdcode->text(), QStringLiteral("4321"));
        QCOMPARE(entry.eDescription->text(), QStringLiteral("Rose balm"));
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
    }

    void amountsReadWithTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // `value` is checked only when `ok` is true.
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << "en_AU" << "1,234.50" << true << 1234.5;
        QTest::newRow("dollar sign") << "en_AU" << "$1,234.50" << true << 1234.5;
        QTest::newRow("no leading zero") << "en_AU" << ".5" << true << 0.5;
        // Under de_DE, "1234.5" is still read with a point as the decimal mark.
        QTest::newRow("plain in a comma locale") << "de_DE" << "1234.5" << true << 1234.5;
        QTest::newRow("decimal comma") << "de_DE" << "1.234,50" << true << 1234.5;
        // Text with words after the amount is refused, as is an exponent or empty text.
        QTest::newRow("pasted text") << "en_AU" << "$1 or 1=1" << false << 0.0;
        QTest::newRow("exponent") << "en_AU" << "1e3" << false << 0.0;
        QTest::newRow("empty") << "en_AU" << "" << false << 0.0;
    }

    void amountsReadWithTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        double read = 0;
        const bool parsed = MoneyInput::Parse(text, &read);
        // The locale is set back before the checks, because a failing QCOMPARE returns at once and
        // would leave de_DE for the next test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        QCOMPARE(parsed, ok);
        if (ok)
            QCOMPARE(read, value);
    }

    void opensOnTheCurrentCampaign_data()
    {
        QTest::addColumn<bool>("products");
        QTest::newRow("newer products") << true;
        QTest::newRow("no products") << false;
    }

    void opensOnTheCurrentCampaign()
    {
        QFETCH(bool, products);
        const QList<int> calendar = addCalendar(200801, 6);
        const int current = kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource());
        // The calendar reaches past the current campaign, so "newest" and "current" differ.
        QVERIFY(current != calendar.last());
        if (products)
            addProduct(4321, calendar.last(), "KC", 3, "Rose balm", "Pink", 2);
        wProductEntry entry(*App::DataSource());
        entry.show();
        QCOMPARE(entry.eYear->text(), QString::number(current / 100));
        QCOMPARE(entry.eCampaign->text(), QString::number(current % 100));
    }

    // A product typed as the user types it, under the user's locale, and
    // saved with Return (Save is the form's default button).
    void aTypedPriceIsSavedWithReturn_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("price");
        QTest::newRow("whole") << "en_AU" << "12" << "12" << 12.0;
        QTest::newRow("one decimal") << "en_AU" << "12.5" << "12.5" << 12.5;
        QTest::newRow("cents") << "en_AU" << "12.50" << "12.50" << 12.5;
        QTest::newRow("grouped") << "en_AU" << "1,234.50" << "1,234.50" << 1234.5;
        QTest::newRow("dollar sign") << "en_AU" << "$3" << "$3" << 3.0;
        // The price field drops what it does not accept as it is typed: letters and ';' leave
        // "12", and the minus leaves "4". The dollar sign and, under de_DE, a point are kept.
        QTest::newRow("letters refused") << "en_AU" << "1x2;" << "12" << 12.0;
        QTest::newRow("minus refused") << "en_AU" << "-4" << "4" << 4.0;
        QTest::newRow("decimal comma") << "de_DE" << "12,50" << "12,50" << 12.5;
        QTest::newRow("comma grouped") << "de_DE" << "1.234,50" << "1.234,50" << 1234.5;
        QTest::newRow("point in a comma locale") << "de_DE" << "12.5" << "12.5" << 12.5;
    }

    void aTypedPriceIsSavedWithReturn()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, price);
        QLocale::setDefault(QLocale(locale));
        // Restores en_AU on every way out of the test, failed checks included.
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); });
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.activateWindow();
        // Key events go to the active window, so Return can reach the form's default button.
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        // selectAll first, so the typing replaces the text of the campaign the form opened on.
        entry.eYear->selectAll();
        QTest::keyClicks(entry.eYear, "2008");
        entry.eCampaign->selectAll();
        QTest::keyClicks(entry.eCampaign, "5");
        QTest::keyClicks(entry.ePage, "3");
        QTest::keyClicks(entry.eProdcode, "55501");
        QTest::keyClicks(entry.eDescription, "Rose balm");
        QTest::keyClicks(entry.ePrice, typed);
        QCOMPARE(entry.ePrice->text(), shown);
        QVERIFY(entry.bSave->isEnabled());
        // Return in the price field triggers Save.
        QTest::keyClick(entry.ePrice, Qt::Key_Return);
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(productRows(55501, 200805, "KC"), 1);
        QCOMPARE(stored(55501, 200805, "KC", "price").toDouble(), price);
        // Cleared for the next product.
        QCOMPARE(entry.eProdcode->text(), QString());
        // After the save, focus goes back to the code for the next product.
        QCOMPARE(entry.focusWidget(), entry.eProdcode);
    }

    // Another program (on a server) changed the product the form showed:
    // the save stores nothing, the real message says so, the form shows the
    // product as it is now, and the next save goes through.
    void aProductChangedElsewhereIsNotOverwritten()
    {
        // Sixteen campaigns from 200801, so 200805 lies inside the calendar.
        addCalendar(200801, 16);
        addProduct(4321, 200805, "KC", 3, "Rose balm", "Pink", 2);
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        QTest::keyClicks(entry.ePage, "3");
        QTest::keyClicks(entry.eProdcode, "04321");
        QCOMPARE(entry.eDescription->text(), QStringLiteral("Rose balm"));
        // A found code fills the form and moves focus on to the price.
        QCOMPARE(entry.focusWidget(), entry.ePrice);
        QTest::keyClicks(entry.ePrice, "2.75");

        // Changes the row behind the form's back, as another program would.
        InvoiceFixtures::execute("update products set description='Rose lip balm', price=3 where prodcode=4321");
        // With the scripted environment gone, the real message box appears. DialogKeys presses
        // Return in it and records its text.
        m_Env.reset(); // the desktop's own message box
        {
            DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Return}});
            QTest::keyClick(entry.ePrice, Qt::Key_Return);
            // QTRY_VERIFY keeps processing events until the box has been answered.
            QTRY_VERIFY(keys.done());
            QVERIFY2(keys.unanswered.isEmpty(), qPrintable(keys.unanswered.join(QLatin1Char('\n'))));
            QCOMPARE(keys.texts.size(), 1);
            QVERIFY2(keys.texts.first().startsWith(QStringLiteral("This product was changed elsewhere")),
                     qPrintable(keys.texts.first()));
        }
        // A new environment is made before the remaining checks, so cleanup still has one to check
        // and reset.
        m_Env = std::make_unique<ScriptedEnvironment>();
        // The save stored nothing: the price is the other program's 3, not 2.75.
        QCOMPARE(stored(4321, 200805, "KC", "price").toDouble(), 3.0);
        QCOMPARE(entry.eDescription->text(), QStringLiteral("Rose lip balm"));
        // The form reloads the row as it stands now; the price shows as "3.00".
        QCOMPARE(entry.ePrice->text(), QStringLiteral("3.00"));

        // The message box took activation, so the form is activated again before typing.
        entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        entry.ePrice->setFocus();
        entry.ePrice->selectAll();
        QTest::keyClicks(entry.ePrice, "2.75");
        QTest::keyClick(entry.ePrice, Qt::Key_Return);
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(stored(4321, 200805, "KC", "price").toDouble(), 2.75);
        // The second save keeps the description written elsewhere and stores the new price.
        QCOMPARE(stored(4321, 200805, "KC", "description"), QStringLiteral("Rose lip balm"));
    }

    // Return on an incomplete product names what is missing, in the real
    // message box, and saves nothing.
    void returnNamesTheMissingPrice()
    {
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        QTest::keyClicks(entry.ePage, "3");
        QTest::keyClicks(entry.eProdcode, "55501");
        QTest::keyClicks(entry.eDescription, "Rose balm");
        QTest::keyClicks(entry.ePrice, "abc");
        // The price field refuses the letters, leaving it empty.
        QCOMPARE(entry.ePrice->text(), QString());
        m_Env.reset(); // the desktop's own message box
        QString shown;
        // QTest::keyClick blocks until the modal box closes. A zero-delay timer runs inside the
        // box's own loop, reads its text and presses Return. A failed QVERIFY here only leaves the
        // lambda.
        QTimer::singleShot(0, this, [&shown] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            if (auto* message = qobject_cast<QMessageBox*>(box))
                shown = message->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Return in the description field triggers Save, the default button.
        QTest::keyClick(entry.eDescription, Qt::Key_Return);
        m_Env = std::make_unique<ScriptedEnvironment>();
        QCOMPARE(shown, QStringLiteral("You must enter a price for this product."));
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
        QCOMPARE(entry.eDescription->text(), QStringLiteral("Rose balm"));
        // Focus is put on the missing price, and the typed description stays.
        QCOMPARE(entry.focusWidget(), entry.ePrice);
    }

    void theBulkPriceIsTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("price");
        QTest::newRow("grouped") << "en_AU" << "1,234.50" << 1234.5;
        QTest::newRow("decimal comma") << "de_DE" << "12,50" << 12.5;
    }

    void theBulkPriceIsTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, price);
        QLocale::setDefault(QLocale(locale));
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); });
        addProduct(501, 200804, "KC", 3, "Tee", "Red", 2);
        addProduct(502, 200804, "KC", 3, "Tee", "Blue", 2);
        wProductEntryBulk bulk(*App::DataSource());
        // The form lives on the stack, so it must not delete itself when closed.
        bulk.setAttribute(Qt::WA_DeleteOnClose, false);
        bulk.show();
        bulk.eYear->setText("2008");
        bulk.eCampaign->setText("5");
        bulk.eBrochure->setText("KC");
        bulk.ePage->setText("4");
        // Lists the 200804 rows described "Tee" (codes 501 and 502), with 501 as the code the user
        // typed.
        bulk.ListSimilar("Tee", 200804, "501");
        QTest::keyClicks(bulk.ePrice, typed);
        // The bulk price field keeps the text as typed, grouping included.
        QCOMPARE(bulk.ePrice->text(), typed);
        QTest::mouseClick(bulk.bSave, Qt::LeftButton);
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(stored(501, 200805, "KC", "price").toDouble(), price);
        // Both listed products are written into campaign 200805 at the parsed price.
        QCOMPARE(stored(502, 200805, "KC", "price").toDouble(), price);
    }

    void aLongPasteIsCutWhereTheUserSeesIt()
    {
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        // A paste far longer than the field; the paste must be cut to maxLength and not refused.
        QApplication::clipboard()->setText(QString(100000, QLatin1Char('x')));
        entry.eDescription->setFocus();
        QTest::keyClick(entry.eDescription, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(entry.eDescription->text().size(), entry.eDescription->maxLength());
        // Whatever the limit is, it is no more than 200 characters.
        QVERIFY(entry.eDescription->maxLength() <= 200);
    }

    void everyButtonHasItsOwnAccessKey()
    {
        wProductEntry entry(*App::DataSource());
        wProductEntryBulk bulk(*App::DataSource());
        wSelectProduct search(*App::DataSource());
        // Each window's buttons must have access keys, none of them shared; the faults are joined
        // into the failure message.
        for (QWidget* window : std::initializer_list<QWidget*>{&entry, &bulk, &search})
            QVERIFY2(AccessKeys::Faults(window).isEmpty(), qPrintable(AccessKeys::Faults(window).join(QStringLiteral("; "))));
        // Alt-S saves the product entry.
        entry.show();
        entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        entry.ePage->setText("3");
        QTest::keyClicks(entry.eProdcode, "55501");
        QTest::keyClicks(entry.eDescription, "Rose balm");
        QTest::keyClicks(entry.ePrice, "2");
        // Alt+S presses Save.
        QTest::keyClick(entry.ePrice, Qt::Key_S, Qt::AltModifier);
        // QTRY_COMPARE waits while events are processed, in case the save follows the key press.
        QTRY_COMPARE(productRows(55501, 200805, "KC"), 1);
    }

    void similarTicksKeepTheSharedText()
    {
        addProduct(4321, 200805, "KC", 3, "Rose balm", "Pink", 2);
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        entry.ePage->setText("3");
        // Ticking "similar" enables "similar description" and ticks it.
        entry.cbSimilar->setChecked(true);
        QVERIFY(entry.cbSimilarDescription->isEnabled() && entry.cbSimilarDescription->isChecked());
        entry.eProdcode->setText("4400");
        entry.eDescription->setText("Lip gloss");
        entry.eShade->setText("Coral");
        entry.ePrice->setText("9.95");
        QVERIFY(entry.SaveProduct());
        // After the save the description and price are kept for the next product, while the shade
        // and code are cleared.
        QCOMPARE(entry.eDescription->text(), QStringLiteral("Lip gloss"));
        QCOMPARE(entry.eShade->text(), QString());
        QCOMPARE(entry.ePrice->text(), QStringLiteral("9.95"));
        QCOMPARE(entry.eProdcode->text(), QString());
        // A code that auto-fills keeps the shared description and the price.
        QTest::keyClicks(entry.eProdcode, "04321");
        // Autofill of 4321 fills the shade "Pink" but leaves the shared description and the 9.95
        // price as they were. Focus lands on the shade.
        QCOMPARE(entry.eDescription->text(), QStringLiteral("Lip gloss"));
        QCOMPARE(entry.eShade->text(), QStringLiteral("Pink"));
        QCOMPARE(entry.ePrice->text(), QStringLiteral("9.95"));
        QCOMPARE(entry.focusWidget(), entry.eShade);
    }

    void badFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Each row breaks one field and names the message expected for it. A code of 10000001 is
        // refused just as "1e3" is.
        QTest::newRow("short year") << "eYear" << "208" << "The Year must be 4 digits.";
        QTest::newRow("campaign 0") << "eCampaign" << "0" << "What campaign is this for?";
        QTest::newRow("campaign 19") << "eCampaign" << "19" << "What campaign is this for?";
        QTest::newRow("brochure") << "eBrochure" << "X'Y" << "Which Brochure is this product in?";
        QTest::newRow("page") << "ePage" << "3; drop" << "What Page is this product on?";
        QTest::newRow("code") << "eProdcode" << "1e3" << "You need to enter the product code.";
        QTest::newRow("special id") << "eProdcode" << "10000001" << "You need to enter the product code.";
        QTest::newRow("pasted price") << "ePrice" << "$1 or 1" << "You must enter a price for this product.";
        QTest::newRow("negative") << "ePrice" << "-3" << "You must enter a price for this product.";
    }

    void badFieldsAreRefused()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, value);
        QFETCH(QString, message);
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.eYear->setText("2008");
        entry.eCampaign->setText("5");
        entry.ePage->setText("3");
        entry.eProdcode->setText("4321");
        entry.eDescription->setText("Rose balm");
        entry.ePrice->setText("2");
        // As a paste would: past the key filters.
        auto* field = entry.findChild<QLineEdit*>(fieldName);
        // With the validator removed, setText can store text that typing could not.
        field->setValidator(nullptr);
        field->setText(value);
        // Save is enabled by hand because the form may have turned it off for the bad field.
        entry.bSave->setEnabled(true);
        entry.bSave->click();
        QCOMPARE(m_Env->messages, QStringList{message});
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
        // The refused value stays in its field.
        QCOMPARE(field->text(), value);
    }

    void duplicateFollowsTheCalendar_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("inCalendar");
        QTest::addColumn<bool>("enabled");
        // With a calendar of four, 10 WB rows in the campaign before the form's leave the copy
        // button off, and 11 turn it on. Off the calendar (200815) it stays off even with 11.
        QTest::newRow("10 rows") << 10 << true << false;
        QTest::newRow("11 rows") << 11 << true << true;
        QTest::newRow("off the calendar") << 11 << false << false;
    }

    void duplicateFollowsTheCalendar()
    {
        QFETCH(int, rows);
        QFETCH(bool, inCalendar);
        QFETCH(bool, enabled);
        const QList<int> calendar = addCalendar(200801, 4);
        for (int i = 0; i < rows; ++i)
            addProduct(500 + i, calendar.at(1), "WB", 2, QStringLiteral("Tea %1").arg(i));
        // A year-old WB catalogue that a wrong fallback would copy.
        for (int i = 0; i < 12; ++i)
            addProduct(600 + i, 200801, "WB", 2, QStringLiteral("Old %1").arg(i));
        wProductEntry entry(*App::DataSource());
        entry.show();
        const int form = inCalendar ? calendar.at(2) : 200815;
        entry.eYear->setText(QString::number(form / 100));
        entry.eCampaign->setText(QString::number(form % 100));
        QCOMPARE(entry.bCopyWB->isEnabled(), enabled);
        // The command's state must match the button's.
        QCOMPARE(Commands::IsEnabled(&entry, "EntryDuplicateWB"), enabled);
        // No CL products exist, so the CL copy stays off.
        QVERIFY(!entry.bCopyCL->isEnabled());
        if (!enabled)
            return;
        // The copy brings every WB row of the campaign before into the form's campaign.
        QVERIFY(entry.DuplicateWB());
        QCOMPARE(scalar(QStringLiteral("select count(*) from products where brochure='WB' and campaign=%1").arg(form)).toInt(),
                 rows);
        // A second copy meets the rows already there: refused whole.
        QVERIFY(!entry.DuplicateWB());
        QCOMPARE(m_Env->messages, QStringList{"Error duplicating"});
        QCOMPARE(scalar(QStringLiteral("select count(*) from products where brochure='WB' and campaign=%1").arg(form)).toInt(),
                 rows);
    }

    void editProductLoadsTheNewestUpToTheCampaign()
    {
        addCalendar(200802, 3);
        const int current = kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource());
        // The calendar starts at 200802 and its first campaign is current.
        QCOMPARE(current, 200802);
        addProduct(4321, 200801, "KC", 3, "Old balm", "", 2);
        addProduct(4321, current, "KC", 5, "Rose balm", "", 1234.5);
        // The newest row, one campaign past the current one, must not be the one loaded.
        addProduct(4321, current + 1, "KC", 6, "Future balm", "", 4);
        wProductEntry* entry = m_File.app().ProductEntry();
        // Loads the newest version of 4321 not later than the current campaign: 200802's "Rose
        // balm" in KC. The "bb" brochure does not stop the KC row from loading.
        entry->EditProduct("4321", "All", "bb");
        QCOMPARE(entry->eDescription->text(), QStringLiteral("Rose balm"));
        QCOMPARE(entry->eBrochure->text(), QStringLiteral("KC"));
        QCOMPARE(entry->ePrice->text(), QStringLiteral("1,234.50"));
        QVERIFY(entry->UpdatingOld);
        // The App owns this form, so it is watched through a QPointer.
        QPointer<wProductEntry> form = entry;
        entry->ePrice->setText("3");
        // Saving an edited product closes the form, which is deleted once its deferred delete is
        // delivered.
        QVERIFY(entry->SaveProduct());
        processDeletes();
        QVERIFY(!form);
        QCOMPARE(stored(4321, current, "KC", "price").toDouble(), 3.0);

        // A product that is not there closes the form.
        QPointer<wProductEntry> missing = m_File.app().ProductEntry();
        // Code 999 does not exist, so the form closes itself.
        missing->EditProduct("999", "All", "KC");
        processDeletes();
        QVERIFY(!missing);
    }

    void findProductTakesTheChosenProduct()
    {
        addCalendar(200801, 3);
        const int current = kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource());
        addProduct(4321, 200802, "KC", 3, "Rose balm", "Pink", 2);
        wProductEntry entry(*App::DataSource());
        entry.show();
        entry.eYear->setText(QString::number(current / 100));
        entry.eCampaign->setText(QString::number(current % 100));
        entry.ePage->setText("9");
        // The queued handler plays the user in the search dialog: search for "rose", select the
        // first row, add it, and accept.
        m_Env->modalHandlers << [](QDialog* dialog) {
            auto* search = qobject_cast<wSelectProduct*>(dialog);
            search->eDescription->setText("rose");
            search->FindProducts();
            search->lbCurrent->SetSelected(1, true);
            search->AddProductsToInvoice();
            return int(QDialog::Accepted);
        };
        entry.FindProduct();
        QCOMPARE(entry.eProdcode->text(), QStringLiteral("4321"));
        QCOMPARE(entry.eDescription->text(), QStringLiteral("Rose balm"));
        // Only the code and description come from the chosen product; the form's campaign and page
        // stay as typed.
        QCOMPARE(entry.eCampaign->text(), QString::number(current % 100));
        QCOMPARE(entry.ePage->text(), QStringLiteral("9"));
        // The chosen product is not marked as an update, and the "this campaign" mark stays
        // hidden.
        QVERIFY(!entry.UpdatingOld);
        QVERIFY(!entry.stThisCampaign->isVisible());
    }

    // --- Bulk entry

    void bulkWithoutMatchTypesTheList()
    {
        wProductEntryBulk bulk(*App::DataSource());
        bulk.show();
        bulk.eYear->setText("2008");
        bulk.eCampaign->setText("5");
        // No product is described like this, so the list becomes editable and holds one row with
        // the typed code, unticked.
        bulk.ListSimilar("Nothing like it", 200804, "4321");
        QVERIFY(bulk.mEditableList);
        QVERIFY(bulk.bNewProduct->isVisible());
        QCOMPARE(bulk.lbProducts->RowCount(), 1);
        QCOMPARE(bulk.lbProducts->CellText(1, wProductEntryBulk::ColCode), QStringLiteral("4321"));
        QVERIFY(!bulk.lbProducts->CellCheck(1, wProductEntryBulk::ColTick));
        QVERIFY(!bulk.bSave->isEnabled());
        // The counter's first number is the row count and the second the ticked count, so Save
        // stays off with nothing ticked.
        QCOMPARE(bulk.stCounter->text(), QStringLiteral("1-0-0"));
        // "All" from an unticked first row ticks every row.
        bulk.NewProduct();
        QCOMPARE(bulk.lbProducts->CellText(2, wProductEntryBulk::ColDescription), QStringLiteral("Nothing like it"));
        bulk.TickAll();
        QCOMPARE(bulk.stCounter->text(), QStringLiteral("2-2-0"));
        QVERIFY(bulk.bSave->isEnabled());
        // A ticked row without a code is refused, naming it.
        bulk.eBrochure->setText("KC");
        bulk.ePage->setText("4");
        bulk.ePrice->setText("5");
        bulk.bSave->click();
        // The message names the failing row by number.
        QCOMPARE(m_Env->messages, QStringList{"Row 2: You need to enter the product code."});
        QCOMPARE(scalar("select count(*) from products").toInt(), 0);
    }

    void bulkTabWrapsThroughTheRows()
    {
        wProductEntryBulk bulk(*App::DataSource());
        bulk.show();
        bulk.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bulk));
        bulk.ListSimilar("Tee", 200804, "501");
        bulk.NewProduct();
        // Opens an editor on row 2's shade, which takes focus away from the grid itself.
        bulk.lbProducts->EditCell(2, wProductEntryBulk::ColShade);
        QVERIFY(QApplication::focusWidget() != bulk.lbProducts);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab from the last row's shade wraps to the first row's code. The grid's index counts
        // from 0 while the column constants count from 1, hence row 0 and ColCode - 1.
        QCOMPARE(bulk.lbProducts->currentIndex().row(), 0);
        QCOMPARE(bulk.lbProducts->currentIndex().column(), wProductEntryBulk::ColCode - 1);
        // Shift+Tab from there wraps back to row 2's shade (index row 1).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(bulk.lbProducts->currentIndex().row(), 1);
        QCOMPARE(bulk.lbProducts->currentIndex().column(), wProductEntryBulk::ColShade - 1);
    }

    void bulkNamesTheRowThatFailed()
    {
        addProduct(501, 200804, "KC", 2, "Tee", "Red", 10);
        addProduct(502, 200804, "KC", 2, "Tee", "Blue", 10);
        // The trigger refuses only product 501, so the save fails partway through the rows.
        InvoiceFixtures::execute("create trigger refuse before insert on products when new.prodcode=501 "
                                 "begin select raise(abort,'full'); end");
        wProductEntryBulk bulk(*App::DataSource());
        bulk.show();
        bulk.eYear->setText("2008");
        bulk.eCampaign->setText("5");
        bulk.eBrochure->setText("KC");
        bulk.ePage->setText("6");
        bulk.ePrice->setText("3");
        // Empty typed code: the rows come only from the description match.
        bulk.ListSimilar("Tee", 200804, "");
        // The save reports failure, but the rows saved before the refusal stay saved.
        QVERIFY(!bulk.SaveProduct());
        // Blue (502) sorts first and is stored; Red (501) is refused and named.
        QCOMPARE(productRows(502, 200805, "KC"), 1);
        QCOMPARE(productRows(501, 200805, "KC"), 0);
        QCOMPARE(m_Env->messages.size(), 1);
        // The message names the row number together with its padded code and description.
        QVERIFY(m_Env->messages.first().startsWith(QStringLiteral("Row 2 (00501 Tee)")));
        // The form stays open for the user to deal with the refused row.
        QVERIFY(bulk.isVisible());
    }

    void bulkSavesUpdatesAndInserts()
    {
        // The earlier campaign's group, with a quote and a % in the description.
        const QString name = QStringLiteral("Kid's 100% cotton tee");
        addProduct(501, 200804, "KC", 2, name, "Red", 10);
        addProduct(502, 200804, "KC", 2, name, "Blue", 10);
        addProduct(503, 200804, "KC", 2, name, "Green", 10);
        // Differs only where the name has %, so it is listed only if % acts as a wildcard.
        addProduct(509, 200804, "KC", 2, "Kid's 100X cotton tee", "Grey", 10); // % matches only itself
        // 502 already exists in 200805, so saving it must update the row and not add a second one.
        addProduct(502, 200805, "KC", 1, name, "Old blue", 8);                // already in this campaign
        wProductEntryBulk bulk(*App::DataSource());
        bulk.show();
        bulk.eYear->setText("2008");
        bulk.eCampaign->setText("5");
        bulk.eBrochure->setText("KC");
        bulk.ePage->setText("6");
        bulk.ePrice->setText("1,234.50");
        bulk.ListSimilar(name, 200804, "501");
        // 509 is absent, and the rows run in order of shade.
        QCOMPARE(column(bulk.lbProducts, wProductEntryBulk::ColShade), (QStringList{"Blue", "Green", "Red"}));
        QCOMPARE(bulk.stCounter->text(), QStringLiteral("3-3-0"));
        // Unticks Green, product 503.
        bulk.lbProducts->SetCellCheck(2, wProductEntryBulk::ColTick, false);
        // The counter is recomputed after the tick is changed directly.
        bulk.UpdateCounts();
        QCOMPARE(bulk.stCounter->text(), QStringLiteral("3-2-0"));
        QPointer<wProductEntryBulk> form = &bulk;
        QVERIFY(bulk.SaveProduct());
        QCOMPARE(productRows(501, 200805, "KC"), 1);
        QCOMPARE(productRows(503, 200805, "KC"), 0);
        // The existing 502 row takes the listed shade and the form's page.
        QCOMPARE(stored(502, 200805, "KC", "shade"), QStringLiteral("Blue"));
        QCOMPARE(stored(502, 200805, "KC", "page"), QStringLiteral("6"));
        QCOMPARE(stored(501, 200805, "KC", "price").toDouble(), 1234.5);
        QCOMPARE(stored(501, 200805, "KC", "description"), name);
        // Just 501 inserted and 502 updated; the unticked 503 is not stored.
        QCOMPARE(scalar("select count(*) from products where campaign=200805").toInt(), 2);
    }
};

QTEST_MAIN(ProductsTest)
#include "tst_products.moc"
