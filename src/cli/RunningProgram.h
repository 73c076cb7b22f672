#pragma once

#include <QString>

// The program running on the desktop for this user: it answers on the
// single-instance socket, and the data file it has open is the one the
// preferences remember (it records each file it opens there).
namespace RunningProgram {

// The data file the preferences remember: the one the program opens on
// its next start, or has open now.
QString RememberedDataFile();

// Whether a running program has path open.
bool Holds(const QString& path);

} // namespace RunningProgram
