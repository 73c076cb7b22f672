// Rows handed to the grid whole: they become cells only when shown or read,
// and everything that reads them (sorting, printing, export, the view's
// spans) sees the same rows as when they were set cell by cell.
#include "app/App.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportCommands.h"
#include "reports/ReportGrid.h"
#include "support/PdfReader.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"

#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

namespace {

// Three columns, so that a note's span of 2 on the second column reaches the last one; the third
// cell is never filled and reads back empty, as the expected CSV lines show.
constexpr int kColumns = 3;

// Row n: "Row n", its number, and on every third row a note spanning the
// last two columns, right aligned and in bold.
class NumberedRows : public StyleGridModel::RowSource
{
public:
    NumberedRows(int count, int boldStyle) : m_Count(count), m_BoldStyle(boldStyle) {}
    int Count() const override { return m_Count; }
    // The index is zero-based and the row number one-based: index 2 gives n = 3, second cell 111 %
    // 101 = 10, and, as a third row, the span, right alignment and bold style. The values do not
    // rise with n, so sorting has something to reorder.
    void Fill(int index, StyleGridModel::Row& row) const override
    {
        // Counts every call, so the tests can tell how many rows became cells; it is mutable
        // because Fill is const.
        ++filled;
        const int n = index + 1;
        row.cells[0].text = QStringLiteral("Row %1").arg(n);
        row.cells[1].text = QString::number((n * 37) % 101);
        if (n % 3 == 0) {
            row.cells[1].span = 2;
            row.cells[1].alignment = StyleGridKind::kAlignRight;
            row.cells[1].style = m_BoldStyle;
        }
        // Read back through ItemData, e.g. 900 for grid row 900 (index 899).
        row.itemData = n;
    }
    mutable int filled = 0;

private:
    int m_Count;
    // A style index of the grid's own model, so it holds only for the grid it was made from.
    int m_BoldStyle;
};

// Registers a bold style in the grid's model and returns its index for the row source to use.
int boldStyle(StyleGrid& grid)
{
    StyleGridCellStyle bold;
    bold.bold = true;
    return grid.Model()->StyleIndex(bold);
}

// Drawing stays locked while the rows are swapped, and RemoveAllRows runs first so a second call
// replaces the rows instead of appending; the source is returned so a test can read its fill
// count.
std::shared_ptr<NumberedRows> handOver(CStyleGridSort& grid, int count)
{
    auto rows = std::make_shared<NumberedRows>(count, boldStyle(grid));
    grid.SetLockDrawing(true);
    grid.RemoveAllRows();
    grid.AddRows(rows);
    grid.SetLockDrawing(false);
    return rows;
}

// The same rows through the cell setters.
void setCellByCell(CStyleGridSort& grid, int count)
{
    // The same bold style as boldStyle, here set per cell; grid column 2 matches cells[1] of the
    // row source.
    StyleGridCellStyle bold;
    bold.bold = true;
    grid.SetLockDrawing(true);
    grid.RemoveAllRows();
    for (int n = 1; n <= count; ++n) {
        // AddRow returns the new row's one-based number, which the setters below address.
        const int row = grid.AddRow({QStringLiteral("Row %1").arg(n), QString::number((n * 37) % 101)});
        if (n % 3 == 0) {
            grid.SetCellSpan(row, 2, 2);
            grid.SetCellAlignment(row, 2, StyleGridKind::kAlignRight);
            grid.SetCellStyle(row, 2, bold);
        }
        grid.SetItemData(row, n);
    }
    grid.SetLockDrawing(false);
}

// Headers go in row 0. The 200-pixel-high window lets only a few rows show, which bounds the
// filled count in onlyShownRowsBecomeCells.
void makeGrid(CStyleGridSort& grid)
{
    grid.SetColumnCount(kColumns);
    for (int column = 1; column <= kColumns; ++column) {
        grid.SetCellText(0, column, QStringLiteral("Head %1").arg(column));
        grid.SetColumnWidth(column, 90);
    }
    grid.resize(300, 200);
}

// Each cell becomes "text/span/alignment/bold", joined by "|", then "#" and the item data, so one
// comparison of two grids checks all of these at once. Reading every cell fills every handed-over
// row.
QStringList cellsOf(const StyleGrid& grid)
{
    QStringList rows;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column <= grid.ColumnCount(); ++column)
            cells << QStringLiteral("%1/%2/%3/%4")
                         .arg(grid.CellText(row, column))
                         .arg(grid.CellSpan(row, column))
                         .arg(grid.CellAlignment(row, column))
                         .arg(grid.CellStyle(row, column).bold);
        rows << cells.join(QLatin1Char('|')) + QLatin1Char('#') + grid.ItemData(row).toString();
    }
    return rows;
}

// One CSV line per row of the model, header included.
QStringList csvOf(const StyleGrid& grid)
{
    QStringList lines;
    for (const QStringList& cells : ReportGrid::Cells(*grid.Model()))
        lines << ReportCommands::CsvLine(cells);
    return lines;
}

// Every page's text of the grid printed to a PDF file.
QStringList printedPages(CStyleGridSort& grid, const QString& name)
{
    // The writer's scope closes before reading so the PDF is complete; the painter, declared after
    // the writer, is destroyed first. PrintOn calls the lambda whenever it needs a new sheet.
    const QString pdf = PdfReader::outputPdf(name);
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(PdfReader::marginlessPaper(300, 400));
        writer.setResolution(72);
        QPainter painter(&writer);
        grid.PrintOn(&painter, 0, 0, [&writer] { writer.newPage(); }, 72);
    }
    QStringList pages;
    for (int page = 1; page <= PdfReader::pageCount(pdf); ++page)
        pages << PdfReader::pageText(pdf, page);
    return pages;
}

} // namespace

class TestGridRows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onlyShownRowsBecomeCells();
    void readersSeeTheSameRows_data();
    void readersSeeTheSameRows();
    void sortMovesUnreadRows();
    void refillWithFewerRows();
    void selectionDoesNotReadRows();

private:
    std::unique_ptr<TestHome> m_Home;
    std::unique_ptr<App> m_App;
};

void TestGridRows::init()
{
    m_Home = std::make_unique<TestHome>();
    m_App = makeTestApp(*m_Home, QString());
}

void TestGridRows::cleanup()
{
    m_App.reset();
    m_Home.reset();
}

void TestGridRows::onlyShownRowsBecomeCells()
{
    CStyleGridSort grid;
    makeGrid(grid);
    auto rows = handOver(grid, 5000);
    QCOMPARE(grid.RowCount(), 5000);
    QCOMPARE(grid.model()->rowCount(), 5000);
    // Counting rows, in the grid or the view's model, fills none.
    QCOMPARE(rows->filled, 0);

    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::qWait(20);
    const int shown = rows->filled;
    // Only the rows painted in the small window are filled.
    QVERIFY2(shown > 0 && shown < 30, qPrintable(QString::number(shown)));
    QVERIFY(!grid.Model()->RowFilled(4000));
    // The view knows the spans of the rows it painted.
    QCOMPARE(grid.columnSpan(2, 1), 2);
    QCOMPARE(grid.columnSpan(1, 1), 1);

    // Scrolling to the end shows those rows with their spans.
    grid.ScrollToRow(4998);
    QTest::qWait(20);
    // View row 4997 is grid row 4998, a multiple of 3, so it spans.
    QCOMPARE(grid.columnSpan(4997, 1), 2);
    QVERIFY(grid.Model()->RowFilled(4998));
    QVERIFY(!grid.Model()->RowFilled(2500));
    // Reading a cell fills its row on demand.
    QCOMPARE(grid.CellText(2500, 1), QStringLiteral("Row 2500"));
    QVERIFY(grid.Model()->RowFilled(2500));
}

void TestGridRows::readersSeeTheSameRows_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one page") << 7;
    QTest::newRow("many pages, never shown") << 200;
}

void TestGridRows::readersSeeTheSameRows()
{
    QFETCH(int, count);
    CStyleGridSort bySetters;
    makeGrid(bySetters);
    setCellByCell(bySetters, count);
    CStyleGridSort handedOver;
    makeGrid(handedOver);
    handOver(handedOver, count);

    // Export and printing of the handed-over grid are compared before cellsOf reads every cell, so
    // they run on their own reads.
    QCOMPARE(csvOf(handedOver), csvOf(bySetters));
    const QStringList printed = printedPages(bySetters, QStringLiteral("grid-rows-setters.pdf"));
    QVERIFY(printed.size() >= (count > 20 ? 2 : 1));
    QVERIFY(printed.join(QString()).contains(QStringLiteral("Row %1").arg(count)));
    QCOMPARE(printedPages(handedOver, QStringLiteral("grid-rows-handed-over.pdf")), printed);
    QCOMPARE(cellsOf(handedOver), cellsOf(bySetters));
}

void TestGridRows::sortMovesUnreadRows()
{
    CStyleGridSort bySetters;
    makeGrid(bySetters);
    setCellByCell(bySetters, 60);
    CStyleGridSort handedOver;
    makeGrid(handedOver);
    handOver(handedOver, 60);
    handedOver.show();
    QVERIFY(QTest::qWaitForWindowExposed(&handedOver));

    // Sorting a part leaves the rest unread and in place.
    handedOver.NumericSort(2, 1, 10);
    bySetters.NumericSort(2, 1, 10);
    // Row 40 lies outside the sorted part and was never shown, so it stays unfilled.
    QVERIFY(!handedOver.Model()->RowFilled(40));
    QCOMPARE(cellsOf(handedOver), cellsOf(bySetters));

    handedOver.Sort(1);
    bySetters.Sort(1);
    QCOMPARE(cellsOf(handedOver), cellsOf(bySetters));
    // Lets the view repaint before its spans are read.
    QTest::qWait(20);
    // The spans moved with their rows in the view as well.
    for (int row = 1; row <= 5; ++row)
        QCOMPARE(handedOver.columnSpan(row - 1, 1), handedOver.CellSpan(row, 2));
}

void TestGridRows::refillWithFewerRows()
{
    CStyleGridSort grid;
    makeGrid(grid);
    handOver(grid, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.ScrollToRow(299);
    QTest::qWait(20);

    // Shrinking from 300 rows to 4 while scrolled to row 299: the grid, the view's model and the
    // vertical header must all follow.
    auto rows = handOver(grid, 4);
    QTest::qWait(20);
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(grid.model()->rowCount(), 4);
    QCOMPARE(grid.verticalHeader()->count(), 4);
    QCOMPARE(csvOf(grid), (QStringList{"\"Row 1\",\"37\",\"\"", "\"Row 2\",\"74\",\"\"", "\"Row 3\",\"10\",\"\"",
                                       "\"Row 4\",\"47\",\"\""}));
    // View row 2 is the third row, the one with the note.
    QCOMPARE(grid.columnSpan(2, 1), 2);
    // Four fills: each new row is filled once, though both the view and csvOf read it.
    QCOMPARE(rows->filled, 4);

    // Rows added behind handed-over ones are plain rows again.
    const int row = grid.AddRow({QStringLiteral("Total"), QStringLiteral("168")});
    // The plain row is numbered after the four handed-over ones.
    QCOMPARE(row, 5);
    QCOMPARE(grid.CellText(5, 1), QStringLiteral("Total"));
    QCOMPARE(grid.CellSpan(5, 2), 1);
}

void TestGridRows::selectionDoesNotReadRows()
{
    CStyleGridSort grid;
    makeGrid(grid);
    grid.SetMultipleSelection(true);
    auto rows = handOver(grid, 1000);
    grid.SetSelected(700, true);
    grid.SetSelected(900, true);
    // Selecting rows and setting a height must not fill the rows they touch.
    grid.SetRowHeight(800, 40);
    QCOMPARE(grid.SelectedRows(), (QList<int>{700, 900}));
    QCOMPARE(grid.RowHeight(800), 40);
    // At most the two rows the view selected were read.
    QVERIFY(rows->filled <= 2);
    // Reading the item data fills row 900, whose value is its own number.
    QCOMPARE(grid.ItemData(900).toInt(), 900);
}

QTEST_MAIN(TestGridRows)
#include "tst_grid_rows.moc"
