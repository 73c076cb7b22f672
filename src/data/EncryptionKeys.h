#pragma once

#include <QByteArray>

// The keys of the three kinds of encrypted file. Each has a default built
// here at run time and can be replaced through an environment variable
// (KOVO_DATA_KEY, KOVO_CAMPAIGN_KEY, KOVO_BROCHURE_KEY). A key is handed only
// to the database engine: never log, show or store it.
namespace EncryptionKeys {
// The key of the open data file and its backups: the representative's
// passphrase when one is held for this run (DataFilePassphrase), else the
// built-in one.
QByteArray DataFileKey();
QByteArray BuiltInDataFileKey(); // kEncKeyMain: data files without a passphrase
QByteArray CampaignFileKey(); // campaign exchange files
QByteArray BrochureFileKey(); // brochure exchange files
} // namespace EncryptionKeys
