/*
 * Reads and sets per-column settings kept in the model's 1-based column list. Getters return a
 * neutral value for a column outside 1..ColumnCount (width 0, pool style 0, left alignment, text
 * kind, not editable), and setters ignore such a column. Styles are stored through the model's
 * style pool, and setters that change how cells look ask the model to notify the view.
 */
#include "platform/StyleGrid.h"

#include <QHeaderView>
#include <algorithm>

// The column settings of the grid: widths, column and header styles, and
// what a new cell of a column is like.

using namespace StyleGridKind;

int StyleGrid::ColumnWidth(int column) const
{
    return column >= 1 && column <= ColumnCount() ? m_Model->ColumnAt(column).width : 0;
}

void StyleGrid::SetColumnWidth(int column, int width)
{
    if (column < 1 || column > ColumnCount())
        return;
    width = std::max(0, width);
    m_Model->ColumnAt(column).width = width;
    // The header can have fewer sections than ColumnCount, because the model reports only its
    // published count to views. The Qt width, which is 0-based, is set only for a section that
    // already exists, while the model keeps the width either way.
    if (column <= horizontalHeader()->count())
        setColumnWidth(column - 1, width);
}

int StyleGrid::ColumnMinWidth(int column) const
{
    return column >= 1 && column <= ColumnCount() ? m_Model->ColumnAt(column).minWidth : 0;
}

void StyleGrid::SetColumnMinWidth(int column, int width)
{
    if (column >= 1 && column <= ColumnCount())
        m_Model->ColumnAt(column).minWidth = std::max(0, width);
}

StyleGridCellStyle StyleGrid::ColumnStyle(int column) const
{
    if (column < 1 || column > ColumnCount())
        return m_Model->StyleAt(0);
    return m_Model->StyleAt(m_Model->ColumnAt(column).style);
}

void StyleGrid::SetColumnStyle(int column, const StyleGridCellStyle& style)
{
    if (column < 1 || column > ColumnCount())
        return;
    // Every cell of the column without its own style now resolves to this entry, so the whole grid
    // is reported changed.
    m_Model->ColumnAt(column).style = m_Model->StyleIndex(style);
    m_Model->NotifyAllChanged();
}

StyleGridCellStyle StyleGrid::HeaderStyle(int column) const
{
    if (column < 1 || column > ColumnCount())
        return m_Model->StyleAt(0);
    return m_Model->HeaderStyle(column);
}

void StyleGrid::SetHeaderStyle(int column, const StyleGridCellStyle& style)
{
    if (column < 1 || column > ColumnCount())
        return;
    m_Model->ColumnAt(column).headerStyle = m_Model->StyleIndex(style);
    m_Model->NotifyHeaderChanged(column, column);
}

void StyleGrid::SetAllHeaderStyles(const StyleGridCellStyle& style)
{
    const int index = m_Model->StyleIndex(style);
    for (int c = 1; c <= ColumnCount(); ++c)
        m_Model->ColumnAt(c).headerStyle = index;
    // One pool lookup serves all columns; with no columns the range 1..0 is empty and nothing is
    // emitted.
    m_Model->NotifyHeaderChanged(1, ColumnCount());
}

int StyleGrid::ColumnAlignment(int column) const
{
    return column >= 1 && column <= ColumnCount() ? m_Model->ColumnAt(column).alignment
                                                  : kAlignLeft;
}

void StyleGrid::SetColumnAlignment(int column, int alignment)
{
    if (column < 1 || column > ColumnCount())
        return;
    m_Model->ColumnAt(column).alignment = alignment;
    m_Model->NotifyAllChanged();
}

int StyleGrid::ColumnKind(int column) const
{
    return column >= 1 && column <= ColumnCount() ? m_Model->ColumnAt(column).kind : kText;
}

void StyleGrid::SetColumnKind(int column, int kind)
{
    if (column < 1 || column > ColumnCount())
        return;
    m_Model->ColumnAt(column).kind = kind;
    m_Model->NotifyAllChanged();
}

bool StyleGrid::ColumnEditable(int column) const
{
    return column >= 1 && column <= ColumnCount() && m_Model->ColumnAt(column).editable;
}

void StyleGrid::SetColumnEditable(int column, bool editable)
{
    if (column >= 1 && column <= ColumnCount())
        m_Model->ColumnAt(column).editable = editable;
}

void StyleGrid::SetDefaultBorders(const StyleGridBorders& borders)
{
    m_Model->SetDefaultBorders(borders);
}
