#pragma once

#include "data/RecordSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Exchange files made and read by tests apart from the program's own code:
// through a connection of their own, with the key given.
namespace ExchangeFixtures {

// A new encrypted database file holding what the statements make.
void craftFile(const QString& path, const QByteArray& key, const QStringList& statements);

// The rows of a query on an encrypted file; an invalid record set when the
// file does not open with the key.
RecordSet readFile(const QString& path, const QByteArray& key, const QString& sql);

// Every row of a query on the open data file, one text per row with the
// values joined by "|" (null as "<null>"), for comparing whole tables.
QStringList dump(const QString& sql);
QStringList dumpFile(const QString& path, const QByteArray& key, const QString& sql);

} // namespace ExchangeFixtures
