#include "reports/cStyleGridPrintable.h"

#include "platform/Environment.h"
#include "reports/GraphicsUtils.h"
#include "reports/PrintJob.h"
#include "reports/ReportPageSetup.h"

#include <QPainter>
#include <QPolygonF>
#include <QPrinter>
#include <algorithm>
#include <climits>

using namespace StyleGridKind;

cStyleGridPrintable::cStyleGridPrintable(QWidget* parent) : StyleGrid(parent) {}

cStyleGridPrintable::~cStyleGridPrintable() = default;

bool cStyleGridPrintable::DoPageBreak(int row, int pageHeight, int y)
{
    return OnDoPageBreak ? OnDoPageBreak(row, pageHeight, y) : false;
}

void cStyleGridPrintable::PageSetup(std::shared_ptr<ReportPageSetup> setup)
{
    m_PageSetup = std::move(setup);
    m_Resolution = m_PageSetup ? m_PageSetup->HorizontalResolution() : 72;
}

int cStyleGridPrintable::PixelScale(int value) const
{
    return int(double(value) * m_Resolution / 72.0);
}

int cStyleGridPrintable::PixelScaleDown(int value) const
{
    return int(value / (m_Resolution / 72.0));
}

int cStyleGridPrintable::TextScale(int value) const
{
    return int(double(m_Resolution) * value / 72.0);
}

QString cStyleGridPrintable::fontFamily(const StyleGridCellStyle& style) const
{
    return style.font.isEmpty() ? Model()->DefaultFontFamily() : style.font;
}

int cStyleGridPrintable::FontSizeCell(int column, int row) const
{
    const StyleGridCellStyle style = CellStyle(row, column);
    return TextScale(GraphicsUtils::FontPointHeight(fontFamily(style), style.size));
}

int cStyleGridPrintable::FontSizeHeader(int column) const
{
    const StyleGridCellStyle style = HeaderStyle(column);
    return TextScale(GraphicsUtils::FontPointHeight(fontFamily(style), style.size));
}

bool cStyleGridPrintable::Print(std::shared_ptr<ReportPageSetup> setup, QWidget* window)
{
    m_PageSetup = std::move(setup);
    if (!m_PageSetup) {
        auto fresh = std::make_shared<ReportPageSetup>();
        if (!Environment::current().pageSetup(window, fresh->Printer()))
            return false;
        m_PageSetup = fresh;
    }
    std::unique_ptr<QPrinter> printer = m_PageSetup->MakeJobPrinter();
    PrintJob printJob(window, printer.get());
    if (!printJob.Ask())
        return false;
    m_PrinterPage = std::move(printer);

    int first = 0;
    int last = 0;
    if (m_PrinterPage->printRange() == QPrinter::PageRange) {
        first = m_PrinterPage->fromPage();
        last = m_PrinterPage->toPage();
    }
    // A printer that makes copies itself gets the job once.
    const int copies =
        m_PrinterPage->supportsMultipleCopies() ? 1 : std::max(1, m_PrinterPage->copyCount());

    QPainter painter;
    if (!painter.begin(m_PrinterPage.get())) {
        Environment::current().showMessage(window, tr("The report could not be printed."), Environment::MessageKind::Warning);
        m_Resolution = m_PageSetup->HorizontalResolution();
        return false;
    }
    QPrinter* job = m_PrinterPage.get();
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0 && m_SheetUsed)
            job->newPage();
        PrintOn(&painter, first, last, [job] { job->newPage(); }, job->resolution());
    }
    const bool ended = painter.end();
    m_Resolution = m_PageSetup->HorizontalResolution();
    return printJob.Finish(ended);
}

void cStyleGridPrintable::PrintOn(QPainter* painter, int firstPage, int lastPage,
                                  const std::function<void()>& newPage, int resolution)
{
    m_Painter = painter;
    m_NewPage = newPage;
    m_Resolution = resolution > 0 ? resolution : 72;
    m_FirstPage = firstPage;
    m_LastPage = lastPage;
    m_SheetUsed = false;
    m_CacheFirstRow = -1;
    GridCellLoop();
    m_Painter = nullptr;
    m_NewPage = nullptr;
}

void cStyleGridPrintable::nextSheet()
{
    if (m_NewPage)
        m_NewPage();
    m_SheetUsed = false;
}

void cStyleGridPrintable::GridCellLoop()
{
    if (!m_Painter || !m_Painter->device())
        return;
    const int H = m_Painter->device()->height();
    const int W = m_Painter->device()->width();
    const int rows = RowCount();
    const int columns = ColumnCount();
    if (rows == 0 || columns == 0)
        return;
    const int lastPage = m_LastPage == 0 ? INT_MAX : m_LastPage;
    auto inRange = [this](int page) {
        return (m_FirstPage == 0 && m_LastPage == 0)
               || (m_FirstPage <= page && page <= m_LastPage);
    };

    int page = 0;
    int firstCol = 1;
    while (firstCol <= columns) {
        const int startCol = firstCol;
        // Every band is paginated afresh, so the owner's breaks hold in each;
        // only the break row that starts a page is not asked again.
        int lastBreakRow = 0;
        int nextCol = columns + 1;
        int startRow = 0;
        int row = 0;
        bool printed = false;
        while (row <= rows) {
            int y = HasHeader() ? PixelScale(HeaderHeight()) : 0;
            ++page;
            bool skip = true;
            bool pageEnds = false;
            row = startRow;
            // Every page takes at least its header slot and one row, so a row
            // taller than the page cannot stall the printing.
            while (row <= rows && !pageEnds
                   && (y + PixelScale(RowHeight(row)) <= H || row - startRow <= 1)) {
                if (inRange(page))
                    skip = false;
                int x = 0;
                for (int col = startCol; col <= columns; ++col) {
                    x += PixelScale(ColumnWidth(col));
                    if (x >= W && col > startCol) {
                        nextCol = col;
                        break;
                    }
                    if (!skip)
                        DrawCell(row, col, row - startRow, startRow, startCol);
                    if (x >= W) {
                        // A column wider than the page prints alone, cut at the edge.
                        nextCol = col + 1;
                        break;
                    }
                }
                y += PixelScale(RowHeight(row));
                if (row != lastBreakRow && DoPageBreak(row, H, y)) {
                    y = H - 5;
                    lastBreakRow = row;
                    pageEnds = true;
                }
                ++row;
            }
            startRow = row - 1;
            printed = !skip;
            if (page >= lastPage)
                break;
            if (printed && startRow < rows)
                nextSheet();
        }
        if (page >= lastPage)
            break;
        if (printed && nextCol <= columns)
            nextSheet();
        firstCol = nextCol;
    }
}

int cStyleGridPrintable::rowY(int row, int firstRow)
{
    if (m_CacheFirstRow != firstRow || m_CacheRow > row) {
        m_CacheFirstRow = firstRow;
        m_CacheRow = firstRow + 1;
        m_CacheY = HasHeader() ? PixelScale(HeaderHeight()) : 0;
    }
    while (m_CacheRow < row) {
        m_CacheY += PixelScale(RowHeight(m_CacheRow));
        ++m_CacheRow;
    }
    return m_CacheY;
}

void cStyleGridPrintable::DrawCell(int row, int column, int index, int firstRow, int firstColumn)
{
    QPainter* g = m_Painter;
    if (!g)
        return;
    const StyleGridModel* model = Model();
    const bool header = index == 0;
    if (header && !HasHeader())
        return;
    const int W = g->device()->width();

    // Spans: a covered cell is drawn by the cell that starts the span, unless
    // that one lies before this band.
    int textColumn = column;
    int span = 1;
    if (!header) {
        const int start = model->SpanStart(row, column);
        if (start != column) {
            if (column != firstColumn)
                return;
            textColumn = start;
            span = start + CellSpan(row, start) - column;
        } else {
            span = CellSpan(row, column);
        }
    }
    if (ColumnWidth(column) < 1 && span <= 1)
        return;
    if (!header && RowHeight(row) <= 0)
        return;

    int x = 0;
    for (int c = firstColumn; c < column; ++c)
        x += PixelScale(ColumnWidth(c));
    int width = PixelScale(ColumnWidth(column));
    for (int c = column + 1; c < column + span && c <= ColumnCount(); ++c) {
        const int w = PixelScale(ColumnWidth(c));
        if (x + width + w >= W)
            break;
        width += w;
    }
    const int y = header ? 0 : rowY(row, firstRow);
    const int height = header ? PixelScale(HeaderHeight()) : PixelScale(RowHeight(row));
    m_CellWidth = width;
    m_CellHeight = height;

    // Background
    const StyleGridCellStyle style = header ? HeaderStyle(column) : CellStyle(row, textColumn);
    QColor background;
    if (header) {
        background = style.backColor;
    } else {
        background = !UseRowColors()  ? QColor(255, 255, 255)
                     : row % 2 == 1 ? OddRowColor()
                                    : EvenRowColor();
        if (style.backColor != QColor(255, 255, 255))
            background = style.backColor;
    }
    g->fillRect(QRect(x, y, width + 1, height + 1), background);

    // Extended borders
    StyleGridBorders borders;
    if (!header)
        borders = CellBorders(row, textColumn);
    const int bw = borders.any() ? PixelScale(borders.width) : 0;
    const int topBorder = borders.top ? bw : 0;
    const int leftBorder = borders.left ? bw : 0;
    const int rightBorder = borders.right ? bw : 0;

    // Text style
    int alignment;
    int leftIndent;
    int topIndent;
    int fontSize;
    if (header) {
        fontSize = FontSizeHeader(column);
        alignment = CellAlignment(0, column);
        leftIndent = PixelScale(style.leftIndent);
        topIndent = PixelScale(style.topIndent);
    } else {
        fontSize = FontSizeCell(textColumn, row);
        alignment = CellAlignment(row, textColumn);
        leftIndent = PixelScale(style.leftIndent) + leftBorder;
        topIndent = PixelScale(style.topIndent) + topBorder / 2;
    }
    g->setFont(GraphicsUtils::MakeFont(fontFamily(style), fontSize, style.bold, style.italic,
                                       style.underline));
    g->setPen(style.textColor);

    const int kind = header ? kText : CellKind(row, textColumn);
    if (kind == kCheckBox) {
        DrawStyleGridCheckbox(row, textColumn, x, y);
    } else if (kind == kCheckBoxSmall) {
        DrawStyleGridCheckboxSmall(row, textColumn, x, y);
    } else if (kind == kProgress) {
        DrawStyleGridProgress(row, textColumn, x, y);
    } else {
        const QString text = CellText(header ? 0 : row, textColumn);
        if (!text.isEmpty()) {
            const int th = GraphicsUtils::TextHeight(g);
            int textTop = int(y + th * 3.0 / 4.0 + 1 + topIndent);
            if (borders.top && borders.bottom)
                textTop -= bw / 2;
            const int grid = VerticalGrid() ? 1 : 0;
            const int textWidth = alignment == kAlignSingleLine
                                      ? width - grid - leftIndent + 1
                                      : width - rightBorder - leftBorder - grid - leftIndent + 1;
            g->save();
            g->setClipRect(QRect(x, y, width + 1, height + 1));
            GraphicsUtils::DrawString(g, text, x + leftIndent - rightBorder, textTop, textWidth,
                                      height, alignment);
            g->restore();
        }
    }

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
    if (HorizontalGrid())
        g->fillRect(QRect(x, y + height, width + 1, 1), GridLineColor());
    if (VerticalGrid())
        g->fillRect(QRect(x + width, y, 1, height + 1), GridLineColor());
    if (!header)
        DrawStyleGridMarker(row, textColumn, x, y, VerticalGrid());
    m_SheetUsed = true;
}

void cStyleGridPrintable::drawCheckGroup(int row, int column, int x, int y, bool small)
{
    QPainter* g = m_Painter;
    const int fontSize = std::max(1, FontSizeCell(column, row));
    double scale = GraphicsUtils::TextHeight(g) / (fontSize * 4.0);
    if (small)
        scale *= 0.75;
    static const QPolygonF tick({QPointF(12, -12), QPointF(-4, 4), QPointF(-12, -4),
                                 QPointF(-12, 6), QPointF(-4, 12), QPointF(12, -6)});
    g->save();
    g->setRenderHint(QPainter::Antialiasing, true);
    g->translate(x, y);
    g->scale(scale, scale);
    g->translate(32, 32);
    g->setPen(Qt::NoPen);
    if (!small) {
        g->fillRect(QRectF(-16, -16, 32, 32), QColor(128, 128, 128));
        g->fillRect(QRectF(-14, -14, 28, 28), QColor(255, 255, 255));
    }
    if (CellCheck(row, column)) {
        g->setBrush(QColor(0, 0, 0));
        g->drawPolygon(tick);
    }
    g->restore();
}

void cStyleGridPrintable::DrawStyleGridCheckbox(int row, int column, int x, int y)
{
    drawCheckGroup(row, column, x, y, false);
}

void cStyleGridPrintable::DrawStyleGridCheckboxSmall(int row, int column, int x, int y)
{
    drawCheckGroup(row, column, x, y, true);
}

void cStyleGridPrintable::DrawStyleGridMarker(int row, int column, int x, int y, bool)
{
    const int placement = CellMarker(row, column);
    if (placement == kMarkerNone)
        return;
    const int s = PixelScale(mMarkerSize);
    if (s <= 0)
        return;
    QPolygon triangle;
    if (placement == kMarkerTopRight) {
        const int right = x + m_CellWidth;
        triangle << QPoint(right - s, y) << QPoint(right, y) << QPoint(right, y + s);
    } else {
        triangle << QPoint(x, y) << QPoint(x + s, y) << QPoint(x, y + s);
    }
    m_Painter->save();
    m_Painter->setPen(Qt::NoPen);
    m_Painter->setBrush(CellMarkerColor(row, column));
    m_Painter->drawPolygon(triangle);
    m_Painter->restore();
}

void cStyleGridPrintable::DrawStyleGridProgress(int row, int column, int x, int y)
{
    const int b = mProgressBorderSize;
    const QRect box(x + PixelScale(b), y + PixelScale(b),
                    PixelScale(ColumnWidth(column) - 3 * b), PixelScale(RowHeight(row) - 3 * b));
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const double maximum = CellProgressMaximum(row, column);
    const double share =
        maximum > 0 ? std::clamp(CellProgressValue(row, column) / maximum, 0.0, 1.0) : 0.0;
    m_Painter->fillRect(QRect(box.left(), box.top(), int(box.width() * share), box.height()),
                        mProgressFillColour);
    GraphicsUtils::FrameRect(m_Painter, box, PixelScale(b), mProgressBorderColour);
}
