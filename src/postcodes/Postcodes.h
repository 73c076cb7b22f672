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
// otherwise it does not ("Smith's"). "Mc" names keep the capital after it
// ("McGrath's Hill"), and the postal abbreviations stay in capitals
// ("Toowoomba DC", "Perth GPO", "RAAF Base").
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
        NoRecords,  // the file is unreadable, empty, too narrow or has an overlong line; table untouched
        Failed,     // a statement failed; rolled back, table as it was
        Partial,    // a line of another width ended the reading early and the
                    // partial list was not accepted; table as it was
        Cancelled,  // the user stopped the import; table as it was
        NotFound,   // there is no such file; table untouched
        BadValues,  // lines hold values that are not postcodes or states; table untouched
    };

    // value of maximum records done so far; called once with 0 first.
    using Progress = std::function<void(int value, int maximum)>;

    // A file whose reading ended early, at a line of another width, while
    // lines follow it.
    struct Shortfall
    {
        int imported = 0;     // records read before that line
        int lines = 0;        // records of the file: those and the non-blank lines from that line on
        int line = 0;         // the line of the file that ended the reading
        int values = 0;       // its number of values
        int headerValues = 0; // the header's
    };
    // "Imported N of M lines; line K has X values where the header has Y."
    static QString ShortfallMessage(const Shortfall& shortfall);
    // The first line whose postcode is not four digits or whose state is not
    // one of the Australian states and territories (a file whose columns
    // moved), and how many of the lines read are like it.
    struct BadValue
    {
        int line = 0;
        bool isState = false; // the state is wrong, else the postcode
        QString value;
        int count = 0;
        int lines = 0;
    };
    static QString BadValueMessage(const BadValue& bad);
    static bool IsState(const QString& state);
    static bool IsPostcode(const QString& pcode);

    // Whether the postcodes read before such a line replace the table.
    using AcceptPartial = std::function<bool(const Shortfall&)>;

    explicit Importer(ZRDataSource* data) : m_Data(data) {}

    // Without acceptPartial, a partial list is never stored; it is asked
    // before the table is touched. cancelled is asked now and then while the
    // records go in.
    Result Import(const QString& file, const Progress& progress = {},
                  const AcceptPartial& acceptPartial = {},
                  const std::function<bool()>& cancelled = {});

    // Records inserted by the last successful Import.
    int importedCount() const { return m_Imported; }
    // The early end of the last Import's reading (Partial, or an accepted
    // partial list); imported 0 when the file was read to its end.
    const Shortfall& shortfall() const { return m_Shortfall; }
    // What the last Import found wrong when it returned BadValues.
    const BadValue& badValue() const { return m_BadValue; }
    // Whether the data file has enough free space after an import to be worth
    // compacting: a quarter of its pages or more.
    static bool WorthVacuuming(ZRDataSource* data);

    // Columns used, by position: postcode, locality, state, comments.
    static constexpr int kColumnsUsed = 4;

private:
    ZRDataSource* m_Data;
    int m_Imported = 0;
    Shortfall m_Shortfall;
    BadValue m_BadValue;
};

} // namespace Postcodes
