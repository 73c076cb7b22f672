#pragma once

#include "platform/StyleGridTypes.h"
#include "reports/GridPagePrinter.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class ReportPaper;
class StyleGridModel;

// A report's column that takes the rest of the paper: (less, fallback,
// needsWidePage) as ReportPaper::PageColumnWidth and the report windows
// compute it.
using PageColumnWidthFn = std::function<int(int less, int fallback, bool needsWidePage)>;

// Writes the rows of a list report into a style grid's model, the same for
// a report window's grid and for a report printed without a window. Rows
// and columns are 1-based as in the grid.
class ReportGridWriter
{
public:
    explicit ReportGridWriter(StyleGridModel& model) : m_Model(model) {}

    StyleGridModel& Model() { return m_Model; }
    int RowCount() const;
    void RemoveAllRows();
    // Appends a row with the texts in its first columns; returns its number.
    int AddRow(const QStringList& texts = {});
    void SetText(int row, int column, const QString& text);
    void SetStyle(int row, int column, const StyleGridCellStyle& style);
    void SetBorders(int row, int column, const StyleGridBorders& borders);
    void SetSpan(int row, int column, int columns);
    void SetAlignment(int row, int column, int alignment);
    void SetTag(int row, int column, const QVariant& tag);
    void SetItemData(int row, const QVariant& data);
    QVariant ItemData(int row) const;
    QString Text(int row, int column) const;
    // The default style of a column's cells, and that of the first column
    // in bold (totals, headers).
    StyleGridCellStyle ColumnStyle(int column) const;
    StyleGridCellStyle BoldStyle() const;

private:
    StyleGridModel& m_Model;
};

namespace ReportGrid {

// The columns of a report without a window: the headers in the bold header
// style, the widths, the columns whose cells are right aligned and those
// whose header is.
void SetColumns(StyleGridModel& model, const QStringList& headers, const QVector<int>& widths,
                const QList<int>& rightAligned, const QList<int>& rightHeaders);
// How a report window's grid prints: no grid lines, white rows, the column
// header on every page unless the report prints without it.
GridPageLook PrintedLook(bool withHeader);
// The texts of every row, column by column (the header row not included).
QVector<QStringList> Cells(const StyleGridModel& model);
// The pages of the printer on the paper, written as a PDF file through a
// safe file; false with the reason in error when anything failed.
bool WritePdf(const QString& path, const QString& title, GridPagePrinter& printer, const ReportPaper& paper,
              QString* error);

} // namespace ReportGrid
