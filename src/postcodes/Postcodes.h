#pragma once

#include <QList>
#include <QString>
#include <functional>

class ZRDataSource;

// The postcode table: the import of the postal service's postcode file and the
// suburb search the address forms use. No windows here; the windows of this
// folder show what these functions do.
namespace Postcodes {

// What the search reports when the suburb matches more than one row. The
// spelling is the one the address forms have always compared against.
inline const QString kMultiple = QStringLiteral("Mulitiple");

// Suburbs of this many characters or fewer are not searched for.
constexpr int kShortestSuburb = 3;

// "MOUNT BARKER" -> "Mount Barker", "O'SULLIVAN BEACH" -> "O'Sullivan Beach",
// "ST KILDA-EAST" -> "St Kilda-East". Letters after a word's start are lower
// case; an apostrophe after a single leading letter starts a new word (O'...),
// otherwise it does not ("Smith's").
QString TitleCase(const QString& text);

// The smallest text above every text that starts with prefix (in the
// engine's byte order), or empty when there is none.
QString PrefixUpperBound(const QString& prefix);

// The search for a suburb prefix (any letter case) and an optional state;
// empty when the suburb is too short to search.
QString SearchSQL(const QString& suburb, const QString& state);

struct Match
{
    QString pcode;
    QString state;
    QString locality;
};

// The rows the search finds, ordered by suburb, state and postcode. Nothing
// when the suburb is too short or there is no data source.
QList<Match> Find(ZRDataSource* data, const QString& suburb, const QString& state);

// The import of a postcode file: the whole table is replaced in one
// transaction, or left as it was.
class Importer
{
public:
    enum class Result {
        Imported,   // the table holds the file's postcodes
        NoRecords,  // the file is missing, unreadable, empty or too narrow; table untouched
        Failed,     // a statement failed; rolled back, table as it was
    };

    // value of maximum records done so far; called once with 0 first.
    using Progress = std::function<void(int value, int maximum)>;

    explicit Importer(ZRDataSource* data) : m_Data(data) {}

    Result Import(const QString& file, const Progress& progress = {});

    // Records inserted by the last successful Import.
    int importedCount() const { return m_Imported; }
    // Whether the data file has enough free space after an import to be worth
    // compacting: a quarter of its pages or more.
    static bool WorthVacuuming(ZRDataSource* data);

    // Columns used, by position: postcode, locality, state, comments.
    static constexpr int kColumnsUsed = 4;

private:
    ZRDataSource* m_Data;
    int m_Imported = 0;
};

} // namespace Postcodes
