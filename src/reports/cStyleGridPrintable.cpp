/*
 * Prints the grid through a GridPagePrinter built from the grid's look and the current resolution.
 * Print gets a page setup (asking the user when none is given) and runs the print dialog. It then
 * calls PrintOn once for each copy the printer does not make itself, with one progress bar
 * spanning all copies. PrintOn records the resolution and page range and routes page breaks back
 * through DoPageBreak. On every exit after the print dialog, m_Resolution goes back to the setup's
 * horizontal resolution, so the scaling functions work in that unit between jobs.
 */
#include "reports/cStyleGridPrintable.h"

#include "platform/Environment.h"
#include "platform/JobProgress.h"
#include "reports/PrintJob.h"
#include "reports/ReportPageSetup.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

cStyleGridPrintable::cStyleGridPrintable(QWidget* parent) : StyleGrid(parent) {}

cStyleGridPrintable::~cStyleGridPrintable() = default;

bool cStyleGridPrintable::DoPageBreak(int row, int pageHeight, int y)
{
    return OnDoPageBreak ? OnDoPageBreak(row, pageHeight, y) : false;
}

void cStyleGridPrintable::PageSetup(std::shared_ptr<ReportPageSetup> setup)
{
    m_PageSetup = std::move(setup);
    // With no setup the scaling assumes 72 dpi, which makes PixelScale leave values unchanged.
    m_Resolution = m_PageSetup ? m_PageSetup->HorizontalResolution() : 72;
}

int cStyleGridPrintable::PixelScale(int value) const
{
    // Truncates toward zero: at 300 dpi, 10 becomes int(41.67) = 41.
    return int(double(value) * m_Resolution / 72.0);
}

int cStyleGridPrintable::PixelScaleDown(int value) const
{
    // Also truncates, so a round trip can lose a pixel: at 300 dpi, PixelScaleDown(41) is
    // int(9.84) = 9, not 10.
    return int(value / (m_Resolution / 72.0));
}

int cStyleGridPrintable::TextScale(int value) const
{
    // Gives the same scaling as PixelScale, used for font sizes.
    return int(double(m_Resolution) * value / 72.0);
}

int cStyleGridPrintable::FontSizeCell(int column, int row) const
{
    // Built with a default look and the current resolution.
    GridPagePrinter printer(*Model(), GridPageLook());
    printer.SetResolution(m_Resolution);
    return printer.FontSizeCell(column, row);
}

int cStyleGridPrintable::FontSizeHeader(int column) const
{
    // Row 0 is the header slot.
    return FontSizeCell(column, 0);
}

GridPagePrinter cStyleGridPrintable::PagePrinter()
{
    GridPageLook look;
    look.defaultRowHeight = DefaultRowHeight();
    look.headerHeight = HeaderHeight();
    look.hasHeader = HasHeader();
    look.useRowColors = UseRowColors();
    look.oddRowColor = OddRowColor();
    look.evenRowColor = EvenRowColor();
    look.horizontalGrid = HorizontalGrid();
    look.verticalGrid = VerticalGrid();
    look.gridLineColor = GridLineColor();
    look.markerSize = mMarkerSize;
    look.progressBorderColour = mProgressBorderColour;
    look.progressBorderSize = mProgressBorderSize;
    look.progressFillColour = mProgressFillColour;
    GridPagePrinter printer(*Model(), look);
    printer.SetResolution(m_Resolution);
    // The callback captures this, so the returned printer must not outlive the grid. Each row
    // placed asks DoPageBreak, which a subclass can override or OnDoPageBreak can answer.
    printer.pageBreak = [this](int row, int pageHeight, int y) { return DoPageBreak(row, pageHeight, y); };
    return printer;
}

bool cStyleGridPrintable::Print(std::shared_ptr<ReportPageSetup> setup, QWidget* window)
{
    m_PageSetup = std::move(setup);
    if (!m_PageSetup) {
        auto fresh = std::make_shared<ReportPageSetup>();
        // Cancelling the page-setup dialog ends printing before the print dialog is shown.
        if (!Environment::current().pageSetup(window, fresh->Printer()))
            return false;
        m_PageSetup = fresh;
    }
    std::unique_ptr<QPrinter> printer = m_PageSetup->MakeJobPrinter();
    PrintJob printJob(window, printer.get());
    if (!printJob.Ask())
        return false;
    // Kept only after the dialog is accepted, so m_PrinterPage stays the printer of the last job
    // that went ahead.
    m_PrinterPage = std::move(printer);

    int first = 0;
    int last = 0;
    // Any other range leaves both bounds at 0, which prints every page.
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
        // The resolution is restored on each exit so that the scaling matches the setup again.
        m_Resolution = m_PageSetup->HorizontalResolution();
        return false;
    }
    QPrinter* job = m_PrinterPage.get();
    JobProgress progress(window, QStringLiteral("wPrintProgress"), tr("Printing the report\u2026"));
    bool whole = true;
    for (int copy = 0; whole && copy < copies; ++copy) {
        // A later copy starts a new sheet only when the previous pass drew on the current one, so
        // no blank sheet separates copies.
        if (copy > 0 && m_SheetUsed)
            job->newPage();
        whole = PrintOn(&painter, first, last, [job] { job->newPage(); }, job->resolution(),
                        [&progress, copy, copies](int done, int total) {
                            // Progress runs across all copies: with 3 copies of 10 pages, page 4
                            // of the second copy (copy index 1) reports 14 of 30. A false answer
                            // ends the copy loop.
                            return progress.Step(copy * total + done, copies * total);
                        });
    }
    progress.Close();
    if (!whole) {
        // Stopped by the user: the printer drops the job, and the print job
        // removes its partial file without a word.
        job->abort();
        painter.end();
        m_Resolution = m_PageSetup->HorizontalResolution();
        return false;
    }
    // Its result goes to Finish, which completes or drops the job.
    const bool ended = painter.end();
    m_Resolution = m_PageSetup->HorizontalResolution();
    return printJob.Finish(ended);
}

bool cStyleGridPrintable::PrintOn(QPainter* painter, int firstPage, int lastPage,
                                  const std::function<void()>& newPage, int resolution,
                                  const std::function<bool(int done, int total)>& pageDone)
{
    // A resolution of 0 or less falls back to 72.
    m_Resolution = resolution > 0 ? resolution : 72;
    m_FirstPage = firstPage;
    m_LastPage = lastPage;
    GridPagePrinter printer = PagePrinter();
    printer.pageDone = pageDone;
    const bool whole = printer.PrintOn(painter, firstPage, lastPage, newPage, m_Resolution);
    // Read after the pass, so that Print knows whether the next copy needs a new sheet.
    m_SheetUsed = printer.SheetUsed();
    return whole;
}
