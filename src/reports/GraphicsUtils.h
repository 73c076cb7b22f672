#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QRect;
class ShapeGroup;

// A rectangle passed by value: Top, Left, Width, Height in pixels.
struct myRect
{
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
};

// Drawing helpers shared by the report page, the printable grid and the
// styled-text layout. Sizes of fonts are points, drawn as pixels of a 72-dpi
// page; painters that print scale their coordinates accordingly.
namespace GraphicsUtils {

// The font for a family name, size in points and style. "Palatino" falls
// back to TeX Gyre Pagella, a free face of the same design, when it is missing.
QFont MakeFont(const QString& family, int size, bool bold = false, bool italic = false,
               bool underline = false);
// The family actually used for a requested name.
QString ResolveFamily(const QString& family);

// Line height of the font in pixels.
int FontPixelHeight(const QString& family, int size);
// The point size that gives that line height on paper.
int FontPointHeight(const QString& family, int size);
int GetPlatformFontSize(int size);

// Height of one line of the painter's current font.
int TextHeight(const QPainter* painter);
double StringWidth(const QPainter* painter, const QString& text);

// Outlines the rectangle with lines `pen` pixels wide drawn inside it.
void FrameRect(QPainter* g, const QRect& rect, int pen, const QColor& color);

// The largest factor that fits the whole source rectangle inside the target.
double ScaleRectToRectFactor(const myRect& source, const myRect& target);

// Dashed horizontal or vertical lines made of filled rectangles, dash long,
// thickness wide, one dash length apart. Other lines draw nothing.
void DrawDashedLine(QPainter* g, int x1, int y1, int x2, int y2, int dash, int thickness,
                    const QColor& color);
std::unique_ptr<ShapeGroup> MakeDashedLine(int x1, int y1, int x2, int y2, int dash, int thickness,
                                           const QColor& color);

// The lines of a cell text in the font: wrapped at blanks into the width (a
// word wider than the cell broken by characters), a text longer than about
// the lines the height holds shortened. Alignment: 0 left, 1 centre, -1 right,
// 10 single line (left aligned, line breaks shown as blanks, cut with "...").
QStringList WrapLines(const QFont& font, const QString& text, int width, int height, int alignment);
// How many lines the whole text takes when wrapped into the width.
int WrappedLineCount(const QFont& font, const QString& text, int width, int alignment);

// Cell text: the lines of WrapLines in the painter's font, one line height
// apart; y is the baseline of the first line.
void DrawString(QPainter* g, const QString& text, int x, int y, int width, int height,
                int alignment);

} // namespace GraphicsUtils
