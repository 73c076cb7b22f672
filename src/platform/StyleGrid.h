#pragma once

#include "platform/StyleGridModel.h"
#include "platform/StyleGridTypes.h"

#include <QTableView>
#include <QVariant>
#include <functional>

class StyleGridDelegate;

// The program's grid control: a table of rows and columns with styled cells,
// a header row, spans, check-box, progress and marker cells, extended cell
// borders, row data, odd and even row colours, selection, a sort indicator and
// a drawing lock. Rows and columns are 1-based and row 0 is the header, so
// the cell operations take row 0 for the header cells.
//
// Built on Qt's model/view: the data lives in a StyleGridModel, a delegate
// paints it, and the view only ever touches the visible rows, so lists of tens
// of thousands of rows stay responsive. Fill large lists with the drawing
// locked: the view then learns about all rows in one step when it is unlocked.
class StyleGrid : public QTableView
{
    Q_OBJECT
public:
    explicit StyleGrid(QWidget* parent = nullptr);
    ~StyleGrid() override;

    StyleGridModel* Model() const { return m_Model; }

    // Structure
    int ColumnCount() const { return m_Model->ColumnCount(); }
    void SetColumnCount(int count);
    int RowCount() const { return m_Model->RowCount(); }
    void SetRowCount(int count);
    int AddRow();                   // appends an empty row, returns its number
    int AddRow(const QStringList& texts);
    // Appends rows handed over whole: each becomes cells when first shown or
    // read, and the view learns its spans when it paints it.
    void AddRows(std::shared_ptr<const StyleGridModel::RowSource> rows);
    int InsertRow(int row);         // the new row becomes `row`
    void RemoveRow(int row);
    void RemoveAllRows() { SetRowCount(0); }
    void SwapRows(int a, int b);
    // Puts rows first..last in the order of `before` (a strict "a comes before
    // b" on row numbers); rows that compare equal keep their order. Whole rows
    // move, with their styles, spans, row data and selection.
    void SortRows(int first, int last, const std::function<bool(int a, int b)>& before);

    // Cells (row 0: the header)
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
    StyleGridCellStyle CellStyle(int row, int column) const;
    void SetCellStyle(int row, int column, const StyleGridCellStyle& style);
    bool CellHasOwnStyle(int row, int column) const;
    int CellAlignment(int row, int column) const; // the effective alignment
    void SetCellAlignment(int row, int column, int alignment);
    StyleGridBorders CellBorders(int row, int column) const;
    void SetCellBorders(int row, int column, const StyleGridBorders& borders);
    int CellSpan(int row, int column) const;
    void SetCellSpan(int row, int column, int columns);
    int CellKind(int row, int column) const; // the effective kind
    void SetCellKind(int row, int column, int kind);
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    int CellMarker(int row, int column) const;
    QColor CellMarkerColor(int row, int column) const;
    void SetCellMarker(int row, int column, int placement, const QColor& color = QColor(255, 0, 0));
    double CellProgressValue(int row, int column) const;
    double CellProgressMaximum(int row, int column) const;
    void SetCellProgress(int row, int column, double value, double maximum = 100);
    bool CellEditable(int row, int column) const;
    void SetCellEditable(int row, int column, bool editable);
    // Opens the cell for typing (only editable text cells).
    void EditCell(int row, int column);

    // Columns
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    int ColumnMinWidth(int column) const;
    void SetColumnMinWidth(int column, int width);
    StyleGridCellStyle ColumnStyle(int column) const; // default style of the column's cells
    void SetColumnStyle(int column, const StyleGridCellStyle& style);
    StyleGridCellStyle HeaderStyle(int column) const;
    void SetHeaderStyle(int column, const StyleGridCellStyle& style);
    void SetAllHeaderStyles(const StyleGridCellStyle& style);
    int ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, int alignment);
    int ColumnKind(int column) const;
    void SetColumnKind(int column, int kind);
    bool ColumnEditable(int column) const;
    void SetColumnEditable(int column, bool editable);
    // The default borders of cells that have none of their own.
    StyleGridBorders DefaultBorders() const { return m_Model->DefaultBorders(); }
    void SetDefaultBorders(const StyleGridBorders& borders);

    // Rows
    QVariant ItemData(int row) const;
    void SetItemData(int row, const QVariant& data);
    int RowHeight(int row) const; // row 0: the header height
    void SetRowHeight(int row, int height);
    int DefaultRowHeight() const { return m_DefaultRowHeight; }
    void SetDefaultRowHeight(int height);

    // Header
    int HeaderHeight() const { return m_HeaderHeight; }
    void SetHeaderHeight(int height);
    bool HasHeader() const { return m_HasHeader; }
    void SetHasHeader(bool shown);
    // Width of the row header column holding the corner button; 0 hides both.
    int RowHeaderWidth() const { return m_RowHeaderWidth; }
    void SetRowHeaderWidth(int width);

    // Look
    QColor OddRowColor() const { return m_OddRowColor; }
    void SetOddRowColor(const QColor& color);
    QColor EvenRowColor() const { return m_EvenRowColor; }
    void SetEvenRowColor(const QColor& color);
    bool UseRowColors() const { return m_UseRowColors; }
    void SetUseRowColors(bool on);
    QColor SelectionColor() const { return m_SelectionColor; }
    void SetSelectionColor(const QColor& color);
    bool SelectionColoring() const { return m_SelectionColoring; }
    void SetSelectionColoring(bool on);
    bool HorizontalGrid() const { return m_HorizontalGrid; }
    void SetHorizontalGrid(bool on);
    bool VerticalGrid() const { return m_VerticalGrid; }
    void SetVerticalGrid(bool on);
    QColor GridLineColor() const { return m_GridLineColor; }
    void SetGridLineColor(const QColor& color);
    int MarkerSize() const { return m_MarkerSize; }
    void SetMarkerSize(int size);
    QColor ProgressBorderColor() const { return m_ProgressBorderColor; }
    QColor ProgressFillColor() const { return m_ProgressFillColor; }
    int ProgressBorderSize() const { return m_ProgressBorderSize; }
    void SetProgressLook(const QColor& border, int borderSize, const QColor& fill);

    // Selection
    void SetMultipleSelection(bool multiple);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    QList<int> SelectedRows() const; // ascending
    int FirstSelectedRow() const;    // 0 when none
    void DeselectAll();
    void ScrollToRow(int row);

    // Sort indicator (0: none) and the direction flag it shows.
    int SortIndicatorColumn() const { return m_SortColumn; }
    void SetSortIndicatorColumn(int column);
    bool SortBackwards() const { return m_SortBackwards; }
    void SetSortBackwards(bool backwards);

    // Drawing lock
    bool LockDrawing() const { return m_Model->Locked(); }
    void SetLockDrawing(bool locked);

    // The cell under a point of the viewport, as (row, column); (0, 0) outside.
    QPair<int, int> CellAt(const QPoint& viewportPos) const;

signals:
    void HeaderClicked(int column);
    void CornerClicked();
    void CellClicked(int row, int column);
    void CellDoubleClicked(int row, int column);
    void CheckChanged(int row, int column);  // the user ticked or unticked a cell
    void CellEdited(int row, int column);    // the user changed a cell's text
    void SelectionChanged();

protected:
    // Header and corner clicks; subclasses decide what they mean.
    virtual void HeaderClickEvent(int column);
    virtual void CornerClickEvent();
    void paintEvent(QPaintEvent* event) override;

private:
    void republish();
    void applySpans(int row);
    void showVisibleSpans();
    void applySelection();
    void applyRowHeights();
    void applyColumnWidths();
    void onViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onRowsSwapped(int a, int b);
    void onModelEdited(int row, int column);
    StyleGridModel::CellExtras& extras(int row, int column);

    StyleGridModel* m_Model;
    StyleGridDelegate* m_Delegate;
    int m_DefaultRowHeight = 18;
    int m_HeaderHeight = 20;
    bool m_HasHeader = true;
    int m_RowHeaderWidth = 0;
    QColor m_OddRowColor = QColor(255, 255, 255);
    QColor m_EvenRowColor = QColor(255, 255, 255);
    bool m_UseRowColors = true;
    QColor m_SelectionColor = QColor(185, 206, 236);
    bool m_SelectionColoring = true;
    bool m_HorizontalGrid = true;
    bool m_VerticalGrid = true;
    QColor m_GridLineColor = QColor(192, 192, 192);
    int m_MarkerSize = 6;
    QColor m_ProgressBorderColor = QColor(0, 0, 0);
    int m_ProgressBorderSize = 2;
    QColor m_ProgressFillColor = QColor(150, 147, 213);
    int m_SortColumn = 0;
    bool m_SortBackwards = false;
    bool m_SyncingSelection = false;
};
