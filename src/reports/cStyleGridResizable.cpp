/*
 * Resizes columns by dragging a border of the horizontal header, watching the mouse on the
 * header's viewport through an event filter. A move over the header finds a column border within 5
 * pixels, records the column and which side of it, and switches to the split cursor. A left press
 * there starts a resize and records the two columns and their starting widths. Each drag sets
 * widths from the offset since the press, in single or double mode, and the release ends it and
 * checks the cursor again. While the split cursor shows, header clicks do not reach the base
 * class.
 */
#include "reports/cStyleGridResizable.h"

#include "platform/Environment.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

cStyleGridResizable::cStyleGridResizable(QWidget* parent) : cStyleGridPrintable(parent)
{
    SetOddRowColor(QColor(237, 243, 254));
    SetEvenRowColor(QColor(255, 255, 255));
    SetUseRowColors(true);
    SetSelectionColor(QColor(185, 206, 236));
    SetSelectionColoring(true);
    SetHorizontalGrid(false);
    SetVerticalGrid(false);
    mMarkerSize = 6;
    mProgressBorderColour = QColor(0, 0, 0);
    mProgressBorderSize = 2;
    mProgressFillColour = QColor(150, 147, 213);
    SetMarkerSize(mMarkerSize);
    SetProgressLook(mProgressBorderColour, mProgressBorderSize, mProgressFillColour);
    m_AltCurs = false;
    // Mouse tracking sends moves with no button held, so the cursor can change on hover. The
    // filter routes the viewport's mouse events through eventFilter.
    horizontalHeader()->viewport()->setMouseTracking(true);
    horizontalHeader()->viewport()->installEventFilter(this);
}

void cStyleGridResizable::SetExtendedCells()
{
    // Grid columns are numbered from 1.
    for (int c = 1; c <= ColumnCount(); ++c)
        SetColumnKind(c, StyleGridKind::kTextBordered);
}

void cStyleGridResizable::InternalMouseMove(int x, int y)
{
    QHeaderView* header = horizontalHeader();
    const QPoint inHeader = header->viewport()->mapFrom(this, QPoint(x, y));
    bool near = false;
    // Only in the header band (header height plus 2 below its top, in grid coordinates), and not
    // within 5 pixels of the left edge or 15 of the right and bottom edges.
    if (HasHeader() && y <= HeaderHeight() + 2 + header->mapTo(this, QPoint(0, 0)).y()
        && x > 5 && x < width() - 15 && y < height() - 15) {
        const int logical = header->logicalIndexAt(inHeader.x());
        if (logical >= 0) {
            // Header sections count from 0 and grid columns from 1.
            const int column = logical + 1;
            const int left = header->sectionViewportPosition(logical);
            const int right = left + header->sectionSize(logical);
            // The left border of column 1 is the grid's edge and is never draggable. Both branches
            // name a shared border the same way: the left border of column 3 and the right border
            // of column 2 both become left column 2 and right column 3 in MouseDown.
            if (std::abs(inHeader.x() - left) <= 5 && column > 1) {
                near = true;
                m_NearColumn = column;
                m_NearLeftBorder = true;
            } else if (std::abs(inHeader.x() - right) <= 5) {
                near = true;
                m_NearColumn = column;
                m_NearLeftBorder = false;
            }
        }
    }
    m_AltCurs = near;
    // Near a border, a press meant to drag is kept from also counting as a header click.
    m_bCancelHedarClicks = near;
    if (near)
        header->viewport()->setCursor(Qt::SplitHCursor);
    else
        header->viewport()->unsetCursor();
}

bool cStyleGridResizable::MouseDown(int x, int)
{
    if (!m_AltCurs) {
        m_Adjusting = false;
        return false;
    }
    m_Adjusting = true;
    if (m_NearLeftBorder) {
        m_TheLeftColumn = m_NearColumn - 1;
        m_TheRightColumn = m_NearColumn;
    } else {
        m_TheLeftColumn = m_NearColumn;
        // The last column's right border has no right neighbour. 0 marks this, and MouseDrag then
        // uses single mode.
        m_TheRightColumn = m_NearColumn + 1 <= ColumnCount() ? m_NearColumn + 1 : 0;
    }
    m_StartX = x;
    // Widths are taken at the press, and each drag works from them, so repeated moves do not add
    // up errors.
    m_StartLeftColSize = ColumnWidth(m_TheLeftColumn);
    m_StartRightColSize = m_TheRightColumn > 0 ? ColumnWidth(m_TheRightColumn) : 0;
    return true;
}

void cStyleGridResizable::MouseDrag(int x, int)
{
    if (!m_Adjusting)
        return;
    // Single mode applies when mResizeSingle is set, when there is no right column, or while the
    // Option (Alt) key is down.
    if (mResizeSingle || m_TheRightColumn == 0 || Environment::current().optionKeyDown())
        MouseDragSingle(x);
    else
        MouseDragDouble(x);
}

void cStyleGridResizable::MouseUp(int x, int y)
{
    m_Adjusting = false;
    // Checks the pointer again so that the cursor matches where the drag stopped.
    InternalMouseMove(x, y);
}

void cStyleGridResizable::setColumnWidthLocked(int column, int width)
{
    // Equal widths are skipped, so a move that changes nothing causes no redraw.
    if (ColumnWidth(column) == width)
        return;
    // Drawing is locked during the change and then set back to its earlier state, so a lock the
    // caller already holds stays on.
    const bool wasLocked = LockDrawing();
    SetLockDrawing(true);
    SetColumnWidth(column, width);
    SetLockDrawing(wasLocked);
}

void cStyleGridResizable::MouseDragSingle(int x)
{
    // Start width 80, press at 200, pointer at 170: the column becomes 80 - 30 = 50, unless its
    // minimum is larger.
    const int width = std::max(ColumnMinWidth(m_TheLeftColumn), m_StartLeftColSize + (x - m_StartX));
    setColumnWidthLocked(m_TheLeftColumn, width);
}

void cStyleGridResizable::MouseDragDouble(int x)
{
    // A drag within 14 pixels of the right edge is ignored, and the widths stay as the last drag
    // left them.
    if (x >= width() - 14)
        return;
    int delta = x - m_StartX;
    // Both columns keep their minimum widths.
    delta = std::max(delta, ColumnMinWidth(m_TheLeftColumn) - m_StartLeftColSize);
    // With left 80 (minimum 20) and right 60 (minimum 30), delta is kept between -60 and 30. A
    // drag of +50 gives 110 and 30, and the pair still totals 140.
    delta = std::min(delta, m_StartRightColSize - ColumnMinWidth(m_TheRightColumn));
    setColumnWidthLocked(m_TheLeftColumn, m_StartLeftColSize + delta);
    setColumnWidthLocked(m_TheRightColumn, m_StartRightColSize - delta);
}

void cStyleGridResizable::HeaderClickEvent(int column)
{
    if (m_bCancelHedarClicks)
        return;
    cStyleGridPrintable::HeaderClickEvent(column);
}

bool cStyleGridResizable::eventFilter(QObject* watched, QEvent* event)
{
    // Objects other than the header viewport get the base handling.
    if (watched != horizontalHeader()->viewport())
        return cStyleGridPrintable::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, mouse->position().toPoint());
        if (m_Adjusting) {
            MouseDrag(p.x(), p.y());
            // The move is consumed during a resize, so the header view does not handle it too.
            return true;
        }
        InternalMouseMove(p.x(), p.y());
        // A left-button move over a border is consumed as well, so it does not reach the header
        // view.
        return m_AltCurs && (mouse->buttons() & Qt::LeftButton);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, mouse->position().toPoint());
        // The hover test is repeated here, because a press can arrive with no move before it.
        InternalMouseMove(p.x(), p.y());
        // Only a press that starts a resize is consumed; any other press reaches the header as
        // usual.
        return MouseDown(p.x(), p.y());
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, mouse->position().toPoint());
        const bool wasAdjusting = m_Adjusting;
        MouseUp(p.x(), p.y());
        // The release is consumed only when it ends a resize.
        return wasAdjusting;
    }
    case QEvent::Leave:
        // During a drag the pointer may leave the header; the cursor and resize state stay until
        // the release.
        if (!m_Adjusting) {
            m_AltCurs = false;
            m_bCancelHedarClicks = false;
            horizontalHeader()->viewport()->unsetCursor();
        }
        break;
    default:
        break;
    }
    return cStyleGridPrintable::eventFilter(watched, event);
}
