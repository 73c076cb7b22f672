/*
 * Draws the lines, shapes and list box of printed-form designs on screen and keeps the attributes
 * the printed page reads from them. The shapes share a pen with mitred joins and shrink their
 * outline by half the pen width so the whole stroke stays inside the widget. ReportLine keeps its
 * end points in the parent's coordinates and sizes itself to their bounding box. ReportListBox
 * keeps the width text and per-column alignments, resolves the width text again on each resize,
 * and sets each new cell's alignment from its column.
 */
#include "reports/ReportControls.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

QPen borderPen(const QColor& color, double width)
{
    QPen pen(color, width);
    // Mitred joins keep rectangle corners square instead of bevelled.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QRectF insetForPen(const QRect& r, double width)
{
    // A pen is centred on the outline, so half its width would fall outside the widget. For
    // example, width 2 on a 100 × 50 rectangle gives the outline at (1, 1), sized 98 × 48.
    const double half = width / 2;
    return QRectF(r).adjusted(half, half, -half, -half);
}

} // namespace

// ------------------------------------------------------------ ReportLine

ReportLine::ReportLine(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass through to whatever lies under the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReportLine::SetPoints(int x1, int y1, int x2, int y2)
{
    m_X1 = x1;
    m_Y1 = y1;
    m_X2 = x2;
    m_Y2 = y2;
    // The box is widened right and down by the pen width, rounded up, so a thick stroke is not
    // clipped; for example, (10, 20) to (50, 20) with width 1.5 gives margin 2 and a box 43 × 3 at
    // (10, 20).
    const int margin = int(std::ceil(BorderWidth));
    setGeometry(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                      QPoint(std::max(x1, x2) + margin, std::max(y1, y2) + margin)));
    update();
}

void ReportLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The pen is at least 1 wide, so a smaller or zero width still shows a line.
    p.setPen(borderPen(LineColor, std::max(1.0, BorderWidth)));
    const QPoint origin = pos();
    // The stored points are in the parent's coordinates; subtracting the widget's position maps
    // them into the widget.
    p.drawLine(QPoint(m_X1, m_Y1) - origin, QPoint(m_X2, m_Y2) - origin);
}

// ------------------------------------------------------------ shapes

ReportShapeControl::ReportShapeControl(QWidget* parent) : QWidget(parent) {}

void ReportRectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The fill covers the whole widget, and the border is drawn on top only when its width is
    // positive.
    p.fillRect(rect(), FillColor);
    if (BorderWidth > 0) {
        p.setPen(borderPen(BorderColor, BorderWidth));
        p.drawRect(insetForPen(rect(), BorderWidth));
    }
}

void ReportRoundRectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(FillColor);
    p.setPen(BorderWidth > 0 ? borderPen(BorderColor, BorderWidth) : QPen(Qt::NoPen));
    // The ovals' full sizes are halved into corner radii, so the default 10 × 10 gives radius 5.
    // With no border, the inset is 0 and the fill reaches the edges.
    p.drawRoundedRect(insetForPen(rect(), BorderWidth), OvalWidth / 2.0, OvalHeight / 2.0);
}

void ReportOval::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(FillColor);
    p.setPen(BorderWidth > 0 ? borderPen(BorderColor, BorderWidth) : QPen(Qt::NoPen));
    p.drawEllipse(insetForPen(rect(), BorderWidth));
}

// ------------------------------------------------------------ ReportListBox

ReportListBox::ReportListBox(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    // A minimum section size of 0 lets a resolved width of 0 hide a column instead of being raised
    // to the default minimum.
    horizontalHeader()->setMinimumSectionSize(0);
    // The list only displays: no editing and no selection.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
}

void ReportListBox::SetColumnWidths(const QString& widthText)
{
    m_ColumnWidths = widthText;
    applyWidths();
}

void ReportListBox::SetDefaultRowHeight(int height)
{
    m_DefaultRowHeight = height;
    // A height of 0 or less is stored but leaves the row height the header already uses.
    if (height > 0)
        verticalHeader()->setDefaultSectionSize(height);
}

int ReportListBox::ColumnAlignment(int column) const
{
    // Columns beyond those ever set, or negative, report 0, the default.
    return column >= 0 && column < m_Alignments.size() ? m_Alignments[column] : 0;
}

void ReportListBox::SetColumnAlignment(int column, int alignment)
{
    if (column < 0)
        return;
    if (m_Alignments.size() <= column)
        m_Alignments.resize(column + 1, 0);
    m_Alignments[column] = alignment;
    // Centre for 2, right for 3 and above (so decimal, 4, is shown right-aligned), left for
    // everything else. Existing cells are updated because SetCell reads the alignment only when a
    // cell is created.
    const Qt::Alignment a = alignment == 2   ? Qt::AlignHCenter
                            : alignment >= 3 ? Qt::AlignRight
                                             : Qt::AlignLeft;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, column))
            it->setTextAlignment(a | Qt::AlignVCenter);
}

QString ReportListBox::Cell(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void ReportListBox::SetCell(int row, int column, const QString& text)
{
    // Cells outside the existing columns or at negative positions are ignored; rows, in contrast,
    // grow to fit.
    if (row < 0 || column < 0 || column >= columnCount())
        return;
    if (row >= rowCount())
        setRowCount(row + 1);
    // A new item replaces any earlier one at that place, taking the column's current alignment.
    auto* it = new QTableWidgetItem(text);
    const int alignment = ColumnAlignment(column);
    it->setTextAlignment((alignment == 2 ? Qt::AlignHCenter
                          : alignment >= 3 ? Qt::AlignRight
                                           : Qt::AlignLeft)
                         | Qt::AlignVCenter);
    setItem(row, column, it);
}

int ReportListBox::AddRow(const QStringList& cells)
{
    const int row = rowCount();
    setRowCount(row + 1);
    // Texts beyond the column count are dropped; missing ones leave the cells empty.
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        SetCell(row, c, cells[c]);
    return row;
}

QString ReportListBox::TextFont() const
{
    return font().family();
}

int ReportListBox::TextSize() const
{
    return ReportLayout::FontSize(font());
}

void ReportListBox::resizeEvent(QResizeEvent* event)
{
    // Widths are resolved again on each resize because per-cent and share widths depend on the
    // list's width.
    QTableWidget::resizeEvent(event);
    applyWidths();
}

void ReportListBox::applyWidths()
{
    const QVector<int> widths =
        ReportLayout::ResolveColumnWidths(m_ColumnWidths, width(), columnCount());
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, std::max(0, widths[c]));
}
