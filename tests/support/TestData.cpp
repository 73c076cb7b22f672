#include "support/TestData.h"

#include "app/App.h"
#include "data/kovoAccPrefs.h"

#include <QDir>
#include <QtGlobal>

TestHome::TestHome() : m_OldHome(qgetenv("HOME"))
{
    qputenv("HOME", m_Dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_Dir.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_Dir.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (m_Dir.path() + QStringLiteral("/.cache")).toUtf8());
}

TestHome::~TestHome()
{
    qputenv("HOME", m_OldHome);
}

std::unique_ptr<App> makeTestApp(const TestHome& home, const QString& dataFileName)
{
    auto app = std::make_unique<App>(home.filePath(QStringLiteral("KovoAcc.Prefs")));
    // Tests fill their new files themselves.
    app->setStartWizardOnEmptyFile(false);
    if (!dataFileName.isEmpty())
        app->SetmDataFile(home.filePath(dataFileName));
    return app;
}

QString testOutputDir()
{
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
    settings.port = qEnvironmentVariableIntValue("KOVO_PG_PORT");
    settings.user = qEnvironmentVariable("KOVO_PG_USER");
    settings.database = qEnvironmentVariable("KOVO_PG_DATABASE");
    return settings;
}

void usePgServer(const PgSettings& settings)
{
    kovoAccPrefs& prefs = App::Prefs();
    prefs.SetPref(QString::fromLatin1(kovoAccPrefs::kServerHost), settings.host);
    prefs.SetPref(QString::fromLatin1(kovoAccPrefs::kServerPort), QString::number(settings.port));
    prefs.SetPref(QString::fromLatin1(kovoAccPrefs::kServerUser), settings.user);
    prefs.SetPref(QString::fromLatin1(kovoAccPrefs::kServerPassword), QString(), true);
    prefs.SetPref(QString::fromLatin1(kovoAccPrefs::kServerDatabase), settings.database);
}
