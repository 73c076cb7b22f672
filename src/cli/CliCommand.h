#pragma once

#include <QString>
#include <QVector>
#include <functional>

class CliContext;
class QCommandLineParser;

// One command of the command line: its name, its help and what it does.
struct CliCommand
{
    QString name;
    QString summary;     // one line in the list of commands
    QString description; // the help of the command
    // Commands that change the data file refuse while a running program
    // holds it; the others read it alongside.
    bool changesDataFile = false;
    // Commands that draw pages need the fonts of a GUI application.
    bool draws = false;
    std::function<void(QCommandLineParser&)> addOptions;
    std::function<int(CliContext&)> run;
};

// Every command, in the order the help lists them.
QVector<CliCommand> AllCliCommands();

CliCommand ListCliCommand();
CliCommand InvoiceCliCommand();
CliCommand CheckCliCommand();
CliCommand BackupCliCommand();
CliCommand ImportCliCommand();
CliCommand ReportCliCommand();
