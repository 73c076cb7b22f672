/*
 * Takes the program from its command line to the event loop. A second start hands its files to the
 * program already running and ends; otherwise the App opens. Files from later starts and from the
 * command line then go through one DocumentQueue, and the open data file's path is written beside
 * the single-instance socket whenever the App's data file changes.
 */
#include "app/Startup.h"

#include "app/App.h"
#include "app/DocumentQueue.h"
#include "app/KovoApplication.h"
#include "app/SingleInstance.h"
#include "data/ZRDataSource.h"

#include <QCommandLineParser>

namespace Startup {

namespace {

// Built anew at each use; isSet matches options by name, so a fresh copy finds the one the parser
// was given.
QCommandLineOption fileOptionsOption()
{
    return QCommandLineOption(QStringLiteral("file-options"),
                              QStringLiteral("Show the file encryption options before opening the data file."));
}

void setUpParser(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Kovo Accounts"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(fileOptionsOption());
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Data files (.kdf), campaign (.kdc) or brochure (.kdb) exchange files, "
                       "postcode files (.csv, .txt) to open."),
        QStringLiteral("[file...]"));
}

} // namespace

// parse() rather than process(): an unknown option or a help request does not end the process
// here, and whatever was read is still returned.
Options Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    setUpParser(parser);
    parser.parse(arguments);
    Options options;
    options.fileOptions = parser.isSet(fileOptionsOption());
    options.files = parser.positionalArguments();
    return options;
}

int Run(int argc, char** argv)
{
    KovoApplication application(argc, argv);

    QCommandLineParser parser;
    setUpParser(parser);
    // process() handles --help, --version and unknown options itself and ends the process before
    // any instance check; Parse then reads the same arguments into Options.
    parser.process(application);
    const Options options = Parse(application.arguments());

    SingleInstance instance;
    // True means a running program of this user took the files, so this start opens nothing and
    // exits with 0.
    if (instance.HandOverOrListen(options.files))
        return 0;

    App app;
    app.setFileOptionsAtStart(options.fileOptions);
    DocumentQueue documents(&app);
    QObject::connect(&instance, &SingleInstance::documentsReceived, &documents, &DocumentQueue::add);
    // A command-line run leaves the data file alone while it is open here.
    QObject::connect(&app, &App::dataFileChanged, &instance, [&app, &instance] {
        const ZRDataSource* data = app.openDataSource();
        const bool file = data && data->SourceType() == ZRDataSource::FileSource;
        // A server source or nothing open records an empty path, so a command-line run is told
        // that no data file is held here.
        instance.setOpenDataFile(file ? data->DatabaseName() : QString());
    });

    app.Open();
    // Exit code 1 when the start was abandoned during Open, before the event loop ever runs.
    if (app.quitRequested())
        return 1;
    // Files given on the command line open after the start, as the desktop
    // hands them to a program that is already running.
    if (!options.files.isEmpty()) {
        // Added only after Open returns, so they reach the queue the same way as files a later
        // start hands over through documentsReceived.
        documents.add(options.files);
    }
    documents.setReady();
    return application.exec();
}

} // namespace Startup
