/*
 * Defines the four file kinds as function-local statics, each built once so that callers can
 * compare their addresses. It also finds a kind from a path's extension. TypeOf checks the kinds
 * in a fixed order and returns the first whose list holds the lower-cased suffix with its dot.
 * Stamp does nothing here.
 */
#include "app/DataFileTypes.h"

#include <QFileInfo>

namespace DataFileTypes {

const FileType& KovoAccountsDataFile()
{
    static const FileType type{QStringLiteral("Kovo Accounts DataFile"), {QStringLiteral(".kdf")},
                               QStringLiteral("kaDF"), QStringLiteral("ZR1d")};
    return type;
}

const FileType& KovoAccountsCampaignDataFile()
{
    static const FileType type{QStringLiteral("Kovo Accounts Campaign Data File"),
                               {QStringLiteral(".kdc")}, QStringLiteral("kaCF"),
                               QStringLiteral("ZR1d")};
    return type;
}

const FileType& KovoAccountsBrochureDataFile()
{
    static const FileType type{QStringLiteral("Kovo Accounts Brochure Data File"),
                               {QStringLiteral(".kdb")}, QStringLiteral("kaBF"),
                               QStringLiteral("ZR1d")};
    return type;
}

const FileType& CSV()
{
    static const FileType type{QStringLiteral("CSV"),
                               {QStringLiteral(".txt"), QStringLiteral(".csv")},
                               QStringLiteral("TEXT"), QString()};
    return type;
}

const FileType* TypeOf(const QString& path)
{
    // For "List.CSV" the suffix is ".csv", which matches CSV. A file with no extension gives "."
    // and matches no kind.
    const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    for (const FileType* type : {&KovoAccountsDataFile(), &KovoAccountsCampaignDataFile(),
                                 &KovoAccountsBrochureDataFile(), &CSV()}) {
        if (type->Extensions.contains(suffix))
            return type;
    }
    return nullptr;
}

void Stamp(const QString&, const FileType&)
{
}

} // namespace DataFileTypes
