/*
 * Prints a form laid out as child widgets of this page, either straight onto a painter (raster) or
 * as shapes of a VectorPicture that is then painted scaled into the printable area. ReportPrint
 * picks the mode and computes TargetScale from the page to the printable rectangle. It then walks
 * PageElements and sends each widget, by type, to a Draw method. In raster mode, positions, sizes,
 * fonts and pens are scaled before drawing. In vector mode they stay in page pixels and the
 * picture's group carries the scale. Every Draw method branches on DrawVector and writes to
 * ReportPicture or ReportGraphics, which ReportPrint sets before the walk.
 */
#include "reports/ccReportPage.h"

#include "data/funcs.h"
#include "reports/GraphicsUtils.h"
#include "reports/ReportControls.h"
#include "reports/ReportPageSetup.h"
#include "reports/StyledText.h"
#include "reports/StyledTextDrawing.h"
#include "reports/ccCustomCanvas.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <cmath>

namespace {

// Widgets whose children stand on the page as elements of their own.
bool isContainer(const QWidget* w)
{
    // Plain QWidget and QFrame are matched by exact class, so their subclasses are not containers;
    // any QGroupBox, subclass or not, is.
    return qobject_cast<const QGroupBox*>(w) != nullptr
           || w->metaObject() == &QWidget::staticMetaObject
           || w->metaObject() == &QFrame::staticMetaObject;
}

bool isPrintable(const QWidget* w)
{
    // Hidden widgets, separate windows and Qt's internal children (names starting with qt_) are
    // left off the page.
    return !w->isHidden() && !w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_"));
}

int alignmentCode(Qt::Alignment alignment)
{
    // Gives 1 for left, 2 for centre and 3 for right. Centre is tested first, so it wins over
    // right, and anything else counts as left.
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return 3;
    return 1;
}

// A line with both end pixels included, `pen` pixels thick.
void rasterLine(QPainter* g, int x1, int y1, int x2, int y2, int pen, const QColor& colour)
{
    // A pen of 0 draws nothing, which is how rasterPen drops borders thinner than one page pixel.
    if (pen <= 0)
        return;
    if (y1 == y2) {
        // Straight lines are filled rectangles so both end pixels are covered: x 10 to 20 with pen
        // 2 fills 11 by 2 pixels.
        g->fillRect(QRect(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, pen), colour);
    } else if (x1 == x2) {
        g->fillRect(QRect(x1, std::min(y1, y2), pen, std::abs(y2 - y1) + 1), colour);
    } else {
        g->save();
        QPen p(colour, pen);
        p.setCapStyle(Qt::SquareCap);
        g->setPen(p);
        // The half-pixel offsets put the stroke on pixel centres, and the square cap extends it
        // past both ends to cover the end pixels.
        g->drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
        g->restore();
    }
}

QString labelText(const QLabel* label)
{
    // An AutoText label counts as rich when Qt::mightBeRichText says so. Rich text prints as its
    // plain text, without its formatting.
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
}

} // namespace

ccReportPage::ccReportPage(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void ccReportPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 255));
    p.setPen(QColor(160, 160, 160));
    // Shrinking by one keeps the grey border's right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QList<QWidget*> ccReportPage::PageElements() const
{
    QList<QWidget*> elements;
    // Lists direct children in child order, each container followed by its own printable direct
    // children. Deeper descendants are not listed.
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !isPrintable(w))
            continue;
        elements.append(w);
        // Containers are listed themselves too. A nested report page is listed, but its children
        // are not.
        if (!isContainer(w) || qobject_cast<ccReportPage*>(w))
            continue;
        for (QObject* inner : w->children()) {
            auto* child = qobject_cast<QWidget*>(inner);
            if (child && isPrintable(child))
                elements.append(child);
        }
    }
    return elements;
}

void ccReportPage::ReportPrint(QPainter* g, const ReportPageSetup* setup, bool drawVector,
                               bool boldFirstRow)
{
    if (!g || !setup || !g->device())
        return;
    // The painter's device is the printer: its size is the printable area.
    ReportPrint(g, QRect(0, 0, g->device()->width(), g->device()->height()), drawVector,
                boldFirstRow);
}

void ccReportPage::ReportPrint(QPainter* g, const QRect& printable, bool drawVector,
                               bool boldFirstRow)
{
    if (!g)
        return;
    // The mode and the drawing target are set before the walk, because every Draw method reads
    // them.
    DrawVector = drawVector;
    if (DrawVector) {
        ReportPicture = std::make_unique<VectorPicture>();
        // The picture takes the page's own size, and element coordinates go into it unscaled.
        ReportPicture->Width = width();
        ReportPicture->Height = height();
    } else {
        ReportGraphics = g;
    }
    // myRect takes top, left, width and height, in that order.
    const myRect page{y(), x(), width(), height()};
    const myRect target{printable.top(), printable.left(), printable.width(), printable.height()};
    TargetScale = GraphicsUtils::ScaleRectToRectFactor(page, target);

    for (QWidget* element : PageElements()) {
        // Positions are mapped to this page, so elements inside a container get page coordinates.
        const QPoint at = element->mapTo(this, QPoint(0, 0));
        int top = at.y();
        int left = at.x();
        int w = element->width();
        int h = element->height();
        if (!DrawVector) {
            // Each value is scaled and truncated on its own. At scale 4.17, left 10 and width 10
            // both give 41, so the right edge lands at 82, not int(20 × 4.17) = 83.
            top = int(top * TargetScale);
            left = int(left * TargetScale);
            w = int(w * TargetScale);
            h = int(h * TargetScale);
        }
        // Nested report pages print nothing, and PageElements leaves out their children.
        if (qobject_cast<ccReportPage*>(element))
            continue;
        if (auto* custom = qobject_cast<ccCustomCanvas*>(element)) {
            if (DrawVector)
                custom->AddTo(*ReportPicture, left, top, w, h);
            else
                custom->Print(ReportGraphics, left, top, w, h);
        } else if (auto* label = qobject_cast<QLabel*>(element)) {
            DrawStaticText(label, top, left, w, h);
        } else if (qobject_cast<QLineEdit*>(element) || qobject_cast<QTextEdit*>(element)
                   || qobject_cast<QPlainTextEdit*>(element)) {
            DrawEditField(element, top, left, w, h);
        } else if (auto* list = qobject_cast<ReportListBox*>(element)) {
            DrawListBox(list, top, left, w, h, boldFirstRow);
        } else if (auto* line = qobject_cast<ReportLine*>(element)) {
            DrawLine(line, top, left, w, h);
        } else if (auto* rect = qobject_cast<ReportRectangle*>(element)) {
            DrawRectangle(rect, top, left, w, h);
        } else if (auto* round = qobject_cast<ReportRoundRectangle*>(element)) {
            DrawRoundRectangle(round, top, left, w, h);
        } else if (auto* oval = qobject_cast<ReportOval*>(element)) {
            DrawOval(oval, top, left, w, h);
        } else {
            // Any other widget, containers included, prints as a picture of its own painting.
            DrawRectControl(element, top, left, w, h);
        }
    }

    if (DrawVector) {
        ShapeGroup& objects = ReportPicture->Objects;
        // The picture is centred in the printable area by half the gap on each side. A page 600
        // wide at scale 4 in a printable width of 3000 starts 300 pixels in.
        objects.X = printable.left() + std::abs(width() * TargetScale - printable.width()) / 2;
        objects.Y = printable.top() + std::abs(height() * TargetScale - printable.height()) / 2;
        objects.Scale = TargetScale;
        // save and restore keep any settings Paint changes off the caller's painter.
        g->save();
        objects.Paint(*g);
        g->restore();
    } else {
        // The borrowed painter is forgotten after printing. ReportPicture stays until the next
        // vector print replaces it.
        ReportGraphics = nullptr;
    }
}

int ccReportPage::rasterPen(double borderWidth) const
{
    // Borders under one page pixel are not drawn; others get at least one printer pixel. At scale
    // 4.17, width 1 gives 4 and width 0.5 gives 0.
    if (borderWidth < 1)
        return 0;
    return std::max(1, int(borderWidth * TargetScale));
}

void ccReportPage::drawStyled(const StyledText& text, int x, int y, int width, int height)
{
    if (DrawVector) {
        // Text that does not fit the box is dropped in both modes.
        StyledText overflow;
        ReportPicture->Objects.Append(
            StyledTextDrawing::MakeStyledText(nullptr, text, x, y, width, height, overflow));
    } else {
        StyledTextDrawing::DrawStyledText(ReportGraphics, text, x, y, width, height);
    }
}

void ccReportPage::DisplayText(const QString& text, int x, int y, int width, int height,
                               int alignment, bool bold, bool italic, bool underline,
                               const QString& font, int size, const QColor& colour)
{
    if (text.isEmpty())
        return;
    // Raster sizes are scaled and raised by one before truncating, so size 10 at scale 4.17 gives
    // int(42.7) = 42. Vector sizes stay in page units and scale with the group.
    const int drawnSize = DrawVector ? size : int(size * TargetScale + 1);
    StyledText styled =
        StyledText::Plain(text, font, drawnSize, bold, italic, underline, colour, alignment);
    drawStyled(styled, x, y, width, height);
}

void ccReportPage::DrawStaticText(QLabel* element, int top, int left, int width, int height)
{
    const QFont f = element->font();
    const Qt::Alignment a = element->alignment();
    // Gives 0 for left, 1 for centre and 2 for right; the +1 below turns these into
    // alignmentCode's 1, 2 and 3.
    const int alignment = (a & Qt::AlignHCenter)                           ? 1
                          : (a & (Qt::AlignRight | Qt::AlignTrailing)) ? 2
                                                                           : 0;
    DisplayText(labelText(element), left, top, width, height, alignment + 1, f.bold(), f.italic(),
                f.underline(), f.family(), ReportLayout::FontSize(f),
                element->palette().color(element->foregroundRole()));
}

void ccReportPage::DrawEditField(QWidget* element, int top, int left, int width, int height)
{
    QString text;
    bool styled = false;
    bool multiline = false;
    bool border = false;
    int alignment = 0;
    StyledText styledText;
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        text = line->text();
        border = line->hasFrame();
        alignment = alignmentCode(line->alignment());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(element)) {
        text = plain->toPlainText();
        multiline = true;
        border = plain->frameShape() != QFrame::NoFrame;
        alignment = alignmentCode(plain->document()->defaultTextOption().alignment());
    } else if (auto* rich = qobject_cast<QTextEdit*>(element)) {
        text = rich->toPlainText();
        multiline = true;
        // Runs keep their own styles only when the edit accepts rich text. Otherwise its plain
        // text prints in the widget's font and alignment.
        styled = rich->acceptRichText();
        border = rich->frameShape() != QFrame::NoFrame;
        if (styled)
            styledText = StyledText::FromDocument(*rich->document());
        else
            alignment = alignmentCode(rich->document()->defaultTextOption().alignment());
    }
    const QFont f = element->font();
    const QColor textColour = element->palette().color(QPalette::Text);
    const QColor background = element->palette().color(QPalette::Base);

    if (DrawVector) {
        ReportPicture->Objects.Append(
            std::make_unique<RectShape>(left + width / 2.0, top + height / 2.0, width, height,
                                        ShapeStyle::Solid(background, textColour, border ? 1 : 0)));
    } else {
        ReportGraphics->fillRect(QRect(left, top, width, height), background);
        if (border)
            GraphicsUtils::FrameRect(ReportGraphics, QRect(left, top, width, height), 1, textColour);
    }
    if (border) {
        // With a border, the text box moves in 2 pixels at the top-left and shrinks by 4 in raster
        // mode but by 3 in vector mode: a 100-wide field leaves 96 or 97.
        top += 2;
        left += 2;
        const int shrink = DrawVector ? 3 : 4;
        width -= shrink;
        height -= shrink;
    }

    // The background and the border print even when the field is empty.
    if (text.isEmpty())
        return;
    if (styled && multiline) {
        // The rich runs carry page sizes, so raster mode scales each run as DisplayText does, plus
        // one.
        if (!DrawVector)
            for (int i = 0; i < styledText.RunCount(); ++i)
                styledText.Run(i).size = int(styledText.Run(i).size * TargetScale + 1);
        drawStyled(styledText, left, top, width, height);
    } else {
        DisplayText(text, left, top, width, height, alignment, f.bold(), f.italic(), f.underline(),
                    f.family(), ReportLayout::FontSize(f), textColour);
    }
}

void ccReportPage::SetColumnWidths(ReportListBox* list)
{
    // Resolved once per list, from its declared widths, its width and its column count.
    // DrawListBox indexes the result by column.
    ColumnWidths =
        ReportLayout::ResolveColumnWidths(list->ColumnWidths(), list->width(), list->columnCount());
}

std::unique_ptr<LineShape> ccReportPage::MakeLineShape(double x1, double y1, double x2, double y2,
                                                       double width, const QColor& colour)
{
    QColor opaque = colour;
    // Alpha is forced to 255, so vector lines ignore any transparency in the colour.
    opaque.setAlpha(255);
    return std::make_unique<LineShape>(x1, y1, x2, y2, width, opaque);
}

void ccReportPage::rule(int x1, int y1, int x2, int y2, const QColor& colour)
{
    if (DrawVector) {
        // Centred on the pixels the raster rule fills.
        auto line = MakeLineShape(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5, 1, colour);
        // Square caps carry the stroke half a pixel past both ends, covering the end pixels as
        // rasterLine does.
        line->SquareCap = true;
        ReportPicture->Objects.Append(std::move(line));
    } else {
        rasterLine(ReportGraphics, x1, y1, x2, y2, 1, colour);
    }
}

void ccReportPage::dottedRule(int x1, int y1, int x2, int y2, const QColor& colour)
{
    if (DrawVector)
        ReportPicture->Objects.Append(GraphicsUtils::MakeDashedLine(x1, y1, x2, y2, 1, 1, colour));
    else
        GraphicsUtils::DrawDashedLine(ReportGraphics, x1, y1, x2, y2, 1, 1, colour);
}

void ccReportPage::DrawListBox(ReportListBox* element, int top, int left, int width, int height,
                               bool boldFirstRow)
{
    if (DrawVector) {
        ShapeStyle style; // outline only
        style.borderColor = ForegroundColour;
        ReportPicture->Objects.Append(std::make_unique<RectShape>(
            left + width / 2.0, top + height / 2.0, width, height, style));
    } else {
        // The raster frame is one pixel narrower than the vector outline.
        GraphicsUtils::FrameRect(ReportGraphics, QRect(left, top, width - 1, height), 1,
                                 ForegroundColour);
    }

    const QFont f = element->font();
    const QString font = f.family();
    const int size = ReportLayout::FontSize(f);
    int rowHeight = element->DefaultRowHeight();
    // -1 asks for the pixel height of the list's font.
    if (rowHeight == -1)
        rowHeight = GraphicsUtils::FontPixelHeight(font, size);
    if (!DrawVector)
        rowHeight = int(rowHeight * TargetScale);
    // A row height of zero would divide by zero when counting rows below.
    if (rowHeight <= 0)
        return;
    SetColumnWidths(element);

    const int columns = element->columnCount();
    const int rowCount = element->rowCount();
    // rows counts whole rows, and the loop makes one more pass for the partial row, which the
    // clamp at the end shortens. With height 100 and row height 30, the fourth pass is 100 - 90 -
    // 1 = 9 tall and ends at 99, inside the frame.
    const int rows = height / rowHeight;
    const int hStyle = element->GridLinesHorizontal;
    const int vStyle = element->GridLinesVertical;
    int rowTop = top;
    for (int i = 0; i <= rows; ++i) {
        const int rowBottom = rowTop + rowHeight;
        double xExact = left;
        int x = left;
        for (int j = 0; j < columns; ++j) {
            if (j > 0) {
                // Column edges build up in a double and are truncated per column, so scaled edges
                // do not drift. Widths 10 and 10 at 4.17 put column 2 at left+41 and column 3 at
                // left+83.
                xExact += DrawVector ? ColumnWidths[j - 1] : ColumnWidths[j - 1] * TargetScale;
                x = int(xExact);
            }
            const int w = DrawVector ? ColumnWidths[j] : int(ColumnWidths[j] * TargetScale);
            const bool last = j == columns - 1;

            // Rows past the list's data still get grid lines, so the lines fill the box.
            if (i < rowCount) {
                const QString cell = element->Cell(i, j);
                if (!cell.isEmpty()) {
                    int alignment = element->ColumnAlignment(j);
                    if (alignment == 4)
                        alignment = 3; // decimal: amounts line up on the right
                    // Cell text is inset 4 from the left and 2 from the top, is 6 narrower than
                    // the column and is set 3 sizes below the list's font; boldFirstRow makes row
                    // 0 bold.
                    DisplayText(funcs::Trim(cell), x + 4, rowTop + 2, w - 6, rowHeight, alignment,
                                f.bold() || (boldFirstRow && i == 0), f.italic(), f.underline(),
                                font, size - 3, ForegroundColour);
                }
            }

            const int r = x + w;
            // Styles 3, 2 and 4 draw a solid, dotted or doubled rule right of each column but the
            // last. Style 5 draws rules one pixel each side of the border (only the inner one at
            // the last column) and a background-coloured rule on it between them.
            switch (vStyle) {
            case 3:
                if (!last)
                    rule(r, rowTop, r, rowBottom, ForegroundColour);
                break;
            case 2:
                if (!last)
                    dottedRule(r, rowTop, r, rowBottom, ForegroundColour);
                break;
            case 4:
                if (!last) {
                    rule(r, rowTop, r, rowBottom, ForegroundColour);
                    rule(r + 1, rowTop, r + 1, rowBottom, ForegroundColour);
                }
                break;
            case 5:
                if (last) {
                    rule(r - 1, rowTop, r - 1, rowBottom, ForegroundColour);
                } else {
                    rule(r + 1, rowTop, r + 1, rowBottom, ForegroundColour);
                    rule(r - 1, rowTop, r - 1, rowBottom, ForegroundColour);
                }
                rule(r, rowTop + 1, r, rowBottom - 1, BackgroundColour);
                break;
            default:
                break;
            }

            // No horizontal rule follows the final pass, because the frame closes the bottom.
            if (i != rows) {
                const int y = rowBottom;
                switch (hStyle) {
                case 3:
                    // Rules run to r+1 so that each column's segment meets the next at the border.
                    rule(x, y, r + 1, y, ForegroundColour);
                    break;
                case 2:
                    dottedRule(x, y, r + 1, y, ForegroundColour);
                    break;
                case 4:
                    rule(x, y, r + 1, y, ForegroundColour);
                    rule(x, y + 1, r + 1, y + 1, ForegroundColour);
                    break;
                case 5: {
                    const int end = last ? r - 1 : r + 1;
                    rule(x, y, end, y, ForegroundColour);
                    rule(x, y - 2, end, y - 2, ForegroundColour);
                    rule(x + 1, y - 1, last ? r : r + 1, y - 1, BackgroundColour);
                    break;
                }
                default:
                    break;
                }
            }
        }
        if (rowBottom + rowHeight > top + height - 1)
            rowHeight = top + height - rowBottom - 1;
        rowTop = rowBottom;
    }
}

void ccReportPage::DrawLine(ReportLine* element, int, int, int, int)
{
    QWidget* parent = element->parentWidget();
    // End points are in the parent's coordinates and are mapped to the page when the line sits
    // inside a container.
    QPoint a(element->X1(), element->Y1());
    QPoint b(element->X2(), element->Y2());
    if (parent && parent != this) {
        a = parent->mapTo(this, a);
        b = parent->mapTo(this, b);
    }
    if (DrawVector) {
        ReportPicture->Objects.Append(
            MakeLineShape(a.x(), a.y(), b.x(), b.y(), element->BorderWidth, element->LineColor));
        return;
    }
    rasterLine(ReportGraphics, int(a.x() * TargetScale), int(a.y() * TargetScale),
               int(b.x() * TargetScale), int(b.y() * TargetScale), rasterPen(element->BorderWidth),
               element->LineColor);
}

namespace {

ShapeStyle filledStyle(const ReportShapeControl* element)
{
    return ShapeStyle::Solid(element->FillColor, element->BorderColor, element->BorderWidth);
}

// Raster rounded shapes: the outline `draw` makes of the rectangle is filled,
// then stroked with the pen inside the same rectangle.
template <typename Draw>
void fillThenFrame(QPainter* g, const ReportShapeControl* element, int pen, const QRectF& rect,
                   Draw draw)
{
    g->save();
    g->setRenderHint(QPainter::Antialiasing, true);
    g->setPen(Qt::NoPen);
    g->setBrush(element->FillColor);
    draw(g, rect);
    if (pen > 0) {
        g->setBrush(Qt::NoBrush);
        g->setPen(QPen(element->BorderColor, pen));
        // The stroke is moved in by half the pen so that it lies within the filled shape: pen 4 on
        // a 100-wide oval strokes a 96-wide one whose outer edge meets the fill.
        draw(g, rect.adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0));
    }
    g->restore();
}

} // namespace

void ccReportPage::DrawRectangle(ReportRectangle* element, int top, int left, int width, int height)
{
    if (DrawVector) {
        ReportPicture->Objects.Append(std::make_unique<RectShape>(
            left + width / 2.0, top + height / 2.0, width, height, filledStyle(element)));
        return;
    }
    // The fill covers the whole box, and the frame is drawn over it with the scaled pen.
    ReportGraphics->fillRect(QRect(left, top, width, height), element->FillColor);
    GraphicsUtils::FrameRect(ReportGraphics, QRect(left, top, width, height),
                             rasterPen(element->BorderWidth), element->BorderColor);
}

void ccReportPage::DrawRoundRectangle(ReportRoundRectangle* element, int top, int left, int width,
                                      int height)
{
    if (DrawVector) {
        ReportPicture->Objects.Append(std::make_unique<RoundRectShape>(
            left + width / 2.0, top + height / 2.0, width, height, element->OvalWidth,
            element->OvalHeight, filledStyle(element)));
        return;
    }
    // Corner radii are half the oval sizes, scaled to printer pixels, while the vector shape takes
    // the full oval sizes.
    const double cw = element->OvalWidth * TargetScale / 2;
    const double ch = element->OvalHeight * TargetScale / 2;
    fillThenFrame(ReportGraphics, element, rasterPen(element->BorderWidth),
                  QRectF(left, top, width, height),
                  [cw, ch](QPainter* g, const QRectF& r) { g->drawRoundedRect(r, cw, ch); });
}

void ccReportPage::DrawOval(ReportOval* element, int top, int left, int width, int height)
{
    if (DrawVector) {
        ReportPicture->Objects.Append(std::make_unique<OvalShape>(
            left + width / 2.0, top + height / 2.0, width, height, filledStyle(element)));
        return;
    }
    fillThenFrame(ReportGraphics, element, rasterPen(element->BorderWidth),
                  QRectF(left, top, width, height),
                  [](QPainter* g, const QRectF& r) { g->drawEllipse(r); });
}

void ccReportPage::DrawRectControl(QWidget* element, int top, int left, int width, int height)
{
    // A widget with no area prints nothing.
    if (element->width() <= 0 || element->height() <= 0)
        return;
    // The control's own drawing, without its children (they print as elements).
    QImage snapshot(element->size(), QImage::Format_ARGB32_Premultiplied);
    // The transparent fill lets only what the widget paints cover the page.
    snapshot.fill(Qt::transparent);
    // Empty render flags leave out the parents' background as well as the children.
    element->render(&snapshot, QPoint(), QRegion(), QWidget::RenderFlags());
    if (DrawVector) {
        // The snapshot has the widget's screen size and is stretched to the element's box.
        ReportPicture->Objects.Append(std::make_unique<PixmapShape>(
            snapshot, left + width / 2.0, top + height / 2.0, width, height));
        return;
    }
    ReportGraphics->save();
    // Smooth transformation softens the snapshot as it is scaled up to printer pixels.
    ReportGraphics->setRenderHint(QPainter::SmoothPixmapTransform, true);
    ReportGraphics->drawImage(QRect(left, top, width, height), snapshot);
    ReportGraphics->restore();
}
