#pragma once

#include "reports/ccCustomCanvas.h"

#include <QColor>
#include <memory>

class ShapeGroup;

// The satisfaction-guaranteed badge of the printed customer forms: a vector
// drawing in a 500 × 500 design space, scaled to a square of the element's
// smaller side at its top-left corner.
class GuaranteeLogo : public ccCustomCanvas
{
    Q_OBJECT
public:
    explicit GuaranteeLogo(QWidget* parent = nullptr);

    void Print(QPainter* g, int left, int top, int width, int height) override;
    void AddTo(VectorPicture& picture, int left, int top, int width, int height) override;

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

    // The logo's scale for an element of this size (0 means the whole surface).
    static double LogoScale(int width, int height);

    QColor fColour = QColor(0, 0, 0);       // lines and text
    QColor bColour = QColor(255, 255, 255); // filled areas

protected:
    void paintEvent(QPaintEvent* event) override;
};
