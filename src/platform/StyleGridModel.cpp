/*
 * Implements the grid's table model, turning the 0-based indices Qt views use into the model's
 * 1-based rows and columns. Views are shown only the published row and column counts. Each
 * structural change either wraps itself in begin/end calls and updates those counts or, while
 * locked, only marks the model dirty, so that SetLocked(false) later republishes everything in one
 * reset. Rows from a RowSource stay unfilled until a read goes through filled(), and styles and
 * borders are stored once in pools that cells and columns refer to by index.
 */
#include "platform/StyleGridModel.h"

#include <QGuiApplication>
#include <QBrush>
#include <algorithm>

using namespace StyleGridKind;

QFont StyleGridCellStyle::toFont(const QString& defaultFamily) const
{
    QFont f(font.isEmpty() ? defaultFamily : font);
    // An empty family falls back to the model's default family, and a size below 1 becomes 1
    // pixel.
    f.setPixelSize(std::max(1, size));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

StyleGridModel::StyleGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_DefaultFamily = QGuiApplication::font().family();
    StyleIndex(StyleGridCellStyle()); // pool entry 0: the plain default style
    m_DefaultBorders = BordersIndex(StyleGridBorders());
}

int StyleGridModel::rowCount(const QModelIndex& parent) const
{
    // This is a flat table, so a valid parent has no children. The count is the published one,
    // which can differ from RowCount while the model is locked.
    return parent.isValid() ? 0 : m_PublishedRows;
}

int StyleGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_PublishedColumns;
}

bool StyleGridModel::ValidCell(int row, int column) const
{
    return row >= 1 && row <= RowCount() && column >= 1 && column <= ColumnCount();
}

QVariant StyleGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    // ValidCell checks the real counts, so a view still showing more rows or columns than the
    // model holds after a locked shrink gets no data for them.
    if (!index.isValid() || !ValidCell(row, column))
        return {};
    const Cell& cell = CellAt(row, column);
    const int kind = EffectiveKind(row, column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::CheckStateRole:
        if (kind == kCheckBox || kind == kCheckBoxSmall)
            return cell.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole:
        return EffectiveStyle(row, column).toFont(m_DefaultFamily);
    default:
        return {};
    }
}

bool StyleGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    if (!index.isValid() || !ValidCell(row, column))
        return false;
    Cell& cell = CellAt(row, column);
    if (role == Qt::EditRole) {
        const QString text = value.toString();
        // Unchanged text returns success without a notification or a CellEdited signal.
        if (text == cell.text)
            return true;
        cell.text = text;
    } else if (role == Qt::CheckStateRole) {
        // Only Qt::Checked counts as checked; PartiallyChecked or any other value unchecks the
        // cell. Unlike text, a check state is reported even when it did not change.
        cell.checked = value.toInt() == Qt::Checked;
    } else {
        return false;
    }
    NotifyCellChanged(row, column);
    emit CellEdited(row, column);
    return true;
}

QVariant StyleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const int column = section + 1;
    if (column < 1 || column > ColumnCount())
        return {};
    const Column& col = ColumnAt(column);
    const StyleGridCellStyle& style = m_Styles[col.headerStyle];
    switch (role) {
    case Qt::DisplayRole:
        return col.headerText;
    case Qt::FontRole:
        return style.toFont(m_DefaultFamily);
    case Qt::ForegroundRole:
        return QBrush(style.textColor);
    case Qt::BackgroundRole:
        // A white header background counts as none, so the view keeps its own header colour.
        if (style.backColor != QColor(255, 255, 255))
            return QBrush(style.backColor);
        return {};
    case Qt::TextAlignmentRole: {
        const int a = col.headerAlignment;
        const Qt::Alignment h = a == kAlignCentre  ? Qt::AlignHCenter
                                : a == kAlignRight ? Qt::AlignRight
                                                   : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

Qt::ItemFlags StyleGridModel::flags(const QModelIndex& index) const
{
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    if (!index.isValid() || !ValidCell(row, column))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int kind = EffectiveKind(row, column);
    // Check-box cells are checkable but never editable as text, and progress cells are neither.
    // Other cells are editable when either the cell or its column allows it.
    if (kind == kCheckBox || kind == kCheckBoxSmall)
        f |= Qt::ItemIsUserCheckable;
    else if (kind != kProgress && EffectiveEditable(row, column))
        f |= Qt::ItemIsEditable;
    return f;
}

StyleGridModel::Row StyleGridModel::makeRow()
{
    Row r;
    r.cells.resize(ColumnCount());
    r.id = m_NextRowId++;
    return r;
}

void StyleGridModel::SetColumnCount(int count)
{
    count = std::max(0, count);
    const int old = ColumnCount();
    if (count == old)
        return;
    const bool announce = !m_Locked;
    if (announce) {
        if (count > old)
            beginInsertColumns(QModelIndex(), old, count - 1);
        else
            beginRemoveColumns(QModelIndex(), count, old - 1);
    }
    // Rows still waiting on a source keep their old cell vector; fill sizes it to the column count
    // current when the row is first read.
    m_Columns.resize(count);
    for (Row& r : m_Rows)
        if (r.source < 0)
            r.cells.resize(count);
    if (announce) {
        m_PublishedColumns = count;
        if (count > old)
            endInsertColumns();
        else
            endRemoveColumns();
    } else {
        markDirty();
    }
}

void StyleGridModel::SetRowCount(int count)
{
    count = std::max(0, count);
    const int old = RowCount();
    if (count == old)
        return;
    const bool announce = !m_Locked;
    if (announce) {
        if (count > old)
            beginInsertRows(QModelIndex(), old, count - 1);
        else
            beginRemoveRows(QModelIndex(), count, old - 1);
    }
    if (count > old) {
        m_Rows.reserve(count);
        while (RowCount() < count)
            m_Rows.append(makeRow());
    } else {
        m_Rows.resize(count);
        // With no rows left, no source can be referred to, so the sources are dropped; a partial
        // shrink keeps them for the remaining rows.
        if (count == 0)
            m_Sources.clear();
    }
    if (announce) {
        m_PublishedRows = count;
        if (count > old)
            endInsertRows();
        else
            endRemoveRows();
    } else {
        markDirty();
    }
}

void StyleGridModel::AppendRows(std::shared_ptr<const RowSource> rows)
{
    const int added = rows ? rows->Count() : 0;
    if (added <= 0)
        return;
    const int old = RowCount();
    const bool announce = !m_Locked;
    if (announce)
        beginInsertRows(QModelIndex(), old, old + added - 1);
    // The source's number is its position in m_Sources. With 10 rows and a source of 3, rows 11 to
    // 13 get sourceIndex 0, 1 and 2 and no cells yet.
    const qint32 source = qint32(m_Sources.size());
    m_Sources.push_back(std::move(rows));
    m_Rows.resize(old + added);
    for (int k = 0; k < added; ++k) {
        Row& r = m_Rows[old + k];
        r.id = m_NextRowId++;
        r.source = source;
        r.sourceIndex = k;
    }
    if (announce) {
        m_PublishedRows = RowCount();
        endInsertRows();
    } else {
        markDirty();
    }
}

void StyleGridModel::fill(Row& row) const
{
    const RowSource& source = *m_Sources[row.source];
    // The row is marked filled and its cells are sized to the current column count before the
    // source writes into it.
    row.source = -1;
    row.cells.resize(ColumnCount());
    source.Fill(row.sourceIndex, row);
}

int StyleGridModel::InsertRow(int row)
{
    // Positions below 1 insert at the top and positions past the end append: with 5 rows,
    // InsertRow(9) gives row 6.
    const int pos = std::clamp(row, 1, RowCount() + 1);
    const bool announce = !m_Locked;
    if (announce)
        beginInsertRows(QModelIndex(), pos - 1, pos - 1);
    m_Rows.insert(pos - 1, makeRow());
    if (announce) {
        m_PublishedRows = RowCount();
        endInsertRows();
    } else {
        markDirty();
    }
    return pos;
}

void StyleGridModel::RemoveRow(int row)
{
    if (row < 1 || row > RowCount())
        return;
    const bool announce = !m_Locked;
    if (announce)
        beginRemoveRows(QModelIndex(), row - 1, row - 1);
    m_Rows.removeAt(row - 1);
    if (announce) {
        m_PublishedRows = RowCount();
        endRemoveRows();
    } else {
        markDirty();
    }
}

void StyleGridModel::SwapRows(int a, int b)
{
    if (a == b || a < 1 || b < 1 || a > RowCount() || b > RowCount())
        return;
    std::swap(m_Rows[a - 1], m_Rows[b - 1]);
    if (m_Locked) {
        markDirty();
        return;
    }
    NotifyRowChanged(a);
    NotifyRowChanged(b);
    emit RowsSwapped(a, b);
}

void StyleGridModel::ReorderRows(int first, const QVector<int>& order)
{
    if (order.isEmpty() || first < 1 || first + order.size() - 1 > RowCount())
        return;
    QVector<Row> moved;
    moved.reserve(order.size());
    for (int old : order)
        moved.append(std::move(m_Rows[old - 1]));
    for (int k = 0; k < moved.size(); ++k)
        m_Rows[first - 1 + k] = std::move(moved[k]);
    // A reorder always ends in a full republish. The model is marked dirty under the lock; if it
    // was unlocked before, unlocking resets the view and emits Republished, and if it was already
    // locked, the reset waits for the caller's unlock.
    const bool wasLocked = m_Locked;
    m_Locked = true;
    markDirty();
    if (!wasLocked)
        SetLocked(false);
}

int StyleGridModel::SpanStart(int row, int column) const
{
    if (!ValidCell(row, column))
        return column;
    const Row& r = RowAt(row);
    // Scans leftwards for a cell whose span reaches this column. If column 2 spans 3,
    // SpanStart(row, 4) checks column 3 (span 1), then column 2, where 2 + 3 - 1 = 4, and returns
    // 2.
    for (int c = column - 1; c >= 1; --c) {
        const int span = r.cells[c - 1].span;
        if (span > 1 && c + span - 1 >= column)
            return c;
    }
    return column;
}

int StyleGridModel::StyleIndex(const StyleGridCellStyle& style)
{
    // Styles are interned: an equal style returns its existing index, and a new one is appended.
    // Entries are never removed, so indices held by cells and columns stay valid.
    auto it = m_StyleLookup.constFind(style);
    if (it != m_StyleLookup.constEnd())
        return it.value();
    m_Styles.append(style);
    const int index = int(m_Styles.size()) - 1;
    m_StyleLookup.insert(style, index);
    return index;
}

int StyleGridModel::BordersIndex(const StyleGridBorders& borders)
{
    auto it = m_BorderLookup.constFind(borders);
    if (it != m_BorderLookup.constEnd())
        return it.value();
    m_Borders.append(borders);
    const int index = int(m_Borders.size()) - 1;
    m_BorderLookup.insert(borders, index);
    return index;
}

const StyleGridCellStyle& StyleGridModel::EffectiveStyle(int row, int column) const
{
    if (row == 0)
        return HeaderStyle(column);
    const Cell& cell = CellAt(row, column);
    return m_Styles[cell.style >= 0 ? cell.style : ColumnAt(column).style];
}

const StyleGridCellStyle& StyleGridModel::HeaderStyle(int column) const
{
    return m_Styles[ColumnAt(column).headerStyle];
}

int StyleGridModel::EffectiveAlignment(int row, int column) const
{
    if (row == 0)
        return ColumnAt(column).headerAlignment;
    const int a = CellAt(row, column).alignment;
    // Only the four explicit alignments override the column; kAlignDefault or any other value uses
    // the column's alignment.
    if (a == kAlignLeft || a == kAlignCentre || a == kAlignRight || a == kAlignSingleLine)
        return a;
    return ColumnAt(column).alignment;
}

int StyleGridModel::EffectiveKind(int row, int column) const
{
    if (row == 0)
        return kText;
    const int k = CellAt(row, column).kind;
    return k == kColumnKind ? ColumnAt(column).kind : k;
}

const StyleGridBorders& StyleGridModel::EffectiveBorders(int row, int column) const
{
    const int b = CellAt(row, column).borders;
    return m_Borders[b >= 0 ? b : m_DefaultBorders];
}

bool StyleGridModel::EffectiveEditable(int row, int column) const
{
    return CellAt(row, column).editable || ColumnAt(column).editable;
}

void StyleGridModel::SetDefaultBorders(const StyleGridBorders& borders)
{
    m_DefaultBorders = BordersIndex(borders);
    // Every cell without its own borders uses the default, so the whole grid is reported changed.
    NotifyAllChanged();
}

void StyleGridModel::NotifyCellChanged(int row, int column)
{
    if (m_Locked) {
        markDirty();
        return;
    }
    if (row >= 1 && row <= m_PublishedRows && column >= 1 && column <= m_PublishedColumns) {
        const QModelIndex i = index(row - 1, column - 1);
        emit dataChanged(i, i);
    }
}

void StyleGridModel::NotifyRowChanged(int row)
{
    if (m_Locked) {
        markDirty();
        return;
    }
    if (row >= 1 && row <= m_PublishedRows && m_PublishedColumns > 0)
        emit dataChanged(index(row - 1, 0), index(row - 1, m_PublishedColumns - 1));
}

void StyleGridModel::NotifyHeaderChanged(int firstColumn, int lastColumn)
{
    if (m_Locked) {
        markDirty();
        return;
    }
    firstColumn = std::max(1, firstColumn);
    // The range is clipped to the published sections: (1, 10) with 6 published columns announces
    // sections 0 to 5.
    lastColumn = std::min(m_PublishedColumns, lastColumn);
    if (firstColumn <= lastColumn)
        emit headerDataChanged(Qt::Horizontal, firstColumn - 1, lastColumn - 1);
}

void StyleGridModel::NotifyAllChanged()
{
    if (m_Locked) {
        markDirty();
        return;
    }
    if (m_PublishedRows > 0 && m_PublishedColumns > 0)
        emit dataChanged(index(0, 0), index(m_PublishedRows - 1, m_PublishedColumns - 1));
    if (m_PublishedColumns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_PublishedColumns - 1);
}

void StyleGridModel::SetLocked(bool locked)
{
    m_Locked = locked;
    if (locked || !m_Dirty)
        return;
    beginResetModel();
    m_PublishedRows = RowCount();
    m_PublishedColumns = ColumnCount();
    m_Dirty = false;
    endResetModel();
    // Republished comes after endResetModel, so listeners reapplying spans, heights and selection
    // see the new counts.
    emit Republished();
}
