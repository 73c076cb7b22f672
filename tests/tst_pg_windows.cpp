// The main windows on a server database of the throwaway server that
// scripts/with-postgres.sh starts: each scenario is typed once on a data file
// and once on a server copy of the same file, and the windows must show the
// same.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/ExchangeWindow.h"
#include "campaigns/CampaignExchange.h"
#include "campaigns/wCampaignExchange.h"
#include "customers/wCustomer.h"
#include "customers/wNewCustomer.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "drops/TickList.h"
#include "drops/wMailDropTracker.h"
#include "drops/wMailDropWorksheet.h"
#include "drops/wSelectArea.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceListRow.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoicePayment.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wPartialDelivery.h"
#include "invoices/wInvoices.h"
#include "invoices/wNewInvoice.h"
#include "invoices/wTallySheet.h"
#include "products/BrochureExchange.h"
#include "products/wProductExchange.h"
#include "products/wProducts.h"
#include "products/wSelectProduct.h"
#include "reports/CStyleGridSort.h"
#include "support/ExchangeFixtures.h"
#include "support/FullDisk.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/EngineApp.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;
using InvoiceMenus::Action;
using Column = InvoiceItemsGrid::Column;

// Registering the engine type lets it be a data column for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(EngineApp::Engine)

namespace {

// StyleGrid rows are read from 1 up to RowCount inclusive; an empty grid gives an empty list.
QStringList gridColumn(const StyleGrid* grid, int column)
{
    QStringList texts;
    for (int row = 1; row <= grid->RowCount(); ++row)
        texts << grid->CellText(row, column);
    return texts;
}

// Each row's cells joined with '|', e.g. cells Alice, 12 Main St and 43.00 give "Alice|12 Main
// St|43.00".
QStringList gridRows(const StyleGrid* grid)
{
    QStringList rows;
    for (const QStringList& row : ReportFixtures::allRows(*grid))
        rows << row.join(QLatin1Char('|'));
    return rows;
}

// The one report window of that class that is shown.
template<class Window>
Window* shownReport()
{
    // When several windows of the class are visible the last one listed wins; nullptr when none is
    // visible.
    Window* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            found = window;
    return found;
}

// Types text over whatever the field holds, as a user selecting it first.
void retype(QWidget* field, const QString& text)
{
    // Ctrl+A selects the field's text and Delete removes it, so an empty text leaves the field
    // cleared.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Only the model's top-level rows are read, each cell's display text joined with '|'.
QStringList viewRows(const QTreeView* view)
{
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Chooses an entry of a popup as the user does.
void choose(QComboBox* popup, const QString& text)
{
    // Fails the test when the entry is missing, naming the text that was looked for.
    const int index = popup->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    popup->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the signal Qt sends for a user's choice, so
    // it is emitted here for windows that listen to it.
    emit popup->activated(index);
}

// Only top-level items are read, every column of each joined with '|'.
QStringList treeRows(const QTreeWidget* tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < tree->columnCount(); ++column)
            cells << tree->topLevelItem(i)->text(column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Times of payment and delivery are those of the run: the same format on
// both engines, a different second.
QString withoutTimes(QString text)
{
    // Any text of the form digits-digits-digits digits:digits:digits becomes "<time>", so the same
    // run at different seconds compares equal.
    static const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    return text.replace(time, QStringLiteral("<time>"));
}

// The rows of a query as texts, numbers as numbers whichever engine gives them.
QStringList stored(ZRDataSource& source, const QString& sql)
{
    // A query that fails gives an empty list, as does one with no rows.
    QStringList rows;
    for (RecordSet rs = source.SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext()) {
        QStringList cells;
        for (int column = 0; column < rs.columnCount(); ++column) {
            const QVariant value = rs.value(column);
            // Integer and double columns are both printed with two decimals, so an engine giving 3
            // and one giving 3.0 both show "3.00"; a null shows as empty text.
            const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                                value.typeId() == QMetaType::Int;
            cells << (number ? QString::number(value.toDouble(), 'f', 2) : value.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Reads from the database that the application has open.
QStringList stored(const QString& sql)
{
    return stored(data(), sql);
}

// Brochure and description go between quotes as given, so callers pass texts without a quote; the
// shade is always Red.
void addProduct(qint64 code, const QString& brochure, int campaign, int page, const QString& description,
                double price)
{
    execute(QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) values "
                           "(%1,'%2',%3,%4,'%5','Red',%6)")
                .arg(code)
                .arg(brochure)
                .arg(campaign)
                .arg(page)
                .arg(description, kovoAccCommonSQL::SqlDecimal(price)));
}

} // namespace

// Each data-driven test runs on the file first, records what the windows showed, and on the server
// must show the same.
class PgWindowsTest : public QObject
{
    Q_OBJECT

    EngineApp m_App{QStringLiteral("windows.kdf")};
    // Made afresh in init for each test; tests that need the desktop's real dialogs reset it, and
    // cleanup fails on any dialog it did not expect.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // What each scenario showed on the data file, for the server to match.
    QMap<QString, QStringList> m_OnTheFile;

    // Campaign 2008-01 with orders 1 and 2: Alice 10 + 20 and a lipstick of
    // 12.50 (order 1), Bob's personal invoice of 5, Carol's empty invoice,
    // Dora 7 and two hand creams of 13, 3 of it paid (order 2).
    qint64 alice = 0, bob = 0, carol = 0, dora = 0;
    // Alice's customer id, as opposed to alice, the id of her invoice.
    qint64 aliceId = 0;

    // Four campaigns, seven products, four customers with their invoices and one payment; every
    // test that calls open starts from this.
    void fill()
    {
        addCampaign(200718, 1, QDate(2007, 12, 1), QDate(2007, 12, 10));
        addCampaign(200801, 1, QDate(2030, 1, 10), QDate(2030, 1, 20));
        addCampaign(200801, 2, QDate(2030, 1, 24), QDate(2030, 2, 3));
        addCampaign(200802, 1, QDate(2030, 2, 10), QDate(2030, 2, 20));
        addProduct(1234, QStringLiteral("KC"), 200801, 4, QStringLiteral("Lipstick"), 12.5);
        addProduct(1234, QStringLiteral("WB"), 200801, 40, QStringLiteral("Lip balm"), 3.0);
        // A price above a thousand exercises the grouping separator in shown totals.
        addProduct(777, QStringLiteral("CL"), 200801, 12, QStringLiteral("Brush"), 1234.5);
        addProduct(12345, QStringLiteral("KC"), 200801, 2, QStringLiteral("Soap"), 1.0);
        addProduct(1234, QStringLiteral("KC"), 200802, 6, QStringLiteral("Lipstick"), 13.0);
        addProduct(4321, QStringLiteral("KC"), 200801, 7, QStringLiteral("Rose hand cream"), 6.5);
        addProduct(4322, QStringLiteral("KC"), 200801, 7, QStringLiteral("Hand wash"), 4.0);
        aliceId = addCustomer(QStringLiteral("Alice"));
        execute(QStringLiteral("update customers set stnum='12', stname='Main St', suburb='Hahndorf', state='SA', "
                               "postcode='5245', phone1='8388 1111', phone2='0400 000 000', "
                               "notes='Likes | lipstick' where id=%1")
                    .arg(aliceId));
        alice = addInvoice(aliceId, 200801, 1);
        addItem(alice, 10.0);
        addItem(alice, 20.0);
        bob = addInvoice(addCustomer(QStringLiteral("Bob")), 200801, 1);
        addItem(bob, 5.0);
        // Bob's invoice is marked personal; the call must succeed.
        QVERIFY(kovoAccCommonSQL::InvoicePersonal(data(), static_cast<qint32>(bob)));
        carol = addInvoice(addCustomer(QStringLiteral("Carol")), 200801, 1);
        dora = addInvoice(addCustomer(QStringLiteral("Dora")), 200801, 2);
        addItem(dora, 7.0);
        // Two hand creams totalling 13 on Dora's invoice.
        ReportFixtures::addLine(dora, {.prodcode = 4321, .quantity = 2, .total = 13.0});
        ReportFixtures::addLine(alice, {.prodcode = 1234, .quantity = 1, .total = 12.5});
        // A credit of 3 with a fixed receipt time, so Dora's invoice is partly paid.
        execute(QStringLiteral("insert into payments (invid,rcvd,debit,credit) values (%1,'2029-12-05 10:00:00',0,3)")
                    .arg(dora));
    }

    void open(EngineApp::Engine engine)
    {
        // renew rebuilds the data on the given engine and runs fill there, so both engines hold
        // the same rows.
        QVERIFY2(m_App.renew(engine, [this] { fill(); }), qPrintable(m_App.error()));
        // Checks that the engine asked for is the one opened: a server source only for Server.
        QCOMPARE(data().SourceType() == ZRDataSource::ServerSource, engine == EngineApp::Server);
    }

    // On the file, keeps what was shown; on the server, compares with it.
    void sameAsOnTheFile(EngineApp::Engine engine, const QStringList& shown, const QString& part = QString())
    {
        // The key is the test function's name, '/', and the part, e.g. "invoiceOperations/partial
        // delivery" for the partial-delivery step.
        const QString scenario = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/') + part;
        if (engine == EngineApp::File) {
            // On the file row nothing is compared; what was shown becomes what the server must
            // show.
            m_OnTheFile[scenario] = shown;
            return;
        }
        // The server row can only compare when the file row ran first in this same run.
        QVERIFY2(m_OnTheFile.contains(scenario), "the file's row runs first");
        QCOMPARE(shown, m_OnTheFile.value(scenario));
    }

    // "file" comes before "server" so that sameAsOnTheFile has the file's rows when the server row
    // runs.
    static void addEngines()
    {
        QTest::addColumn<EngineApp::Engine>("engine");
        QTest::newRow("file") << EngineApp::File;
        QTest::newRow("server") << EngineApp::Server;
    }

    static wInvoices* showList() { return App::instance()->ShowInvoices(); }

    // Four columns, each joined with commas and with times masked, then the four total labels.
    static QStringList listShown(wInvoices* list)
    {
        QStringList shown;
        for (int column : {int(wInvoices::ColumnCustomer), int(wInvoices::ColumnAmount), int(wInvoices::ColumnPaid),
                           int(wInvoices::ColumnPersonal)})
            shown << withoutTimes(gridColumn(list->lbInvoices, column).join(QLatin1Char(',')));
        shown << list->stTotal->text() << list->stTotalCustomer->text() << list->stTotalStock->text()
              << list->stCustomerCount->text();
        return shown;
    }

    // Starts a line as the user does: Return on the grid opens the code cell
    // of its last line; the code, Return, the quantity, Return.
    static void typeLine(wNewInvoice& editor, const QString& code, const QString& qty)
    {
        // Return needs the grid's focus to open the code cell of its last line.
        editor.lbItems->setFocus();
        QTest::keyClick(editor.lbItems, Qt::Key_Return);
        // The open cell must be a line edit, or the keys below would go elsewhere.
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), code);
        // Return after the code moves to the quantity cell, and Return after the quantity ends the
        // line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), qty);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Opens an exchange window by its command and ticks the campaigns.
    template<class Window>
    static Window* exchangeWindow(const char* command, const QStringList& campaigns)
    {
        // nullptr when the command cannot run or its window is not shown.
        if (!Commands::Run(nullptr, QString::fromLatin1(command)))
            return nullptr;
        Window* window = shownReport<Window>();
        if (!window)
            return nullptr;
        QTreeWidget* list = window->lbeCampaigns;
        // Ticks each row whose second column matches a campaign label; a label with no row ticks
        // nothing.
        for (const QString& campaign : campaigns)
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1) == campaign)
                    list->topLevelItem(i)->setCheckState(0, Qt::Checked);
        return window;
    }

    // What a new data file holds after importing the exchange files.
    static QStringList importedIntoNewFile(const QString& calendar, const QString& brochure)
    {
        // The new file lives in a temporary folder removed when this returns, after Close.
        QTemporaryDir dir;
        QString error;
        const std::unique_ptr<ZRDataSource> fresh =
            DataFile::Open(dir.filePath(QStringLiteral("fresh.kdf")), EncryptionKeys::DataFileKey(), &error);
        // A file that cannot be made gives its error as the only row, which then fails the
        // comparison.
        if (!fresh)
            return {error};
        QString campaignNote, brochureNote;
        // Each import's message is kept, and they become the first two rows.
        CampaignExchange::ImportFile(*fresh, calendar, {}, &campaignNote);
        BrochureExchange::ImportFile(*fresh, brochure, {}, &brochureNote);
        QStringList rows{campaignNote, brochureNote};
        // Then every imported table's rows, each in a fixed order, so equal data gives equal
        // lists.
        rows << stored(*fresh, QStringLiteral("select id, ordernumber, orderby, delivery from campaigns "
                                              "order by id, ordernumber"));
        rows << stored(*fresh, QStringLiteral("select prodcode, campaign, brochure, page, description, shade, price "
                                              "from products order by campaign, brochure, prodcode"));
        rows << stored(*fresh, QStringLiteral("select id, buyvalue, buyoption, listoneoption, salevalue, "
                                              "salelistoption, priceoption, price, pagestart, pageend, description, "
                                              "shade from specials order by id"));
        rows << stored(*fresh, QStringLiteral("select code, listno, prodcode, campaign, price from specialitems "
                                              "order by code, listno, prodcode"));
        fresh->Close();
        return rows;
    }

    // A special of campaign 2008-01 with two items, and a product whose
    // page and shade are empty and whose name has a quote.
    static void addSpecialAndPlainProduct()
    {
        // Page and shade are null, and the doubled quote stores a single quote in the name.
        execute(QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) "
                               "values (5555,'KC',200802,null,'Mum''s gift box',null,24.95)"));
        execute(QStringLiteral("insert into specials (id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,"
                               "priceoption,price,pagestart,pageend,description,shade) values "
                               "(1000001,2,1,1,1,1,3,15.5,'4,10','5,11','Lip duo',null)"));
        // The special's two items are codes 1234 and 12345 of campaign 200801.
        for (const char* code : {"1234", "12345"})
            execute(QStringLiteral("insert into specialitems (code,listno,prodcode,campaign,price) "
                                   "values (1000001,1,%1,200801,null)")
                        .arg(QLatin1String(code)));
    }

    static void showActive(QWidget* window)
    {
        // Keys typed into the window only arrive once it is the active window.
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(ServerTestDatabase::serverAvailable(),
                 "no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
    }

    void init()
    {
        // Australian English so that numbers show as "1,260.00" on both rows; a test may change it
        // after this.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // Closing the windows and running the deferred deletes removes them before the environment
        // goes.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The list is copied before reset; m_Env is null in tests that used the real dialogs.
        const QStringList unexpected = m_Env ? m_Env->unexpected : QStringList();
        m_Env.reset();
        // Any dialog the environment had no answer for fails the test.
        QCOMPARE(unexpected, QStringList());
    }

    // The list, its totals and the operations of its menu.
    void invoiceListAndItsOperations_data() { addEngines(); }
    void invoiceListAndItsOperations()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        wInvoices* list = showList();
        // The list opens on campaign 2008-01.
        QCOMPARE(list->mCampaigns->currentText(), QStringLiteral("2008-01"));
        // Rows in the order Alice, Bob, Carol, Dora; Carol's invoice has no lines and so no
        // amount.
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnAmount), (QStringList{"43.00", "5.50", "", "20.50"}));
        // The commission estimate comes from a worker on the same connection.
        QTRY_VERIFY(list->stCommLevel->text().contains(QStringLiteral("%  ($")));
        QStringList shown = listShown(list);
        shown << list->stCommLevel->text();
        // Orders are chosen by item data: 2 shows only the second order, 0 is set again before the
        // actions.
        list->mOrders->setCurrentIndex(list->mOrders->findData(2));
        shown << listShown(list);
        list->mOrders->setCurrentIndex(list->mOrders->findData(0));

        // Pays Alice's invoice, marks it stock, sends Bob's to the customer and delivers Dora's.
        list->RunAction(Action::Pay, static_cast<qint32>(alice));
        list->RunAction(Action::Stock, static_cast<qint32>(alice));
        QCOMPARE(list->stTotalStock->text(), QStringLiteral("48.50"));
        list->RunAction(Action::ToCustomer, static_cast<qint32>(bob));
        list->RunAction(Action::Deliver, static_cast<qint32>(dora));
        shown << listShown(list);

        // The environment answers yes to the delete question.
        m_Env->yesNoAnswers << true;
        list->lbInvoices->SetSelected(list->RowOf(static_cast<qint32>(carol)), true);
        list->DeleteInvoice();
        // RowOf gives 0 for an invoice that is no longer listed.
        QCOMPARE(list->RowOf(static_cast<qint32>(carol)), 0);
        shown << listShown(list);
        // Per line: its personal flag, whether it is paid and delivered, and the invoice's
        // credits, so the actions' writes compare across engines.
        shown << stored(QStringLiteral("select i.id, i.personalorder, case when i.paid is null then 'unpaid' else 'paid' end, "
                                       "case when i.delivered is null then 'undelivered' else 'delivered' end, "
                                       "coalesce(sum(p.credit),0) from invoiceitems i left join payments p "
                                       "on p.invid=i.invid group by i.id, i.personalorder, i.paid, i.delivered "
                                       "order by i.id"));
        shown << stored(QStringLiteral("select count(*) from invoices"));
        sameAsOnTheFile(engine, shown);
    }

    // The question before deleting is the real one, answered by a key.
    void deletingAnEmptyInvoiceAsksForReal()
    {
        // Server only: this checks the real desktop dialog, not the scripted one.
        open(EngineApp::Server);
        // Without the scripted environment the real message box appears.
        m_Env.reset(); // the desktop's own windows
        wInvoices* list = showList();
        list->lbInvoices->SetSelected(list->RowOf(static_cast<qint32>(carol)), true);
        // Answers the question with the Y key.
        DialogKeys keys({DialogKeys::Answer{Qt::Key_Y}});
        list->DeleteInvoice();
        QVERIFY(keys.done());
        QCOMPARE(keys.unanswered, QStringList());
        // Exactly one question was asked, with this text.
        QCOMPARE(keys.texts, QStringList{"Are you sure you want to delete this invoice?"});
        QCOMPARE(list->RowOf(static_cast<qint32>(carol)), 0);
        // The invoice is deleted in the database, not just hidden from the list.
        QCOMPARE(scalar(QStringLiteral("select count(*) from invoices where id=%1").arg(carol)).toInt(), 0);
    }

    // A new invoice typed and saved, then opened again, a line removed, one
    // added and updated.
    void invoiceEditorSavesAndUpdates_data() { addEngines(); }
    void invoiceEditorSavesAndUpdates()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        qint32 saved = 0;
        {
            wNewInvoice editor(data());
            // The editor is given Alice as its customer before it is shown.
            editor.mCustID = static_cast<qint32>(aliceId);
            editor.UpdateCustomerDetails();
            showActive(&editor);
            typeLine(editor, QStringLiteral("1234"), QStringLiteral("2"));
            typeLine(editor, QStringLiteral("777"), QStringLiteral("1"));
            // Code 1234 exists in brochures KC and WB of campaign 200801; the line took the KC
            // lipstick.
            QCOMPARE(editor.lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Lipstick"));
            QCOMPARE(editor.stTotal->text(), QStringLiteral("1,260.00"));
            // Ctrl+S on the focused cell saves the invoice.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            // The save gives the editor the new invoice's id and clears its modified flag.
            QVERIFY(editor.m_InvoiceID > 0);
            QVERIFY(!editor.m_IsModified);
            saved = editor.m_InvoiceID;
        }
        // The two saved lines, read before the update changes them.
        QStringList shown = stored(QStringLiteral("select prodcode, brochure, qty, price, ttlprice from invoiceitems "
                                                  "where invid=%1 order by id")
                                       .arg(saved));
        {
            wNewInvoice editor(data());
            // The second editor opens the saved invoice; its button then reads Update.
            QVERIFY(editor.EditInvoice(saved));
            showActive(&editor);
            QCOMPARE(editor.bSave->text(), QStringLiteral("&Update"));
            // Removes the first line, the lipstick, and adds three of code 12345.
            editor.lbItems->selectRow(0);
            editor.DeleteItem();
            typeLine(editor, QStringLiteral("12345"), QStringLiteral("3"));
            QTest::mouseClick(editor.bSave, Qt::LeftButton);
            QVERIFY(!editor.m_IsModified);
        }
        shown << stored(QStringLiteral("select prodcode, brochure, qty, price, ttlprice from invoiceitems "
                                       "where invid=%1 order by id")
                            .arg(saved));
        // Two lines after the save and two after the update.
        QCOMPARE(shown.size(), 4);
        sameAsOnTheFile(engine, shown);
        wInvoices* list = showList();
        QVERIFY(list->RowOf(saved) > 0);
        // The list shows the updated invoice with its new amount.
        QCOMPARE(list->lbInvoices->CellText(list->RowOf(saved), wInvoices::ColumnAmount), QStringLiteral("1,238.00"));
    }

    // Paying in full, then delivering, from the payments window.
    void paymentsPayAndDeliver_data() { addEngines(); }
    void paymentsPayAndDeliver()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        // A part payment of 4 to Alice before the payments window opens.
        addPayment(alice, 4.0);
        wInvoicePayment* payments = App::instance()->ShowInvoicePayments(0);
        QStringList shown = treeRows(payments->lbInvoices);
        // Selects Alice's invoice among the listed rows.
        for (int i = 0; i < payments->lbInvoices->topLevelItemCount(); ++i)
            if (static_cast<InvoiceListRow*>(payments->lbInvoices->topLevelItem(i))->invoiceId() == alice)
                payments->lbInvoices->setCurrentItem(payments->lbInvoices->topLevelItem(i));
        QVERIFY(payments->bPay->isEnabled());
        // Pays what is left, then delivers, recording the list after each step.
        QTest::mouseClick(payments->bPay, Qt::LeftButton);
        shown << treeRows(payments->lbInvoices);
        QTest::mouseClick(payments->bDeliver, Qt::LeftButton);
        shown << treeRows(payments->lbInvoices) << payments->stInvoiceValue->text();
        // Every payment row, including the one that Pay added.
        shown << stored(QStringLiteral("select invid, credit from payments order by id"));
        sameAsOnTheFile(engine, shown);
    }

    // The reports of the invoice list's buttons, the summary printed too.
    void reportsOfTheInvoiceList_data() { addEngines(); }
    void reportsOfTheInvoiceList()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        // Fixes the report paper so the printed summary fits one page on both rows.
        ReportFixtures::keepReportPaper(595, 842, 18);
        wInvoices* list = showList();
        QStringList shown;
        // Each button opens its report; each grid is recorded before the next button.
        QTest::mouseClick(list->bDetailReport, Qt::LeftButton);
        QVERIFY(shownReport<wInvoiceDetail>());
        shown << gridRows(shownReport<wInvoiceDetail>()->lbInvoiceDetail);
        shownReport<wInvoiceDetail>()->close();
        QTest::mouseClick(list->bPackingSlips, Qt::LeftButton);
        QVERIFY(shownReport<wInvoiceDetail>());
        const QStringList slips = gridRows(shownReport<wInvoiceDetail>()->lbInvoiceDetail);
        // The packing slips carry a row for Dora with $17.50.
        QVERIFY(slips.contains(QStringLiteral("Dora||||$17.50")));
        shown << slips;
        QTest::mouseClick(list->bTallySheet, Qt::LeftButton);
        QVERIFY(shownReport<wTallySheet>());
        shown << gridRows(shownReport<wTallySheet>()->lbTallySheet);
        QTest::mouseClick(list->bDeliveryList, Qt::LeftButton);
        QVERIFY(shownReport<wDeliveryList>());
        shown << gridRows(shownReport<wDeliveryList>()->lbDeliveryList);
        QTest::mouseClick(list->bSummaryReport, Qt::LeftButton);
        auto* summary = shownReport<wInvoiceSummary>();
        QVERIFY(summary);
        // Four invoices in the summary.
        QCOMPARE(summary->InvoiceRowCount(), 4);
        shown << gridRows(summary->lbInvoiceSummary);
        QVERIFY(shown.contains(QStringLiteral("Alice|12 Main St|43.00")));
        QVERIFY(shown.contains(QStringLiteral("Dora|||||17.50")));

        // The PDF is named by the data tag, so the file row and the server row write different
        // files.
        const QString pdf =
            PdfReader::outputPdf(QStringLiteral("summary-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag())));
        // The next print job is written to that PDF instead of a printer.
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(Commands::Run(summary, QStringLiteral("FilePrint")));
        // The summary prints on one page and contains Alice's total.
        QCOMPARE(PdfReader::pageCount(pdf), 1);
        const QString printed = PdfReader::pageText(pdf, 1);
        QVERIFY2(printed.contains(QStringLiteral("Alice")) && printed.contains(QStringLiteral("43.00")),
                 qPrintable(printed));
        shown << printed;
        sameAsOnTheFile(engine, shown);
    }

    // A part paid and delivered, a line moved to the next campaign and the
    // flags of an invoice changed.
    void invoiceOperations_data() { addEngines(); }
    void invoiceOperations()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        {
            wPartialDelivery window(data());
            QVERIFY(window.EditInvoice(static_cast<qint32>(alice)));
            showActive(&window);
            // Ticks the first line and types 12.25 as the payment.
            window.lbItems->SetTicked(0, true);
            QTest::keyClicks(window.ePaymentAmt, QStringLiteral("12.25"));
            // The selected value and new balance are read before paying.
            QStringList shown{window.stSelectedValue->text(), window.stNewBalance->text()};
            QTest::mouseClick(window.bPayDeliver, Qt::LeftButton);
            shown << window.stStartBalance->text();
            shown << stored(QStringLiteral("select credit from payments where invid=%1").arg(alice));
            shown << stored(QStringLiteral("select ttlprice from invoiceitems where invid=%1 and delivered is not null")
                                .arg(alice));
            QCOMPARE(shown.size(), 5);
            // The part names this step so it compares apart from the list below.
            sameAsOnTheFile(engine, shown, QStringLiteral("partial delivery"));
        }
        {
            wNewInvoice editor(data());
            QVERIFY(editor.EditInvoice(static_cast<qint32>(alice)));
            // The Lipstick line, the last one.
            editor.lbItems->selectRow(2);
            QCOMPARE(editor.lbItems->Text(2, Column::ColumnDescription), QStringLiteral("Lipstick"));
            // The line moves to Alice's invoice of the next campaign; the editor is then destroyed
            // unsaved.
            QVERIFY(editor.MoveItemToNextCampaign());
        }
        wInvoices* list = showList();
        // Marks Dora's invoice personal and Bob's stock.
        list->RunAction(Action::Personal, static_cast<qint32>(dora));
        list->RunAction(Action::Stock, static_cast<qint32>(bob));
        QStringList shown = stored(QStringLiteral("select v.campaign, v.ordernumber, c.name, i.prodcode, i.qty, i.ttlprice, "
                                                  "i.personalorder, i.stockorder from invoiceitems i join invoices v "
                                                  "on v.id=i.invid join customers c on c.id=v.custid order by i.id"));
        // The lipstick is now on an invoice of campaign 200802, order 1, for Alice, with both
        // flags false.
        QVERIFY(shown.contains(QStringLiteral("200802.00|1.00|Alice|1234.00|1.00|12.50|false|false")));
        shown << listShown(list);
        sameAsOnTheFile(engine, shown);
    }

    // An amount typed as the user's locale writes it is stored as that amount.
    void partPaymentTypedInTheUsersLocale_data()
    {
        // Each row types the same amount as its locale writes it.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("en_AU") << "en_AU" << "12.25";
        QTest::newRow("de_DE") << "de_DE" << "12,25";
    }
    void partPaymentTypedInTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        open(EngineApp::Server);
        // The locale is set after open, so only the typed amount is read in that locale.
        QLocale::setDefault(QLocale(locale));
        {
            wPartialDelivery window(data());
            QVERIFY(window.EditInvoice(static_cast<qint32>(alice)));
            showActive(&window);
            QTest::keyClicks(window.ePaymentAmt, typed);
            // Pay stores the typed amount as a part payment.
            QTest::mouseClick(window.bPay, Qt::LeftButton);
        }
        // Both rows store 12.25, whether typed with a point or a comma.
        QCOMPARE(stored(QStringLiteral("select credit from payments where invid=%1").arg(alice)),
                 QStringList{"12.25"});
    }

    // The tabs of a customer fill, and an edit typed into the form is saved.
    void customerWindow_data() { addEngines(); }
    void customerWindow()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        wCustomer* window = App::instance()->ShowCustomer();
        // Shows Alice's details, then her totals and last sale.
        window->SelectCustomer(aliceId);
        QStringList shown{window->stCustName->text(), window->eNotes->toPlainText(), window->stTotalSales->text(),
                          window->stOustandingTotal->text(), window->stLastSale->text()};
        shown << treeRows(window->lbCustomers);
        for (int tab : {int(wCustomer::TabBrochures), int(wCustomer::TabInvoices), int(wCustomer::TabProducts),
                        int(wCustomer::TabPayments)}) {
            // After each tab is chosen, only the visible lists are recorded.
            window->tDetail->setCurrentIndex(tab);
            for (QTreeWidget* tree : {window->lbBrochures, window->lbInvoices, window->lbProducts, window->lbPayments})
                if (tree->isVisible())
                    shown << treeRows(tree);
        }
        // One of the lists shows a lipstick, Alice's line.
        QVERIFY(shown.join(QLatin1Char('\n')).contains(QStringLiteral("|Lipstick")));

        // Answers only the Edit Customer dialog: retypes the name with a quote and saves; any
        // other dialog is rejected.
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            auto* form = static_cast<wNewCustomer*>(dialog);
            if (form->windowTitle() != QLatin1String("Edit Customer"))
                return int(QDialog::Rejected);
            retype(form->eName, QStringLiteral("Alice O'Hara"));
            QTest::mouseClick(form->bSave, Qt::LeftButton);
            return form->result();
        });
        QTest::mouseClick(window->bEditCustomer, Qt::LeftButton);
        // The handler was used, so the edit dialog did open.
        QVERIFY(m_Env->modalHandlers.isEmpty());
        // The name label starts with the new name followed by a line break.
        QVERIFY(window->stCustName->text().startsWith(QStringLiteral("Alice O'Hara\n")));
        window->eNotes->setFocus();
        // The typed text is appended to Alice's notes, and a quote and an ampersand are stored as
        // typed.
        QTest::keyClicks(window->eNotes, QStringLiteral(" & it's roses"));
        QTest::mouseClick(window->bSaveNotes, Qt::LeftButton);
        // Save Notes is disabled once the notes are saved.
        QVERIFY(!window->bSaveNotes->isEnabled());
        shown << stored(QStringLiteral("select name, notes from customers where id=%1").arg(aliceId));
        sameAsOnTheFile(engine, shown);
    }

    // The product list of a campaign, and searched by words typed.
    void productListAndSearch_data() { addEngines(); }
    void productListAndSearch()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        wProducts* products = App::instance()->ShowProducts();
        // Campaign 200801 is chosen by its item data.
        products->mCampaign->setCurrentIndex(products->mCampaign->findData(200801));
        // Unchecks "only sold" so that unsold products are listed too.
        if (products->cOnlySold->isChecked())
            QTest::mouseClick(products->cOnlySold, Qt::LeftButton);
        QStringList shown = gridRows(products->lbProducts);
        QVERIFY(shown.size() >= 6);
        // "HAND" in capitals finds two products, so the search ignores case.
        QTest::keyClicks(products->eDescription, QStringLiteral("HAND"));
        QTest::keyClick(products->eDescription, Qt::Key_Return);
        const QStringList hands = gridRows(products->lbProducts);
        QCOMPARE(hands.size(), 2);
        shown << hands;
        // Two words together find only one product.
        retype(products->eDescription, QStringLiteral("rose hand"));
        QTest::keyClick(products->eDescription, Qt::Key_Return);
        QCOMPARE(products->lbProducts->RowCount(), 1);
        shown << gridRows(products->lbProducts);
        // With no description the search is by page 7.
        retype(products->eDescription, QString());
        QTest::keyClicks(products->ePage, QStringLiteral("7"));
        QTest::keyClick(products->ePage, Qt::Key_Return);
        shown << gridRows(products->lbProducts);

        // The search of the invoice editor, by words.
        wSelectProduct search(data());
        // The campaigns are set directly instead of through the editor.
        search.mCurrentCampaign = 200801;
        search.mPreviousCampaign = 200718;
        QTest::keyClicks(search.eDescription, QStringLiteral("lip"));
        QTest::mouseClick(search.bFind, Qt::LeftButton);
        const QStringList found = gridRows(search.lbCurrent);
        // Two products of the current campaign match "lip".
        QCOMPARE(found.size(), 2);
        shown << found;
        sameAsOnTheFile(engine, shown);
    }

    // The drop tracker: an address typed into a new street with its drop,
    // then collected; the worksheet of the area, printed.
    void mailDrops_data() { addEngines(); }
    void mailDrops()
    {
        QFETCH(EngineApp::Engine, engine);
        // Fills its own data: four campaigns from 60 days before today, 30 days apart, with ids
        // year×100+1 to year×100+4, so one of them is current.
        QVERIFY2(m_App.renew(engine,
                             [] {
                                 const QDate day = QDate::currentDate();
                                 const int year = day.year();
                                 for (int i = 0; i < 4; ++i)
                                     addCampaign(year * 100 + 1 + i, 1, day.addDays(-60 + 30 * i));
                                 // Drops 5 and 7 of Elm St in area 1, and 4 Acacia Ave in area 2
                                 // with status Interest.
                                 for (const char* number : {"5", "7"})
                                     execute(QStringLiteral("insert into maildrops (area,stnum,stname) "
                                                            "values ('1','%1','Elm St')")
                                                 .arg(QLatin1String(number)));
                                 execute(QStringLiteral("insert into maildrops (area,stnum,stname,status) "
                                                        "values ('2','4','Acacia Ave','Interest')"));
                             }),
                 qPrintable(m_App.error()));
        // The current campaign's id, for the drop added below.
        const int current = kovoCommonSQL::GetCampaignIDCurrent(data());
        wMailDropTracker* tracker = App::instance()->ShowMaildrops();
        showActive(tracker);
        choose(tracker->mArea, QStringLiteral("1"));
        // Auto drop must be on for this scenario; it is clicked only when it is off.
        if (!tracker->cbAutoDrop->isChecked())
            QTest::mouseClick(tracker->cbAutoDrop, Qt::LeftButton);
        // A number with a slash and a street with a quote, entered by Return on the number field.
        QTest::keyClicks(tracker->estNum, QStringLiteral("3/15"));
        QTest::keyClicks(tracker->estName, QStringLiteral("O'Connell Street"));
        QTest::keyClick(tracker->estNum, Qt::Key_Return);
        QStringList shown = viewRows(tracker->lbMailDrops);
        QVERIFY(shown.join(QLatin1Char('\n')).contains(QStringLiteral("O'Connell Street")));
        shown << tracker->stHouseCount->text();
        const QAbstractItemModel* model = tracker->lbMailDrops->model();
        // Selects the drop whose number is 5.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, wMailDropTracker::NumberColumn).data().toString() == QLatin1String("5"))
                tracker->lbMailDrops->setCurrentIndex(model->index(row, wMailDropTracker::NumberColumn));
        tracker->AddDrop(current);
        QVERIFY(tracker->bAddCollect->isEnabled());
        // Collects the drop just added for the current campaign.
        QTest::mouseClick(tracker->bAddCollect, Qt::LeftButton);
        shown << treeRows(tracker->lbHistory);
        // The history's stored drop and collection times are masked, as they are those of the run.
        shown << withoutTimes(stored(QStringLiteral("select m.stnum, m.stname, h.campaign, h.dropdate, h.colldate "
                                                    "from maildrophistory h join maildrops m on m.id=h.mdid "
                                                    "order by m.id"))
                                  .join(QLatin1Char('\n')));

        // QPointer turns null if the sheet is deleted, which the check after choosing the areas
        // relies on.
        QPointer<wMailDropWorksheet> sheet = new wMailDropWorksheet(data());
        sheet->show();
        // The page setup is accepted without change.
        m_Env->pageSetupHandlers << [](QPrinter*) { return true; };
        // Ticks the first two areas and presses OK, so both areas are on the worksheet.
        m_Env->modalHandlers << [](QDialog* dialog) {
            auto* choice = static_cast<wSelectArea*>(dialog);
            choice->lbAreas->SetTicked(0, true);
            choice->lbAreas->SetTicked(1, true);
            QTest::mouseClick(choice->bOK, Qt::LeftButton);
            return choice->result();
        };
        // Choosing the areas fills the worksheet, which must then include area 2's Acacia Ave.
        sheet->SelectReportOptions();
        QVERIFY(sheet);
        const QStringList rows = gridRows(sheet->lbMaildropsWorksheet);
        QVERIFY(rows.join(QLatin1Char('\n')).contains(QStringLiteral("Acacia Ave")));
        shown << rows;
        const QString pdf =
            PdfReader::outputPdf(QStringLiteral("worksheet-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag())));
        m_Env->printHandlers << ScriptedEnvironment::printToPdf(pdf);
        // Printing must succeed and the printed page must show the new street.
        QVERIFY(sheet->PrintReport());
        const QString printed = PdfReader::pageText(pdf, 1);
        QVERIFY2(printed.contains(QStringLiteral("O'Connell Street")), qPrintable(printed));
        shown << printed;
        delete sheet;
        sameAsOnTheFile(engine, shown);
    }

    // Files that are not exchange files of their kind are refused on the
    // server as on a file, and nothing is written.
    void badExchangeFilesAreRefused_data()
    {
        // Each row makes a file of one kind with the other kind's key and expects that kind's
        // refusal text.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("campaigns with the brochure key")
            << EncryptionKeys::BrochureFileKey() << "kdc" << wCampaignExchange::kBadFile;
        QTest::newRow("brochures with the campaign key")
            << EncryptionKeys::CampaignFileKey() << "kdb" << wProductExchange::kBadFile;
    }
    void badExchangeFilesAreRefused()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, suffix);
        QFETCH(QString, refusal);
        open(EngineApp::Server);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("exchange.") + suffix);
        // Both files hold a valid campaign table; only the key and the suffix differ.
        ExchangeFixtures::craftFile(file, key,
                                    {"create table campaignexport (id integer, ordernumber integer, orderby text, "
                                     "delivery text)",
                                     "insert into campaignexport values (200803,1,'2030-03-10','2030-03-20')"});
        // The campaigns before opening, compared afterwards to show that nothing was written.
        const QStringList before = stored(QStringLiteral("select id, ordernumber from campaigns order by 1, 2"));
        // Opening the file as the desktop hands it over must produce exactly the one refusal
        // message.
        App::instance()->OpenDocument(file);
        QCOMPARE(m_Env->messages, QStringList{refusal});
        QCOMPARE(stored(QStringLiteral("select id, ordernumber from campaigns order by 1, 2")), before);
    }

    // A campaign file and a brochure file handed over by the desktop and
    // imported into the open database.
    void exchangeImports_data() { addEngines(); }
    void exchangeImports()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        QTemporaryDir dir;
        const QString calendar = dir.filePath(QStringLiteral("calendar.kdc"));
        // The calendar changes the dates of campaign 200801 order 1 and adds 200803.
        ExchangeFixtures::craftFile(
            calendar, EncryptionKeys::CampaignFileKey(),
            {"create table campaignexport (id integer, ordernumber integer, orderby text, delivery text)",
             "insert into campaignexport values (200801,1,'2030-01-11','2030-01-21')",
             "insert into campaignexport values (200803,1,'2030-03-10','2030-03-20')"});
        const QString brochure = dir.filePath(QStringLiteral("brochure.kdb"));
        // The brochure adds two products of 200803, one with a lowercase brochure code and a null
        // shade, renames a 200801 product, and adds a special with two items.
        ExchangeFixtures::craftFile(
            brochure, EncryptionKeys::BrochureFileKey(),
            {"create table productsexport (prodcode integer, brochure text, campaign integer, page integer, "
             "description text, shade text, price real)",
             "create table specialsexport (id integer, buyvalue real, buyoption integer, listoneoption integer, "
             "salevalue real, salelistoption integer, priceoption integer, price real, pagestart text, "
             "pageend text, description text, shade text)",
             "create table specialitemsexport (id integer, code integer, listno integer, prodcode integer, "
             "campaign integer, price real)",
             "pragma user_version=2",
             "insert into productsexport values (1234,'KC',200803,4,'Lipstick','Rose''s',13.95)",
             "insert into productsexport values (1235,'kc',200803,5,'Gloss',null,4)",
             "insert into productsexport values (1234,'KC',200801,4,'Lipstick renamed','Red',12.5)",
             "insert into specialsexport values (10000001,2,1,1,1,1,3,15,'4,10','5,11','Lip duo','')",
             "insert into specialitemsexport values (10000001,10000001,1,1234,200803,null)",
             "insert into specialitemsexport values (10000001,10000001,1,1235,200803,null)"});
        QStringList shown;
        for (const QString& file : {calendar, brochure}) {
            // Each file is opened as the desktop hands it over, and its exchange window must
            // appear.
            App::instance()->OpenDocument(file);
            ExchangeWindow* window = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* exchange = qobject_cast<ExchangeWindow*>(widget); exchange && exchange->isVisible())
                    window = exchange;
            // On failure the messages and unexpected dialogs are shown.
            QVERIFY2(window, qPrintable(m_Env->messages.join(QLatin1Char('\n')) + m_Env->unexpected.join(QLatin1Char('\n'))));
            QVERIFY(window->biImport->isEnabled());
            // Import is pressed in each window in turn, the calendar first.
            QTest::mouseClick(window->biImport, Qt::LeftButton);
        }
        QCOMPARE(m_Env->messages,
                 (QStringList{"2 campaigns imported.", "3 products of brochures 2008-01, 2008-03 and 1 special imported."}));
        shown << stored(QStringLiteral("select id, ordernumber, orderby, delivery from campaigns order by id, ordernumber"));
        shown << stored(QStringLiteral("select prodcode, campaign, brochure, page, description, shade, price "
                                       "from products order by campaign, brochure, prodcode"));
        shown << stored(QStringLiteral("select id, description, price, pagestart from specials order by id"));
        shown << stored(QStringLiteral("select code, listno, prodcode, campaign from specialitems "
                                       "order by code, listno, prodcode"));
        // The quote in the shade and the price 13.95 are stored as in the file.
        QVERIFY(shown.contains(QStringLiteral("1234.00|200803.00|KC|4.00|Lipstick|Rose's|13.95")));
        sameAsOnTheFile(engine, shown);
    }

    // Exchange files exported through their windows from the open database
    // and imported into a new data file: the same rows from the server as
    // from the file. The files are the owner's alone, with nothing left
    // beside them.
    void exchangeExports_data() { addEngines(); }
    void exchangeExports()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        // Adds the special and product 5555, so the export has a null page and shade to write.
        addSpecialAndPlainProduct();
        // A text typed with a line break, a quote and a backslash is copied
        // as it stands.
        const QString description = QStringLiteral("Mum's gift\nbox \\ set");
        // The quote is doubled only for the statement; the stored text keeps a single quote.
        execute(QStringLiteral("update products set description='%1' where prodcode=5555")
                    .arg(QString(description).replace(QLatin1Char('\''), QStringLiteral("''"))));
        QTemporaryDir dir;
        const QString calendar = dir.filePath(QStringLiteral("calendar.kdc"));
        const QString brochure = dir.filePath(QStringLiteral("brochure.kdb"));
        // The campaign window ticks campaigns with their order numbers, the brochure window whole
        // campaigns.
        const QList<std::pair<ExchangeWindow*, QString>> exports = {
            {exchangeWindow<wCampaignExchange>("FileExportCampaigns", {"2008-01-2", "2008-02-1"}), calendar},
            {exchangeWindow<wProductExchange>("FileExportProducts", {"2008-01", "2008-02"}), brochure}};
        for (const auto& [window, file] : exports) {
            QVERIFY(window);
            // Export is enabled only when campaigns are ticked; the failure message lists the
            // window's rows.
            QVERIFY2(window->beExport->isEnabled(), qPrintable(treeRows(window->lbeCampaigns).join(QLatin1Char(','))));
            // The environment answers the save dialog with this name.
            m_Env->saveFileNames << file;
            QTest::mouseClick(window->beExport, Qt::LeftButton);
            QCOMPARE(m_Env->messages, QStringList());
            // Any permission beyond the owner's and user's read and write fails the test.
            QCOMPARE(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                  | QFile::WriteUser),
                     QFile::Permissions());
        }
        // Only the two exported files are in the folder afterwards.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"brochure.kdb", "calendar.kdc"}));
        // The exported description is exactly the typed text, line break and backslash included.
        QCOMPARE(ExchangeFixtures::dumpFile(brochure, EncryptionKeys::BrochureFileKey(),
                                            QStringLiteral("select description from productsexport where prodcode=5555")),
                 QStringList{description});
        const QStringList shown = importedIntoNewFile(calendar, brochure);
        // The first two rows are the import messages.
        QCOMPARE(shown.mid(0, 2), (QStringList{"2 campaigns imported.",
                                               "8 products of brochures 2008-01, 2008-02 and 1 special imported."}));
        // An import stores a line break as typed text does.
        QVERIFY2(shown.contains(QStringLiteral("5555.00|200802.00|KC||Mum's gift|box \\ set||24.95")),
                 qPrintable(shown.join(QLatin1Char('\n'))));
        sameAsOnTheFile(engine, shown);
    }

    // Another program adds a product and its special's item while the
    // brochure file is written: the file holds the server as it was when
    // the export began, never the item without its product.
    void exportReadsOneSnapshotOfTheServer()
    {
        open(EngineApp::Server);
        addSpecialAndPlainProduct();
        // A second connection made from the open one plays the other program.
        ZRDataSource other(data());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("brochure.kdb"));
        bool written = false;
        // The export's progress callback: when one step is done, the other program adds product
        // 9999 and an item of special 1000001 for it in one transaction.
        const auto otherProgramWrites = [&](int done, int) {
            if (done == 1)
                written = other.ExecuteInTransaction(
                    {QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) "
                                    "values (9999,'KC',200801,9,'Late lipstick',null,9.5)"),
                     QStringLiteral("insert into specialitems (code,listno,prodcode,campaign,price) "
                                    "values (1000001,2,9999,200801,null)")});
        };
        QCOMPARE(BrochureExchange::ExportFile(data(), file, {200801, 200802}, QString(), otherProgramWrites),
                 ExchangeFile::Result::Done);
        // The other program's transaction committed during the export.
        QVERIFY(written);
        const QStringList items = ExchangeFixtures::dumpFile(file, EncryptionKeys::BrochureFileKey(),
                                                             QStringLiteral("select prodcode from specialitemsexport "
                                                                            "order by prodcode"));
        // The file has only the two items that existed when the export began.
        QCOMPARE(items, (QStringList{"1234", "12345"}));
        // The server does hold the third item, printed as "3.00" by stored.
        QCOMPARE(stored(QStringLiteral("select count(*) from specialitems")), QStringList{"3.00"});
    }

    // An export from the server that cannot be written says so and leaves
    // nothing behind: an older file of that name stays as it was.
    void failedExportsFromTheServerLeaveNoFile_data()
    {
        // A full disk fails while writing; a missing folder fails when the file is created.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("full disk") << "brochure.kdb" << ExchangeWindow::kExportError;
        QTest::newRow("no such folder") << "gone/brochure.kdb" << ExchangeWindow::kCreateError;
    }
    void failedExportsFromTheServerLeaveNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        open(EngineApp::Server);
        addSpecialAndPlainProduct();
        FullDisk disk;
        // An older file of the same name is placed before the disk is filled.
        QVERIFY(disk.place(QStringLiteral("brochure.kdb"), "the older file"));
        disk.fill();
        wProductExchange* window = exchangeWindow<wProductExchange>("FileExportProducts", {"2008-01", "2008-02"});
        QVERIFY(window);
        // The save name is in the full disk's folder, or in a folder under it that does not exist.
        m_Env->saveFileNames << disk.filePath(name);
        QTest::mouseClick(window->beExport, Qt::LeftButton);
        QCOMPARE(m_Env->messages.size(), 1);
        // Exactly one message, beginning with the expected text and a full stop.
        QVERIFY2(m_Env->messages.first().startsWith(message + QLatin1Char('.')), qPrintable(m_Env->messages.first()));
        // Only the older file is left, with its contents unchanged.
        QCOMPARE(disk.entries(), QStringList{"brochure.kdb"});
        QFile older(disk.filePath(QStringLiteral("brochure.kdb")));
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("the older file"));
    }

    // The export's save dialog on a server database is the desktop's own,
    // answered by typing the name and Return.
    void exportFromTheServerAnswersTheRealSaveDialog()
    {
        open(EngineApp::Server);
        // Without the scripted environment the desktop's own save dialog appears.
        m_Env.reset(); // the desktop's own windows
        wProductExchange* window = exchangeWindow<wProductExchange>("FileExportProducts", {"2008-01"});
        QVERIFY(window);
        QTemporaryDir dir;
        const QString brochure = dir.filePath(QStringLiteral("typed.kdb"));
        // Types the file name into the save dialog and presses Return.
        DialogKeys keys({DialogKeys::Answer{Qt::Key_Return, brochure}});
        QTest::mouseClick(window->beExport, Qt::LeftButton);
        QVERIFY(keys.done());
        QCOMPARE(keys.unanswered, QStringList());
        QVERIFY(QFile::exists(brochure));
        QList<int> campaigns;
        // Reading the file's campaigns back gives only the one that was ticked.
        QCOMPARE(BrochureExchange::Preview(data(), brochure, &campaigns), ExchangeFile::Result::Done);
        QCOMPARE(campaigns, QList<int>{200801});
    }
};

// The windows need a full application, unlike the GUI-less two-programs test.
QTEST_MAIN(PgWindowsTest)
#include "tst_pg_windows.moc"
