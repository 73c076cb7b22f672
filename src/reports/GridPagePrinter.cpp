/*
 * Prints a style grid model page by page onto a painter. PrintOn stores the painter and the sheet
 * callback, drops the caches measured at any earlier resolution and runs paginate. paginate walks
 * bands of columns that fit the page width and, within each band, pages of rows; the first slot of
 * every page is the header, and drawCell paints each visible cell of the placed rows. Row heights
 * on paper come from PrintedRowHeight, which measures wrapped text with fonts bound to the
 * painter's device and keeps them until SetResolution clears them. Two owner callbacks take part:
 * pageBreak may end a page after any row, and pageDone reports progress and may stop the job.
 */
#include "reports/GridPagePrinter.h"

#include "platform/StyleGridModel.h"
#include "reports/GraphicsUtils.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <climits>
#include <cmath>

using namespace StyleGridKind;

GridPagePrinter::GridPagePrinter(const StyleGridModel& model, const GridPageLook& look)
    : m_Model(model), m_Look(look)
{
}

int GridPagePrinter::RowHeight(int row) const
{
    if (row == 0)
        return m_Look.hasHeader ? m_Look.headerHeight : 0;
    // Rows beyond the model fall back to the look's default height; a negative model height below
    // also means the default.
    if (row < 1 || row > m_Model.RowCount())
        return m_Look.defaultRowHeight;
    const int h = m_Model.RowAt(row).height;
    return h >= 0 ? h : m_Look.defaultRowHeight;
}

int GridPagePrinter::ColumnWidth(int column) const
{
    // Columns outside 1..ColumnCount count as zero width, so loops that sum a span past the last
    // column add nothing.
    return column >= 1 && column <= m_Model.ColumnCount() ? m_Model.ColumnAt(column).width : 0;
}

void GridPagePrinter::SetResolution(int dpi)
{
    // Both caches hold values measured at the old resolution, so they are dropped; a non-positive
    // dpi is taken as 72, where PixelScale leaves values unchanged.
    m_Resolution = dpi > 0 ? dpi : 72;
    m_PrintedHeights.clear();
    m_Fonts.clear();
}

int GridPagePrinter::PrintedRowHeight(int row) const
{
    const int design = PixelScale(RowHeight(row));
    // The header slot, rows outside the model and hidden rows (0 or less after scaling) return
    // their design height without measuring.
    if (row < 1 || row > m_Model.RowCount() || design <= 0)
        return design;
    // Sized to the model's rows plus the unused slot 0; when the row count changes the vector is
    // rebuilt, losing every measured height.
    if (m_PrintedHeights.size() != size_t(m_Model.RowCount()) + 1)
        m_PrintedHeights.assign(size_t(m_Model.RowCount()) + 1, 0);
    int& known = m_PrintedHeights[size_t(row)];
    // 0 marks an unmeasured row; design is positive here and the result is at least design, so a
    // measured row never reads as unmeasured again.
    if (known == 0) {
        known = design;
        for (int column = 1; column <= m_Model.ColumnCount(); ++column)
            known = std::max(known, neededHeight(row, column));
    }
    return known;
}

GridPagePrinter::TextBox GridPagePrinter::textBox(int row, int textColumn, int width,
                                                  const StyleGridCellStyle& style) const
{
    const bool header = row == 0;
    StyleGridBorders borders;
    if (!header)
        borders = cellBorders(row, textColumn);
    // One width serves all four sides and counts only when some side is on; the header never has
    // borders.
    const int bw = borders.any() ? PixelScale(borders.width) : 0;
    const int leftBorder = borders.left ? bw : 0;
    const int rightBorder = borders.right ? bw : 0;
    const int leftIndent = PixelScale(style.leftIndent) + (header ? 0 : leftBorder);
    const int grid = m_Look.verticalGrid ? 1 : 0;
    TextBox box;
    // A single-line text ignores the side borders in its width, other texts lose both. Example:
    // width 100, borders 4 on both sides, vertical grid, indent 6: 100-4-4-1-6+1 = 86.
    box.width = m_Model.EffectiveAlignment(row, textColumn) == kAlignSingleLine
                    ? width - grid - leftIndent + 1
                    : width - rightBorder - leftBorder - grid - leftIndent + 1;
    // Half the top border pushes the text down; when the bottom border is also on that half is
    // taken back, so with bw 4 a top border alone adds 2 and top plus bottom add 0.
    box.topIndent = PixelScale(style.topIndent) + (header ? 0 : (borders.top ? bw : 0) / 2);
    if (borders.top && borders.bottom)
        box.topIndent -= bw / 2;
    box.bottomBorder = borders.bottom ? bw : 0;
    return box;
}

const GridPagePrinter::CellFont& GridPagePrinter::cellFont(const StyleGridCellStyle& style) const
{
    const QString family = fontFamily(style);
    // One entry per family, design size and the three style flags, so each style is converted and
    // bound to the device once.
    const QString key = family + QLatin1Char('|') + QString::number(style.size) + QLatin1Char(style.bold ? 'b' : '-')
                        + QLatin1Char(style.italic ? 'i' : '-') + QLatin1Char(style.underline ? 'u' : '-');
    auto it = m_Fonts.find(key);
    if (it == m_Fonts.end()) {
        // FontPointHeight turns the design size into a point size and TextScale brings that to the
        // resolution.
        const int size = TextScale(GraphicsUtils::FontPointHeight(family, style.size));
        QFont font = GraphicsUtils::MakeFont(family, size, style.bold, style.italic, style.underline);
        // Measured as the painter measures it while drawing: a printer's
        // fonts may advance differently from the screen's.
        if (m_Painter && m_Painter->device())
            font = QFont(font, m_Painter->device());
        it = m_Fonts.emplace(key, CellFont{font, QFontMetricsF(font)}).first;
    }
    return it->second;
}

// The height the wrapped text of the cell that starts at the column needs,
// 0 when it is not a wrapping text or fits on one line.
int GridPagePrinter::neededHeight(int row, int column) const
{
    // Covered cells of a span are measured through the cell that starts it; invalid cells need
    // nothing.
    if (!m_Model.ValidCell(row, column) || m_Model.SpanStart(row, column) != column)
        return 0;
    const int kind = cellKind(row, column);
    if (kind == kCheckBox || kind == kCheckBoxSmall || kind == kProgress
        || m_Model.EffectiveAlignment(row, column) == kAlignSingleLine)
        return 0;
    const QString& text = m_Model.CellAt(row, column).text;
    if (text.isEmpty())
        return 0;
    int width = 0;
    // The text box spans every column of the span that exists in the model.
    for (int c = column; c < column + cellSpan(row, column) && c <= m_Model.ColumnCount(); ++c)
        width += PixelScale(ColumnWidth(c));
    const StyleGridCellStyle style = cellStyle(row, column);
    const TextBox box = textBox(row, column, width, style);
    const CellFont& font = cellFont(style);
    // Only a text with a line break or wider than its cell can take more
    // than one line; one width call tells.
    const bool breaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!breaks && font.metrics.horizontalAdvance(text) <= box.width + 1)
        return 0;
    // Counted left aligned whatever alignment the cell uses.
    const int lines = GraphicsUtils::WrappedLineCount(font.font, text, box.width, kAlignLeft);
    if (lines <= 1)
        return 0;
    // Rounded line height, at least 1. Example for the formula below: topIndent 2, 3 lines of 20
    // px, no bottom border: 2+1+60+5+0 = 68.
    const int th = std::max(1, int(std::lround(font.metrics.height())));
    // First baseline three quarters of a line below the top (see drawCell),
    // the last line's descent below the last baseline.
    return box.topIndent + 1 + lines * th + th / 4 + box.bottomBorder;
}

int GridPagePrinter::PixelScale(int value) const
{
    // Design units are pixels at 72 dpi: at 300 dpi 18 becomes 75, truncated toward zero.
    return int(double(value) * m_Resolution / 72.0);
}

int GridPagePrinter::PixelScaleDown(int value) const
{
    // The inverse of PixelScale, also truncated: 75 at 300 dpi gives 18.
    return int(value / (m_Resolution / 72.0));
}

int GridPagePrinter::TextScale(int value) const
{
    return int(double(m_Resolution) * value / 72.0);
}

QString GridPagePrinter::fontFamily(const StyleGridCellStyle& style) const
{
    // An empty family in the style means the model's default family.
    return style.font.isEmpty() ? m_Model.DefaultFontFamily() : style.font;
}

QString GridPagePrinter::cellText(int row, int column) const
{
    // Row 0 is the header, whose text is the column's header text.
    if (row == 0)
        return column >= 1 && column <= m_Model.ColumnCount() ? m_Model.ColumnAt(column).headerText : QString();
    return m_Model.ValidCell(row, column) ? m_Model.CellAt(row, column).text : QString();
}

StyleGridCellStyle GridPagePrinter::cellStyle(int row, int column) const
{
    // Columns outside the model use style 0; positions that are not model cells use their column's
    // style.
    if (column < 1 || column > m_Model.ColumnCount())
        return m_Model.StyleAt(0);
    if (row == 0)
        return m_Model.HeaderStyle(column);
    if (!m_Model.ValidCell(row, column))
        return m_Model.StyleAt(m_Model.ColumnAt(column).style);
    return m_Model.EffectiveStyle(row, column);
}

StyleGridBorders GridPagePrinter::cellBorders(int row, int column) const
{
    return m_Model.ValidCell(row, column) ? m_Model.EffectiveBorders(row, column) : m_Model.DefaultBorders();
}

int GridPagePrinter::cellSpan(int row, int column) const
{
    return m_Model.ValidCell(row, column) ? m_Model.CellAt(row, column).span : 1;
}

int GridPagePrinter::cellKind(int row, int column) const
{
    if (m_Model.ValidCell(row, column))
        return m_Model.EffectiveKind(row, column);
    // Positions that are not model cells take their column's kind, or plain text beyond the
    // columns.
    return column >= 1 && column <= m_Model.ColumnCount() ? m_Model.ColumnAt(column).kind : kText;
}

int GridPagePrinter::FontSizeCell(int column, int row) const
{
    const StyleGridCellStyle style = cellStyle(row, column);
    // Column comes first in the parameters, unlike the private cell helpers.
    return TextScale(GraphicsUtils::FontPointHeight(fontFamily(style), style.size));
}

int GridPagePrinter::FontSizeHeader(int column) const
{
    return FontSizeCell(column, 0);
}

bool GridPagePrinter::Print(QPagedPaintDevice* device, int resolution)
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // Pages 0..0 print every page, and each new sheet is a new page of the device.
    const bool whole = PrintOn(&painter, 0, 0, [device] { device->newPage(); }, resolution);
    // end() is evaluated first, so the painter is ended even when pageDone stopped the job.
    return painter.end() && whole;
}

bool GridPagePrinter::PrintOn(QPainter* painter, int firstPage, int lastPage,
                              const std::function<void()>& newPage, int resolution)
{
    m_Painter = painter;
    m_NewPage = newPage;
    // Clearing the font cache here binds every font of this run to this painter's device rather
    // than one used before.
    SetResolution(resolution);
    m_FirstPage = firstPage;
    m_LastPage = lastPage;
    m_SheetUsed = false;
    // Forces rowY to restart on the first page.
    m_CacheFirstRow = -1;
    const bool whole = paginate();
    // Cleared after the run, so fonts made later are not bound to the finished painter's device.
    m_Painter = nullptr;
    m_NewPage = nullptr;
    return whole;
}

void GridPagePrinter::nextSheet()
{
    // Without a callback drawing stays on the same sheet; only the used flag is reset.
    if (m_NewPage)
        m_NewPage();
    m_SheetUsed = false;
}

// The column after the last one of the band that starts at firstColumn:
// columns are added while they fit the page width; a column wider than the
// page prints alone.
int GridPagePrinter::bandEnd(int firstColumn, int pageWidth) const
{
    const int columns = m_Model.ColumnCount();
    int x = 0;
    // Example: scaled widths 300, 300, 300 on a 700-pixel page: x reaches 900 at column 3, so the
    // band is 1-2 and the next starts at 3. Reaching the width exactly also ends the band.
    for (int col = firstColumn; col <= columns; ++col) {
        x += PixelScale(ColumnWidth(col));
        if (x >= pageWidth)
            return col > firstColumn ? col : col + 1;
    }
    return columns + 1;
}

int GridPagePrinter::bandCount(int pageWidth) const
{
    int bands = 0;
    // bandEnd always returns a later column, so the loop ends.
    for (int first = 1; first <= m_Model.ColumnCount(); first = bandEnd(first, pageWidth))
        ++bands;
    return bands;
}

bool GridPagePrinter::paginate()
{
    if (!m_Painter || !m_Painter->device())
        return true;
    const int H = m_Painter->device()->height();
    const int W = m_Painter->device()->width();
    const int rows = m_Model.RowCount();
    const int columns = m_Model.ColumnCount();
    if (rows == 0 || columns == 0)
        return true;
    // Total work for pageDone, every band printing all rows: 3 bands of 100 rows give 300.
    const int work = bandCount(W) * rows;
    // A last page of 0 means no limit.
    const int lastPage = m_LastPage == 0 ? INT_MAX : m_LastPage;
    auto inRange = [this](int page) {
        // Pages outside the range are still laid out, so numbering and page breaks are the same as
        // in a full print.
        return (m_FirstPage == 0 && m_LastPage == 0) || (m_FirstPage <= page && page <= m_LastPage);
    };

    // Page numbers run on across bands: the pages of a band follow all pages of the band before.
    int page = 0;
    int firstCol = 1;
    int band = 0;
    while (firstCol <= columns) {
        const int startCol = firstCol;
        // Every band is paginated afresh, so the owner's breaks hold in each;
        // only the break row that starts a page is not asked again.
        int lastBreakRow = 0;
        int nextCol = columns + 1;
        // startRow is the header slot of the page: 0 on the first page, later the last row placed
        // on the page before, whose slot drawCell fills with the header instead of that row.
        int startRow = 0;
        int row = 0;
        bool printed = false;
        while (row <= rows) {
            int y = m_Look.hasHeader ? PixelScale(m_Look.headerHeight) : 0;
            ++page;
            bool skip = true;
            bool pageEnds = false;
            row = startRow;
            // Every page takes at least its header slot and one row, so a row
            // taller than the page cannot stall the printing.
            while (row <= rows && !pageEnds && (y + PrintedRowHeight(row) <= H || row - startRow <= 1)) {
                // One row placed inside the range makes the page a drawn one.
                if (inRange(page))
                    skip = false;
                int x = 0;
                for (int col = startCol; col <= columns; ++col) {
                    x += PixelScale(ColumnWidth(col));
                    // The column that reaches the page edge starts the next band, unless it is the
                    // band's first column.
                    if (x >= W && col > startCol) {
                        nextCol = col;
                        break;
                    }
                    if (!skip)
                        drawCell(row, col, row - startRow, startRow, startCol);
                    if (x >= W) {
                        // A column wider than the page prints alone, cut at the edge.
                        nextCol = col + 1;
                        break;
                    }
                }
                y += PrintedRowHeight(row);
                if (row != lastBreakRow && pageBreak && pageBreak(row, H, y)) {
                    y = H - 5;
                    lastBreakRow = row;
                    pageEnds = true;
                }
                ++row;
            }
            // The last row placed becomes the next page's header slot, so its body is not drawn
            // again.
            startRow = row - 1;
            printed = !skip;
            // Example: 100 rows, second band, a page ending at row 40: done is 1*100+40 = 140. A
            // false answer stops the job at once.
            if (pageDone && !pageDone(band * rows + std::min(startRow, rows), work))
                return false;
            // Stops after the last requested page without starting another sheet.
            if (page >= lastPage)
                break;
            // Skipped pages take no sheet, and none follows the last page of a band's rows; the
            // band change below starts one only when more columns follow.
            if (printed && startRow < rows)
                nextSheet();
        }
        if (page >= lastPage)
            break;
        if (printed && nextCol <= columns)
            nextSheet();
        firstCol = nextCol;
        ++band;
    }
    return true;
}

int GridPagePrinter::rowY(int row, int firstRow)
{
    // Restarts on a new page (another firstRow) or when a row above the cached one is asked;
    // otherwise it advances, so drawing a page row by row adds each height once.
    if (m_CacheFirstRow != firstRow || m_CacheRow > row) {
        m_CacheFirstRow = firstRow;
        // Body rows start right under the header: with firstRow 10, row 11 is at the header height
        // and row 12 lies PrintedRowHeight(11) lower.
        m_CacheRow = firstRow + 1;
        m_CacheY = m_Look.hasHeader ? PixelScale(m_Look.headerHeight) : 0;
    }
    while (m_CacheRow < row) {
        m_CacheY += PrintedRowHeight(m_CacheRow);
        ++m_CacheRow;
    }
    return m_CacheY;
}

void GridPagePrinter::drawCell(int row, int column, int index, int firstRow, int firstColumn)
{
    QPainter* g = m_Painter;
    const bool header = index == 0;
    if (header && !m_Look.hasHeader)
        return;
    const int W = g->device()->width();

    // Spans: a covered cell is drawn by the cell that starts the span, unless
    // that one lies before this band.
    int textColumn = column;
    int span = 1;
    if (!header) {
        const int start = m_Model.SpanStart(row, column);
        // A span started before the band is drawn by the band's first column with the rest of the
        // span. Example: a span of 4 starting at column 2, band from column 4: span = 2+4-4 = 2,
        // text from column 2.
        if (start != column) {
            if (column != firstColumn)
                return;
            textColumn = start;
            span = start + cellSpan(row, start) - column;
        } else {
            span = cellSpan(row, column);
        }
    }
    // Zero-width columns that carry no span and hidden rows draw nothing.
    if (ColumnWidth(column) < 1 && span <= 1)
        return;
    if (!header && RowHeight(row) <= 0)
        return;

    int x = 0;
    for (int c = firstColumn; c < column; ++c)
        x += PixelScale(ColumnWidth(c));
    int width = PixelScale(ColumnWidth(column));
    // A span widens only while it stays short of the page edge; the column that would reach the
    // edge is left out.
    for (int c = column + 1; c < column + span && c <= m_Model.ColumnCount(); ++c) {
        const int w = PixelScale(ColumnWidth(c));
        if (x + width + w >= W)
            break;
        width += w;
    }
    const int y = header ? 0 : rowY(row, firstRow);
    const int height = header ? PixelScale(m_Look.headerHeight) : PrintedRowHeight(row);
    // Kept for drawMarker, which places the top-right marker at this width.
    m_CellWidth = width;

    // Background
    const StyleGridCellStyle style = cellStyle(header ? 0 : row, textColumn);
    QColor background;
    if (header) {
        background = style.backColor;
    } else {
        // Body rows alternate the odd and even colours when enabled; a style colour other than
        // white wins over both.
        background = !m_Look.useRowColors ? QColor(255, 255, 255)
                     : row % 2 == 1       ? m_Look.oddRowColor
                                          : m_Look.evenRowColor;
        if (style.backColor != QColor(255, 255, 255))
            background = style.backColor;
    }
    // One pixel wider and taller, covering where the grid lines go at x + width and y + height.
    g->fillRect(QRect(x, y, width + 1, height + 1), background);

    // Extended borders
    StyleGridBorders borders;
    if (!header)
        borders = cellBorders(row, textColumn);
    const int bw = borders.any() ? PixelScale(borders.width) : 0;
    const int leftBorder = borders.left ? bw : 0;
    const int rightBorder = borders.right ? bw : 0;

    // Text style
    const int alignment = m_Model.EffectiveAlignment(header ? 0 : row, textColumn);
    const int leftIndent = PixelScale(style.leftIndent) + (header ? 0 : leftBorder);
    // TextHeight below measures the painter's current font, so the cell font is set first.
    g->setFont(cellFont(style).font);
    g->setPen(style.textColor);

    const int kind = header ? kText : cellKind(row, textColumn);
    if (kind == kCheckBox) {
        drawCheckGroup(row, textColumn, x, y, false);
    } else if (kind == kCheckBoxSmall) {
        drawCheckGroup(row, textColumn, x, y, true);
    } else if (kind == kProgress) {
        drawProgress(row, textColumn, x, y);
    } else {
        const QString text = cellText(header ? 0 : row, textColumn);
        if (!text.isEmpty()) {
            const int th = GraphicsUtils::TextHeight(g);
            const TextBox box = textBox(header ? 0 : row, textColumn, width, style);
            // First baseline three quarters of a line plus one pixel below the top, the layout
            // neededHeight reserves height for.
            const int textTop = int(y + th * 3.0 / 4.0 + 1 + box.topIndent);
            g->save();
            // The clip keeps text inside the cell; save and restore stop it from applying to later
            // cells.
            g->setClipRect(QRect(x, y, width + 1, height + 1));
            GraphicsUtils::DrawString(g, text, x + leftIndent - rightBorder, textTop, box.width, height, alignment);
            g->restore();
        }
    }

    // Borders are filled inside the cell after the text, so they cover any text beneath them.
    if (bw > 0) {
        const QColor c = borders.color;
        if (borders.top)
            g->fillRect(QRect(x, y, width, bw), c);
        if (borders.bottom)
            g->fillRect(QRect(x, y + height - bw, width, bw), c);
        if (borders.left)
            g->fillRect(QRect(x, y, bw, height), c);
        if (borders.right)
            g->fillRect(QRect(x + width - bw, y, bw, height), c);
    }
    if (m_Look.horizontalGrid)
        g->fillRect(QRect(x, y + height, width + 1, 1), m_Look.gridLineColor);
    if (m_Look.verticalGrid)
        g->fillRect(QRect(x + width, y, 1, height + 1), m_Look.gridLineColor);
    // The marker goes on top of everything and uses the m_CellWidth set above.
    if (!header)
        drawMarker(row, textColumn, x, y);
    m_SheetUsed = true;
}

void GridPagePrinter::drawCheckGroup(int row, int column, int x, int y, bool small)
{
    QPainter* g = m_Painter;
    // At least 1 so the scale never divides by zero.
    const int fontSize = std::max(1, FontSizeCell(column, row));
    // Box and tick are in design units around (32, 32). Example: line height 40 and font size 40
    // give 0.25, so the 32-unit box is 8 px wide and centred 8 px right of and below the cell's
    // corner.
    double scale = GraphicsUtils::TextHeight(g) / (fontSize * 4.0);
    if (small)
        scale *= 0.75;
    static const QPolygonF tick({QPointF(12, -12), QPointF(-4, 4), QPointF(-12, -4), QPointF(-12, 6),
                                 QPointF(-4, 12), QPointF(12, -6)});
    g->save();
    g->setRenderHint(QPainter::Antialiasing, true);
    g->translate(x, y);
    g->scale(scale, scale);
    g->translate(32, 32);
    g->setPen(Qt::NoPen);
    // The small form draws only the tick, at three quarters the size.
    if (!small) {
        g->fillRect(QRectF(-16, -16, 32, 32), QColor(128, 128, 128));
        g->fillRect(QRectF(-14, -14, 28, 28), QColor(255, 255, 255));
    }
    // Only a model cell marked checked gets the tick.
    if (m_Model.ValidCell(row, column) && m_Model.CellAt(row, column).checked) {
        g->setBrush(QColor(0, 0, 0));
        g->drawPolygon(tick);
    }
    g->restore();
}

void GridPagePrinter::drawMarker(int row, int column, int x, int y)
{
    if (!m_Model.ValidCell(row, column))
        return;
    const auto& extras = m_Model.CellAt(row, column).extras;
    if (!extras || extras->marker == kMarkerNone)
        return;
    // A marker size of 0 or less draws nothing.
    const int s = PixelScale(m_Look.markerSize);
    if (s <= 0)
        return;
    QPolygon triangle;
    // Any marker other than top-right goes at the top-left corner; both legs of the triangle are s
    // long.
    if (extras->marker == kMarkerTopRight) {
        const int right = x + m_CellWidth;
        triangle << QPoint(right - s, y) << QPoint(right, y) << QPoint(right, y + s);
    } else {
        triangle << QPoint(x, y) << QPoint(x + s, y) << QPoint(x, y + s);
    }
    m_Painter->save();
    m_Painter->setPen(Qt::NoPen);
    m_Painter->setBrush(extras->markerColor);
    m_Painter->drawPolygon(triangle);
    m_Painter->restore();
}

void GridPagePrinter::drawProgress(int row, int column, int x, int y)
{
    const int b = m_Look.progressBorderSize;
    // Inset by the border at top and left and shortened by three borders, from the column's and
    // row's design sizes, not the spanned width or printed height. Example: border 2, column 100,
    // row 18 at 72 dpi: a 94 by 12 box at (x+2, y+2).
    const QRect box(x + PixelScale(b), y + PixelScale(b), PixelScale(ColumnWidth(column) - 3 * b),
                    PixelScale(RowHeight(row) - 3 * b));
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // Without extras the bar reads 0 of 100 and stays empty; a maximum of 0 or less also gives 0,
    // and the share is clamped to 0..1.
    const auto& extras = m_Model.ValidCell(row, column) ? m_Model.CellAt(row, column).extras : nullptr;
    const double value = extras ? extras->progressValue : 0;
    const double maximum = extras ? extras->progressMaximum : 100;
    const double share = maximum > 0 ? std::clamp(value / maximum, 0.0, 1.0) : 0.0;
    m_Painter->fillRect(QRect(box.left(), box.top(), int(box.width() * share), box.height()),
                        m_Look.progressFillColour);
    // The frame is drawn over the fill.
    GraphicsUtils::FrameRect(m_Painter, box, PixelScale(b), m_Look.progressBorderColour);
}
