#pragma once

#include <QWidget>

class QPainter;
struct VectorPicture;

// A page element of a printed form that renders itself: the report page
// hands it the printer painter (raster printing) or the page's vector picture
// (vector printing), with its rectangle in page pixels.
class ccCustomCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit ccCustomCanvas(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual void Print(QPainter* g, int left, int top, int width, int height)
    {
        Q_UNUSED(g) Q_UNUSED(left) Q_UNUSED(top) Q_UNUSED(width) Q_UNUSED(height)
    }
    virtual void AddTo(VectorPicture& picture, int left, int top, int width, int height)
    {
        Q_UNUSED(picture) Q_UNUSED(left) Q_UNUSED(top) Q_UNUSED(width) Q_UNUSED(height)
    }
};
