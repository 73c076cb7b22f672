#include "app/Startup.h"

#include "app/App.h"
#include "app/KovoApplication.h"
#include "app/SingleInstance.h"

#include <QCommandLineParser>
#include <QEvent>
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
        m_Opened.clear();
        qApp->installEventFilter(this);
        for (const QString& file : files)
            m_App->OpenDocument(file);
        qApp->removeEventFilter(this);
        if (m_Wanted)
            raiseFrontWindow(m_Opened);
        m_Wanted = false;
    }

    // Notes the window that a document opened, to bring that one forward.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget->windowType() == Qt::Window)
                m_Opened = widget;
        }
        return false;
    }

    // Another start of the program asked for it: show the user this one,
    // with the window its documents opened in front.
    static void raiseFrontWindow(QWidget* opened)
    {
        QWidget* front = opened && opened->isVisible() ? opened : QApplication::activeWindow();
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
    QPointer<QWidget> m_Opened;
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
