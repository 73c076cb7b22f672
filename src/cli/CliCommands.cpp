#include "cli/CliCommand.h"

QVector<CliCommand> AllCliCommands()
{
    return {ListCliCommand(), InvoiceCliCommand(), CheckCliCommand(), BackupCliCommand(), ImportCliCommand()};
}
