/*
 * Makes automatic backups of the open data file and puts a backup back in its place. MakeBackup
 * copies the file under a .part name, checks the copy, renames it to its backup name, rotates the
 * folder and copies the backup to the second folder, reporting each step in a BackupOutcome.
 * BackupRestore holds one restore across its calls: prepare stages a checked copy of the chosen
 * backup beside the data file and then backs up the current file with MakeBackup, commit renames
 * the staged copy over the data file, and abandon removes it.
 */
#include "backups/Backups.h"

#include "backups/BackupFolder.h"
#include "backups/BackupRotation.h"
#include "data/EncryptionKeys.h"
#include "data/OwnerOnlyFiles.h"
#include "data/SafeFile.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

const QString kFolderNotMade = QStringLiteral("The automatic backup could not be made: the folder %1 could not be created or written.");
const QString kCopyFailed = QStringLiteral("The automatic backup could not be saved in %1: %2.");
const QString kCheckFailed = QStringLiteral("The automatic backup in %1 failed its check and was deleted: %2.");
const QString kSecondCopyFailed = QStringLiteral("The automatic backup could not be copied to the second folder %1: %2.");
const QString kBackupDamaged = QStringLiteral("The backup %1 cannot be restored: it is damaged (%2).");
const QString kRestoreCopyFailed = QStringLiteral("The backup could not be copied beside the data file in %1: %2.");
const QString kRestoreRenameFailed = QStringLiteral("The restored file could not be put in place of %1.");
const QString kCurrentNotBackedUp = QStringLiteral("The backup was not restored, because the current data file could not be backed up first. %1");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies a made backup into the second folder and rotates it there the same
// way. A folder that is not there (an unplugged stick) is skipped.
void copyToSecondFolder(const QString& backup, const QString& dataFile, const BackupSettings& settings,
                        BackupOutcome& outcome)
{
    const QString second = settings.secondFolder.trimmed();
    if (second.isEmpty())
        return;
    if (!QFileInfo(second).isDir()) {
        outcome.secondFolderMissing = true;
        return;
    }
    QString error;
    // A failed copy here still leaves outcome.made true with only failure set, and the second
    // folder is rotated only after a successful copy.
    if (!SafeFile::Copy(backup, QDir(second).filePath(QFileInfo(backup).fileName()), &error)) {
        outcome.failure = kSecondCopyFailed.arg(native(second), error);
        return;
    }
    BackupRotation::apply(second, dataFile, settings);
}

// Removes the partial copies of backups that were cut off (the program killed
// or the machine stopped mid-copy); they never took a backup's name.
void removeLeftovers(const QString& folder, const QString& dataFile)
{
    // Matches "Shop *.kdfbak.part" and anything after it. Such names never end in .kdfbak, so
    // listing and rotation never see them.
    const QString pattern = QFileInfo(dataFile).completeBaseName() + QStringLiteral(" *.kdfbak.part*");
    for (const QFileInfo& file : QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Hidden))
        QFile::remove(file.absoluteFilePath());
}

} // namespace

BackupOutcome MakeBackup(ZRDataSource& source, const QByteArray& key, const BackupSettings& settings,
                         const QDateTime& now, const BackupCheck::Progress& progress)
{
    BackupOutcome outcome;
    // These cases return made false with failure empty: there is nothing to back up, and it is not
    // an error.
    if (source.SourceType() != ZRDataSource::FileSource || source.DatabaseName().isEmpty()
        || source.InTransaction())
        return outcome;
    // The absolute path keeps the default folder and the backup names the same however the file
    // was opened.
    const QString dataFile = QFileInfo(source.DatabaseName()).absoluteFilePath();
    const QString folder = settings.folderFor(dataFile);
    if (!BackupFolder::make(folder)) {
        outcome.failure = kFolderNotMade.arg(native(folder));
        return outcome;
    }
    const QString target = QDir(folder).filePath(BackupFolder::fileName(dataFile, now));
    const QString part = target + QStringLiteral(".part");
    // Runs before this copy is written, so only earlier cut-off copies are removed.
    removeLeftovers(folder, dataFile);
    QString error;
    if (!source.BackupFileTo(part, &error)) {
        QFile::remove(part);
        outcome.failure = kCopyFailed.arg(native(folder), error);
        return outcome;
    }
    if (!BackupCheck::Verify(part, key, progress, &error)) {
        QFile::remove(part);
        outcome.failure = kCheckFailed.arg(native(folder), error);
        return outcome;
    }
    if (!OwnerOnlyFiles::Replace(part, target)) {
        QFile::remove(part);
        outcome.failure = kCopyFailed.arg(native(folder), QString::fromLocal8Bit(strerror(errno)));
        return outcome;
    }
    outcome.made = true;
    outcome.file = target;
    // Rotation runs after the rename, so the new backup is the newest entry and always kept.
    BackupRotation::apply(folder, dataFile, settings);
    copyToSecondFolder(target, dataFile, settings, outcome);
    return outcome;
}

// m_Staged is built from m_DataFile, which works because m_DataFile is declared, and so
// initialised, first.
BackupRestore::BackupRestore(QString backup, QString dataFile, QByteArray key)
    : m_Backup(std::move(backup))
    , m_DataFile(QFileInfo(dataFile).absoluteFilePath())
    , m_Key(std::move(key))
    , m_Staged(stagedName(m_DataFile))
{
}

QString BackupRestore::stagedName(const QString& dataFile)
{
    // For Shop.kdf this gives Shop.kdf.restoring, in the data file's folder.
    return dataFile + QStringLiteral(".restoring");
}

bool BackupRestore::prepare(ZRDataSource& current, const BackupSettings& settings, const QDateTime& now)
{
    // The failure is cleared and any copy left by an earlier unfinished restore is removed, so
    // prepare can be called again.
    m_Failure.clear();
    QString error;
    // The chosen backup is copied before the current file is backed up, so
    // the rotation after that backup cannot take the chosen one away. A
    // damaged backup restores nothing.
    QFile::remove(m_Staged);
    if (!SafeFile::Copy(m_Backup, m_Staged, &error)) {
        abandon();
        m_Failure = kRestoreCopyFailed.arg(native(QFileInfo(m_DataFile).absolutePath()), error);
        return false;
    }
    if (!BackupCheck::Verify(m_Staged, m_Key, {}, &error)) {
        abandon();
        m_Failure = kBackupDamaged.arg(native(m_Backup), error);
        return false;
    }
    // The current file keeps its own key, which a backup made before its
    // passphrase was set does not share.
    const BackupOutcome safety = MakeBackup(current, EncryptionKeys::DataFileKey(), settings, now);
    // A source inside a transaction also gives made false, with an empty failure, and the restore
    // stops.
    if (!safety.made) {
        abandon();
        m_Failure = kCurrentNotBackedUp.arg(safety.failure);
        return false;
    }
    m_SafetyBackup = safety.file;
    return true;
}

bool BackupRestore::commit()
{
    // On failure the staged copy is removed, and the safety backup stays where prepare put it.
    if (!OwnerOnlyFiles::Replace(m_Staged, m_DataFile)) {
        abandon();
        m_Failure = kRestoreRenameFailed.arg(native(m_DataFile));
        return false;
    }
    return true;
}

void BackupRestore::abandon()
{
    QFile::remove(m_Staged);
}

QString BackupFileName(const QDate& day)
{
    return kovoOptions::kDefaultBackupFilename + day.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(".kdf");
}
