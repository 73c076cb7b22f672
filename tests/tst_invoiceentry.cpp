// The invoice editor as the user types it, on a real encrypted data file and
// with the real dialogs of the desktop answered by key events: the delivery
// date of the customer's order, a special picked with F5, "Don't Save" after
// a delivery, a delivery date that is no date, and the keys the amount cells
// take under two locales.
#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/NumberFormat.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceStore.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wNewInvoice.h"
#include "invoices/wPartialDelivery.h"
#include "products/wSelectProduct.h"
#include "reports/CStyleGridSort.h"
#include "settings/DateText.h"
#include "settings/cShowCalandarButton.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace InvoiceFixtures;
using Column = InvoiceItemsGrid::Column;

namespace {

constexpr qint64 kSpecial = 10000001;

// Answers the next modal dialog the program shows: once one is up, the
// handler gets it (and sends it keys). The answer must get through: a
// dialog still up after the time given is closed and the test fails.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : m_Answer(std::move(answer))
    {
        m_Poll.setInterval(20);
        connect(&m_Poll, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_Answered)
                return;
            // Keys reach a dialog (and its shortcuts) once it is the active window.
            if (!modal->isActiveWindow()) {
                modal->activateWindow();
                return;
            }
            m_Answered = modal;
            m_Done = true;
            m_Shown = modal->windowTitle() + QLatin1Char('|') + texts(modal);
            m_Answer(modal);
            m_Poll.stop();
        });
        m_Poll.start();
        QTimer::singleShot(5000, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_TimedOut = true;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
    }

    bool answered() const { return m_Done && !m_TimedOut; }
    // The title and the labels of the dialog answered.
    QString shown() const { return m_Shown; }

private:
    static QString texts(QWidget* dialog)
    {
        QStringList all;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            all << label->text();
        return all.join(QLatin1Char('|'));
    }

    std::function<void(QWidget*)> m_Answer;
    QTimer m_Poll;
    QPointer<QWidget> m_Answered;
    QString m_Shown;
    bool m_Done = false;
    bool m_TimedOut = false;
};

void addProduct(qint64 code, int campaign, const QString& description, double price)
{
    execute(QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) values "
                           "(%1,'KC',%2,4,'%3','',%4)")
                .arg(code)
                .arg(campaign)
                .arg(description, kovoAccCommonSQL::SqlDecimal(price)));
}

} // namespace

class InvoiceEntryTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("invoiceentry.kdf")};
    qint64 m_Customer = 0;

    // A new invoice for the customer, shown and active as the user has it.
    std::unique_ptr<wNewInvoice> newEditor()
    {
        auto editor = std::make_unique<wNewInvoice>(*App::DataSource());
        editor->mCustID = static_cast<qint32>(m_Customer);
        editor->UpdateCustomerDetails();
        editor->show();
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor.get()))
            qWarning("the editor did not become active");
        return editor;
    }

    // Starts typing a line as the user does: Return on the grid opens the
    // code cell of its last line; the code, Return, the quantity, Return.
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

    static qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        QVERIFY(m_File.renew());
        // Order 1 delivers before the year's end, order 2 after it.
        addCampaign(209918, 1, QDate(2099, 12, 20), QDate(2099, 12, 29));
        addCampaign(209918, 2, QDate(2099, 12, 27), QDate(2100, 1, 5));
        addCampaign(210001, 1, QDate(2100, 1, 20), QDate(2100, 1, 30));
        m_Customer = addCustomer(QStringLiteral("Alice"));
        execute(QStringLiteral("update customers set defaultorder=1 where id=%1").arg(m_Customer));
        addProduct(1234, 209918, QStringLiteral("Lipstick"), 12.5);
    }

    void cleanup()
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The delivery of a new invoice is its order's delivery and two days;
    // choosing another order or campaign moves it along.
    void deliveryFollowsTheOrder()
    {
        auto editor = newEditor();
        QCOMPARE(editor->selectedCampaign(), 209918);
        QCOMPARE(editor->selectedOrder(), 1);
        QCOMPARE(editor->bShowCalendar->SelectedDate(), QDate(2099, 12, 31));
        QCOMPARE(editor->bShowCalendar->dateField()->text(), QStringLiteral("31/12/2099"));

        editor->mOrder->setFocus();
        QTest::keyClick(editor->mOrder, Qt::Key_Down);
        QCOMPARE(editor->selectedOrder(), 2);
        QCOMPARE(editor->bShowCalendar->SelectedDate(), QDate(2100, 1, 7));
        QTest::keyClick(editor->mOrder, Qt::Key_Up);

        editor->mCampaign->setFocus();
        QTest::keyClick(editor->mCampaign, Qt::Key_Down);
        QCOMPARE(editor->selectedCampaign(), 210001);
        QCOMPARE(editor->selectedOrder(), 1);
        QCOMPARE(editor->bShowCalendar->SelectedDate(), QDate(2100, 2, 1));
    }

    // A special picked in the product search (F5) arrives named, priced
    // (one piece, as the preference has it) and without a product code,
    // and is stored as the special.
    void specialPickedWithF5()
    {
        execute(QStringLiteral("insert into specials (id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,"
                               "priceoption,price,pagestart,pageend,description,shade) values "
                               "(%1,2,1,1,1,1,1,5,'3','4','Two for Five','Lipsticks')")
                    .arg(kSpecial));
        execute(QStringLiteral("insert into specialitems (code,listno,prodcode,campaign) values (%1,1,1234,209918)")
                    .arg(kSpecial));
        auto editor = newEditor();
        editor->lbItems->setFocus();
        ModalAnswer search([](QWidget* dialog) {
            auto* products = qobject_cast<wSelectProduct*>(dialog);
            QVERIFY(products);
            QTest::keyClicks(products->eDescription, QStringLiteral("Two for"));
            QTest::keyClick(products->eDescription, Qt::Key_Return);
            QCOMPARE(products->lbCurrent->RowCount(), 1);
            products->lbCurrent->setFocus();
            products->lbCurrent->SetSelected(1, true);
            QTest::keyClick(products->lbCurrent, Qt::Key_Return);
        });
        QTest::keyClick(editor->lbItems, Qt::Key_F5);
        QTRY_VERIFY(search.answered());
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnProdcode), QString());
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnDescription), QStringLiteral("Two for Five"));
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnQty), QStringLiteral("1"));
        QCOMPARE(editor->lbItems->Each(0), std::optional<double>(5.0));

        // Back in the editor (a desktop activates it again when the search closes).
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QTest::keyClick(editor->lbItems, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor->isVisible()); // saved and closed
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems where prodcode=%1 and qty=1 and price=5"
                                      " and ttlprice=5")
                           .arg(kSpecial)),
                 1);
    }

    // "Don't Save" drops the changes as Cancel does: a line delivered in
    // the editor is undelivered again. The real question, answered by keys.
    void dontSaveUndoesADelivery()
    {
        const qint64 invoice = addInvoice(m_Customer, 209918);
        const qint64 item = addItem(invoice, 12.5);
        addItem(invoice, 3.0);
        wNewInvoice editor(*App::DataSource());
        QVERIFY(editor.EditInvoice(static_cast<qint32>(invoice)));
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.lbItems->selectRow(0);
        QVERIFY(editor.DeliverItem());
        QVERIFY(!scalar(QStringLiteral("select delivered from invoiceitems where id=%1").arg(item)).isNull());

        ModalAnswer ask([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier); });
        editor.close();
        QVERIFY(ask.answered());
        QVERIFY2(ask.shown().contains(QStringLiteral("Do you want to save the changes to this invoice?")),
                 qPrintable(ask.shown()));
        QVERIFY(!editor.isVisible());
        QVERIFY(scalar(QStringLiteral("select delivered from invoiceitems where id=%1").arg(item)).isNull());
    }

    void deliveryDateMustBeADate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("31 February") << QStringLiteral("31/02/2026");
        QTest::newRow("year 10000") << QStringLiteral("1/1/10000");
        QTest::newRow("year 1") << QStringLiteral("1/1/1");
        QTest::newRow("words") << QStringLiteral("soon");
    }

    // A delivery date that is no date is refused with the field's message;
    // the form stays open and nothing is stored.
    void deliveryDateMustBeADate()
    {
        QFETCH(QString, typed);
        auto editor = newEditor();
        typeLine(*editor, QStringLiteral("1234"), QStringLiteral("2"));
        QLineEdit* date = editor->bShowCalendar->dateField();
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, typed);

        ModalAnswer message([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        QTest::mouseClick(editor->bSave, Qt::LeftButton);
        QTRY_VERIFY(message.answered());
        QVERIFY2(message.shown().contains(wNewInvoice::kNoDeliveryDate.arg(QStringLiteral("31/12/2026"))),
                 qPrintable(message.shown()));
        QVERIFY(editor->isVisible());
        QCOMPARE(count(QStringLiteral("select count(*) from invoices")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceitems")), 0);
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnQty), QStringLiteral("2"));
    }

    void totalsShownAreTheTotalsStored_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal point") << "en_AU" << "4.35";
        QTest::newRow("decimal comma") << "de_DE" << "4,35";
    }

    // A typed price: the line total and the invoice total the editor shows
    // are the ones stored, read back by the store and printed.
    void totalsShownAreTheTotalsStored()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QLocale::setDefault(QLocale(locale));
        auto editor = newEditor();
        typeLine(*editor, QStringLiteral("1234"), QStringLiteral("3"));
        QLineEdit* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_Backspace);
        QTest::keyClicks(cell, typed);
        QTest::keyClick(cell, Qt::Key_Return);
        typeLine(*editor, QStringLiteral("1234"), QStringLiteral("1"));
        const std::optional<double> lineTotal = editor->lbItems->Total(0);
        QVERIFY(lineTotal);
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnTotal), NumberFormat::Money(13.05));
        const QString shownTotal = editor->stTotal->text();

        QTest::mouseClick(editor->bSave, Qt::LeftButton);
        QTRY_VERIFY(editor->m_InvoiceID > 0);
        const std::optional<Invoice> stored = InvoiceStore(data()).Load(editor->m_InvoiceID);
        QVERIFY(stored);
        QCOMPARE(stored->lines.size(), 2);
        QCOMPARE(stored->lines[0].total(), *lineTotal);
        QCOMPARE(scalar(QStringLiteral("select ttlprice from invoiceitems where id=%1").arg(stored->lines[0].id))
                     .toDouble(),
                 *lineTotal);
        const double charge = kovoOptions::ServiceCharge(*App::DataSource());
        QCOMPARE(NumberFormat::Money(stored->total(charge)), shownTotal);
        const double printed =
            scalar(QStringLiteral("select %1 from invoices i where i.id=%2")
                       .arg(InvoiceAmount::PrintedSql(kovoAccCommonSQL::SqlDecimal(charge)))
                       .arg(editor->m_InvoiceID))
                .toDouble();
        QCOMPARE(NumberFormat::Money(printed), shownTotal);
    }

    void amountCellsTakeWhatIsTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // what the cell kept
        QTest::addColumn<double>("each");   // 0: no amount
        QTest::newRow("whole") << "en_AU" << "12" << "12.00" << 12.0;
        QTest::newRow("one decimal") << "en_AU" << "12.5" << "12.50" << 12.5;
        QTest::newRow("cents") << "en_AU" << "12.50" << "12.50" << 12.5;
        QTest::newRow("thousands") << "en_AU" << "1,234.50" << "1,234.50" << 1234.5;
        QTest::newRow("letters refused") << "en_AU" << "abc" << "" << 0.0;
        QTest::newRow("letters among digits") << "en_AU" << "1x2" << "12.00" << 12.0;
        QTest::newRow("decimal comma") << "de_DE" << "12,50" << "12,50" << 12.5;
        QTest::newRow("decimal comma, thousands") << "de_DE" << "1.234,50" << "1.234,50" << 1234.5;
        QTest::newRow("decimal comma, letters refused") << "de_DE" << "zwei" << "" << 0.0;
    }

    // The price cell takes what a user types for an amount and refuses junk
    // while it is typed.
    void amountCellsTakeWhatIsTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, each);
        QLocale::setDefault(QLocale(locale));
        auto editor = newEditor();
        typeLine(*editor, QStringLiteral("1234"), QStringLiteral("2"));
        QLineEdit* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_Backspace);
        QTest::keyClicks(cell, typed);
        QCOMPARE(cell->text(), QString(typed).remove(QRegularExpression(QStringLiteral("[^0-9.,]"))));
        QTest::keyClick(cell, Qt::Key_Return);
        QCOMPARE(editor->lbItems->Text(0, Column::ColumnEach), shown);
        if (each == 0.0) {
            QVERIFY(!editor->lbItems->Each(0));
        } else {
            QCOMPARE(editor->lbItems->Each(0), std::optional<double>(each));
            QCOMPARE(editor->lbItems->Total(0), std::optional<double>(2 * each));
        }
    }

    void paymentAmountTakesWhatIsTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("canPay");
        QTest::newRow("whole") << "en_AU" << "12" << true;
        QTest::newRow("one decimal") << "en_AU" << "12.5" << true;
        QTest::newRow("thousands") << "en_AU" << "1,234.50" << true;
        QTest::newRow("letters") << "en_AU" << "ab" << false;
        QTest::newRow("decimal comma") << "de_DE" << "12,50" << true;
    }

    // The part payment's amount field, typed under two locales.
    void paymentAmountTakesWhatIsTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, canPay);
        QLocale::setDefault(QLocale(locale));
        const qint64 invoice = addInvoice(m_Customer, 209918);
        addItem(invoice, 2000.0);
        wPartialDelivery window(*App::DataSource());
        QVERIFY(window.EditInvoice(static_cast<qint32>(invoice)));
        window.show();
        QTest::keyClicks(window.ePaymentAmt, typed);
        QCOMPARE(window.bPay->isEnabled(), canPay);
    }
};

QTEST_MAIN(InvoiceEntryTest)
#include "tst_invoiceentry.moc"
