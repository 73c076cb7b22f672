/*
 * Sets the application's names and version at construction. Every event delivery is wrapped in
 * notify, so an exception thrown by a handler reaches App::UnhandledException, whose result
 * becomes notify's return value.
 */
#include "app/KovoApplication.h"

#include "app/App.h"

#include <exception>

KovoApplication::KovoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("kovo-accounts"));
    setApplicationDisplayName(QStringLiteral("Kovo Accounts"));
    setApplicationVersion(QStringLiteral(KOVO_VERSION));
    setDesktopFileName(QStringLiteral("kovo-accounts"));
}

bool KovoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        return App::UnhandledException(error);
    } catch (...) {
        return App::UnhandledException(QStringLiteral("An unexpected error occurred."));
    }
}
