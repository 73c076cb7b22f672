#pragma once

#include <QStringList>

// The start of the program, from the command line to the event loop.
namespace Startup {

struct Options
{
    bool fileOptions = false; // --file-options: the file encryption options first
    QStringList files;        // documents to open, as given
};

// Reads the command line: kovo-accounts [--file-options] [file ...]
Options Parse(const QStringList& arguments);

// Runs the program; the process's exit code.
int Run(int argc, char** argv);

} // namespace Startup
