// The printable grid printed to PDF through the print dialog and read back
// with poppler-utils: headers on every page, no lost or repeated rows,
// column bands, owner page breaks, page ranges and copies, rows that grow to
// their wrapped texts; a long print shows a progress that Cancel stops
// without leaving a file, a short one shows none.

#include "app/App.h"
#include "data/kovoAccPrefs.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPageSetup.h"
#include "support/PdfReader.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace PdfReader;

namespace {

QString firstLine(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            return line;
    return {};
}

// The numbers the pattern's one capture finds in the text, in reading order.
QList<int> numbers(const QString& text, const QString& pattern)
{
    QList<int> found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1).toInt();
    return found;
}

// The numbers of the rows "Row n" a page shows (first column).
QList<int> rowNumbers(const QString& text)
{
    return numbers(text, QStringLiteral("Row (\\d+)"));
}

// A word of a printed page with its box in points.
struct PrintedWord
{
    QString text;
    double left = 0;
    double top = 0;
    double bottom = 0;
};

// The words of a page as poppler places them, in drawing order.
QList<PrintedWord> printedWords(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PrintedWord> words;
    QRegularExpressionMatchIterator it = word.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(4);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return words;
}

// The words of the first column below the header (words starting left of
// x = 150), without those of the row names "Row n".
QList<PrintedWord> firstColumnText(const QList<PrintedWord>& words)
{
    QList<PrintedWord> found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PrintedWord& w = words[i];
        const bool rowName = w.text == QLatin1String("Row")
                             || (i > 0 && words[i - 1].text == QLatin1String("Row") && w.text.size() == 3);
        if (w.left < 150 && w.top > 15 && !rowName)
            found.append(w);
    }
    return found;
}

// The number of different lines the words stand on.
int lineCount(const QList<PrintedWord>& words)
{
    QList<int> tops;
    for (const PrintedWord& w : words)
        if (!tops.contains(qRound(w.top)))
            tops.append(qRound(w.top));
    return int(tops.size());
}

QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString joined(const QList<PrintedWord>& words)
{
    QString text;
    for (const PrintedWord& w : words)
        text += w.text;
    return text;
}

double topOf(const QList<PrintedWord>& words, const QString& text)
{
    for (const PrintedWord& w : words)
        if (w.text == text)
            return w.top;
    return -1;
}

// The shared page setup kept in the preferences: paper 400 × 300 points
// without margins, so a page is 300 pixels high at 72 dpi.
void keepSmallPaper()
{
    ReportPageSetup setup;
    setup.Printer()->setPageLayout(marginlessPaper(400, 300));
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
}

void fillRows(StyleGrid& grid, int rows)
{
    grid.SetColumnCount(2);
    grid.SetCellText(0, 1, QStringLiteral("Name"));
    grid.SetCellText(0, 2, QStringLiteral("Value"));
    grid.SetColumnWidth(1, 150);
    grid.SetColumnWidth(2, 100);
    grid.SetDefaultRowHeight(15);
    grid.SetHeaderHeight(20);
    grid.SetLockDrawing(true);
    for (int r = 1; r <= rows; ++r)
        grid.AddRow({QStringLiteral("Row %1").arg(r, 3, 10, QLatin1Char('0')),
                     QStringLiteral("V%1").arg(r)});
    grid.SetLockDrawing(false);
}

// A grid in a window, as a report window holds it, with the window's page
// setup (empty until the first print takes the kept one).
struct GridWindow
{
    explicit GridWindow(int rows = 0)
    {
        if (rows > 0)
            fillRows(grid, rows);
    }

    // Prints as the window's Print command does; handler answers the print
    // dialog.
    bool print(ScriptedEnvironment& env, ScriptedEnvironment::PrinterHandler handler)
    {
        env.printHandlers.enqueue(std::move(handler));
        return ReportCommands::PrintGrid(&window, &grid, setup);
    }

    QWidget window;
    CStyleGridSort grid{&window};
    std::shared_ptr<ReportPageSetup> setup;
};

} // namespace

class TestGridPrint : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyPageStartsWithTheHeader();
    void wideGridPrintsInBands();
    void ownerPageBreakEndsThePageOnce();
    void ownerPageBreakHoldsInEveryBand();
    void pageRangePrintsOnlyThoseSheets();
    void copies();
    void cancelledDialogsPrintNothing();
    void cellKindsDrawn();
    void scalingFollowsTheResolution();
    void rowsGrowToTheirWrappedText_data();
    void rowsGrowToTheirWrappedText();
    void grownRowStartsTheNextPage();
    void progressCountsEveryBand_data();
    void progressCountsEveryBand();
    void stoppedPrintEndsAfterThatPage();
    void cancelOnTheProgressLeavesNoFile_data();
    void cancelOnTheProgressLeavesNoFile();
    void shortPrintShowsNoProgress();

private:
    std::unique_ptr<TestHome> m_Home;
    std::unique_ptr<App> m_App;
    std::unique_ptr<ScriptedEnvironment> m_Env;
};

void TestGridPrint::init()
{
    m_Home = std::make_unique<TestHome>();
    m_App = makeTestApp(*m_Home, QString());
    m_Env = std::make_unique<ScriptedEnvironment>();
    keepSmallPaper();
}

void TestGridPrint::cleanup()
{
    QVERIFY2(m_Env->unexpected.isEmpty(), qPrintable(m_Env->unexpected.join(QLatin1Char(';'))));
    m_Env.reset();
    m_App.reset();
    m_Home.reset();
}

void TestGridPrint::everyPageStartsWithTheHeader()
{
    GridWindow w(100);
    const QString pdf = outputPdf(QStringLiteral("grid-100-rows.pdf"));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));

    // The print pattern put the house colours and the drawing back.
    QCOMPARE(w.grid.OddRowColor(), QColor(237, 243, 254));
    QVERIFY(!w.grid.LockDrawing());

    // 17 rows fit on every page: (300 - 20 - 20) / 15 on the first, the
    // header slot counting the page's start row on the others.
    QCOMPARE(pageCount(pdf), 6);
    QList<int> all;
    for (int page = 1; page <= 6; ++page) {
        const QString text = pageText(pdf, page);
        const QString head = firstLine(text);
        QVERIFY2(head.contains(QLatin1String("Name")) && head.contains(QLatin1String("Value")),
                 qPrintable(QStringLiteral("page %1 starts with: %2").arg(page).arg(head)));
        const QList<int> rows = rowNumbers(text);
        QVERIFY(!rows.isEmpty());
        all << rows;
    }
    QList<int> expected;
    for (int r = 1; r <= 100; ++r)
        expected << r;
    QCOMPARE(all, expected);
}

void TestGridPrint::wideGridPrintsInBands()
{
    GridWindow w;
    CStyleGridSort& grid = w.grid;
    grid.SetColumnCount(3);
    const QStringList headers{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    for (int c = 1; c <= 3; ++c) {
        grid.SetCellText(0, c, headers[c - 1]);
        grid.SetColumnWidth(c, 250);
    }
    for (int r = 1; r <= 5; ++r)
        grid.AddRow({QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r),
                     QStringLiteral("c%1").arg(r)});
    grid.SetCellText(1, 1, QStringLiteral("Spanning notes"));
    grid.SetCellSpan(1, 1, 3);

    const QString pdf = outputPdf(QStringLiteral("grid-bands.pdf"));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));

    QCOMPARE(pageCount(pdf), 3);
    for (int band = 1; band <= 3; ++band) {
        const QString text = pageText(pdf, band);
        QVERIFY2(firstLine(text).contains(headers[band - 1]), qPrintable(text));
        const QChar letter = QLatin1Char("abc"[band - 1]);
        for (int r = 2; r <= 5; ++r)
            QVERIFY(text.contains(QString(letter) + QString::number(r)));
        for (int other = 1; other <= 3; ++other)
            if (other != band)
                QVERIFY(!text.contains(headers[other - 1]));
    }
    // The span started in band 1; the next band draws it again with its text.
    QVERIFY(pageText(pdf, 1).contains(QLatin1String("Spanning notes")));
    QVERIFY(pageText(pdf, 2).contains(QLatin1String("Spanning")));
}

void TestGridPrint::ownerPageBreakEndsThePageOnce()
{
    GridWindow w(20);
    QMap<int, int> asked;
    w.grid.OnDoPageBreak = [&asked](int row, int pageHeight, int y) {
        ++asked[row];
        Q_UNUSED(pageHeight)
        Q_UNUSED(y)
        return row == 5;
    };
    const QString pdf = outputPdf(QStringLiteral("grid-page-break.pdf"));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));

    QCOMPARE(pageCount(pdf), 2);
    QCOMPARE(rowNumbers(pageText(pdf, 1)), (QList<int>{1, 2, 3, 4, 5}));
    const QList<int> second = rowNumbers(pageText(pdf, 2));
    QCOMPARE(second.first(), 6);
    QCOMPARE(second.last(), 20);
    QVERIFY(firstLine(pageText(pdf, 2)).contains(QLatin1String("Name")));
    QCOMPARE(asked.value(5), 1);
}

void TestGridPrint::ownerPageBreakHoldsInEveryBand()
{
    // Two columns too wide for one page: each band is paginated alike, the
    // owner's break after row 5 included, in the second band as in the first.
    GridWindow w(20);
    w.grid.SetColumnWidth(1, 300);
    w.grid.SetColumnWidth(2, 300);
    QMap<int, int> asked;
    w.grid.OnDoPageBreak = [&asked](int row, int, int) {
        ++asked[row];
        return row == 5;
    };
    const QString pdf = outputPdf(QStringLiteral("grid-page-break-bands.pdf"));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));

    QCOMPARE(pageCount(pdf), 4);
    QCOMPARE(rowNumbers(pageText(pdf, 1)), (QList<int>{1, 2, 3, 4, 5}));
    // The second band shows the "Vn" values of the rows.
    auto values = [](const QString& text) { return numbers(text, QStringLiteral("\\bV(\\d+)")); };
    QCOMPARE(values(pageText(pdf, 3)), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(values(pageText(pdf, 4)).first(), 6);
    QCOMPARE(values(pageText(pdf, 4)).last(), 20);
    QCOMPARE(asked.value(5), 2);
}

void TestGridPrint::pageRangePrintsOnlyThoseSheets()
{
    GridWindow w(100);
    const QString all = outputPdf(QStringLiteral("grid-all-pages.pdf"));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(all)));
    const QString some = outputPdf(QStringLiteral("grid-pages-2-3.pdf"));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(some, 2, 3)));

    QCOMPARE(pageCount(some), 2);
    QCOMPARE(rowNumbers(pageText(some, 1)), rowNumbers(pageText(all, 2)));
    QCOMPARE(rowNumbers(pageText(some, 2)), rowNumbers(pageText(all, 3)));
    QVERIFY(firstLine(pageText(some, 1)).contains(QLatin1String("Name")));
}

void TestGridPrint::copies()
{
    GridWindow w(5);
    const QString pdf = outputPdf(QStringLiteral("grid-two-copies.pdf"));
    QVERIFY(w.print(*m_Env, [pdf](QPrinter* printer) {
        ScriptedEnvironment::printToPdf(pdf)(printer);
        printer->setCopyCount(2);
        return true;
    }));
    QCOMPARE(pageCount(pdf), 2);
    QCOMPARE(rowNumbers(pageText(pdf, 2)), (QList<int>{1, 2, 3, 4, 5}));
}

void TestGridPrint::cancelledDialogsPrintNothing()
{
    GridWindow w(5);
    QVERIFY(!w.print(*m_Env, [](QPrinter*) { return false; }));

    // Without a kept setup the page-setup dialog comes first; cancelling it stops.
    App::Prefs().DelPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup));
    std::shared_ptr<ReportPageSetup> none;
    m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return false; });
    QVERIFY(!ReportCommands::PrintGrid(&w.window, &w.grid, none));
    QVERIFY(!w.grid.LockDrawing());
}

void TestGridPrint::cellKindsDrawn()
{
    // Printed on an image at 72 dpi, where a pixel is a point.
    cStyleGridResizable grid;
    grid.SetColumnCount(3);
    for (int c = 1; c <= 3; ++c)
        grid.SetColumnWidth(c, 100);
    grid.SetDefaultRowHeight(20);
    grid.SetHeaderHeight(20);
    grid.SetOddRowColor(Qt::white);
    grid.AddRow({QString(), QString(), QStringLiteral("Marked")});
    grid.AddRow({QString(), QString(), QString()});
    grid.SetCellKind(1, 1, StyleGridKind::kCheckBox);
    grid.SetCellCheck(1, 1, true);
    grid.SetCellKind(2, 1, StyleGridKind::kCheckBox);
    grid.SetCellKind(1, 2, StyleGridKind::kProgress);
    grid.SetCellProgress(1, 2, 50, 100);
    grid.SetCellMarker(1, 3, StyleGridKind::kMarkerTopLeft, QColor(255, 0, 0));
    grid.SetCellBorders(1, 3, StyleGridBorders::bottomOnly());

    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        grid.PrintOn(&painter, 0, 0, [] {}, 72);
    }
    image.save(QDir(testOutputDir()).filePath(QStringLiteral("grid-cell-kinds.png")));

    auto darkIn = [&image](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    };
    // Row 1 starts under the 20-pixel header: a ticked box, then an empty one in row 2.
    QVERIFY(darkIn(QRect(2, 22, 16, 16)) > 5);
    QCOMPARE(darkIn(QRect(2, 42, 16, 16)), 0);
    bool boxDrawn = false; // the empty box is still drawn, in grey
    for (int y = 42; y < 58; ++y)
        for (int x = 2; x < 18; ++x)
            boxDrawn = boxDrawn || qGray(image.pixel(x, y)) < 250;
    QVERIFY(boxDrawn);
    // Progress: half of the box inside a 2-pixel border is filled.
    QCOMPARE(QColor(image.pixel(120, 30)), QColor(150, 147, 213));
    QCOMPARE(QColor(image.pixel(180, 30)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(103, 30)), QColor(Qt::black));
    // The marker in the top-left corner, the bottom border along the cell.
    QCOMPARE(QColor(image.pixel(201, 21)), QColor(255, 0, 0));
    QCOMPARE(QColor(image.pixel(250, 39)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(250, 41)), QColor(Qt::white));
}

void TestGridPrint::scalingFollowsTheResolution()
{
    cStyleGridPrintable grid;
    QCOMPARE(grid.PixelScale(100), 100);
    auto setup = std::make_shared<ReportPageSetup>();
    setup->Printer()->setResolution(300);
    grid.PageSetup(setup);
    QCOMPARE(grid.PixelScale(72), 300);
    QCOMPARE(grid.PixelScale(10), 41);
    QCOMPARE(grid.PixelScaleDown(300), 72);
    QCOMPARE(grid.TextScale(12), 50);
    setup->SetMaxResolution(72);
    grid.PageSetup(setup);
    QCOMPARE(grid.PixelScale(10), 10);
    QCOMPARE(grid.PixelScaleDown(540 - 402), 138);
}


void TestGridPrint::rowsGrowToTheirWrappedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("lines");

    QTest::newRow("fits") << QStringLiteral("Belinda Patel") << int(StyleGridKind::kAlignLeft) << 1;
    QTest::newRow("two lines") << QStringLiteral("Heidi & Shane Trengove-Smith") << int(StyleGridKind::kAlignLeft) << 2;
    QTest::newRow("three lines") << QStringLiteral("Unit 5, 132 Crawford Avenue, Beulah Park North")
                                 << int(StyleGridKind::kAlignLeft) << 3;
    QTest::newRow("centred") << QStringLiteral("Heidi & Shane Trengove-Smith") << int(StyleGridKind::kAlignCentre) << 2;
    QTest::newRow("one long word") << QStringLiteral("Abcdefghijklmnopqrstuvwxyz") << int(StyleGridKind::kAlignLeft) << 2;
    QTest::newRow("line break") << QStringLiteral("Delivery Notes\nback door") << int(StyleGridKind::kAlignLeft) << 2;
    QTest::newRow("single line") << QStringLiteral("Unit 5, 132 Crawford Avenue, Beulah Park North")
                                 << int(StyleGridKind::kAlignSingleLine) << 1;
}

void TestGridPrint::rowsGrowToTheirWrappedText()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, lines);

    GridWindow w(3);
    w.grid.SetCellText(1, 1, text);
    w.grid.SetCellAlignment(1, 1, alignment);
    const QString pdf = outputPdf(QStringLiteral("grid-wrapped-%1.pdf").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));

    const QList<PrintedWord> words = printedWords(pdf, 1);
    const QList<PrintedWord> cell = firstColumnText(words);
    // Every character of the text, whole lines one under the other; a
    // single-line cell keeps its row and shortens its text.
    if (alignment == StyleGridKind::kAlignSingleLine)
        QVERIFY(joined(cell).endsWith(QLatin1String("...")));
    else
        QCOMPARE(withoutBlanks(joined(cell)), withoutBlanks(text));
    QCOMPARE(lineCount(cell), lines);
    for (qsizetype i = 1; i < cell.size(); ++i)
        QVERIFY(cell[i].top >= cell[i - 1].top - 0.5);
    // The next row starts below the last line: nothing of the text falls
    // into it, and a row that fits keeps its height of 15.
    double bottom = 0;
    for (const PrintedWord& word : cell)
        bottom = std::max(bottom, word.bottom);
    const double next = topOf(words, QStringLiteral("Row"));
    QVERIFY2(next >= bottom, qPrintable(QStringLiteral("row 2 at %1, text down to %2").arg(next).arg(bottom)));
    const double first = topOf(words, QStringLiteral("V1"));
    if (lines == 1)
        QCOMPARE(qRound(next - first), 15);
    else
        QVERIFY(next - first > 15 * (lines - 1));
    QCOMPARE(rowNumbers(pageText(pdf, 1)), (QList<int>{2, 3}));
}

void TestGridPrint::grownRowStartsTheNextPage()
{
    // 17 rows of 15 fit on the first page; the 17th takes three lines.
    const QString text = QStringLiteral("Unit 5, 132 Crawford Avenue, Beulah Park North");
    GridWindow w(20);
    w.grid.SetCellText(17, 1, text);
    QMap<int, int> heightUsed;
    w.grid.OnDoPageBreak = [&heightUsed](int row, int pageHeight, int y) {
        Q_UNUSED(pageHeight)
        heightUsed[row] = y;
        return false;
    };
    const QString pdf = outputPdf(QStringLiteral("grid-grown-row-break.pdf"));
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));

    QCOMPARE(pageCount(pdf), 2);
    QCOMPARE(rowNumbers(pageText(pdf, 1)).last(), 16);
    QVERIFY(!pageText(pdf, 1).contains(QLatin1String("Crawford")));
    const QList<PrintedWord> cell = firstColumnText(printedWords(pdf, 2));
    QCOMPARE(withoutBlanks(joined(cell)), withoutBlanks(text));
    QCOMPARE(lineCount(cell), 3);
    QCOMPARE(rowNumbers(pageText(pdf, 2)), (QList<int>{18, 19, 20}));
    // The owner is told the grown height, the rows after it their own.
    QVERIFY(heightUsed.value(17) - 20 > 2 * 15);
    QCOMPARE(heightUsed.value(18) - heightUsed.value(17), 15);
}
void TestGridPrint::progressCountsEveryBand_data()
{
    QTest::addColumn<int>("secondWidth");
    QTest::addColumn<int>("bands");
    QTest::newRow("one band") << 100 << 1;
    QTest::newRow("two bands") << 300 << 2;
}

// The printer's progress: once a page, never back, all rows of every band at the end.
void TestGridPrint::progressCountsEveryBand()
{
    QFETCH(int, secondWidth);
    QFETCH(int, bands);
    GridWindow w(100);
    w.grid.SetColumnWidth(2, secondWidth);
    GridPagePrinter printer = w.grid.PagePrinter();
    QList<int> done;
    int total = 0;
    printer.pageDone = [&](int d, int t) {
        done << d;
        total = t;
        return true;
    };
    const QString pdf = outputPdf(QStringLiteral("grid-progress.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(marginlessPaper(400, 300));
        writer.setResolution(72);
        QVERIFY(printer.Print(&writer, 72));
    }
    QCOMPARE(total, bands * 100);
    QCOMPARE(done.last(), total);
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    QCOMPARE(done.size(), pageCount(pdf));
}

void TestGridPrint::stoppedPrintEndsAfterThatPage()
{
    GridWindow w(100);
    GridPagePrinter printer = w.grid.PagePrinter();
    int pages = 0;
    printer.pageDone = [&pages](int, int) { return ++pages < 2; };
    const QString pdf = outputPdf(QStringLiteral("grid-stopped.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(marginlessPaper(400, 300));
        writer.setResolution(72);
        QVERIFY(!printer.Print(&writer, 72));
    }
    QCOMPARE(pages, 2);
    QCOMPARE(pageCount(pdf), 2);
}

void TestGridPrint::cancelOnTheProgressLeavesNoFile_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return on Cancel") << int(Qt::Key_Return);
}

void TestGridPrint::cancelOnTheProgressLeavesNoFile()
{
    QFETCH(int, key);
    // Some 250 small pages: long enough for the progress to come up.
    GridWindow w(4000);
    const QString pdf = outputPdf(QStringLiteral("grid-cancelled.pdf"));
    QFile older(pdf);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("an older report");
    older.close();

    QString label;
    DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key(key)}});
    keys.onShown = [&label](QWidget* dialog) {
        if (auto* progress = qobject_cast<QProgressDialog*>(dialog))
            label = progress->labelText();
    };
    QVERIFY(!w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));
    QVERIFY(keys.done());
    QCOMPARE(keys.unanswered, QStringList());
    QCOMPARE(label, QStringLiteral("Printing the report\u2026"));
    // Nothing said, the older file as it was, no partial file beside it.
    QCOMPARE(m_Env->messages, QStringList());
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("an older report"));
    const QDir folder = QFileInfo(pdf).absoluteDir();
    QCOMPARE(folder.entryList({QStringLiteral(".grid-cancelled*")}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!w.grid.LockDrawing());
}

void TestGridPrint::shortPrintShowsNoProgress()
{
    GridWindow w(40);
    const QString pdf = outputPdf(QStringLiteral("grid-short.pdf"));
    ShownWindows shown;
    QVERIFY(w.print(*m_Env, ScriptedEnvironment::printToPdf(pdf)));
    QCOMPARE(shown.names, QStringList());
    QCOMPARE(pageCount(pdf), 3);
}

QTEST_MAIN(TestGridPrint)
#include "tst_grid_print.moc"
