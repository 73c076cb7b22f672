/*
 * Runs the command-line mode. IsCommand decides from the first argument whether the program runs a
 * command instead of the desktop window, and Run carries it out. Run looks the command up among
 * AllCliCommands plus a help entry and creates a core application, or an offscreen GUI one. It
 * then parses the command's options with the first argument removed and takes the data file from
 * --file or the one the program remembers. Commands that change the data file are refused while a
 * running program holds it; otherwise a CliContext is handed to the command.
 */
#include "cli/CommandLine.h"

#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/RunningProgram.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const QString kProgram = QStringLiteral("kovo-accounts");
const QString kHeld = QStringLiteral(
    "Kovo Accounts is running with %1 open; quit it first, as %2 changes the data file.");

// The help entry has no run function; Run takes that as the request to print the list of commands.
QVector<CliCommand> commands()
{
    QVector<CliCommand> all = AllCliCommands();
    CliCommand help;
    help.name = QStringLiteral("help");
    help.summary = QStringLiteral("Lists the commands.");
    all << help;
    return all;
}

const CliCommand* findCommand(const QVector<CliCommand>& all, const QString& name)
{
    for (const CliCommand& command : all)
        if (command.name == name)
            return &command;
    return nullptr;
}

QString commandList(const QVector<CliCommand>& all)
{
    QString text = QStringLiteral("Usage: %1 COMMAND [options]\n\n"
                                  "Works on the data file without a window. Commands:\n").arg(kProgram);
    for (const CliCommand& command : all)
        text += QStringLiteral("  %1%2\n").arg(command.name.leftJustified(10), command.summary);
    text += QStringLiteral("\n%1 COMMAND --help tells more about each. Without a command, the program starts"
                           " on the desktop.\n").arg(kProgram);
    return text;
}

// The parser's help, with the command in its usage line.
QString commandHelp(const QCommandLineParser& parser, const CliCommand& command)
{
    const QString help = parser.helpText();
    // The parser's usage line is replaced by one that names the command; the text from "
    // [options]" onward is kept.
    const int options = help.indexOf(QStringLiteral(" [options]"));
    return QStringLiteral("Usage: %1 %2").arg(kProgram, command.name) + help.mid(options);
}

// Standard error carries the command's own lines only: Qt's notes about the
// session (no runtime folder, fonts) would read as a failure to a script.
void keepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool draws)
{
    // Installed before the application exists, so its own start-up messages are filtered too.
    qInstallMessageHandler(keepSeriousMessages);
    std::unique_ptr<QCoreApplication> application;
    if (draws) {
        // Pages are drawn with the fonts of a GUI application, on no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The same names as the desktop program: its preferences and its socket.
    QCoreApplication::setApplicationName(kProgram);
    QCoreApplication::setApplicationVersion(QStringLiteral(KOVO_VERSION));
    return application;
}

} // namespace

namespace CommandLine {

bool IsCommand(int argc, char** argv)
{
    if (argc < 2)
        return false;
    const QString name = QString::fromLocal8Bit(argv[1]);
    return findCommand(commands(), name) != nullptr;
}

int Run(int argc, char** argv)
{
    const QVector<CliCommand> all = commands();
    // Precondition: IsCommand has accepted these arguments, so the lookup finds a command.
    const CliCommand* command = findCommand(all, QString::fromLocal8Bit(argv[1]));
    std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv, command->draws);
    QTextStream err(stderr);
    if (!command->run) {
        QTextStream(stdout) << commandList(all);
        return kSuccess;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(command->description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    parser.addOption(help);
    parser.addOption({QStringLiteral("file"),
                      QStringLiteral("The data file (default: the one the program opens)."),
                      QStringLiteral("DATAFILE")});
    command->addOptions(parser);
    QStringList arguments = QCoreApplication::arguments();
    // The command name is dropped, so the parser sees the program name followed only by the
    // options.
    arguments.removeAt(1);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << Qt::endl;
        return kUsage;
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << commandHelp(parser, *command);
        return kSuccess;
    }

    // Made absolute so that the held-file check and outputTarget compare the same form of path.
    const QString dataFile = QFileInfo(parser.isSet(QStringLiteral("file"))
                                           ? parser.value(QStringLiteral("file"))
                                           : RunningProgram::RememberedDataFile())
                                 .absoluteFilePath();
    CliContext context(parser, dataFile);
    // Commands that only read still learn that the file is held, so they can hold back changes of
    // their own.
    context.setDataFileHeld(RunningProgram::Holds(dataFile));
    // Example: backup leaves changesDataFile false, so it proceeds while the program is open; a
    // command that sets it is refused with status 1.
    if (command->changesDataFile && context.dataFileHeld())
        return context.refuse(kHeld.arg(dataFile, command->name));
    return command->run(context);
}

} // namespace CommandLine
