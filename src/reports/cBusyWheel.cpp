/*
 * Paints eight spokes round the widget's centre, the spoke of the current step opaque and each
 * later one fainter. Spin advances the step and repaints at once when the wheel is shown.
 */
#include "reports/cBusyWheel.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kSpokes = 8;
}

cBusyWheel::cBusyWheel(QWidget* parent) : QWidget(parent)
{
    setFixedSize(16, 16);
    hide();
}

void cBusyWheel::Spin()
{
    m_Step = (m_Step + 1) % kSpokes;
    // repaint paints immediately instead of waiting for the event loop, which may be busy with the
    // work that calls Spin.
    if (isVisible())
        repaint();
}

void cBusyWheel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0 - 1;
    const double inner = outer / 2.0;
    const QColor ink = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke of the current step is darkest, the ones behind it fade.
        QColor colour = ink;
        // With m_Step 2, spoke 2 gets alpha 1, spoke 3 gets 7/8, and so on round to spoke 1, which
        // gets 1/8.
        colour.setAlphaF(1.0 - ((i - m_Step + kSpokes) % kSpokes) / double(kSpokes));
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
        const double angle = -2 * M_PI * i / kSpokes;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(centre + direction * inner, centre + direction * outer);
    }
}
