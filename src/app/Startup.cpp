#include "app/Startup.h"

#include "app/App.h"
#include "app/KovoApplication.h"
#include "app/SingleInstance.h"

#include <QCommandLineParser>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Startup {

namespace {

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

// Hands documents to the App when it can take them: not before start-up has
// finished and not while a modal window waits for the user.
class DocumentQueue : public QObject
{
public:
    explicit DocumentQueue(App* app) : m_App(app) {}

    void add(const QStringList& files)
    {
        m_Files << files;
        m_Wanted = true;
        deliverSoon();
    }

    void setReady()
    {
        m_Ready = true;
        deliverSoon();
    }

private:
    void deliverSoon() { QTimer::singleShot(0, this, [this] { deliver(); }); }

    void deliver()
    {
        if (!m_Ready || !m_App)
            return;
        if (QApplication::activeModalWidget()) {
            QTimer::singleShot(250, this, [this] { deliver(); });
            return;
        }
        const QStringList files = m_Files;
        m_Files.clear();
        for (const QString& file : files)
            m_App->OpenDocument(file);
        if (m_Wanted)
            raiseFrontWindow();
        m_Wanted = false;
    }

    // Another start of the program asked for it: show the user this one.
    static void raiseFrontWindow()
    {
        QWidget* front = QApplication::activeWindow();
        if (!front) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->windowType() == Qt::Window) {
                    front = widget;
                    break;
                }
            }
        }
        if (front) {
            front->raise();
            front->activateWindow();
        }
    }

    QPointer<App> m_App;
    QStringList m_Files;
    bool m_Ready = false;
    bool m_Wanted = false;
};

} // namespace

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
    parser.process(application);
    const Options options = Parse(application.arguments());

    SingleInstance instance;
    if (instance.HandOverOrListen(options.files))
        return 0;

    App app;
    app.setFileOptionsAtStart(options.fileOptions);
    DocumentQueue documents(&app);
    QObject::connect(&instance, &SingleInstance::documentsReceived, &documents, &DocumentQueue::add);

    app.Open();
    if (app.quitRequested())
        return 1;
    // Files given on the command line open after the start, as the desktop
    // hands them to a program that is already running.
    if (!options.files.isEmpty()) {
        documents.add(options.files);
    }
    documents.setReady();
    return application.exec();
}

} // namespace Startup
