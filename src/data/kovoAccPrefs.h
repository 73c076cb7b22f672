#pragma once

#include "data/ZRPrefsVol.h"

#include <functional>

// The program's preferences file with its keys and their first-run values.
class kovoAccPrefs : public ZRPrefsVol
{
public:
    // Root keys of the preferences file.
    static constexpr const char* kServerHost = "1";
    static constexpr const char* kServerPort = "2";
    static constexpr const char* kServerUser = "3";
    static constexpr const char* kServerPassword = "4"; // stored encoded
    static constexpr const char* kDefaultDataFile = "5";
    static constexpr const char* kDefaultState = "6";
    static constexpr const char* kStartWindow = "7";
    static constexpr const char* kReportPageSetup = "8";
    static constexpr const char* kAutoQuantity = "9";
    static constexpr const char* kDataFilePath = "10";
    static constexpr const char* kServerDatabase = "11";

    explicit kovoAccPrefs(const QString& path = QString());

    void SetDefaults() override;
    // The settings window, filled with the current settings, shown modally:
    // the one registered with SetSettingsWindow (nothing when none is).
    void AdjustPrefs() override;

    using SettingsWindow = std::function<void()>;
    // The settings window lives with the windows; the application registers
    // it here (null to forget it).
    static void SetSettingsWindow(SettingsWindow window);
};
