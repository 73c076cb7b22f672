#pragma once

#include <QColor>
#include <memory>

class QPainter;
class ShapeGroup;
struct VectorPicture;

// The satisfaction-guaranteed badge of the printed customer forms: a vector
// drawing in a 500 × 500 design space, scaled to a square of the element's
// smaller side at its top-left corner. Widget-free, so that a form drawn
// without its on-screen design carries the same badge.
class GuaranteeBadge
{
public:
    // The whole logo as a group in design space.
    std::unique_ptr<ShapeGroup> BuildLogo() const;
    void DrawOuterRect(ShapeGroup& group) const;
    void Draw100pc(ShapeGroup& group) const;
    void DrawGuaranteeRect(ShapeGroup& group) const;
    void DrawGuarantee(ShapeGroup& group) const;
    void DrawInfoLine1(ShapeGroup& group) const;
    void DrawInfoLine2(ShapeGroup& group) const;
    void DrawInfoLine3(ShapeGroup& group) const;
    void DrawInfoLine4(ShapeGroup& group) const;

    // Draws the logo in the given rectangle of the painter's device (0
    // means the whole device).
    void Draw(QPainter& painter, int left, int top, int width, int height) const;

    // Appends the logo to a vector picture in the given rectangle (0 means
    // the whole picture).
    void AddTo(VectorPicture& picture, int left, int top, int width, int height) const;

    // The logo's scale for an element of this size (0 means the whole surface).
    static double LogoScale(int width, int height);

    QColor fColour = QColor(0, 0, 0);       // lines and text
    QColor bColour = QColor(255, 255, 255); // filled areas
};
