// Postcode import and suburb lookup on a postcode file the size of the postal
// service's (17,000 lines), made here deterministically so every run measures
// the same thing. Targets: the import under one second, a lookup under 10 ms.
// The import is measured on a new data file and on a copy of the large data
// file, whose vacuum at the end of the import is the larger part there.

#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "postcodes/ELFCSVParser.h"
#include "postcodes/Postcodes.h"
#include "postcodes/wPostcodeList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kPostcodeLines = 17000;

// A small linear congruential generator: the same file on every machine.
class Lcg
{
public:
    explicit Lcg(std::uint32_t seed) : m_State(seed) {}
    std::uint32_t next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        return m_State >> 8;
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }

private:
    std::uint32_t m_State;
};

struct StateShape
{
    const char* name;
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
    const int syllables = 2 + random.below(2);
    for (int i = 0; i < syllables; ++i)
        name += kSyllables[random.below(std::size(kSyllables))];
    if (random.below(100) < 18)
        name += kSuffixes[random.below(std::size(kSuffixes))];
    return name;
}

const StateShape& pickState(Lcg& random)
{
    int roll = random.below(100);
    for (const StateShape& state : kStates) {
        if (roll < state.weight)
            return state;
        roll -= state.weight;
    }
    return kStates[0];
}

// The postal service's layout: a header line, every value in double quotes,
// ten columns of which the import uses the first four, CRLF line ends.
QByteArray postcodeFile(int lines)
{
    Lcg random(20080307u);
    QByteArray bytes;
    bytes.reserve(lines * 110);
    bytes += "\"Pcode\",\"Locality\",\"State\",\"Comments\",\"DeliveryOffice\",\"PresortIndicator\","
             "\"ParcelZone\",\"BSPnumber\",\"BSPname\",\"Category\"\r\n";
    for (int i = 0; i < lines; ++i) {
        const StateShape& state = pickState(random);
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

// The 17,000-line postcode file in the run's work folder, written once.
QString postcodeCsv()
{
    static const QString path = [] {
        const QString csv = QDir(KovoBench::workFolder()).filePath(QStringLiteral("postcodes17000.csv"));
        QFile file(csv);
        if (file.open(QIODevice::WriteOnly))
            file.write(postcodeFile(kPostcodeLines));
        return csv;
    }();
    return path;
}

// The whole import as the import window runs it: read the file, replace the
// table in one transaction, vacuum.
bool importPostcodes(ZRDataSource* data)
{
    Postcodes::Importer importer(data);
    int steps = 0;
    const bool ok = importer.Import(postcodeCsv(), [&](int, int) { ++steps; })
                    == Postcodes::Importer::Result::Imported;
    return ok && importer.importedCount() == kPostcodeLines && steps == kPostcodeLines + 1;
}

// A new encrypted data file with the full schema (opened without an App, so
// it can live beside the one App the other benchmarks may hold).
class PostcodeBench
{
public:
    PostcodeBench()
    {
        const QString file = QDir(KovoBench::workFolder()).filePath(QStringLiteral("postcodes-%1.kdf").arg(++s_Files));
        QFile::remove(file);
        m_Data = std::make_unique<ZRDataSource>(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), file);
        m_Data->Begin();
        m_Data->SQLExecute(SchemaScripts::dbstruct());
        m_Data->Commit();
    }
    ~PostcodeBench() { m_Data->Close(); }

    ZRDataSource* data() const { return m_Data.get(); }
    bool import() { return importPostcodes(m_Data.get()); }

    // One instance for the lookups, with the table filled once.
    static PostcodeBench& filled()
    {
        static PostcodeBench bench;
        static const bool ready = bench.import();
        (void)ready;
        return bench;
    }

private:
    static inline int s_Files = 0;
    std::unique_ptr<ZRDataSource> m_Data;
};

// What the address forms ask when the suburb field is left: a prefix of the
// suburb in the user's letter case, with or without the state.
void lookUpSuburbs(benchmark::State& state, ZRDataSource* data, const char* suburb, const char* stateName)
{
    const QString wantedSuburb = QString::fromLatin1(suburb);
    const QString wantedState = QString::fromLatin1(stateName);
    qsizetype matches = 0;
    for (auto _ : state) {
        const QList<Postcodes::Match> found = Postcodes::Find(data, wantedSuburb, wantedState);
        matches = found.size();
        benchmark::DoNotOptimize(found.constData());
    }
    state.counters["matches"] = double(matches);
}

void BM_PostcodeFileRead(benchmark::State& state)
{
    const QByteArray bytes = postcodeFile(kPostcodeLines);
    for (auto _ : state) {
        ELFCSVParser csv(bytes, true);
        int records = 0;
        while (!csv.Eof()) {
            for (int column = 1; column <= Postcodes::Importer::kColumnsUsed; ++column)
                benchmark::DoNotOptimize(csv.IdxField(column));
            ++records;
            csv.MoveNext();
        }
        if (records != kPostcodeLines)
            state.SkipWithError("the file did not read whole");
    }
    state.counters["lines"] = kPostcodeLines;
}
BENCHMARK(BM_PostcodeFileRead)->Unit(benchmark::kMillisecond);

void BM_PostcodeImport17000(benchmark::State& state)
{
    PostcodeBench bench;
    for (auto _ : state) {
        if (!bench.import()) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    state.counters["lines"] = kPostcodeLines;
}
BENCHMARK(BM_PostcodeImport17000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same into a copy of the large data file, through the App, as the
// representative with years of invoices would run it.
void BM_PostcodeImport17000LargeDataFile(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("postcodes-import.kdf"));
    const std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (!app)
        return;
    postcodeCsv();
    for (auto _ : state) {
        if (!importPostcodes(App::DataSource())) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    state.counters["lines"] = kPostcodeLines;
    state.counters["file_MB"] = double(QFileInfo(copy).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PostcodeImport17000LargeDataFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The suburb lookup on the postcodes alone.
void BM_PostcodeSuburbLookup(benchmark::State& state, const char* suburb, const char* stateName)
{
    lookUpSuburbs(state, PostcodeBench::filled().data(), suburb, stateName);
}
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookup, three_letters_all_states, "mou", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookup, three_letters_one_state, "Bar", "nsw")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookup, prefix_all_states, "Mount Bar", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookup, whole_name_all_states, "mount barrakin", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookup, whole_name_one_state, "Brookon", "vic")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookup, no_match, "Zzyzx", "")->Unit(benchmark::kMicrosecond);

// The same on the postcodes of the large data file, next to everything else
// a representative's file holds.
void BM_PostcodeSuburbLookupLargeDataFile(benchmark::State& state, const char* suburb,
                                          const char* stateName)
{
    const std::unique_ptr<App> app =
        KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("postcodes-lookup.kdf")));
    if (app)
        lookUpSuburbs(state, App::DataSource(), suburb, stateName);
}
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookupLargeDataFile, three_letters_all_states, "mou", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookupLargeDataFile, whole_name_one_state, "hamilton", "vic")
    ->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The postcode list switched from one state to all 17,000 rows ("Show" set
// to "All"), as the user does; the window is on screen and painted.
void BM_PostcodeListShowAll17000(benchmark::State& state)
{
    const QString file = QDir(KovoBench::workFolder()).filePath(QStringLiteral("postcode-list.kdf"));
    QFile::remove(file);
    const std::unique_ptr<App> app = KovoBench::openApp(file);
    if (!app || !importPostcodes(App::DataSource())) {
        state.SkipWithError("the postcodes could not be imported");
        return;
    }
    auto* list = new wPostcodeList(*App::DataSource());
    list->resize(560, 480);
    list->show();
    list->UpdateList();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        list->mStateSelect->setCurrentIndex(list->mStateSelect->count() - 1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        list->mStateSelect->setCurrentIndex(0); // "All"
        QCoreApplication::processEvents();
    }
    delete list;
    state.counters["rows"] = kPostcodeLines;
}
BENCHMARK(BM_PostcodeListShowAll17000)->Unit(benchmark::kMillisecond);

} // namespace
