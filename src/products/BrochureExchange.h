#pragma once

#include "data/ExchangeFile.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// The statements of an export, run with the new file attached as "expfile".
QStringList ExportStatements(const QList<int>& campaigns, const QString& brochure);
// Writes the products of the campaigns in the brochure (empty code: every
// brochure) to a new file, with the specials of those campaigns when the
// brochure is the standard catalogue or all.
ExchangeFile::Result ExportFile(ZRDataSource& data, const QString& file, const QList<int>& campaigns,
                                const QString& brochure, const ExchangeFile::Progress& progress = {});

// Limits of what is read at all. A brochure holds one to two thousand
// products; a file of every campaign of a data file with ten years of
// campaigns (some 270,000 products) is about 30 MB and names under 300
// campaigns. Anything well beyond that is not a brochure file, and reading
// it would only take the memory and the time of the user.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxCampaigns = 1000;

// Why the file is too large to be read; empty when it is not.
QString SizeRefusal(const QString& file);

// The campaigns whose products the file holds, read only up to the limits;
// BadFile when it is not a brochure file or beyond them (refusal then says
// why, when there is more to say than that).
ExchangeFile::Result Preview(ZRDataSource& data, const QString& file, QList<int>* campaigns,
                             QString* refusal = nullptr);

// Imports the file, all or nothing. Whatever the product entry form refuses
// (a negative price or page, an unknown brochure code) refuses the whole
// file. note tells what was imported ("17 products of brochure 2026-17
// imported."), or which row was refused and why.
ExchangeFile::Result ImportFile(ZRDataSource& data, const QString& file,
                                const ExchangeFile::Progress& progress = {}, QString* note = nullptr);

} // namespace BrochureExchange
