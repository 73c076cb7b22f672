#include "data/EncryptionKeys.h"

#include "data/DataFilePassphrase.h"

#include <QCryptographicHash>
#include <QtGlobal>

namespace {

// The defaults are derived rather than written out, so that the key text
// itself appears nowhere in the program or its sources.
QByteArray derivedDefault(const char* purpose)
{
    QByteArray seed("kovo-accounts/");
    seed += purpose;
    return QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(32);
}

QByteArray keyFromEnvironment(const char* variable, const char* purpose)
{
    const QByteArray configured = qgetenv(variable);
    return configured.isEmpty() ? derivedDefault(purpose) : configured;
}

} // namespace

QByteArray EncryptionKeys::DataFileKey()
{
    return DataFilePassphrase::IsHeld() ? DataFilePassphrase::Held() : BuiltInDataFileKey();
}

QByteArray EncryptionKeys::BuiltInDataFileKey()
{
    return keyFromEnvironment("KOVO_DATA_KEY", "data-file");
}

QByteArray EncryptionKeys::CampaignFileKey()
{
    return keyFromEnvironment("KOVO_CAMPAIGN_KEY", "campaign-exchange");
}

QByteArray EncryptionKeys::BrochureFileKey()
{
    return keyFromEnvironment("KOVO_BROCHURE_KEY", "brochure-exchange");
}
