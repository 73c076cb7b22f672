/*
 * Paints each cell from the model's effective values and turns clicks and keys on check-box cells
 * into check-state changes. paint converts the view's 0-based index to the model's 1-based row and
 * column. It fills the background, draws the content chosen by the cell's kind (check box,
 * progress bar or text), then borders, grid lines and the corner marker, so later layers lie on
 * top. Colours and grid settings are read from the owning grid on every call.
 */
#include "platform/StyleGridDelegate.h"

#include "platform/StyleGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

using namespace StyleGridKind;

namespace {

// The tick of a check box in a 32 × 32 design square centred on the origin.
const QPolygonF& tickShape()
{
    static const QPolygonF tick({QPointF(12, -12), QPointF(-4, 4), QPointF(-12, -4),
                                 QPointF(-12, 6), QPointF(-4, 12), QPointF(12, -6)});
    return tick;
}

void drawCheckBox(QPainter* p, const QRect& box, bool checked, bool small)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // The origin moves to the box centre plus half a pixel, and the scale maps the 32-unit design
    // square onto the box: a 14-pixel box gives a factor of 0.4375.
    p->translate(box.center() + QPointF(0.5, 0.5));
    p->scale(box.width() / 32.0, box.height() / 32.0);
    p->setPen(Qt::NoPen);
    // The small variant has no grey frame or white face, only the tick on the cell background.
    if (!small) {
        p->fillRect(QRectF(-16, -16, 32, 32), QColor(128, 128, 128));
        p->fillRect(QRectF(-14, -14, 28, 28), QColor(255, 255, 255));
    }
    if (checked) {
        p->setBrush(QColor(0, 0, 0));
        p->drawPolygon(tickShape());
    }
    p->restore();
}

} // namespace

StyleGridDelegate::StyleGridDelegate(StyleGrid* grid) : QStyledItemDelegate(grid), m_Grid(grid) {}

QRect StyleGridDelegate::CheckBoxRect(const QRect& cell, bool small)
{
    // The side is the cell height less 4, held to 6..14: a 20-pixel cell gives 16, clamped to 14,
    // and the small box takes three quarters in integer maths, 10. The square sits 3 pixels from
    // the left edge and is centred vertically, at top + 3 for the 20-pixel cell.
    int side = std::clamp(cell.height() - 4, 6, 14);
    if (small)
        side = side * 3 / 4;
    return QRect(cell.left() + 3, cell.top() + (cell.height() - side) / 2, side, side);
}

void StyleGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const StyleGridModel* model = m_Grid->Model();
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    // While the model is locked the view can hold more rows than the model, so indices past the
    // real cells are skipped.
    if (!model->ValidCell(row, column))
        return;
    const StyleGridModel::Cell& cell = model->CellAt(row, column);
    const StyleGridCellStyle& style = model->EffectiveStyle(row, column);
    const QRect r = option.rect;

    QColor background = QColor(255, 255, 255);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Precedence: the selection colour when selection colouring is on, then the style's own
    // background (white counts as none), then alternating colours for odd and even 1-based rows,
    // else white.
    if (selected && m_Grid->SelectionColoring())
        background = m_Grid->SelectionColor();
    else if (style.backColor != QColor(255, 255, 255))
        background = style.backColor;
    else if (m_Grid->UseRowColors())
        background = row % 2 == 1 ? m_Grid->OddRowColor() : m_Grid->EvenRowColor();
    painter->fillRect(r, background);

    const int kind = model->EffectiveKind(row, column);
    const StyleGridBorders& borders = model->EffectiveBorders(row, column);
    if (kind == kCheckBox || kind == kCheckBoxSmall) {
        drawCheckBox(painter, CheckBoxRect(r, kind == kCheckBoxSmall), cell.checked,
                     kind == kCheckBoxSmall);
    } else if (kind == kProgress) {
        const int b = m_Grid->ProgressBorderSize();
        const QRect box = r.adjusted(b, b, -2 * b, -2 * b);
        if (box.width() > 0 && box.height() > 0) {
            const double value = cell.extras ? cell.extras->progressValue : 0;
            const double maximum = cell.extras ? cell.extras->progressMaximum : 100;
            // A cell without extras shows 0 of 100; the share is clamped to 0..1 and is 0 when the
            // maximum is not positive. A value of 30 of 120 in a 100-pixel box fills 25 pixels.
            const double share = maximum > 0 ? std::clamp(value / maximum, 0.0, 1.0) : 0.0;
            painter->fillRect(QRect(box.left(), box.top(), int(box.width() * share), box.height()),
                              m_Grid->ProgressFillColor());
            if (b > 0) {
                QPen pen(m_Grid->ProgressBorderColor(), b);
                pen.setJoinStyle(Qt::MiterJoin);
                painter->setPen(pen);
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(QRectF(box).adjusted(b / 2.0, b / 2.0, -b / 2.0, -b / 2.0));
            }
        }
    } else if (!cell.text.isEmpty()) {
        const int alignment = model->EffectiveAlignment(row, column);
        const QFont font = style.toFont(model->DefaultFontFamily());
        painter->setFont(font);
        painter->setPen(style.textColor);
        const int leftBorder = borders.left ? borders.width : 0;
        const int rightBorder = borders.right ? borders.width : 0;
        const QRect textRect = r.adjusted(style.leftIndent + leftBorder, style.topIndent,
                                          -(2 + rightBorder), 0);
        const QFontMetrics fm(font);
        Qt::Alignment h = alignment == kAlignCentre  ? Qt::AlignHCenter
                          : alignment == kAlignRight ? Qt::AlignRight
                                                     : Qt::AlignLeft;
        // Text falls back to one line when the rectangle is lower than two font lines: a 20-pixel
        // cell with a 15-pixel line height gets one line.
        const bool single = alignment == kAlignSingleLine || textRect.height() < 2 * fm.height();
        if (single) {
            QString text = cell.text;
            // Line breaks become spaces and overlong text is cut at the right with an ellipsis, so
            // a single line never wraps.
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            text = fm.elidedText(text, Qt::ElideRight, textRect.width());
            painter->drawText(textRect, int(h | Qt::AlignVCenter | Qt::TextSingleLine), text);
        } else {
            painter->drawText(textRect, int(h | Qt::AlignTop | Qt::TextWordWrap), cell.text);
        }
    }

    if (borders.any() && borders.width > 0) {
        const int w = borders.width;
        const QColor c = borders.color;
        if (borders.top)
            painter->fillRect(QRect(r.left(), r.top(), r.width(), w), c);
        if (borders.bottom)
            painter->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
        if (borders.left)
            painter->fillRect(QRect(r.left(), r.top(), w, r.height()), c);
        if (borders.right)
            painter->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
    }
    // Grid lines go only on each cell's bottom and right edge, after the borders, so the
    // neighbouring cells supply the top and left lines.
    if (m_Grid->HorizontalGrid() || m_Grid->VerticalGrid()) {
        painter->setPen(m_Grid->GridLineColor());
        if (m_Grid->HorizontalGrid())
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (m_Grid->VerticalGrid())
            painter->drawLine(r.topRight(), r.bottomRight());
    }
    if (cell.extras && cell.extras->marker != kMarkerNone && m_Grid->MarkerSize() > 0) {
        const int s = m_Grid->MarkerSize();
        QPolygon triangle;
        // Any marker other than top right is drawn in the top-left corner; each is a right
        // triangle with legs of MarkerSize pixels.
        if (cell.extras->marker == kMarkerTopRight)
            triangle << QPoint(r.right() + 1 - s, r.top()) << QPoint(r.right() + 1, r.top())
                     << QPoint(r.right() + 1, r.top() + s);
        else
            triangle << r.topLeft() << QPoint(r.left() + s, r.top()) << QPoint(r.left(), r.top() + s);
        painter->setPen(Qt::NoPen);
        painter->setBrush(cell.extras->markerColor);
        painter->drawPolygon(triangle);
    }
}

QSize StyleGridDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    return QSize(m_Grid->ColumnWidth(column), m_Grid->RowHeight(row));
}

bool StyleGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const StyleGridModel* grid = m_Grid->Model();
    if (!grid->ValidCell(row, column))
        return false;
    const int kind = grid->EffectiveKind(row, column);
    if (kind != kCheckBox && kind != kCheckBoxSmall)
        return QStyledItemDelegate::editorEvent(event, model, option, index);

    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A toggle needs a left-button release inside the cell; other buttons and releases outside
        // the cell do nothing.
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle)
        return false;
    const bool checked = grid->CellAt(row, column).checked;
    // The new state is the opposite of the model's current one and goes through setData, so the
    // model notifies the view and emits CellEdited; setData's result is returned.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
