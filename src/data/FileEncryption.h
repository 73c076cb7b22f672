#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Turns a plain database file into an encrypted one and back, in place. The
// file is rewritten into a new owner-only file beside it (".converting"),
// which then takes the file's place with one rename: at every moment the
// path holds either the old file or the new one. On any failure the original
// file is left exactly as it was and false returned.
namespace FileEncryption {
// The file must be a plain (unencrypted) database.
bool EncryptInPlace(const QString& path, const QByteArray& key);
// The file must be encrypted with key.
bool DecryptInPlace(const QString& path, const QByteArray& key);

// Called now and then while a file is rewritten, with how far it has got
// (0 to 100); returning false stops the rewrite (the file stays as it was).
using Progress = std::function<bool(int percent)>;
// Encrypts the file, which opens with fromKey, with toKey instead: the
// passphrase set, changed or removed. Neither key may be empty.
bool ChangeKey(const QString& path, const QByteArray& fromKey, const QByteArray& toKey,
               const Progress& progress = {});

// The files that an interrupted conversion of path left beside it: the new
// copy (".converting") and, from earlier versions of the program, the
// original moved aside (".original"). Conversions never delete them.
QStringList Leftovers(const QString& path);
// The unfinished new copy an interrupted conversion of path left beside it
// (empty when there is none).
QString UnfinishedCopy(const QString& path);
// Deletes a leftover; a plain one is overwritten (and flushed to the disk)
// first, so its data does not stay readable on the disk. False when it could
// not be deleted.
bool RemoveLeftover(const QString& leftover);
// True when the file starts as an unencrypted database (readable by anyone
// who can read the file).
bool IsPlainDatabase(const QString& file);

// Tests only: the next conversions stop just before the rename, as if the
// program had been killed there.
void StopBeforeReplaceForTesting(bool stop);
} // namespace FileEncryption
