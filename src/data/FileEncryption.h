#pragma once

#include <QByteArray>
#include <QString>

// Turns a plain database file into an encrypted one and back, in place. The
// file is rewritten into a new file beside it, which then replaces it; on any
// failure the original file is left exactly as it was and false returned.
namespace FileEncryption {
// The file must be a plain (unencrypted) database.
bool EncryptInPlace(const QString& path, const QByteArray& key);
// The file must be encrypted with key.
bool DecryptInPlace(const QString& path, const QByteArray& key);
} // namespace FileEncryption
