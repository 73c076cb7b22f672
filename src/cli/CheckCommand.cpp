/*
 * Defines the check command: it runs DataFileCheck over the opened data file, prints the report to
 * standard output, and exits with kRefused when faults were found.
 */
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/DataFileCheck.h"

#include <QCommandLineParser>

namespace {

int check(CliContext& context)
{
    // Any positional argument is a usage error, with exit status 2.
    if (!context.arguments().positionalArguments().isEmpty())
        return context.usage(QStringLiteral("check takes no arguments."));
    ZRDataSource* data = context.data();
    if (!data)
        return context.status();
    // Removing a summary under a running program would pull a table from
    // under its windows.
    const DataFileCheck result = DataFileCheck::Run(*data, !context.dataFileHeld());
    context.out() << result.Text();
    // Flushed so the whole report is written out before any refusal line goes to standard error.
    context.out().flush();
    if (!result.IsSound())
        return context.refuse(QStringLiteral("The data file has faults."));
    return kSuccess;
}

} // namespace

CliCommand CheckCliCommand()
{
    CliCommand command;
    command.name = QStringLiteral("check");
    command.summary = QStringLiteral("Checks that the data file is whole and consistent.");
    command.description = QStringLiteral(
        "Opens the data file, runs the engine's integrity check and the program's own consistency checks\n"
        "(items and payments belong to invoices, invoices marked paid are paid, flags agree, options are\n"
        "present, the summary tables agree with the invoice lines) and prints what it found. Exit status 0 when all is well, 1 otherwise.");
    command.addOptions = [](QCommandLineParser&) {};
    command.run = check;
    return command;
}
