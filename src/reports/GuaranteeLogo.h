#pragma once

#include "reports/GuaranteeBadge.h"
#include "reports/ccCustomCanvas.h"

// The guarantee badge as an element of an on-screen form design.
class GuaranteeLogo : public ccCustomCanvas, public GuaranteeBadge
{
    Q_OBJECT
public:
    explicit GuaranteeLogo(QWidget* parent = nullptr);

    void Print(QPainter* g, int left, int top, int width, int height) override;
    void AddTo(VectorPicture& picture, int left, int top, int width, int height) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
