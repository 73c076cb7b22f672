#pragma once

#include <QDate>
#include <QString>

class QWidget;
class ZRDataSource;

// The dialogs and messages around opening and saving the data file, which
// the App runs around DataFile (widget-free) and its own registry.
namespace DataFileCommands {

// Where a data file is made when none was chosen yet: "KovoAccData.kdf" in
// the documents folder (made when missing).
QString DefaultDataFilePath();

// The New Data File dialog, proposing a free name in the documents folder;
// the chosen path with the data file's extension, or empty when cancelled.
QString ChooseNewDataFile(QWidget* parent);

// Save Backup: the chosen copy of the open data file, telling the user where
// it went or what failed.
void Backup(QWidget* parent, ZRDataSource& data);

// Asks for the passphrase of the data file at path, which opened with no
// key known to this run; tryNumber counts the tries. Empty when cancelled.
QByteArray AskPassphrase(QWidget* parent, const QString& path, int tryNumber);

// Reports the files an interrupted encryption change left beside the data
// file; false when the data file itself is missing and must not be created
// anew.
bool ReportConversionLeftovers(QWidget* parent, const QString& path);

// The unfinished copy of an interrupted encryption change: deleted, after
// telling the user, when the data file beside it opened with its data
// (intact); otherwise reported and kept for recovery, and false: the data
// file is not to be used.
bool SettleUnfinishedCopy(QWidget* parent, const QString& path, bool intact);

} // namespace DataFileCommands
