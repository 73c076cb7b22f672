#pragma once

// The program's commands for scripts and scheduled jobs ("kovo-accounts list
// invoices", "kovo-accounts backup"): they run without a display and create
// no window.
namespace CommandLine {

// Whether the first argument names one of the commands.
bool IsCommand(int argc, char** argv);

// Runs the command: 0 on success, 1 when the input was refused, 2 on a
// usage error.
int Run(int argc, char** argv);

} // namespace CommandLine
