// Printed invoice copies: the sheet table, the print loop to PDF read back,
// recording the printed stamp all or nothing, amounts, the legal notice,
// the window's page setup and the entries with bad ids.

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "data/DataFile.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceCopyDrawing.h"
#include "invoices/InvoicePrintingQueries.h"
#include "invoices/InvoiceSheets.h"
#include "invoices/wInvoicePrinting.h"
#include "platform/StyleGrid.h"
#include "reports/PrintedFormText.h"
#include "reports/ShapeGroup.h"
#include "reports/StyledText.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/PrintedFormFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include "reports/cStyleGridResizable.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace InvoiceFixtures;
using InvoiceSheets::ItemLine;

namespace {

// Tests the printed invoice copies: InvoiceSheets::Paginate splits item lines into a first sheet
// and later sheets, the wInvoicePrinting window lists unprinted invoices and prints the ticked
// ones, and InvoiceCopyDrawing draws copies straight onto a printer. Each test renews the data
// file, sets a 0.50 service charge and creates a ScriptedEnvironment whose queued print and page
// setup handlers answer the dialogs in order and whose messages collect what the user would be
// told. Printing writes a PDF that PdfReader reads back page by page, so page counts and texts can
// be checked; SavePrinted writes the printed stamp for all ticked rows or for none. cleanup runs
// pending deferred deletes and then fails the test if the environment logged any call it did not
// expect. Window holds the window through a QPointer so a window that deletes itself is not
// deleted a second time.
QVector<ItemLine> lines(int count)
{
    QVector<ItemLine> result;
    for (int i = 0; i < count; ++i)
        result.append(ItemLine{QStringLiteral("7"), 1000 + i, 1, QStringLiteral("Item %1").arg(i + 1),
                               QString(), 2.5, 2.5});
    return result;
}

// The sheet (1-based) whose rows hold the cell text in the description column.
// The length of the bold characters the text starts with.
int boldPrefix(const StyledText& text)
{
    // Counts the characters of the leading bold runs only, stopping at the first plain run: bold
    // "ab", bold "c", plain "d" give 3.
    int length = 0;
    for (int i = 0; i < text.RunCount() && text.Run(i).bold; ++i)
        length += int(text.Run(i).text.size());
    return length;
}

// The shape of the cursor shown over the whole program; -1 for none.
int cursorShape()
{
    // No override cursor gives -1, which tests compare against once the busy cursor should be
    // gone.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

// The words of the text shapes of one size, bold or not, in drawing order.
void collectWords(const ShapeGroup& group, int size, QStringList& bold, QStringList& plain)
{
    // Walks nested groups depth first, so words keep drawing order across groups.
    for (int i = 0; i < group.Count(); ++i) {
        if (const auto* inner = dynamic_cast<const ShapeGroup*>(group.Item(i)))
            collectWords(*inner, size, bold, plain);
        else if (const auto* text = dynamic_cast<const TextShape*>(group.Item(i)))
            if (text->TextSize == size && !text->Text.trimmed().isEmpty())
                (text->Bold ? bold : plain).append(text->Text.simplified());
    }
}

// Column 3 holds the description; value(3) gives an empty string for a shorter row instead of
// failing. Returns 0 when no row matches, which the sheet tests use to mean no heading.
int sheetOf(const QVector<InvoiceSheets::Sheet>& sheets, const QString& description)
{
    for (const InvoiceSheets::Sheet& sheet : sheets)
        for (const QStringList& row : sheet.rows)
            if (row.value(3) == description)
                return sheet.number;
    return 0;
}

// Owns one wInvoicePrinting on the application's data source for the length of a test.
class Window
{
public:
    Window() : m_Window(new wInvoicePrinting(*App::DataSource())) {}
    ~Window()
    {
        // The QPointer becomes null if the window already deleted itself, for example after a
        // cancelled page setup, so it is deleted only while it still exists.
        if (m_Window)
            delete m_Window.data();
    }
    wInvoicePrinting* operator->() const { return m_Window.data(); }
    wInvoicePrinting* get() const { return m_Window.data(); }
    bool alive() const { return !m_Window.isNull(); }

private:
    QPointer<wInvoicePrinting> m_Window;
};

// Makes pending deleteLater calls take effect now, so a window that closes itself is really gone
// before the test checks.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 customerOf(qint64 invoice)
{
    return scalar(QStringLiteral("select custid from invoices where id=%1").arg(invoice)).toLongLong();
}

QString printedStamp(qint64 invoice)
{
    return scalar(QStringLiteral("select invprinted from invoices where id=%1").arg(invoice)).toString();
}

} // namespace

class TestInvoicePrinting : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("printing.kdf")};
    // Recreated in init so handlers queued or messages recorded in one test never reach the next.
    std::unique_ptr<ScriptedEnvironment> m_Env;

private slots:
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        PrintedFormFixtures::keepReportSetup();
        // The charge is added to every invoice total with items, e.g. one item of 20 lists as
        // 20.5.
        kovoOptions::ServiceCharge(*App::DataSource(), 0.5);
    }

    void cleanup()
    {
        // Deletes run first so a window that deletes itself does so before the unexpected calls
        // are checked.
        processDeletes();
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    // The first sheet holds up to 22 lines and each later sheet 33, so 55 lines fill two sheets
    // and the 56th starts a third. Earlier items add themselves plus two rows, one of them the
    // heading: 19+1+2 = 22 fits sheet 1, while 20+1+2 = 23 does not, and the heading moves to
    // sheet 2 with its first item rather than end sheet 1.
    void sheetTable_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("headingSheet");
        QTest::newRow("no items: one sheet, title only") << 0 << 0 << 1 << 0;
        QTest::newRow("22 fill the first sheet") << 22 << 0 << 1 << 0;
        QTest::newRow("23rd starts sheet 2") << 23 << 0 << 2 << 0;
        QTest::newRow("55 fill two sheets") << 55 << 0 << 2 << 0;
        QTest::newRow("56th starts sheet 3") << 56 << 0 << 3 << 0;
        QTest::newRow("19 and earlier: heading on sheet 1") << 19 << 1 << 1 << 1;
        QTest::newRow("20 and earlier: heading on sheet 2") << 20 << 1 << 2 << 2;
        QTest::newRow("only earlier items") << 0 << 2 << 1 << 1;
        QTest::newRow("53 and earlier: heading on sheet 3") << 53 << 1 << 3 << 3;
    }

    void sheetTable()
    {
        QFETCH(int, items);
        QFETCH(int, earlier);
        QFETCH(int, sheets);
        QFETCH(int, headingSheet);
        QVector<ItemLine> previous = lines(earlier);
        // Renamed so the earlier items can be told apart from the invoice's own in the sheet rows.
        for (ItemLine& line : previous)
            line.description.prepend(QStringLiteral("Earlier "));
        // The product code length from the options is passed as the width of the code column.
        const auto result = InvoiceSheets::Paginate(lines(items), previous, kovoOptions::ProdcodeLength(*App::DataSource()));
        QCOMPARE(result.size(), sheets);
        QCOMPARE(result.first().number, 1);
        QVERIFY(result.first().rows.size() <= InvoiceSheets::kFirstSheetLines);
        for (int i = 1; i < result.size(); ++i) {
            QCOMPARE(result[i].number, i + 1);
            QVERIFY(result[i].rows.size() <= InvoiceSheets::kLaterSheetLines);
            // No later sheet may be empty, so exact multiples of a sheet's lines do not add a
            // blank sheet.
            QVERIFY(!result[i].rows.isEmpty());
        }
        QCOMPARE(sheetOf(result, InvoiceSheets::kPreviousUndeliveredItems), headingSheet);
        if (earlier > 0) // the heading never ends a sheet without an item after it
            QCOMPARE(sheetOf(result, QStringLiteral("Earlier Item 1")), headingSheet);
        // Every line once, in order, nothing lost between sheets.
        int rows = 0;
        for (const InvoiceSheets::Sheet& sheet : result)
            rows += sheet.rows.size();
        // Invoice items plus, when there are earlier items, those items and the two extra rows
        // counted in the data.
        QCOMPARE(rows, items + (earlier > 0 ? earlier + 2 : 0));
        // The last row of the last sheet is the last line overall, so no line was dropped at a
        // sheet break.
        if (items > 0)
            QCOMPARE(result.last().rows.last().value(3),
                     earlier > 0 ? QStringLiteral("Earlier Item %1").arg(earlier) : QStringLiteral("Item %1").arg(items));
    }

    // Codes 0 and 1 are charge lines whose first three cells stay blank; code 2 is a product and
    // fills them.
    void chargeLinesHaveNoPageCodeOrQuantity_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("product");
        QTest::newRow("code 0") << qint64(0) << false;
        QTest::newRow("code 1") << qint64(1) << false;
        QTest::newRow("code 2") << qint64(2) << true;
    }

    void chargeLinesHaveNoPageCodeOrQuantity()
    {
        QFETCH(qint64, code);
        QFETCH(bool, product);
        const QStringList cells = InvoiceSheets::ItemCells(
            ItemLine{QStringLiteral("12"), code, 3, QStringLiteral("Postage"), QStringLiteral("n/a"), 1234.5, 1234.5}, 5);
        // Seven cells: the first three blank or filled by kind, the description at index 3 and the
        // total at index 6.
        QCOMPARE(cells.size(), 7);
        QCOMPARE(cells[0].isEmpty(), !product);
        QCOMPARE(cells[1].isEmpty(), !product);
        QCOMPARE(cells[2].isEmpty(), !product);
        QCOMPARE(cells[3], QStringLiteral("Postage"));
        QCOMPARE(cells[6], QStringLiteral("1,234.50"));
    }

    // The same pagination as sheetTable, checked on real PDF pages; a copy with earlier items gets
    // a heading page.
    void printedSheets_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("headingPage");
        QTest::newRow("22") << 22 << false << 1 << 0;
        QTest::newRow("23") << 23 << false << 2 << 0;
        QTest::newRow("55") << 55 << false << 2 << 0;
        QTest::newRow("56") << 56 << false << 3 << 0;
        QTest::newRow("19 + earlier") << 19 << true << 1 << 1;
        QTest::newRow("20 + earlier") << 20 << true << 2 << 2;
        QTest::newRow("no items") << 0 << false << 1 << 0;
    }

    void printedSheets()
    {
        QFETCH(int, items);
        QFETCH(bool, earlier);
        QFETCH(int, pages);
        QFETCH(int, headingPage);
        const qint64 customer = addCustomer(QStringLiteral("Jane Citizen"));
        if (earlier) {
            const qint64 old = addInvoice(customer, 200801);
            PrintedFormFixtures::addDescribedItems(old, 1, QStringLiteral("Old lipstick"));
        }
        const qint64 invoice = addInvoice(customer, 200805);
        PrintedFormFixtures::addDescribedItems(invoice, items, QStringLiteral("Lip gloss"));

        Window window;
        QVERIFY(window->UpdateList(invoice));
        // One invoice, one row; ticking include previous re-reads the list without adding rows for
        // the earlier invoice.
        QCOMPARE(window->RowCount(), 1);
        if (earlier)
            window.get()->findChild<QCheckBox*>(QStringLiteral("cbIncludePrevious"))->setChecked(true);
        QCOMPARE(window->RowCount(), 1);
        const QString pdf = PdfReader::outputPdf(QStringLiteral("invoice-%1-%2.pdf").arg(items).arg(earlier));
        // The queued handler answers the print dialog by sending the job to this PDF.
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(window->PrintReport());
        QCOMPARE(PdfReader::pageCount(pdf), pages);
        // Counts copies printed, not PDF pages: 1 here even when the copy takes 3 pages.
        QCOMPARE(window->m_PrintedPages, 1);
        const QString first = PdfReader::pageText(pdf, 1);
        QVERIFY(first.contains(QStringLiteral("Jane Citizen")));
        QVERIFY(first.contains(QStringLiteral("Deliveries will be available from")));
        // The first sheet carries no page label; each later sheet is labelled with its own number.
        QVERIFY(!first.contains(QStringLiteral("Page :-")));
        for (int page = 2; page <= pages; ++page)
            QVERIFY2(PdfReader::pageText(pdf, page).contains(QStringLiteral("Page :- %1").arg(page)),
                     qPrintable(PdfReader::pageText(pdf, page)));
        // The invoice's own lines end where its earlier items' heading does not
        // follow them onto a new sheet.
        if (items > 0)
            QVERIFY(PdfReader::pageText(pdf, earlier ? 1 : pages).contains(QStringLiteral("Lip gloss %1").arg(items)));
        if (headingPage > 0) {
            const QString text = PdfReader::pageText(pdf, headingPage);
            QVERIFY(text.contains(QStringLiteral("Undelivered from previous order -")));
            QVERIFY(text.contains(QStringLiteral("Old lipstick 1")));
        }
        // Printing never records the invoice as printed.
        QVERIFY(printedStamp(invoice).isEmpty());
    }

    // What the customer reads: a special's line by its name and without a
    // made-up code, the charge and the amount due as dollars, and the day
    // the invoice's delivery is due.
    void specialLineChargeAndDelivery()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        // Restores the caller's locale even when a check fails and returns early.
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        // A special with id 10000001, described as Two for Five; the invoice item below uses that
        // id as its product code.
        execute(QStringLiteral("insert into specials (id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,"
                               "priceoption,price,pagestart,pageend,description,shade) values "
                               "(10000001,2,1,1,1,1,1,5,'3','4','Two for Five','Lipsticks')"));
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Jane Citizen")), 200805);
        // A fixed date far ahead so the printed delivery day is known in advance.
        execute(QStringLiteral("update invoices set deliverydue='2099-12-31' where id=%1").arg(invoice));
        execute(QStringLiteral("insert into invoiceitems (invid,ordered,brochure,campaign,qty,prodcode,price,ttlprice)"
                               " values (%1,'2008-03-07 14:05:00','bb',0,2,10000001,5,10)")
                    .arg(invoice));
        Window window;
        QVERIFY(window->UpdateList(invoice));
        const QString pdf = PdfReader::outputPdf(QStringLiteral("invoice-special.pdf"));
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(window->PrintReport());
        const QString text = PdfReader::pageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("Two for Five")), qPrintable(text));
        // Neither the full id nor its tail may appear, so the special's code is not printed in any
        // form.
        QVERIFY2(!text.contains(QStringLiteral("00001")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("10000001")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("$0.50")), qPrintable(text));
        // Two at 5 is 10, plus the 0.50 service charge, gives the amount due of $10.50.
        QVERIFY2(text.contains(QStringLiteral("$10.50")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Thu 31 Dec 2099")), qPrintable(text));
    }

    void windowPrintsTheCopiesTheFunctionDraws()
    {
        // Invoices of 1, 22 and 60 lines, one with an earlier undelivered
        // item: the window's job and the copies drawn straight onto a PDF
        // without any dialog give the same pages.
        addCampaign(200801, 1, QDate(2030, 1, 10), QDate(2030, 1, 20));
        QList<qint64> ids;
        int lines = 0;
        for (const QString& name : {QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cy")}) {
            const qint64 customer = addCustomer(name);
            const qint64 invoice = addInvoice(customer, 200803);
            // The three invoices get 1, 22 and 60 lines in that order.
            lines = lines == 0 ? 1 : lines == 1 ? 22 : 60;
            PrintedFormFixtures::addDescribedItems(invoice, lines, name + QStringLiteral(" item"));
            ids.append(invoice);
        }
        // Ben's customer also has an earlier undelivered item, so with include previous Ben's copy
        // takes two sheets.
        PrintedFormFixtures::addDescribedItems(addInvoice(customerOf(ids[1]), 200801), 1, QStringLiteral("Earlier"));

        Window window;
        QVERIFY(window->UpdateList(ids));
        window.get()->findChild<QCheckBox*>(QStringLiteral("cbIncludePrevious"))->setChecked(true);
        const QString printed = PdfReader::outputPdf(QStringLiteral("invoice-window.pdf"));
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(printed));
        QVERIFY(window->PrintReport());

        const QString drawn = PdfReader::outputPdf(QStringLiteral("invoice-drawn.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(drawn);
        // The same marginless page size and 72 dpi as the window's job, so both PDFs lay text out
        // alike and their page texts can be compared.
        printer.setPageLayout(PdfReader::marginlessPaper(595, 842));
        printer.setResolution(72);
        QVector<InvoiceCopy> copies;
        const InvoiceCopyOptions options = InvoiceCopyOptions::FromOptions(*App::DataSource(), true);
        for (int row = 0; row < window->RowCount(); ++row) {
            InvoiceCopy copy;
            // Each copy is read from the window's own rows, in the same order and with the same
            // options as the window's job.
            QVERIFY(InvoiceCopy::Read(data(), window->RowInvoiceId(row), options, copy));
            copies.append(copy);
        }
        QVERIFY(InvoiceCopyDrawing::Print(printer, copies));

        // Ann 1 page; Ben 22 items plus the earlier item and its two extra rows, 2 pages; Cy 60
        // items over 22 and 33 lines, 3 pages.
        QCOMPARE(PdfReader::pageCount(printed), 1 + 2 + 3);
        QCOMPARE(PdfReader::pageCount(drawn), PdfReader::pageCount(printed));
        for (int page = 1; page <= PdfReader::pageCount(printed); ++page)
            QCOMPARE(PdfReader::pageText(drawn, page), PdfReader::pageText(printed, page));
        // Ben's copy starts on page 2; his 22nd item ends the first sheet and the earlier item
        // lands on page 3.
        QVERIFY(PdfReader::pageText(drawn, 2).contains(QStringLiteral("Ben item 22")));
        QVERIFY(PdfReader::pageText(drawn, 3).contains(QStringLiteral("Earlier 1")));
        QVERIFY(PdfReader::pageText(drawn, 6).contains(QStringLiteral("Cy item 60")));
    }

    void threeOfFiveTickedEachOnItsOwnSheets()
    {
        QList<qint64> invoices;
        // Only the third invoice, with 23 items, needs a second sheet.
        const int sizes[] = {3, 1, 23, 2, 4};
        for (int i = 0; i < 5; ++i) {
            const qint64 customer = addCustomer(QStringLiteral("Customer %1").arg(QChar('A' + i)));
            const qint64 invoice = addInvoice(customer, 200805);
            PrintedFormFixtures::addDescribedItems(invoice, sizes[i], QStringLiteral("Goods%1 item").arg(i));
            invoices.append(invoice);
        }
        Window window;
        QVERIFY(window->UpdateList(invoices));
        QCOMPARE(window->RowCount(), 5);
        for (int row = 0; row < 5; ++row)
            window->SetRowTicked(row, row <= 2);
        const QString pdf = PdfReader::outputPdf(QStringLiteral("invoice-three-of-five.pdf"));
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(window->PrintReport());
        QCOMPARE(window->m_SelectedCount, 3);
        QCOMPARE(window->m_PrintedPages, 3);
        // Three copies but four pages, because Customer C's copy takes two.
        QCOMPARE(PdfReader::pageCount(pdf), 4);
        QVERIFY(PdfReader::pageText(pdf, 1).contains(QStringLiteral("Customer A")));
        QVERIFY(PdfReader::pageText(pdf, 2).contains(QStringLiteral("Customer B")));
        QVERIFY(PdfReader::pageText(pdf, 3).contains(QStringLiteral("Customer C")));
        const QString last = PdfReader::pageText(pdf, 4);
        QVERIFY(last.contains(QStringLiteral("Page :- 2")));
        QVERIFY(last.contains(QStringLiteral("Goods2 item 23")));
        // The foot of each sheet carries the customer and invoice ids joined by a dash, so the
        // second sheet still names its invoice.
        QVERIFY(last.contains(QStringLiteral("-%1").arg(invoices[2])));
    }

    // Three ways a print can end without output: no row ticked, the dialog cancelled, and a file
    // that cannot be created.
    void nothingPrintedNothingWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing ticked") << "untick";
        QTest::newRow("print dialog cancelled") << "cancel";
        QTest::newRow("printer refused") << "refuse";
    }

    void nothingPrintedNothingWritten()
    {
        QFETCH(QString, kind);
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Jane Citizen")), 200805);
        PrintedFormFixtures::addDescribedItems(invoice, 2, QStringLiteral("Soap"));
        Window window;
        QVERIFY(window->UpdateList());
        QCOMPARE(window->RowCount(), 1);
        const QString pdf = PdfReader::outputPdf(QStringLiteral("invoice-not-printed.pdf"));
        if (kind == QLatin1String("untick"))
            window->SetRowTicked(0, false); // no dialog may come up
        else if (kind == QLatin1String("cancel"))
            m_Env->printHandlers.enqueue([](QPrinter*) { return false; });
        else
            m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(
                QStringLiteral("/nonexistent-folder/for/sure/out.pdf")));
        QVERIFY(!window->PrintReport());
        // For cancel and refuse the queued handler was used up; for untick none was queued, so an
        // empty queue also shows no dialog came up.
        QVERIFY(m_Env->printHandlers.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        // A file that cannot be made is named, with the reason.
        QCOMPARE(m_Env->messages.size(), kind == QLatin1String("refuse") ? 1 : 0);
        if (kind == QLatin1String("refuse"))
            QVERIFY(m_Env->messages.first().startsWith(
                QStringLiteral("The file /nonexistent-folder/for/sure/out.pdf could not be written: ")));
        // A print that did not happen leaves the invoice unstamped, and the window leaves its busy
        // state.
        QVERIFY(printedStamp(invoice).isEmpty());
        QVERIFY(!window->IsBusy());
    }

    void busyWhileFillingAndPrinting()
    {
        for (int i = 0; i < 3; ++i)
            PrintedFormFixtures::addDescribedItems(
                addInvoice(addCustomer(QStringLiteral("Customer %1").arg(i)), 200805), 2, QStringLiteral("Soap"));
        Window window;
        window->show();
        // What a queued event finds when it arrives in the middle of the work.
        struct Attempt
        {
            // Defaults are the opposite of what a queued event must find, so an attempt that never
            // ran fails every check.
            bool busy = false, closed = false, printEnabled = true, closeEnabled = true, printed = true,
                 recorded = true;
            int cursor = -1;
        };
        // Reads the busy state, cursor and command states, then tries to print, record and close
        // again; all must be refused while work is under way.
        const auto attempt = [&window] {
            Attempt a;
            a.busy = window->IsBusy();
            a.cursor = cursorShape();
            a.printEnabled = Commands::IsEnabled(window.get(), QStringLiteral("FilePrint"));
            a.closeEnabled = Commands::IsEnabled(window.get(), QStringLiteral("FileClose"));
            a.printed = window->PrintReport();
            a.recorded = window->SavePrinted();
            a.closed = window->close();
            return a;
        };
        Attempt duringFill;
        // A zero-delay timer fires when UpdateList next processes events, that is in the middle of
        // filling.
        QTimer::singleShot(0, window.get(), [&] { duringFill = attempt(); });
        QVERIFY(window->UpdateList());
        Attempt duringPrint;
        // Queued the same way to arrive during the print job.
        QTimer::singleShot(0, window.get(), [&] { duringPrint = attempt(); });
        const QString pdf = PdfReader::outputPdf(QStringLiteral("invoice-busy.pdf"));
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(window->PrintReport());
        for (const Attempt& a : {duringFill, duringPrint}) {
            QVERIFY(a.busy);
            QCOMPARE(a.cursor, int(Qt::BusyCursor));
            QVERIFY(!a.printEnabled);
            QVERIFY(!a.closeEnabled);
            QVERIFY(!a.printed);
            QVERIFY(!a.recorded);
            QVERIFY(!a.closed);
        }
        // The refused close left the window alive and shown.
        QVERIFY(window.alive() && window->isVisible());
        // The refused print inside the job did not add copies: three invoices, three pages.
        QCOMPARE(PdfReader::pageCount(pdf), 3);
        // The invoice with id 1 keeps no stamp, since SavePrinted was refused during the work and
        // printing never stamps.
        QVERIFY(printedStamp(1).isEmpty());
        QVERIFY(!window->IsBusy());
        QVERIFY(Commands::IsEnabled(window.get(), QStringLiteral("FilePrint")));
    }

    // A copy that cannot be read half way through ends the job: the busy
    // cursor is gone before the failure is told, and stays gone.
    void failedPrintPutsTheCursorBack()
    {
        QList<qint64> invoices;
        for (int i = 0; i < 3; ++i) {
            invoices << addInvoice(addCustomer(QStringLiteral("Customer %1").arg(i)), 200805);
            PrintedFormFixtures::addDescribedItems(invoices.last(), 2, QStringLiteral("Soap"));
        }
        Window window;
        window->show();
        QVERIFY(window->UpdateList());
        int during = -1;
        // Runs once the job is under way: records the cursor, then deletes every invoice so the
        // next copy cannot be read.
        QTimer::singleShot(0, window.get(), [&] {
            during = cursorShape();
            execute(QStringLiteral("delete from invoiceitems"));
            execute(QStringLiteral("delete from invoices"));
        });
        m_Env->printHandlers.enqueue(
            ScriptedEnvironment::printToPdf(PdfReader::outputPdf(QStringLiteral("invoice-vanished.pdf"))));
        QVERIFY(!window->PrintReport());
        QCOMPARE(during, int(Qt::BusyCursor));
        // The one failure message is told exactly once.
        QCOMPARE(m_Env->messages, QStringList{wFormPrinting::kPrintFailed});
        QCOMPARE(cursorShape(), -1);
        QVERIFY(!window->IsBusy());
    }

    void recordStampsTheTickedRows()
    {
        QList<qint64> invoices;
        for (int i = 0; i < 3; ++i)
            invoices.append(addInvoice(addCustomer(QStringLiteral("Customer %1").arg(i)), 200805));
        Window window;
        QVERIFY(window->UpdateList());
        QCOMPARE(window->RowCount(), 3);
        // Row 1 is unticked, so only rows 0 and 2 are stamped.
        window->SetRowTicked(1, false);
        QVERIFY(window->SavePrinted());
        QVERIFY(!printedStamp(invoices[0]).isEmpty());
        QVERIFY(printedStamp(invoices[1]).isEmpty());
        QVERIFY(!printedStamp(invoices[2]).isEmpty());
        // The list shows the stamp just written, the same text as in the data file.
        QCOMPARE(window->RowText(0, QStringLiteral("printed")), printedStamp(invoices[0]));

        // The recorded invoices are no longer in the list of unprinted ones.
        Window next;
        QVERIFY(next->UpdateList());
        // The new window lists only invoices without a stamp, leaving the unticked one.
        QCOMPARE(next->RowCount(), 1);
        QCOMPARE(next->RowInvoiceId(0), invoices[1]);
    }

    void recordIsAllOrNothing()
    {
        QList<qint64> invoices;
        for (int i = 0; i < 3; ++i)
            invoices.append(addInvoice(addCustomer(QStringLiteral("Customer %1").arg(i)), 200805));
        // The last of the ticked invoices refuses the stamp.
        execute(QStringLiteral("create trigger refuse_stamp before update of invprinted on invoices "
                               "when new.id=%1 begin select raise(abort,'refused'); end")
                    .arg(invoices[2]));
        Window window;
        QVERIFY(window->UpdateList());
        QVERIFY(!window->SavePrinted());
        QCOMPARE(m_Env->messages, QStringList{wInvoicePrinting::kSavePrintedError});
        // None of the three keeps a stamp, so the first two writes were undone along with the
        // refused one.
        for (qint64 invoice : invoices)
            QVERIFY(printedStamp(invoice).isEmpty());
        // The list does not show a stamp either.
        QVERIFY(window->RowText(0, QStringLiteral("printed")).isEmpty());
    }

    void recordAndPrintOnAnEmptyListDoNothing()
    {
        Window window;
        QVERIFY(window->UpdateList());
        QCOMPARE(window->RowCount(), 0);
        QVERIFY(!window->SavePrinted());
        QVERIFY(!window->PrintReport());
        // Select all on an empty list shows no message.
        window->SelectAll();
        QCOMPARE(m_Env->messages, QStringList());
    }

    void amountsAndChargePrintAsMoney()
    {
        // A charge of 1.25: one item of 1233.25 plus a 0 postage line plus 1.25 gives 1234.50.
        kovoOptions::ServiceCharge(*App::DataSource(), 1.25);
        const qint64 customer = addCustomer(QStringLiteral("Jane Citizen"));
        const qint64 invoice = addInvoice(customer, 200805);
        PrintedFormFixtures::addDescribedItems(invoice, 1, QStringLiteral("Perfume"), 1233.25);
        // Postage as product code 0 on page 3; the item below orders 5 of it at no cost, so 3 and
        // 5 must not appear on its printed line.
        execute(QStringLiteral("insert into products (prodcode,brochure,campaign,page,description) "
                               "values (0,'KC',200805,3,'Postage')"));
        execute(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice) "
                               "values (%1,'KC',200805,5,0,0,0)").arg(invoice));
        Window window;
        QVERIFY(window->UpdateList(invoice));
        QCOMPARE(window->RowAmount(0), 1234.5);
        QCOMPARE(window->RowText(0, QStringLiteral("Amt")), QStringLiteral("1,234.50"));
        const QString pdf = PdfReader::outputPdf(QStringLiteral("invoice-amounts.pdf"));
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(window->PrintReport());
        const QString text = PdfReader::pageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("1,234.50")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1.25")));
        // The charge prints as dollars, never in cents.
        QVERIFY(!text.contains(QStringLiteral("50c")));
        QVERIFY(text.contains(QStringLiteral("For campaign - 2008-05")));
        // The postage line: description only, no page, code or quantity.
        const QStringList postage = text.split(QLatin1Char('\n')).filter(QStringLiteral("Postage"));
        QCOMPARE(postage.size(), 1);
        QVERIFY(!postage.first().contains(QLatin1Char('3')));
        QVERIFY(!postage.first().contains(QLatin1Char('5')));
    }

    void includePreviousAddsEarlierUndeliveredItems()
    {
        const qint64 customer = addCustomer(QStringLiteral("Jane Citizen"));
        const qint64 old = addInvoice(customer, 200801);
        addItem(old, 10);
        // The 100 item is delivered below, so only the 10 item is earlier and undelivered.
        const qint64 delivered = addItem(old, 100);
        execute(QStringLiteral("update invoiceitems set delivered='2008-02-01' where id=%1").arg(delivered));
        const qint64 invoice = addInvoice(customer, 200805);
        addItem(invoice, 20);
        Window window;
        QVERIFY(window->UpdateList(invoice));
        // 20 plus the 0.50 charge; including previous adds the undelivered 10 to give 30.5.
        QCOMPARE(window->RowAmount(0), 20.5);
        window->SetRowText(0, QStringLiteral("Message"), QStringLiteral("Message : typed"));
        window.get()->findChild<QCheckBox*>(QStringLiteral("cbIncludePrevious"))->setChecked(true);
        QCOMPARE(window->RowCount(), 1);
        QCOMPARE(window->RowAmount(0), 30.5);
        // The list is read again: typed messages are gone.
        QCOMPARE(window->RowText(0, QStringLiteral("Message")), wInvoicePrinting::kPrefixMessage);

        // Returns the earlier undelivered items as a record set: one for the new invoice, none for
        // id 0 or for the oldest invoice itself.
        RecordSet earlier = window->HasPreviousUndeliveredItems(invoice);
        QVERIFY(earlier);
        QCOMPARE(earlier.recordCount(), 1);
        QVERIFY(!window->HasPreviousUndeliveredItems(0).recordCount());
        QVERIFY(!window->HasPreviousUndeliveredItems(old).recordCount());
    }

    // The list's totals with earlier items, read from the undelivered items
    // summed per customer and campaign, are those of adding up each
    // invoice's earlier undelivered items one by one.
    void earlierTotalsAgreeWithTheItemByItemSum()
    {
        const qint64 jane = addCustomer(QStringLiteral("Jane Citizen"));
        const qint64 first = addInvoice(jane, 200801);
        addItem(first, 10);
        const qint64 delivered = addItem(first, 100);
        execute(QStringLiteral("update invoiceitems set delivered='2008-02-01' where id=%1").arg(delivered));
        addItem(addInvoice(jane, 200803), 7.25);
        addItem(addInvoice(jane, 200805), 20);
        addItem(addInvoice(jane, 200805, 2), 1.1);
        const qint64 bob = addCustomer(QStringLiteral("Bob Smith"));
        addItem(addInvoice(bob, 200802), 3);
        addItem(addInvoice(bob, 200802, 2), 4.35);
        addItem(addInvoice(bob, 200804), 12);
        addInvoice(addCustomer(QStringLiteral("Ann Lee")), 200804); // no items
        addItem(addInvoice(0, 200806), 5); // no customer
        // The invoice made with customer 0 gets a null custid, covering invoices without a
        // customer.
        execute(QStringLiteral("update invoices set custid=null where custid=0"));
        // The first invoice is printed, so it leaves the unprinted list but its undelivered item
        // still counts as earlier for later invoices.
        execute(QStringLiteral("update invoices set invprinted='2008-01-05' where id=%1").arg(first));

        const auto rows = [](const QString& sql) {
            QStringList result;
            for (RecordSet rs = App::DataSource()->SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
                result << QStringLiteral("%1 %2").arg(rs.integer(QStringLiteral("id")))
                              .arg(rs.real(QStringLiteral("total")), 0, 'f', 2);
            return result;
        };
        // Reference total per invoice: its own items plus 0.50 when it has any (an invoice without
        // items sums to null and gives 0), plus every undelivered item of the same customer in an
        // earlier campaign.
        const QString itemByItem = QStringLiteral(
            "select i.id as id, (select coalesce(sum(ttlprice)+0.50,0) from invoiceitems where invid=i.id)"
            " + (select coalesce(sum(pit.ttlprice),0) from invoices pi join invoiceitems pit on pit.invid=pi.id"
            " where pi.custid=c.id and pi.campaign<i.campaign and pit.delivered is null) as total"
            " from invoices i left join customers c on c.id=i.custid %1 order by c.name,i.campaign");
        const QStringList unprinted = rows(InvoicePrintingQueries::UnprintedInvoices(0.5, true));
        // Nine invoices less the printed one gives 8 rows, compared in order as well as in value.
        QCOMPARE(unprinted.size(), 8);
        QCOMPARE(unprinted, rows(itemByItem.arg(QStringLiteral("where i.invprinted is null"))));
        // Jane's first order in 200805: 20 + 0.50 + 10 + 7.25 = 37.75; the delivered 100 is left
        // out.
        QVERIFY(unprinted.contains(QStringLiteral("%1 37.75").arg(scalar(QStringLiteral(
            "select id from invoices where campaign=200805 and ordernumber=1")).toLongLong())));
        const QString all = scalar(QStringLiteral("select group_concat(id) from invoices")).toString();
        const QStringList listed = rows(itemByItem.arg(QStringLiteral("where i.id in (%1)").arg(all)));
        QCOMPARE(rows(InvoicePrintingQueries::ListedInvoices(all, 0.5, true)), listed);
        // One invoice at a time, as each copy is read for printing.
        for (const QString& row : listed) {
            const QString id = row.section(QLatin1Char(' '), 0, 0);
            // Listing a single id must give the same row as listing it among all the others.
            QCOMPARE(rows(InvoicePrintingQueries::ListedInvoices(id, 0.5, true)), QStringList{row});
        }
    }

    void listIndexesReachOlderFiles_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("undelivered items") << QStringLiteral("invoiceitems_invid_delivered");
        QTest::newRow("invoice totals") << QStringLiteral("invoiceitems_invid_total");
    }

    void listIndexesReachOlderFiles()
    {
        QFETCH(QString, index);
        const QString exists =
            QStringLiteral("select count(*) from sqlite_master where type='index' and name='%1'").arg(index);
        QCOMPARE(scalar(exists).toInt(), 1);
        // Drops the index so CheckSchema has to create it again.
        execute(QStringLiteral("drop index %1").arg(index));
        QCOMPARE(scalar(exists).toInt(), 0);
        DataFile::CheckSchema(*m_File.app().openDataSource()); // as when a version-7 file is opened
        QCOMPARE(scalar(exists).toInt(), 1);
    }

    void legalNoticeBoldRun()
    {
        const StyledText notice = PrintedFormText::LegalNotice(
            wInvoicePrinting::kYouOrdered, wInvoicePrinting::kCancelNotice, QStringLiteral("DejaVu Sans"), 9);
        QCOMPARE(PrintedFormText::LegalNoticeBoldLength(wInvoicePrinting::kYouOrdered,
                                                        wInvoicePrinting::kCancelNotice),
                 97);
        QCOMPARE(boldPrefix(notice), 97);
        QVERIFY(notice.Text().left(97).endsWith(QStringLiteral("\nCancellation Notice:")));
        QCOMPARE(notice.Length(), 76 + 1 + 131);

        // The first sheet of a copy prints the same runs: the words up to
        // "Notice:" bold, the rest not, all at 9 points.
        InvoiceCopy copy;
        // A copy with one empty sheet: the only text at 9 points is the notice and the ids at the
        // foot.
        copy.sheets = {InvoiceSheets::Sheet{}};
        const VectorPicture sheet = InvoiceCopyDrawing::Sheet(copy, copy.sheets.first());
        QStringList bold;
        QStringList plain;
        collectWords(sheet.Objects, 9, bold, plain);
        QCOMPARE(bold.join(QLatin1Char(' ')), notice.Text().left(97).simplified());
        // The customer and invoice ids at the foot print at 9 points too.
        QCOMPARE(plain.join(QLatin1Char(' ')), notice.Text().mid(97).simplified() + QStringLiteral(" 0-0"));
    }

    void pageSetup()
    {
        const QString key = QStringLiteral("wInvoicePrinting");
        Window window;
        // The first call keeps the default without a dialog.
        QVERIFY(window->PrintPageSetup(false));
        // The first call stores the window's page setup under its own key even though no dialog
        // came up.
        QVERIFY(!App::Prefs().WinGetPref(key, QStringLiteral("pwps")).isEmpty());
        QVERIFY(window->PrintPageSetup(false));
        // Forced (File, Page Setup): the dialog; a cancel returns false.
        m_Env->pageSetupHandlers.enqueue([](QPrinter* printer) {
            // The handler edits the page setup as if the user had chosen landscape, and the stored
            // setup records it.
            printer->setPageOrientation(QPageLayout::Landscape);
            return true;
        });
        QVERIFY(window->PrintPageSetup(true));
        QVERIFY(App::Prefs().WinGetPref(key, QStringLiteral("pwps")).contains(QStringLiteral("landscape")));
        m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return false; });
        QVERIFY(!window->PrintPageSetup(true));
        // The Option key also brings the dialog.
        m_Env->optionKey = true;
        m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return true; });
        QVERIFY(window->PrintPageSetup(false));
        // The Option key brought the dialog, which used up the last queued handler.
        QVERIFY(m_Env->pageSetupHandlers.isEmpty());
    }

    void cancelledSetupAtOpeningClosesTheWindow()
    {
        // Without a stored report page setup, opening the list asks for one.
        App::Prefs().DelPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup));
        addInvoice(addCustomer(QStringLiteral("Jane Citizen")), 200805);
        m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return false; });
        QSignalSpy checks(&m_File.app(), &App::openWindowsChanged);
        Window window;
        // A cancelled setup makes UpdateList fail and the window close itself.
        QVERIFY(!window->UpdateList());
        processDeletes();
        QVERIFY(!window.alive());
        // Closing the window announces the change of open windows exactly once.
        QCOMPARE(checks.size(), 1);
    }

    void idsReachSqlOnlyAsIntegers()
    {
        const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Jane Citizen")), 200805);
        const qint64 gone = addInvoice(addCustomer(QStringLiteral("John Citizen")), 200805);
        execute(QStringLiteral("delete from invoices where id=%1").arg(gone));
        // Id text that is not whole numbers gives no SQL at all, and so does an empty id list.
        QVERIFY(InvoicePrintingQueries::ListedInvoices(QStringLiteral("1) or (1=1"), 0, false).isEmpty());
        QVERIFY(InvoicePrintingQueries::RecordPrinted(QString(), QStringLiteral("now")).isEmpty());

        Window window;
        QVERIFY(window->UpdateList(QList<qint64>{invoice, gone}));
        // An id that no longer exists is listed as nothing; the other invoice still lists.
        QCOMPARE(window->RowCount(), 1);

        // Another list's ids, taken from its tags, or its text when untagged.
        StyleGrid list;
        list.SetColumnCount(2);
        // Column 2 is the tick column; only ticked rows pass their ids on.
        list.SetColumnKind(2, StyleGridKind::kCheckBox);
        list.AddRow({QString(), QString()});
        list.SetCellTag(1, 1, invoice);
        list.SetCellCheck(1, 2, true);
        list.AddRow({QStringLiteral("0) or (1=1"), QString()});
        list.SetCellCheck(2, 2, true);
        // Row 2 is ticked with text that is not a whole number, and the list comes back empty even
        // though row 1 carries a valid tag.
        QVERIFY(window->UpdateList(&list, 2, true));
        QCOMPARE(window->RowCount(), 0);
        list.SetCellText(2, 1, QString::number(gone));
        QVERIFY(window->UpdateList(&list, 2, true));
        // With row 2's text now a deleted invoice's id, only row 1's tagged invoice is listed.
        QCOMPARE(window->RowCount(), 1);
        list.SetCellCheck(1, 2, false);
        QVERIFY(window->UpdateList(&list, 2, true));
        // With row 1 unticked only the deleted id is left, which lists nothing.
        QCOMPARE(window->RowCount(), 0);
    }

    void notesAndMessages()
    {
        for (int i = 0; i < 2; ++i)
            addInvoice(addCustomer(QStringLiteral("Customer %1").arg(i)), 200805);
        execute(QStringLiteral("update invoices set deliverynotes='Side door|Dog'"));
        Window window;
        QVERIFY(window->UpdateList());
        // Notes are stored escaped and shown unescaped after the Delivery Notes prefix.
        QCOMPARE(window->RowText(0, QStringLiteral("DelNotes")), QStringLiteral("Delivery Notes : ") + ZRDataSource::UnEscapeString(QStringLiteral("Side door|Dog")));
        auto* notes = window.get()->findChild<QPlainTextEdit*>(QStringLiteral("eDelNotesEntry"));
        auto* message = window.get()->findChild<QPlainTextEdit*>(QStringLiteral("eMessageEntry"));
        QVERIFY(!notes->isEnabled());
        // Selecting list row 2 enables the editor and loads the notes of the row read as RowText
        // row 1.
        window->List()->SetSelected(2, true);
        QVERIFY(notes->isEnabled());
        QCOMPARE(notes->toPlainText(), window->RowText(1, QStringLiteral("DelNotes")));
        // Typing a message writes straight into the selected row.
        message->setPlainText(QStringLiteral("Message : Thanks!"));
        QCOMPARE(window->RowText(1, QStringLiteral("Message")), QStringLiteral("Message : Thanks!"));
        window->SameMessageToAll();
        QCOMPARE(window->RowText(0, QStringLiteral("Message")), QStringLiteral("Message : Thanks!"));

        window->List()->DeselectAll();
        QVERIFY(!notes->isEnabled());
        // With nothing selected the editor is disabled; text set there is still used by
        // AddDelNotesToAll.
        notes->setPlainText(QStringLiteral("Delivery Notes : ring first"));
        // Each call appends the text after the prefix to every row without a separator, so two
        // calls give it twice.
        window->AddDelNotesToAll();
        window->AddDelNotesToAll();
        QCOMPARE(window->RowText(0, QStringLiteral("DelNotes")),
                 QStringLiteral("Delivery Notes : ") + ZRDataSource::UnEscapeString(QStringLiteral("Side door|Dog"))
                     + QStringLiteral("ring firstring first"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("Delivery Notes : ring first"));
        // Nothing typed here is stored.
        QCOMPARE(scalar(QStringLiteral("select count(*) from invoices where deliverynotes='Side door|Dog'")).toInt(), 2);

        // Select all toggles: with every row already ticked the first call unticks all and the
        // second ticks both again.
        window->SelectAll();
        QCOMPARE(window->m_SelectedCount, 0);
        window->SelectAll();
        QCOMPARE(window->m_SelectedCount, 2);
    }
};

QTEST_MAIN(TestInvoicePrinting)
#include "tst_invoiceprinting.moc"
