#pragma once

#include "backups/BackupFolder.h"

#include <QStringList>

struct BackupSettings;

// Which automatic backups are kept: the newest of each of the last `daily`
// days, `weekly` weeks and `monthly` months that have backups (days without
// the program count for nothing, so a holiday does not empty the folder).
// The newest backup is always kept, whatever the counts say.
namespace BackupRotation {

// The entries (newest first) that the counts no longer keep.
QList<BackupEntry> expired(const QList<BackupEntry>& entries, const BackupSettings& counts);

// Removes the expired backups of dataFile from folder; the paths removed.
QStringList apply(const QString& folder, const QString& dataFile, const BackupSettings& counts);

} // namespace BackupRotation
