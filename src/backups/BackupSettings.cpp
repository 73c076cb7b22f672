/*
 * Reads and writes the backup settings as strings in the Backups group of the preferences, with
 * folderFor deciding the folder actually used.
 */
#include "backups/BackupSettings.h"

#include "data/ZRPrefsVol.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kGroup = QStringLiteral("Backups");
const QString kFolder = QStringLiteral("folder");
const QString kSecondFolder = QStringLiteral("secondFolder");
const QString kDaily = QStringLiteral("daily");
const QString kWeekly = QStringLiteral("weekly");
const QString kMonthly = QStringLiteral("monthly");

// A stored count, or the default when it is missing or out of range (a hand-
// edited preferences file).
int storedCount(ZRPrefsVol& prefs, const QString& key, int fallback)
{
    bool ok = false;
    const int count = prefs.WinGetPref(kGroup, key).toInt(&ok);
    // Text that is not a number, a negative value or one above kMaximumCount all give the default;
    // this is the same 0 to kMaximumCount range the settings page allows.
    return ok && count >= 0 && count <= BackupSettings::kMaximumCount ? count : fallback;
}

} // namespace

QString BackupSettings::defaultFolder(const QString& dataFile)
{
    // For data file /d/Shop.kdf this is /d/Kovo Accounts/Backups.
    return QFileInfo(dataFile).absoluteDir().filePath(QStringLiteral("Kovo Accounts/Backups"));
}

QString BackupSettings::folderFor(const QString& dataFile) const
{
    // A folder made only of blanks counts as empty; cleanPath drops doubled and trailing
    // separators.
    return folder.trimmed().isEmpty() ? defaultFolder(dataFile) : QDir::cleanPath(folder.trimmed());
}

BackupSettings BackupSettings::read(ZRPrefsVol& prefs)
{
    BackupSettings settings;
    settings.folder = prefs.WinGetPref(kGroup, kFolder);
    settings.secondFolder = prefs.WinGetPref(kGroup, kSecondFolder);
    settings.daily = storedCount(prefs, kDaily, kDefaultDaily);
    settings.weekly = storedCount(prefs, kWeekly, kDefaultWeekly);
    settings.monthly = storedCount(prefs, kMonthly, kDefaultMonthly);
    return settings;
}

bool BackupSettings::write(ZRPrefsVol& prefs) const
{
    // Stops at the first write that fails, leaving the later keys as they were.
    return prefs.WinSetPref(kGroup, kFolder, folder.trimmed())
           && prefs.WinSetPref(kGroup, kSecondFolder, secondFolder.trimmed())
           && prefs.WinSetPref(kGroup, kDaily, QString::number(daily))
           && prefs.WinSetPref(kGroup, kWeekly, QString::number(weekly))
           && prefs.WinSetPref(kGroup, kMonthly, QString::number(monthly));
}
