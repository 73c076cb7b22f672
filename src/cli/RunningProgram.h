#pragma once

#include <QString>

// The program running on the desktop for this user: it answers on the
// single-instance socket and records beside it the data file it has open.
namespace RunningProgram {

// The data file the preferences remember: the one the program opens on
// its next start, or has open now.
QString RememberedDataFile();

// Whether a running program has the data file path open (not when it has
// a server database open).
bool Holds(const QString& path);

} // namespace RunningProgram
