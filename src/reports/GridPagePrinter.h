#pragma once

#include "platform/StyleGridTypes.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <functional>
#include <unordered_map>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class StyleGridModel;

// What a printed grid looks like besides its cells: row and header heights,
// row colours, grid lines and the look of marker and progress cells.
struct GridPageLook
{
    int defaultRowHeight = 18;
    int headerHeight = 20;
    bool hasHeader = true;
    bool useRowColors = true;
    QColor oddRowColor = QColor(255, 255, 255);
    QColor evenRowColor = QColor(255, 255, 255);
    bool horizontalGrid = true;
    bool verticalGrid = true;
    QColor gridLineColor = QColor(192, 192, 192);
    int markerSize = 6;
    QColor progressBorderColour = QColor(0, 0, 0);
    int progressBorderSize = 2;
    QColor progressFillColour = QColor(150, 147, 213);
};

// Prints the rows of a style grid's model page after page on any painter:
// the header row at the top of every page, columns that do not fit the page
// width on following sheets (bands), a range of pages, and page breaks the
// owner asks for to keep groups of rows together. Check-box, marker and
// progress cells are drawn as the grid shows them.
//
// Sizes of the model count as pixels of a 72-dpi page; PixelScale turns them
// into pixels of the device at the drawing resolution.
class GridPagePrinter
{
public:
    GridPagePrinter(const StyleGridModel& model, const GridPageLook& look);

    // Asked after each row is placed: true ends the page after that row.
    // row is 1-based (0 the header slot), y the height used so far, all in
    // device pixels.
    std::function<bool(int row, int pageHeight, int y)> pageBreak;
    // Asked after each page (drawn or skipped by the page range) with how
    // much of the job is over: done of total, where total counts the rows
    // once for each band of columns. False stops the printing there.
    std::function<bool(int done, int total)> pageDone;

    const StyleGridModel& Model() const { return m_Model; }
    const GridPageLook& Look() const { return m_Look; }
    // Row 0: the header slot (0 without a header).
    int RowHeight(int row) const;
    int ColumnWidth(int column) const;
    // Height of the row on paper in device pixels: its design height, or,
    // when a wrapping text of the row needs more lines than that holds, the
    // height of its tallest wrapped text. The header slot keeps its height.
    int PrintedRowHeight(int row) const;

    void SetResolution(int dpi);
    int PixelScale(int value) const;
    int PixelScaleDown(int value) const;
    int TextScale(int value) const;
    int FontSizeCell(int column, int row) const;
    int FontSizeHeader(int column) const;

    // Draws pages firstPage..lastPage (both 0: every page) at the resolution;
    // newPage starts the next sheet. False when pageDone stopped it.
    bool PrintOn(QPainter* painter, int firstPage, int lastPage, const std::function<void()>& newPage,
                 int resolution);
    // Whether the last PrintOn drew on the sheet it ended on.
    bool SheetUsed() const { return m_SheetUsed; }

    // Every page onto a paged device (a PDF writer) at the resolution; false
    // when the device could not be painted on or pageDone stopped it.
    bool Print(QPagedPaintDevice* device, int resolution);

private:
    // Where the text of a cell goes, relative to the cell, in device pixels.
    struct TextBox
    {
        int width = 0;
        int topIndent = 0;
        int bottomBorder = 0;
    };
    // A cell font at the resolution with its metrics, made once per style.
    struct CellFont
    {
        QFont font;
        QFontMetricsF metrics;
    };
    TextBox textBox(int row, int textColumn, int width, const StyleGridCellStyle& style) const;
    const CellFont& cellFont(const StyleGridCellStyle& style) const;
    int neededHeight(int row, int column) const;
    QString fontFamily(const StyleGridCellStyle& style) const;
    QString cellText(int row, int column) const;
    StyleGridCellStyle cellStyle(int row, int column) const;
    StyleGridBorders cellBorders(int row, int column) const;
    int cellSpan(int row, int column) const;
    int cellKind(int row, int column) const;
    void nextSheet();
    bool paginate();
    int bandCount(int pageWidth) const;
    int bandEnd(int firstColumn, int pageWidth) const;
    int rowY(int row, int firstRow);
    void drawCell(int row, int column, int index, int firstRow, int firstColumn);
    void drawCheckGroup(int row, int column, int x, int y, bool small);
    void drawMarker(int row, int column, int x, int y);
    void drawProgress(int row, int column, int x, int y);

    const StyleGridModel& m_Model;
    GridPageLook m_Look;
    QPainter* m_Painter = nullptr;
    std::function<void()> m_NewPage;
    int m_Resolution = 72;
    int m_FirstPage = 0;
    int m_LastPage = 0;
    bool m_SheetUsed = false;
    // Running y of the rows of the page being drawn.
    int m_CacheFirstRow = -1;
    int m_CacheRow = -1;
    int m_CacheY = 0;
    int m_CellWidth = 0;
    // Printed heights measured so far (0: not yet), for the resolution.
    mutable std::vector<int> m_PrintedHeights;
    mutable std::unordered_map<QString, CellFont> m_Fonts;
};
