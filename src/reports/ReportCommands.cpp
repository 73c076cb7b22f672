/*
 * Holds the printing, page-setup and CSV-export commands that list-report windows share. PrintGrid
 * temporarily changes the grid's drawing lock and row colours around the shared page setup and the
 * grid's own print, then puts them back. ExportGrid asks for a file name, writes each row through
 * CsvLine and EndOfLine into a SafeFile, and lets only the progress sheet take input while it
 * runs. It commits the file at the end, or cancels it when the user stops the export.
 */
#include "reports/ReportCommands.h"


#include "data/SafeFile.h"
#include "data/funcs.h"
#include "data/kovoTexts.h"
#include "platform/BusyCursor.h"
#include "platform/Environment.h"
#include "platform/InputGate.h"
#include "platform/StyleGrid.h"
#include "reports/ReportPageSetup.h"
#include "reports/cStyleGridPrintable.h"
#include "reports/wExportProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace ReportCommands {

namespace {
const QString kExported = QStringLiteral("The report was exported to %1.");
}

bool PrintGrid(QWidget* window, cStyleGridPrintable* grid, std::shared_ptr<ReportPageSetup>& setup)
{
    // The busy cursor lasts until the function returns, covering the setup and the print.
    const BusyCursor busy;
    // The earlier lock state and colours are kept so that they can be restored whatever the
    // outcome.
    const bool wasLocked = grid->LockDrawing();
    grid->SetLockDrawing(true);
    const QColor odd = grid->OddRowColor();
    const QColor even = grid->EvenRowColor();
    grid->SetOddRowColor(QColor(255, 255, 255));
    grid->SetEvenRowColor(QColor(255, 255, 255));
    bool printed = false;
    // The false argument runs the shared setup without its dialog; the grid prints only when the
    // setup succeeds.
    if (ReportPageSetup::PrintReportSetup(window, setup, false))
        printed = grid->Print(setup, window);
    // Restored on every path, whether the print happened, failed or was cancelled.
    grid->SetOddRowColor(odd);
    grid->SetEvenRowColor(even);
    grid->SetLockDrawing(wasLocked);
    return printed;
}

bool PageSetup(QWidget* window, std::shared_ptr<ReportPageSetup>& setup)
{
    return ReportPageSetup::PrintReportSetup(window, setup, true);
}

QString EndOfLine()
{
#ifdef Q_OS_WIN
    // Windows uses CR LF; every other platform uses LF alone.
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QString CsvLine(const QStringList& cells)
{
    const QString quote = funcs::InvCommas();
    QStringList quoted;
    quoted.reserve(cells.size());
    for (QString cell : cells) {
        // A quote inside a cell is doubled, or spreadsheets would end the cell there.
        cell.replace(quote, quote + quote);
        quoted.append(quote + cell + quote);
    }
    // For example, the cells x and an empty cell become x wrapped in the quote text, a comma, and
    // two quote texts for the empty cell.
    return quoted.join(QLatin1Char(','));
}

bool ExportGrid(QWidget* window, const StyleGrid* grid)
{
    wExportProgress progress(window);
    progress.show();
    // Lets the progress sheet paint before the modal file dialog opens.
    QCoreApplication::processEvents();

    const QString title = window && !window->windowTitle().isEmpty() ? window->windowTitle()
                                                                     : QStringLiteral("Report");
    const QString path = Environment::current().saveFileName(
        window, QStringLiteral("Export Report"), title + QStringLiteral(".csv"),
        QStringLiteral("Comma-separated text (*.csv *.txt)"));
    // An empty path means the file choice was cancelled; the sheet is closed and nothing is
    // written.
    if (path.isEmpty()) {
        progress.Finish();
        return false;
    }

    const int rows = grid->RowCount();
    const int columns = grid->ColumnCount();
    progress.SetStatus(kovoTexts::kExportPrefix + QFileInfo(path).fileName());
    progress.SetValue(0);
    // The maximum equals the row count, so one Advance per row fills the bar exactly.
    progress.SetMaximum(rows);

    // Written beside the chosen name and put in place at the end, so a
    // cancelled or failed export leaves no half-written file and an older
    // file of that name as it was.
    const BusyCursor busy;
    SafeFile file(path);
    bool written = file.Open();
    // While the rows go out only the progress sheet (which stops the
    // export) and whatever is asked in front hear the user.
    InputGate gate(window, {&progress});
    const QString endOfLine = EndOfLine();
    QStringList cells;
    // Grid rows and columns are numbered from 1; the loop stops at the first failed write.
    for (int row = 1; written && row <= rows; ++row) {
        cells.clear();
        for (int column = 1; column <= columns; ++column)
            cells.append(grid->CellText(row, column));
        written = file.Write((CsvLine(cells) + endOfLine).toUtf8());
        progress.Advance();
        // Pumping events here is what lets a click on the sheet set Cancelled before the next row.
        gate.Pump();
        if (progress.Cancelled()) {
            // The file is cancelled rather than committed, so nothing replaces the chosen name.
            file.Cancel();
            return false;
        }
    }
    // Commit is called first, so it runs even after a failed write; the result is true only when
    // both the writes and the commit succeeded.
    written = file.Commit() && written;
    progress.Finish();
    if (!written) {
        Environment::current().showMessage(window, file.FailureMessage(),
                                           Environment::MessageKind::Warning);
        return false;
    }
    // The message shows the path with the platform's separators.
    Environment::current().showMessage(window, kExported.arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace ReportCommands
