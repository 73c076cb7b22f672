#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

// Checking a backup and reading what it holds, each through a connection of
// its own to the backup file (never the data file's connection).
namespace BackupCheck {

// Called while a check runs; returning false stops the check (it then fails).
using Progress = std::function<bool()>;

// Reads every page of file (each page's authentication code is checked as it
// is decrypted) and checks the structure of every table and index with the
// engine's quick check. False, with the first complaint in error, when the
// file is damaged or does not open with key. The full integrity check also
// compares every index with its table, which takes over ten times as long on a
// large file and finds nothing more in a byte copy of a file that was sound.
bool Verify(const QString& file, const QByteArray& key, const Progress& progress = {},
            QString* error = nullptr);

// The key that opens a backup: the data file's (its passphrase, when one is
// held), else, for a backup made before the passphrase was set, the
// built-in one. Empty when neither opens it.
QByteArray KeyOf(const QString& file);

// What a backup holds, read from the file itself.
struct Contents
{
    bool read = false; // false: the file did not open or has no such tables
    qint64 customers = 0;
    qint64 invoices = 0;
    QDate lastInvoice; // null when there are no invoices
};
Contents ReadContents(const QString& file, const QByteArray& key);

} // namespace BackupCheck
