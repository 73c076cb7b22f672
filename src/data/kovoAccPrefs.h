#pragma once

#include "data/ZRPrefsVol.h"

#include <QByteArray>
#include <functional>

// The program's preferences file with its keys and their first-run values.
class kovoAccPrefs : public ZRPrefsVol
{
public:
    // Root keys of the preferences file.
    static constexpr const char* kServerHost = "1";
    static constexpr const char* kServerPort = "2";
    static constexpr const char* kServerUser = "3";
    // Earlier versions kept the server password here (Base64). It is never
    // written any more: TakeStoredServerPassword reads it once and removes it.
    static constexpr const char* kServerPassword = "4";
    static constexpr const char* kDefaultDataFile = "5";
    static constexpr const char* kDefaultState = "6";
    static constexpr const char* kStartWindow = "7";
    static constexpr const char* kReportPageSetup = "8";
    static constexpr const char* kAutoQuantity = "9";
    static constexpr const char* kDataFilePath = "10";
    static constexpr const char* kServerDatabase = "11";
    // The server's sslmode: "prefer", "require" or "verify-full".
    static constexpr const char* kServerSslMode = "12";
    // What the program opens at start: kSourceFile (also when missing) or
    // kSourceServer.
    static constexpr const char* kDataSource = "13";
    static constexpr const char* kSourceFile = "file";
    static constexpr const char* kSourceServer = "server";

    explicit kovoAccPrefs(const QString& path = QString());

    void SetDefaults() override;
    // The settings window, filled with the current settings, shown modally:
    // the one registered with SetSettingsWindow (nothing when none is).
    void AdjustPrefs() override;

    using SettingsWindow = std::function<void()>;
    // The settings window lives with the windows; the application registers
    // it here (null to forget it).
    static void SetSettingsWindow(SettingsWindow window);

    // The server password an earlier version stored (UTF-8), removed from
    // the file as it is read; empty when there is none. The caller keeps it
    // in memory for the run only and wipes it.
    QByteArray TakeStoredServerPassword();

    // Whether the program is to open the server database at start.
    bool ServerIsRemembered();
    void RememberSource(const char* source);
};
