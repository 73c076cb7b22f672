// The grid on screen: sorting by header and corner clicks, what moves with
// a row, the drawing lock, column resizing by dragging header borders, and
// check-box and edited cells.

#include "app/App.h"
#include "reports/CStyleGridSort.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Grid rows and columns are 1-based here, so this reads rows 1 to RowCount of column c; an empty
// grid gives an empty list.
QStringList column(const StyleGrid& grid, int c)
{
    QStringList texts;
    for (int r = 1; r <= grid.RowCount(); ++r)
        texts << grid.CellText(r, c);
    return texts;
}

void fill(StyleGrid& grid, const QStringList& values)
{
    // Always two columns: the value, then its 1-based position. For {"b","c","a"} the rows are
    // (b,1), (c,2), (a,3), so after a sort column 2 shows where each row came from.
    grid.SetColumnCount(2);
    grid.RemoveAllRows();
    for (int i = 0; i < values.size(); ++i)
        grid.AddRow({values[i], QString::number(i + 1)});
}

QPoint headerPoint(StyleGrid& grid, int column, int dx = 0)
{
    QHeaderView* h = grid.horizontalHeader();
    // Grid columns are 1-based but header sections are 0-based, hence column - 1. The point is the
    // section's middle plus dx, at half the header height, in header viewport coordinates.
    const int left = h->sectionViewportPosition(column - 1);
    return QPoint(left + h->sectionSize(column - 1) / 2 + dx, h->height() / 2);
}

// Sorts column 1 as kind says: 0 text, 1 number, 2 money, 3 address.
void sortFirstColumn(CStyleGridSort& grid, int kind)
{
    // Any kind other than 1, 2 or 3 falls through to the plain text sort.
    switch (kind) {
    case 1:
        grid.NumericSort(1);
        break;
    case 2:
        grid.MoneySort(1);
        break;
    case 3:
        grid.SortAddress(1);
        break;
    default:
        grid.Sort(1);
        break;
    }
}

// A header border in the grid's own coordinates: the right edge of `column`.
QPoint borderInGrid(StyleGrid& grid, int column)
{
    QHeaderView* h = grid.horizontalHeader();
    // The right edge is the section's scrolled left position plus its width: a first column 100
    // wide that starts at 0 has its border at 100.
    const int right = h->sectionViewportPosition(column - 1) + h->sectionSize(column - 1);
    return h->viewport()->mapTo(&grid, QPoint(right, h->height() / 2));
}

} // namespace

class TestGridSort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sortKinds_data();
    void sortKinds();
    void headerAndCornerClicks();
    void ownerMayHandleClicks();
    void rowsMoveWhole();
    void addressGroupsByRowData();
    void swapRowsMovesSpansAndSelection();
    void drawingLockPublishesOnce();
    void dragResizesColumns();
    void dragWithTheMouse();
    void checkAndEditSignals();

private:
    // Declared before m_App so it is destroyed after it, since the app is built from *m_Home.
    std::unique_ptr<TestHome> m_Home;
    std::unique_ptr<App> m_App;
};

void TestGridSort::initTestCase()
{
    // Set before any grid exists so money and number text parse with ',' for thousands and '.' for
    // decimals whatever the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    m_Home = std::make_unique<TestHome>();
    m_App = makeTestApp(*m_Home, QString());
}

void TestGridSort::sortKinds_data()
{
    // "money as text" shows the plain sort compares characters, so "-3.00" < "1,200.00" < "95.50".
    // "number truncates" keeps "9.9" ahead of "9.1" because both read as 9, and "1,000" sorts
    // last, so the thousands comma is understood. In "address" the street number after '/' counts
    // first: 45 is above 12, so "3/45" and "7/45" come last, and "2A" reads as 2.
    QTest::addColumn<int>("kind"); // 0 text, 1 number, 2 money, 3 address
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("ascending");
    QTest::newRow("text ignores case") << 0 << QStringList{"banana", "Apple", "cherry", "apple pie"}
                                       << QStringList{"Apple", "apple pie", "banana", "cherry"};
    QTest::newRow("money as text") << 0 << QStringList{"95.50", "1,200.00", "-3.00"}
                                   << QStringList{"-3.00", "1,200.00", "95.50"};
    QTest::newRow("money") << 2 << QStringList{"1,200.00", "95.50", "-3.00", ".50", "$12.00"}
                           << QStringList{"-3.00", ".50", "$12.00", "95.50", "1,200.00"};
    QTest::newRow("number truncates") << 1 << QStringList{"10", "9.9", "1,000", "2", "9.1"}
                                      << QStringList{"2", "9.9", "9.1", "10", "1,000"};
    QTest::newRow("address") << 3 << QStringList{"12", "7/45", "3/45", "5", "2A"}
                             << QStringList{"2A", "5", "12", "3/45", "7/45"};
}

void TestGridSort::sortKinds()
{
    QFETCH(int, kind);
    QFETCH(QStringList, values);
    QFETCH(QStringList, ascending);
    CStyleGridSort grid;
    fill(grid, values);
    sortFirstColumn(grid, kind);
    QCOMPARE(column(grid, 1), ascending);
    QCOMPARE(grid.SortIndicatorColumn(), 1);
    // The test pins the sort order field at -1 after an ascending sort and 1 after a backwards
    // one.
    QCOMPARE(grid.m_iSortOrder, -1);
    // Whole rows move: the second column still says where each value came from.
    for (int r = 1; r <= grid.RowCount(); ++r)
        QCOMPARE(values.indexOf(grid.CellText(r, 1)) + 1, grid.CellText(r, 2).toInt());

    if (kind == 1)
        return; // "9.9" and "9.1" are equal as whole numbers and keep their order
    // The backwards flag must be set before sorting again. Reversing the result matches the
    // ascending list only while no two keys compare equal.
    grid.SetSortBackwards(true);
    sortFirstColumn(grid, kind);
    QCOMPARE(grid.m_iSortOrder, 1);
    QStringList descending = column(grid, 1);
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(descending, ascending);
}

void TestGridSort::headerAndCornerClicks()
{
    CStyleGridSort grid;
    grid.resize(400, 300);
    fill(grid, {"b", "c", "a"});
    grid.show();
    // Waiting for the window gives the header real section geometry, which headerPoint needs.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(grid, 1));
    QCOMPARE(column(grid, 1), (QStringList{"a", "b", "c"}));
    QCOMPARE(grid.SortIndicatorColumn(), 1);
    // A second click on the same column reverses it and leaves SortBackwards set.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(grid, 1));
    QCOMPARE(column(grid, 1), (QStringList{"c", "b", "a"}));
    QVERIFY(grid.SortBackwards());

    // The corner button reverses the current column.
    auto* corner = grid.findChild<QAbstractButton*>();
    QVERIFY(corner && corner->isVisible());
    corner->click();
    QCOMPARE(column(grid, 1), (QStringList{"a", "b", "c"}));

    // Another column starts ascending.
    corner->click();
    // Before this click the corner has flipped the grid back to c,b,a, so column 2 reads 2,1,3.
    // The click still gives 1,2,3: a new column sorts ascending whatever the previous direction
    // was.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(grid, 2));
    QCOMPARE(grid.SortIndicatorColumn(), 2);
    QCOMPARE(column(grid, 2), (QStringList{"1", "2", "3"}));
    // After the clicks the drawing lock is no longer held.
    QVERIFY(!grid.LockDrawing());
}

void TestGridSort::ownerMayHandleClicks()
{
    CStyleGridSort grid;
    grid.resize(400, 300);
    fill(grid, {"b", "a"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    int seen = 0;
    // Returning true claims the click. The grid still emits HeaderClicked once, but it neither
    // sorts nor sets an indicator, and 0 means no sorted column.
    grid.OnColumnHeaderMouseClick = [&seen](int c) {
        seen = c;
        return true;
    };
    QSignalSpy clicked(&grid, &StyleGrid::HeaderClicked);
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(grid, 2));
    QCOMPARE(seen, 2);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(column(grid, 1), (QStringList{"b", "a"}));
    QCOMPARE(grid.SortIndicatorColumn(), 0);

    grid.OnColumnHeaderMouseClick = nullptr;
    // With no handler and built-in click handling off, a header click leaves the order alone.
    grid.HandleColumnHeaderClicks = false;
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(grid, 1));
    QCOMPARE(column(grid, 1), (QStringList{"b", "a"}));
}

void TestGridSort::rowsMoveWhole()
{
    CStyleGridSort grid;
    grid.resize(400, 300);
    grid.SetColumnCount(3);
    grid.SetMultipleSelection(true);
    const QStringList keys{"m", "z", "a", "m", "b", "m"};
    for (int i = 0; i < keys.size(); ++i) {
        const int r = grid.AddRow({keys[i], QString::number(i + 1), QString()});
        // Item data equals each row's column 2 number, so the loop after the sort can check it
        // travelled with its row.
        grid.SetItemData(r, i + 1);
    }
    grid.SetCellSpan(2, 2, 2);                 // "z" row: column 2 spans 2 and 3
    grid.SetCellStyle(5, 1, [] {
        StyleGridCellStyle s;
        s.bold = true;
        return s;
    }());                                      // "b" is bold
    grid.SetRowHeight(3, 30);                  // "a" row is taller
    grid.SetSelected(2, true);
    grid.SetSelected(5, true);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    grid.Sort(1);
    QCOMPARE(column(grid, 1), (QStringList{"a", "b", "m", "m", "m", "z"}));
    // Equal keys keep their order.
    QCOMPARE(column(grid, 2), (QStringList{"3", "5", "1", "4", "6", "2"}));
    for (int r = 1; r <= 6; ++r)
        QCOMPARE(grid.ItemData(r).toInt(), grid.CellText(r, 2).toInt());
    // The selected "z" and "b" rows moved from 2 and 5 to 6 and 2. The QTableView calls below use
    // 0-based rows, hence rows 1 and 5.
    QCOMPARE(grid.SelectedRows(), (QList<int>{2, 6}));
    QVERIFY(grid.selectionModel()->isRowSelected(1, QModelIndex()));
    QVERIFY(grid.selectionModel()->isRowSelected(5, QModelIndex()));
    QCOMPARE(grid.CellSpan(6, 2), 2);
    // Qt row 5, column 1 is grid row 6, column 2: the "z" row's span came along with it.
    QCOMPARE(grid.columnSpan(5, 1), 2);
    QCOMPARE(grid.columnSpan(1, 1), 1);
    QVERIFY(grid.CellStyle(2, 1).bold);
    QCOMPARE(grid.RowHeight(1), 30);
    QCOMPARE(grid.rowHeight(0), 30);
    QCOMPARE(grid.rowHeight(2), grid.DefaultRowHeight());
}

void TestGridSort::addressGroupsByRowData()
{
    CStyleGridSort grid;
    grid.SetColumnCount(1);
    const QStringList streets{"Acacia St", "Banksia Rd", "Banksia Rd", "Banksia Rd", "Cedar Av"};
    const QStringList numbers{"9", "14", "2/7", "3", "1"};
    for (int i = 0; i < streets.size(); ++i) {
        const int r = grid.AddRow({streets[i] + QLatin1Char(' ') + numbers[i]});
        grid.SetItemData(r, numbers[i]);
    }
    // Only rows 2 to 4, the three Banksia Rd rows, are reordered, using the street numbers kept in
    // item data. The street number counts first: 3, then 7 from "2/7", then 14. Had the whole grid
    // been sorted, "Cedar Av 1" would come first.
    grid.SortAddressAsRowData(2, 4);
    QCOMPARE(column(grid, 1), (QStringList{"Acacia St 9", "Banksia Rd 3", "Banksia Rd 2/7",
                                           "Banksia Rd 14", "Cedar Av 1"}));
}

void TestGridSort::swapRowsMovesSpansAndSelection()
{
    StyleGrid grid;
    grid.resize(400, 300);
    grid.SetColumnCount(3);
    grid.AddRow({"one", "", ""});
    grid.AddRow({"two", "spans", ""});
    grid.AddRow({"three", "", ""});
    grid.SetCellSpan(2, 2, 2);
    grid.SetRowHeight(2, 40);
    grid.SetSelected(2, true);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Row "two" goes to grid row 3, Qt row 2, and takes its span, its height of 40 and its
    // selection with it.
    grid.SwapRows(2, 3);
    QCOMPARE(column(grid, 1), (QStringList{"one", "three", "two"}));
    QCOMPARE(grid.columnSpan(2, 1), 2);
    QCOMPARE(grid.columnSpan(1, 1), 1);
    QCOMPARE(grid.rowHeight(2), 40);
    QCOMPARE(grid.SelectedRows(), QList<int>{3});
    QVERIFY(grid.selectionModel()->isRowSelected(2, QModelIndex()));
    QVERIFY(!grid.selectionModel()->isRowSelected(1, QModelIndex()));

    // Rows inserted in front move the span along.
    grid.InsertRow(1);
    QCOMPARE(grid.CellText(4, 2), QStringLiteral("spans"));
    QCOMPARE(grid.columnSpan(3, 1), 2);
    QCOMPARE(grid.SelectedRows(), QList<int>{4});
}

void TestGridSort::drawingLockPublishesOnce()
{
    StyleGrid grid;
    grid.SetColumnCount(2);
    grid.AddRow({"first", "1"});
    QCOMPARE(grid.model()->rowCount(), 1);

    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);
    // While locked, AddRow, SetCellSpan and RemoveRow change only the grid's own rows. The model
    // keeps reporting the count the view already knew and emits no row signals.
    grid.SetLockDrawing(true);
    for (int i = 0; i < 1000; ++i) {
        const int r = grid.AddRow({QStringLiteral("row %1").arg(i), QString()});
        // At i == 10 the new row is row 12 (row "first" plus 11 added). Once row 1 is removed it
        // becomes row 11, Qt row 10, which the span check after unlocking reads.
        if (i == 10)
            grid.SetCellSpan(r, 1, 2);
    }
    grid.RemoveRow(1);
    // The view still sees the rows it knew.
    QCOMPARE(grid.model()->rowCount(), 1);
    QVERIFY(grid.LockDrawing());
    // Unlocking publishes everything with one model reset: 1000 rows, with "row 0" on top because
    // "first" was removed.
    grid.SetLockDrawing(false);

    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(grid.model()->rowCount(), 1000);
    QCOMPARE(grid.verticalHeader()->count(), 1000);
    QCOMPARE(grid.CellText(1, 1), QStringLiteral("row 0"));
    QCOMPARE(grid.columnSpan(10, 0), 2);

    // Unlocked changes reach the view one by one.
    grid.AddRow({"last", ""});
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(grid.model()->rowCount(), 1001);
}

void TestGridSort::dragResizesColumns()
{
    // The environment object supplies the Option key state that the drag reads, switched through
    // env.optionKey below.
    ScriptedEnvironment env;
    CStyleGridSort grid;
    grid.resize(600, 300);
    grid.SetColumnCount(3);
    for (int c = 1; c <= 3; ++c) {
        grid.SetColumnWidth(c, 100);
        grid.SetColumnMinWidth(c, 40);
    }
    grid.AddRow({"a", "b", "c"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    const QPoint border = borderInGrid(grid, 1);
    // Two pixels right of the border is inside column 2 but close enough to the border: the move
    // sets the resize cursor flag and the flag that makes header clicks be ignored.
    grid.InternalMouseMove(border.x() + 2, border.y());
    QVERIFY(grid.m_AltCurs);
    QVERIFY(grid.m_bCancelHedarClicks);
    QVERIFY(grid.MouseDown(border.x() + 2, border.y()));
    QCOMPARE(grid.m_TheLeftColumn, 1);
    QCOMPARE(grid.m_TheRightColumn, 2);
    // Dragging 30 pixels right moves width from the right column to the left, keeping their sum at
    // 200: 130 and 70.
    grid.MouseDrag(border.x() + 32, border.y());
    QCOMPARE(grid.ColumnWidth(1), 130);
    QCOMPARE(grid.ColumnWidth(2), 70);
    QCOMPARE(grid.columnWidth(0), 130);
    // The right column stops at its minimum, and the left one with it.
    grid.MouseDrag(border.x() + 200, border.y());
    QCOMPARE(grid.ColumnWidth(1), 160);
    QCOMPARE(grid.ColumnWidth(2), 40);
    grid.MouseDrag(border.x() - 200, border.y());
    QCOMPARE(grid.ColumnWidth(1), 40);
    QCOMPARE(grid.ColumnWidth(2), 160);
    grid.MouseUp(border.x(), border.y());
    QVERIFY(!grid.m_Adjusting);

    // The Option key: only the left column changes, never below its minimum.
    env.optionKey = true;
    const QPoint border2 = borderInGrid(grid, 1);
    grid.InternalMouseMove(border2.x(), border2.y());
    QVERIFY(grid.MouseDown(border2.x(), border2.y()));
    // With Option held only the left column changes. Its border now sits 40 pixels from its left
    // edge, so -50 stops at the 40 minimum and +25 gives 65, while column 2 keeps 160.
    grid.MouseDrag(border2.x() - 50, border2.y());
    QCOMPARE(grid.ColumnWidth(1), 40);
    QCOMPARE(grid.ColumnWidth(2), 160);
    grid.MouseDrag(border2.x() + 25, border2.y());
    QCOMPARE(grid.ColumnWidth(1), 65);
    QCOMPARE(grid.ColumnWidth(2), 160);
    grid.MouseUp(border2.x(), border2.y());
    env.optionKey = false;

    // Away from a border nothing starts.
    const QPoint middle = grid.horizontalHeader()->viewport()->mapTo(&grid, headerPoint(grid, 2));
    grid.InternalMouseMove(middle.x(), middle.y());
    QVERIFY(!grid.m_AltCurs);
    QVERIFY(!grid.MouseDown(middle.x(), middle.y()));
}

void TestGridSort::dragWithTheMouse()
{
    ScriptedEnvironment env;
    CStyleGridSort grid;
    grid.resize(600, 300);
    grid.SetColumnCount(3);
    for (int c = 1; c <= 3; ++c)
        grid.SetColumnWidth(c, 100);
    grid.AddRow({"b", "x", "y"});
    grid.AddRow({"a", "x", "y"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QWidget* viewport = grid.horizontalHeader()->viewport();
    // Header section 1 is grid column 2, so this is its right border in header viewport
    // coordinates.
    const int right = grid.horizontalHeader()->sectionViewportPosition(1) + 100;
    const int y = grid.horizontalHeader()->height() / 2;

    QTest::mouseMove(viewport, QPoint(right - 1, y));
    // Pressing one pixel inside the border and releasing 20 pixels to its right resizes columns 2
    // and 3 to 120 and 80, keeping their 200-pixel sum.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(right - 1, y));
    QTest::mouseMove(viewport, QPoint(right + 19, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(right + 19, y));
    QCOMPARE(grid.ColumnWidth(2), 120);
    QCOMPARE(grid.ColumnWidth(3), 80);
    // Dragging a border is not a click on the header: nothing was sorted.
    QCOMPARE(grid.SortIndicatorColumn(), 0);
    QCOMPARE(column(grid, 1), (QStringList{"b", "a"}));
}

void TestGridSort::checkAndEditSignals()
{
    StyleGrid grid;
    grid.resize(400, 300);
    grid.SetColumnCount(2);
    grid.SetColumnKind(1, StyleGridKind::kCheckBox);
    grid.SetColumnEditable(2, true);
    grid.AddRow({"", "text"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy checked(&grid, &StyleGrid::CheckChanged);
    QSignalSpy edited(&grid, &StyleGrid::CellEdited);

    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    // Clicking a check-box cell toggles it and emits CheckChanged, with the count at 1 after the
    // first click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(checked.count(), 1);
    QVERIFY(grid.CellCheck(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!grid.CellCheck(1, 1));

    // Set by the program: no signal.
    grid.SetCellCheck(1, 1, true);
    QCOMPARE(checked.count(), 2);

    // An edit through the model on the editable column emits CellEdited once with 1-based row 1
    // and column 2 and stores the text. The check-box column is not editable.
    QVERIFY(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("typed")));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.first().at(0).toInt(), 1);
    QCOMPARE(edited.first().at(1).toInt(), 2);
    QCOMPARE(grid.CellText(1, 2), QStringLiteral("typed"));
    QVERIFY(!(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable));
}

QTEST_MAIN(TestGridSort)
#include "tst_grid_sort.moc"
