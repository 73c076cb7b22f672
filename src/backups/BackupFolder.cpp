/*
 * Names, recognises, lists and creates the folders of automatic backups. fileName and madeAt are
 * inverses over the same prefix, stamp format and extension, and list keeps only the files madeAt
 * accepts, sorted newest first.
 */
#include "backups/BackupFolder.h"

#include <QDir>
#include <QFileInfo>

namespace BackupFolder {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd hh-mm");
const QString kExtension = QStringLiteral(".kdfbak");

QString baseName(const QString& dataFile)
{
    return QFileInfo(dataFile).completeBaseName();
}

} // namespace

QString fileName(const QString& dataFile, const QDateTime& made)
{
    return baseName(dataFile) + QLatin1Char(' ') + made.toString(kStampFormat) + kExtension;
}

QDateTime madeAt(const QString& fileName, const QString& dataFile)
{
    const QString prefix = baseName(dataFile) + QLatin1Char(' ');
    if (!fileName.startsWith(prefix) || !fileName.endsWith(kExtension))
        return {};
    // For data file Shop.kdf the prefix "Shop " is 5 characters and the extension 7, so a
    // 28-character name leaves the 16-character stamp between them. Any other length, such as
    // "Shop copy.kdfbak", is refused before parsing.
    const QString stamp = fileName.mid(prefix.size(), fileName.size() - prefix.size() - kExtension.size());
    if (stamp.size() != kStampFormat.size())
        return {};
    return QDateTime::fromString(stamp, kStampFormat);
}

QList<BackupEntry> list(const QString& folder, const QString& dataFile)
{
    QList<BackupEntry> entries;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*") + kExtension}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QDateTime made = madeAt(file.fileName(), dataFile);
        if (made.isValid())
            entries.append({file.absoluteFilePath(), made, file.size()});
    }
    std::sort(entries.begin(), entries.end(),
              [](const BackupEntry& a, const BackupEntry& b) { return a.made > b.made; });
    return entries;
}

bool make(const QString& folder)
{
    // Each missing folder on the way is made owner-only; folders that were
    // there already are the user's and keep their mode.
    QStringList missing;
    // Walks up from the target until a folder exists, prepending each missing one so the
    // shallowest is made first; reaching the root stops the walk.
    for (QString path = QFileInfo(folder).absoluteFilePath(); !QFileInfo::exists(path);
         path = QFileInfo(path).path()) {
        missing.prepend(path);
        if (QFileInfo(path).isRoot())
            break;
    }
    for (const QString& path : std::as_const(missing)) {
        if (!QDir().mkdir(path))
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Also false when the path exists but is a file.
    return QFileInfo(folder).isDir();
}

} // namespace BackupFolder
