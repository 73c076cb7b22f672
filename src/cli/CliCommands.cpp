/*
 * Gathers every command's definition into the list the help prints, in that order.
 */
#include "cli/CliCommand.h"

QVector<CliCommand> AllCliCommands()
{
    return {ListCliCommand(), ReportCliCommand(), InvoiceCliCommand(), CheckCliCommand(), BackupCliCommand(), ImportCliCommand()};
}
