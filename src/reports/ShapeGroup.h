#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

// A small vector-picture model for printed forms: shapes with fill and border
// colours, opacities in per cent and border widths, collected in groups that
// have a position and a scale. A group is replayed on any painter (printer,
// PDF, image) with the painter's own transformation, so a whole sheet can be
// laid out in page pixels and then scaled onto the paper in one step.
//
// Rectangle-like shapes are positioned by their centre, text by the
// horizontal centre of its baseline, as the page layout code expects.

struct ShapeStyle
{
    QColor fillColor = QColor(255, 255, 255);
    double fill = 0;   // fill opacity, per cent
    QColor borderColor = QColor(0, 0, 0);
    double border = 100; // border opacity, per cent
    double borderWidth = 1;

    // Filled and outlined at full opacity; a border width of 0 draws no outline.
    static ShapeStyle Solid(const QColor& fill, const QColor& border, double borderWidth)
    {
        return ShapeStyle{fill, 100, border, 100, borderWidth};
    }
};

class Shape2D
{
public:
    virtual ~Shape2D() = default;
    virtual void Paint(QPainter& painter) const = 0;
    // Bounds in the coordinates of the enclosing group.
    virtual QRectF Bounds() const = 0;
};

class RectShape : public Shape2D
{
public:
    RectShape(double centreX, double centreY, double width, double height, ShapeStyle style = {});
    void Paint(QPainter& painter) const override;
    QRectF Bounds() const override;

    double X, Y, Width, Height;
    ShapeStyle Style;
};

class RoundRectShape : public RectShape
{
public:
    RoundRectShape(double centreX, double centreY, double width, double height, double cornerWidth,
                   double cornerHeight, ShapeStyle style = {});
    void Paint(QPainter& painter) const override;

    double CornerWidth, CornerHeight;
};

class OvalShape : public RectShape
{
public:
    using RectShape::RectShape;
    void Paint(QPainter& painter) const override;
};

class LineShape : public Shape2D
{
public:
    LineShape(double x1, double y1, double x2, double y2, double width, const QColor& color);
    void Paint(QPainter& painter) const override;
    QRectF Bounds() const override;

    double X1, Y1, X2, Y2, BorderWidth;
    QColor Color;
    bool SquareCap = false; // extends the line by half its width at both ends
};

class TextShape : public Shape2D
{
public:
    TextShape() = default;
    void Paint(QPainter& painter) const override;
    QRectF Bounds() const override;
    double TextWidth() const;

    QString Text;
    QString TextFont;
    int TextSize = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor FillColor = QColor(0, 0, 0);
    double Fill = 100;
    double X = 0; // horizontal centre of the baseline
    double Y = 0; // baseline
};

class PixmapShape : public Shape2D
{
public:
    PixmapShape(const QImage& image, double centreX, double centreY, double width, double height);
    void Paint(QPainter& painter) const override;
    QRectF Bounds() const override;

    QImage Image;
    double X, Y, Width, Height;
};

class ShapeGroup : public Shape2D
{
public:
    ShapeGroup() = default;
    ShapeGroup(const ShapeGroup&) = delete;
    ShapeGroup& operator=(const ShapeGroup&) = delete;
    ShapeGroup(ShapeGroup&&) = default;
    ShapeGroup& operator=(ShapeGroup&&) = default;

    void Paint(QPainter& painter) const override;
    QRectF Bounds() const override;

    Shape2D* Append(std::unique_ptr<Shape2D> shape);
    int Count() const { return int(m_Shapes.size()); }
    Shape2D* Item(int index) const { return m_Shapes[size_t(index)].get(); }
    void Clear() { m_Shapes.clear(); }

    double X = 0;     // position of the group's origin
    double Y = 0;
    double Scale = 1; // around the group's origin

private:
    std::vector<std::unique_ptr<Shape2D>> m_Shapes;
};

// The page-sized vector picture of the report page: one shape group.
struct VectorPicture
{
    int Width = 0;
    int Height = 0;
    ShapeGroup Objects;
};
