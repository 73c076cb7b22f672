/*
 * Shows the dialogs and messages the App needs around the data file: naming a new data file,
 * saving a backup copy, asking for a passphrase, and reporting files an interrupted encryption
 * change left behind. The file work itself goes to ZRDataSource, FileEncryption and SafeFile.
 * These functions add the user's choices and the warnings around that work. Their bool results
 * tell the App whether it may go on using the data file.
 */
#include "app/DataFileCommands.h"

#include "app/DataFileTypes.h"
#include "backups/Backups.h"
#include "data/DataFile.h"
#include "data/FileEncryption.h"
#include "data/SafeFile.h"
#include "data/ZRDataSource.h"
#include "platform/Environment.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace DataFileCommands {

namespace {
const QString kProblemBackingUp = QStringLiteral("There was a problem saving the backup copy of the data file.");
const QString kBackupSaved = QStringLiteral("The backup copy was saved as %1.");
const QString kConversionLeftovers =
    QStringLiteral("A change of the data file's encryption was interrupted. These files were "
                   "left beside the data file %1 and have not been touched:\n%2");
const QString kUnfinishedCopyRemoved =
    QStringLiteral("A change of the data file's encryption was interrupted. The data file %1 is "
                   "intact and opens, so the unfinished copy %2 left beside it has been deleted.");
const QString kPlainCopyOverwritten =
    QStringLiteral("It was not encrypted, so it was overwritten before it was deleted.");
const QString kUnfinishedCopyNotRemoved = QStringLiteral("The unfinished copy %1 could not be deleted.");
const QString kOriginalLeftover =
    QStringLiteral("The data file itself is missing; the file ending in \".original\" holds the data "
                   "as it was before the change: rename it to %1 to use it again.");
const QString kPlainLeftover =
    QStringLiteral("%1 is not encrypted: anyone who can read it can read the data in it.");

const QString kPassphraseWanted =
    QStringLiteral("The data file %1 is encrypted with a passphrase. Type the passphrase to open it:");
const QString kPassphraseAgain =
    QStringLiteral("That passphrase does not open the data file %1. Try again (try %2 of %3):");

const QString kDataFileBaseName = QStringLiteral("KovoAccData");
const QString kDataFileExtension = QStringLiteral(".kdf");

void warn(QWidget* parent, const QString& text)
{
    Environment::current().showMessage(parent, text, Environment::MessageKind::Warning);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The result of mkpath is ignored; ChooseNewDataFile checks afterwards that the folder exists.
    QDir().mkpath(documents);
    return documents;
}

// A name in folder that no file has yet: base + extension, or base + " 2"...
QString unusedFileName(const QString& folder, const QString& base, const QString& extension)
{
    const QDir dir(folder);
    QString name = dir.absoluteFilePath(base + extension);
    // With KovoAccData.kdf and KovoAccData 2.kdf taken, the loop stops at KovoAccData 3.kdf.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.absoluteFilePath(QStringLiteral("%1 %2%3").arg(base).arg(n).arg(extension));
    return name;
}
} // namespace

QString DefaultDataFilePath()
{
    return QDir(documentsFolder()).absoluteFilePath(kDataFileBaseName + kDataFileExtension);
}

QString ChooseNewDataFile(QWidget* parent)
{
    QString folder = documentsFolder();
    // Falls back to the home folder when the documents folder could not be made.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // Choosing an existing file opens it, so the dialog does not ask to
    // replace it; the name proposed is one that is free.
    const QString proposed = unusedFileName(folder, kDataFileBaseName, kDataFileExtension);
    QString chosen = Environment::current().newOrExistingFileName(
        parent, QStringLiteral("New Data File"), proposed);
    // The extension tells the desktop what the file is.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += kDataFileExtension;
    return chosen;
}

void Backup(QWidget* parent, ZRDataSource& data)
{
    const QFileInfo dataFile(data.DatabaseName());
    // Proposes a backup named for today's date in the data file's own folder.
    const QString proposed = dataFile.absoluteDir().filePath(BackupFileName(QDate::currentDate()));
    const QString chosen = Environment::current().saveFileName(parent, QStringLiteral("Save Backup"),
                                                               proposed);
    if (chosen.isEmpty())
        return;
    const QFileInfo target(chosen);
    // Saving the backup over the open data file itself is refused with the general failure
    // message.
    if (target.absoluteFilePath() == dataFile.absoluteFilePath()) {
        warn(parent, kProblemBackingUp);
        return;
    }
    QString error;
    if (!data.BackupFileTo(chosen, &error)) {
        warn(parent, kProblemBackingUp + QLatin1Char(' ') + SafeFile::FailureMessage(chosen, error));
        return;
    }
    // Stamp writes nothing in this build, so the file's kind rests on its extension.
    DataFileTypes::Stamp(chosen, DataFileTypes::KovoAccountsDataFile());
    Environment::current().showMessage(parent,
                                       kBackupSaved.arg(QDir::toNativeSeparators(target.absoluteFilePath())));
}

QByteArray AskPassphrase(QWidget* parent, const QString& path, int tryNumber)
{
    const QString file = QDir::toNativeSeparators(path);
    // A first try (or a number below 1) asks plainly. From try 2 on, the text says the last
    // passphrase failed and shows the count, e.g. try 2 of kPassphraseTries.
    const QString text = tryNumber <= 1 ? kPassphraseWanted.arg(file)
                                        : kPassphraseAgain.arg(file).arg(tryNumber).arg(DataFile::kPassphraseTries);
    return Environment::current().askPassphrase(parent, text);
}

bool ReportConversionLeftovers(QWidget* parent, const QString& path)
{
    QStringList leftovers = FileEncryption::Leftovers(path);
    // Checked before the list is trimmed: a missing data file decides both what is reported and
    // the result.
    const bool missing = !QFileInfo::exists(path);
    // With the data file there, the unfinished copy waits for the file to
    // open: then it is no longer needed (SettleUnfinishedCopy).
    if (!missing)
        leftovers.removeAll(FileEncryption::UnfinishedCopy(path));
    if (leftovers.isEmpty())
        return true;
    QStringList lines;
    for (const QString& leftover : leftovers) {
        lines << QDir::toNativeSeparators(leftover);
        // Each unencrypted leftover gets an extra line warning that its data is readable.
        if (FileEncryption::IsPlainDatabase(leftover))
            lines << kPlainLeftover.arg(QFileInfo(leftover).fileName());
    }
    QString text = kConversionLeftovers.arg(QDir::toNativeSeparators(path), lines.join(QLatin1Char('\n')));
    // Only when the data file is gone does the text point to the .original file as the way back.
    if (missing)
        text += QStringLiteral("\n\n") + kOriginalLeftover.arg(QFileInfo(path).fileName());
    warn(parent, text);
    // Never a new, empty file where the data may still be recovered.
    return !missing;
}

bool SettleUnfinishedCopy(QWidget* parent, const QString& path, bool intact)
{
    const QString copy = FileEncryption::UnfinishedCopy(path);
    // An empty name from UnfinishedCopy means there is nothing to settle, and the data file may be
    // used.
    if (copy.isEmpty())
        return true;
    const bool plain = FileEncryption::IsPlainDatabase(copy);
    // When the data file did not open with its data, the copy is only reported and kept for
    // recovery.
    if (!intact) {
        QStringList lines{QDir::toNativeSeparators(copy)};
        if (plain)
            lines << kPlainLeftover.arg(QFileInfo(copy).fileName());
        warn(parent, kConversionLeftovers.arg(QDir::toNativeSeparators(path), lines.join(QLatin1Char('\n'))));
        return false;
    }
    QString text = kUnfinishedCopyRemoved.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy));
    if (plain)
        text += QLatin1Char(' ') + kPlainCopyOverwritten;
    // The user is told before the file goes.
    warn(parent, text);
    // A failed delete is reported, but the result stays true because the data file itself opened
    // intact.
    if (!FileEncryption::RemoveLeftover(copy))
        warn(parent, kUnfinishedCopyNotRemoved.arg(QDir::toNativeSeparators(copy)));
    return true;
}

} // namespace DataFileCommands
