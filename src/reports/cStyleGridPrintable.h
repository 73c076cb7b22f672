#pragma once

#include "platform/StyleGrid.h"
#include "reports/GridPagePrinter.h"

#include <QColor>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class ReportPageSetup;

// A style grid that prints itself page after page through a GridPagePrinter
// (the header row at the top of every page, column bands, page breaks that
// the owner asks for), with page ranges and copies from the print dialog.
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
    // dialog, with a progress dialog and Cancel when it runs long. False when
    // cancelled (a stopped job is abandoned: no file is left behind, an older
    // one of that name kept) or when printing failed (after a message).
    bool Print(std::shared_ptr<ReportPageSetup> setup, QWidget* window);
    // The setup whose resolution the scaling functions use outside printing.
    void PageSetup(std::shared_ptr<ReportPageSetup> setup);

    int PixelScale(int value) const;
    int PixelScaleDown(int value) const;
    int TextScale(int value) const;
    int FontSizeCell(int column, int row) const;
    int FontSizeHeader(int column) const;

    // Page range of the print job: both 0 prints every page.
    int FirstPage() const { return m_FirstPage; }
    int LastPage() const { return m_LastPage; }
    // Runs the pagination on any painter (a print preview, a test); pages
    // are separated by newPage. pageDone, when set, hears the progress and
    // may stop the printing (see GridPagePrinter): false when it did.
    bool PrintOn(QPainter* painter, int firstPage, int lastPage,
                 const std::function<void()>& newPage, int resolution,
                 const std::function<bool(int done, int total)>& pageDone = {});

    // The printer of this grid's rows, with the grid's look and page breaks.
    GridPagePrinter PagePrinter();

private:
    int m_Resolution = 72;
    int m_FirstPage = 0;
    int m_LastPage = 0;
    bool m_SheetUsed = false;
};
