// Postcode import and suburb lookup on a postcode file the size of the postal
// service's (17,000 lines), made here deterministically so every run measures
// the same thing. Targets: the import under one second, a lookup under 10 ms.
// The import is measured on a new data file and on a copy of the large data
// file, whose vacuum at the end of the import is the larger part there. The
// postcode list window: kovo-bench-ui.

#include "BenchSupport.h"
#include "PostcodeFile.h"

#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "postcodes/ELFCSVParser.h"
#include "postcodes/Postcodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace KovoBench;

// A new encrypted data file with the full schema.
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

// The same into a copy of the large data file, as the representative with
// years of invoices would run it.
void BM_PostcodeImport17000LargeDataFile(benchmark::State& state)
{
    const QString copy = KovoBench::copyOfDataFile(QStringLiteral("postcodes-import.kdf"));
    const std::unique_ptr<ZRDataSource> data = KovoBench::openDataCopy(state, copy);
    if (!data)
        return;
    postcodeCsv();
    for (auto _ : state) {
        if (!importPostcodes(data.get())) {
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
    const std::unique_ptr<ZRDataSource> data =
        KovoBench::openDataCopy(state, KovoBench::copyOfDataFile(QStringLiteral("postcodes-lookup.kdf")));
    if (data)
        lookUpSuburbs(state, data.get(), suburb, stateName);
}
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookupLargeDataFile, three_letters_all_states, "mou", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostcodeSuburbLookupLargeDataFile, whole_name_one_state, "hamilton", "vic")
    ->Unit(benchmark::kMicrosecond);

} // namespace
