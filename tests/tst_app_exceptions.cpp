// The last-resort handler: an exception that escapes an event handler or a
// menu command is shown, and the program carries on.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/DocumentWindow.h"
#include "app/KovoApplication.h"
#include "data/ZRExceptions.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QTimer>
#include <QtTest>

namespace {

// Throws from its event handler and from a menu command.
class Thrower : public DocumentWindow
{
    Q_OBJECT
public:
    Thrower() : DocumentWindow(QStringLiteral("wThrower")) {}
    int eventsAfterwards = 0;

public slots:
    void _FilePrint_Action() { throw KovoRuntimeError(QStringLiteral("The printer ran out of paper.")); }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Something broke in an event.");
        ++eventsAfterwards;
    }
};

} // namespace

class ExceptionTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    std::unique_ptr<App> m_App = makeTestApp(m_Home, QString());

private slots:
    void exceptionInAnEventIsShown()
    {
        ScriptedEnvironment env;
        auto* window = new Thrower;
        QCoreApplication::postEvent(window, new QEvent(QEvent::User));
        QCoreApplication::postEvent(window, new QEvent(QEvent::Type(QEvent::User + 1)));
        QCoreApplication::processEvents();
        QCOMPARE(env.messages, QStringList{QStringLiteral("Something broke in an event.")});
        // The events after it are still delivered.
        QCOMPARE(window->eventsAfterwards, 1);
        window->close();
    }

    void exceptionInACommandIsShown()
    {
        ScriptedEnvironment env;
        auto* window = new Thrower;
        QVERIFY(Commands::Run(window, QStringLiteral("FilePrint")));
        QCOMPARE(env.messages, QStringList{QStringLiteral("The printer ran out of paper.")});

        // Also when the command comes from the event loop (a timer here).
        QTimer::singleShot(0, window, [window] { window->_FilePrint_Action(); });
        QTRY_COMPARE(env.messages.size(), 2);
        window->close();
    }
};

int main(int argc, char** argv)
{
    KovoApplication application(argc, argv);
    ExceptionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_exceptions.moc"
