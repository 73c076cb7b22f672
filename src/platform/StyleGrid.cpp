/*
 * A QTableView over its own StyleGridModel and delegate, reached through 1-based row and column
 * numbers where row 0 is the header. Cell setters write into the model and ask it to notify the
 * view. Column widths, row heights, spans and selection live in the view, so the apply helpers
 * copy them from the model. Selection is held twice: in each row's selected flag and in the view's
 * selection model. m_SyncingSelection marks this class's own writes, so only user changes flow
 * back. While drawing is locked, the model's Republished signal runs republish() on unlock, and
 * paintEvent gives spans to rows that were not yet filled.
 */
#include "platform/StyleGrid.h"

#include "platform/StyleGridDelegate.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <algorithm>
#include <numeric>

using namespace StyleGridKind;

StyleGrid::StyleGrid(QWidget* parent) : QTableView(parent)
{
    m_Model = new StyleGridModel(this);
    m_Delegate = new StyleGridDelegate(this);
    setModel(m_Model);
    setItemDelegate(m_Delegate);

    // Whole rows are selected, one at a time by default; SetMultipleSelection switches to extended
    // selection.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false); // the delegate draws horizontal and vertical lines separately
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* h = horizontalHeader();
    h->setMinimumSectionSize(0);
    // Sections are never sized by the user or by the header itself: widths come only from the
    // model's column widths through setColumnWidth.
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setStretchLastSection(false);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSortIndicatorShown(false);
    h->setFixedHeight(m_HeaderHeight);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header section is 0-based and columns are 1-based, so section 2 reports column 3.
    connect(h, &QHeaderView::sectionClicked, this,
            [this](int logical) { HeaderClickEvent(logical + 1); });

    QHeaderView* v = verticalHeader();
    v->setMinimumSectionSize(1);
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(m_DefaultRowHeight);
    // Stays hidden until SetRowHeaderWidth gives a width above 0.
    v->setVisible(false);

    // The corner button reports its clicks instead of selecting everything.
    if (auto* corner = findChild<QAbstractButton*>()) {
        // disconnect(this) drops every connection from the button to this view, the built-in
        // select-all among them.
        corner->disconnect(this);
        connect(corner, &QAbstractButton::clicked, this, [this] { CornerClickEvent(); });
    }

    connect(m_Model, &StyleGridModel::Republished, this, &StyleGrid::republish);
    connect(m_Model, &StyleGridModel::RowsSwapped, this, &StyleGrid::onRowsSwapped);
    connect(m_Model, &StyleGridModel::CellEdited, this, &StyleGrid::onModelEdited);
    // Reports user clicks and keys; programmatic selection is fenced off by m_SyncingSelection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StyleGrid::onViewSelectionChanged);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The signals carry 1-based numbers, so view index (0, 2) emits CellClicked(1, 3).
        emit CellClicked(index.row() + 1, index.column() + 1);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit CellDoubleClicked(index.row() + 1, index.column() + 1);
    });
}

StyleGrid::~StyleGrid() = default;

// ---------------------------------------------------------------- structure

void StyleGrid::SetColumnCount(int count)
{
    const int old = ColumnCount();
    m_Model->SetColumnCount(count);
    // Only the added columns get a width now. With old 3 and count 5, columns 4 and 5 are set.
    // While locked, republish() applies all the widths.
    if (!LockDrawing())
        for (int c = old + 1; c <= ColumnCount(); ++c)
            setColumnWidth(c - 1, m_Model->ColumnAt(c).width);
}

void StyleGrid::SetRowCount(int count)
{
    m_Model->SetRowCount(count);
}

int StyleGrid::AddRow()
{
    // Inserting at RowCount() + 1 appends; the returned number comes from the model.
    return m_Model->InsertRow(RowCount() + 1);
}

int StyleGrid::AddRow(const QStringList& texts)
{
    const int row = AddRow();
    StyleGridModel::Row& r = m_Model->RowAt(row);
    // Texts beyond the column count are dropped, and missing ones leave cells empty. One row
    // notification follows instead of one per cell.
    for (int c = 0; c < texts.size() && c < r.cells.size(); ++c)
        r.cells[c].text = texts[c];
    m_Model->NotifyRowChanged(row);
    return row;
}

void StyleGrid::AddRows(std::shared_ptr<const StyleGridModel::RowSource> rows)
{
    m_Model->AppendRows(std::move(rows));
}

int StyleGrid::InsertRow(int row)
{
    return m_Model->InsertRow(row);
}

void StyleGrid::RemoveRow(int row)
{
    m_Model->RemoveRow(row);
}

void StyleGrid::SwapRows(int a, int b)
{
    m_Model->SwapRows(a, b);
}

void StyleGrid::SortRows(int first, int last, const std::function<bool(int a, int b)>& before)
{
    // Needs at least two rows inside 1..RowCount(); a single row or a reversed range does nothing.
    if (first < 1 || last > RowCount() || first >= last)
        return;
    QVector<int> order(last - first + 1);
    std::iota(order.begin(), order.end(), first);
    // order starts as {3,4,5,6} for rows 3..6. stable_sort calls before() on the current row
    // numbers and puts them in their new sequence, keeping equal rows in their old relative order.
    std::stable_sort(order.begin(), order.end(), before);
    // The lock makes the view refresh once, through republish() on unlock. The old lock state is
    // restored, so a caller who had already locked stays locked.
    const bool wasLocked = LockDrawing();
    SetLockDrawing(true);
    m_Model->ReorderRows(first, order);
    SetLockDrawing(wasLocked);
}

// ---------------------------------------------------------------- cells

QString StyleGrid::CellText(int row, int column) const
{
    // Row 0 reads the header text; a column out of range gives an empty string.
    if (row == 0)
        return column >= 1 && column <= ColumnCount() ? m_Model->ColumnAt(column).headerText
                                                      : QString();
    return m_Model->ValidCell(row, column) ? m_Model->CellAt(row, column).text : QString();
}

void StyleGrid::SetCellText(int row, int column, const QString& text)
{
    if (row == 0) {
        if (column < 1 || column > ColumnCount())
            return;
        m_Model->ColumnAt(column).headerText = text;
        m_Model->NotifyHeaderChanged(column, column);
        return;
    }
    if (!m_Model->ValidCell(row, column))
        return;
    StyleGridModel::Cell& cell = m_Model->CellAt(row, column);
    // An unchanged text sends no notification.
    if (cell.text == text)
        return;
    cell.text = text;
    m_Model->NotifyCellChanged(row, column);
}

StyleGridCellStyle StyleGrid::CellStyle(int row, int column) const
{
    // The header and invalid cells fall back to the header or column style.
    if (row == 0)
        return HeaderStyle(column);
    if (!m_Model->ValidCell(row, column))
        return ColumnStyle(column);
    return m_Model->EffectiveStyle(row, column);
}

void StyleGrid::SetCellStyle(int row, int column, const StyleGridCellStyle& style)
{
    if (row == 0) {
        SetHeaderStyle(column, style);
        return;
    }
    if (!m_Model->ValidCell(row, column))
        return;
    // The cell stores the index that StyleIndex returns for the style, not the style itself.
    m_Model->CellAt(row, column).style = m_Model->StyleIndex(style);
    m_Model->NotifyCellChanged(row, column);
}

bool StyleGrid::CellHasOwnStyle(int row, int column) const
{
    // A negative style index means the cell has no style of its own.
    return m_Model->ValidCell(row, column) && m_Model->CellAt(row, column).style >= 0;
}

int StyleGrid::CellAlignment(int row, int column) const
{
    // The column is checked first, so both the header and body rows answer left for a bad column.
    if (column < 1 || column > ColumnCount())
        return kAlignLeft;
    // Row 0 with a valid column goes on to EffectiveAlignment.
    if (row != 0 && !m_Model->ValidCell(row, column))
        return ColumnAlignment(column);
    return m_Model->EffectiveAlignment(row, column);
}

void StyleGrid::SetCellAlignment(int row, int column, int alignment)
{
    if (row == 0) {
        if (column < 1 || column > ColumnCount())
            return;
        m_Model->ColumnAt(column).headerAlignment = alignment;
        m_Model->NotifyHeaderChanged(column, column);
        return;
    }
    if (!m_Model->ValidCell(row, column))
        return;
    m_Model->CellAt(row, column).alignment = qint8(alignment);
    m_Model->NotifyCellChanged(row, column);
}

StyleGridBorders StyleGrid::CellBorders(int row, int column) const
{
    if (!m_Model->ValidCell(row, column))
        return DefaultBorders();
    return m_Model->EffectiveBorders(row, column);
}

void StyleGrid::SetCellBorders(int row, int column, const StyleGridBorders& borders)
{
    if (!m_Model->ValidCell(row, column))
        return;
    m_Model->CellAt(row, column).borders = m_Model->BordersIndex(borders);
    m_Model->NotifyCellChanged(row, column);
}

int StyleGrid::CellSpan(int row, int column) const
{
    return m_Model->ValidCell(row, column) ? m_Model->CellAt(row, column).span : 1;
}

void StyleGrid::SetCellSpan(int row, int column, int columns)
{
    if (!m_Model->ValidCell(row, column))
        return;
    // With 5 columns, a request for 10 columns at column 4 becomes 2, and 0 becomes 1, so a span
    // never runs past the last column.
    columns = std::clamp(columns, 1, ColumnCount() - column + 1);
    m_Model->CellAt(row, column).span = qint16(columns);
    // While locked, only the cell is notified; republish() sets the view spans later.
    if (LockDrawing()) {
        m_Model->NotifyCellChanged(row, column);
        return;
    }
    // A span covers its neighbours, so the row's spans are rebuilt and the whole row is notified.
    applySpans(row);
    m_Model->NotifyRowChanged(row);
}

int StyleGrid::CellKind(int row, int column) const
{
    if (!m_Model->ValidCell(row, column))
        return ColumnKind(column);
    return m_Model->EffectiveKind(row, column);
}

void StyleGrid::SetCellKind(int row, int column, int kind)
{
    if (!m_Model->ValidCell(row, column))
        return;
    m_Model->CellAt(row, column).kind = qint8(kind);
    m_Model->NotifyCellChanged(row, column);
}

bool StyleGrid::CellCheck(int row, int column) const
{
    return m_Model->ValidCell(row, column) && m_Model->CellAt(row, column).checked;
}

void StyleGrid::SetCellCheck(int row, int column, bool checked)
{
    if (!m_Model->ValidCell(row, column))
        return;
    m_Model->CellAt(row, column).checked = checked;
    m_Model->NotifyCellChanged(row, column);
}

// Copy-on-write: a missing extras block is created, and one shared with other cells is cloned
// before it is written, so those cells keep their values. Callers must check ValidCell first.
StyleGridModel::CellExtras& StyleGrid::extras(int row, int column)
{
    auto& e = m_Model->CellAt(row, column).extras;
    if (!e)
        e = std::make_shared<StyleGridModel::CellExtras>();
    else if (e.use_count() > 1)
        e = std::make_shared<StyleGridModel::CellExtras>(*e);
    return *e;
}

QVariant StyleGrid::CellTag(int row, int column) const
{
    if (!m_Model->ValidCell(row, column))
        return {};
    const auto& e = m_Model->CellAt(row, column).extras;
    return e ? e->tag : QVariant();
}

void StyleGrid::SetCellTag(int row, int column, const QVariant& tag)
{
    if (m_Model->ValidCell(row, column))
        extras(row, column).tag = tag;
}

int StyleGrid::CellMarker(int row, int column) const
{
    if (!m_Model->ValidCell(row, column))
        return kMarkerNone;
    const auto& e = m_Model->CellAt(row, column).extras;
    return e ? e->marker : kMarkerNone;
}

QColor StyleGrid::CellMarkerColor(int row, int column) const
{
    if (!m_Model->ValidCell(row, column))
        return {};
    const auto& e = m_Model->CellAt(row, column).extras;
    // With no extras, the colour is red, the same as the default of SetCellMarker; an invalid cell
    // gives an invalid QColor.
    return e ? e->markerColor : QColor(255, 0, 0);
}

void StyleGrid::SetCellMarker(int row, int column, int placement, const QColor& color)
{
    if (!m_Model->ValidCell(row, column))
        return;
    auto& e = extras(row, column);
    e.marker = placement;
    e.markerColor = color;
    m_Model->NotifyCellChanged(row, column);
}

double StyleGrid::CellProgressValue(int row, int column) const
{
    if (!m_Model->ValidCell(row, column))
        return 0;
    const auto& e = m_Model->CellAt(row, column).extras;
    // 0 and 100 match the defaults of SetCellProgress.
    return e ? e->progressValue : 0;
}

double StyleGrid::CellProgressMaximum(int row, int column) const
{
    if (!m_Model->ValidCell(row, column))
        return 100;
    const auto& e = m_Model->CellAt(row, column).extras;
    return e ? e->progressMaximum : 100;
}

void StyleGrid::SetCellProgress(int row, int column, double value, double maximum)
{
    if (!m_Model->ValidCell(row, column))
        return;
    auto& e = extras(row, column);
    e.progressValue = value;
    e.progressMaximum = maximum;
    m_Model->NotifyCellChanged(row, column);
}

bool StyleGrid::CellEditable(int row, int column) const
{
    return m_Model->ValidCell(row, column) && m_Model->EffectiveEditable(row, column);
}

void StyleGrid::SetCellEditable(int row, int column, bool editable)
{
    // No notification follows, because only editing permission changes.
    if (m_Model->ValidCell(row, column))
        m_Model->CellAt(row, column).editable = editable;
}

void StyleGrid::EditCell(int row, int column)
{
    // Does nothing while locked. The current index moves to the cell before edit(), so the editor
    // opens on that cell.
    if (!m_Model->ValidCell(row, column) || LockDrawing())
        return;
    const QModelIndex index = m_Model->index(row - 1, column - 1);
    setCurrentIndex(index);
    edit(index);
}

// ---------------------------------------------------------------- rows

QVariant StyleGrid::ItemData(int row) const
{
    return row >= 1 && row <= RowCount() ? m_Model->RowAt(row).itemData : QVariant();
}

void StyleGrid::SetItemData(int row, const QVariant& data)
{
    // Row data sends no notification; it is not shown.
    if (row >= 1 && row <= RowCount())
        m_Model->RowAt(row).itemData = data;
}

int StyleGrid::RowHeight(int row) const
{
    // The header counts as 0 high when it is hidden. Rows out of range report the default height.
    if (row == 0)
        return m_HasHeader ? m_HeaderHeight : 0;
    if (row < 1 || row > RowCount())
        return m_DefaultRowHeight;
    const int h = m_Model->RowState(row).height;
    // A negative stored height means the row follows the default height.
    return h >= 0 ? h : m_DefaultRowHeight;
}

void StyleGrid::SetRowHeight(int row, int height)
{
    if (row == 0) {
        SetHeaderHeight(height);
        return;
    }
    if (row < 1 || row > RowCount())
        return;
    // The clamp keeps the stored height at 0 or more, so once set the row no longer follows
    // SetDefaultRowHeight.
    m_Model->RowState(row).height = std::max(0, height);
    // Only rows the view already has get resized now; the others are resized by republish().
    if (!LockDrawing() && row <= verticalHeader()->count())
        setRowHeight(row - 1, RowHeight(row));
}

void StyleGrid::SetDefaultRowHeight(int height)
{
    // At least 1. applyRowHeights then resizes the rows that still follow the default.
    m_DefaultRowHeight = std::max(1, height);
    verticalHeader()->setDefaultSectionSize(m_DefaultRowHeight);
    if (!LockDrawing())
        applyRowHeights();
}

// ---------------------------------------------------------------- header

void StyleGrid::SetHeaderHeight(int height)
{
    m_HeaderHeight = std::max(0, height);
    horizontalHeader()->setFixedHeight(m_HeaderHeight);
}

void StyleGrid::SetHasHeader(bool shown)
{
    m_HasHeader = shown;
    horizontalHeader()->setVisible(shown);
}

void StyleGrid::SetRowHeaderWidth(int width)
{
    m_RowHeaderWidth = std::max(0, width);
    verticalHeader()->setFixedWidth(m_RowHeaderWidth);
    // A width of 0 hides the row header and the corner button with it.
    verticalHeader()->setVisible(m_RowHeaderWidth > 0);
}

// ---------------------------------------------------------------- look

void StyleGrid::SetOddRowColor(const QColor& color)
{
    // The look setters only store the value and schedule a viewport repaint; no model data
    // changes.
    m_OddRowColor = color;
    viewport()->update();
}

void StyleGrid::SetEvenRowColor(const QColor& color)
{
    m_EvenRowColor = color;
    viewport()->update();
}

void StyleGrid::SetUseRowColors(bool on)
{
    m_UseRowColors = on;
    viewport()->update();
}

void StyleGrid::SetSelectionColor(const QColor& color)
{
    m_SelectionColor = color;
    viewport()->update();
}

void StyleGrid::SetSelectionColoring(bool on)
{
    m_SelectionColoring = on;
    viewport()->update();
}

void StyleGrid::SetHorizontalGrid(bool on)
{
    m_HorizontalGrid = on;
    viewport()->update();
}

void StyleGrid::SetVerticalGrid(bool on)
{
    m_VerticalGrid = on;
    viewport()->update();
}

void StyleGrid::SetGridLineColor(const QColor& color)
{
    m_GridLineColor = color;
    viewport()->update();
}

void StyleGrid::SetMarkerSize(int size)
{
    m_MarkerSize = std::max(0, size);
    viewport()->update();
}

void StyleGrid::SetProgressLook(const QColor& border, int borderSize, const QColor& fill)
{
    m_ProgressBorderColor = border;
    m_ProgressBorderSize = std::max(0, borderSize);
    m_ProgressFillColor = fill;
    viewport()->update();
}

// ---------------------------------------------------------------- selection

void StyleGrid::SetMultipleSelection(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

bool StyleGrid::Selected(int row) const
{
    return row >= 1 && row <= RowCount() && m_Model->RowState(row).selected;
}

void StyleGrid::SetSelected(int row, bool selected)
{
    if (row < 1 || row > RowCount())
        return;
    // In single mode, selecting a row first clears every row's flag.
    const bool single = selectionMode() == QAbstractItemView::SingleSelection;
    if (selected && single)
        for (int r = 1; r <= RowCount(); ++r)
            m_Model->RowState(r).selected = false;
    m_Model->RowState(row).selected = selected;
    // While locked, or for a row the view has not published yet, only the flag changes.
    // applySelection copies it later, and no SelectionChanged is emitted.
    if (LockDrawing() || row > m_Model->PublishedRows())
        return;
    // Keeps onViewSelectionChanged from copying this write back into the flags.
    m_SyncingSelection = true;
    const QModelIndex index = m_Model->index(row - 1, 0);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
    if (!selected)
        flags |= QItemSelectionModel::Deselect;
    else if (single)
        flags |= QItemSelectionModel::ClearAndSelect;
    else
        flags |= QItemSelectionModel::Select;
    selectionModel()->select(index, flags);
    if (selected)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_SyncingSelection = false;
    emit SelectionChanged();
}

QList<int> StyleGrid::SelectedRows() const
{
    QList<int> rows;
    for (int r = 1; r <= RowCount(); ++r)
        if (m_Model->RowState(r).selected)
            rows.append(r);
    return rows;
}

int StyleGrid::FirstSelectedRow() const
{
    for (int r = 1; r <= RowCount(); ++r)
        if (m_Model->RowState(r).selected)
            return r;
    return 0;
}

void StyleGrid::DeselectAll()
{
    for (int r = 1; r <= RowCount(); ++r)
        m_Model->RowState(r).selected = false;
    // While locked, the view is cleared by republish(), and no signal is sent.
    if (LockDrawing())
        return;
    m_SyncingSelection = true;
    selectionModel()->clearSelection();
    m_SyncingSelection = false;
    emit SelectionChanged();
}

void StyleGrid::ScrollToRow(int row)
{
    // Only rows the view has published can be scrolled to, and an index needs at least one column.
    if (row >= 1 && row <= m_Model->PublishedRows() && ColumnCount() > 0)
        scrollTo(m_Model->index(row - 1, 0));
}

void StyleGrid::onViewSelectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected)
{
    // Skips this class's own writes, which have already set the flags.
    if (m_SyncingSelection)
        return;
    // Deselections are applied first, so a row in both lists ends up selected. View rows beyond
    // RowCount() are skipped.
    for (const QItemSelectionRange& range : deselected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (r + 1 <= RowCount())
                m_Model->RowState(r + 1).selected = false;
    for (const QItemSelectionRange& range : selected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (r + 1 <= RowCount())
                m_Model->RowState(r + 1).selected = true;
    emit SelectionChanged();
}

// ---------------------------------------------------------------- sort indicator

void StyleGrid::SetSortIndicatorColumn(int column)
{
    // A column out of range means no indicator. Section -1 is passed to setSortIndicator in that
    // case.
    m_SortColumn = column >= 1 && column <= ColumnCount() ? column : 0;
    QHeaderView* h = horizontalHeader();
    h->setSortIndicatorShown(m_SortColumn > 0);
    h->setSortIndicator(m_SortColumn - 1, m_SortBackwards ? Qt::DescendingOrder
                                                          : Qt::AscendingOrder);
}

void StyleGrid::SetSortBackwards(bool backwards)
{
    m_SortBackwards = backwards;
    // Shows the new direction on the current column.
    SetSortIndicatorColumn(m_SortColumn);
}

// ---------------------------------------------------------------- drawing lock

void StyleGrid::SetLockDrawing(bool locked)
{
    if (locked == LockDrawing())
        return;
    if (locked) {
        // Painting is frozen before the model is locked.
        setUpdatesEnabled(false);
        m_Model->SetLocked(true);
        return;
    }
    // The model unlocks first, so republish() runs while painting is still off; a single repaint
    // of the cells and header follows.
    m_Model->SetLocked(false); // publishes pending changes
    setUpdatesEnabled(true);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void StyleGrid::republish()
{
    // Widths and heights go first. Then every span is cleared and rebuilt for filled rows, the
    // flags are copied into the view selection, and the indicator is re-clamped to the current
    // column count.
    applyColumnWidths();
    applyRowHeights();
    clearSpans();
    // Rows still waiting in a source get their spans when they are painted.
    for (int r = 1; r <= RowCount(); ++r) {
        StyleGridModel::Row& row = m_Model->RowState(r);
        // Unfilled rows keep viewSpans false, so showVisibleSpans picks them up later.
        row.viewSpans = m_Model->RowFilled(r);
        if (!row.viewSpans)
            continue;
        for (int c = 1; c <= row.cells.size(); ++c)
            if (row.cells[c - 1].span > 1)
                setSpan(r - 1, c - 1, 1, row.cells[c - 1].span);
    }
    applySelection();
    SetSortIndicatorColumn(m_SortColumn);
}

void StyleGrid::applySpans(int row)
{
    StyleGridModel::Row& r = m_Model->RowAt(row);
    // Marks the row so showVisibleSpans skips it afterwards.
    r.viewSpans = true;
    // Remove every span of the row first: an old span can cover a cell that now starts one.
    for (int c = 1; c <= r.cells.size(); ++c)
        if (rowSpan(row - 1, c - 1) > 1 || columnSpan(row - 1, c - 1) > 1)
            setSpan(row - 1, c - 1, 1, 1);
    for (int c = 1; c <= r.cells.size(); ++c)
        if (r.cells[c - 1].span > 1)
            setSpan(row - 1, c - 1, 1, r.cells[c - 1].span);
}

void StyleGrid::showVisibleSpans()
{
    // Limited to published rows, so every index used here exists in the view; rowAt(0) is -1 on an
    // empty viewport.
    const int rows = std::min(RowCount(), m_Model->PublishedRows());
    const int first = rowAt(0);
    if (rows == 0 || first < 0)
        return;
    int last = rowAt(viewport()->height() - 1);
    // With 3 published rows and a taller viewport, rowAt gives -1, so last becomes 2 and rows 1..3
    // are covered.
    if (last < 0 || last >= rows)
        last = rows - 1;
    for (int r = first + 1; r <= last + 1; ++r)
        if (!m_Model->RowState(r).viewSpans)
            applySpans(r);
}

void StyleGrid::applySelection()
{
    m_SyncingSelection = true;
    QItemSelection selection;
    int start = 0;
    const int rows = RowCount();
    const int lastColumn = std::max(0, ColumnCount() - 1);
    // Runs to rows + 1, which always counts as off, so the last run closes. With rows 2, 3 and 5
    // of 5 selected, this gives the 0-based ranges 1..2 and 4..4.
    for (int r = 1; r <= rows + 1; ++r) {
        const bool on = r <= rows && m_Model->RowState(r).selected;
        if (on && start == 0)
            start = r;
        if (!on && start != 0) {
            selection.select(m_Model->index(start - 1, 0), m_Model->index(r - 2, lastColumn));
            start = 0;
        }
    }
    // ClearAndSelect replaces the whole view selection in one call.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_SyncingSelection = false;
}

void StyleGrid::applyRowHeights()
{
    QHeaderView* v = verticalHeader();
    // Only sections the view has are touched, and only those whose size differs.
    const int rows = std::min(RowCount(), v->count());
    for (int r = 1; r <= rows; ++r) {
        const int h = RowHeight(r);
        if (v->sectionSize(r - 1) != h)
            v->resizeSection(r - 1, h);
    }
}

void StyleGrid::applyColumnWidths()
{
    const int columns = std::min(ColumnCount(), horizontalHeader()->count());
    for (int c = 1; c <= columns; ++c)
        if (columnWidth(c - 1) != m_Model->ColumnAt(c).width)
            setColumnWidth(c - 1, m_Model->ColumnAt(c).width);
}

// The model has already swapped the data. Spans, heights and selection of both rows now follow it;
// heights are set only where the section exists.
void StyleGrid::onRowsSwapped(int a, int b)
{
    applySpans(a);
    applySpans(b);
    QHeaderView* v = verticalHeader();
    if (a <= v->count())
        v->resizeSection(a - 1, RowHeight(a));
    if (b <= v->count())
        v->resizeSection(b - 1, RowHeight(b));
    m_SyncingSelection = true;
    for (int r : {a, b}) {
        const auto flags = QItemSelectionModel::Rows
                           | (m_Model->RowState(r).selected ? QItemSelectionModel::Select
                                                         : QItemSelectionModel::Deselect);
        selectionModel()->select(m_Model->index(r - 1, 0), flags);
    }
    m_SyncingSelection = false;
}

void StyleGrid::onModelEdited(int row, int column)
{
    // Check-box kinds report CheckChanged; every other kind reports CellEdited.
    const int kind = m_Model->EffectiveKind(row, column);
    if (kind == kCheckBox || kind == kCheckBoxSmall)
        emit CheckChanged(row, column);
    else
        emit CellEdited(row, column);
}

// ---------------------------------------------------------------- events

void StyleGrid::paintEvent(QPaintEvent* event)
{
    // Gives visible rows the spans they still lack before painting; skipped while locked.
    if (!LockDrawing())
        showVisibleSpans();
    QTableView::paintEvent(event);
}

QPair<int, int> StyleGrid::CellAt(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    // (0, 0) off any cell. Viewport points never fall in the header, so row 0 is not returned.
    if (!index.isValid())
        return {0, 0};
    return {index.row() + 1, index.column() + 1};
}

void StyleGrid::HeaderClickEvent(int column)
{
    // Subclasses may override this instead of connecting to HeaderClicked.
    emit HeaderClicked(column);
}

void StyleGrid::CornerClickEvent()
{
    emit CornerClicked();
}
