#pragma once

#include "data/RecordSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Texts of the specials form's popups. Each entry's code is its position
// in the list plus one, and is what the specials table stores.
namespace kovoSpecials {
inline const QString BuyValueMenuTextQty = QStringLiteral("Qty");
inline const QString BuyValueMenuTextValue = QStringLiteral("$Value");
inline const QString BuyValueMenuTextSet = QStringLiteral("Set");
inline const QString BuyListOptionsTextList = QStringLiteral("List");
inline const QString BuyListOptionsTextBrochure = QStringLiteral("Brochure");
inline const QString BuyListOptionsTextSameProduct = QStringLiteral("Same Product");
inline const QString SaleValueMenuTextListTwo = QStringLiteral("Select Qty From");
inline const QString SaleValueMenuTextListOne = QStringLiteral("From Same List");
inline const QString SaleValueMenuTextAutoListTwo = QStringLiteral("Auto Selected");
inline const QString SaleValueMenuTextGift = QStringLiteral("Gift");
inline const QString SalePricingMenuTextValue = QStringLiteral("$Value");
inline const QString SalePricingMenuTextTTLValue = QStringLiteral("$TTL Value");
inline const QString SalePricingMenuTextPercentOff = QStringLiteral("%Off");
inline const QString SalePricingMenuTextDollarOff = QStringLiteral("$Off");

inline const QStringList BuyOptions = {BuyValueMenuTextQty, BuyValueMenuTextValue, BuyValueMenuTextSet};
inline const QStringList ListOptions = {BuyListOptionsTextList, BuyListOptionsTextBrochure,
                                        BuyListOptionsTextSameProduct};
inline const QStringList GetOptions = {SaleValueMenuTextListTwo, SaleValueMenuTextListOne,
                                       SaleValueMenuTextAutoListTwo, SaleValueMenuTextGift};
inline const QStringList SalePricing = {SalePricingMenuTextValue, SalePricingMenuTextTTLValue,
                                        SalePricingMenuTextPercentOff, SalePricingMenuTextDollarOff};

// The codes the form's rules test.
enum BuyCode { BuyQty = 1, BuyValue = 2, BuySet = 3 };
enum ListCode { ListList = 1, ListBrochure = 2, ListSameProduct = 3 };
enum GetCode { GetListTwo = 1, GetListOne = 2, GetAuto = 3, GetGift = 4 };
enum PricingCode { PricingValue = 1, PricingTTLValue = 2, PricingPercentOff = 3, PricingDollarOff = 4 };

inline const QString kSpecialCreateError = QStringLiteral("There was an error saving the special details.");
} // namespace kovoSpecials

// The specials as the specials form reads and writes them; no widgets.
class ZRDataSource;

namespace Specials {

// A special's row of the specials table.
struct Special
{
    qint64 id = 0; // below 1: a new special
    double buyValue = 0;
    int buyOption = 1;
    int listOneOption = 1;
    double saleValue = 0;
    int saleListOption = 1;
    int priceOption = 1;
    double price = 0;
    QString pageStart;
    QString pageEnd;
    QString description;
    QString shade;
};

// The page ranges of a special: each field holds one or two whole numbers
// separated by ",", the same count in both. Empty when the fields are not
// such ranges.
QList<QPair<int, int>> PageRanges(const QString& pageStart, const QString& pageEnd);
// The number of ","-separated parts of a page field.
int PageParts(const QString& pages);

// The products of a brochure of the campaign on the page ranges, by
// description and shade: prodcode, page, description, shade. Empty text
// without ranges or with a brochure that is not one of the four.
QString ListOneSql(int campaign, const QList<QPair<int, int>>& pages, const QString& brochure);
// The products of one code in the campaign's brochure, for list two.
QString ProductsOfCodeSql(qint64 code, int campaign, const QString& brochure);

// The special, when exactly one row has the id.
std::optional<Special> Load(ZRDataSource& data, qint64 id);
// The items of one list of the special, each once, by description and shade:
// itemid, prodcode, campaign, brochure, page, description, shade.
RecordSet Items(ZRDataSource& data, qint64 id, int listNo);

// Stores the special and its items (list one, list two: product codes), all
// with campaign, in one transaction: a new special (id below 1) gets the
// next id of the specials' range, an existing one must be there. On success
// special.id holds the stored id; on failure nothing is stored and
// special.id is as it was.
bool Save(ZRDataSource& data, Special& special, const QList<qint64>& listOne, const QList<qint64>& listTwo,
          int campaign);

} // namespace Specials
