#pragma once

#include "data/ServerConnection.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

class ZRDataSource;

// Writes the data file of an imaginary representative with ten years of
// history, for benchmarks and demonstrations. The same options give the same
// file: every choice comes from one seeded generator, and dates are placed
// relative to the day given as "today" (the current date by default).
namespace KovoGenerator {

struct Options
{
    quint32 seed = 20070101;
    // Shrinks (or grows) every count; 0.01 makes a file small enough for tests.
    double scale = 1.0;
    // The day the history leads up to; invalid means the current date.
    QDate today;
};

// How many rows of each kind a file of the given scale holds.
struct Counts
{
    int campaigns = 0;       // campaign identifiers; each has two orders
    int ordersPerCampaign = 2;
    int customers = 0;
    int invoices = 0;
    int invoiceItems = 0;
    int payments = 0;
    int products = 0;
    int specials = 0;        // offers, besides the "Start Value" marker
    int maildrops = 0;
    int maildropHistory = 0;
    int postcodes = 0;

    int campaignRows() const { return campaigns * ordersPerCampaign; }

    // At least a year of campaigns, so that a small file still has a past, a
    // current and a next campaign; at most one drop per address and campaign.
    static Counts forScale(double scale);
};

// The first special id and the marker special's description.
constexpr int kSpecialIdStart = 10000000;
constexpr const char* kSpecialMarkerDescription = "Start Value";

// Fills a data file that has just been created with the schema. Everything is
// written in one transaction: on failure nothing is kept and error says why.
bool fillDataSource(ZRDataSource& data, const Options& options, QString* error = nullptr);

// Creates an encrypted data file at path (through the program's own
// DataFile) and fills it. An existing file is refused unless overwrite is
// set; it is then replaced only once the new file is complete.
bool generateDataFile(const QString& path, const Options& options, bool overwrite,
                      QString* error = nullptr);

// Generates the same history into a server database: written to a
// temporary data file first, then copied with DataCopy::FileToServer in one
// transaction. The database must hold no data; a new one gets the schema.
// copySeconds, when given, is set to the time the copy took.
bool generateServerDatabase(const ServerConnection& connection, const Options& options, QString* error = nullptr,
                            double* copySeconds = nullptr);

} // namespace KovoGenerator
