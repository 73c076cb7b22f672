/*
 * Parses a version text into three integers (major, minor and update) by splitting it according to
 * kind, and orders two versions field by field. A field the text lacks becomes 0, and an unknown
 * kind leaves all three at 0.
 */
#include "data/ZRSourceVersion.h"

#include "data/RecordSet.h"

#include <QStringList>

namespace {
// A field past the end gives 0, so "8.3" has update 0 and a UserVersion text fills only the major
// number.
qint32 fieldNumber(const QStringList& fields, int index)
{
    return index < fields.size() ? static_cast<qint32>(leadingNumber(fields.at(index))) : 0;
}
} // namespace

ZRSourceVersion::ZRSourceVersion(const QString& text, int kind)
{
    QStringList fields;
    switch (kind) {
    case CommaTriple:
        fields = text.split(QLatin1Char(','));
        break;
    // When the text has a single word, value(1) is an empty string, which splits into one empty
    // field.
    case ServerVersionText:
        // "PostgreSQL 8.3.1 on i686 ...": the second word holds the release.
        fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1).split(QLatin1Char('.'));
        break;
    case UserVersion:
        fields = QStringList{text};
        break;
    default:
        return;
    }
    m_Major = fieldNumber(fields, 0);
    m_Minor = fieldNumber(fields, 1);
    m_Update = fieldNumber(fields, 2);
}

// Major decides first, then minor, then update. For example, 8.4.0 against 8.3.9 gives 1 at the
// minor step without reading the update.
int ZRSourceVersion::Operator_Compare(const ZRSourceVersion& other) const
{
    if (m_Major != other.m_Major)
        return m_Major > other.m_Major ? 1 : -1;
    if (m_Minor != other.m_Minor)
        return m_Minor > other.m_Minor ? 1 : -1;
    if (m_Update != other.m_Update)
        return m_Update > other.m_Update ? 1 : -1;
    return 0;
}
