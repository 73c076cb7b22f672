#pragma once

#include "platform/StyleGrid.h"

#include <QColor>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class ReportPageSetup;

// A style grid that prints itself page after page: the header row at the
// top of every page, columns that do not fit the page width on following
// sheets (bands), page ranges and copies from the print dialog, and page
// breaks that the owner asks for to keep groups of rows together.
//
// Screen sizes count as pixels of a 72-dpi page; PixelScale turns them into
// printer pixels at the printer's resolution.
class cStyleGridPrintable : public StyleGrid
{
    Q_OBJECT
public:
    explicit cStyleGridPrintable(QWidget* parent = nullptr);
    ~cStyleGridPrintable() override;

    int mMarkerSize = 6;
    QColor mProgressBorderColour = QColor(0, 0, 0);
    int mProgressBorderSize = 2;
    QColor mProgressFillColour = QColor(150, 147, 213);
    std::shared_ptr<ReportPageSetup> m_PageSetup;
    std::unique_ptr<QPrinter> m_PrinterPage; // the printer of the last print job

    // Asked after each row is placed: true ends the page after that row.
    // row is 1-based (0 the header slot), y the height used so far, all in
    // printer pixels. The default asks OnDoPageBreak when it is set.
    virtual bool DoPageBreak(int row, int pageHeight, int y);
    std::function<bool(int row, int pageHeight, int y)> OnDoPageBreak;

    // Prints with the setup (asking for one when empty) through the print
    // dialog. False when cancelled or when printing failed (after a message).
    bool Print(std::shared_ptr<ReportPageSetup> setup, QWidget* window);
    // The setup whose resolution the scaling functions use outside printing.
    void PageSetup(std::shared_ptr<ReportPageSetup> setup);

    int PixelScale(int value) const;
    int PixelScaleDown(int value) const;
    int TextScale(int value) const;
    int FontSizeCell(int column, int row) const;
    int FontSizeHeader(int column) const;

    // Pagination and cell drawing on the current print job's painter.
    void GridCellLoop();
    void DrawCell(int row, int column, int index, int firstRow, int firstColumn);
    void DrawStyleGridCheckbox(int row, int column, int x, int y);
    void DrawStyleGridCheckboxSmall(int row, int column, int x, int y);
    void DrawStyleGridMarker(int row, int column, int x, int y, bool verticalGrid);
    void DrawStyleGridProgress(int row, int column, int x, int y);

    // Page range of the print job: both 0 prints every page.
    int FirstPage() const { return m_FirstPage; }
    int LastPage() const { return m_LastPage; }
    // Runs the pagination on any painter (a print preview, a test); pages
    // are separated by newPage.
    void PrintOn(QPainter* painter, int firstPage, int lastPage,
                 const std::function<void()>& newPage, int resolution);

private:
    // The family a cell style names, or the grid's default when it names none.
    QString fontFamily(const StyleGridCellStyle& style) const;
    void nextSheet();
    int rowY(int row, int firstRow);
    void drawCheckGroup(int row, int column, int x, int y, bool small);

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
    int m_CellHeight = 0;
};
