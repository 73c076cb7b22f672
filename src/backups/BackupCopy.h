#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

// The database side of a backup: an encrypted file copied page by page with
// the engine's online backup, so a file that is open (and may be written) is
// read as one consistent whole, never as bytes caught mid-write.
namespace BackupCopy {

// Told how many pages are copied of how many; returning false stops the copy.
using Progress = std::function<bool(int done, int total)>;

// Copies the database file source into target (an existing owner-only empty
// file or none), both encrypted with key. False, with the engine's reason in
// error, when anything failed (a full disk, a file that is no database); the
// target is then left for the caller to remove.
bool Copy(const QString& source, const QString& target, const QByteArray& key,
          const Progress& progress = {}, QString* error = nullptr);

// Runs the engine's full integrity check on file. False, with the first
// complaint in error, when the file is damaged or does not open with key.
bool Verify(const QString& file, const QByteArray& key, QString* error = nullptr);

// What a backup holds, read from the file itself.
struct Contents
{
    bool read = false; // false: the file did not open or has no such tables
    qint64 customers = 0;
    qint64 invoices = 0;
    QDate lastInvoice; // null when there are no invoices
};
Contents ReadContents(const QString& file, const QByteArray& key);

} // namespace BackupCopy
