#pragma once

#include "data/ExchangeFile.h"

#include <QList>
#include <QString>

class ZRDataSource;

// The campaign exchange file (.kdc): campaign rows with their order-by and
// delivery dates, passed from one representative's calendar to another's.
// An import gives existing rows the file's dates and adds the missing ones.
namespace CampaignExchange {

struct CampaignOrder
{
    int id = 0;
    int orderNumber = 0;
    friend bool operator==(const CampaignOrder&, const CampaignOrder&) = default;
};

// The rows offered for export, newest first: those whose order-by date is
// today or later, or all of them.
QList<CampaignOrder> ListCampaigns(ZRDataSource& data, bool all);

// Writes the chosen rows to a new file.
ExchangeFile::Result ExportFile(ZRDataSource& data, const QString& file, const QList<CampaignOrder>& chosen,
                                const ExchangeFile::Progress& progress = {});

// Limits of what is read at all. A calendar has a few hundred rows (some 26
// campaigns a year, one to three orders each, kept for years); a file of
// 5,000 rows takes about 200 KB. Anything well beyond that is not a
// calendar, and reading it whole would only take the user's memory and time
// (a crafted file of 100,000 rows is 4 MB).
constexpr qint64 kMaxFileBytes = 1024 * 1024;
constexpr int kMaxRows = 5000;

// Why the file is too large to be read; empty when it is not.
QString SizeRefusal(const QString& file);

// The campaign rows a file holds, by identifier and order, read only up to
// the limits; BadFile when it is not a campaign exchange file, a row breaks
// the calendar's entry rules or the file is beyond the limits (refusal then
// says which row and why, or how large the file is).
ExchangeFile::Result Preview(ZRDataSource& data, const QString& file, QList<CampaignOrder>* rows,
                             QString* refusal = nullptr);

// Imports every row of the file, all or nothing; a row the calendar's entry
// form would refuse (no delivery date, order 0, ...) refuses the file. note
// tells what was imported ("3 campaigns imported."), or which row was refused
// and why.
ExchangeFile::Result ImportFile(ZRDataSource& data, const QString& file,
                                const ExchangeFile::Progress& progress = {}, QString* note = nullptr);

} // namespace CampaignExchange
