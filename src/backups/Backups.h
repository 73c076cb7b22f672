#pragma once

#include "backups/BackupCheck.h"
#include "backups/BackupSettings.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

class ZRDataSource;

// Making an automatic backup of the open data file: the data file's connection
// is closed for the moment of a byte copy into "<name>.part" in the backup
// folder (so no statement is half-written into it, and a copy of an encrypted
// file is fifteen times faster than the engine's page-by-page backup), the
// copy is checked through a connection of its own, and only then renamed to
// its name; the rotation then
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

// A source inside a transaction is not copied (closing it would lose the
// transaction): nothing is made and nothing failed, the next backup tries again.
// progress is called while the copy is checked; false stops the backup.
BackupOutcome MakeBackup(ZRDataSource& source, const QByteArray& key, const BackupSettings& settings,
                         const QDateTime& now, const BackupCheck::Progress& progress = {});

// Putting a backup in place of the data file. prepare() first backs up the
// current file (into the backup folder), then copies the chosen backup beside
// the data file and checks it; the caller then closes the data file, calls
// commit() (one rename: at every moment the data file is either the old one or
// the restored one) and opens the file again, which upgrades an older schema
// as for any file.
class BackupRestore
{
public:
    // key opens the backup; the current file is backed up with its own.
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

// The proposed name of a backup saved by hand (File > Save Backup, the
// command line's backup) on the given day: "KovoAccBackup-2008-03-07.kdf".
QString BackupFileName(const QDate& day);
