#pragma once

#include <QString>

class ZRPrefsVol;

// Where the automatic backups of this installation go and how many are kept.
// They are settings of this computer (a USB stick is mounted here, not with
// the data), so they live in the preferences file.
struct BackupSettings
{
    static constexpr int kDefaultDaily = 7;
    static constexpr int kDefaultWeekly = 4;
    static constexpr int kDefaultMonthly = 12;
    static constexpr int kMaximumCount = 999;

    QString folder;       // empty: the default folder beside the data file
    QString secondFolder; // empty: none
    int daily = kDefaultDaily;
    int weekly = kDefaultWeekly;
    int monthly = kDefaultMonthly;

    // The folder the backups of dataFile go to.
    QString folderFor(const QString& dataFile) const;
    // "Kovo Accounts/Backups" beside the data file.
    static QString defaultFolder(const QString& dataFile);

    static BackupSettings read(ZRPrefsVol& prefs);
    bool write(ZRPrefsVol& prefs) const;
};
