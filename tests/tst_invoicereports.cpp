// The delivery list, the tally sheet and the invoice summary on a real data
// file: which invoices each lists, their rows and totals, the sort choices,
// the summary sort, printing read back from PDF and CSV export read back.

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "data/DataFile.h"
#include "campaigns/wSelectCampaign.h"
#include "data/NumberFormat.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceReportCommands.h"
#include "invoices/InvoiceReportText.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wTallySheet.h"
#include "reports/CStyleGridSort.h"
#include "settings/DateText.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ProductFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPrinter>
#include <QSignalSpy>
#include <QtTest>

using namespace InvoiceFixtures;
using namespace ReportFixtures;
using namespace InvoiceReportText;

namespace {

// Expected money texts go through the same NumberFormat::Money call the reports use, so a
// comparison never depends on how separators or decimals are written.
QString money(double amount)
{
    return NumberFormat::Money(amount);
}

// Finds the first visible top-level window of the given report type, or nullptr if none is
// showing. Tests that open a report through a command hold no pointer to it, so they look it up
// here. Hidden instances are skipped.
template <class Report>
Report* shownReport()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<Report*>(widget); report && report->isVisible())
            return report;
    return nullptr;
}

// The column is 1-based, as in the grid's CellText calls, so column - 1 is the header section. The
// click lands in the middle of that section, both across and down, inside the header viewport. For
// example, column 3 clicks the centre of section 2.
void clickHeader(StyleGrid& grid, int column)
{
    QHeaderView* header = grid.horizontalHeader();
    const QPoint point(header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2,
                       header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
}

// Modal handler that acts like pressing Cancel: it rejects whatever dialog opens and reports
// Rejected back to the scripted environment.
ScriptedEnvironment::DialogHandler cancelChooser()
{
    return [](QDialog* dialog) {
        dialog->reject();
        return int(QDialog::Rejected);
    };
}

} // namespace

// Each slot runs on a freshly renewed data file. init sets the service charge to m_Charge and the
// product code length to 5 before every test, and cleanup closes every window the test left open.
class TestInvoiceReports : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void deliveryListSelects_data();
    void deliveryListSelects();
    void deliveryListUpToCampaignAndOrder();
    void deliveryListEmpty();
    void deliveryBlockRows();
    void deliveryBlocksNeverSplit();
    void deliveryExportKeepsCommas();
    void deliveryChooserCancelled();

    void tallyAddsQuantities();
    void tallyOneCodeInTwoBrochures();
    void tallyNamesASpecialWithoutACode();
    void tallySameChoiceDoesNotRefill();
    void tallyAfterACancelledChoiceNothingFills();
    void tallyOrdersOfTheInvoiceList();

    void summaryExample();
    void summaryItemlessInvoice();
    void summaryProfitLevel();
    void summaryTickedInvoicesOfTwoCampaigns();
    void summaryHeaderClickKeepsSummaryRowsLast();

    void commandsAnsweredByTheReports();
    void invoiceListEntries();
    void entryWithACancelledSetupShowsNothing();
    void indexesReachFilesAlreadyAtVersion7();

private:
    // Created on the first init only and renewed before every test, so all tests reuse the same
    // file name.
    std::unique_ptr<FreshDataFile> m_File;
    // Rebuilt for each test, with empty queues of scripted answers. cleanup requires its
    // unexpected list to be empty.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // The charge that the expected balances add once per invoice that has items. For example, 5 +
    // 7 + 0.5 - 3 = 9.5 in the "one undelivered" row.
    const double m_Charge = 0.5;
};

void TestInvoiceReports::init()
{
    // The file object is made only once; later inits only renew it.
    if (!m_File)
        m_File = std::make_unique<FreshDataFile>(QStringLiteral("invoicereports.kdf"));
    QVERIFY(m_File->renew());
    m_Env = std::make_unique<ScriptedEnvironment>();
    // Paper size used by every report unless a test overrides it, as deliveryBlocksNeverSplit and
    // entryWithACancelledSetupShowsNothing do.
    keepReportPaper(595, 842, 18);
    // Written to the data source so every report total includes m_Charge.
    kovoOptions::ServiceCharge(*App::DataSource(), m_Charge);
    // Makes the tally sheet pad product code 123 to five digits, as "00123".
    kovoOptions::ProdcodeLength(*App::DataSource(), 5);
}

void TestInvoiceReports::cleanup()
{
    // Windows opened by commands belong to no test variable, so they are closed here. The
    // DeferredDelete flush then destroys any window queued with deleteLater before the next test
    // builds its own.
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Any dialog that arrived without a scripted answer fails the test here, after the windows are
    // gone.
    QCOMPARE(m_Env->unexpected, QStringList());
    m_Env.reset();
}

// --- Delivery list

void TestInvoiceReports::deliveryListSelects_data()
{
    // Columns: the lines of Ann's one invoice, the payment made on it, whether the delivery list
    // shows her, and the balance expected in her row and in the total.
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<double>("payment");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<double>("balance");
    // Short name so the expected balances below read as sums.
    const double c = m_Charge;
    // A personal line or a stock order on its own keeps the invoice off the list.
    QTest::newRow("personal invoice") << QList<Line>{{.total = 5, .personal = true}} << 0.0 << false << 0.0;
    QTest::newRow("stock order") << QList<Line>{{.total = 5, .stock = true}} << 0.0 << false << 0.0;
    // Fully delivered and fully paid, with 5 + 0.5 charge = 5.5 paid, so the invoice is not
    // listed.
    QTest::newRow("delivered and paid")
        << QList<Line>{{.total = 5, .delivered = true, .paid = true}} << 5.5 << false << 0.0;
    // One undelivered line is enough to list the invoice. The balance counts every line, delivered
    // ones too: 5 + 7 + 0.5 - 3 = 9.5.
    QTest::newRow("one undelivered")
        << QList<Line>{{.total = 5, .delivered = true, .paid = true}, {.total = 7, .paid = true}} << 3.0 << true
        << 5 + 7 + c - 3;
    // Delivered but unpaid: listed, with 9 + 0.5 = 9.5 owing.
    QTest::newRow("one unpaid") << QList<Line>{{.total = 9, .delivered = true}} << 0.0 << true << 9 + c;
    // An invoice without items is not listed, even though the service charge alone would leave
    // something owing.
    QTest::newRow("no items") << QList<Line>{} << 0.0 << false << 0.0;
    // A personal line does not hide an invoice that is listed for another reason, and its amount
    // still counts: 4 + 6 + 0.5 = 10.5.
    QTest::newRow("personal line beside an unpaid customer line")
        << QList<Line>{{.total = 4, .personal = true}, {.total = 6, .delivered = true}} << 0.0 << true
        << 4 + 6 + c;
}

void TestInvoiceReports::deliveryListSelects()
{
    QFETCH(QList<Line>, lines);
    QFETCH(double, payment);
    QFETCH(bool, listed);
    QFETCH(double, balance);
    // Every row uses one customer and campaign 200803, the campaign the report below is set to.
    const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200803);
    for (const Line& line : lines)
        addLine(invoice, line);
    // A payment is only recorded when the row gives a positive amount.
    if (payment > 0)
        addPayment(invoice, payment);

    // Built directly with no campaign chooser: setting mCampaign and then calling
    // UpdateListBalance fills the grid.
    wDeliveryList report;
    report.mCampaign = 200803;
    report.UpdateListBalance();
    const StyleGrid& grid = *report.lbDeliveryList;
    // A listed invoice takes a block of two rows. The Total and Customers rows follow, so the grid
    // has 4 rows when Ann is listed and 2 when she is not.
    QCOMPARE(grid.RowCount(), listed ? 4 : 2);
    if (listed) {
        // The balance column carries both the formatted text and the numeric value as its tag.
        QCOMPARE(grid.CellText(1, 6), money(balance));
        QCOMPARE(grid.CellTag(1, 6).toDouble(), balance);
    }
    // Second-last row: columns 5 and 6 hold the Total label and the sum of balances; mid(4) skips
    // the four empty columns before them.
    QCOMPARE(rowTexts(grid, grid.RowCount() - 1).mid(4), (QStringList{kTotalText, money(balance)}));
    // Last row: the Customers label and the number of listed customers.
    QCOMPARE(rowTexts(grid, grid.RowCount()).mid(4),
             (QStringList{QStringLiteral("Customers"), listed ? QStringLiteral("1") : QStringLiteral("0")}));
}

void TestInvoiceReports::deliveryListUpToCampaignAndOrder()
{
    // Each name spells out its invoice's campaign and order, matching the pairs in orders below.
    const QStringList names{"A 2008-01-3", "B 2008-03-1", "C 2008-03-2", "D 2008-03-3", "E 2008-04-1"};
    const QList<QPair<int, int>> orders{{200801, 3}, {200803, 1}, {200803, 2}, {200803, 3}, {200804, 1}};
    for (int i = 0; i < names.size(); ++i)
        addItem(addInvoice(addCustomer(names.at(i)), orders.at(i).first, orders.at(i).second), 1 + i);
    // Orders 1 to 3 of 200803 exist as campaigns, so the chooser can offer order 2.
    for (int order = 1; order <= 3; ++order)
        addCampaign(200803, order, QDate(2008, 3, order));

    // Scripted chooser: it must be in one-order mode, then picks 2008-03 and order 2 and accepts.
    m_Env->modalHandlers.enqueue([](QDialog* dialog) {
        auto* chooser = qobject_cast<wSelectCampaign*>(dialog);
        Q_ASSERT(chooser->mOnlyOneOrder);
        const int index = chooser->findChild<QComboBox*>(QStringLiteral("mCampaign"))->findText(QStringLiteral("2008-03"));
        chooser->findChild<QComboBox*>(QStringLiteral("mCampaign"))->setCurrentIndex(index);
        chooser->SelectOrder(2);
        chooser->accept();
        return int(QDialog::Accepted);
    });
    // Expected: campaigns up to 200803 and orders up to 2. A (an earlier campaign, order 3) is
    // still included, along with B and C. D (order 3 of 200803) and E (200804) are left out.
    InvoiceReportCommands::PrintDeliveryList();
    auto* report = shownReport<wDeliveryList>();
    QVERIFY(report);
    QCOMPARE(report->mCampaign, 200803);
    QCOMPARE(report->mOrderNumber, QStringLiteral("2"));
    const StyleGrid& grid = *report->lbDeliveryList;
    // Three blocks of two rows, plus Total and Customers.
    QCOMPARE(grid.RowCount(), 3 * 2 + 2);
    QCOMPARE(grid.CellText(1, 1), names.at(0));
    QCOMPARE(grid.CellText(3, 1), names.at(1));
    QCOMPARE(grid.CellText(5, 1), names.at(2));
    // Total of A, B and C: 1 + 2 + 3 + 3 × 0.5 = 7.5.
    QCOMPARE(grid.CellText(7, 6), money(1 + 2 + 3 + 3 * m_Charge));
    QCOMPARE(grid.CellText(8, 6), QStringLiteral("3"));
}

void TestInvoiceReports::deliveryListEmpty()
{
    // With no invoices only the two closing rows remain: a zero Total and a customer count of 0.
    wDeliveryList report;
    report.mCampaign = 200803;
    report.UpdateListBalance();
    QCOMPARE(allRows(*report.lbDeliveryList),
             (QList<QStringList>{{"", "", "", "", kTotalText, money(0)}, {"", "", "", "", "Customers", "0"}}));
    // The Total row is bold even when nothing is listed.
    QVERIFY(report.lbDeliveryList->CellStyle(1, 6).bold);
    QCOMPARE(report.windowTitle(), kTitleDeliveryList);
}

void TestInvoiceReports::deliveryBlockRows()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    // These customer details fill columns 2 to 5 of the block's first row.
    setCustomerDetails(ann, QStringLiteral("12"), QStringLiteral("Main St"), QStringLiteral("8123"),
                       QStringLiteral("0400"));
    const qint64 invoice = addInvoice(ann, 200803);
    // The notes contain newlines, which the grid shows on one line.
    setDeliveryDetails(invoice, QStringLiteral("2008-03-20"), QStringLiteral("Ring twice\nBack door\nDog"));
    addLine(invoice, {.total = 10});

    wDeliveryList report;
    report.mCampaign = 200803;
    report.UpdateListBalance();
    const StyleGrid& grid = *report.lbDeliveryList;
    // First row of the block: name, the four details, and the balance 10 + 0.5.
    QCOMPARE(rowTexts(grid, 1), (QStringList{"Ann", "12", "Main St", "8123", "0400", money(10 + m_Charge)}));
    // The test pins the item data of the block's two rows as 2 and 0.
    QCOMPARE(grid.ItemData(1).toInt(), 2);
    QCOMPARE(grid.ItemData(2).toInt(), 0);
    // Second row, column 1: the delivery due date written by DateText.
    QCOMPARE(grid.CellText(2, 1), DateText::Format(QDate(2008, 3, 20)));
    // The notes are prefixed with the label, and each newline becomes a space.
    QCOMPARE(grid.CellText(2, 2), QStringLiteral("  Del. Notes Ring twice Back door Dog"));
    // The notes cell spans the five columns 2 to 6.
    QCOMPARE(grid.CellSpan(2, 2), 5);
    // Bottom borders on the second row close the block.
    QVERIFY(grid.CellBorders(2, 1).bottom);
    QVERIFY(grid.CellBorders(2, 2).bottom);
    // Notes are drawn one size smaller than column 1's text.
    QCOMPARE(grid.CellStyle(2, 2).size, grid.ColumnStyle(1).size - 1);
}

// Paper 140 high: the header and its slot (40) and five rows of 18 would
// fit, so without the break the third block would be split.
void TestInvoiceReports::deliveryBlocksNeverSplit()
{
    // Overrides init's paper so only a few rows fit on each page.
    keepReportPaper(560, 140);
    const QStringList names{"Ann", "Bob", "Cat", "Dan", "Eve"};
    // Five one-item invoices, each giving a two-row block.
    for (const QString& name : names)
        addItem(addInvoice(addCustomer(name), 200803), 1);
    wDeliveryList report;
    report.mCampaign = 200803;
    report.show();
    report.UpdateListBalance();
    // The page arithmetic in the note above rests on this row height.
    QCOMPARE(report.lbDeliveryList->RowHeight(1), 18);
    const QString pdf = PdfReader::outputPdf(QStringLiteral("deliverylist-blocks.pdf"));
    // The scripted print dialog writes the job to this PDF so its pages can be read back.
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(Commands::Run(&report, QStringLiteral("FilePrint")));
    const int pages = PdfReader::pageCount(pdf);
    // With whole blocks only, two blocks fit per page, so the pages hold Ann–Bob, Cat–Dan and Eve:
    // 3 pages.
    QCOMPARE(pages, 3);
    int namesSeen = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfReader::pageText(pdf, page);
        int onPage = 0;
        for (const QString& name : names)
            onPage += text.contains(name) ? 1 : 0;
        namesSeen += onPage;
        // Every name on a page has its notes row on the same page, so the count of notes labels
        // equals the names found there.
        QCOMPARE(static_cast<int>(text.count(QStringLiteral("Del. Notes"))), onPage);
    }
    // Each customer appears exactly once across all pages.
    QCOMPARE(namesSeen, names.size());
    // The third block, Cat, moves whole to page 2.
    QVERIFY(PdfReader::pageText(pdf, 2).contains(QStringLiteral("Cat")));
}

void TestInvoiceReports::deliveryExportKeepsCommas()
{
    // A comma in the name and quotes in the notes check that CSV quoting survives the read-back.
    const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Smith, Ann")), 200803);
    setDeliveryDetails(invoice, QStringLiteral("2008-03-20"), QStringLiteral("Say \"hi\""));
    addLine(invoice, {.total = 1234.5});
    wDeliveryList report;
    report.mCampaign = 200803;
    report.UpdateListBalance();
    const QString csv = QDir(testOutputDir()).filePath(QStringLiteral("deliverylist.csv"));
    // An earlier run's file is removed, so the read-back can only see this export.
    QFile::remove(csv);
    // The scripted save dialog answers with this path.
    m_Env->saveFileNames.enqueue(csv);
    QVERIFY(report.ExportReport());
    // The name proposed in the save dialog comes from the report title plus .csv.
    QCOMPARE(m_Env->proposedSaveNames, QStringList{QStringLiteral("Delivery List.csv")});
    const QList<QStringList> rows = readCsv(csv);
    // One block of two rows, plus Total and Customers.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).at(0), QStringLiteral("Smith, Ann"));
    QCOMPARE(rows.at(0).at(5), money(1234.5 + m_Charge));
    // The quotes in the notes come back unchanged after CSV parsing.
    QCOMPARE(rows.at(1).at(1), QStringLiteral("  Del. Notes Say \"hi\""));
}

void TestInvoiceReports::deliveryChooserCancelled()
{
    addItem(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), 1);
    // The chooser that PrintDeliveryList opens is cancelled.
    m_Env->modalHandlers.enqueue(cancelChooser());
    InvoiceReportCommands::PrintDeliveryList();
    auto* report = shownReport<wDeliveryList>();
    // The window still shows after a cancel, but it is marked as cancelled and left empty.
    QVERIFY(report);
    QVERIFY(report->mHasCancelled);
    QCOMPARE(report->lbDeliveryList->RowCount(), 0);
}

// --- Tally sheet

void TestInvoiceReports::tallyAddsQuantities()
{
    // Code 123 exists in 200803, so the tally sheet can give its description.
    addProduct(123, 200803, QStringLiteral("KC"), QStringLiteral("Lipstick"));
    addLine(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), {.prodcode = 123, .quantity = 2, .total = 2});
    addLine(addInvoice(addCustomer(QStringLiteral("Bob")), 200803), {.prodcode = 123, .quantity = 3, .total = 3});
    wTallySheet report;
    report.mCampaign = 200803;
    report.UpdateList();
    // A new sheet sorts by product code.
    QCOMPARE(report.mSortChoice->currentText(), kSortChoiceProdcode);
    // Layout: a brochure heading row, one row per code with quantities summed (2 + 3 = 5), a blank
    // separator, then the count of customers.
    QCOMPARE(allRows(*report.lbTallySheet),
             (QList<QStringList>{{"Brochure 2008-03", "", ""}, {"00123", "5", "Lipstick"}, {"", "", ""},
                                 {"", "2", "Customers"}}));
    // Product rows are underlined but get no left border.
    QVERIFY(report.lbTallySheet->CellBorders(2, 1).bottom);
    QVERIFY(!report.lbTallySheet->CellBorders(2, 1).left);
}

void TestInvoiceReports::tallyOneCodeInTwoBrochures()
{
    // The same code exists in two campaigns. Lines are grouped by the campaign stored on the line,
    // not the invoice's campaign.
    addProduct(123, 200801, QStringLiteral("KC"), QStringLiteral("Lipstick"), QStringLiteral("Red"));
    addProduct(123, 200803, QStringLiteral("KC"), QStringLiteral("Lipstick"), QStringLiteral("Red"));
    addProduct(99, 200803, QStringLiteral("KC"), QStringLiteral("Brush"));
    const qint64 invoice = addInvoice(addCustomer(QStringLiteral("Ann")), 200803);
    // A line from 200801 on a 200803 invoice shows under the 2008-01 brochure.
    addLine(invoice, {.prodcode = 123, .quantity = 1, .total = 1, .campaign = 200801});
    addLine(invoice, {.prodcode = 123, .quantity = 4, .total = 4});
    addLine(invoice, {.prodcode = 99, .quantity = 2, .total = 2});

    wTallySheet report;
    report.mCampaign = 200803;
    report.UpdateList();
    const QStringList customers{"", "1", "Customers"};
    const QList<QStringList> byCode{{"Brochure 2008-01", "", ""}, {"00123", "1", "Lipstick - Red"}, {"", "", ""},
                                    {"Brochure 2008-03", "", ""}, {"00099", "2", "Brush"},
                                    {"00123", "4", "Lipstick - Red"}, {"", "", ""}, customers};
    QCOMPARE(allRows(*report.lbTallySheet), byCode);

    // Changing the combo refills the sheet and records the choice in mSortUsed.
    report.mSortChoice->setCurrentText(kSortChoiceDescription);
    QCOMPARE(report.mSortUsed, kSortChoiceDescription);
    QCOMPARE(allRows(*report.lbTallySheet), byCode); // Brush before Lipstick in 200803 either way

    // Without campaigns the two 123 rows merge (1 + 4 = 5), and the brochure headings go away.
    report.mSortChoice->setCurrentText(kSortChoiceDescriptionNoCampaign);
    QCOMPARE(report.mSortUsed, kSortChoiceDescriptionNoCampaign);
    QCOMPARE(allRows(*report.lbTallySheet),
             (QList<QStringList>{{"00099", "2", "Brush"}, {"00123", "5", "Lipstick - Red"}, {"", "", ""},
                                 customers}));
}

// A special's id is no product code: the sheet names it and leaves the
// code blank instead of cutting the id to "00001".
void TestInvoiceReports::tallyNamesASpecialWithoutACode()
{
    // The special's id, 10000001, is longer than the five-digit code width set in init.
    ProductFixtures::addSpecial(10000001, QStringLiteral("Lip Duo"), QString(), 0, 5, QStringLiteral("12"), {});
    addLine(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), {.prodcode = 10000001, .quantity = 2, .total = 10});
    wTallySheet report;
    report.mCampaign = 200803;
    report.UpdateList();
    // The code cell stays empty while the quantity and the special's name are shown.
    QCOMPARE(allRows(*report.lbTallySheet),
             (QList<QStringList>{{"Brochure 2008-03", "", ""}, {"", "2", "Lip Duo"}, {"", "", ""},
                                 {"", "1", "Customers"}}));
}

void TestInvoiceReports::tallySameChoiceDoesNotRefill()
{
    addLine(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), {.prodcode = 5, .quantity = 1, .total = 1});
    wTallySheet report;
    report.mCampaign = 200803;
    report.UpdateList();
    // A marker written into the description cell reveals whether the grid was refilled.
    report.lbTallySheet->SetCellText(2, 3, QStringLiteral("marker"));
    // Choosing the sort already in use leaves the grid untouched, so the marker survives.
    report.mSortChoice->setCurrentText(kSortChoiceProdcode);
    QCOMPARE(report.lbTallySheet->CellText(2, 3), QStringLiteral("marker"));
    // Away and back: both refill.
    report.mSortChoice->setCurrentText(kSortChoiceDescription);
    // Refilling rewrites the cell; code 5 has no product row, so its description is empty.
    QCOMPARE(report.lbTallySheet->CellText(2, 3), QString());
}

void TestInvoiceReports::tallyAfterACancelledChoiceNothingFills()
{
    // The invoice is in the current campaign, so the sheet would have content if the chooser were
    // accepted.
    addLine(addInvoice(addCustomer(QStringLiteral("Ann")), kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource())),
            {.prodcode = 5, .quantity = 1, .total = 1});
    m_Env->modalHandlers.enqueue(cancelChooser());
    InvoiceReportCommands::PrintTallySheet();
    auto* report = shownReport<wTallySheet>();
    QVERIFY(report);
    QVERIFY(report->mHasCancelled);
    // A sort change after a cancelled chooser still fills nothing.
    report->mSortChoice->setCurrentText(kSortChoiceDescription);
    QCOMPARE(report->lbTallySheet->RowCount(), 0);
}

void TestInvoiceReports::tallyOrdersOfTheInvoiceList()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    addLine(addInvoice(ann, 200803, 1), {.prodcode = 5, .quantity = 1, .total = 1});
    addLine(addInvoice(ann, 200803, 2), {.prodcode = 5, .quantity = 2, .total = 2});
    wTallySheet report;
    report.mCampaign = 200803;
    // Order "2" limits the sheet to the second invoice: quantity 2, not 1 + 2 = 3.
    report.mOrderNumber = QStringLiteral("2");
    report.UpdateList();
    QCOMPARE(report.lbTallySheet->CellText(2, 2), QStringLiteral("2"));
    // Anything but order numbers reaches no SQL: an empty sheet.
    report.mOrderNumber = QStringLiteral("2) or (1=1");
    report.mSortChoice->setCurrentText(kSortChoiceDescription);
    QCOMPARE(report.lbTallySheet->RowCount(), 0);
}

// --- Invoice summary

void TestInvoiceReports::summaryExample()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    // Two invoices of 30 and 20; each shows its amount plus the 0.5 charge.
    addItem(addInvoice(ann, 200803), 30);
    addItem(addInvoice(ann, 200803), 20);
    wInvoiceSummary report;
    report.mCampaign = 200803;
    report.UpdateList();
    const StyleGrid& grid = *report.lbInvoiceSummary;
    QCOMPARE(report.windowTitle(), QStringLiteral("Invoice Summary"));
    // InvoiceRowCount counts the invoice rows only, not the three summary rows.
    QCOMPARE(report.InvoiceRowCount(), 2);
    QCOMPARE(grid.CellText(1, 3), money(30.5));
    QCOMPARE(grid.CellText(2, 3), money(20.5));
    // Total: 30.5 + 20.5 = 51.
    QCOMPARE(rowTexts(grid, 3), (QStringList{"", kTotalText, money(51)}));
    // Level and estimate come from the same helpers the summary uses, for the whole campaign, so
    // the test checks the wiring rather than the rates.
    const double level = kovoAccCommonSQL::GetCommissionLevel(*App::DataSource(), 200803, QString(), true);
    const double profit = kovoAccCommonSQL::GetProfitEstimate(*App::DataSource(), 200803, QString(), 1);
    QCOMPARE(rowTexts(grid, 4), (QStringList{"", "Profit - " + NumberFormat::Percent(level), money(profit)}));
    QCOMPARE(rowTexts(grid, 5), (QStringList{"", "Customers", "1"}));
    QVERIFY(grid.CellStyle(3, 2).bold);
    QVERIFY(grid.CellBorders(5, 3).bottom);
}

void TestInvoiceReports::summaryItemlessInvoice()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    addItem(addInvoice(ann, 200803), 10);
    // Bob's invoice has no items: it is listed at 0.00 with no charge, and it adds nothing to the
    // total.
    addInvoice(addCustomer(QStringLiteral("Bob")), 200803);
    wInvoiceSummary report;
    report.mCampaign = 200803;
    report.UpdateList();
    const StyleGrid& grid = *report.lbInvoiceSummary;
    QCOMPARE(grid.CellText(2, 1), QStringLiteral("Bob"));
    QCOMPARE(grid.CellText(2, 3), money(0));
    // Row 3 is Total: only Ann's 10 + 0.5.
    QCOMPARE(grid.CellText(3, 3), money(10 + m_Charge));
    // Both customers are counted, including the one whose invoice has no items.
    QCOMPARE(grid.CellText(5, 3), QStringLiteral("2"));
}

void TestInvoiceReports::summaryProfitLevel()
{
    // Sales of 200.00 in the standard catalogue reach the 25 % band.
    addItem(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), 200);
    wInvoiceSummary report;
    report.mCampaign = 200803;
    report.UpdateList();
    // With one invoice, Profit is row 3. Its label shows the band as money text followed by a
    // percent sign.
    QCOMPARE(report.lbInvoiceSummary->CellText(3, 2), QStringLiteral("Profit - ") + money(25) + QLatin1Char('%'));
}

void TestInvoiceReports::summaryTickedInvoicesOfTwoCampaigns()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 bob = addCustomer(QStringLiteral("Bob"));
    const qint64 first = addInvoice(ann, 200801);
    const qint64 second = addInvoice(bob, 200803);
    const qint64 unticked = addInvoice(bob, 200803);
    addItem(first, 100);
    addItem(second, 150);
    addItem(unticked, 1000);
    wInvoiceSummary report;
    // Given invoice ids instead of a campaign, the summary shows only those invoices, across
    // campaigns, and leaves the unticked 1000 out.
    report.UpdateList({first, second});
    const StyleGrid& grid = *report.lbInvoiceSummary;
    const QString ids = QStringLiteral("%1,%2").arg(first).arg(second);
    QCOMPARE(report.InvoiceRowCount(), 2);
    // Total: 100 + 150 + 2 × 0.5 = 251.
    QCOMPARE(grid.CellText(3, 3), money(250 + 2 * m_Charge));
    // For ticked invoices the level is asked for with campaign 0 and the id list.
    const double level = kovoAccCommonSQL::GetCommissionLevel(*App::DataSource(), 0, ids, false);
    QCOMPARE(grid.CellText(4, 2), "Profit - " + NumberFormat::Percent(level));
    // The profit estimate for those ids, with the invoice count of 2.
    QCOMPARE(grid.CellText(4, 3), money(kovoAccCommonSQL::GetProfitEstimateForInvoices(*App::DataSource(), ids, 2)));
    QCOMPARE(grid.CellText(5, 3), QStringLiteral("2"));
}

void TestInvoiceReports::summaryHeaderClickKeepsSummaryRowsLast()
{
    // As text "1,200.50" would come before "95.00"; as money after it.
    addItem(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), 1200);
    addItem(addInvoice(addCustomer(QStringLiteral("Bob")), 200803), 94.5);
    addItem(addInvoice(addCustomer(QStringLiteral("Cat")), 200803), 300);
    // Shown, so the header has the geometry the mouse click needs.
    auto* report = new wInvoiceSummary;
    report->mCampaign = 200803;
    report->show();
    report->UpdateList();
    StyleGrid& grid = *report->lbInvoiceSummary;
    // Rows 4 on are Total, Profit and Customers. They are kept to check that they stay last after
    // every sort.
    const QList<QStringList> summary = allRows(grid).mid(3);
    auto names = [&grid] {
        return QStringList{grid.CellText(1, 1), grid.CellText(2, 1), grid.CellText(3, 1)};
    };
    clickHeader(grid, 3);
    // Sorted by amount ascending: 95.00, 300.50, 1,200.50, which is numeric order and not text
    // order.
    QCOMPARE(names(), (QStringList{"Bob", "Cat", "Ann"}));
    QCOMPARE(allRows(grid).mid(3), summary);
    // A second click on the same column reverses the order.
    clickHeader(grid, 3);
    QCOMPARE(names(), (QStringList{"Ann", "Cat", "Bob"}));
    QCOMPARE(allRows(grid).mid(3), summary);
    // Column 1 sorts by name.
    clickHeader(grid, 1);
    QCOMPARE(names(), (QStringList{"Ann", "Bob", "Cat"}));
    QCOMPARE(allRows(grid).mid(3), summary);
}

// --- All three

void TestInvoiceReports::commandsAnsweredByTheReports()
{
    // One invoice gives every report something to print and export.
    addItem(addInvoice(addCustomer(QStringLiteral("Ann")), 200803), 5);
    wDeliveryList delivery;
    wTallySheet tally;
    wInvoiceSummary summary;
    // Each shown report enables all four file commands. The failing command's name is the message.
    for (ReportWindow* report : std::initializer_list<ReportWindow*>{&delivery, &tally, &summary}) {
        report->show();
        for (const char* item : {"FilePrint", "FilePageSetup", "FileExportReport", "FileClose"})
            QVERIFY2(Commands::IsEnabled(report, QString::fromLatin1(item)), item);
    }
    // Page setup on the tally sheet: the new paper's width for the description.
    m_Env->pageSetupHandlers.enqueue([](QPrinter* printer) {
        // Landscape paper with no margins, 842 wide.
        printer->setPageLayout(PdfReader::marginlessPaper(842, 595));
        return true;
    });
    QVERIFY(Commands::Run(&tally, QStringLiteral("FilePageSetup")));
    // After page setup the description column follows the new width: 842 - 112 = 730.
    QCOMPARE(tally.lbTallySheet->ColumnWidth(3), 842 - 112);
}

void TestInvoiceReports::invoiceListEntries()
{
    const qint64 ann = addCustomer(QStringLiteral("Ann"));
    const qint64 first = addInvoice(ann, 200803, 1);
    const qint64 second = addInvoice(addCustomer(QStringLiteral("Bob")), 200803, 2);
    addLine(first, {.prodcode = 5, .quantity = 1, .total = 10});
    addLine(second, {.prodcode = 5, .quantity = 2, .total = 20});
    // A 200804 invoice, which no 200803 report below may include.
    addLine(addInvoice(ann, 200804), {.prodcode = 5, .quantity = 4, .total = 40});

    // Delivery list: up to the campaign, every order.
    wDeliveryList* delivery = wDeliveryList::ShowForCampaign(200803);
    QVERIFY(delivery && delivery->isVisible());
    QCOMPARE(delivery->lbDeliveryList->RowCount(), 2 * 2 + 2);

    // Tally sheet: order 0 ("All") is every order, a number that order alone.
    wTallySheet* all = wTallySheet::ShowForCampaign(200803, 0);
    QVERIFY(all && all->mOrderNumber.isEmpty());
    QCOMPARE(all->lbTallySheet->CellText(2, 2), QStringLiteral("3"));
    // Order 2 alone: only Bob's quantity of 2.
    wTallySheet* one = wTallySheet::ShowForCampaign(200803, 2);
    QCOMPARE(one->lbTallySheet->CellText(2, 2), QStringLiteral("2"));

    // Summary: the ticked invoices, or the whole campaign with the Option key.
    wInvoiceSummary* ticked = wInvoiceSummary::ShowForInvoiceList({first}, 200803);
    QVERIFY(ticked);
    QCOMPARE(ticked->InvoiceRowCount(), 1);
    m_Env->optionKey = true;
    // With the Option key, every invoice of 200803 is shown: Ann's and Bob's, but not the 200804
    // one.
    wInvoiceSummary* campaign = wInvoiceSummary::ShowForInvoiceList({first}, 200803);
    QCOMPARE(campaign->InvoiceRowCount(), 2);
    QCOMPARE(campaign->mCampaign, 200803);
}

void TestInvoiceReports::entryWithACancelledSetupShowsNothing()
{
    // With zero-sized paper kept, the queued page-setup handler is the one that answers, and it
    // cancels.
    keepReportPaper(0, 0);
    m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return false; });
    // Counts how often the set of open windows changes.
    QSignalSpy closed(App::instance(), &App::openWindowsChanged);
    // A cancelled setup gives no window back.
    QVERIFY(!wDeliveryList::ShowForCampaign(200803));
    // Flushes deferred deletes so a window queued for deletion is really gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shownReport<wDeliveryList>());
    // Exactly one change is expected.
    QCOMPARE(closed.count(), 1);
}

void TestInvoiceReports::indexesReachFilesAlreadyAtVersion7()
{
    // Counts the two indexes on invoiceitems by name.
    const QString count = QStringLiteral("select count(*) from sqlite_master where type='index' and name in"
                                         " ('invoiceitems_delivered','invoiceitems_paid')");
    QCOMPARE(scalar(count).toInt(), 2);
    // Removes both indexes, as if the file had been created without them.
    execute(QStringLiteral("drop index invoiceitems_delivered"));
    execute(QStringLiteral("drop index invoiceitems_paid"));
    QCOMPARE(scalar(count).toInt(), 0);
    DataFile::CheckSchema(*App::DataSource()); // as when the file is opened
    // The schema check recreates both indexes even though the file already has the current
    // version.
    QCOMPARE(scalar(count).toInt(), 2);
}

QTEST_MAIN(TestInvoiceReports)
#include "tst_invoicereports.moc"
