/*
 * Decides which automatic backups rotation removes. expired walks the newest-first list once per
 * tier, and each tier marks in the shared kept flags the first entry of each new day, ISO week or
 * month until its count of periods is reached; entries no tier marked are returned.
 */
#include "backups/BackupRotation.h"

#include "backups/BackupSettings.h"

#include <QFile>
#include <QSet>
#include <functional>

namespace BackupRotation {

namespace {

// Marks the newest entry of each of the first `count` periods as kept.
void keepNewestPerPeriod(const QList<BackupEntry>& entries, int count,
                         const std::function<int(const QDate&)>& period, QList<bool>& kept)
{
    QSet<int> seen;
    // Because entries come newest first, the first entry met in a period is that period's newest;
    // a count of 0 marks nothing.
    for (qsizetype i = 0; i < entries.size() && seen.size() < count; ++i) {
        const int key = period(entries.at(i).made.date());
        if (!seen.contains(key)) {
            seen.insert(key);
            kept[i] = true;
        }
    }
}

} // namespace

QList<BackupEntry> expired(const QList<BackupEntry>& entries, const BackupSettings& counts)
{
    QList<bool> kept(entries.size(), false);
    if (!entries.isEmpty())
        kept[0] = true;
    keepNewestPerPeriod(entries, counts.daily, [](const QDate& day) { return int(day.toJulianDay()); }, kept);
    keepNewestPerPeriod(entries, counts.weekly, [](const QDate& day) {
        int year = 0;
        // weekNumber fills year with the year the ISO week belongs to, so early January days that
        // fall in the previous year's last week share its key.
        const int week = day.weekNumber(&year);
        return year * 100 + week;
    }, kept);
    keepNewestPerPeriod(entries, counts.monthly, [](const QDate& day) { return day.year() * 100 + day.month(); },
                        kept);
    QList<BackupEntry> gone;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!kept.at(i))
            gone.append(entries.at(i));
    }
    return gone;
}

QStringList apply(const QString& folder, const QString& dataFile, const BackupSettings& counts)
{
    QStringList removed;
    for (const BackupEntry& entry : expired(BackupFolder::list(folder, dataFile), counts)) {
        if (QFile::remove(entry.path))
            removed.append(entry.path);
    }
    return removed;
}

} // namespace BackupRotation
