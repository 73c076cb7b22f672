#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One automatic backup in a backup folder.
struct BackupEntry
{
    QString path;
    QDateTime made;
    qint64 size = 0;
};

// The names of the automatic backups of a data file: "<data file>
// <yyyy-mm-dd hh-mm>.kdfbak". Only files of exactly this form are the
// program's; anything else in the folder (a Save Backup copy, the user's own
// files) is never listed, rotated or removed.
namespace BackupFolder {

QString fileName(const QString& dataFile, const QDateTime& made);
// When the file name is an automatic backup of dataFile, the time it was made.
QDateTime madeAt(const QString& fileName, const QString& dataFile);
// The automatic backups of dataFile in folder, newest first.
QList<BackupEntry> list(const QString& folder, const QString& dataFile);
// Makes the folder (and missing parents) owner-only. False when it is not
// there afterwards.
bool make(const QString& folder);

} // namespace BackupFolder
