// Styled-text layout, cell text, dashed lines, font measures and the
// guarantee logo.

#include "reports/GraphicsUtils.h"
#include "reports/GuaranteeBadge.h"
#include "reports/ShapeGroup.h"
#include "reports/StyledText.h"
#include "reports/StyledTextDrawing.h"
#include "reports/StyledTextMetrics.h"
#include "support/TestData.h"
#include "tst_report_probe.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextDocument>
#include <QtTest>

namespace {

// Checks report text drawing: StyledTextDrawing lays styled runs out into ShapeGroups or draws
// them on a painter and hands back what did not fit, while GraphicsUtils draws plain strings and
// dashed lines and measures fonts. Drawing tests paint onto a ProbeDevice, whose engine records
// each drawn string with its position and each filled rectangle, and compare those with widths
// from QFontMetricsF for the same font. Pixel tests paint into a QImage and locate the ink with
// darkBounds. The logo test also saves its image to the test output directory.
double widthOf(const QString& text, int size = 12, bool bold = false)
{
    return QFontMetricsF(GraphicsUtils::MakeFont(kTestFont, size, bold)).horizontalAdvance(text);
}

StyleRun run(const QString& text, bool bold = false)
{
    // A single run in the shared test font at 12 points; any other StyleRun fields keep their
    // defaults.
    StyleRun r;
    r.text = text;
    r.font = kTestFont;
    r.size = 12;
    r.bold = bold;
    return r;
}

QRect darkBounds(const QImage& image)
{
    // Starts as a null QRect, which united with a rectangle gives that rectangle; dark pixels at
    // (2,3) and (5,1) give x 2 to 5, y 1 to 3.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

} // namespace

class TestStyledText : public QObject
{
    Q_OBJECT
private slots:
    void fontMeasures();
    void shapedTextMeasuresAsTheFont_data();
    void shapedTextMeasuresAsTheFont();
    void shapedTextDrawsAsDrawText();
    void twoRunsCentredAfterTrimming();
    void wordCrossingTheEdgeStartsTheNextLine();
    void lineEndingEndsTheLine();
    void boxLowerThanOneLineDrawsNothing();
    void overflowStartsAtALineAndKeepsAlignment();
    void appendedShapesAreTheGroupedOnes_data();
    void appendedShapesAreTheGroupedOnes();
    void wordWiderThanTheBoxOverflows();
    void documentRoundTrip();
    void drawStringPlacement_data();
    void drawStringPlacement();
    void drawStringSingleLineShortened();
    void drawStringWrapsWords();
    void dashedLines();
    void logoFitsTheSmallerSide();
};

void TestStyledText::fontMeasures()
{
    // Only a range is checked, so resolution and face differences do not fail it; doubling the
    // size must still give more pixels.
    const int pixels = GraphicsUtils::FontPixelHeight(kTestFont, 12);
    QVERIFY(pixels >= 12 && pixels <= 18);
    // The point height gives back about the size that was asked for.
    QVERIFY(qAbs(GraphicsUtils::FontPointHeight(kTestFont, 12) - 12) <= 1);
    QVERIFY(GraphicsUtils::FontPixelHeight(kTestFont, 24) > pixels);
    // Palatino falls back to the free face of the same design when missing.
    QVERIFY(!GraphicsUtils::ResolveFamily(QStringLiteral("Palatino")).isEmpty());
    const QString family = QFontInfo(GraphicsUtils::MakeFont(QStringLiteral("Palatino"), 20)).family();
    // Either family name passes, so the test holds whether the named face is installed or its
    // fallback is used.
    QVERIFY2(family.contains(QLatin1String("Palatino")) || family.contains(QLatin1String("Pagella")),
             qPrintable(family));
}

void TestStyledText::shapedTextMeasuresAsTheFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::newRow("word") << QStringLiteral("Total") << false;
    QTest::newRow("bold amount") << QStringLiteral("$1,234.50") << true;
    QTest::newRow("blanks both sides") << QStringLiteral("  Mrs Jane O'Neill  ") << false;
    QTest::newRow("accents") << QStringLiteral("Zo\u00eb M\u00fcller-\u00c5berg") << false;
    // An empty string must measure 0 on both sides.
    QTest::newRow("empty") << QString() << false;
}

// A text is shaped once and measured from that shaping: its width is the
// font's own advance, trailing blanks included.
void TestStyledText::shapedTextMeasuresAsTheFont()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    // Of returns a reference, so the same style object serves both measurements below.
    const MeasuredStyle& style = MeasuredStyle::Of(kTestFont, 12, bold, false, false);
    // Compared exactly, with no tolerance: the width must equal QFontMetricsF's advance.
    QCOMPARE(style.Width(text), widthOf(text, 12, bold));
    QCOMPARE(style.Width(text), widthOf(text, 12, bold)); // the kept shaping
}

// Drawing from the kept shaping puts the same pixels down as drawing the text.
void TestStyledText::shapedTextDrawsAsDrawText()
{
    const QString text = QStringLiteral("Kovo Accounts 12 x $4.95 underlined");
    const MeasuredStyle& style = MeasuredStyle::Of(kTestFont, 14, true, false, true);
    // Draws the same text either with style.Draw or with QPainter::drawText onto identical white
    // images, so any differing pixel fails the comparison.
    auto paint = [&](bool shaped) {
        QImage image(400, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QColor(20, 40, 160));
        painter.setFont(style.Font());
        // The fractional x puts the text at a subpixel position, where a different shaping or
        // rounding would change pixels.
        const QPointF baseline(7.25, 25);
        if (shaped)
            style.Draw(painter, baseline, text);
        else
            painter.drawText(baseline, text);
        return image;
    };
    const QImage drawn = paint(false);
    // The plain drawing must leave ink, or two blank images would compare equal.
    QVERIFY(!darkBounds(drawn).isEmpty());
    QCOMPARE(paint(true), drawn);
    QCOMPARE(paint(true), drawn); // drawn again from the kept shaping
}

void TestStyledText::twoRunsCentredAfterTrimming()
{
    StyledText text;
    text.AppendRun(run(QStringLiteral("ab"), true));
    text.AppendRun(run(QStringLiteral(" cd")));
    // 2 centres the line, as the expected positions below work out.
    text.SetAlignment(2);

    StyledText overflow;
    // The box is at x 10, y 5, 400 wide and 100 high; text that does not fit would be returned
    // through overflow.
    auto group = StyledTextDrawing::MakeStyledText(nullptr, text, 10, 5, 400, 100, overflow);
    QVERIFY(overflow.IsEmpty());
    // The group holds one item per line, and both runs share that line.
    QCOMPARE(group->Count(), 1); // one line
    const QVector<const TextShape*> shapes = textShapes(*group);
    QCOMPARE(shapes.size(), 2);
    QCOMPARE(shapes[0]->Text, QStringLiteral("ab"));
    QVERIFY(shapes[0]->Bold);
    QCOMPARE(shapes[1]->Text, QStringLiteral(" cd"));
    QVERIFY(!shapes[1]->Bold);

    const double w1 = widthOf(QStringLiteral("ab"), 12, true);
    const double w2 = widthOf(QStringLiteral(" cd"));
    // Box centre minus half the line width: 10 + 200 - (w1 + w2) / 2; with w1 = 14 and w2 = 18 the
    // line starts at 194.
    const double start = 10 + 400 / 2.0 - (w1 + w2) / 2;
    // A TextShape's X is the centre of its own text, so each expected X adds half of that run's
    // width.
    QVERIFY(qAbs(shapes[0]->X - (start + w1 / 2)) < 0.01);
    QVERIFY(qAbs(shapes[1]->X - (start + w1 + w2 / 2)) < 0.01);

    // Drawn on a painter, the line starts at the same (truncated) place.
    ProbeDevice device;
    QPainter p(&device);
    StyledTextDrawing::DrawStyledText(&p, text, 10, 5, 400, 100);
    p.end();
    QCOMPARE(device.engine.strings(), (QStringList{QStringLiteral("ab"), QStringLiteral(" cd")}));
    QCOMPARE(device.engine.texts[0].at.x(), double(int(10 + (400 - (w1 + w2)) / 2)));
}

void TestStyledText::wordCrossingTheEdgeStartsTheNextLine()
{
    const StyledText text = StyledText::Plain(QStringLiteral("one two three"), kTestFont, 12);
    // The width ends inside "two", so that word cannot fit on the first line and moves down whole.
    const int width = int(widthOf(QStringLiteral("one tw")));

    FormattedText formatted(text);
    // PrepareLine takes one line's worth of text and removes it from formatted's runs, leaving the
    // rest for the next call.
    DrawnLine line = StyledTextDrawing::PrepareLine(formatted, width);
    QCOMPARE(line.Sections.size(), 1);
    QCOMPARE(line.Sections[0].SectionText, QStringLiteral("one "));
    QCOMPARE(formatted.StyleRuns.size(), 1);
    QCOMPARE(formatted.StyleRuns[0].Text, QStringLiteral("two three"));
    // The blank after the word is not measured for alignment.
    QCOMPARE(line.LineWidth(), widthOf(QStringLiteral("one")));

    ProbeDevice device;
    QPainter p(&device);
    // 200 pixels give room for all three lines, so nothing is left over.
    const StyledText rest = StyledTextDrawing::DrawStyledText(&p, text, 0, 0, width, 200);
    p.end();
    QVERIFY(rest.IsEmpty());
    QCOMPARE(device.engine.strings(),
             (QStringList{QStringLiteral("one "), QStringLiteral("two "), QStringLiteral("three")}));
    const int lineHeight = GraphicsUtils::FontPixelHeight(kTestFont, 12);
    // Lines step down by exactly the font's pixel height.
    QCOMPARE(device.engine.texts[1].at.y() - device.engine.texts[0].at.y(), double(lineHeight));
}

void TestStyledText::lineEndingEndsTheLine()
{
    const StyledText text = StyledText::Plain(QStringLiteral("ab\ncd"), kTestFont, 12);
    ProbeDevice device;
    QPainter p(&device);
    StyledTextDrawing::DrawStyledText(&p, text, 0, 0, 500, 200);
    p.end();
    QCOMPARE(device.engine.strings(), (QStringList{QStringLiteral("ab"), QStringLiteral("cd")}));
    QVERIFY(device.engine.texts[1].at.y() > device.engine.texts[0].at.y());
    // With no alignment set, both lines start at the box's left edge, x 0.
    QCOMPARE(device.engine.texts[0].at.x(), 0.0);
    QCOMPARE(device.engine.texts[1].at.x(), 0.0);
}

void TestStyledText::boxLowerThanOneLineDrawsNothing()
{
    const StyledText text = StyledText::Plain(QStringLiteral("Hello there"), kTestFont, 12);
    const int lineHeight = GraphicsUtils::FontPixelHeight(kTestFont, 12);
    ProbeDevice device;
    QPainter p(&device);
    // One pixel short of a line: no line fits, so nothing is drawn and the whole text comes back
    // unchanged.
    const StyledText rest = StyledTextDrawing::DrawStyledText(&p, text, 0, 0, 500, lineHeight - 1);
    p.end();
    QVERIFY(device.engine.strings().isEmpty());
    QCOMPARE(rest.Text(), text.Text());
}

void TestStyledText::overflowStartsAtALineAndKeepsAlignment()
{
    StyledText text = StyledText::Plain(QStringLiteral("first\nsecond\nthird"), kTestFont, 12);
    text.SetAlignment(3);
    const int lineHeight = GraphicsUtils::FontPixelHeight(kTestFont, 12);
    StyledText overflow;
    auto group =
        StyledTextDrawing::MakeStyledText(nullptr, text, 0, 0, 300, 2 * lineHeight, overflow);
    QCOMPARE(group->Count(), 2);
    QCOMPARE(overflow.Text(), QStringLiteral("third"));
    QCOMPARE(overflow.Paragraph(0).alignment, 3);
    // Right aligned: the line ends at the box's right edge.
    const QVector<const TextShape*> shapes = textShapes(*group);
    // X is the centre, so adding half the width gives the line's right end, which must land on 300
    // for a box at x 0.
    QVERIFY(qAbs(shapes[0]->X + shapes[0]->TextWidth() / 2 - 300) < 0.01);
}

void TestStyledText::appendedShapesAreTheGroupedOnes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("lines"); // that fit the box
    QTest::newRow("one line, left") << QStringLiteral("Lip gloss 22") << 0 << 3;
    QTest::newRow("wrapped, centred") << QStringLiteral("Thank you for your order. This is your copy.") << 2 << 3;
    QTest::newRow("line endings, right, overflow") << QStringLiteral("one\ntwo\nthree\nfour") << 3 << 2;
    QTest::newRow("empty") << QString() << 0 << 3;
}

// The shapes appended to a group are those of the grouped layout, in the
// same order and places, and the same text is left over.
void TestStyledText::appendedShapesAreTheGroupedOnes()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, lines);
    StyledText styled = StyledText::Plain(text, kTestFont, 12);
    styled.SetAlignment(alignment);
    // A whole number of lines; with a 15-pixel font, 3 lines give a box 45 high.
    const int height = lines * GraphicsUtils::FontPixelHeight(kTestFont, 12);
    StyledText groupedRest;
    const auto grouped = StyledTextDrawing::MakeStyledText(nullptr, styled, 7, 9, 120, height, groupedRest);
    ShapeGroup appended;
    // A shape already in the group must stay first, which is why the text shapes are compared from
    // index 1.
    appended.Append(std::make_unique<RectShape>(1, 1, 2, 2)); // what the group held already stays
    // Returns the leftover text instead of filling an out parameter.
    const StyledText appendedRest = StyledTextDrawing::AppendStyledText(appended, styled, 7, 9, 120, height);

    QCOMPARE(appendedRest.Text(), groupedRest.Text());
    const QVector<const TextShape*> expected = textShapes(*grouped);
    QCOMPARE(appended.Count(), 1 + int(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        const auto* shape = dynamic_cast<const TextShape*>(appended.Item(i + 1));
        QVERIFY(shape);
        QCOMPARE(shape->Text, expected[i]->Text);
        QCOMPARE(shape->X, expected[i]->X);
        QCOMPARE(shape->Y, expected[i]->Y);
    }
}

void TestStyledText::wordWiderThanTheBoxOverflows()
{
    const StyledText text = StyledText::Plain(QStringLiteral("extraordinarily"), kTestFont, 12);
    const int lineHeight = GraphicsUtils::FontPixelHeight(kTestFont, 12);
    ProbeDevice device;
    QPainter p(&device);
    const StyledText rest =
        StyledTextDrawing::DrawStyledText(&p, text, 0, 0, 20, 3 * lineHeight + 2);
    p.end();
    QVERIFY(device.engine.strings().isEmpty());
    QCOMPARE(rest.Text(), QStringLiteral("extraordinarily"));
}

void TestStyledText::documentRoundTrip()
{
    StyledText text;
    text.AppendRun(run(QStringLiteral("Bold start ")));
    text.AppendRun(run(QStringLiteral("plain\nsecond line")));
    // Making characters 0 to 4 bold splits "Bold" off as a run of its own, which is what Run(0)
    // holds after the round trip.
    text.SetBold(0, 4, true);
    // Applies to both paragraphs: paragraph 1 comes back with alignment 2.
    text.SetAlignment(2);
    QTextDocument document;
    text.ToDocument(document);
    const StyledText back = StyledText::FromDocument(document);
    QCOMPARE(back.Text(), QStringLiteral("Bold start plain\nsecond line"));
    QVERIFY(back.Run(0).bold);
    QCOMPARE(back.Run(0).text, QStringLiteral("Bold"));
    QCOMPARE(back.Run(0).size, 12);
    QVERIFY(!back.Run(1).bold);
    QCOMPARE(back.ParagraphCount(), 2);
    QCOMPARE(back.Paragraph(1).alignment, 2);
    // 17 is the index after "Bold start plain" and the line ending: 11 + 5 + 1.
    QCOMPARE(back.Paragraph(1).start, 17);
}

void TestStyledText::drawStringPlacement_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("expectedOffset"); // -1000: right aligned, -2000: centred
    QTest::newRow("left") << 0 << 1;
    // Alignment 10 places the text as left alignment does, at x + 1.
    QTest::newRow("single line") << 10 << 1;
    QTest::newRow("right") << -1 << -1000;
    QTest::newRow("centre") << 1 << -2000;
}

void TestStyledText::drawStringPlacement()
{
    QFETCH(int, alignment);
    QFETCH(int, expectedOffset);
    ProbeDevice device;
    QPainter p(&device);
    p.setFont(GraphicsUtils::MakeFont(kTestFont, 12));
    // The box is at x 100, y 40, 80 wide and 15 high.
    GraphicsUtils::DrawString(&p, QStringLiteral("12.50"), 100, 40, 80, 15, alignment);
    p.end();
    QCOMPARE(device.engine.strings(), QStringList{QStringLiteral("12.50")});
    const double w = widthOf(QStringLiteral("12.50"));
    // Left gives 101; right gives int(180 - w - 1), so w = 30.4 gives 148; centre gives int(140 -
    // w / 2), so 124.
    double expected = 100 + expectedOffset;
    if (expectedOffset == -1000)
        expected = int(100 + 80 - w - 1);
    else if (expectedOffset == -2000)
        expected = int(100 + 80 / 2.0 - w / 2);
    QCOMPARE(device.engine.texts[0].at.x(), expected);
    // Every alignment draws at the box's top, y 40.
    QCOMPARE(device.engine.texts[0].at.y(), 40.0);
}

void TestStyledText::drawStringSingleLineShortened()
{
    ProbeDevice device;
    QPainter p(&device);
    p.setFont(GraphicsUtils::MakeFont(kTestFont, 12));
    // Wide enough: the line break shows as a blank, on one line.
    GraphicsUtils::DrawString(&p, QStringLiteral("Due 3 May\nleave at door"), 0, 20, 400, 15, 10);
    QCOMPARE(device.engine.strings(), QStringList{QStringLiteral("Due 3 May leave at door")});

    // Too narrow: cut with "..." so that it fits.
    device.engine.texts.clear();
    // The width ends inside "leave", so the joined line cannot fit.
    const int width = int(widthOf(QStringLiteral("Due 3 May lea")));
    GraphicsUtils::DrawString(&p, QStringLiteral("Due 3 May\nleave at door"), 0, 20, width, 15, 10);
    p.end();
    QCOMPARE(device.engine.strings().size(), 1);
    const QString shown = device.engine.strings().first();
    // Only the start and the dots are checked, so the exact place of the cut is left free.
    QVERIFY2(shown.endsWith(QLatin1String("...")), qPrintable(shown));
    QVERIFY(shown.startsWith(QLatin1String("Due")));
    // The shortened text, dots included, must fit the width.
    QVERIFY(widthOf(shown) <= width);
}

void TestStyledText::drawStringWrapsWords()
{
    ProbeDevice device;
    QPainter p(&device);
    p.setFont(GraphicsUtils::MakeFont(kTestFont, 12));
    const int th = GraphicsUtils::TextHeight(&p);
    // 3 pixels more than "alpha beta" holds those two words but not "gamma" as well.
    const int width = int(widthOf(QStringLiteral("alpha beta"))) + 3;
    GraphicsUtils::DrawString(&p, QStringLiteral("alpha beta gamma"), 0, 20, width, 3 * th, 0);
    p.end();
    QCOMPARE(device.engine.strings(),
             (QStringList{QStringLiteral("alpha beta"), QStringLiteral("gamma")}));
    // Wrapped lines step down by TextHeight of the painter's font.
    QCOMPARE(device.engine.texts[1].at.y() - device.engine.texts[0].at.y(), double(th));
}

void TestStyledText::dashedLines()
{
    ProbeDevice device;
    QPainter p(&device);
    // A horizontal line from x 0 to 10 with 1 and 1 as its last sizes gives 1 by 1 squares every 2
    // pixels, both ends included: 6 squares.
    GraphicsUtils::DrawDashedLine(&p, 0, 0, 10, 0, 1, 1, Qt::black);
    QVector<double> xs;
    for (const QRectF& r : device.engine.rects)
        xs << r.x();
    QCOMPARE(xs, (QVector<double>{0, 2, 4, 6, 8, 10}));
    for (const QRectF& r : device.engine.rects)
        QCOMPARE(r.size(), QSizeF(1, 1));

    device.engine.rects.clear();
    GraphicsUtils::DrawDashedLine(&p, 0, 0, 10, 10, 1, 1, Qt::black);
    // A diagonal line draws no squares.
    QVERIFY(device.engine.rects.isEmpty());

    GraphicsUtils::DrawDashedLine(&p, 5, 0, 5, 9, 2, 3, Qt::black);
    p.end();
    QCOMPARE(device.engine.rects.size(), 3); // y = 0, 4, 8
    // On this vertical line with sizes 2 and 3 the squares step 4 apart and are 3 wide and 2 high,
    // the last at y 8.
    QCOMPARE(device.engine.rects[2], QRectF(5, 8, 3, 2));

    auto group = GraphicsUtils::MakeDashedLine(0, 0, 10, 0, 1, 1, Qt::black);
    QCOMPARE(group->Count(), 6);
    // The last square starts at x 10 and is 1 wide, so the bounds reach 11.
    QCOMPARE(group->Bounds(), QRectF(0, 0, 11, 1));
    // A line going 3 across and 4 down gives no shapes either.
    QCOMPARE(GraphicsUtils::MakeDashedLine(0, 0, 3, 4, 1, 1, Qt::black)->Count(), 0);
}

void TestStyledText::logoFitsTheSmallerSide()
{
    GuaranteeBadge logo;
    auto built = logo.BuildLogo();
    // Eight shapes in a 500 by 500 design space.
    QCOMPARE(built->Count(), 8);
    QCOMPARE(built->Bounds(), QRectF(0, 0, 500, 500)); // the outer frame encloses everything

    // A 100 by 80 box: the smaller side, 80, sets the size, so the ink should span about 0 to 79
    // both ways.
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        logo.Draw(p, 0, 0, 100, 80);
    }
    // Saved for inspection only; nothing reads it back.
    image.save(QDir(testOutputDir()).filePath(QStringLiteral("logo-100x80.png")));
    const QRect bounds = darkBounds(image);
    // The limits allow a pixel of antialiasing at each edge.
    QVERIFY2(bounds.left() <= 1 && bounds.top() <= 1, qPrintable(QString::number(bounds.left())));
    QVERIFY2(bounds.right() >= 78 && bounds.right() <= 80, qPrintable(QString::number(bounds.right())));
    QVERIFY(bounds.bottom() >= 78 && bounds.bottom() <= 80);

    VectorPicture picture;
    picture.Width = 600;
    picture.Height = 800;
    logo.AddTo(picture, 30, 40, 100, 80);
    QCOMPARE(picture.Objects.Count(), 1);
    auto* placed = static_cast<ShapeGroup*>(picture.Objects.Item(0));
    // 0.16 is 80 / 500, the smaller side over the design size.
    QCOMPARE(placed->Scale, 0.16);
    QCOMPARE(placed->X, 30.0);
    QCOMPARE(placed->Y, 40.0);
    // The scaled 500 design fills 80 by 80 from the given origin.
    QCOMPARE(placed->Bounds(), QRectF(30, 40, 80, 80));

    // Width and height 0 mean the whole picture.
    logo.AddTo(picture, 0, 0, 0, 0);
    // The 600 by 800 picture's smaller side is its width, so the scale is 600 / 500 = 1.2.
    QCOMPARE(static_cast<ShapeGroup*>(picture.Objects.Item(1))->Scale, 600 / 500.0);
}

QTEST_MAIN(TestStyledText)
#include "tst_styledtext.moc"
