// The report page of the printed forms and the shared page setup: scaling
// and centring, list-box column widths and rules, element rules, every
// element kind printed to PDF in vector and raster mode, and the page setup
// kept in the preferences.

#include "app/App.h"
#include "data/kovoAccPrefs.h"
#include "reports/GraphicsUtils.h"
#include "reports/GuaranteeLogo.h"
#include "reports/ReportControls.h"
#include "reports/ReportPageSetup.h"
#include "reports/StyledText.h"
#include "reports/ccReportPage.h"
#include "support/PdfReader.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"
#include "tst_report_probe.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace PdfReader;

namespace {

// Pixel sizes, not point sizes, so text measures in these tests do not depend on the screen's dpi.
QFont pixelFont(int size, bool bold = false)
{
    QFont f(kTestFont);
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

// A printer setup of a custom paper without margins, at 72 dpi.
std::shared_ptr<ReportPageSetup> paperSetup(double width, double height)
{
    auto setup = std::make_shared<ReportPageSetup>();
    setup->Printer()->setPageLayout(marginlessPaper(width, height));
    // At 72 dpi a device pixel is one point, so the printable rect equals the paper size in
    // points, which the 1.08 scale and the 18-point offset further down are worked out from.
    setup->SetMaxResolution(72);
    return setup;
}

} // namespace

// Each slot checks one rule of the report page or the page setup. The _data slots feed rows to the
// slot of the same name.
class TestReportPage : public QObject
{
    Q_OBJECT
private slots:
    void scaleFactorAndCentring_data();
    void scaleFactorAndCentring();
    void columnWidths_data();
    void columnWidths();
    void listBoxRulesDownToItsBottom();
    void listBoxCells();
    void editFieldBorderShrinksTheTextBox();
    void pageElementRule();
    void everyElementPrintsInBothModes();
    void shapesFillAndFrame_data();
    void shapesFillAndFrame();
    void setupStringRoundTrip();
    void sharedPageSetup();
};

void TestReportPage::scaleFactorAndCentring_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("printable");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Into 576 × 756 the page fits 576/500 = 1.152 across but 756/700 = 1.08 down, and the smaller
    // wins. The scaled width is 540, and half of the spare 36 gives x = 18.
    QTest::newRow("paper relatively wider") << QSize(500, 700) << QSize(576, 756) << 756 / 700.0
                                            << 18.0 << 0.0;
    // Here 400/500 = 0.8 beats 600/500 = 1.2. The scaled height is 400, and half of the spare 200
    // gives y = 100.
    QTest::newRow("paper relatively higher") << QSize(500, 500) << QSize(400, 600) << 0.8 << 0.0
                                             << 100.0;
}

void TestReportPage::scaleFactorAndCentring()
{
    QFETCH(QSize, page);
    QFETCH(QSize, printable);
    QFETCH(double, factor);
    QFETCH(double, x);
    QFETCH(double, y);
    // The factor is checked on its own first, then through a whole print, so that TargetScale, the
    // picture's scale and its offset must all agree with it.
    QCOMPARE(GraphicsUtils::ScaleRectToRectFactor({0, 0, page.width(), page.height()},
                                                  {0, 0, printable.width(), printable.height()}),
             factor);

    ccReportPage reportPage;
    // The page sits at (30, 40) in its parent, and the expected offsets show that this position
    // plays no part in the centring.
    reportPage.setGeometry(QRect(QPoint(30, 40), page));
    ProbeDevice device(printable.width(), printable.height());
    QPainter p(&device);
    // The third argument is the vector flag, as in shapesFillAndFrame. A vector print fills
    // ReportPicture, whose Objects carry the offset and scale.
    reportPage.ReportPrint(&p, QRect(QPoint(0, 0), printable), true, true);
    p.end();
    QVERIFY(reportPage.ReportPicture);
    QCOMPARE(reportPage.TargetScale, factor);
    // Offsets are computed doubles, so they are compared within a tolerance rather than exactly.
    QVERIFY(qAbs(reportPage.ReportPicture->Objects.X - x) < 1e-9);
    QVERIFY(qAbs(reportPage.ReportPicture->Objects.Y - y) < 1e-9);
    QCOMPARE(reportPage.ReportPicture->Objects.Scale, factor);
}

void TestReportPage::columnWidths_data()
{
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<QVector<int>>("widths");
    // The fixed columns sum to 37+50+30+100+50+50 = 317. The empty entry is a share and gets 575 −
    // 2 − 317 = 256.
    QTest::newRow("one share takes the rest less 2")
        << "37,50,30,,100,50,50" << 575 << QVector<int>{37, 50, 30, 256, 100, 50, 50};
    // 302 − 2 = 300 usable. 20% of it is 60, and the remaining 240 splits 1 : 2 between "*" and
    // "2*", giving 80 and 160.
    QTest::newRow("per cent, star and star 2") << "20%,*,2*" << 302 << QVector<int>{60, 80, 160};
    // Blanks are trimmed, so " 0 " is a width of 0. The trailing blank entry is a share: 100 − 2 −
    // 0 − 40 = 58.
    QTest::newRow("zero in blanks, empty share") << " 0 ,40, " << 100 << QVector<int>{0, 40, 58};
    // Three columns but one entry: the two missing entries act as shares of 152 − 2 − 50 = 100, so
    // 50 each.
    QTest::newRow("missing entries are shares") << "50" << 152 << QVector<int>{50, 50, 50};
    // 252 − 2 = 250 split 1.5 : 1 gives 150 and 100.
    QTest::newRow("a share of weight 1.5") << "1.5*,*" << 252 << QVector<int>{150, 100};
}

void TestReportPage::columnWidths()
{
    QFETCH(QString, widthText);
    QFETCH(int, listWidth);
    QFETCH(QVector<int>, widths);
    ReportListBox list;
    // The column count comes from the expected row, so every expected width has a column.
    list.setColumnCount(widths.size());
    list.resize(listWidth, 100);
    list.SetColumnWidths(widthText);
    ccReportPage page;
    // The page reads the list's width text and its width and stores the result in ColumnWidths.
    page.SetColumnWidths(&list);
    QCOMPARE(page.ColumnWidths, widths);
    // The list on screen uses the same widths.
    QCOMPARE(list.columnWidth(0), std::max(0, widths[0]));
}

void TestReportPage::listBoxRulesDownToItsBottom()
{
    // Raster mode at scale 1: a 100-high list with 18-high rows is ruled in 6
    // passes, 5 full rows and a last one of 9 pixels without a rule under it.
    ccReportPage page;
    // Page and target rect are both 200 × 130, so the print is at scale 1 and image pixels equal
    // page pixels.
    page.setGeometry(0, 0, 200, 130);
    auto* list = new ReportListBox(&page);
    list->setGeometry(10, 10, 120, 100);
    list->setColumnCount(2);
    // In a 120-wide list "40,*" gives 40 and 120 − 2 − 40 = 78. The right-edge check below adds
    // these to the list's x of 10.
    list->SetColumnWidths(QStringLiteral("40,*"));
    list->SetDefaultRowHeight(18);
    list->GridLinesHorizontal = 3;
    list->GridLinesVertical = 3;
    // There is a single row, yet the expected rules fill the whole height, so ruling follows the
    // row height rather than the number of rows.
    list->AddRow({QString(), QString()});

    // A white start makes any pixel the print leaves untouched read as light.
    QImage image(200, 130, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        page.ReportPrint(&p, QRect(0, 0, 200, 130), false, true);
    }
    // The image is saved to the test output directory so that a failing run can be inspected.
    image.save(QDir(testOutputDir()).filePath(QStringLiteral("listbox-rules.png")));
    QVERIFY(page.ReportGraphics == nullptr);

    QList<int> rules;
    // Column x = 80 lies inside the second column. Scanning 11..108 skips the frame lines at 10
    // and 109, and the rules fall at 10 + 18k: 28, 46, 64, 82, 100.
    for (int y = 11; y < 109; ++y)
        if (qGray(image.pixel(80, y)) < 128)
            rules << y;
    QCOMPARE(rules, (QList<int>{28, 46, 64, 82, 100}));
    // The frame: top and bottom line of the box.
    QVERIFY(qGray(image.pixel(80, 10)) < 128);
    QVERIFY(qGray(image.pixel(80, 109)) < 128);
    // The vertical rule after column 1 runs through every pass, to the bottom.
    for (int y = 11; y < 109; ++y)
        QVERIFY2(qGray(image.pixel(50, y)) < 128, qPrintable(QString::number(y)));
    // None after the last column (only the frame's right edge).
    QVERIFY(qGray(image.pixel(10 + 40 + 78 + 1, 50)) > 128);
}

void TestReportPage::listBoxCells()
{
    ccReportPage page;
    page.setGeometry(0, 0, 300, 200);
    auto* list = new ReportListBox(&page);
    list->setGeometry(20, 30, 250, 120);
    list->setFont(pixelFont(14));
    list->setColumnCount(3);
    list->SetColumnWidths(QStringLiteral("50,*,60"));
    // The checks on the price text rely on the third column being the right-aligned one.
    list->SetColumnAlignment(2, 3);
    list->SetDefaultRowHeight(20);
    list->AddRow({QStringLiteral("Qty"), QStringLiteral("Item"), QStringLiteral("Price")});
    // " 2 " should print trimmed as "2", and the blank middle cell should leave no text shape.
    list->AddRow({QStringLiteral(" 2 "), QStringLiteral("   "), QStringLiteral("12.50")});

    ProbeDevice device(300, 200);
    QPainter p(&device);
    // A vector print at scale 1 puts each TextShape at page coordinates, which the position checks
    // rely on.
    page.ReportPrint(&p, QRect(0, 0, 300, 200), true, true);
    p.end();
    // textShapes walks nested groups depth first, so the order follows the rows and then the
    // columns.
    const QVector<const TextShape*> texts = textShapes(page.ReportPicture->Objects);
    QStringList shown;
    for (const TextShape* t : texts)
        shown << t->Text;
    // The blank cell prints empty; texts are trimmed.
    QCOMPARE(shown, (QStringList{"Qty", "Item", "Price", "2", "12.50"}));
    // The first row is bold because of the flag, the list itself is not bold.
    QVERIFY(texts[0]->Bold && texts[2]->Bold);
    QVERIFY(!texts[3]->Bold);
    // Cell text is 3 points smaller than the list's font, 4 pixels in from the column.
    QCOMPARE(texts[0]->TextSize, 11);
    // X is the text's centre, so the centre minus half the width is the left edge: list x 20 plus
    // 4 gives 24.
    QVERIFY(qAbs((texts[0]->X - texts[0]->TextWidth() / 2) - 24) < 0.01);
    // Right-aligned column: the text ends 2 pixels inside the column (x + 4 + w - 6).
    const double right = texts[4]->X + texts[4]->TextWidth() / 2;
    // Columns are 50, 250 − 2 − 110 = 138 and 60, so the price column starts at 20 + 50 + 138 =
    // 208. Then 208 + 4 + 60 − 6 = 266, which is 20 + 250 − 2 − 2.
    QVERIFY2(qAbs(right - (20 + 250 - 2 - 2)) < 0.01, qPrintable(QString::number(right)));
}

void TestReportPage::editFieldBorderShrinksTheTextBox()
{
    ccReportPage page;
    page.setGeometry(0, 0, 300, 200);
    // Two equal fields, one with the default frame and one without, show the frame's inset alone.
    auto* framed = new QLineEdit(QStringLiteral("Framed"), &page);
    framed->setGeometry(20, 30, 120, 30);
    framed->setFont(pixelFont(12));
    auto* bare = new QLineEdit(QStringLiteral("Bare"), &page);
    bare->setGeometry(20, 100, 120, 30);
    bare->setFont(pixelFont(12));
    bare->setFrame(false);

    ProbeDevice device(300, 200);
    QPainter p(&device);
    // Raster mode, because the 2-pixel inset and the 4-pixel loss checked here are raster figures.
    page.ReportPrint(&p, QRect(0, 0, 300, 200), false, false);
    p.end();
    QCOMPARE(device.engine.strings(), (QStringList{"Framed", "Bare"}));
    // The baseline lies one ascent below the top of the text box, measured at the 13-pixel size
    // actually printed.
    const double ascent = QFontMetricsF(GraphicsUtils::MakeFont(kTestFont, 13)).ascent();
    // Raster: 2 pixels in from the top-left (the text size is 12 × 1 + 1).
    QCOMPARE(device.engine.texts[0].at, QPointF(22, 32 + ascent));
    QCOMPARE(device.engine.texts[1].at, QPointF(20, 100 + ascent));
    // The field's background and its 1-pixel frame come first.
    QVERIFY(device.engine.rects.contains(QRectF(20, 30, 120, 30)));
    QVERIFY(device.engine.rects.contains(QRectF(20, 30, 120, 1)));

    // A framed field whose box becomes too low for a line prints no text:
    // 4 pixels are lost in raster mode, 3 in vector mode.
    const int lineHeight = GraphicsUtils::FontPixelHeight(kTestFont, 13);
    // lineHeight + 3 loses 4 pixels in raster mode, leaving one pixel less than a line, so the
    // text must be dropped.
    framed->setGeometry(20, 30, 120, lineHeight + 3);
    // Hiding the bare field leaves the framed one as the only possible text, so an empty list
    // proves it was dropped.
    bare->hide();
    ProbeDevice device2(300, 200);
    QPainter p2(&device2);
    page.ReportPrint(&p2, QRect(0, 0, 300, 200), false, false);
    p2.end();
    // strings() skips empty texts, so an empty draw call would not fail this check.
    QVERIFY(device2.engine.strings().isEmpty());
}

void TestReportPage::pageElementRule()
{
    // The page needs a parent window so that a sibling label outside the page exists to be left
    // out.
    QWidget window;
    auto* outside = new QLabel(QStringLiteral("Outside"), &window);
    auto* page = new ccReportPage(&window);
    page->setGeometry(10, 10, 400, 400);
    auto* direct = new QLabel(QStringLiteral("Direct"), page);
    auto* hidden = new QLabel(QStringLiteral("Hidden"), page);
    hidden->hide();
    auto* group = new QGroupBox(QStringLiteral("Group"), page);
    auto* inGroup = new QLabel(QStringLiteral("In group"), group);
    auto* nested = new QGroupBox(QStringLiteral("Nested"), group);
    auto* inNested = new QLabel(QStringLiteral("In nested"), nested);
    auto* list = new ReportListBox(page);

    // The expected list shows the rule: visible children of the page in creation order, each group
    // followed by its own children, and nothing from a group inside a group.
    const QList<QWidget*> elements = page->PageElements();
    QCOMPARE(elements, (QList<QWidget*>{direct, group, inGroup, nested, list}));
    QVERIFY(!elements.contains(outside));
    QVERIFY(!elements.contains(hidden));
    QVERIFY(!elements.contains(inNested));
}

void TestReportPage::everyElementPrintsInBothModes()
{
    // Dialogs are answered by queued handlers. The test later requires the environment's
    // unexpected list to stay empty.
    ScriptedEnvironment env;
    const QString pdf = outputPdf(QStringLiteral("report-page-elements.pdf"));

    QWidget window;
    window.resize(700, 800);
    // This label sits beside the page in the window and must appear on neither sheet.
    new QLabel(QStringLiteral("Outside Page"), &window);
    auto* page = new ccReportPage(&window);
    page->setGeometry(10, 10, 500, 700);

    auto* label = new QLabel(QStringLiteral("Static Label"), page);
    label->setGeometry(20, 20, 200, 20);
    label->setFont(pixelFont(14, true));
    auto* centred = new QLabel(QStringLiteral("Centred"), page);
    centred->setGeometry(250, 20, 200, 20);
    centred->setAlignment(Qt::AlignHCenter);
    centred->setFont(pixelFont(12));

    auto* line = new QLineEdit(QStringLiteral("Line Edit Text"), page);
    line->setGeometry(20, 50, 200, 24);
    line->setFont(pixelFont(12));
    auto* plain = new QPlainTextEdit(QStringLiteral("Plain multi line\nsecond plain line"), page);
    plain->setGeometry(20, 80, 200, 50);
    plain->setFont(pixelFont(12));
    auto* rich = new QTextEdit(page);
    rich->setGeometry(250, 80, 200, 50);
    // The two runs, bold then plain, should read back from the PDF as the single string "Styled
    // Bold and plain".
    StyledText styled;
    styled.AppendRun({QStringLiteral("Styled Bold"), kTestFont, 12, true, false, false, Qt::black});
    styled.AppendRun({QStringLiteral(" and plain"), kTestFont, 12, false, false, false, Qt::black});
    styled.ToDocument(*rich->document());

    auto* list = new ReportListBox(page);
    list->setGeometry(20, 150, 460, 100);
    list->setFont(pixelFont(14));
    list->setColumnCount(3);
    list->SetColumnWidths(QStringLiteral("60,*,80"));
    list->SetColumnAlignment(2, 4);
    list->GridLinesHorizontal = 5;
    list->GridLinesVertical = 2;
    list->SetDefaultRowHeight(20);
    list->AddRow({QStringLiteral("Qty"), QStringLiteral("Item"), QStringLiteral("Price")});
    list->AddRow({QStringLiteral("2"), QStringLiteral("Lipstick"), QStringLiteral("12.50")});

    auto* rule = new ReportLine(page);
    rule->BorderWidth = 2;
    rule->SetPoints(20, 270, 480, 270);
    auto* box = new ReportRectangle(page);
    box->setGeometry(20, 290, 100, 50);
    box->FillColor = QColor(230, 230, 250);
    auto* round = new ReportRoundRectangle(page);
    round->setGeometry(140, 290, 100, 50);
    round->OvalWidth = 20;
    round->OvalHeight = 20;
    auto* oval = new ReportOval(page);
    oval->setGeometry(260, 290, 100, 50);
    auto* logo = new GuaranteeLogo(page);
    logo->setGeometry(380, 290, 100, 80);
    auto* snapshot = new QPushButton(QStringLiteral("Snapshot"), page);
    snapshot->setGeometry(20, 360, 100, 30);

    auto* group = new QGroupBox(QStringLiteral("Group"), page);
    group->setGeometry(20, 400, 300, 150);
    auto* inGroup = new QLabel(QStringLiteral("Inside Group"), group);
    inGroup->setGeometry(10, 20, 150, 20);
    inGroup->setFont(pixelFont(12));
    auto* nested = new QGroupBox(QStringLiteral("Nested"), group);
    nested->setGeometry(10, 50, 200, 80);
    auto* inNested = new QLabel(QStringLiteral("Nested Inner Text"), nested);
    // This text sits inside a group inside a group, which PageElements leaves out, so neither
    // sheet should show it.
    inNested->setGeometry(10, 20, 150, 20);

    // Paper 576 × 756 points without margins: scale 1.08, centred 18 from the left.
    auto setup = paperSetup(576, 756);
    std::unique_ptr<QPrinter> printer = setup->MakeJobPrinter();
    // The handler is queued before the dialog opens, so the dialog is answered by printing into
    // the PDF file.
    env.printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(Environment::current().printDialog(&window, printer.get()));
    QPainter painter;
    QVERIFY(painter.begin(printer.get()));
    // Both sheets come from the same setup, the first in vector mode and the second in raster
    // mode, so their text and positions can be compared.
    page->ReportPrint(&painter, setup.get(), true, true);
    printer->newPage();
    page->ReportPrint(&painter, setup.get(), false, true);
    painter.end();
    QVERIFY(env.unexpected.isEmpty());

    // Two sheets, one per ReportPrint, split by newPage.
    QCOMPARE(pageCount(pdf), 2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QString text = pageText(pdf, sheet);
        for (const char* expected :
             {"Static Label", "Centred", "Line Edit Text", "Plain multi line", "second plain line",
              "Styled Bold and plain", "Qty", "Item", "Price", "Lipstick", "12.50", "100%",
              "simple as that", "Inside Group"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QStringLiteral("sheet %1 lacks %2:\n%3").arg(sheet).arg(expected, text)));
        QVERIFY(!text.contains(QLatin1String("Nested Inner Text")));
        QVERIFY(!text.contains(QLatin1String("Outside Page")));
    }
    // Vector: scaled 1.08 and centred; raster: scaled from the corner.
    QVERIFY(qAbs(wordLeft(pdf, 1, QStringLiteral("Static")) - (18 + 20 * 1.08)) < 1.5);
    // Raster: int(21.6) = 21, with no 18-point centring offset.
    QVERIFY(qAbs(wordLeft(pdf, 2, QStringLiteral("Static")) - int(20 * 1.08)) < 1.5);
}

void TestReportPage::shapesFillAndFrame_data()
{
    QTest::addColumn<bool>("vector");
    QTest::newRow("vector") << true;
    QTest::newRow("raster") << false;
}

// The shapes painted at twice their size: filled inside, framed by the scaled
// border width at their edge, rounded corners and oval corners left empty, no
// frame for a border width of 0, and lines in their colour.
void TestReportPage::shapesFillAndFrame()
{
    QFETCH(bool, vector);
    const QColor fill(200, 40, 40);
    const QColor border(20, 20, 200);
    const QColor white(255, 255, 255);

    QWidget window;
    auto* page = new ccReportPage(&window);
    page->setGeometry(0, 0, 200, 100);
    // Every shape is 50 × 40 with the same fill and border, so the probes differ only by shape
    // kind and border width.
    auto shape = [&](ReportShapeControl* element, int x, int y, double borderWidth) {
        element->setGeometry(x, y, 50, 40);
        element->FillColor = fill;
        element->BorderColor = border;
        element->BorderWidth = borderWidth;
    };
    shape(new ReportRectangle(page), 10, 10, 3);
    auto* round = new ReportRoundRectangle(page);
    shape(round, 70, 10, 3);
    round->OvalWidth = 20;
    round->OvalHeight = 20;
    shape(new ReportOval(page), 130, 10, 3);
    shape(new ReportRectangle(page), 10, 55, 0);
    auto* line = new ReportLine(page);
    line->BorderWidth = 2;
    line->LineColor = QColor(0, 150, 0);
    // This horizontal line lands at image y 160 and runs from x 160 to 380 at scale 2.
    line->SetPoints(80, 80, 190, 80);

    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(white);
    {
        QPainter painter(&image);
        // A 200 × 100 page into a 400 × 200 rect is 2 both ways, so no centring offset is added.
        page->ReportPrint(&painter, QRect(0, 0, 400, 200), vector, false);
    }
    QCOMPARE(page->TargetScale, 2.0);

    // Pixels in image coordinates: every page pixel is 2 × 2 here.
    auto near = [&](int x, int y, const QColor& expected) {
        const QColor got = image.pixelColor(x, y);
        return qAbs(got.red() - expected.red()) <= 8 && qAbs(got.green() - expected.green()) <= 8
               && qAbs(got.blue() - expected.blue()) <= 8;
    };
    // Worked at scale 2: the first rectangle covers image (20, 20)–(120, 100), and its 3-wide
    // border becomes 6 pixels, so x 21 and y 99 fall on it. The 20 corner radius becomes 40, which
    // leaves (141, 21) white. The line's width of 2 becomes 4 pixels around y 160, so y 170 is
    // clear.
    const struct
    {
        int x, y;
        QColor colour;
        const char* what;
    } probes[] = {
        {70, 60, fill, "rectangle inside"},
        {21, 60, border, "rectangle left edge"},
        {70, 99, border, "rectangle bottom edge"},
        {190, 60, fill, "rounded rectangle inside"},
        {141, 60, border, "rounded rectangle left edge"},
        {141, 21, white, "rounded rectangle corner"},
        {310, 60, fill, "oval inside"},
        {261, 60, border, "oval left edge"},
        {262, 22, white, "oval corner"},
        {21, 150, fill, "no frame at a border width of 0"},
        {70, 150, fill, "unframed rectangle inside"},
        {300, 160, QColor(0, 150, 0), "line"},
        {300, 170, white, "beside the line"},
    };
    for (const auto& probe : probes)
        QVERIFY2(near(probe.x, probe.y, probe.colour),
                 qPrintable(QStringLiteral("%1 at (%2, %3) is %4")
                                .arg(QLatin1String(probe.what))
                                .arg(probe.x)
                                .arg(probe.y)
                                .arg(image.pixelColor(probe.x, probe.y).name())));
}

void TestReportPage::setupStringRoundTrip()
{
    // QMarginsF takes left, top, right and bottom, so the horizontal margins add to 60 and the
    // vertical ones to 80.
    ReportPageSetup setup;
    setup.Printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                               QMarginsF(20, 30, 40, 50)));
    setup.SetMaxResolution(72);
    const QString text = setup.SetupString();
    // The setup string must be one line.
    QVERIFY(!text.contains(QLatin1Char('\n')));

    ReportPageSetup loaded;
    QVERIFY(loaded.SetSetupString(text));
    const QPageLayout layout = loaded.Printer()->pageLayout();
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(20, 30, 40, 50));
    QCOMPARE(loaded.HorizontalResolution(), 72);
    // A4 landscape at 72 dpi: 842 × 595 points, less the margins.
    QCOMPARE(loaded.PageWidth(), 842);
    QCOMPARE(loaded.Width(), 842 - 60);
    QCOMPARE(loaded.Height(), 595 - 80);
    QCOMPARE(loaded.SetupString(), text);

    // A string that does not parse returns false and leaves the loaded setup as it was.
    QVERIFY(!loaded.SetSetupString(QStringLiteral("garbage")));
    QCOMPARE(loaded.SetupString(), text);
}

void TestReportPage::sharedPageSetup()
{
    // A test home and app give App::Prefs a place to keep the setup.
    TestHome home;
    const std::unique_ptr<App> app = makeTestApp(home, QString());
    ScriptedEnvironment env;
    const QString key = QString::fromLatin1(kovoAccPrefs::kReportPageSetup);
    std::shared_ptr<ReportPageSetup> setup;

    // Nothing kept yet: the dialog comes even without being asked; cancelling stops.
    env.pageSetupHandlers.enqueue([](QPrinter*) { return false; });
    // The shared pointer is filled even though the dialog was cancelled, but nothing is written to
    // the preferences.
    QVERIFY(!ReportPageSetup::PrintReportSetup(nullptr, setup, false));
    QVERIFY(setup);
    QVERIFY(App::Prefs().GetPref(key).isEmpty());

    // Letter with half-inch margins on each side, in points.
    env.pageSetupHandlers.enqueue([](QPrinter* printer) {
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                           QMarginsF(36, 36, 36, 36)));
        return true;
    });
    QVERIFY(ReportPageSetup::PrintReportSetup(nullptr, setup, false));
    const QString kept = App::Prefs().GetPref(key);
    QVERIFY(!kept.isEmpty());

    // Kept: a fresh window gets it without a dialog, at 72 dpi.
    std::shared_ptr<ReportPageSetup> other;
    // other starts empty and is filled from the kept string. The empty unexpected list shows that
    // no dialog opened.
    QVERIFY(ReportPageSetup::PrintReportSetup(nullptr, other, false));
    QVERIFY(env.unexpected.isEmpty());
    QCOMPARE(other->HorizontalResolution(), 72);
    QCOMPARE(other->Printer()->pageLayout().pageSize().id(), QPageSize::Letter);
    // Letter portrait is 612 wide, less 36 + 36.
    QCOMPARE(other->Width(), 612 - 72);

    // Asked for: the dialog, and an accepted change is kept.
    env.pageSetupHandlers.enqueue([](QPrinter* printer) {
        printer->setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    QVERIFY(ReportPageSetup::PrintReportSetup(nullptr, other, true));
    QVERIFY(App::Prefs().GetPref(key) != kept);
    // After the change to landscape the width is 792 − 72 = 720.
    QCOMPARE(other->Width(), 792 - 72);

    // A cancelled dialog keeps what was kept and tells the caller not to print.
    const QString landscape = App::Prefs().GetPref(key);
    env.pageSetupHandlers.enqueue([](QPrinter* printer) {
        printer->setPageOrientation(QPageLayout::Portrait);
        return false;
    });
    // The handler changed the orientation but returned false, so the kept string must stay the
    // landscape one.
    QVERIFY(!ReportPageSetup::PrintReportSetup(nullptr, other, true));
    QCOMPARE(App::Prefs().GetPref(key), landscape);
    QVERIFY(env.unexpected.isEmpty());
}

QTEST_MAIN(TestReportPage)
#include "tst_report_page.moc"
