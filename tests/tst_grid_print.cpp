// The printable grid printed to PDF through the print dialog and read back
// with poppler-utils: headers on every page, no lost or repeated rows,
// column bands, owner page breaks, page ranges and copies.

#include "app/App.h"
#include "data/kovoAccPrefs.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPageSetup.h"
#include "support/ScriptedEnvironment.h"
#include "support/TestData.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString& pdf, int page)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                             QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), pdf, QStringLiteral("-")});
}

QString firstLine(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            return line;
    return {};
}

QList<int> rowNumbers(const QString& text)
{
    QList<int> rows;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("Row (\\d+)")).globalMatch(text);
    while (it.hasNext())
        rows << it.next().captured(1).toInt();
    return rows;
}

QString outputPdf(const QString& name)
{
    const QString path = QDir(testOutputDir()).filePath(name);
    QFile::remove(path);
    return path;
}

// The shared page setup kept in the preferences: paper 400 × 300 points
// without margins, so a page is 300 pixels high at 72 dpi.
void keepSmallPaper()
{
    ReportPageSetup setup;
    setup.Printer()->setPageLayout(QPageLayout(
        QPageSize(QSizeF(400, 300), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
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
    void pageRangePrintsOnlyThoseSheets();
    void copies();
    void cancelledDialogsPrintNothing();
    void cellKindsDrawn();
    void scalingFollowsTheResolution();

private:
    std::unique_ptr<TestHome> m_Home;
    std::unique_ptr<App> m_App;
    std::unique_ptr<ScriptedEnvironment> m_Env;
};

void TestGridPrint::init()
{
    m_Home = std::make_unique<TestHome>();
    m_App = std::make_unique<App>(m_Home->filePath(QStringLiteral("KovoAcc.Prefs")));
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
    QWidget window;
    CStyleGridSort grid(&window);
    fillRows(grid, 100);
    std::shared_ptr<ReportPageSetup> setup;
    const QString pdf = outputPdf(QStringLiteral("grid-100-rows.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(ReportCommands::PrintGrid(&window, &grid, setup));

    // The print pattern put the house colours and the drawing back.
    QCOMPARE(grid.OddRowColor(), QColor(237, 243, 254));
    QVERIFY(!grid.LockDrawing());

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
    QWidget window;
    CStyleGridSort grid(&window);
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

    std::shared_ptr<ReportPageSetup> setup;
    const QString pdf = outputPdf(QStringLiteral("grid-bands.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(ReportCommands::PrintGrid(&window, &grid, setup));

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
    QWidget window;
    CStyleGridSort grid(&window);
    fillRows(grid, 20);
    QMap<int, int> asked;
    grid.OnDoPageBreak = [&asked](int row, int pageHeight, int y) {
        ++asked[row];
        Q_UNUSED(pageHeight)
        Q_UNUSED(y)
        return row == 5;
    };
    std::shared_ptr<ReportPageSetup> setup;
    const QString pdf = outputPdf(QStringLiteral("grid-page-break.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(ReportCommands::PrintGrid(&window, &grid, setup));

    QCOMPARE(pageCount(pdf), 2);
    QCOMPARE(rowNumbers(pageText(pdf, 1)), (QList<int>{1, 2, 3, 4, 5}));
    const QList<int> second = rowNumbers(pageText(pdf, 2));
    QCOMPARE(second.first(), 6);
    QCOMPARE(second.last(), 20);
    QVERIFY(firstLine(pageText(pdf, 2)).contains(QLatin1String("Name")));
    QCOMPARE(asked.value(5), 1);
}

void TestGridPrint::pageRangePrintsOnlyThoseSheets()
{
    QWidget window;
    CStyleGridSort grid(&window);
    fillRows(grid, 100);
    std::shared_ptr<ReportPageSetup> setup;

    const QString all = outputPdf(QStringLiteral("grid-all-pages.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(all));
    QVERIFY(ReportCommands::PrintGrid(&window, &grid, setup));

    const QString some = outputPdf(QStringLiteral("grid-pages-2-3.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(some, 2, 3));
    QVERIFY(ReportCommands::PrintGrid(&window, &grid, setup));

    QCOMPARE(pageCount(some), 2);
    QCOMPARE(rowNumbers(pageText(some, 1)), rowNumbers(pageText(all, 2)));
    QCOMPARE(rowNumbers(pageText(some, 2)), rowNumbers(pageText(all, 3)));
    QVERIFY(firstLine(pageText(some, 1)).contains(QLatin1String("Name")));
}

void TestGridPrint::copies()
{
    QWidget window;
    CStyleGridSort grid(&window);
    fillRows(grid, 5);
    std::shared_ptr<ReportPageSetup> setup;
    const QString pdf = outputPdf(QStringLiteral("grid-two-copies.pdf"));
    m_Env->printHandlers.enqueue([pdf](QPrinter* printer) {
        ScriptedEnvironment::printToPdf(pdf)(printer);
        printer->setCopyCount(2);
        return true;
    });
    QVERIFY(ReportCommands::PrintGrid(&window, &grid, setup));
    QCOMPARE(pageCount(pdf), 2);
    QCOMPARE(rowNumbers(pageText(pdf, 2)), (QList<int>{1, 2, 3, 4, 5}));
}

void TestGridPrint::cancelledDialogsPrintNothing()
{
    QWidget window;
    CStyleGridSort grid(&window);
    fillRows(grid, 5);
    std::shared_ptr<ReportPageSetup> setup;
    m_Env->printHandlers.enqueue([](QPrinter*) { return false; });
    QVERIFY(!ReportCommands::PrintGrid(&window, &grid, setup));

    // Without a kept setup the page-setup dialog comes first; cancelling it stops.
    App::Prefs().DelPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup));
    std::shared_ptr<ReportPageSetup> none;
    m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return false; });
    QVERIFY(!ReportCommands::PrintGrid(&window, &grid, none));
    QVERIFY(!grid.LockDrawing());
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

QTEST_MAIN(TestGridPrint)
#include "tst_grid_print.moc"
