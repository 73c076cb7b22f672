/*
 * Points the process environment at a temporary folder for tests and reads the test server's
 * PostgreSQL settings from KOVO_ environment variables.
 */
#include "support/TestData.h"


#include <QDir>
#include <QtGlobal>

TestHome::TestHome() : m_OldHome(qgetenv("HOME"))
{
    qputenv("HOME", m_Dir.path().toUtf8());
    // The XDG variables are set as well as HOME because, when set, they take precedence over HOME
    // for the locations they name.
    qputenv("XDG_CONFIG_HOME", (m_Dir.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_Dir.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (m_Dir.path() + QStringLiteral("/.cache")).toUtf8());
}

TestHome::~TestHome()
{
    qputenv("HOME", m_OldHome);
}

QString testOutputDir()
{
    // KOVO_TEST_OUTPUT overrides the default folder. mkpath creates the folder and its parents on
    // every call.
    QString dir = qEnvironmentVariable("KOVO_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/kovo-test-output");
    QDir().mkpath(dir);
    return dir;
}

PgSettings PgSettings::fromEnvironment()
{
    PgSettings settings;
    settings.host = qEnvironmentVariable("KOVO_PG_HOST");
    // An unset or non-numeric KOVO_PG_PORT gives 0.
    settings.port = qEnvironmentVariableIntValue("KOVO_PG_PORT");
    settings.user = qEnvironmentVariable("KOVO_PG_USER");
    settings.database = qEnvironmentVariable("KOVO_PG_DATABASE");
    return settings;
}

ServerConnection PgSettings::connection() const
{
    ServerConnection connection;
    connection.host = host;
    connection.port = port;
    connection.user = user;
    connection.database = database;
    return connection;
}
