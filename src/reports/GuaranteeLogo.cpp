#include "reports/GuaranteeLogo.h"

#include "reports/ShapeGroup.h"

#include <QPaintEvent>
#include <QPainter>

GuaranteeLogo::GuaranteeLogo(QWidget* parent) : ccCustomCanvas(parent) {}

void GuaranteeLogo::Print(QPainter* g, int left, int top, int width, int height)
{
    if (!g || !g->device())
        return;
    if (width == 0)
        width = g->device()->width();
    if (height == 0)
        height = g->device()->height();
    auto logo = BuildLogo();
    logo->Scale = LogoScale(width, height);
    logo->X = 0;
    logo->Y = 0;
    g->save();
    g->translate(left, top);
    logo->Paint(*g);
    g->restore();
}

void GuaranteeLogo::AddTo(VectorPicture& picture, int left, int top, int width, int height)
{
    GuaranteeBadge::AddTo(picture, left, top, width, height);
}

void GuaranteeLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    Print(&p, 0, 0, 0, 0);
}
