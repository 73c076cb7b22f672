#pragma once

#include "data/RecordSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The product catalogue as the product windows read and write it: the SQL
// of the product list and the product search, the look-ups of the entry
// forms and their writes. No widgets here.
//
// Every text typed by the user is checked (ProductInput) before it reaches
// SQL: a page or code that is not a number searches nothing, texts are
// escaped, LIKE patterns match % and _ literally.
class ZRDataSource;

namespace ProductCatalogue {

// The typed filters of the product list and the search.
struct Filters
{
    QString brochure;
    QString page;
    QString code;
    QString description;
};

// The product list of data: products (with the quantity sold of each) and,
// with withSpecials, the specials, of one campaign or of all (campaign 0),
// in description and shade order, the same on either engine. Words are
// found in any letter case. Columns prodcode, brochure, page,
// description, shade, priceoption, price, qty. Empty text when the filters
// can find nothing (a page or code that is not a number).
struct ListQuery
{
    int campaign = 0;
    bool withSpecials = true;
    bool onlySold = true;
    Filters filters;
    // The data file keeps the table of quantities sold (SoldSummary): the
    // products of all campaigns, sold or not, are read from it, unless a page
    // is asked for (the table has no pages).
    bool soldSummary = false;
};
QString ProductListSql(const ZRDataSource& data, const ListQuery& query);

// The product search of data, words in any letter case. Campaigns searched: for the product entry form the
// nine newest campaigns of the calendar up to upTo; else current and
// previous (previous 0: current alone). Specials only withSpecials, listed
// under brochure "KC". Columns brochure, campaign, page, prodcode,
// description, shade, priceoption, price; newest campaign first. Empty text
// when nothing is to be searched: no page, code or description given, or a
// page or code that is not a number.
struct SearchQuery
{
    bool nineCampaigns = false;
    int upTo = 0;
    int current = 0;
    int previous = 0;
    bool withSpecials = false;
    Filters filters;
};
QString ProductSearchSql(const ZRDataSource& data, const SearchQuery& query);

// --- Cells of the lists

// The "%Off" pricing kind of specials: their price is a percentage.
constexpr int kPercentOff = 3;
// A page as shown: empty for 999 (no page) and for no value.
QString PageText(const QVariant& page);
// A price as shown: a "%Off" special's percentage (20 shows 20.00%), else the
// amount, after the dollar sign when asked for.
QString PriceText(int priceOption, double price, bool dollarSign);

// --- Campaign steps on the calendar

// The campaign of the calendar `back` places before campaign; 0 when the
// campaign is not in the calendar or has fewer predecessors there.
int CalendarCampaignBefore(ZRDataSource& data, int campaign, int back);
// The campaign `ahead` places after campaign in the calendar, or the newest
// campaign of the calendar when there are fewer; campaign itself without a
// calendar.
int CalendarCampaignAfter(ZRDataSource& data, int campaign, int ahead);
// The campaign `back` places before: the calendar's, else counted with the
// representative's number of campaigns a year.
int CampaignBefore(ZRDataSource& data, int campaign, int back);
// The identifier of a year and campaign number (2007, 7: 200707).
int CampaignID(int year, int number);

// --- The entry forms

struct Product
{
    qint64 code = 0;
    int campaign = 0;
    QString brochure;
    int page = 0;
    QString description;
    QString shade;
    double price = 0;
    // The change counter of the stored row as it was read; none for a row
    // the form did not read (a new one).
    std::optional<qint64> changes;

    bool sameKey(const Product& other) const
    {
        return code == other.code && campaign == other.campaign && brochure == other.brochure;
    }
};

// The newest campaign that has products; 0 without products.
int NewestProductCampaign(ZRDataSource& data);

// The campaigns that have products, newest first, and the statement that
// reads them.
QString ProductCampaignsStatement();
QList<int> ProductCampaigns(ZRDataSource& data);

// The newest row of the code at or after campaign `from` (any brochure).
std::optional<Product> NewestProductSince(ZRDataSource& data, qint64 code, int from);

// The newest row of the key up to campaign upTo; for editing one product.
std::optional<Product> ProductUpTo(ZRDataSource& data, qint64 code, int upTo, const QString& brochure);

// Rows of a brochure in a campaign.
int BrochureCount(ZRDataSource& data, int campaign, const QString& brochure);

// Copies a brochure of one campaign into another in one transaction.
bool DuplicateBrochure(ZRDataSource& data, const QString& brochure, int from, int to);

enum class SaveResult { Saved, Failed, KeyNotUnique, ChangedElsewhere };
// Stores the product under its key: the row is updated when it exists, else
// inserted; modified is set to now. One transaction. A product read with its
// counter is stored only while the row still has it (ChangedElsewhere when it
// was changed or deleted meanwhile).
SaveResult Save(ZRDataSource& data, const Product& product);

// Products of the campaign whose description is the given text (whole,
// without wildcards), by description, shade and code. Columns prodcode,
// description, shade.
RecordSet SimilarProducts(ZRDataSource& data, const QString& description, int campaign);

} // namespace ProductCatalogue
