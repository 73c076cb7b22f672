#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class ZRDataSource;

// A data file of the file engine: opening it, writing the schema into a new
// one and bringing an older one up to date. Nothing here asks or tells the
// user anything; the application puts its own messages around it.
namespace DataFile {

// Why path cannot be the data file (not an ordinary file, read-only); empty
// when it can, or when it is not there yet (it is then made).
QString Refusal(const QString& path);

// The file at path opened with key (an empty one made when there is none)
// and made owner-only. Throws ZRExceptionConnectionError when the file is
// not a database that opens with key, as ZRDataSource does.
std::unique_ptr<ZRDataSource> Connect(const QString& path, const QByteArray& key);

// Asks for the passphrase of a file that opens with no key known to the run;
// tryNumber counts from 1. An empty answer gives up.
using PassphraseQuestion = std::function<QByteArray(int tryNumber)>;
// How often a wrong passphrase is asked again.
constexpr int kPassphraseTries = 3;

// Connect with the data file's key: the passphrase held for the run, else
// the built-in key, else a passphrase that ask gives (three tries). What
// opened the file is then held for the run (DataFilePassphrase), so backups
// and later openings follow it. Throws as Connect when nothing opens it.
std::unique_ptr<ZRDataSource> ConnectUnlocked(const QString& path, const PassphraseQuestion& ask);

// Re-encrypts the open data file of data with passphrase (empty: back to
// the built-in key): its connection is closed, the file rewritten beside
// and put in place with one rename (a kill leaves the old file or the new
// one), and data connected again with the key that opens the file then,
// which is held for the run. progress as for FileEncryption::ChangeKey.
// False when the file was not changed (it is still open with the old key).
bool ChangePassphrase(ZRDataSource& data, const QByteArray& passphrase,
                      const std::function<bool(int percent)>& progress = {});

// Whether the file holds any table: a file without one is new.
bool HasTables(ZRDataSource& data);

// Readies an open file: the whole schema in a new file (one transaction),
// else the upgrade of an older schema; then the summary tables (quantities
// sold, customers' products), built when missing or wrong. A build asks
// proceed as it goes and is rolled back when it answers false: the file then
// works without that table and the next opening builds it. False when the
// schema of a new file could not be written.
bool Prepare(ZRDataSource& data, const std::function<bool()>& proceed = {});

// Brings an older schema up to version 7 in one transaction, so a failed
// upgrade leaves the file intact at its old version; a file at version 7
// gets the indexes added since.
void CheckSchema(ZRDataSource& data);

// Connect and Prepare in one: a ready data file at path, or null with the
// reason in error.
std::unique_ptr<ZRDataSource> Open(const QString& path, const QByteArray& key, QString* error = nullptr);

} // namespace DataFile
