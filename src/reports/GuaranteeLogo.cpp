/*
 * Shows the guarantee badge on an on-screen form design: painting the widget draws it antialiased
 * over the whole widget through Print, and vector output is passed on to GuaranteeBadge.
 */
#include "reports/GuaranteeLogo.h"

#include <QPaintEvent>
#include <QPainter>

GuaranteeLogo::GuaranteeLogo(QWidget* parent) : ccCustomCanvas(parent) {}

void GuaranteeLogo::Print(QPainter* g, int left, int top, int width, int height)
{
    // A null painter draws nothing.
    if (g)
        Draw(*g, left, top, width, height);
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
