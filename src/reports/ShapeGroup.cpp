/*
 * Paints and measures the shapes declared in the header. Each shape draws around its own centre,
 * or between its end points for a line, with a pen and brush taken from its style, and reports its
 * bounding rectangle. A ShapeGroup owns its children and translates and scales the painter once.
 * It brackets each child with save/restore so a pen, brush or render hint set by one child does
 * not reach the next child or the caller. Group bounds are the union of the child bounds, mapped
 * through the same translation and scale.
 */
#include "reports/ShapeGroup.h"

#include "reports/GraphicsUtils.h"
#include "reports/StyledTextMetrics.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Multiplies the colour's existing alpha by the per-cent value clamped to 0..100, so 50 on an
// opaque colour gives alpha 0.5 and 150 acts as 100.
QColor withOpacity(QColor color, double percent)
{
    color.setAlphaF(float(color.alphaF() * std::clamp(percent, 0.0, 100.0) / 100.0));
    return color;
}

// Sets pen and brush for a shape: no pen without a visible border.
void applyStyle(QPainter& painter, const ShapeStyle& style)
{
    // A fill of 0 or less clears the brush, so a default ShapeStyle, whose fill is 0, draws an
    // outline only.
    if (style.fill > 0)
        painter.setBrush(withOpacity(style.fillColor, style.fill));
    else
        painter.setBrush(Qt::NoBrush);
    if (style.border > 0 && style.borderWidth > 0) {
        QPen pen(withOpacity(style.borderColor, style.border), style.borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
}

} // namespace

RectShape::RectShape(double centreX, double centreY, double width, double height, ShapeStyle style)
    : X(centreX), Y(centreY), Width(width), Height(height), Style(style)
{
}

QRectF RectShape::Bounds() const
{
    // The pen straddles the outline, so half its width lies outside: a 10×4 rectangle centred at
    // (0,0) with border width 2 reports (-6,-3) to (6,3).
    const double half = Style.border > 0 ? Style.borderWidth / 2 : 0;
    return QRectF(X - Width / 2, Y - Height / 2, Width, Height).adjusted(-half, -half, half, half);
}

void RectShape::Paint(QPainter& painter) const
{
    applyStyle(painter, Style);
    painter.drawRect(QRectF(X - Width / 2, Y - Height / 2, Width, Height));
}

RoundRectShape::RoundRectShape(double centreX, double centreY, double width, double height,
                               double cornerWidth, double cornerHeight, ShapeStyle style)
    : RectShape(centreX, centreY, width, height, style),
      CornerWidth(cornerWidth),
      CornerHeight(cornerHeight)
{
}

void RoundRectShape::Paint(QPainter& painter) const
{
    applyStyle(painter, Style);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The corner sizes are halved and passed as radii: a corner width of 8 gives an x radius of 4.
    painter.drawRoundedRect(QRectF(X - Width / 2, Y - Height / 2, Width, Height), CornerWidth / 2,
                            CornerHeight / 2);
}

void OvalShape::Paint(QPainter& painter) const
{
    applyStyle(painter, Style);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawEllipse(QRectF(X - Width / 2, Y - Height / 2, Width, Height));
}

LineShape::LineShape(double x1, double y1, double x2, double y2, double width, const QColor& color)
    : X1(x1), Y1(y1), X2(x2), Y2(y2), BorderWidth(width), Color(color)
{
}

void LineShape::Paint(QPainter& painter) const
{
    QPen pen(Color, BorderWidth);
    pen.setCapStyle(SquareCap ? Qt::SquareCap : Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(X1, Y1), QPointF(X2, Y2));
}

QRectF LineShape::Bounds() const
{
    // normalized() orders the corners when x2<x1 or y2<y1, and half the width pads every side: a
    // width-2 line from (10,0) to (0,0) reports (-1,-1) to (11,1).
    const double half = BorderWidth / 2;
    return QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized().adjusted(-half, -half, half, half);
}

double TextShape::TextWidth() const
{
    const QFont font = GraphicsUtils::MakeFont(TextFont, TextSize, Bold, Italic, Underline);
    return QFontMetricsF(font).horizontalAdvance(Text);
}

void TextShape::Paint(QPainter& painter) const
{
    const MeasuredStyle& style = MeasuredStyle::Of(TextFont, TextSize, Bold, Italic, Underline);
    painter.setFont(style.Font());
    painter.setPen(withOpacity(FillColor, Fill));
    style.Draw(painter, QPointF(X, Y), Text, MeasuredStyle::Anchor::Centre);
}

QRectF TextShape::Bounds() const
{
    const QFont font = GraphicsUtils::MakeFont(TextFont, TextSize, Bold, Italic, Underline);
    const QFontMetricsF fm(font);
    const double width = fm.horizontalAdvance(Text);
    // The box is centred on X and runs from the baseline minus the ascent down through the
    // descent: text 40 wide at (100,50), with ascent 10 and descent 3, gives (80,40) sized 40×13.
    return QRectF(X - width / 2, Y - fm.ascent(), width, fm.ascent() + fm.descent());
}

PixmapShape::PixmapShape(const QImage& image, double centreX, double centreY, double width,
                         double height)
    : Image(image), X(centreX), Y(centreY), Width(width), Height(height)
{
}

void PixmapShape::Paint(QPainter& painter) const
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(X - Width / 2, Y - Height / 2, Width, Height), Image);
}

QRectF PixmapShape::Bounds() const
{
    return QRectF(X - Width / 2, Y - Height / 2, Width, Height);
}

// The group takes ownership, and the returned pointer stays valid until Clear or the group's
// destruction.
Shape2D* ShapeGroup::Append(std::unique_ptr<Shape2D> shape)
{
    m_Shapes.push_back(std::move(shape));
    return m_Shapes.back().get();
}

void ShapeGroup::Paint(QPainter& painter) const
{
    // Translation is applied before scaling, so a child point p lands at X + Scale·p: with X 10
    // and Scale 2, a child at x=1 is drawn at 12.
    painter.save();
    painter.translate(X, Y);
    painter.scale(Scale, Scale);
    for (const auto& shape : m_Shapes) {
        painter.save();
        shape->Paint(painter);
        painter.restore();
    }
    painter.restore();
}

QRectF ShapeGroup::Bounds() const
{
    QRectF bounds;
    for (const auto& shape : m_Shapes)
        bounds = bounds.united(shape->Bounds());
    if (bounds.isNull())
        return {};
    // Maps child bounds the way Paint maps points: a child left edge of 5 with X 10 and Scale 2
    // becomes 20.
    return QRectF(X + bounds.left() * Scale, Y + bounds.top() * Scale, bounds.width() * Scale,
                  bounds.height() * Scale);
}
