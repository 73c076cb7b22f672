// The specials form on a real data file: its rules, lists and saves.
#include "app/App.h"
#include "data/ZRDataSource.h"
#include "products/Specials.h"
#include "products/wProductEntrySpecials.h"
#include "products/wProductHistory.h"
#include "products/wProducts.h"
#include "reports/CStyleGridSort.h"
#include "support/InvoiceFixtures.h"
#include "support/ProductFixtures.h"
#include "support/ui/AccessKeys.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;
using ProductFixtures::addProduct;
using namespace kovoSpecials;

namespace {

// Column 2 of each top-level row holds the shown code, which the tests read as five digits:
// product 1001 appears as 01001.
QStringList codes(const QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(2);
    return rows;
}

// When the entry is missing, QVERIFY2 marks the test failed and returns only from this helper,
// naming the entry. The caller keeps running.
void choose(QComboBox* popup, const QString& entry)
{
    const int index = popup->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    popup->setCurrentIndex(index);
}

// setText does not emit editingFinished, and the form reacts to it. The signal is emitted by hand,
// as if the user left the field.
void typeInto(QLineEdit* field, const QString& text)
{
    field->setText(text);
    emit field->editingFinished();
}

// Returns the first visible top-level window of type W, or nullptr when none is shown.
template <class W>
W* shownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// A null receiver delivers every pending deferred delete. Windows closed with deleteLater are then
// gone before the next check.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class SpecialsTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("specials.kdf")};
    // m_Env records the messages shown and any prompt the test did not expect. It is rebuilt in
    // init and checked in cleanup.
    std::unique_ptr<ScriptedEnvironment> m_Env;

    // Campaign 2024-05 of the standard catalogue: a product on each of pages 1 to 12.
    void brochure()
    {
        // Codes 1001 to 1012, one per page 1 to 12 of KC 202405, described Item 01 to Item 12.
        for (int page = 1; page <= 12; ++page)
            addProduct(1000 + page, 202405, QStringLiteral("KC"), page, QStringLiteral("Item %1").arg(page, 2, 10, QLatin1Char('0')));
        // 2004 shares page 4 with 1004 but is in brochure WB. 3001 is in the older campaign
        // 202403.
        addProduct(2004, 202405, QStringLiteral("WB"), 4, QStringLiteral("Vitamin"));
        addProduct(3001, 202403, QStringLiteral("KC"), 2, QStringLiteral("Older"));
    }

    wProductEntrySpecials* form()
    {
        wProductEntrySpecials* window = m_File.app().ProductEntrySpecials();
        return window;
    }

private slots:
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    // All windows are closed and their deletion flushed first, so prompts raised on closing are
    // counted before unexpected is checked.
    void cleanup()
    {
        QApplication::closeAllWindows();
        processDeletes();
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // The form opens on 202405 rather than 202403, split as year 2024 and campaign 05, with list
    // one on page 1 alone. In the count text, the first number is ticked rows and the second is
    // all rows.
    void opensOnTheNewestCampaignWithProducts()
    {
        brochure();
        wProductEntrySpecials* w = form();
        QCOMPARE(w->windowTitle(), QStringLiteral("Brochure Specials"));
        QCOMPARE(w->eYear->text(), QStringLiteral("2024"));
        QCOMPARE(w->eCampaign->text(), QStringLiteral("05"));
        QCOMPARE(w->eBrochure->text(), QStringLiteral("KC"));
        QCOMPARE(codes(w->lbSaleOneItems), QStringList{"01001"});
        QCOMPARE(w->stListOneCount->text(), QStringLiteral("1-1"));
        QCOMPARE(w->mBuyOptions->itemData(2).toInt(), 3); // the entry's tag is its code
        QVERIFY(!w->bSave->isEnabled()); // no description yet
        // A description alone is not enough to save.
        w->eDescription->setText("Buy one");
        QVERIFY(!w->bSave->isEnabled()); // list two is on and has no ticked row
        choose(w->mGetOptions, SaleValueMenuTextGift);
        QVERIFY(w->bSave->isEnabled());
        QVERIFY(w->bSaveSimilar->isEnabled());
    }

    void setForcesTheRule()
    {
        brochure();
        wProductEntrySpecials* w = form();
        // A row is put into list two first, so the test can see choosing Set empty it.
        w->AddToListTwo(1012, "12", "Item 12", "");
        choose(w->mBuyOptions, BuyValueMenuTextSet);
        QCOMPARE(w->mListOptions->currentText(), BuyListOptionsTextList);
        QVERIFY(!w->mListOptions->isEnabled());
        QCOMPARE(w->mGetOptions->currentText(), SaleValueMenuTextAutoListTwo);
        QVERIFY(!w->mGetOptions->isEnabled());
        QCOMPARE(w->mSalePricing->currentText(), SalePricingMenuTextTTLValue);
        QVERIFY(!w->mSalePricing->isEnabled());
        QVERIFY(!w->eSaleValue->isEnabled());
        QVERIFY(w->eSalePricing->isEnabled());
        QCOMPARE(w->lbSaleTwoItems->topLevelItemCount(), 0);
        QVERIFY(!w->lbSaleTwoItems->isEnabled());
        QVERIFY(!w->bSearchForListTwo->isEnabled());

        // Going back to Qty unlocks the list option, the sale value and list two.
        choose(w->mBuyOptions, BuyValueMenuTextQty);
        QVERIFY(w->mListOptions->isEnabled());
        QVERIFY(w->eSaleValue->isEnabled());
        QVERIFY(w->lbSaleTwoItems->isEnabled());
    }

    void brochureSourceNeedsNoListOne()
    {
        brochure();
        wProductEntrySpecials* w = form();
        QCOMPARE(w->lbSaleOneItems->topLevelItemCount(), 1);
        // With the brochure as the source, list one is emptied and its page end and All button are
        // disabled.
        choose(w->mListOptions, BuyListOptionsTextBrochure);
        QCOMPARE(w->lbSaleOneItems->topLevelItemCount(), 0);
        QVERIFY(!w->lbSaleOneItems->isEnabled());
        QVERIFY(!w->ePageEnd->isEnabled());
        QVERIFY(!w->bAllListOne->isEnabled());
        // "From Same List" cannot go with the whole brochure.
        choose(w->mGetOptions, SaleValueMenuTextListOne);
        QCOMPARE(w->mGetOptions->currentText(), SaleValueMenuTextAutoListTwo);
        // With Auto list two forced and list two empty, saving stays disabled.
        w->eDescription->setText("Any two");
        QVERIFY(!w->bSave->isEnabled()); // list two is on and empty
        choose(w->mGetOptions, SaleValueMenuTextGift);
        QVERIFY(w->bSave->isEnabled());
        // The list comes back when the source does.
        choose(w->mListOptions, BuyListOptionsTextList);
        // List one is refilled from the pages, page 1 alone by default.
        QCOMPARE(w->lbSaleOneItems->topLevelItemCount(), 1);
    }

    void twoPageRanges()
    {
        brochure();
        wProductEntrySpecials* w = form();
        typeInto(w->ePageStart, "4,10");
        QCOMPARE(codes(w->lbSaleOneItems), QStringList{"01001"}); // "4,10" and "1": not yet a pair
        // Starts 4,10 and ends 5,11 pair up as pages 4–5 and 10–11. That gives 1004, 1005, 1010
        // and 1011, all four ticked.
        typeInto(w->ePageEnd, "5,11");
        QCOMPARE(codes(w->lbSaleOneItems), (QStringList{"01004", "01005", "01010", "01011"}));
        QCOMPARE(w->stListOneCount->text(), QStringLiteral("4-4"));
    }

    void brochureChangeKeepsListOne()
    {
        brochure();
        wProductEntrySpecials* w = form();
        typeInto(w->ePageStart, "4");
        typeInto(w->ePageEnd, "4");
        QCOMPARE(codes(w->lbSaleOneItems), QStringList{"01004"});
        // This switches the form to brochure WB. List one keeps its KC rows until the pages are
        // entered again.
        w->_EntryWellBeing_Action();
        QCOMPARE(w->eBrochure->text(), QStringLiteral("WB"));
        QCOMPARE(codes(w->lbSaleOneItems), QStringList{"01004"});
        // Pages 4 to 5 in WB give only 2004.
        typeInto(w->ePageEnd, "5");
        QCOMPARE(codes(w->lbSaleOneItems), QStringList{"02004"});
    }

    void allFollowsTheFirstRow()
    {
        brochure();
        wProductEntrySpecials* w = form();
        // Pages 1 to 3 give three rows, all ticked.
        typeInto(w->ePageEnd, "3");
        QCOMPARE(w->stListOneCount->text(), QStringLiteral("3-3"));
        // All sets every row opposite to the first row. The first row is ticked here, so all three
        // end unticked.
        w->bAllListOne->click();
        QCOMPARE(w->stListOneCount->text(), QStringLiteral("0-3"));
        w->lbSaleOneItems->topLevelItem(1)->setCheckState(0, Qt::Checked);
        QCOMPARE(w->stListOneCount->text(), QStringLiteral("1-3"));
        // The first row is unticked now, so All ticks all three.
        w->bAllListOne->click();
        QCOMPARE(w->stListOneCount->text(), QStringLiteral("3-3"));
    }

    void saveAndSimilarTwice()
    {
        brochure();
        wProductEntrySpecials* w = form();
        // Pages 1 to 2, so list one holds 1001 and 1002.
        typeInto(w->ePageEnd, "2");
        w->eDescription->setText("Two for $20");
        w->eSalePricing->setText("20");
        choose(w->mSalePricing, SalePricingMenuTextTTLValue);
        w->AddToListTwo(1012, "12", "Item 12", "");
        // SaveSimilar keeps the form open for the next special. It sets m_SpecialID to -1 and
        // empties list two, and keeps the rule and pages.
        QVERIFY(w->SaveSimilar());
        QCOMPARE(w->m_SpecialID, qint64(-1));
        QCOMPARE(w->lbSaleTwoItems->topLevelItemCount(), 0);
        QCOMPARE(w->stListTwoCount->text(), QStringLiteral("0-0"));
        QVERIFY(!w->bSave->isEnabled()); // list two is on and empty again
        choose(w->mGetOptions, SaleValueMenuTextGift);
        w->eDescription->setText("Two for $20 - gift");
        QVERIFY(w->SaveSimilar());
        QVERIFY(w->isVisible());

        QCOMPARE(scalar("select count(*) from specials where id>10000000").toInt(), 2);
        // The same rule and pages for both.
        QCOMPARE(scalar("select count(distinct buyvalue||'/'||buyoption||'/'||listoneoption||'/'||price||'/'||"
                        "priceoption||'/'||pagestart||'/'||pageend) from specials where id>10000000").toInt(), 1);
        // 4 = two specials × the two list-one pages. Only the first special had a list-two row,
        // hence 1.
        QCOMPARE(scalar("select count(*) from specialitems where listno=1").toInt(), 4);
        QCOMPARE(scalar("select count(*) from specialitems where listno=2").toInt(), 1);
        QCOMPARE(scalar("select min(campaign) from specialitems").toInt(), 202405);
    }

    void firstSpecialOfANewFileIsInTheSpecialsRange()
    {
        brochure();
        QCOMPARE(scalar("select count(*) from specials").toInt(), 0);
        wProductEntrySpecials* w = form();
        w->eDescription->setText("First");
        // 2 items for the saved id: 1001 from page 1 of list one, and 1012 in list two.
        w->AddToListTwo(1012, "12", "Item 12", "");
        QVERIFY(w->Save());
        QVERIFY(!w->isVisible());
        const qint64 id = scalar("select max(id) from specials").toLongLong();
        QVERIFY(id > 10000000);
        QCOMPARE(scalar("select count(*) from specialitems where code=" + QString::number(id)).toInt(), 2);
    }

    void failedCreateKeepsAFreshSpecial()
    {
        brochure();
        // The trigger makes only an insert described Boom fail, so the form's create step fails
        // while the file stays usable.
        execute("create trigger refuse before insert on specials when new.description='Boom' "
                "begin select raise(abort,'refused'); end");
        wProductEntrySpecials* w = form();
        w->eDescription->setText("Boom");
        w->AddToListTwo(1012, "12", "Item 12", "");
        QVERIFY(!w->Save());
        QCOMPARE(m_Env->messages, QStringList{kSpecialCreateError});
        QVERIFY(w->isVisible());
        // After the failed create, m_SpecialID stays 0 and no items are written. The next Save
        // therefore creates a new special rather than updating one.
        QCOMPARE(w->m_SpecialID, qint64(0));
        QCOMPARE(scalar("select count(*) from specialitems").toInt(), 0);

        w->eDescription->setText("Fine");
        QVERIFY(w->Save());
        QCOMPARE(scalar("select count(*) from specials where description='Fine'").toInt(), 1);
        const qint64 id = scalar("select id from specials where description='Fine'").toLongLong();
        // Only the Fine special's two items exist, so the failed attempt left none behind.
        QCOMPARE(scalar("select count(*) from specialitems").toInt(), 2);
        QCOMPARE(scalar("select count(*) from specialitems where code=" + QString::number(id)).toInt(), 2);
    }

    void numbersAndPagesAreChecked_data()
    {
        QTest::addColumn<QString>("buy");
        QTest::addColumn<QString>("pageStart");
        QTest::addColumn<QString>("pageEnd");
        QTest::addColumn<QString>("message");
        // The object name of the widget expected to hold the focus after the message.
        QTest::addColumn<QString>("focus");
        QTest::newRow("buy text") << "two" << "1" << "1" << wProductEntrySpecials::kBuyValueMessage << "eBuyValue";
        // Two starts against one end are refused, with the focus on the page end.
        QTest::newRow("pages count") << "2" << "4,10" << "5" << wProductEntrySpecials::kPagesMessage << "ePageEnd";
        QTest::newRow("three ranges") << "2" << "1,2,3" << "1,2,3" << wProductEntrySpecials::kPagesMessage << "ePageStart";
        // A dollar sign in the buy value is accepted and saved as 10.
        QTest::newRow("dollar buy") << "$10" << "1" << "1" << QString() << QString();
    }

    void numbersAndPagesAreChecked()
    {
        QFETCH(QString, buy);
        QFETCH(QString, pageStart);
        QFETCH(QString, pageEnd);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        brochure();
        wProductEntrySpecials* w = form();
        // The window must be active for focusWidget to name the field the form focused.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->eDescription->setText("Checked");
        w->eBuyValue->setText(buy);
        w->AddToListTwo(1012, "12", "Item 12", "");
        w->ePageStart->setText(pageStart);
        w->ePageEnd->setText(pageEnd);
        const bool saved = w->Save();
        if (message.isEmpty()) {
            QVERIFY(saved);
            QCOMPARE(scalar("select buyvalue from specials where description='Checked'").toDouble(), 10.0);
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(m_Env->messages, QStringList{message});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QCOMPARE(scalar("select count(*) from specials where description='Checked'").toInt(), 0);
    }

    void valuesAreTypedUnderTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped price") << "en_AU" << "eSalePricing" << "1,234.50" << "price" << 1234.5;
        // The letter is dropped, so 12x.5 is read as 12.5.
        QTest::newRow("price with letters") << "en_AU" << "eSalePricing" << "12x.5" << "price" << 12.5;
        QTest::newRow("decimal comma price") << "de_DE" << "eSalePricing" << "12,50" << "price" << 12.5;
        QTest::newRow("dollar buy") << "en_AU" << "eBuyValue" << "$10" << "buyvalue" << 10.0;
        QTest::newRow("decimal comma buy") << "de_DE" << "eBuyValue" << "7,5" << "buyvalue" << 7.5;
    }

    void valuesAreTypedUnderTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(double, value);
        // The default locale is process-wide. The guard puts back en_AU even when a failed check
        // returns early.
        QLocale::setDefault(QLocale(locale));
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); });
        brochure();
        wProductEntrySpecials* w = form();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClicks(w->eDescription, "Typed");
        auto* edit = w->findChild<QLineEdit*>(field);
        // The field is cleared first so the typed keys replace any value the form put there.
        edit->clear();
        QTest::keyClicks(edit, typed);
        w->AddToListTwo(1012, "12", "Item 12", "");
        // A real mouse click, so the save goes through the button and the field loses the focus as
        // a user would see.
        QTest::mouseClick(w->bSave, Qt::LeftButton);
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(scalar(QStringLiteral("select %1 from specials where description='Typed'").arg(column)).toDouble(), value);
    }

    void destroyedWhileAFieldHasTheFocus()
    {
        brochure();
        // QPointer goes null when the form is deleted, which the check after the delete relies on.
        QPointer<wProductEntrySpecials> w = new wProductEntrySpecials(*App::DataSource());
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->eYear->setFocus();
        // eYear holds the focus with an edit in progress, so deleting the form makes it lose focus
        // mid-destruction.
        QTest::keyClick(w->eYear, Qt::Key_Backspace);
        QTest::keyClicks(w->eYear, "3");
        QCOMPARE(QApplication::focusWidget(), w->eYear);
        // Losing the focus on the way out must not reach the half-destroyed form.
        delete w.data();
        QVERIFY(!w);
        QVERIFY(!shownWindow<wProductEntrySpecials>());
    }

    void everyButtonHasItsOwnAccessKey()
    {
        wProductEntrySpecials* w = form();
        QVERIFY2(AccessKeys::Faults(w).isEmpty(), qPrintable(AccessKeys::Faults(w).join(QStringLiteral("; "))));
    }

    void editLoadsAndUpdatesTheSpecial()
    {
        brochure();
        // The items are in 202403 while the newest campaign is 202405. The form must take the
        // campaign from the items.
        ProductFixtures::addSpecial(10000005, "Trio's deal", "", 3, 15, "4", {{1004, 202403}, {1005, 202403}});
        execute("update specials set buyvalue=3,buyoption=1,listoneoption=1,salevalue=1,salelistoption=4,"
                "pageend='5' where id=10000005");
        wProductEntrySpecials* w = m_File.app().EditSpecial(10000005);
        QVERIFY(w);
        QCOMPARE(w->m_SpecialID, qint64(10000005));
        QCOMPARE(w->eDescription->text(), QStringLiteral("Trio's deal"));
        // The stored price 15 is shown with two decimals.
        QCOMPARE(w->eSalePricing->text(), QStringLiteral("15.00"));
        QCOMPARE(w->mSalePricing->currentText(), SalePricingMenuTextPercentOff);
        QCOMPARE(w->mGetOptions->currentText(), SaleValueMenuTextGift);
        // The campaign of its items, not the newest one.
        QCOMPARE(w->eYear->text(), QStringLiteral("2024"));
        QCOMPARE(w->eCampaign->text(), QStringLiteral("03"));
        QCOMPARE(w->lbSaleOneItems->topLevelItemCount(), 2);
        w->eDescription->setText("Trio");
        QVERIFY(w->Save());
        // Saving an edited special updates its row: still one special, and its two items stay in
        // 202403.
        QCOMPARE(scalar("select count(*) from specials").toInt(), 1);
        QCOMPARE(scalar("select description from specials where id=10000005").toString(), QStringLiteral("Trio"));
        QCOMPARE(scalar("select count(*) from specialitems where code=10000005 and campaign=202403").toInt(), 2);

        // A special that is not there opens no form.
        QVERIFY(!m_File.app().EditSpecial(10000099));
    }

    void brochureSourceSpecialKeepsItsCampaign()
    {
        brochure();
        // A special whose only item sits in list two, in campaign 202403.
        execute("insert into specials (id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,priceoption,"
                "price,pagestart,pageend,description,shade) values (10000006,1,1,2,1,1,1,5,'1','1','Any','')");
        execute("insert into specialitems (code,listno,prodcode,campaign) values (10000006,2,3001,202403)");
        wProductEntrySpecials* w = m_File.app().EditSpecial(10000006);
        QVERIFY(w);
        QCOMPARE(w->eCampaign->text(), QStringLiteral("03"));
        QCOMPARE(codes(w->lbSaleTwoItems), QStringList{"03001"});
        QVERIFY(w->Save());
        // Saving keeps the item in 202403 rather than moving it to the form's newest campaign.
        QCOMPARE(scalar("select campaign from specialitems where code=10000006").toInt(), 202403);
    }

    void productListOpensTheSpecialAndItsHistory()
    {
        brochure();
        ProductFixtures::addSpecial(10000005, "Trio", "", 1, 15, "4", {{1004, 202405}});
        wProducts* list = m_File.app().ShowProducts();
        // The special is not sold, so it is listed only with sold-only unticked.
        list->cOnlySold->setChecked(false);
        list->UpdateProductList();
        int row = 0;
        // Rows are numbered from 1. The code tag of each row is compared with the special's id,
        // and the last match is kept.
        for (int r = 1; r <= list->lbProducts->RowCount(); ++r)
            if (list->lbProducts->CellTag(r, wProducts::ColCode).toLongLong() == 10000005)
                row = r;
        QVERIFY(row > 0);
        list->lbProducts->SetSelected(row, true);

        // Editing a special's row opens the specials form on that special.
        list->EditProduct();
        wProductEntrySpecials* form = shownWindow<wProductEntrySpecials>();
        QVERIFY(form);
        QCOMPARE(form->m_SpecialID, qint64(10000005));
        QCOMPARE(form->eDescription->text(), QStringLiteral("Trio"));

        QVERIFY(list->bHistory->isEnabled());
        list->ShowHistory();
        wProductHistory* history = shownWindow<wProductHistory>();
        QVERIFY(history);
        // Not sold yet: nothing to list.
        QCOMPARE(history->lbProductHistory->RowCount(), 0);
    }
};

QTEST_MAIN(SpecialsTest)
#include "tst_specials.moc"
