#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class ReportPageSetup;
class StyleGrid;
class cStyleGridPrintable;

// The commands every list-report window shares, so that a window only
// describes its rows: printing its grid, the page setup and the CSV export.
namespace ReportCommands {

// Prints the grid the way every list report does: drawing locked, both row
// colours white for the print, the shared page setup (no dialog), then the
// grid's print with the print dialog. Colours and drawing are restored.
// False when the setup or the print dialog was cancelled.
bool PrintGrid(QWidget* window, cStyleGridPrintable* grid, std::shared_ptr<ReportPageSetup>& setup);

// The Page Setup command: the shared page setup with its dialog.
bool PageSetup(QWidget* window, std::shared_ptr<ReportPageSetup>& setup);

// File, Export, Report: writes the grid's rows (not the header) to a CSV
// file the user chooses, proposing the window title followed by ".csv",
// with the export progress sheet. Every cell is quoted, a quote inside a
// cell doubled, cells separated by ",", rows ended with the platform's end
// of line, UTF-8. The file is the owner's alone (it holds customers' names
// and addresses). Cancelling the file choice or closing the sheet writes
// nothing; a failed write (a full disk) keeps an older file of that name and
// says what failed. True when the file was written, and the user told where.
bool ExportGrid(QWidget* window, const StyleGrid* grid);

// One CSV row (without its end of line).
QString CsvLine(const QStringList& cells);
// The platform's end of line.
QString EndOfLine();

} // namespace ReportCommands
