#pragma once

#include "data/DataFile.h"

#include <QString>

// The passphrase of a data file for the command line: read from the file
// named by KOVO_DATA_PASSPHRASE_FILE (which must be readable by its owner
// only), else asked on the terminal without echo. Never from an argument,
// which other users of the computer could read.
namespace CliPassphrase {

// The question for DataFile::ConnectUnlocked about the data file at path.
// When the passphrase file is refused, or there is no terminal to ask on,
// it gives up with the one-line reason for the refusal in refusal.
DataFile::PassphraseQuestion Question(const QString& path, QString* refusal);

} // namespace CliPassphrase
