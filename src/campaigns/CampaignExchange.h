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

// The campaign rows a file holds, by identifier and order; BadFile when it
// is not a campaign exchange file.
ExchangeFile::Result Preview(ZRDataSource& data, const QString& file, QList<CampaignOrder>* rows);

// Imports every row of the file, all or nothing.
ExchangeFile::Result ImportFile(ZRDataSource& data, const QString& file,
                                const ExchangeFile::Progress& progress = {});

} // namespace CampaignExchange
