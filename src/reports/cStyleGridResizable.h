#pragma once

#include "reports/cStyleGridPrintable.h"

// The printable grid in the program's house look (light blue odd rows, no
// grid lines), whose columns the user resizes by dragging a header border:
// the column left of the border grows or shrinks and, in double mode, the
// column right of it gives or takes the same width. Single mode (only the
// left column) is used when mResizeSingle is set, at the last column, or
// while the Option (Alt) key is held. No column gets narrower than its
// minimum width.
class cStyleGridResizable : public cStyleGridPrintable
{
    Q_OBJECT
public:
    explicit cStyleGridResizable(QWidget* parent = nullptr);

    bool m_AltCurs = false;
    bool m_Adjusting = false;
    int m_StartX = 0;
    bool m_bCancelHedarClicks = false;
    bool mResizeSingle = false;
    int m_StartLeftColSize = 0;
    int m_StartRightColSize = 0;
    int m_TheLeftColumn = 0;
    int m_TheRightColumn = 0;

    // Pointer positions are in the grid's own coordinates.
    void InternalMouseMove(int x, int y);
    bool MouseDown(int x, int y);  // true when a resize starts (the click is consumed)
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);
    void MouseDragSingle(int x);
    void MouseDragDouble(int x);
    // Every column's cells get their own borders.
    void SetExtendedCells();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HeaderClickEvent(int column) override;

private:
    void setColumnWidthLocked(int column, int width);
    int m_NearColumn = 0;
    bool m_NearLeftBorder = false;
};
