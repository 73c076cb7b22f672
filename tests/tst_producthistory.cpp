// The product history window on a real data file: its blocks, lines, print
// and export.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "products/ProductHistory.h"
#include "products/wProductHistory.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportPageSetup.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QtTest>

using InvoiceFixtures::addCustomer;
using InvoiceFixtures::addInvoice;
using InvoiceFixtures::execute;

namespace {

// Puts one Lipstick/Ruby row on page 4. The values are spliced into the SQL text, so a brochure
// with a quote in it would break the statement.
void addProduct(int code, int campaign, double price, const QString& brochure = QStringLiteral("KC"))
{
    execute(QStringLiteral("insert into products (prodcode,campaign,brochure,page,description,shade,price) "
                           "values (%1,%2,'%3',4,'Lipstick','Ruby',%4)")
                .arg(code)
                .arg(campaign)
                .arg(brochure)
                .arg(price));
}

// Adds one invoice line priced 1, so its total equals its quantity (%4 is used twice). The special
// is spliced in as SQL text: the default "null" leaves specialid empty, and a number ties the line
// to that special.
void addLine(qint64 invoice, int code, int campaign, int qty, const QString& special = QStringLiteral("null"))
{
    execute(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice,specialid) "
                           "values (%1,'KC',%2,%3,%4,1,%4,%5)")
                .arg(invoice)
                .arg(campaign)
                .arg(code)
                .arg(qty)
                .arg(special));
}

// Reads the grid with rows and columns counted from 1 and joins each row's cells with '|'. An
// all-blank row of five columns reads "||||".
QStringList rowsOf(const CStyleGridSort* grid)
{
    QStringList rows;
    for (int row = 1; row <= grid->RowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column <= grid->ColumnCount(); ++column)
            cells << grid->CellText(row, column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Delivers pending deferred deletes, so windows that were closed and scheduled for deletion are
// gone before the next check.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs a statement and returns each result row as its cells joined with '|', with columns counted
// from 0. A select that fails leaves `rs` false and gives an empty list.
QStringList resultRows(const QString& sql)
{
    QStringList rows;
    RecordSet rs = App::DataSource()->SQLSelect(sql);
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        QStringList cells;
        for (int column = 0; column < rs.columnCount(); ++column)
            cells << rs.text(column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The blocks by summing every line of every block, and the lines of a code
// found through either of its columns: the plain statements the window's
// faster ones must agree with.
QString summedBlocks(qint64 code, bool includeUnsold)
{
    // Without the unsold campaigns, a group where no line joined is dropped: sum(qty) over only
    // nulls is null. The same applies to a group whose only lines have no quantity.
    const QString having = includeUnsold ? QString() : QStringLiteral(" having sum(it.qty) is not null");
    // Products carry 0 where specials carry their priceoption. UNION drops duplicate rows, and the
    // result runs newest campaign first, then by code.
    return QStringLiteral("select p.prodcode,p.campaign,p.description,p.shade,p.price,0 from products p"
                          " left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign"
                          " and it.brochure=p.brochure where p.prodcode=%1 group by 1,2,3,4,5,6%2"
                          " UNION select s.id,si.campaign,s.description,s.shade,s.price,s.priceoption"
                          " from specials s left join specialitems si on si.code=s.id"
                          " left join invoiceitems it on s.id=it.specialid and si.campaign=it.campaign"
                          " where s.id=%1 group by 1,2,3,4,5,6%2 order by 2 desc,1")
        .arg(code)
        .arg(having);
}

// Lines are matched on the product code or on the special id. They are ordered by the line's
// campaign, then the invoice's campaign, then the customer text.
QString linesOfEitherColumn(qint64 code)
{
    return QStringLiteral("select it.qty,c.name,c.stnum,c.stname,i.campaign,i.ordernumber,it.campaign"
                          " from invoiceitems it left join invoices i on it.invid=i.id"
                          " left join customers c on i.custid=c.id where it.prodcode=%1 or it.specialid=%1"
                          " order by it.campaign,i.campaign,c.name||' '||c.stnum||' '||c.stname")
        .arg(code);
}

} // namespace

class ProductHistoryTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("history.kdf")};
    // Created afresh in init, then checked and dropped in cleanup, so each test starts with an
    // empty script.
    std::unique_ptr<ScriptedEnvironment> m_Env;

    // Lipstick 1234 in 2024-03, 2024-04 and 2024-05, sold in 03 and 05.
    void soldInTwoOfThreeCampaigns()
    {
        // The three rows differ only in campaign; all are priced 12.5 in brochure KC.
        for (int campaign : {202403, 202404, 202405})
            addProduct(1234, campaign, 12.5);
        const qint64 ann = addCustomer("Ann Lee");
        execute(QStringLiteral("update customers set stnum='12',stname='Banksia Rd' where id=%1").arg(ann));
        const qint64 bob = addCustomer("Bob Ng");
        execute(QStringLiteral("update customers set stnum='3/4',stname='Hill St' where id=%1").arg(bob));
        // The third argument of addInvoice appears after the campaign in the invoice text, as the
        // 2 in "2024-05-2". Ann's order 2 of 3 units and Bob's order 1 of 12 units are both in
        // 202405; 202404 gets no line.
        addLine(addInvoice(ann, 202405, 2), 1234, 202405, 3);
        addLine(addInvoice(bob, 202405, 1), 1234, 202405, 12);
        // Ann's single unit in 202403 gives that campaign its block.
        addLine(addInvoice(ann, 202403, 1), 1234, 202403, 1);
    }

private slots:
    void init()
    {
        // Fails the test at once if the data file cannot be made fresh.
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // Windows are closed and their deletes delivered before `unexpected` is read. Anything a
        // closing window asks of the environment then counts against this test.
        QApplication::closeAllWindows();
        processDeletes();
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    void soldCampaignsAreListedNewestFirst()
    {
        soldInTwoOfThreeCampaigns();
        // The third argument false leaves out the unsold campaigns; compare the true passed in
        // optionKeyAddsTheUnsoldCampaigns.
        wProductHistory* window = wProductHistory::Show(*App::DataSource(), {1234}, false);
        QCOMPARE(window->windowTitle(), QStringLiteral("Product History"));
        QCOMPARE(window->stProdDetail->text(), QStringLiteral("Product"));
        const CStyleGridSort* grid = window->lbProductHistory;
        // Each block is a header row (campaign, code padded to five digits, description, shade,
        // price), then its lines, then a blank row. Ann comes before Bob in 2024-05 even though
        // her order number 2 is higher. 2024-04 is absent because nothing sold there.
        QCOMPARE(rowsOf(grid), (QStringList{"2024-05|01234|Lipstick|Ruby|12.50",
                                            "2024-05-2     3||   Ann Lee 12 Banksia Rd||",
                                            "2024-05-1    12||   Bob Ng 3/4 Hill St||",
                                            "||||",
                                            "2024-03|01234|Lipstick|Ruby|12.50",
                                            "2024-03-1     1||   Ann Lee 12 Banksia Rd||",
                                            "||||"}));
        QVERIFY(!grid->HasHeader());
        // On a line row the invoice text spans columns 1 and 2, and the customer spans columns 3
        // to 5.
        QCOMPARE(grid->CellSpan(2, 1), 2);
        QCOMPARE(grid->CellSpan(2, 3), 3);
        QCOMPARE(grid->CellAlignment(2, 1), StyleGridKind::kAlignRight);
        QCOMPARE(grid->CellAlignment(1, 5), StyleGridKind::kAlignRight);
        // Only the header row's description cell has a bottom border; the customer cell on a line
        // row has none.
        QVERIFY(grid->CellBorders(1, 3).bottom);
        QVERIFY(!grid->CellBorders(2, 3).bottom);
        // No page setup yet: the description column is 210 wide.
        QCOMPARE(grid->ColumnWidth(3), 210);
        // The other columns are 80 wide, except the shade column, which is 100.
        for (int column : {1, 2, 4, 5})
            QCOMPARE(grid->ColumnWidth(column), column == 4 ? 100 : 80);
    }

    void optionKeyAddsTheUnsoldCampaigns()
    {
        soldInTwoOfThreeCampaigns();
        wProductHistory* window = wProductHistory::Show(*App::DataSource(), {1234}, true);
        QStringList blocks;
        // Header rows are the only rows that hold the padded code. Their first seven characters
        // are the campaign.
        for (const QString& row : rowsOf(window->lbProductHistory))
            if (row.contains(QStringLiteral("01234")))
                blocks << row.left(7);
        QCOMPARE(blocks, (QStringList{"2024-05", "2024-04", "2024-03"}));
        // The unsold block has no lines: its blank row follows at once.
        const QStringList rows = rowsOf(window->lbProductHistory);
        // The row after the 2024-04 header is the blank separator.
        QCOMPARE(rows.at(rows.indexOf("2024-04|01234|Lipstick|Ruby|12.50") + 1), QStringLiteral("||||"));
    }

    void aSpecialShowsItsPercentage()
    {
        // The special 10000007 has priceoption 3 and price 15, and its one item is product 1234 in
        // 202405.
        addProduct(1234, 202405, 15);
        execute("insert into specials (id,priceoption,price,description,shade) values (10000007,3,15,'Trio','')");
        execute("insert into specialitems (code,listno,prodcode,campaign) values (10000007,1,1234,202405)");
        const qint64 ann = addCustomer("Ann Lee");
        addLine(addInvoice(ann, 202405), 10000007, 202405, 2, "10000007");
        addLine(addInvoice(ann, 202405), 1234, 202405, 1);

        // With two codes the special's block comes first.
        wProductHistory* window = wProductHistory::Show(*App::DataSource(), {10000007, 1234}, false);
        const QStringList rows = rowsOf(window->lbProductHistory);
        // The special's price shows as a percentage, "15.00%". Its code and shade cells are empty.
        QCOMPARE(rows.first(), QStringLiteral("2024-05||Trio||15.00%"));
        // The row's item data carries the code of its block, here the special's id.
        QCOMPARE(window->lbProductHistory->ItemData(1).toLongLong(), 10000007);
        QVERIFY(rows.contains(QStringLiteral("2024-05|01234|Lipstick|Ruby|15.00")));
    }

    // A product in two brochures of one campaign sold in one of them, a line
    // without a quantity, a special with items in two campaigns sold in one
    // and a line of the special under a product's code.
    void statementsAgreeWithSummingEveryLine_data()
    {
        // Eight rows: four codes, each with and without the unsold campaigns. Code 999 exists
        // nowhere, so both statements must return nothing.
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("includeUnsold");
        for (const bool unsold : {false, true}) {
            const char* tail = unsold ? " with unsold" : "";
            QTest::addRow("product%s", tail) << qint64(1234) << unsold;
            QTest::addRow("product in a special%s", tail) << qint64(5678) << unsold;
            QTest::addRow("special%s", tail) << qint64(10000007) << unsold;
            QTest::addRow("unknown%s", tail) << qint64(999) << unsold;
        }
    }

    void statementsAgreeWithSummingEveryLine()
    {
        QFETCH(qint64, code);
        QFETCH(bool, includeUnsold);
        soldInTwoOfThreeCampaigns();
        // Copies of 1234 in brochure XM for 202405 and 202404. No line is in XM, so the brochure
        // condition of the join must keep them unsold.
        addProduct(1234, 202405, 13, QStringLiteral("XM"));
        addProduct(1234, 202404, 11, QStringLiteral("XM"));
        addProduct(5678, 202405, 9);
        addProduct(5678, 202404, 9);
        execute("insert into specials (id,priceoption,price,description,shade) values (10000007,3,15,'Trio','')");
        // The special holds 5678 in both campaigns but is sold only in 202405.
        execute("insert into specialitems (code,listno,prodcode,campaign) values (10000007,1,5678,202405)");
        execute("insert into specialitems (code,listno,prodcode,campaign) values (10000007,1,5678,202404)");
        const qint64 cy = addCustomer("Cy Oh");
        const qint64 invoice = addInvoice(cy, 202405, 3);
        addLine(invoice, 10000007, 202405, 2, "10000007");
        // A line for product 5678 that also carries the special's id, so it is found through
        // either column.
        addLine(invoice, 5678, 202405, 1, "10000007");
        // A line with a null quantity and no special, in 202404.
        execute(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,prodcode,qty,price,ttlprice) "
                               "values (%1,'KC',202404,5678,null,0,0)")
                    .arg(addInvoice(cy, 202404, 1)));

        // Lines whose customers are not in the order of their ids: a later
        // customer whose name comes first, one without a street number (who
        // comes before all), and an invoice whose customer is gone.
        const qint64 abe = addCustomer("Abe Zed");
        execute(QStringLiteral("update customers set stnum='9',stname='Ash St' where id=%1").arg(abe));
        addLine(addInvoice(abe, 202405, 1), 1234, 202405, 4);
        addLine(addInvoice(addCustomer("Dee Noaddress"), 202405, 1), 1234, 202405, 5);
        const qint64 gone = addCustomer("Gone");
        addLine(addInvoice(gone, 202403, 3), 1234, 202403, 8);
        // Deleting the customer leaves the invoice and its line, so the left joins bring back
        // empty customer fields.
        execute(QStringLiteral("delete from customers where id=%1").arg(gone));

        // The window's block statement must give exactly the rows of the summed statement, in the
        // same order.
        const QStringList blocks = resultRows(ProductHistory::BlocksSql(code, includeUnsold));
        QCOMPARE(blocks, resultRows(summedBlocks(code, includeUnsold)));
        // The customer's text: three blanks, then name, number and street
        // joined by blanks, a missing part as an empty one.
        QStringList expectedLines;
        for (const QString& row : resultRows(linesOfEitherColumn(code))) {
            const QStringList cells = row.split(QLatin1Char('|'));
            // A line without a quantity shows 0.
            expectedLines << QStringList{QString::number(cells[0].toLongLong()), QStringLiteral("   ") + cells.mid(1, 3).join(QLatin1Char(' ')),
                                         cells[4], cells[5], cells[6]}
                                 .join(QLatin1Char('|'));
        }
        QStringList lines;
        // The lines the window reads, turned into the same '|' form: quantity, customer text,
        // invoice campaign, order number and line campaign.
        for (const ProductHistory::Line& line : ProductHistory::ReadLines(*App::DataSource(), code))
            lines << QStringList{QString::number(line.qty), line.customer, QString::number(line.campaign),
                                 QString::number(line.orderNumber), QString::number(line.lineCampaign)}
                         .join(QLatin1Char('|'));
        QCOMPARE(lines, expectedLines);
        // For 1234 sold only: KC 202405 and KC 202403. The XM rows and KC 202404 have no lines, so
        // the having clause drops them.
        if (code == 1234 && !includeUnsold)
            QCOMPARE(blocks.size(), 2);
    }

    void quantitiesTakeSixCharacters_data()
    {
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("text");
        // The invoice text is the campaign as "2024-05", a dash, the number after it, and the
        // quantity right-aligned in six characters. 3 gets five leading blanks, 12 gets four, and
        // 123456 fills all six with none.
        QTest::newRow("3") << 3 << "2024-05-2     3";
        QTest::newRow("12") << 12 << "2024-05-2    12";
        QTest::newRow("123456") << 123456 << "2024-05-2123456";
    }

    void quantitiesTakeSixCharacters()
    {
        QFETCH(int, qty);
        QFETCH(QString, text);
        QCOMPARE(ProductHistory::InvoiceText(202405, 2, qty), text);
    }

    void noCodesClosesTheWindow()
    {
        // QPointer turns null if Show deleted the window, so both a deleted window and a hidden
        // one pass.
        QPointer<wProductHistory> window = wProductHistory::Show(*App::DataSource(), {}, false);
        QVERIFY(!window || !window->isVisible());
    }

    void printsAndExportsEveryRow()
    {
        soldInTwoOfThreeCampaigns();
        ReportPageSetup setup;
        // The page setup is stored in the prefs before Show, so the window builds its list under
        // that paper.
        setup.Printer()->setPageLayout(PdfReader::marginlessPaper(595, 842));
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
        wProductHistory* window = wProductHistory::Show(*App::DataSource(), {1234}, false);

        const QString pdf = PdfReader::outputPdf(QStringLiteral("producthistory.pdf"));
        // The queued handler answers the print request by writing to `pdf` in place of a dialog.
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
        QVERIFY(Commands::Run(window, QStringLiteral("FilePrint")));
        // All seven rows fit on one page. The words include a customer line and the 2024-03
        // invoice text, so line rows are printed as well as headers.
        QCOMPARE(PdfReader::pageCount(pdf), 1);
        const QString text = PdfReader::pageText(pdf, 1);
        for (const char* word : {"2024-05", "01234", "Lipstick", "Bob Ng 3/4 Hill St", "12.50", "2024-03-1"})
            QVERIFY2(text.contains(QString::fromLatin1(word)), word);

        // The page setup keeps the widths the list was built with.
        m_Env->pageSetupHandlers.enqueue([](QPrinter* printer) {
            // The handler swaps the paper's sides and returns true, as if the user had accepted
            // the page setup.
            printer->setPageLayout(PdfReader::marginlessPaper(842, 595));
            return true;
        });
        const int before = window->lbProductHistory->ColumnWidth(3);
        QVERIFY(Commands::Run(window, QStringLiteral("FilePageSetup")));
        QCOMPARE(window->lbProductHistory->ColumnWidth(3), before);

        const QString csv = QDir(testOutputDir()).filePath(QStringLiteral("producthistory.csv"));
        QFile::remove(csv);
        m_Env->saveFileNames.enqueue(csv);
        QVERIFY(Commands::Run(window, QStringLiteral("FileExportReport")));
        // The proposed file name comes from the window's title.
        QCOMPARE(m_Env->proposedSaveNames, QStringList{QStringLiteral("Product History.csv")});
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // One CSV line per grid row: two blocks of header, lines and blank row give 3 + 1 + 3 = 7.
        // SkipEmptyParts drops the trailing newline's empty piece.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(0), QStringLiteral("\"2024-05\",\"01234\",\"Lipstick\",\"Ruby\",\"12.50\""));
        QCOMPARE(lines.at(3), QStringLiteral("\"\",\"\",\"\",\"\",\"\""));
        // Spanned cells still export as separate fields: the invoice text is first, the second
        // field is empty, and the customer is third.
        QCOMPARE(lines.at(1), QStringLiteral("\"2024-05-2     3\",\"\",\"   Ann Lee 12 Banksia Rd\",\"\",\"\""));
    }
};

QTEST_MAIN(ProductHistoryTest)
#include "tst_producthistory.moc"
