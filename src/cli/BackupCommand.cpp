/*
 * Defines the backup command, which copies the open data file to --to or to a dated file beside
 * it. The copy goes through CliContext::writeOutput: the data source writes into the .part file,
 * and isSoundCopy reopens that file and runs SQLite's integrity check. Only a copy that passes is
 * renamed into place and then stamped with the data-file type.
 */
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

#include "app/DataFileTypes.h"
#include "backups/Backups.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

// Whether the copy at path opens with the data-file key and is whole.
bool isSoundCopy(const QString& path)
{
    // Any exception from connecting or querying, such as a wrong key, counts as an unsound copy
    // rather than ending the command.
    try {
        std::unique_ptr<ZRDataSource> copy = DataFile::Connect(path, EncryptionKeys::DataFileKey());
        const RecordSet check = copy->SQLSelect(QStringLiteral("pragma integrity_check"));
        // SQLite's integrity_check returns the single row "ok" when it finds no fault; any other
        // row count or text means the copy has faults.
        const bool sound = check && check.recordCount() == 1 && check.text(0) == QLatin1String("ok");
        copy->Close();
        return sound;
    } catch (const std::exception&) {
        return false;
    }
}

int backup(CliContext& context)
{
    if (!context.arguments().positionalArguments().isEmpty())
        return context.usage(QStringLiteral("backup takes no file names; use --to FILE."));
    ZRDataSource* data = context.data();
    if (!data)
        return context.status();
    const QFileInfo dataFile(context.dataFilePath());
    // Without --to, BackupFileName gives the name for today's date, placed in the data file's own
    // folder.
    const QString to = context.arguments().isSet(QStringLiteral("to"))
                           ? context.arguments().value(QStringLiteral("to"))
                           : dataFile.absoluteDir().filePath(BackupFileName(QDate::currentDate()));
    const bool written = context.writeOutput(to, [data](const QString& part, QString* error) {
        if (!data->BackupFileTo(part, error))
            return false;
        // Checked while the copy still has its .part name, so a failed check leaves no file at the
        // target.
        if (isSoundCopy(part))
            return true;
        *error = QStringLiteral("the copy did not read back whole");
        return false;
    });
    if (!written)
        return context.status();
    // Stamped only after the rename, on the final path.
    DataFileTypes::Stamp(to, DataFileTypes::KovoAccountsDataFile());
    context.note(QStringLiteral("Backup saved to %1").arg(QDir::toNativeSeparators(QFileInfo(to).absoluteFilePath())));
    return kSuccess;
}

} // namespace

CliCommand BackupCliCommand()
{
    CliCommand command;
    command.name = QStringLiteral("backup");
    command.summary = QStringLiteral("Saves a checked copy of the data file.");
    command.description = QStringLiteral(
        "Copies the data file and checks that the copy opens and is whole. Without --to the copy is\n"
        "KovoAccBackup-YYYY-MM-DD.kdf beside the data file, as Save Backup proposes.");
    command.addOptions = [](QCommandLineParser& parser) {
        parser.addOption({QStringLiteral("to"), QStringLiteral("The file to copy to."), QStringLiteral("FILE")});
    };
    command.run = backup;
    return command;
}
