/*
 * Produces a synthetic postcode CSV and imports it for the benchmarks. A fixed-seed generator
 * makes the bytes the same on every run. postcodeFile draws each line's state by weight, a
 * postcode inside that state's range and a locality name made from syllable tables. postcodeCsv
 * writes the file into the work folder once and returns its path. importPostcodes feeds that file
 * to Postcodes::Importer and reports success only when the import, the imported count and the
 * number of progress calls all match the line count.
 */
#include "PostcodeFile.h"

#include "BenchSupport.h"

#include "data/ZRDataSource.h"
#include "postcodes/Postcodes.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <iterator>

namespace KovoBench {

namespace {

// A small linear congruential generator: the same file on every machine.
class Lcg
{
public:
    explicit Lcg(std::uint32_t seed) : m_State(seed) {}
    std::uint32_t next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        // Drops the low 8 bits, whose period is short in this kind of generator, and returns the
        // top 24.
        return m_State >> 8;
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }

private:
    std::uint32_t m_State;
};

struct StateShape
{
    const char* name;
    // The weights add up to 100, so pickState always finds a state for a roll from 0 to 99.
    int weight; // share of the lines, in percent
    int firstPostcode;
    int postcodes;
    const char* office;
};

const StateShape kStates[] = {
    {"NSW", 30, 2000, 900, "SYDNEY PARCELS FACILITY"}, {"VIC", 22, 3000, 999, "MELBOURNE MAIL CENTRE"},
    {"QLD", 20, 4000, 899, "BRISBANE MAIL CENTRE"},    {"WA", 10, 6000, 799, "PERTH MAIL CENTRE"},
    {"SA", 9, 5000, 799, "ADELAIDE MAIL CENTRE"},      {"TAS", 5, 7000, 470, "HOBART DELIVERY CENTRE"},
    {"NT", 2, 800, 80, "DARWIN DELIVERY CENTRE"},      {"ACT", 2, 2600, 320, "CANBERRA MAIL CENTRE"},
};

const char* const kPrefixes[] = {"MOUNT ", "PORT ", "NORTH ", "SOUTH ", "EAST ", "WEST ", "ST ",
                                 "GLEN ", "LAKE ", "CAPE "};
const char* const kSyllables[] = {"BAR", "KER", "WOOD", "VILLE", "TON", "DALE", "BROOK", "HAM",
                                  "ING", "LEA", "MOR", "ROS", "CAR", "DEN", "FIELD", "AL",
                                  "EN", "ON", "WAR", "RA", "GOO", "LONG", "KIN", "MUR",
                                  "WAL", "LA", "BEE", "CO", "NAR", "YAN", "DA", "GUL"};
const char* const kSuffixes[] = {" PARK", " HEIGHTS", " BEACH", " VALE", " CREEK", " HILLS",
                                 " DOWNS", " GARDENS"};

QByteArray localityName(Lcg& random)
{
    QByteArray name;
    if (random.below(100) < 14)
        name += kPrefixes[random.below(std::size(kPrefixes))];
    // Each name has two or three syllables, with an optional prefix (14 percent of names) and an
    // optional suffix (18 percent).
    const int syllables = 2 + random.below(2);
    for (int i = 0; i < syllables; ++i)
        name += kSyllables[random.below(std::size(kSyllables))];
    if (random.below(100) < 18)
        name += kSuffixes[random.below(std::size(kSuffixes))];
    return name;
}

const StateShape& pickState(Lcg& random)
{
    // Walks the cumulative weights: a roll of 55 passes NSW (leaving 25) and VIC (leaving 3) and
    // lands in QLD.
    int roll = random.below(100);
    for (const StateShape& state : kStates) {
        if (roll < state.weight)
            return state;
        roll -= state.weight;
    }
    return kStates[0];
}

} // namespace

QByteArray postcodeFile(int lines)
{
    Lcg random(20080307u);
    QByteArray bytes;
    // Reserves an estimate of 110 bytes per line, to avoid reallocating while the lines are
    // appended.
    bytes.reserve(lines * 110);
    bytes += "\"Pcode\",\"Locality\",\"State\",\"Comments\",\"DeliveryOffice\",\"PresortIndicator\","
             "\"ParcelZone\",\"BSPnumber\",\"BSPname\",\"Category\"\r\n";
    for (int i = 0; i < lines; ++i) {
        const StateShape& state = pickState(random);
        // A state's range is firstPostcode plus up to postcodes minus one: NT gives 800 to 879,
        // padded to "0800" by rightJustified.
        const int postcode = state.firstPostcode + random.below(state.postcodes);
        const bool boxes = random.below(100) < 6;
        bytes += '"' + QByteArray::number(postcode).rightJustified(4, '0') + "\",\"" + localityName(random)
                 + "\",\"" + state.name + "\",\"" + (boxes ? "PO Boxes" : "") + "\",\"" + state.office
                 + "\",\"" + QByteArray::number(1 + random.below(3)) + "\",\"" + QByteArray(state.name).left(2)
                 + "1\",\"" + QByteArray::number(10 + random.below(40)) + "\",\""
                 + QByteArray(state.office).split(' ').first() + "\",\""
                 + (boxes ? "Post Office Boxes" : "Delivery Area") + "\"\r\n";
    }
    return bytes;
}

QString postcodeCsv()
{
    // The lambda runs once, on the first call; later calls return the same path, and the path is
    // returned even if the write failed.
    static const QString path = [] {
        const QString csv = QDir(workFolder()).filePath(QStringLiteral("postcodes17000.csv"));
        QFile file(csv);
        if (file.open(QIODevice::WriteOnly))
            file.write(postcodeFile(kPostcodeLines));
        return csv;
    }();
    return path;
}

bool importPostcodes(ZRDataSource* data)
{
    Postcodes::Importer importer(data);
    int steps = 0;
    const bool ok = importer.Import(postcodeCsv(), [&](int, int) { ++steps; })
                    == Postcodes::Importer::Result::Imported;
    // The progress callback is expected to fire once per line plus once more; any other count
    // fails the check.
    return ok && importer.importedCount() == kPostcodeLines && steps == kPostcodeLines + 1;
}


} // namespace KovoBench
