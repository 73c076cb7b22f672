/*
 * Paints a fixed sketch of the foot of a printed invoice, with every shape given in page
 * coordinates. kArea is the strip of the page shown, and sizeHint reports its size. paintEvent
 * maps that strip into the widget with one uniform scale, centred, so the constants can be used as
 * they stand. The GuaranteeLogo child is hidden and serves only for its Print drawing.
 */
#include "settings/InvoiceNotePicture.h"

#include "reports/GuaranteeLogo.h"

#include <QPainter>

namespace {

// The part of the printed page that is drawn, in page pixels.
const QRectF kArea(0, 585, 574, 235);
// Where the printed form puts its parts.
const QRect kLogo(12, 711, 100, 100);
const QRect kNote(120, 711, 230, 100);
const QRect kRepDetails(359, 711, 203, 99);

} // namespace

InvoiceNotePicture::InvoiceNotePicture(QWidget* parent) : QWidget(parent), m_Logo(new GuaranteeLogo(this))
{
    m_Logo->hide(); // only its drawing is used
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize InvoiceNotePicture::sizeHint() const
{
    // 574 by 235.
    return kArea.size().toSize();
}

QSize InvoiceNotePicture::minimumSizeHint() const
{
    // 574 × 235 divided by 2.5 rounds to 230 by 94.
    return (kArea.size() / 2.5).toSize();
}

void InvoiceNotePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Example: a 287 × 235 widget gives scale = min(0.5, 1.0) = 0.5, so the sketch is 287 × 117.5
    // and is centred with 58.75 above and below.
    const double scale = qMin(width() / kArea.width(), height() / kArea.height());
    painter.translate((width() - kArea.width() * scale) / 2, (height() - kArea.height() * scale) / 2);
    painter.scale(scale, scale);
    // Moving kArea's top-left (0, 585) to the origin lets every shape below be drawn at its page
    // position.
    painter.translate(-kArea.topLeft());

    const QColor ink(90, 90, 90);
    const QColor faint(170, 170, 170);
    painter.fillRect(kArea, Qt::white);
    painter.setPen(QPen(faint, 1));
    // Half a pixel in on each side keeps the 1-pixel border inside the area.
    painter.drawRect(kArea.adjusted(0.5, 0.5, -0.5, -0.5));

    // The foot of the item table, the charge and the amount due.
    painter.setPen(QPen(faint, 1));
    for (int y = 590; y <= 600; y += 10)
        painter.drawLine(12, y, 562, y);
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(ink);
    painter.drawRect(494, 606, 68, 22);
    painter.drawRect(494, 632, 68, 22);
    painter.drawText(QRect(300, 606, 188, 22), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Order Processing Charge"));
    painter.drawText(QRect(300, 632, 188, 22), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Amount due on delivery"));
    painter.setPen(faint);
    for (int y = 660; y <= 690; y += 10)
        painter.drawLine(12, y, 330, y);

    // The logo draws through this painter, so it takes the same scale and offset as the rest.
    m_Logo->Print(&painter, kLogo.left(), kLogo.top(), kLogo.width(), kLogo.height());

    // The note's place, marked.
    painter.setPen(QPen(QColor(200, 120, 0), 2, Qt::DashLine));
    painter.setBrush(QColor(255, 236, 150));
    painter.drawRect(kNote);
    QFont bold = font();
    bold.setPixelSize(16);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(QColor(120, 70, 0));
    painter.drawText(kNote, Qt::AlignCenter, QStringLiteral("Invoice note"));

    painter.setFont(small);
    painter.setPen(ink);
    // Placeholder lines for the representative's details, stacked and aligned right at the top of
    // their box.
    painter.drawText(kRepDetails, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Your name\nYour address\nSuburb State Postcode\nPhone 1\nPhone 2\neMail"));
}
