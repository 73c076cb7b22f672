/*
 * Supplies first-run preference values, shows a settings window registered from outside through
 * one static callable, and reads or records which data source opens at start. A server password
 * stored by an earlier version is taken out of the file once, and its text is wiped after
 * conversion.
 */
#include "data/kovoAccPrefs.h"

#include "data/DataFilePassphrase.h"

namespace {
kovoAccPrefs::SettingsWindow& settingsWindow()
{
    // A function-local static is built on first use, so registering works whatever the order of
    // static initialisation.
    static kovoAccPrefs::SettingsWindow window;
    return window;
}
} // namespace

kovoAccPrefs::kovoAccPrefs(const QString& path) : ZRPrefsVol(path)
{
    Initialise();
}

void kovoAccPrefs::SetDefaults()
{
    SetPref(QString::fromLatin1(kServerHost), QStringLiteral("192.168.1.10"));
    SetPref(QString::fromLatin1(kServerPort), QStringLiteral("5432"));
    SetPref(QString::fromLatin1(kServerUser), QStringLiteral("kovo"));
    SetPref(QString::fromLatin1(kDefaultDataFile), QStringLiteral("KovoAccData.kdf"));
    SetPref(QString::fromLatin1(kDefaultState), QStringLiteral("SA"));
    SetPref(QString::fromLatin1(kStartWindow), QStringLiteral("Invoices"));
    SetPref(QString::fromLatin1(kAutoQuantity), QStringLiteral("true"));
    SetPref(QString::fromLatin1(kServerDatabase), QStringLiteral("KovoAccData").toLower());
    SetPref(QString::fromLatin1(kServerSslMode), QStringLiteral("prefer"));
}

void kovoAccPrefs::AdjustPrefs()
{
    // The callable is copied before the call, so the window may register another callable or clear
    // the registration while it runs.
    if (const SettingsWindow window = settingsWindow())
        window();
}

void kovoAccPrefs::SetSettingsWindow(SettingsWindow window)
{
    settingsWindow() = std::move(window);
}

QByteArray kovoAccPrefs::TakeStoredServerPassword()
{
    QString stored = TakePref(QString::fromLatin1(kServerPassword), true);
    QByteArray password = stored.toUtf8();
    // The QString holding the password is wiped once its UTF-8 bytes exist, so only the returned
    // bytes carry it from here.
    DataFilePassphrase::Wipe(stored);
    return password;
}

bool kovoAccPrefs::ServerIsRemembered()
{
    return GetPref(QString::fromLatin1(kDataSource)) == QLatin1String(kSourceServer);
}

void kovoAccPrefs::RememberSource(const char* source)
{
    // The preference is written only when the stored source differs, so remembering the same
    // source again writes nothing.
    if (GetPref(QString::fromLatin1(kDataSource)) != QLatin1String(source))
        SetPref(QString::fromLatin1(kDataSource), QString::fromLatin1(source));
}
