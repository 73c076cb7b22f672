/*
 * Runs the App's Save Backup and Restore from Backup commands on the open data file. Restore lets
 * the user pick a backup and closes the windows on the data. It then prepares the restore with the
 * backup's key, closes and drops the data source, commits, and reopens the data file whether or
 * not the commit worked. A warning follows when the restored file no longer needs the passphrase
 * the current file had.
 */
#include "app/App.h"

#include "app/CommandDispatch.h"
#include "app/DataFileCommands.h"
#include "backups/BackupCheck.h"
#include "backups/BackupSettings.h"
#include "backups/Backups.h"
#include "backups/wRestoreBackup.h"
#include "data/DataFilePassphrase.h"
#include "data/EncryptionKeys.h"
#include "data/kovoAccPrefs.h"
#include "data/ZRDataSource.h"
#include "platform/Environment.h"

#include <QDialog>
#include <QFileInfo>

// File > Save Backup… and File > Restore from Backup… (see App.h).

namespace {
const QString kRestoredWithoutPassphrase =
    QStringLiteral("The backup was made before the data file had a passphrase, so the restored data file "
                   "opens without it. Set it again with File > Set Password….");

void warn(QWidget* parent, const QString& text)
{
    Environment::current().showMessage(parent, text, Environment::MessageKind::Warning);
}

QWidget* dialogParent()
{
    return Commands::Frontmost();
}
} // namespace

void App::DataFileBackup()
{
    if (m_Data)
        DataFileCommands::Backup(dialogParent(), *m_Data);
}

void App::DataFileRestore()
{
    if (!m_Data)
        return;
    const QString dataFile = QFileInfo(m_Data->DatabaseName()).absoluteFilePath();
    const BackupSettings settings = BackupSettings::read(prefs());
    wRestoreBackup chooser(settings, dataFile, dialogParent());
    if (Environment::current().runModal(&chooser) != QDialog::Accepted || chooser.chosenBackup().isEmpty())
        return;
    if (!closeWindowsOnData())
        return;
    // A backup made before the passphrase was set opens with the built-in key.
    QByteArray key = BackupCheck::KeyOf(chooser.chosenBackup());
    // Computed before the key is wiped two lines down. The restored file loses the passphrase only
    // when one is held now and the backup carries the built-in key.
    const bool dropsPassphrase = DataFilePassphrase::IsHeld() && key == EncryptionKeys::BuiltInDataFileKey();
    // An empty key from KeyOf falls back to the current data file's key.
    BackupRestore restore(chooser.chosenBackup(), dataFile, key.isEmpty() ? EncryptionKeys::DataFileKey() : key);
    DataFilePassphrase::Wipe(key);
    if (!restore.prepare(*m_Data, settings, QDateTime::currentDateTime())) {
        warn(dialogParent(), restore.failure());
        return;
    }
    // Closed without another backup: prepare has just made one.
    m_Data->Close();
    // The data source is released before commit, so the App holds no open data source while the
    // backup is put in place.
    m_Data.reset();
    const bool restored = restore.commit();
    if (!restored)
        warn(dialogParent(), restore.failure());
    // Runs whether or not commit succeeded, so the App tries to reopen the data file in either
    // case.
    SetmDataFile(dataFile); // upgrades a backup of an older schema
    // Reported only after a successful commit, since a failed one leaves the passphrase as it was.
    if (restored && dropsPassphrase)
        warn(dialogParent(), kRestoredWithoutPassphrase);
}
