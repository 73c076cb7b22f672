// The invoice detail report and the packing slips on a real data file: the
// blocks, the lines packed with a slip, the invoices each variant selects,
// and the printed pages read back from PDF.

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "campaigns/wSelectCampaign.h"
#include "data/NumberFormat.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceReportCommands.h"
#include "invoices/InvoiceReportText.h"
#include "invoices/wInvoiceDetail.h"
#include "platform/StyleGrid.h"
#include "reports/cStyleGridResizable.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;
using namespace ReportFixtures;
using namespace InvoiceReportText;

namespace {

// Qt Test cases for wInvoiceDetail, the window that fills a StyleGrid with invoice detail blocks
// or packing slips, run against a data file renewed before each case. Each case seeds campaigns,
// customers, invoices, products and lines through InvoiceFixtures. It then fills the window
// through UpdateList, UpdatePackingSlips, a static Show entry or an InvoiceReportCommands command,
// and reads rows back from the grid. Printing and export go through Commands::Run with a
// ScriptedEnvironment answering the dialogs, and printed pages are read back as text from PDF. The
// helpers in the anonymous namespace format money, gather column 1, find the visible report window
// and count a word.
QString money(double amount)
{
    return NumberFormat::Money(amount);
}

// The first column of every row.
QStringList column1(const StyleGrid& grid)
{
    // Rows are numbered from 1 through RowCount inclusive. Blank rows give empty strings, which
    // the tests use to see where a block ends.
    QStringList texts;
    for (int row = 1; row <= grid.RowCount(); ++row)
        texts << grid.CellText(row, 1);
    return texts;
}

// The report window an App entry opened.
wInvoiceDetail* shownReport()
{
    // Returns the first visible wInvoiceDetail among the top-level widgets, or nullptr when there
    // is none. Hidden windows left from closing are skipped by the visibility check.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<wInvoiceDetail*>(widget); report && report->isVisible())
            return report;
    return nullptr;
}

int countOf(const QString& text, const QString& word)
{
    // QString::count returns a qsizetype; the cast narrows it for QCOMPARE against int literals.
    return static_cast<int>(text.count(word));
}

} // namespace

class TestInvoiceDetail : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemCells_data();
    void itemCells();
    void detailBlockOfTwoItems();
    void detailByCampaignAndOrders();
    void detailOfACustomerAndOfChosenInvoices();
    void packingSlipCarriesEarlierLinesAfterItsOwn();
    void earlierLinesPackedOnce();
    void earlierLinesNotRepeatedWhenTheirInvoiceIsListed();
    void campaignSlipsDropDeliveredAndItemlessInvoices();
    void tickedSlipsKeepThem();
    void noTickedInvoiceIsAnEmptyReport();
    void cancelledChoiceLeavesAnEmptyWindow();
    void blockThatDoesNotFitStartsTheNextPage();
    void commandsAnsweredAndExport();
    void entriesOfTheInvoiceListAndTheCustomerWindow();
    void namesAndPhonesPrintWhole_data();
    void namesAndPhonesPrintWhole();
    void anOutlandishNameLeavesThePhonesOnThePage();
    void specialLineNamedWithoutACode_data();
    void specialLineNamedWithoutACode();

private:
    // Created on the first init and kept for the whole run; each init renews it, so every case
    // starts from the same data.
    std::unique_ptr<FreshDataFile> m_File;
    // Rebuilt in every init. cleanup fails the case when its unexpected list is not empty, then
    // drops it.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Service charge written to the data file in init. Expected totals add it once per invoice
    // with items, for example 12.5 + 3 + 0.5 = 16.0 in the two-item block.
    double m_Charge = 0.5;
};

void TestInvoiceDetail::init()
{
    if (!m_File)
        m_File = std::make_unique<FreshDataFile>(QStringLiteral("invoicedetail.kdf"));
    QVERIFY(m_File->renew());
    m_Env = std::make_unique<ScriptedEnvironment>();
    // A4-sized paper in points for every case; the paging case replaces it with 500 × 900.
    keepReportPaper(595, 842, 18);
    kovoOptions::ServiceCharge(*App::DataSource(), m_Charge);
    // Product codes print as five digits, so 123 shows as 00123 in the line rows.
    kovoOptions::ProdcodeLength(*App::DataSource(), 5);
}

void TestInvoiceDetail::cleanup()
{
    // Windows are closed and their deferred deletes run before the environment is checked, so
    // anything they raise while closing is counted too.
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_Env->unexpected, QStringList());
    m_Env.reset();
}

void TestInvoiceDetail::itemCells_data()
{
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    // Quantity comes first, then two spaces, then the code padded with zeros to the length. A
    // longer code keeps its last digits (123456 with length 5 gives 23456), and codes 0 and 1 give
    // an empty cell.
    QTest::newRow("padded") << qint64(2) << qint64(123) << 5 << "2  00123";
    QTest::newRow("longer code keeps its last digits") << qint64(3) << qint64(123456) << 5 << "3  23456";
    QTest::newRow("code 0 is no product") << qint64(2) << qint64(0) << 5 << "";
    QTest::newRow("code 1 is no product") << qint64(2) << qint64(1) << 5 << "";
    QTest::newRow("code 2") << qint64(1) << qint64(2) << 3 << "1  002";
}

void TestInvoiceDetail::itemCells()
{
    QFETCH(qint64, quantity);
    QFETCH(qint64, code);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QCOMPARE(ItemCodeCell(quantity, code, length), expected);
    // The description cell starts with two spaces and adds " - shade" only when a shade is given.
    QCOMPARE(ItemDescriptionCell(QStringLiteral("Lipstick"), QString()), QStringLiteral("  Lipstick"));
    QCOMPARE(ItemDescriptionCell(QStringLiteral("Lipstick"), QStringLiteral("Red")),
             QStringLiteral("  Lipstick - Red"));
}

void TestInvoiceDetail::detailBlockOfTwoItems()
{
    addCampaign(200803, 1, QDate(2008, 3, 1));
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    setCustomerDetails(ann, QStringLiteral("12"), QStringLiteral("Main St"), QStringLiteral("8123 4567"),
                       QStringLiteral("0400 111 222"));
    const qint64 invoice = addInvoice(ann, 200803);
    setDeliveryDetails(invoice, QStringLiteral("2008-03-20"), QStringLiteral("Back door\nafter 5"));
    addProduct(123, 200803, QStringLiteral("KC"), QStringLiteral("Lipstick"), QStringLiteral("Red"));
    // Two of product 123 for 12.5, plus a line with code 1, which is not a product.
    addLine(invoice, {.prodcode = 123, .quantity = 2, .total = 12.5});
    addLine(invoice, {.prodcode = 1, .quantity = 1, .total = 3});

    auto* report = new wInvoiceDetail;
    report->UpdateList(QList<qint64>{invoice});
    report->show();
    const StyleGrid& grid = *report->lbInvoiceDetail;
    QCOMPARE(report->windowTitle(), kTitleDetail);
    // Five rows: header, delivery notes, one row per line and a closing blank row.
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(rowTexts(grid, 1), (QStringList{"Ann", "12 Main St", "8123 4567", "0400 111 222",
                                             DollarAmount(12.5 + 3 + m_Charge)}));
    // The header row's item data is 5, this block's row count. The amount cell's tag holds the
    // total as a number, beside the formatted text.
    QCOMPARE(grid.ItemData(1).toInt(), 5);
    QCOMPARE(grid.CellTag(1, 5).toDouble(), 12.5 + 3 + m_Charge);
    QVERIFY(grid.CellBorders(1, 3).top);
    // The note's newline becomes a space and the note spans the first four columns.
    QCOMPARE(grid.CellText(2, 1), QStringLiteral("  Del. Notes Back door after 5"));
    QCOMPARE(grid.CellSpan(2, 1), 4);
    // The fifth cell of the notes row names the campaign and order (2008-03, order 1), not the
    // delivery date 2008-03-20.
    QCOMPARE(grid.CellText(2, 5), QStringLiteral("2008-03-1"));
    // The notes row's font is one size smaller than column 1's.
    QCOMPARE(grid.CellStyle(2, 1).size, grid.ColumnStyle(1).size - 1);
    QCOMPARE(rowTexts(grid, 3), (QStringList{"2  00123", "  Lipstick - Red", "", "", money(12.5)}));
    QCOMPARE(grid.CellAlignment(3, 1), StyleGridKind::kAlignRight);
    QCOMPARE(grid.CellSpan(3, 2), 3);
    // Product code 1 is no product: no quantity or code, and no description.
    QCOMPARE(rowTexts(grid, 4), (QStringList{"", "  ", "", "", money(3)}));
    // The closing blank row keeps all five cells empty.
    QCOMPARE(rowTexts(grid, 5), (QStringList{"", "", "", "", ""}));
}

void TestInvoiceDetail::detailByCampaignAndOrders()
{
    // Four orders of campaign 2008-03 dated the 1st to the 4th. Bob gets orders 1 and 3 and Ann 2
    // and 4, each with one item of 10 × order, and Ann's 2008-01 invoice lies outside the
    // campaign.
    for (int order = 1; order <= 4; ++order)
        addCampaign(200803, order, QDate(2008, 3, order));
    const qint64 bob = addCustomer(QStringLiteral("Bob"));
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    for (int order = 1; order <= 4; ++order)
        addItem(addInvoice(order % 2 ? bob : ann, 200803, order), 10 * order);
    addItem(addInvoice(ann, 200801, 1), 99);

    // The chooser with orders 1, 2 and 3 ticked.
    m_Env->modalHandlers.enqueue([](QDialog* dialog) {
        auto* chooser = qobject_cast<wSelectCampaign*>(dialog);
        chooser->SelectOrder(0);
        auto* orders = chooser->findChild<QTreeWidget*>(QStringLiteral("lbOrderNumbers"));
        for (int i = 0; i < orders->topLevelItemCount(); ++i)
            if (orders->topLevelItem(i)->text(1) == QLatin1String("4"))
                orders->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        chooser->accept();
        return int(QDialog::Accepted);
    });
    // Runs the command as the menu would; the chooser it opens is answered by the handler queued
    // above.
    InvoiceReportCommands::PrintInvoiceDetail();
    auto* report = shownReport();
    QVERIFY(report);
    // The chosen orders are kept as a comma-separated list.
    QCOMPARE(report->mOrderNumber, QStringLiteral("1,2,3"));
    const StyleGrid& grid = *report->lbInvoiceDetail;
    // Ann's order 2 first (name order), then Bob's orders 1 and 3.
    QCOMPARE(grid.RowCount(), 3 * 4);
    QCOMPARE(grid.CellText(1, 1), QStringLiteral("Ann"));
    QCOMPARE(grid.CellText(1, 5), DollarAmount(20 + m_Charge));
    // Blocks are four rows each, so they start at rows 1, 5 and 9. The totals 20, 10 and 30 plus
    // the charge show which order each block holds.
    QCOMPARE(grid.CellText(5, 1), QStringLiteral("Bob"));
    QCOMPARE(grid.CellText(5, 5), DollarAmount(10 + m_Charge));
    QCOMPARE(grid.CellText(9, 5), DollarAmount(30 + m_Charge));
}

void TestInvoiceDetail::detailOfACustomerAndOfChosenInvoices()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 old = addInvoice(ann, 200710);
    const qint64 earlier = addInvoice(ann, 200801);
    const qint64 later = addInvoice(ann, 200803);
    for (qint64 invoice : {old, earlier, later})
        addItem(invoice, 5);
    {
        wInvoiceDetail report;
        // Lists the customer's invoices of campaigns after 2007-10, so only the 2008-01 and
        // 2008-03 invoices appear, in two blocks of four rows.
        report.UpdateList(ann, 200710);
        // Campaigns after 2007-10, newest first.
        QCOMPARE(report.lbInvoiceDetail->RowCount(), 8);
        // Rows 2 and 6 are the two notes rows, whose fifth cell names the campaign and order.
        QCOMPARE(report.lbInvoiceDetail->CellText(2, 5), QStringLiteral("2008-03-1"));
        QCOMPARE(report.lbInvoiceDetail->CellText(6, 5), QStringLiteral("2008-01-1"));
    }
    wInvoiceDetail report;
    // An explicit id list shows exactly those invoices, including the 2007-10 one the campaign
    // filter left out, again newest first.
    report.UpdateListInvoicesList({old, later});
    QCOMPARE(report.lbInvoiceDetail->RowCount(), 8);
    QCOMPARE(report.lbInvoiceDetail->CellText(2, 5), QStringLiteral("2008-03-1"));
    QCOMPARE(report.lbInvoiceDetail->CellText(6, 5), QStringLiteral("2007-10-1"));
}

void TestInvoiceDetail::packingSlipCarriesEarlierLinesAfterItsOwn()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    // The older invoice is entered later, so its lines have higher ids.
    const qint64 march = addInvoice(ann, 200803);
    const qint64 january = addInvoice(ann, 200801);
    addProduct(201, 200803, QStringLiteral("KC"), QStringLiteral("Soap"));
    addProduct(202, 200803, QStringLiteral("KC"), QStringLiteral("Brush"));
    addProduct(101, 200801, QStringLiteral("KC"), QStringLiteral("Cream"));
    // March has two open lines and one delivered; January has one open and one delivered. Only
    // codes 201, 202 and 101 should be packed.
    addLine(march, {.prodcode = 201, .total = 10});
    addLine(march, {.prodcode = 202, .total = 20});
    addLine(march, {.prodcode = 203, .total = 40, .delivered = true});
    addLine(january, {.prodcode = 101, .total = 7});
    addLine(january, {.prodcode = 102, .total = 8, .delivered = true});
    addPayment(march, 5);

    wInvoiceDetail report;
    report.mCampaign = 200803;
    report.UpdatePackingSlips();
    const StyleGrid& grid = *report.lbInvoiceDetail;
    QCOMPARE(report.windowTitle(), kTitlePackingSlips);
    // Header, notes, March's open lines, then January's open line after them, then the blank row;
    // delivered codes 203 and 102 are left out.
    QCOMPARE(column1(grid), (QStringList{"Ann", "  Del. Notes ", "1  00201", "1  00202", "1  00101", ""}));
    QCOMPARE(grid.CellText(5, 2), QStringLiteral("  Cream"));
    // Undelivered lines and the charge, less the payment, plus the earlier line.
    QCOMPARE(grid.CellText(1, 5), DollarAmount(10 + 20 + m_Charge - 5 + 7));
    // The tag carries the same number: 10 + 20 + 0.5 − 5 + 7 = 32.5.
    QCOMPARE(grid.CellTag(1, 5).toDouble(), 10 + 20 + m_Charge - 5 + 7);
    // Six rows, one more than a two-line block, because the carried line sits inside the block.
    QCOMPARE(grid.ItemData(1).toInt(), 6);
}

void TestInvoiceDetail::earlierLinesPackedOnce()
{
    addCampaign(200803, 1, QDate(2008, 3, 1));
    addCampaign(200803, 2, QDate(2008, 3, 10));
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 first = addInvoice(ann, 200803, 1);
    const qint64 second = addInvoice(ann, 200803, 2);
    const qint64 january = addInvoice(ann, 200801);
    addLine(first, {.prodcode = 201, .total = 10});
    addLine(second, {.prodcode = 202, .total = 20});
    addLine(january, {.prodcode = 101, .total = 7});

    wInvoiceDetail report;
    report.mCampaign = 200803;
    report.UpdatePackingSlips();
    const StyleGrid& grid = *report.lbInvoiceDetail;
    // Both 2008-03 invoices get slips, but January's open line is added to the first block only;
    // the second block packs just its own line.
    QCOMPARE(column1(grid), (QStringList{"Ann", "  Del. Notes ", "1  00201", "1  00101", "", "Ann",
                                         "  Del. Notes ", "1  00202", ""}));
    // 10 + 0.5 + 7 = 17.5 for the first block and 20 + 0.5 = 20.5 for the second, which carries
    // nothing.
    QCOMPARE(grid.CellText(1, 5), DollarAmount(10 + m_Charge + 7));
    QCOMPARE(grid.CellText(6, 5), DollarAmount(20 + m_Charge));
}

void TestInvoiceDetail::earlierLinesNotRepeatedWhenTheirInvoiceIsListed()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 january = addInvoice(ann, 200801);
    const qint64 march = addInvoice(ann, 200803);
    addLine(january, {.prodcode = 101, .total = 7});
    addLine(march, {.prodcode = 201, .total = 10});

    wInvoiceDetail report;
    // January is listed in its own right, so its line appears in its own block and is not carried
    // into March's slip as well.
    report.UpdatePackingSlips({january, march});
    const StyleGrid& grid = *report.lbInvoiceDetail;
    QCOMPARE(column1(grid), (QStringList{"Ann", "  Del. Notes ", "1  00101", "", "Ann", "  Del. Notes ",
                                         "1  00201", ""}));
    QCOMPARE(grid.CellText(1, 5), DollarAmount(7 + m_Charge));
    QCOMPARE(grid.CellText(5, 5), DollarAmount(10 + m_Charge));
}

void TestInvoiceDetail::campaignSlipsDropDeliveredAndItemlessInvoices()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 bob = addCustomer(QStringLiteral("Bob"));
    const qint64 cat = addCustomer(QStringLiteral("Cat"));
    const qint64 delivered = addInvoice(ann, 200803);
    addLine(delivered, {.total = 10, .delivered = true});
    addInvoice(bob, 200803); // no items
    const qint64 open = addInvoice(cat, 200803);
    addLine(open, {.total = 4});
    addLine(open, {.total = 6, .delivered = true});

    wInvoiceDetail report;
    report.mCampaign = 200803;
    report.UpdatePackingSlips();
    const StyleGrid& grid = *report.lbInvoiceDetail;
    // Only Cat's four-row block remains: every line of Ann's invoice is delivered and Bob's has
    // none. Cat's total counts the open line only, 4 + 0.5.
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(grid.CellText(1, 1), QStringLiteral("Cat"));
    QCOMPARE(grid.CellText(1, 5), DollarAmount(4 + m_Charge));
}

void TestInvoiceDetail::tickedSlipsKeepThem()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 bob = addCustomer(QStringLiteral("Bob"));
    const qint64 delivered = addInvoice(ann, 200803);
    addLine(delivered, {.total = 10, .delivered = true});
    addLine(delivered, {.total = 5, .delivered = true});
    addPayment(delivered, 3);
    const qint64 itemless = addInvoice(bob, 200803);

    wInvoiceDetail report;
    report.UpdatePackingSlips({delivered, itemless});
    const StyleGrid& grid = *report.lbInvoiceDetail;
    // Ann: header, notes, blank (no undelivered line); Bob the same.
    QCOMPARE(column1(grid), (QStringList{"Ann", "  Del. Notes ", "", "Bob", "  Del. Notes ", ""}));
    // For a ticked slip, delivered lines still count: 10 + 5 + 0.5 − 3 = 12.5. Bob's itemless
    // invoice shows 0, with no charge added.
    QCOMPARE(grid.CellText(1, 5), DollarAmount(10 + 5 + m_Charge - 3));
    QCOMPARE(grid.CellText(4, 5), DollarAmount(0));
    // Bob's header row must have no item data, or zero.
    QVERIFY(!grid.ItemData(4).isValid() || grid.ItemData(4).toInt() == 0);
}

void TestInvoiceDetail::noTickedInvoiceIsAnEmptyReport()
{
    addItem(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), 5);
    wInvoiceDetail detail;
    // Each fill method given an empty list yields no rows, not every invoice, even though Ann's
    // invoice exists.
    detail.UpdateList(QList<qint64>{});
    QCOMPARE(detail.lbInvoiceDetail->RowCount(), 0);
    wInvoiceDetail slips;
    slips.UpdatePackingSlips(QList<qint64>{});
    QCOMPARE(slips.lbInvoiceDetail->RowCount(), 0);
    wInvoiceDetail none;
    none.UpdateListInvoicesList({});
    QCOMPARE(none.lbInvoiceDetail->RowCount(), 0);
}

void TestInvoiceDetail::cancelledChoiceLeavesAnEmptyWindow()
{
    addItem(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), 5);
    for (bool slips : {false, true}) {
        // The chooser is rejected in both rounds. The report window still opens, sets
        // mHasCancelled and stays empty.
        m_Env->modalHandlers.enqueue([](QDialog* dialog) {
            dialog->reject();
            return int(QDialog::Rejected);
        });
        if (slips)
            InvoiceReportCommands::PrintPackingSlips();
        else
            InvoiceReportCommands::PrintInvoiceDetail();
        wInvoiceDetail* report = shownReport();
        QVERIFY(report);
        QVERIFY(report->mHasCancelled);
        QCOMPARE(report->lbInvoiceDetail->RowCount(), 0);
        report->close();
        // Deferred deletes are flushed so the closed window is gone before the second round looks
        // for a report.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Paper 500 × 900 points without margins: 50 rows of 18. Ann's block is 20
// rows (17 lines), so Bob's 40-row block (37 lines) starts page 2.
void TestInvoiceDetail::blockThatDoesNotFitStartsTheNextPage()
{
    keepReportPaper(500, 900);
    const qint64 ann = addInvoice(addCustomer(QStringLiteral("Ann")), 200803);
    const qint64 bob = addInvoice(addCustomer(QStringLiteral("Bob")), 200803);
    for (int i = 0; i < 17; ++i)
        addLine(ann, {.prodcode = 100 + i, .total = 1});
    for (int i = 0; i < 37; ++i)
        addLine(bob, {.prodcode = 200 + i, .total = 1});

    wInvoiceDetail report;
    report.mCampaign = 200803;
    report.show();
    report.UpdateList();
    // Ann's block and Bob's block: each is its lines plus three rows.
    QCOMPARE(report.lbInvoiceDetail->RowCount(), 20 + 40);
    QCOMPARE(report.lbInvoiceDetail->RowHeight(1), 18);
    const QString pdf = PdfReader::outputPdf(QStringLiteral("invoicedetail-pages.pdf"));
    // The next print dialog is answered by printing to this PDF file.
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(Commands::Run(&report, QStringLiteral("FilePrint")));
    QCOMPARE(PdfReader::pageCount(pdf), 2);
    const QString first = PdfReader::pageText(pdf, 1);
    const QString second = PdfReader::pageText(pdf, 2);
    QVERIFY(first.contains(QStringLiteral("Ann")));
    // 00116 is Ann's last code (100 + 16) and 00236 is Bob's (200 + 36), so each block is printed
    // whole on its own page.
    QVERIFY(first.contains(QStringLiteral("00116")));
    QVERIFY(!first.contains(QStringLiteral("Bob")));
    QVERIFY(second.contains(QStringLiteral("Bob")));
    QVERIFY(second.contains(QStringLiteral("00236")));
    // Printed without the column header; shown again afterwards.
    QCOMPARE(countOf(first + second, QStringLiteral("Phone1")), 0);
    QCOMPARE(countOf(first + second, QStringLiteral("Amount")), 0);
    QVERIFY(report.lbInvoiceDetail->HasHeader());
}

void TestInvoiceDetail::commandsAnsweredAndExport()
{
    // A name holding a comma, to check that the CSV export keeps it in one field.
    const qint64 ann = addCustomer(QStringLiteral("Smith, Ann"));
    addLine(addInvoice(ann, 200803), {.prodcode = 123, .quantity = 2, .total = 4});
    wInvoiceDetail report;
    report.mCampaign = 200803;
    report.show();
    report.UpdatePackingSlips();
    // All three file commands must be enabled once the slips are filled.
    for (const char* item : {"FilePrint", "FilePageSetup", "FileExportReport"})
        QVERIFY2(Commands::IsEnabled(&report, QString::fromLatin1(item)), item);
    const QString csv = QDir(testOutputDir()).filePath(QStringLiteral("packingslips.csv"));
    QFile::remove(csv);
    // The save dialog is answered with this path. The name the window proposed is recorded, and it
    // must be the window title plus .csv.
    m_Env->saveFileNames.enqueue(csv);
    QVERIFY(Commands::Run(&report, QStringLiteral("FileExportReport")));
    QCOMPARE(m_Env->proposedSaveNames, QStringList{QStringLiteral("Packing Slips.csv")});
    const QList<QStringList> rows = readCsv(csv);
    // Four rows: header, notes, the single line and the blank row. Row 2 begins with quantity 2
    // and code 00123.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).at(0), QStringLiteral("Smith, Ann"));
    QCOMPARE(rows.at(2).at(0), QStringLiteral("2  00123"));
}

void TestInvoiceDetail::entriesOfTheInvoiceListAndTheCustomerWindow()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 old = addInvoice(ann, 200710);
    const qint64 current = addInvoice(ann, 200803);
    addLine(old, {.total = 5, .delivered = true});
    addLine(current, {.total = 7});
    wInvoiceDetail* detail = wInvoiceDetail::ShowDetailReport({old});
    QVERIFY(detail && detail->isVisible());
    QCOMPARE(detail->windowTitle(), kTitleDetail);
    // The detail keeps the delivered line, so the block has four rows: header, notes, line and
    // blank.
    QCOMPARE(detail->lbInvoiceDetail->RowCount(), 4);
    wInvoiceDetail* slips = wInvoiceDetail::ShowPackingSlips({old});
    QCOMPARE(slips->windowTitle(), kTitlePackingSlips);
    QCOMPARE(slips->lbInvoiceDetail->RowCount(), 3); // all delivered: no line
    // The customer window: every campaign without a selection, else the selected.
    wInvoiceDetail* customer = wInvoiceDetail::ShowInvoiceDetail(ann, {});
    // With no selection both of Ann's invoices show, newest first, so row 2 names 2008-03; with
    // only the old id, one block names 2007-10.
    QCOMPARE(customer->lbInvoiceDetail->RowCount(), 8);
    QCOMPARE(customer->lbInvoiceDetail->CellText(2, 5), QStringLiteral("2008-03-1"));
    wInvoiceDetail* selected = wInvoiceDetail::ShowInvoiceDetail(ann, {old});
    QCOMPARE(selected->lbInvoiceDetail->RowCount(), 4);
    QCOMPARE(selected->lbInvoiceDetail->CellText(2, 5), QStringLiteral("2007-10-1"));
}

void TestInvoiceDetail::namesAndPhonesPrintWhole_data()
{
    QTest::addColumn<bool>("packingSlips");
    QTest::newRow("detail") << false;
    QTest::newRow("packing slips") << true;
}

// What the packer reads is printed on one line each, never wrapped under
// the notes row nor cut.
void TestInvoiceDetail::namesAndPhonesPrintWhole()
{
    QFETCH(bool, packingSlips);
    // A name with an accented letter and an apostrophe, to check both reach the printed page.
    const qint64 customer = addCustomer(QStringLiteral("Siobh\u00e1n O'Reilly"));
    setCustomerDetails(customer, QStringLiteral("12"), QStringLiteral("Beach Road"), QStringLiteral("08 8382 5555"),
                       QStringLiteral("0433 222 111"));
    const qint64 invoice = addInvoice(customer, 200803);
    setDeliveryDetails(invoice, QStringLiteral("2008-03-20"), QStringLiteral("Leave at the back door"));
    addLine(invoice, {.prodcode = 123, .total = 4});

    wInvoiceDetail report;
    report.show();
    if (packingSlips)
        report.UpdatePackingSlips({invoice});
    else
        report.UpdateList({invoice});
    const QString pdf = PdfReader::outputPdf(QStringLiteral("invoicedetail-whole-%1.pdf").arg(packingSlips));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(Commands::Run(&report, QStringLiteral("FilePrint")));
    const QStringList lines = PdfReader::pageText(pdf, 1).split(QLatin1Char('\n'));
    // Takes the first printed line that contains the name's start. If none matches, value(-1)
    // gives an empty string and the checks below fail.
    const QString header = lines.value(lines.indexOf(QRegularExpression(QStringLiteral(".*Siobh.*"))));
    QVERIFY2(header.contains(QStringLiteral("Siobh\u00e1n O'Reilly")), qPrintable(header));
    QVERIFY2(header.contains(QStringLiteral("08 8382 5555")), qPrintable(header));
    QVERIFY2(header.contains(QStringLiteral("0433 222 111")), qPrintable(header));
    // The screen grid gives them the same room.
    const QFontMetrics metrics(report.lbInvoiceDetail->ColumnStyle(1).toFont(
        report.lbInvoiceDetail->Model()->DefaultFontFamily()));
    // In the column's own font, column 1 must be wider than the name and column 4 wider than the
    // mobile number.
    QVERIFY(report.lbInvoiceDetail->ColumnWidth(1) > metrics.horizontalAdvance(QStringLiteral("Siobh\u00e1n O'Reilly")));
    QVERIFY(report.lbInvoiceDetail->ColumnWidth(4) > metrics.horizontalAdvance(QStringLiteral("0433 222 111")));
}

// A name longer than any real one may be cut, but it must not push the
// phones and the amount off the paper.
void TestInvoiceDetail::anOutlandishNameLeavesThePhonesOnThePage()
{
    // Twelve copies of "Wilhelmina " plus "Smith": 12 × 11 + 5 = 137 characters.
    const qint64 customer = addCustomer(QStringLiteral("Wilhelmina ").repeated(12) + QStringLiteral("Smith"));
    setCustomerDetails(customer, QStringLiteral("12"), QStringLiteral("Beach Road"), QStringLiteral("08 8382 5555"),
                       QStringLiteral("0433 222 111"));
    const qint64 invoice = addInvoice(customer, 200803);
    addLine(invoice, {.prodcode = 123, .total = 4});

    wInvoiceDetail report;
    report.show();
    report.UpdatePackingSlips({invoice});
    const QString pdf = PdfReader::outputPdf(QStringLiteral("invoicedetail-long-name.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(Commands::Run(&report, QStringLiteral("FilePrint")));
    const QString page = PdfReader::pageText(pdf, 1);
    QVERIFY2(page.contains(QStringLiteral("08 8382 5555")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("0433 222 111")), qPrintable(page));
    // 4.00 is the line's total; only the phones and the amount must be on the page, not the whole
    // name.
    QVERIFY2(page.contains(QStringLiteral("4.00")), qPrintable(page));
}

void TestInvoiceDetail::specialLineNamedWithoutACode_data()
{
    QTest::addColumn<bool>("packingSlips");
    QTest::newRow("detail") << false;
    QTest::newRow("packing slips") << true;
}

// A special on an invoice is packed by its name; it has no product code.
void TestInvoiceDetail::specialLineNamedWithoutACode()
{
    QFETCH(bool, packingSlips);
    // Inserts a special with id 10000001 directly; its description and shade make up the line's
    // text.
    execute(QStringLiteral("insert into specials (id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,"
                           "priceoption,price,pagestart,pageend,description,shade) values "
                           "(10000001,2,1,1,1,1,1,5,'3','4','Two Lipsticks for','Five Dollars')"));
    const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200803);
    addLine(invoice, {.prodcode = 10000001, .quantity = 3, .total = 15});

    wInvoiceDetail report;
    report.show();
    if (packingSlips)
        report.UpdatePackingSlips({invoice});
    else
        report.UpdateList({invoice});
    // The special's row shows only its quantity, 3, in column 1, with no code after it.
    QCOMPARE(report.lbInvoiceDetail->CellText(3, 1), QStringLiteral("3"));
    QCOMPARE(report.lbInvoiceDetail->CellText(3, 2), QStringLiteral("  Two Lipsticks for - Five Dollars"));
    const QString pdf = PdfReader::outputPdf(QStringLiteral("invoicedetail-special-%1.pdf").arg(packingSlips));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(Commands::Run(&report, QStringLiteral("FilePrint")));
    const QString text = PdfReader::pageText(pdf, 1);
    QVERIFY2(text.contains(QStringLiteral("Two Lipsticks for - Five Dollars")), qPrintable(text));
    // Neither the padded last five digits, 00001, nor the full id may appear in print.
    QVERIFY2(!text.contains(QStringLiteral("00001")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("10000001")), qPrintable(text));
}

QTEST_MAIN(TestInvoiceDetail)
#include "tst_invoicedetail.moc"
