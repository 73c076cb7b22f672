/*
 * A modal dialog shows a drawn logo on the left, with the program's name, purpose and version
 * stacked on the right, and a default OK button that closes it. The logo is not loaded from a
 * file: LogoPicture paints a rounded frame, an open brochure and the word KOVO into a pixmap of
 * any size, scaling every shape to the frame's width and height.
 */
#include "settings/wAboutBox.h"

#include "app/AppVersion.h"
#include "app/MenuBars.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

wAboutBox::wAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wAboutBox"));
    setWindowTitle(QStringLiteral("About Kovo Accounts"));
    setModal(true);

    Canvas1 = new QLabel(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // The label is fixed at the size the logo is drawn for.
    Canvas1->setPixmap(LogoPicture(QSize(96, 96)));
    Canvas1->setFixedSize(96, 96);

    auto* name = new QLabel(QStringLiteral("KOVO Accounts"), this);
    name->setObjectName(QStringLiteral("stName"));
    QFont nameFont = name->font();
    nameFont.setBold(true);
    // Half as large again as the label's own font, whatever that font is.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
    name->setFont(nameFont);

    auto* purpose = new QLabel(QStringLiteral("A useful tool to assist in selling KOVO products."), this);
    purpose->setObjectName(QStringLiteral("stPurpose"));
    purpose->setWordWrap(true);

    stVersion = new QLabel(AppVersion::CurrentLabel(), this);
    stVersion->setObjectName(QStringLiteral("stVersion"));
    stVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);

    PushButton1 = new QPushButton(QStringLiteral("&OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(purpose);
    texts->addWidget(stVersion);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    // Top-aligned so the logo stays level with the name when the wrapped purpose makes the text
    // column taller.
    top->addWidget(Canvas1, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(PushButton1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);

    setMinimumWidth(380);
}

QPixmap wAboutBox::LogoPicture(const QSize& size)
{
    QPixmap picture(size);
    // Starts transparent so the area outside the rounded corners shows the window behind.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // Inset by 2 pixels on each side so the 3-pixel border, which straddles the path, is not
    // clipped. For 96 by 96 the frame is 92 by 92 at (2, 2), and the corner radius is 12.
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    QLinearGradient fill(frame.topLeft(), frame.bottomRight());
    fill.setColorAt(0.0, QColor(0x8e, 0x24, 0x5c));
    fill.setColorAt(1.0, QColor(0x4a, 0x10, 0x33));
    painter.setPen(QPen(QColor(0xd9, 0xb1, 0x5f), 3));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, size.width() / 8.0, size.height() / 8.0);

    // An open brochure above the name.
    const qreal w = frame.width();
    const qreal h = frame.height();
    QPainterPath brochure;
    // The points are fractions of the frame. The two pages meet at the middle, where their top
    // edge dips from 22% to 30% of the height and their bottom edge from 50% to 58%.
    brochure.moveTo(frame.left() + w * 0.22, frame.top() + h * 0.22);
    brochure.lineTo(frame.left() + w * 0.50, frame.top() + h * 0.30);
    brochure.lineTo(frame.left() + w * 0.78, frame.top() + h * 0.22);
    brochure.lineTo(frame.left() + w * 0.78, frame.top() + h * 0.50);
    brochure.lineTo(frame.left() + w * 0.50, frame.top() + h * 0.58);
    brochure.lineTo(frame.left() + w * 0.22, frame.top() + h * 0.50);
    brochure.closeSubpath();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawPath(brochure);
    painter.drawLine(QPointF(frame.left() + w * 0.50, frame.top() + h * 0.30),
                     QPointF(frame.left() + w * 0.50, frame.top() + h * 0.58));

    QFont font = painter.font();
    font.setBold(true);
    // At least 8 pixels: for the 96 logo, 92 × 0.2 gives 18, while a 40 logo would give 7 and is
    // raised to 8.
    font.setPixelSize(qMax(8, static_cast<int>(h * 0.2)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(frame.left(), frame.top() + h * 0.62, w, h * 0.3), Qt::AlignCenter,
                     QStringLiteral("KOVO"));
    return picture;
}
