#pragma once

#include "backups/BackupCopy.h"
#include "backups/BackupSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class ZRDataSource;

// Making an automatic backup of the open data file: copied with the engine's
// online backup into "<name>.part" in the backup folder, checked with the
// full integrity check, and only then renamed to its name; the rotation then
// removes what the counts no longer keep, and the backup is copied to the
// second folder when that is present. Whatever fails, the data file is only
// read, and nothing half-made keeps a backup's name.
struct BackupOutcome
{
    bool made = false;
    QString file;          // the backup made
    QString failure;       // what failed and where, for the user; empty when nothing failed
    bool secondFolderMissing = false; // named in the settings but not there: skipped
};

BackupOutcome MakeBackup(ZRDataSource& source, const QByteArray& key, const BackupSettings& settings,
                         const QDateTime& now, const BackupCopy::Progress& progress = {});

// Putting a backup in place of the data file. prepare() first backs up the
// current file (into the backup folder), then copies the chosen backup beside
// the data file and checks it; the caller then closes the data file, calls
// commit() (one rename: at every moment the data file is either the old one or
// the restored one) and opens the file again, which upgrades an older schema
// as for any file.
class BackupRestore
{
public:
    BackupRestore(QString backup, QString dataFile, QByteArray key);

    bool prepare(ZRDataSource& current, const BackupSettings& settings, const QDateTime& now);
    bool commit();
    // Removes the copy when the restore did not go ahead.
    void abandon();

    QString failure() const { return m_Failure; }
    // The backup of the current file made by prepare().
    QString safetyBackup() const { return m_SafetyBackup; }
    // The name of the copy written beside the data file.
    static QString stagedName(const QString& dataFile);

private:
    QString m_Backup;
    QString m_DataFile;
    QByteArray m_Key;
    QString m_Staged;
    QString m_SafetyBackup;
    QString m_Failure;
};
