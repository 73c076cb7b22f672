/*
 * Fills and reads a grid model for printed reports and writes a grid's pages to a PDF file.
 * ReportGridWriter works on the model's 1-based rows and columns, and each setter ignores a cell
 * outside the model; styles and borders are stored as indexes from the model's StyleIndex and
 * BordersIndex. ReportGrid::SetColumns sets the columns and bold headers, PrintedLook gives a page
 * look without grid lines, and Cells copies the texts out. WritePdf draws the pages into memory
 * first and writes the file only when drawing succeeded.
 */
#include "reports/ReportGrid.h"

#include "data/SafeFile.h"
#include "platform/StyleGridModel.h"
#include "reports/ReportPaper.h"

#include <QBuffer>
#include <QPdfWriter>
#include <algorithm>
#include <memory>

int ReportGridWriter::RowCount() const
{
    return m_Model.RowCount();
}

void ReportGridWriter::RemoveAllRows()
{
    m_Model.SetRowCount(0);
}

int ReportGridWriter::AddRow(const QStringList& texts)
{
    // Inserting at one past the last row appends; the returned number is the new row's.
    const int row = m_Model.InsertRow(m_Model.RowCount() + 1);
    // Texts beyond the column count are dropped, and columns without a text keep whatever the new
    // row holds.
    const int columns = std::min(int(texts.size()), m_Model.ColumnCount());
    for (int column = 1; column <= columns; ++column)
        m_Model.CellAt(row, column).text = texts.at(column - 1);
    return row;
}

void ReportGridWriter::SetText(int row, int column, const QString& text)
{
    if (m_Model.ValidCell(row, column))
        m_Model.CellAt(row, column).text = text;
}

void ReportGridWriter::SetStyle(int row, int column, const StyleGridCellStyle& style)
{
    if (m_Model.ValidCell(row, column))
        m_Model.CellAt(row, column).style = m_Model.StyleIndex(style);
}

void ReportGridWriter::SetBorders(int row, int column, const StyleGridBorders& borders)
{
    if (m_Model.ValidCell(row, column))
        m_Model.CellAt(row, column).borders = m_Model.BordersIndex(borders);
}

void ReportGridWriter::SetSpan(int row, int column, int columns)
{
    if (m_Model.ValidCell(row, column))
        m_Model.CellAt(row, column).span = qint16(std::clamp(columns, 1, m_Model.ColumnCount() - column + 1));
}

void ReportGridWriter::SetAlignment(int row, int column, int alignment)
{
    if (m_Model.ValidCell(row, column))
        m_Model.CellAt(row, column).alignment = qint8(alignment);
}

void ReportGridWriter::SetTag(int row, int column, const QVariant& tag)
{
    if (!m_Model.ValidCell(row, column))
        return;
    auto& extras = m_Model.CellAt(row, column).extras;
    // The extras are created only when a cell first gets a tag, so untagged cells carry none.
    if (!extras)
        extras = std::make_shared<StyleGridModel::CellExtras>();
    extras->tag = tag;
}

void ReportGridWriter::SetItemData(int row, const QVariant& data)
{
    // Row data outside 1 to the row count is ignored on write and read back as an empty QVariant.
    if (row >= 1 && row <= m_Model.RowCount())
        m_Model.RowAt(row).itemData = data;
}

QVariant ReportGridWriter::ItemData(int row) const
{
    return row >= 1 && row <= m_Model.RowCount() ? m_Model.RowAt(row).itemData : QVariant();
}

QString ReportGridWriter::Text(int row, int column) const
{
    return m_Model.ValidCell(row, column) ? m_Model.CellAt(row, column).text : QString();
}

StyleGridCellStyle ReportGridWriter::ColumnStyle(int column) const
{
    if (column < 1 || column > m_Model.ColumnCount())
        return m_Model.StyleAt(0);
    return m_Model.StyleAt(m_Model.ColumnAt(column).style);
}

StyleGridCellStyle ReportGridWriter::BoldStyle() const
{
    // Based on column 1's style, so it inherits that column's font and differs only in weight.
    StyleGridCellStyle style = ColumnStyle(1);
    style.bold = true;
    return style;
}

namespace ReportGrid {

void SetColumns(StyleGridModel& model, const QStringList& headers, const QVector<int>& widths,
                const QList<int>& rightAligned, const QList<int>& rightHeaders)
{
    // The column count follows the header count, so headers decide how many columns there are.
    model.SetColumnCount(int(headers.size()));
    // The bold header style is derived from column 1's style, or from style 0 when there are no
    // headers.
    StyleGridCellStyle bold = model.StyleAt(model.ColumnCount() > 0 ? model.ColumnAt(1).style : 0);
    bold.bold = true;
    const int boldIndex = model.StyleIndex(bold);
    for (int column = 1; column <= headers.size(); ++column) {
        StyleGridModel::Column& c = model.ColumnAt(column);
        c.headerText = headers.at(column - 1);
        c.headerStyle = boldIndex;
        // Columns beyond the given widths keep the width they had; a negative width is set as 0.
        if (column <= widths.size())
            c.width = std::max(0, widths.at(column - 1));
        // Both lists hold 1-based column numbers; columns not listed keep their alignment.
        if (rightAligned.contains(column))
            c.alignment = StyleGridKind::kAlignRight;
        if (rightHeaders.contains(column))
            c.headerAlignment = StyleGridKind::kAlignRight;
    }
}

GridPageLook PrintedLook(bool withHeader)
{
    GridPageLook look;
    look.hasHeader = withHeader;
    // No grid lines either way; only the header depends on the argument.
    look.horizontalGrid = false;
    look.verticalGrid = false;
    return look;
}

// The outer vector is 0-based, so model row 1 becomes element 0.
QVector<QStringList> Cells(const StyleGridModel& model)
{
    QVector<QStringList> rows;
    rows.reserve(model.RowCount());
    for (int row = 1; row <= model.RowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column <= model.ColumnCount(); ++column)
            cells << model.CellAt(row, column).text;
        rows << cells;
    }
    return rows;
}

bool WritePdf(const QString& path, const QString& title, GridPagePrinter& printer, const ReportPaper& paper,
              QString* error)
{
    // Drawn in memory, then written beside the name and put in place whole.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Kovo Accounts"));
        writer.setTitle(title);
        writer.setPageLayout(paper.Layout());
        writer.setResolution(paper.Resolution());
        // When drawing fails nothing is written at the path, and error receives the reason.
        if (!printer.Print(&writer, paper.Resolution())) {
            *error = QStringLiteral("the pages could not be drawn");
            return false;
        }
    }
    SafeFile file(path);
    // The calls stop at the first failure, and Commit runs only when both Open and Write
    // succeeded; the file's own error text then describes what failed.
    if (file.Open() && file.Write(pdf.data()) && file.Commit())
        return true;
    *error = file.ErrorString();
    return false;
}

} // namespace ReportGrid
