#include "data/DataFilePassphrase.h"

#include <QRegularExpression>

#include <algorithm>

#include <sys/resource.h>

namespace {

QByteArray held;

constexpr int kStrongLength = 10;
constexpr int kStrongWords = 4;

// A core dump of this process would hold the passphrase.
void noCoreDumps()
{
    struct rlimit none {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

} // namespace

namespace DataFilePassphrase {

void Hold(const QByteArray& passphrase)
{
    noCoreDumps();
    Wipe(held);
    held = QByteArray(passphrase.constData(), passphrase.size()); // a buffer of its own
}

void Forget()
{
    Wipe(held);
    held = QByteArray();
}

bool IsHeld()
{
    return !held.isEmpty();
}

QByteArray Held()
{
    return QByteArray(held.constData(), held.size());
}

bool Matches(const QByteArray& passphrase)
{
    if (held.isEmpty() || passphrase.size() != held.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < held.size(); ++i)
        difference |= static_cast<unsigned char>(held.at(i) ^ passphrase.at(i));
    return difference == 0;
}

QByteArray FromText(const QString& text)
{
    return text.toUtf8();
}

bool IsLongEnough(const QString& text)
{
    return text.size() >= kMinimumLength;
}

QString StrengthHint(const QString& text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    if (text.isEmpty())
        return QStringLiteral("At least %1 characters; 10 or more, or four words, make a strong passphrase.")
            .arg(kMinimumLength);
    if (!IsLongEnough(text))
        return QStringLiteral("Too short: at least %1 characters.").arg(kMinimumLength);
    const int words = text.split(spaces, Qt::SkipEmptyParts).size();
    if (text.size() >= kStrongLength || words >= kStrongWords)
        return QStringLiteral("Strong.");
    return QStringLiteral("Fair: 10 or more characters, or four words, would be stronger.");
}

void Wipe(QByteArray& bytes)
{
    // Only the last holder of the data overwrites it (the others still use
    // it, and wipe it when they are done); static text is not ours to write.
    if (!bytes.isEmpty() && bytes.data_ptr().isMutable() && bytes.isDetached())
        std::fill_n(const_cast<char*>(bytes.constData()), bytes.size(), '\0');
    bytes.clear();
}

void Wipe(QString& text)
{
    if (!text.isEmpty() && text.data_ptr().isMutable() && text.isDetached())
        std::fill_n(const_cast<QChar*>(text.constData()), text.size(), QChar());
    text.clear();
}

} // namespace DataFilePassphrase
