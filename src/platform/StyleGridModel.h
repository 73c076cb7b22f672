#pragma once

#include "platform/StyleGridTypes.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

// The data of a style grid: rows of cells with texts, styles, borders, spans,
// check marks and row data, plus the column definitions and the header.
// Rows and columns are 1-based; row 0 is the header.
//
// Rows can also be handed over whole as a RowSource: such a row is kept as
// its index in the source and turned into cells only when something reads
// it (the view painting it, printing, export, a sort), so a long list costs
// little more than its query.
//
// While the grid's drawing is locked the model changes without telling the
// view; the view keeps seeing the row and column counts it last knew (the
// published counts), and unlocking publishes everything in one reset. Large
// fills thus cost one view update instead of one per row.
class StyleGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Rarely used cell properties, kept apart so plain cells stay small.
    struct CellExtras
    {
        QVariant tag;
        int marker = StyleGridKind::kMarkerNone;
        QColor markerColor = QColor(255, 0, 0);
        double progressValue = 0;
        double progressMaximum = 100;
    };

    struct Cell
    {
        QString text;
        std::shared_ptr<CellExtras> extras;
        qint32 style = -1;   // index into the style pool; -1: the column's default style
        qint32 borders = -1; // index into the border pool; -1: the grid's default borders
        qint16 span = 1;     // columns covered, starting with this one
        qint8 alignment = StyleGridKind::kAlignDefault;
        qint8 kind = StyleGridKind::kColumnKind;
        bool checked = false;
        bool editable = false;
    };

    struct Row
    {
        QVector<Cell> cells;
        QVariant itemData;
        int height = -1; // -1: the grid's default row height
        quint64 id = 0;  // stable identity, follows the row through swaps
        qint32 source = -1; // while not yet turned into cells: the source it comes from
        qint32 sourceIndex = 0;
        bool selected = false;
        bool viewSpans = false; // the view knows the row's spans
    };

    // Rows handed over as values. Fill writes the cells (sized to the
    // column count) and row data of the row at `index` (0-based); style and
    // border indexes are taken from the pools beforehand.
    class RowSource
    {
    public:
        virtual ~RowSource() = default;
        virtual int Count() const = 0;
        virtual void Fill(int index, Row& row) const = 0;
    };

    struct Column
    {
        int width = 80;
        int minWidth = 10;
        qint32 style = 0;       // default cell style (pool index)
        qint32 headerStyle = 0; // header cell style (pool index)
        QString headerText;
        int headerAlignment = StyleGridKind::kAlignLeft;
        int alignment = StyleGridKind::kAlignLeft;
        int kind = StyleGridKind::kText;
        bool editable = false;
    };

    explicit StyleGridModel(QObject* parent = nullptr);

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Structure (1-based).
    int RowCount() const { return int(m_Rows.size()); }
    int ColumnCount() const { return int(m_Columns.size()); }
    void SetColumnCount(int count);
    void SetRowCount(int count);
    // Appends the source's rows, to be turned into cells when first read.
    void AppendRows(std::shared_ptr<const RowSource> rows);
    // Inserts an empty row so that it becomes row `row`; beyond the end it is appended.
    // Returns the new row's number.
    int InsertRow(int row);
    void RemoveRow(int row);
    void SwapRows(int a, int b);
    // Puts the rows first..first+order.size()-1 in the given order: order[k] is
    // the old number of the row that goes to position first + k.
    void ReorderRows(int first, const QVector<int>& order);

    bool ValidCell(int row, int column) const;
    // A row or cell, turned into cells first when it came from a source.
    const Row& RowAt(int row) const { return filled(row); }
    Row& RowAt(int row) { return filled(row); }
    const Cell& CellAt(int row, int column) const { return filled(row).cells[column - 1]; }
    Cell& CellAt(int row, int column) { return filled(row).cells[column - 1]; }
    // A row's own state (height, selection, identity) without turning it
    // into cells; its cells may still be empty.
    const Row& RowState(int row) const { return m_Rows[row - 1]; }
    Row& RowState(int row) { return m_Rows[row - 1]; }
    bool RowFilled(int row) const { return m_Rows[row - 1].source < 0; }
    const Column& ColumnAt(int column) const { return m_Columns[column - 1]; }
    Column& ColumnAt(int column) { return m_Columns[column - 1]; }
    // The first column of the span that covers (row, column), or column itself.
    int SpanStart(int row, int column) const;

    // The style pool: equal styles share one entry.
    int StyleIndex(const StyleGridCellStyle& style);
    const StyleGridCellStyle& StyleAt(int index) const { return m_Styles[index]; }
    int BordersIndex(const StyleGridBorders& borders);
    const StyleGridBorders& BordersAt(int index) const { return m_Borders[index]; }

    // Effective values, resolving column and grid defaults.
    const StyleGridCellStyle& EffectiveStyle(int row, int column) const;
    const StyleGridCellStyle& HeaderStyle(int column) const;
    int EffectiveAlignment(int row, int column) const;
    int EffectiveKind(int row, int column) const;
    const StyleGridBorders& EffectiveBorders(int row, int column) const;
    bool EffectiveEditable(int row, int column) const;

    StyleGridBorders DefaultBorders() const { return m_Borders[m_DefaultBorders]; }
    void SetDefaultBorders(const StyleGridBorders& borders);
    QString DefaultFontFamily() const { return m_DefaultFamily; }
    void SetDefaultFontFamily(const QString& family) { m_DefaultFamily = family; }

    // Change notifications for the view (no-ops while locked).
    void NotifyCellChanged(int row, int column);
    void NotifyRowChanged(int row);
    void NotifyHeaderChanged(int firstColumn, int lastColumn);
    void NotifyAllChanged();

    // Drawing lock: while locked the view is not told about changes.
    bool Locked() const { return m_Locked; }
    void SetLocked(bool locked);

    // For the delegate and view: published counts and the row shown at a view index.
    int PublishedRows() const { return m_PublishedRows; }

signals:
    // Emitted after unlocking published a changed model: spans, row heights
    // and selection must be applied to the view again.
    void Republished();
    // Unlocked swaps: the view moves spans and selection of these rows.
    void RowsSwapped(int a, int b);
    void CellEdited(int row, int column);

private:
    void markDirty() { m_Dirty = true; }
    Row makeRow();
    Row& filled(int row) const
    {
        Row& r = m_Rows[row - 1];
        if (r.source >= 0)
            fill(r);
        return r;
    }
    void fill(Row& row) const;

    // Mutable: reading a row from a source turns it into cells.
    mutable QVector<Row> m_Rows;
    std::vector<std::shared_ptr<const RowSource>> m_Sources;
    QVector<Column> m_Columns;
    QVector<StyleGridCellStyle> m_Styles;
    QHash<StyleGridCellStyle, int> m_StyleLookup;
    QVector<StyleGridBorders> m_Borders;
    QHash<StyleGridBorders, int> m_BorderLookup;
    int m_DefaultBorders = 0;
    QString m_DefaultFamily;
    quint64 m_NextRowId = 1;

    bool m_Locked = false;
    bool m_Dirty = false;
    int m_PublishedRows = 0;
    int m_PublishedColumns = 0;
};
