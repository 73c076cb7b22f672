/*
 * Turns the typed product filters into SQL for the product list and the product search, and reads
 * single products, campaign numbers and counts from the data source. Both query builders first run
 * the filters through parse, then build where pieces with productConditions and specialConditions,
 * and join a products part and, when asked, a specials part with union. Campaign stepping tries
 * the campaigns table first and CampaignBefore falls back to year*100+number arithmetic. Save
 * holds the data source's mutex across its key count and its write, and goes through ChangeCounter
 * when the product carries a change counter.
 */
#include "products/ProductCatalogue.h"

#include "data/ChangeCounter.h"
#include "data/CommonOptions.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "products/ProductInput.h"

#include <QMutexLocker>

namespace ProductCatalogue {

using kovoAccCommonSQL::SqlDecimal;

namespace {

// The filters checked and turned into SQL pieces; nullopt when they can find
// nothing.
struct ParsedFilters
{
    // When true, code is the only field set, because parse returns as soon as a code is accepted.
    bool hasCode = false;
    qint64 code = 0;
    QString pageClause;
    QString like;     // quoted pattern in lower case with its escape clause
    QString brochure; // escaped
};

// Yields nullopt when a typed code or page fails its input check. A code skips every other filter.
// A blank brochure leaves brochure empty, so no brochure condition is added.
std::optional<ParsedFilters> parse(const Filters& filters)
{
    ParsedFilters parsed;
    if (!filters.code.trimmed().isEmpty()) {
        // A code is searched alone; the other filters do not apply.
        if (!ProductInput::SearchCode(filters.code, &parsed.code))
            return std::nullopt;
        parsed.hasCode = true;
        return parsed;
    }
    if (!filters.page.trimmed().isEmpty()) {
        if (!ProductInput::Page(filters.page))
            return std::nullopt;
        // The page condition itself is built by FindPageClause from the trimmed text and is used
        // unchanged in both the products and the specials part.
        parsed.pageClause = kovoAccCommonSQL::FindPageClause(filters.page.trimmed());
    }
    const QString words = filters.description.trimmed();
    if (!words.isEmpty())
        parsed.like = ProductInput::LikePattern(words.toLower(), true);
    // Upper-cased before escaping, so a typed brochure in any case is compared in upper case.
    parsed.brochure = ZRDataSource::EscapeString(filters.brochure.trimmed().toUpper());
    return parsed;
}

// The words in the description or the shade of a table, in any letter case.
QString wordsCondition(const ZRDataSource& data, const ParsedFilters& f, const QString& table)
{
    // A row matches when either column matches the same pattern. Callers only call this when
    // f.like is not empty.
    return QStringLiteral("(%1 or %2)")
        .arg(data.LikeAnyCase(table + QStringLiteral(".description"), f.like),
             data.LikeAnyCase(table + QStringLiteral(".shade"), f.like));
}

// The conditions of the products part.
QStringList productConditions(const ZRDataSource& data, const ParsedFilters& f)
{
    // A code replaces every other condition, as in parse.
    if (f.hasCode)
        return {QStringLiteral("p.prodcode=%1").arg(f.code)};
    QStringList conditions;
    if (!f.pageClause.isEmpty())
        conditions << f.pageClause;
    if (!f.like.isEmpty())
        conditions << wordsCondition(data, f, QStringLiteral("p"));
    if (!f.brochure.isEmpty())
        conditions << QStringLiteral("p.brochure='%1'").arg(f.brochure);
    return conditions;
}

// The conditions of the specials part: a code is a product of the special's
// list, or above the product codes the special itself.
QStringList specialConditions(const ZRDataSource& data, const ParsedFilters& f)
{
    // Codes above kLargestProdcode are taken as special ids (s.id), and any other code as a
    // product in a special's item list (si.prodcode).
    if (f.hasCode)
        return {f.code > ProductInput::kLargestProdcode ? QStringLiteral("s.id=%1").arg(f.code)
                                                        : QStringLiteral("si.prodcode=%1").arg(f.code)};
    QStringList conditions;
    if (!f.pageClause.isEmpty())
        conditions << f.pageClause;
    if (!f.like.isEmpty())
        conditions << wordsCondition(data, f, QStringLiteral("s"));
    // The brochure is that of the products joined to the special's items. A brochure filter
    // therefore needs that join, and an item with no product row has a null brochure and never
    // matches.
    if (!f.brochure.isEmpty())
        conditions << QStringLiteral("p.brochure='%1'").arg(f.brochure);
    return conditions;
}

// An empty list gives an empty string, so callers can append the result directly.
QString whereClause(const QStringList& conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}

// Yields nullopt on a failed select, on no rows, or on a null first column; a max over an empty
// table returns a null row and so gives nullopt.
std::optional<qint64> firstInteger(ZRDataSource& data, const QString& sql)
{
    ZRDataSource* source = &data;
    RecordSet rs = source->SQLSelect(sql);
    if (!rs || rs.atEnd() || rs.isNull(0))
        return std::nullopt;
    return rs.integer(0);
}

// Only the first row is read, by column alias, so the select must name prodcode, campaign,
// brochure, page, description, shade, price and changes. Description and shade are unescaped on
// reading.
std::optional<Product> firstProduct(ZRDataSource& data, const QString& sql)
{
    ZRDataSource* source = &data;
    RecordSet rs = source->SQLSelect(sql);
    if (!rs || rs.atEnd())
        return std::nullopt;
    Product product;
    product.code = rs.integer(QStringLiteral("prodcode"));
    product.campaign = int(rs.integer(QStringLiteral("campaign")));
    product.brochure = rs.text(QStringLiteral("brochure"));
    product.page = int(rs.integer(QStringLiteral("page")));
    product.description = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("description")));
    product.shade = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("shade")));
    product.price = rs.real(QStringLiteral("price"));
    product.changes = rs.integer(QStringLiteral("changes"));
    return product;
}

// A product row is identified by code, campaign and brochure together. Save uses this both to
// count rows and to limit its update.
QString keyMatch(qint64 code, int campaign, const QString& brochure)
{
    return QStringLiteral("prodcode=%1 and campaign=%2 and brochure='%3'")
        .arg(code)
        .arg(campaign)
        .arg(ZRDataSource::EscapeString(brochure));
}

QString keyCondition(qint64 code, int campaign, const QString& brochure)
{
    return QStringLiteral(" where ") + keyMatch(code, campaign, brochure);
}

// The products with the quantity sold of each code in its campaign, grouped
// from the invoice lines.
QString soldProductsSql(const ListQuery& query, const QStringList& conditions)
{
    // Campaign 0 means every campaign.
    const bool all = query.campaign == 0;
    // The sold products of every campaign unfiltered: the lines drive the
    // join, each looking its product up once (the products would otherwise
    // each look for lines they mostly do not have). The file engine keeps
    // the order of a cross join; the server takes no join condition on one,
    // so the condition stands in the where clause.
    const QString joined = QStringLiteral("p.prodcode=it.prodcode and p.campaign=it.campaign");
    QString from;
    QStringList where = conditions;
    // The left join keeps products with no invoice lines; their qty sums to null.
    if (!query.onlySold) {
        from = QStringLiteral(" from products p left join invoiceitems it on ") + joined;
    } else if (all && conditions.isEmpty()) {
        from = QStringLiteral(" from invoiceitems it cross join products p");
        where << joined;
    } else {
        // A single campaign or a filtered list starts from the products and joins only matching
        // lines.
        from = QStringLiteral(" from products p join invoiceitems it on ") + joined;
    }
    // Over all campaigns, one row stands for a code across campaigns, so page and price are blank
    // and the grouping leaves them out. For one campaign the grouping is by all seven non-summed
    // columns.
    QString sql = QStringLiteral("select p.prodcode as prodcode, p.brochure as brochure, ")
                  + (all ? QStringLiteral("'' as page") : QStringLiteral("p.page as page"))
                  + QStringLiteral(", p.description as description, p.shade as shade, 0 as priceoption, ")
                  + (all ? QStringLiteral("'' as price") : QStringLiteral("p.price as price"))
                  + QStringLiteral(", sum(it.qty) as qty") + from + whereClause(where)
                  + (all ? QStringLiteral(" group by p.prodcode, p.brochure, p.description, p.shade")
                         : QStringLiteral(" group by 1,2,3,4,5,6,7"));
    // Drops groups whose lines all have a null qty, and with the left join the products with no
    // lines at all.
    if (query.onlySold)
        sql += QStringLiteral(" having sum(it.qty) is not null");
    return sql;
}

} // namespace

// Gives an empty string when parse refuses the filters. Otherwise it gives one select whose rows
// are products and, when asked, specials, ordered by description, shade, code and brochure.
QString ProductListSql(const ZRDataSource& data, const ListQuery& query)
{
    const std::optional<ParsedFilters> filters = parse(query.filters);
    if (!filters)
        return QString();
    const bool all = query.campaign == 0;

    // Products, with the quantity sold of each code in its campaign.
    QStringList conditions = productConditions(data, *filters);
    // The campaign condition goes first.
    if (!all)
        conditions.prepend(QStringLiteral("p.campaign=%1").arg(query.campaign));
    QString sql;
    // The summary table is read with a blank page, so a page filter sends the query through the
    // invoice join instead.
    if (all && query.soldSummary && filters->pageClause.isEmpty()) {
        // The table has a row for every group of the products below, sold or
        // not; under the alias p the filters on code, brochure and words
        // apply to it unchanged.
        if (query.onlySold)
            conditions << QStringLiteral("p.qty is not null");
        sql = QStringLiteral("select p.prodcode as prodcode, p.brochure as brochure, '' as page,"
                             " p.description as description, p.shade as shade, 0 as priceoption, '' as price,"
                             " p.qty as qty from productsold p")
              + whereClause(conditions);
    } else {
        // Every other case sums the invoice lines directly.
        sql = soldProductsSql(query, conditions);
    }

    if (query.withSpecials) {
        // Each line of a special counts once: the lines are summed per
        // special over the campaigns of its items, not joined to every item.
        const QString soldIn = all ? QStringLiteral("in (select si2.campaign from specialitems si2 where si2.code=s.id)")
                                   : QStringLiteral("=%1").arg(query.campaign);
        QStringList special = specialConditions(data, *filters);
        if (!all)
            special.prepend(QStringLiteral("si.campaign=%1").arg(query.campaign));
        // The onlySold case for specials needs at least one line with a quantity for the special
        // in an item's campaign.
        if (query.onlySold)
            special << QStringLiteral("exists (select 1 from invoiceitems it where it.specialid=s.id "
                                      "and it.campaign=si.campaign and it.qty is not null)");
        // The positional grouping collapses a special with several items into one row. The union
        // also drops a row identical to a product row.
        sql += QStringLiteral(" union select s.id as prodcode, p.brochure as brochure, ")
               + (all ? QStringLiteral("'' as page") : QStringLiteral("cast(s.pagestart as integer) as page"))
               + QStringLiteral(", s.description as description, s.shade as shade, s.priceoption as priceoption, ")
               + (all ? QStringLiteral("'' as price") : QStringLiteral("s.price as price"))
               + QStringLiteral(", (select sum(it.qty) from invoiceitems it where it.specialid=s.id and it.campaign ")
               + soldIn
               + QStringLiteral(") as qty from specials s join specialitems si on si.code=s.id"
                                " left join products p on p.prodcode=si.prodcode and p.campaign=si.campaign")
               + whereClause(special) + QStringLiteral(" group by 1,2,3,4,5,6,7");
    }
    // The order of a compound select can only name its columns: the rows
    // are ordered outside it.
    return QStringLiteral("select * from (%1) l order by %2, %3, l.prodcode, l.brochure")
        .arg(sql, data.TextOrder(QStringLiteral("l.description")), data.TextOrder(QStringLiteral("l.shade")));
}

// Gives an empty string when no page, code or description was typed, so a brochure alone searches
// nothing. It is also empty when parse refuses the filters. Rows come newest campaign first.
QString ProductSearchSql(const ZRDataSource& data, const SearchQuery& query)
{
    const Filters& typed = query.filters;
    if (typed.page.trimmed().isEmpty() && typed.code.trimmed().isEmpty() && typed.description.trimmed().isEmpty())
        return QString();
    const std::optional<ParsedFilters> filters = parse(typed);
    if (!filters)
        return QString();

    // One of three ranges: the nine newest campaign ids up to upTo, or current and previous, or
    // current alone. For example, current 202617 and previous 202616 give (p.campaign=202617 or
    // p.campaign=202616).
    auto campaignCondition = [&](const QString& column) {
        if (query.nineCampaigns)
            return QStringLiteral("%1 in (select distinct(id) from campaigns where id<=%2 order by id desc limit 9)")
                .arg(column)
                .arg(query.upTo);
        if (query.previous != 0)
            return QStringLiteral("(%1=%2 or %1=%3)").arg(column).arg(query.current).arg(query.previous);
        return QStringLiteral("%1=%2").arg(column).arg(query.current);
    };

    QStringList conditions = productConditions(data, *filters);
    conditions.prepend(campaignCondition(QStringLiteral("p.campaign")));
    QString sql = QStringLiteral("select p.brochure as brochure, p.campaign as campaign, p.page as page, "
                                 "p.prodcode as prodcode, p.description as description, p.shade as shade, "
                                 "0 as priceoption, p.price as price from products p")
                  + whereClause(conditions);
    if (query.withSpecials) {
        QStringList special = specialConditions(data, *filters);
        special.prepend(campaignCondition(QStringLiteral("si.campaign")));
        // The products of the items are needed only to filter on their brochure or page.
        const bool needProducts = !filters->hasCode && (!filters->brochure.isEmpty() || !filters->pageClause.isEmpty());
        // Every special is listed under the brochure text 'KC', whatever its items' brochures.
        sql += QStringLiteral(" union select 'KC' as brochure, si.campaign as campaign, "
                              "cast(s.pagestart as integer) as page, s.id as prodcode, s.description as description, "
                              "s.shade as shade, s.priceoption as priceoption, s.price as price "
                              "from specials s join specialitems si on si.code=s.id")
               + (needProducts ? QStringLiteral(" join products p on p.prodcode=si.prodcode and p.campaign=si.campaign")
                               : QString())
               + whereClause(special);
    }
    // Columns by position: campaign descending, then brochure, description and shade.
    return sql + QStringLiteral(" order by 2 desc,1,5,6");
}

// A null or blank page gives empty text, and so does 999. Any other value is shown as its integer,
// so "12" gives "12". Non-numeric text converts to 0.
QString PageText(const QVariant& page)
{
    if (page.isNull() || page.toString().trimmed().isEmpty())
        return QString();
    const qint64 number = page.toLongLong();
    return number == 999 ? QString() : QString::number(number);
}

// A percent-off price holds whole percent: a price of 25 gives Percent(0.25). Only money gets the
// optional dollar sign.
QString PriceText(int priceOption, double price, bool dollarSign)
{
    if (priceOption == kPercentOff)
        return NumberFormat::Percent(price / 100.0);
    return (dollarSign ? CommonOptions::DollarSign() : QString()) + NumberFormat::Money(price);
}

// Gives 0 when campaign is not in the campaigns table or fewer than back campaigns lie below it.
// With back 2 the offset is 1, so it gives the second-nearest campaign id below campaign.
int CalendarCampaignBefore(ZRDataSource& data, int campaign, int back)
{
    if (back <= 0)
        return campaign;
    if (!firstInteger(data, QStringLiteral("select id from campaigns where id=%1 limit 1").arg(campaign)))
        return 0;
    return int(firstInteger(data, QStringLiteral("select distinct(id) from campaigns where id<%1 order by id desc limit 1 offset %2")
                                .arg(campaign)
                                .arg(back - 1))
                   .value_or(0));
}

// Past the last known campaign it gives the newest one, but never less than campaign itself. An
// empty campaigns table gives campaign.
int CalendarCampaignAfter(ZRDataSource& data, int campaign, int ahead)
{
    if (ahead <= 0)
        return campaign;
    if (const auto found = firstInteger(data, QStringLiteral("select distinct(id) from campaigns where id>%1 order by id limit 1 offset %2")
                                            .arg(campaign)
                                            .arg(ahead - 1)))
        return int(*found);
    return qMax(campaign, int(firstInteger(data, QStringLiteral("select max(id) from campaigns")).value_or(0)));
}

// When the calendar gives 0, it counts back by arithmetic. With 26 campaigns a year, 202602 back 3
// gives number -1, which becomes 25 in 2025, so 202525. perYear is at least 1, so the loop ends.
int CampaignBefore(ZRDataSource& data, int campaign, int back)
{
    if (const int found = CalendarCampaignBefore(data, campaign, back))
        return found;
    const int perYear = qMax(1, kovoOptions::MaxCampaignNumber(data));
    int year = campaign / 100;
    int number = campaign % 100 - back;
    while (number < 1) {
        number += perYear;
        --year;
    }
    return CampaignID(year, number);
}

// Year 2026 and number 17 give 202617. CampaignBefore splits this back with /100 and %100, so
// numbers must stay below 100.
int CampaignID(int year, int number)
{
    return year * 100 + number;
}

// 0 when there are no products.
int NewestProductCampaign(ZRDataSource& data)
{
    return int(firstInteger(data, QStringLiteral("select max(campaign) from products")).value_or(0));
}

// The recursion ends when the subquery finds no lower campaign and yields null. The final where
// drops that null row, and the single null row of an empty table.
QString ProductCampaignsStatement()
{
    // Hops from one campaign down to the next through the index of
    // campaigns: one look-up per campaign instead of a pass over every
    // product row.
    return QStringLiteral("with recursive c(campaign) as (select max(campaign) from products"
                          " union all select (select max(p.campaign) from products p where p.campaign<c.campaign)"
                          " from c where c.campaign is not null)"
                          " select campaign from c where campaign is not null");
}

// Newest campaign first, in the order of the statement.
QList<int> ProductCampaigns(ZRDataSource& data)
{
    QList<int> campaigns;
    for (RecordSet rs = data.SQLSelect(ProductCampaignsStatement()); rs && !rs.atEnd(); rs.moveNext())
        campaigns << int(rs.integer(0));
    return campaigns;
}

// Any brochure. The newest campaign at or after from.
std::optional<Product> NewestProductSince(ZRDataSource& data, qint64 code, int from)
{
    return firstProduct(data, QStringLiteral("select p.prodcode as prodcode, p.campaign as campaign, p.brochure as brochure, "
                                       "p.page as page, p.description as description, p.shade as shade, "
                                       "p.price as price, p.changes as changes from products p where p.prodcode=%1 and p.campaign>=%2 "
                                       "order by p.campaign desc limit 1")
                            .arg(code)
                            .arg(from));
}

// Only the given brochure. The latest campaign not after upTo.
std::optional<Product> ProductUpTo(ZRDataSource& data, qint64 code, int upTo, const QString& brochure)
{
    return firstProduct(data, QStringLiteral("select p.prodcode as prodcode, p.campaign as campaign, p.brochure as brochure, "
                                       "p.page as page, p.description as description, p.shade as shade, "
                                       "p.price as price, p.changes as changes from products p where p.prodcode=%1 and p.campaign<=%2 "
                                       "and p.brochure='%3' order by p.campaign desc limit 1")
                            .arg(code)
                            .arg(upTo)
                            .arg(ZRDataSource::EscapeString(brochure)));
}

int BrochureCount(ZRDataSource& data, int campaign, const QString& brochure)
{
    return int(firstInteger(data, QStringLiteral("select count(*) from products where campaign=%1 and brochure='%2'")
                                .arg(campaign)
                                .arg(ZRDataSource::EscapeString(brochure)))
                   .value_or(0));
}

// Gives false without writing when either campaign is 0 or both are the same. The copies take
// every listed column except campaign from the source rows and leave modified and changes unset.
bool DuplicateBrochure(ZRDataSource& data, const QString& brochure, int from, int to)
{
    ZRDataSource* source = &data;
    if (from == 0 || to == 0 || from == to)
        return false;
    return source->ExecuteInTransaction(
        {QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) "
                        "select prodcode,brochure,%1,page,description,shade,price from products "
                        "where brochure='%2' and campaign=%3")
             .arg(to)
             .arg(ZRDataSource::EscapeString(brochure), QString::number(from))});
}

// The mutex is held from the key count through the write, so the row count decides between update
// and insert for the write that follows. More than one row with the key gives KeyNotUnique before
// anything is written.
SaveResult Save(ZRDataSource& data, const Product& product)
{
    ZRDataSource* source = &data;
    QMutexLocker lock(&source->Mutex());
    const QString key = keyCondition(product.code, product.campaign, product.brochure);
    RecordSet rs = source->SQLSelect(QStringLiteral("select count(*) from products") + key);
    if (source->Error() || !rs || rs.atEnd())
        return SaveResult::Failed;
    const qint64 rows = rs.integer(0);
    if (rows > 1)
        return SaveResult::KeyNotUnique;
    const QString description = ZRDataSource::EscapeString(product.description, true);
    const QString shade = ZRDataSource::EscapeString(product.shade, true);
    const QString now = kovoAccCommonSQL::SqlNow();
    QString statement;
    // A product read with its counter whose row is now gone counts as changed elsewhere. Otherwise
    // the update runs inside ChangeCounter::Write with the read counter, and its outcome maps to
    // the result; any outcome other than Stored or ChangedElsewhere is Failed.
    if (product.changes) {
        // Read with its counter: stored only over the row as it was read.
        if (rows == 0)
            return SaveResult::ChangedElsewhere;
        qint64 expected = *product.changes;
        const auto outcome = ChangeCounter::Write(
            data, QStringLiteral("products"), keyMatch(product.code, product.campaign, product.brochure), expected, [&](ZRDataSource& writing) {
                writing.SQLExecute(
                    QStringLiteral("update products set page=%1, description='%2', shade='%3', price=%4, modified='%5'")
                        .arg(product.page)
                        .arg(description, shade, SqlDecimal(product.price), now)
                    + key);
                return !writing.Error();
            });
        if (outcome == ChangeCounter::Outcome::ChangedElsewhere)
            return SaveResult::ChangedElsewhere;
        return outcome == ChangeCounter::Outcome::Stored ? SaveResult::Saved : SaveResult::Failed;
    }
    // Without a counter, an existing row is updated and a missing one inserted. Both set modified
    // to now.
    if (rows == 1)
        statement = QStringLiteral("update products set page=%1, description='%2', shade='%3', price=%4, modified='%5'")
                        .arg(product.page)
                        .arg(description, shade, SqlDecimal(product.price), now)
                    + key;
    else
        statement = QStringLiteral("insert into products (prodcode,campaign,page,brochure,description,shade,price,"
                                   "modified) values (%1,%2,%3,'%4','%5','%6',%7,'%8')")
                        .arg(product.code)
                        .arg(product.campaign)
                        .arg(product.page)
                        .arg(ZRDataSource::EscapeString(product.brochure), description, shade,
                             SqlDecimal(product.price), now);
    return source->ExecuteInTransaction({statement}) ? SaveResult::Saved : SaveResult::Failed;
}

// Returns the record set as selected: products of the campaign whose description matches the
// pattern in any case, ordered by lower-cased description and shade, then code.
RecordSet SimilarProducts(ZRDataSource& data, const QString& description, int campaign)
{
    ZRDataSource* source = &data;
    return source->SQLSelect(QStringLiteral("select prodcode,description,shade from products where campaign=%1 "
                                            "and %2 order by lower(description), lower(shade), prodcode")
                                 .arg(campaign)
                                 .arg(data.LikeAnyCase(QStringLiteral("description"),
                                                       ProductInput::LikePattern(description.toLower(), false))));
}

} // namespace ProductCatalogue
