// The main windows on a server database of the throwaway server that
// scripts/with-postgres.sh starts: each scenario is typed once on a data file
// and once on a server copy of the same file, and the windows must show the
// same.
#include "app/App.h"
#include "data/ZRDataSource.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceListRow.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wInvoicePayment.h"
#include "invoices/wInvoices.h"
#include "invoices/wNewInvoice.h"
#include "reports/CStyleGridSort.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/EngineApp.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;
using InvoiceMenus::Action;
using Column = InvoiceItemsGrid::Column;

Q_DECLARE_METATYPE(EngineApp::Engine)

namespace {

QStringList gridColumn(const StyleGrid* grid, int column)
{
    QStringList texts;
    for (int row = 1; row <= grid->RowCount(); ++row)
        texts << grid->CellText(row, column);
    return texts;
}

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
    static const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    return text.replace(time, QStringLiteral("<time>"));
}

// The rows of a query as texts, numbers as numbers whichever engine gives them.
QStringList stored(const QString& sql)
{
    QStringList rows;
    for (RecordSet rs = data().SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext()) {
        QStringList cells;
        for (int column = 0; column < rs.columnCount(); ++column) {
            const QVariant value = rs.value(column);
            const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                                value.typeId() == QMetaType::Int;
            cells << (number ? QString::number(value.toDouble(), 'f', 2) : value.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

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

class PgWindowsTest : public QObject
{
    Q_OBJECT

    EngineApp m_App{QStringLiteral("windows.kdf")};
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // What each scenario showed on the data file, for the server to match.
    QMap<QString, QStringList> m_OnTheFile;

    // Campaign 2008-01 with orders 1 and 2: Alice 10 + 20 (order 1), Bob's
    // personal invoice of 5, Carol's empty invoice, Dora 7 (order 2).
    qint64 alice = 0, bob = 0, carol = 0, dora = 0;
    qint64 aliceId = 0;

    void fill()
    {
        addCampaign(200718, 1, QDate(2007, 12, 1), QDate(2007, 12, 10));
        addCampaign(200801, 1, QDate(2030, 1, 10), QDate(2030, 1, 20));
        addCampaign(200801, 2, QDate(2030, 1, 24), QDate(2030, 2, 3));
        addCampaign(200802, 1, QDate(2030, 2, 10), QDate(2030, 2, 20));
        addProduct(1234, QStringLiteral("KC"), 200801, 4, QStringLiteral("Lipstick"), 12.5);
        addProduct(1234, QStringLiteral("WB"), 200801, 40, QStringLiteral("Lip balm"), 3.0);
        addProduct(777, QStringLiteral("CL"), 200801, 12, QStringLiteral("Brush"), 1234.5);
        addProduct(12345, QStringLiteral("KC"), 200801, 2, QStringLiteral("Soap"), 1.0);
        aliceId = addCustomer(QStringLiteral("Alice"));
        alice = addInvoice(aliceId, 200801, 1);
        addItem(alice, 10.0);
        addItem(alice, 20.0);
        bob = addInvoice(addCustomer(QStringLiteral("Bob")), 200801, 1);
        addItem(bob, 5.0);
        QVERIFY(kovoAccCommonSQL::InvoicePersonal(data(), static_cast<qint32>(bob)));
        carol = addInvoice(addCustomer(QStringLiteral("Carol")), 200801, 1);
        dora = addInvoice(addCustomer(QStringLiteral("Dora")), 200801, 2);
        addItem(dora, 7.0);
    }

    void open(EngineApp::Engine engine)
    {
        QVERIFY2(m_App.renew(engine, [this] { fill(); }), qPrintable(m_App.error()));
        QCOMPARE(data().SourceType() == ZRDataSource::ServerSource, engine == EngineApp::Server);
    }

    // On the file, keeps what was shown; on the server, compares with it.
    void sameAsOnTheFile(EngineApp::Engine engine, const QStringList& shown)
    {
        const QString scenario = QString::fromLatin1(QTest::currentTestFunction());
        if (engine == EngineApp::File) {
            m_OnTheFile[scenario] = shown;
            return;
        }
        QVERIFY2(m_OnTheFile.contains(scenario), "the file's row runs first");
        QCOMPARE(shown, m_OnTheFile.value(scenario));
    }

    static void addEngines()
    {
        QTest::addColumn<EngineApp::Engine>("engine");
        QTest::newRow("file") << EngineApp::File;
        QTest::newRow("server") << EngineApp::Server;
    }

    static wInvoices* showList() { return App::instance()->ShowInvoices(); }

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
        editor.lbItems->setFocus();
        QTest::keyClick(editor.lbItems, Qt::Key_Return);
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), qty);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    static void showActive(QWidget* window)
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(ServerTestDatabase::serverAvailable(),
                 "no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init() { m_Env = std::make_unique<ScriptedEnvironment>(); }

    void cleanup()
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // The list, its totals and the operations of its menu.
    void invoiceListAndItsOperations_data() { addEngines(); }
    void invoiceListAndItsOperations()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        wInvoices* list = showList();
        QCOMPARE(list->mCampaigns->currentText(), QStringLiteral("2008-01"));
        QCOMPARE(gridColumn(list->lbInvoices, wInvoices::ColumnAmount), (QStringList{"30.50", "5.50", "", "7.50"}));
        QStringList shown = listShown(list);
        list->mOrders->setCurrentIndex(list->mOrders->findData(2));
        shown << listShown(list);
        list->mOrders->setCurrentIndex(list->mOrders->findData(0));

        list->RunAction(Action::Pay, static_cast<qint32>(alice));
        list->RunAction(Action::Stock, static_cast<qint32>(alice));
        QCOMPARE(list->stTotalStock->text(), QStringLiteral("36.00"));
        list->RunAction(Action::ToCustomer, static_cast<qint32>(bob));
        list->RunAction(Action::Deliver, static_cast<qint32>(dora));
        shown << listShown(list);

        m_Env->yesNoAnswers << true;
        list->lbInvoices->SetSelected(list->RowOf(static_cast<qint32>(carol)), true);
        list->DeleteInvoice();
        QCOMPARE(list->RowOf(static_cast<qint32>(carol)), 0);
        shown << listShown(list);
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
        open(EngineApp::Server);
        m_Env.reset(); // the desktop's own windows
        wInvoices* list = showList();
        list->lbInvoices->SetSelected(list->RowOf(static_cast<qint32>(carol)), true);
        DialogKeys keys({DialogKeys::Answer{Qt::Key_Y}});
        list->DeleteInvoice();
        QVERIFY(keys.done());
        QCOMPARE(keys.unanswered, QStringList());
        QCOMPARE(keys.texts, QStringList{"Are you sure you want to delete this invoice?"});
        QCOMPARE(list->RowOf(static_cast<qint32>(carol)), 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from invoices where id=%1").arg(carol)).toInt(), 0);
        m_Env = std::make_unique<ScriptedEnvironment>();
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
            editor.mCustID = static_cast<qint32>(aliceId);
            editor.UpdateCustomerDetails();
            showActive(&editor);
            typeLine(editor, QStringLiteral("1234"), QStringLiteral("2"));
            typeLine(editor, QStringLiteral("777"), QStringLiteral("1"));
            QCOMPARE(editor.lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Lipstick"));
            QCOMPARE(editor.stTotal->text(), QStringLiteral("1,260.00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(editor.m_InvoiceID > 0);
            QVERIFY(!editor.m_IsModified);
            saved = editor.m_InvoiceID;
        }
        QStringList shown = stored(QStringLiteral("select prodcode, brochure, qty, price, ttlprice from invoiceitems "
                                                  "where invid=%1 order by id")
                                       .arg(saved));
        {
            wNewInvoice editor(data());
            QVERIFY(editor.EditInvoice(saved));
            showActive(&editor);
            QCOMPARE(editor.bSave->text(), QStringLiteral("&Update"));
            editor.lbItems->selectRow(0);
            editor.DeleteItem();
            typeLine(editor, QStringLiteral("12345"), QStringLiteral("3"));
            QTest::mouseClick(editor.bSave, Qt::LeftButton);
            QVERIFY(!editor.m_IsModified);
        }
        shown << stored(QStringLiteral("select prodcode, brochure, qty, price, ttlprice from invoiceitems "
                                       "where invid=%1 order by id")
                            .arg(saved));
        QCOMPARE(shown.size(), 4);
        sameAsOnTheFile(engine, shown);
        wInvoices* list = showList();
        QVERIFY(list->RowOf(saved) > 0);
        QCOMPARE(list->lbInvoices->CellText(list->RowOf(saved), wInvoices::ColumnAmount), QStringLiteral("1,238.00"));
    }

    // Paying in full, then delivering, from the payments window.
    void paymentsPayAndDeliver_data() { addEngines(); }
    void paymentsPayAndDeliver()
    {
        QFETCH(EngineApp::Engine, engine);
        open(engine);
        addPayment(alice, 4.0);
        wInvoicePayment* payments = App::instance()->ShowInvoicePayments(0);
        QStringList shown = treeRows(payments->lbInvoices);
        for (int i = 0; i < payments->lbInvoices->topLevelItemCount(); ++i)
            if (static_cast<InvoiceListRow*>(payments->lbInvoices->topLevelItem(i))->invoiceId() == alice)
                payments->lbInvoices->setCurrentItem(payments->lbInvoices->topLevelItem(i));
        QVERIFY(payments->bPay->isEnabled());
        QTest::mouseClick(payments->bPay, Qt::LeftButton);
        shown << treeRows(payments->lbInvoices);
        QTest::mouseClick(payments->bDeliver, Qt::LeftButton);
        shown << treeRows(payments->lbInvoices) << payments->stInvoiceValue->text();
        shown << stored(QStringLiteral("select invid, credit from payments order by id"));
        sameAsOnTheFile(engine, shown);
    }
};

QTEST_MAIN(PgWindowsTest)
#include "tst_pg_windows.moc"
