#pragma once

#include "data/ExchangeFile.h"

#include <QList>
#include <QString>

class ZRDataSource;

// The brochure exchange file (.kdb): the products of chosen campaigns and the
// specials of those campaigns with their items, passed from one
// representative's data file to another's. An import gives existing products
// the file's page, texts and price (their modified date is kept), adds the
// missing ones, and gives every special of the file exactly the file's items.
//
// The file's user version says what it holds: 0 or 1 products only, 2 also
// the specials; files written here are version 2, and a later version is not
// read at all.
namespace BrochureExchange {

inline const QString kBrochureAll = QStringLiteral("All");
inline const QString kBrochureKovo = QStringLiteral("Kovo Catalog");
inline const QString kBrochureWellBeing = QStringLiteral("Well Being");
inline const QString kBrochureClearance = QStringLiteral("Clearance");
inline const QString kBrochureRepDeals = QStringLiteral("Rep Deals");

struct BrochureOption
{
    QString text;
    QString code; // the brochure exported; empty for all of them
};
// The choices of the export, in menu order.
const QList<BrochureOption>& BrochureOptions();

constexpr int kFileVersion = 2;

// The campaigns that have products, newest first: the current campaign and
// later ones, or all.
QList<int> ListCampaigns(ZRDataSource& data, bool all);

// Writes the products of the campaigns in the brochure (empty code: every
// brochure) to a new file, with the specials of those campaigns when the
// brochure is the standard catalogue or all.
ExchangeFile::Result ExportFile(ZRDataSource& data, const QString& file, const QList<int>& campaigns,
                                const QString& brochure, const ExchangeFile::Progress& progress = {});

// The campaigns whose products the file holds.
ExchangeFile::Result Preview(ZRDataSource& data, const QString& file, QList<int>* campaigns);

// Imports the file, all or nothing.
ExchangeFile::Result ImportFile(ZRDataSource& data, const QString& file,
                                const ExchangeFile::Progress& progress = {});

} // namespace BrochureExchange
