#pragma once

#include <QString>
#include <functional>

class ZRDataSource;

// Copies all the data between a data file and a server database, both ways,
// so that a representative can move to a server and back. Every table of the
// schema is copied row by row with its ids; texts, amounts and dates arrive
// exactly as they were. Nothing here asks or tells the user anything.
namespace DataCopy {

// Told how far the copy has come (0 to 100); answering false cancels it, and
// everything it wrote is rolled back. May be empty.
using Progress = std::function<bool(int percent)>;

// The message of a copy cancelled through Progress.
QString CancelledMessage();

// Copies every table of the open data file (at schema version 7) into the
// server database, in one transaction. The database must hold no data: it
// may be new (its schema is made here, within the same transaction) or
// readied by ServerDatabase::Prepare (the default options and commission
// rates are then replaced by the file's). The tables of quantities sold and
// customers' products are built from the copied rows. The server's id sequences are set
// past the copied ids, so later inserts work. The rows of every table are
// counted on both sides before the commit. False, with the reason in error,
// when anything failed or was cancelled: the server is then as it was.
bool FileToServer(ZRDataSource& file, ZRDataSource& server, const Progress& progress, QString* error);

// Writes every table of the server database (at schema version 7) into a new
// data file at newFilePath: encrypted with the passphrase held for the run,
// else the built-in key (as DataFile makes files), owner-only. The file is
// written beside newFilePath under a temporary name, its rows counted
// against the server's, its summary tables built, and only then renamed to
// newFilePath (replacing a file there). False, with the reason in error,
// when anything failed or was cancelled: nothing is left at newFilePath then
// (an older file there is untouched).
bool ServerToFile(ZRDataSource& server, const QString& newFilePath, const Progress& progress, QString* error);

} // namespace DataCopy
