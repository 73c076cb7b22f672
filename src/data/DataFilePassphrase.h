#pragma once

#include <QByteArray>
#include <QString>

// The representative's own passphrase for the open data file. It is held in
// this process's memory for the run only: never written to the preferences,
// a log or a command line, and wiped when it is forgotten. While one is held
// the process makes no core dump, so it cannot reach the disk that way either.
namespace DataFilePassphrase {

// Shorter passphrases are refused.
constexpr int kMinimumLength = 8;

// The passphrase the open data file is encrypted with (replacing, and
// wiping, the one held before).
void Hold(const QByteArray& passphrase);
// Wipes the held passphrase: the open file uses the built-in key.
void Forget();
bool IsHeld();
// A copy of the held passphrase (empty when none is held); wipe it with
// Wipe when done.
QByteArray Held();

// Whether passphrase is the one held (compared in constant time).
bool Matches(const QByteArray& passphrase);

// The passphrase's text as the engine takes it (UTF-8).
QByteArray FromText(const QString& text);
bool IsLongEnough(const QString& text);
// A hint on the passphrase's strength, shown while it is typed: empty text
// gives the rule, a short one is refused, a long one or four words is
// called strong.
QString StrengthHint(const QString& text);

// Overwrites the bytes (or characters) before they are released, unless a
// copy still shares them (its holder wipes them in turn).
void Wipe(QByteArray& bytes);
void Wipe(QString& text);

} // namespace DataFilePassphrase
