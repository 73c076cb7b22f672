/*
 * Fills an empty data source with a synthetic history of one representative's business: campaigns,
 * options, postcodes, products, customers, specials, invoices with their lines, payments and
 * letterbox drops. A Generator runs its make steps in a fixed order inside one transaction. Each
 * step reads the in-memory tables that earlier steps built (calendar, master catalogue, campaign
 * product lists, customers, specials, payment plans) and writes its rows in batched inserts. The
 * first failure stops every later statement and rolls back. Indexes and the two summary tables are
 * removed first and built again at the end; generateDataFile renames its output into place only
 * when it is complete.
 */
#include "generator/DataGenerator.h"

#include "generator/GeneratorRandom.h"
#include "generator/GeneratorWords.h"

#include "data/CustomerProducts.h"
#include "data/DataCopy.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/SoldSummary.h"
#include "data/ServerDatabase.h"
#include "data/SqlBatchInsert.h"
#include "data/ZRDataSource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace KovoGenerator {

namespace {

// Full-scale counts: a representative with ten years of history.
constexpr int kCampaigns = 180;
// Eighteen campaigns of 20 days take 360 days, so the numbering starts again at 1 each first of
// January.
constexpr int kCampaignsPerYear = 18;
constexpr int kCustomers = 2000;
constexpr int kInvoices = 36000;
// At full scale this is six lines an invoice: 216000 / 36000.
constexpr int kInvoiceItems = 216000;
constexpr int kPayments = 40000;
// Spread over 180 campaigns, this gives 1500 printed products a campaign.
constexpr int kProducts = 270000;
constexpr int kSpecials = 200;
constexpr int kMaildrops = 3000;
// Counts::forScale caps this at one drop per address and usable campaign.
constexpr int kMaildropHistory = 50000;
constexpr int kPostcodes = 17000;

// The batch size handed to every Inserter.
constexpr int kRowsPerStatement = 400;
// makeInvoices adds this to every invoice total; writeOptions stores the same charge as the
// ServiceCharge option of 0.5 dollars.
constexpr int kServiceChargeCents = 50;

// The campaign calendar: each campaign starts 20 days after the one before
// (eighteen a year from the first of January); its first order closes nine
// days in, the second ten days later, and each delivery comes a week after
// its order.
constexpr int kCampaignLength = 20;
// Days after a campaign's start when order 1 and order 2 close; order 2 opens the day after order
// 1 closes (see makeInvoices).
constexpr int kOrderByOffset[2] = {9, 19};
constexpr int kDeliveryAfterOrderBy = 7;

const char* const kBrochureCodes[4] = {"KC", "WB", "CL", "RD"};
// Indices into kBrochureCodes, m_Master and each campaign's four product lists.
constexpr int KC = 0, WB = 1, CL = 2, RD = 3;

// Seconds since the start of the Julian day count: a local date and time
// without a time zone, as the data file stores them.
using Stamp = qint64;
// Real stamps are Julian day times and so are positive; -1 cannot clash with one.
constexpr Stamp kNoStamp = -1;
constexpr qint64 kDay = 86400;

// For example, Julian day 2460000 at 8:00 gives 2460000 * 86400 + 28800.
Stamp stampOf(qint64 julianDay, int seconds)
{
    return julianDay * kDay + seconds;
}

qint64 dayOf(Stamp stamp)
{
    // Integer division drops the time of day; this holds only for stamps that are not negative.
    return stamp / kDay;
}

QString dateText(qint64 julianDay)
{
    int y, m, d;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    char buffer[16];
    // Zero-padded fields give the fixed YYYY-MM-DD text that the date columns hold.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return QString::fromLatin1(buffer);
}

// Empty for kNoStamp, which goes in as null.
QString stampText(Stamp stamp)
{
    if (stamp == kNoStamp)
        return QString();
    int y, m, d;
    QDate::fromJulianDay(dayOf(stamp)).getDate(&y, &m, &d);
    // The remainder is the second of the day; 45296 prints as 12:34:56.
    const int seconds = static_cast<int>(stamp % kDay);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, seconds / 3600,
                  (seconds / 60) % 60, seconds % 60);
    return QString::fromLatin1(buffer);
}

double inDollars(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

QString moneyText(qint64 cents)
{
    // The sign is printed apart from the magnitude: -50 cents divides to 0 dollars and would lose
    // its minus, but here it prints as -0.50.
    const qint64 magnitude = cents < 0 ? -cents : cents;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return QString::fromLatin1(buffer);
}

int scaled(int count, double scale, int minimum = 1)
{
    // Rounds to the nearest whole count and raises it to minimum; 2000 customers at scale 0.01
    // gives 20, and at 0.0001 gives 0, raised to 2.
    return std::max(minimum, static_cast<int>(std::llround(count * scale)));
}

// Splits total into parts proportional to weights, the rounding remainders
// going to the largest fractions, so that the parts add up exactly.
std::vector<int> apportion(int total, const std::vector<double>& weights)
{
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<int> parts(weights.size(), 0);
    // With no weights, or weights that sum to 0 or less, every part is 0, so the parts do not add
    // up to total.
    if (weights.empty() || sum <= 0)
        return parts;
    std::vector<std::pair<double, size_t>> remainders;
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // For example, total 10 with weights {1,1,1}: each exact share is 3.33, the floors give 9,
        // and the single unit left over goes to the first part, giving {4,3,3}.
        const double exact = total * weights[i] / sum;
        parts[i] = static_cast<int>(std::floor(exact));
        given += parts[i];
        remainders.emplace_back(exact - parts[i], i);
    }
    // The stable sort keeps equal fractions in their original order, so ties favour earlier parts.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Flooring leaves a deficit of at most about one unit a part; the modulo keeps the index in
    // range even if floating error leaves a little more.
    for (size_t i = 0; given < total; ++i, ++given)
        ++parts[remainders[i % remainders.size()].second];
    return parts;
}

// Runs sql unless an earlier statement failed; a failure leaves its message
// in error.
void execute(ZRDataSource& data, const QString& sql, QString& error)
{
    // Once error holds a message, every later call is skipped, so a sequence of statements stops
    // at its first failure and keeps that first message.
    if (!error.isEmpty())
        return;
    data.SQLExecute(sql);
    if (data.Error())
        error = data.ErrorMessage();
}

// The tables are filled a few hundred rows to a statement.
class Inserter : public SqlBatchInsert
{
public:
    // Fixes the batch size at kRowsPerStatement and shares the generator's error string; the table
    // and its columns are given as one "table (columns)" text.
    Inserter(ZRDataSource& data, const char* tableAndColumns, QString& error)
        : SqlBatchInsert(data, QLatin1String(tableAndColumns), error, kRowsPerStatement)
    {
    }
};

// Days are Julian day numbers; element 0 and element 1 of orderBy and delivery belong to order
// numbers 1 and 2.
struct Campaign
{
    int id = 0;
    qint64 start = 0;
    qint64 orderBy[2] = {0, 0};
    qint64 delivery[2] = {0, 0};
};

struct MasterProduct
{
    int code = 0;
    int category = 0;
    int baseCents = 0;
    QString description;
    QString shade;
};

struct CampaignProduct
{
    int master = 0; // index into the brochure's master list (its popularity rank)
    int page = 0;
    // This campaign's price, which can differ from the master product's baseCents.
    int cents = 0;
};

struct Customer
{
    int first = 0; // campaign index of the first possible order
    int last = 0;  // and of the last
    // The relative chance of being drawn for a customer invoice; the representative's entry has 0.
    double weight = 0;
    // The order number (1 or 2) the customer takes 85% of the time.
    int defaultOrder = 1;
    QString delNotes;
};

struct Special
{
    int id = 0;
    int campaign = 0; // campaign index
    int brochure = KC;
    int lineCents = 0; // what one line of the offer costs on an invoice
};

struct InvoiceHeader
{
    int customer = 0;
    int order = 1; // 1 or 2
    int kind = 0;  // 0 customer invoice, 1 personal invoice, 2 stock order
    Stamp orderDate = 0;
};

struct PaymentPlan
{
    int invoice = 0;
    qint64 totalCents = 0;
    Stamp orderDate = 0;
    Stamp paidAt = kNoStamp; // the final payment, when paid in full
};

struct Payment
{
    Stamp received = 0;
    int invoice = 0;
    qint64 cents = 0;
};

class Generator
{
public:
    // Without a valid today option the current date is used, so two runs with the same seed on
    // different days give different files.
    Generator(ZRDataSource& data, const Options& options)
        : m_Data(data), m_Random(options.seed), m_Counts(Counts::forScale(options.scale)),
          m_Today((options.today.isValid() ? options.today : QDate::currentDate()).toJulianDay())
    {
    }

    bool run(QString* error);

private:
    bool failed() const { return !m_Error.isEmpty(); }
    void exec(const QString& sql) { execute(m_Data, sql, m_Error); }
    // Returns -1 when the query fails or yields no row; run treats that like a table that holds
    // data.
    qint64 count(const char* table)
    {
        RecordSet rs = m_Data.SQLSelect(QStringLiteral("select count(*) from ") + QLatin1String(table));
        return rs && !rs.atEnd() ? rs.integer(0) : -1;
    }

    Stamp randomTime(qint64 day, int fromHour = 8, int toHour = 20)
    {
        // The second is drawn between fromHour:00:00 and toHour:59:59; with the defaults that is
        // 28800 to 75599.
        return stampOf(day, m_Random.between(fromHour * 3600, toHour * 3600 + 3599));
    }
    // Nothing in the history happens after today.
    Stamp notAfterToday(Stamp stamp) const
    {
        // A stamp past today moves to today at the same time of day, so it can still lie later in
        // today than the current time.
        return dayOf(stamp) > m_Today ? stampOf(m_Today, static_cast<int>(stamp % kDay)) : stamp;
    }
    int roundedPrice(double cents) const
    {
        // Brochure prices end in .99.
        const int dollars = std::max(0, static_cast<int>(cents / 100.0));
        // Drops the cents and adds 99: 1598.4 cents gives 15 dollars, so 1599; anything below a
        // dollar gives 99.
        return dollars * 100 + 99;
    }

    void makeCalendar();
    void writeOptions();
    void makePostcodes();
    void makeCatalogue();
    void makeCampaignProducts();
    void makeCustomers();
    void makeSpecials();
    void makeInvoices();
    void makePayments();
    void makeMaildrops();

    const CampaignProduct* pickProduct(int& campaign, int& brochure);

    ZRDataSource& m_Data;
    Random m_Random;
    Counts m_Counts;
    qint64 m_Today;
    QString m_Error;

    std::vector<Campaign> m_Campaigns;
    int m_Current = 0; // index of the current campaign
    // Filled by makeCatalogue; the position in each list is the product's popularity rank.
    std::vector<MasterProduct> m_Master[4];
    std::vector<std::array<std::vector<CampaignProduct>, 4>> m_Products; // per campaign, brochure
    std::vector<Customer> m_Customers; // index 0 is customer id 1, the representative
    std::vector<Special> m_Specials;
    std::vector<std::vector<int>> m_SpecialsOf; // per campaign, indices into m_Specials
    // One plan per invoice in id order, written by makeInvoices and read by makePayments.
    std::vector<PaymentPlan> m_Plans;
    // Filled by makePostcodes and drawn from by makeCustomers for most customers' addresses.
    std::vector<Words::Place> m_HomeSuburbs;
};

void Generator::makeCalendar()
{
    auto startOf = [](int year, int number) {
        // Campaign N of a year starts (N - 1) * 20 days after the first of January.
        return QDate(year, 1, 1).toJulianDay() + qint64(number - 1) * kCampaignLength;
    };
    // The current campaign is the first whose last order closes today or
    // later; the file ends with the campaign after it.
    int year = QDate::fromJulianDay(m_Today).year() - 1;
    int number = 1;
    while (startOf(year, number) + kOrderByOffset[1] < m_Today) {
        if (++number > kCampaignsPerYear) {
            number = 1;
            ++year;
        }
    }
    // One step past the current campaign: the newest campaign in the file is the one after it.
    if (++number > kCampaignsPerYear) {
        number = 1;
        ++year;
    }
    m_Campaigns.resize(static_cast<size_t>(m_Counts.campaigns));
    // Filled backwards from the newest campaign, so index campaigns - 1 is the newest and the
    // numbering crosses into earlier years as needed; ids read year * 100 + number.
    for (int i = m_Counts.campaigns - 1; i >= 0; --i) {
        Campaign& c = m_Campaigns[static_cast<size_t>(i)];
        c.id = year * 100 + number;
        c.start = startOf(year, number);
        for (int o = 0; o < 2; ++o) {
            c.orderBy[o] = c.start + kOrderByOffset[o];
            c.delivery[o] = c.orderBy[o] + kDeliveryAfterOrderBy;
        }
        if (--number < 1) {
            number = kCampaignsPerYear;
            --year;
        }
    }
    // The second-to-last index, the current campaign found above; with at least 18 campaigns it is
    // never below 16.
    m_Current = m_Counts.campaigns - 2;

    // Two rows a campaign, one for each order number, each with its closing and delivery dates.
    Inserter rows(m_Data, "campaigns (id,ordernumber,orderby,delivery)", m_Error);
    for (const Campaign& c : m_Campaigns)
        for (int o = 0; o < 2; ++o)
            rows.row().num(c.id).num(o + 1).text(dateText(c.orderBy[o])).text(dateText(c.delivery[o])).end();
}

void Generator::writeOptions()
{
    // The representative's details and the settings a working file has; the
    // schema version row and the commission table come with the schema.
    const std::pair<const char*, const char*> options[] = {
        {"RepName", "Sharon Mitchell"},
        {"RepAddress", "27 Penfold Road"},
        {"RepSuburb", "Magill"},
        {"RepState", "SA"},
        {"RepPostcode", "5072"},
        {"RepPhone1", "08 8331 4627"},
        {"RepPhone2", "0412 587 203"},
        {"RepeMail", "sharon.mitchell@internode.on.net"},
        {"District", "514"},
        {"RepAccNumber", "208417365"},
        {"Inactive", "5"},
        {"ProdcodeLength", "5"},
        {"DefaultOrderNumber", "1"},
        {"MaxCampaign", "18"},
        {"InvoiceNote", "Thank you for purchasing from me. I hope we can do further business in the "
                        "future."},
        {"SpecialProdcodeStart", "10"},
        {"ServiceCharge", "0.5"},
        {"Commissions", "0|74.99|0|75.00|179.99|15|180.00|679.99|25|680.00|999999|35|"},
    };
    // Keys are Latin-1 text and values are read as UTF-8, both written as they stand.
    Inserter rows(m_Data, "options (opt,data)", m_Error);
    for (const auto& [key, value] : options)
        rows.row().text(QLatin1String(key)).text(QString::fromUtf8(value)).end();
}

void Generator::makePostcodes()
{
    struct Row
    {
        QString pcode, locality, state, comments;
    };
    std::vector<Row> rows;
    QSet<QString> taken;
    const int total = m_Counts.postcodes;

    m_HomeSuburbs = Words::homeAreaSuburbs();
    // Real places come first (home area, then other states, then interstate) up to total, so a
    // small total holds real places only.
    std::vector<Words::Place> real = m_HomeSuburbs;
    for (const auto& list : {Words::otherStateSuburbs(), Words::interstatePlaces()})
        real.insert(real.end(), list.begin(), list.end());
    for (const Words::Place& p : real) {
        if (static_cast<int>(rows.size()) >= total)
            break;
        rows.push_back({p.postcode, p.locality, p.state, QString()});
        // The key joins state and locality, so the same locality name may appear in different
        // states.
        taken.insert(p.state + p.locality);
    }

    const QStringList bases = Words::localityBases();
    const QStringList prefixes = Words::localityPrefixes();
    const QStringList suffixes = Words::localitySuffixes();
    const QStringList comments = Words::postcodeComments();
    const std::vector<Words::StateRange> ranges = Words::stateRanges();
    std::vector<double> shares;
    for (const auto& r : ranges)
        shares.push_back(r.share);
    // What real places leave of total is split among the state ranges by share; when they fill
    // total, every state gets 0.
    const std::vector<int> perState = apportion(total - static_cast<int>(rows.size()), shares);
    for (size_t s = 0; s < ranges.size(); ++s) {
        const Words::StateRange& range = ranges[s];
        const QString state = QLatin1String(range.state);
        const int n = perState[s];
        const int span = range.last - range.first + 1;
        for (int j = 0; j < n; ++j) {
            // Postcodes rise through the state's range, several localities
            // sharing one where the range is short.
            const int code = range.first + static_cast<int>(qint64(j) * span / std::max(1, n));
            QString locality;
            // Up to six names are tried for one not yet used in the state; after six clashes the
            // last name is kept anyway.
            for (int attempt = 0; attempt < 6; ++attempt) {
                // Of 100 draws, 35 give the base alone, 25 a prefix, 35 a suffix and 5 both.
                const int pattern = m_Random.between(0, 99);
                const QString& base = m_Random.pick(bases);
                if (pattern < 35)
                    locality = base;
                else if (pattern < 60)
                    locality = m_Random.pick(prefixes) + QLatin1Char(' ') + base;
                else if (pattern < 95)
                    locality = base + QLatin1Char(' ') + m_Random.pick(suffixes);
                else
                    locality = m_Random.pick(prefixes) + QLatin1Char(' ') + base + QLatin1Char(' ')
                               + m_Random.pick(suffixes);
                if (!taken.contains(state + locality))
                    break;
            }
            taken.insert(state + locality);
            // About one locality in seventeen gets a comment.
            const QString comment = m_Random.chance(0.06) ? m_Random.pick(comments) : QString();
            // %04d pads short codes, so 800 is written as "0800".
            rows.push_back({QString::asprintf("%04d", code), locality, state, comment});
        }
    }
    // The postal service's file is ordered by postcode.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Ties on postcode are ordered by locality, so rows within a postcode are alphabetical.
        return a.pcode != b.pcode ? a.pcode < b.pcode : a.locality < b.locality;
    });
    Inserter out(m_Data, "postcodes (pcode,locality,state,comments)", m_Error);
    for (const Row& r : rows)
        out.row().text(r.pcode).text(r.locality).text(r.state).text(r.comments).end();
}

void Generator::makeCatalogue()
{
    // Every product of the brand, per brochure, in order of popularity. The
    // brochures of a campaign print a selection of them.
    const int sizes[4] = {3000, 800, 1500, 60};
    // The codes 10000 to 99999 are shuffled once and dealt out in turn, so no two master products
    // in any brochure share a code; the four sizes total 5360, far below 90000.
    std::vector<int> codes(90000);
    std::iota(codes.begin(), codes.end(), 10000);
    m_Random.shuffle(codes);
    size_t nextCode = 0;

    for (int b = 0; b < 4; ++b) {
        // The CL brochure draws on the standard catalogue's kinds and lines, but its products get
        // codes and prices of their own.
        const std::vector<Words::ProductType> types = Words::productTypes(b == CL ? KC : b);
        const QStringList lines = Words::productLines(b == CL ? KC : b);
        // All combinations of line, kind and shade; a random selection of
        // them makes up the brochure's range.
        struct Combo
        {
            int type, line, shade;
        };
        std::vector<Combo> combos;
        for (int t = 0; t < static_cast<int>(types.size()); ++t)
            for (int l = 0; l < lines.size(); ++l) {
                // A kind without shades still counts as one combination a line, with an empty
                // shade.
                const int shades = std::max<int>(1, static_cast<int>(types[size_t(t)].shades.size()));
                for (int s = 0; s < shades; ++s)
                    combos.push_back({t, l, s});
            }
        m_Random.shuffle(combos);
        // A brochure with fewer combinations than its size takes every one of them.
        const size_t size = std::min(combos.size(), size_t(sizes[b]));
        for (size_t i = 0; i < size; ++i) {
            const Combo& c = combos[i];
            const Words::ProductType& t = types[size_t(c.type)];
            MasterProduct p;
            p.code = codes[nextCode++];
            p.category = t.category;
            p.description = lines.at(c.line) + QLatin1Char(' ') + t.name;
            p.shade = t.shades.isEmpty() ? QString() : t.shades.at(c.shade);
            const int dollars = m_Random.between(t.minCents / 100, t.maxCents / 100);
            const int ending = m_Random.between(0, 9);
            // Whole dollars from the kind's range, ending in .99 eight times in ten, .95 once and
            // .49 once.
            p.baseCents = dollars * 100 + (ending < 8 ? 99 : ending < 9 ? 95 : 49);
            m_Master[b].push_back(p);
        }
    }
}

void Generator::makeCampaignProducts()
{
    const int campaigns = m_Counts.campaigns;
    m_Products.resize(size_t(campaigns));
    // Later campaigns get the remainder, so the newest brochures are full.
    std::vector<int> perCampaign(size_t(campaigns), m_Counts.products / campaigns);
    // For example, 1500 products over 18 campaigns gives 83 each with 6 left over, so the last six
    // campaigns print 84.
    for (int i = 0; i < m_Counts.products % campaigns; ++i)
        ++perCampaign[size_t(campaigns - 1 - i)];

    Inserter out(m_Data, "products (prodcode,brochure,campaign,page,description,shade,price,modified)",
                 m_Error);
    for (int c = 0; c < campaigns && !failed(); ++c) {
        const Campaign& campaign = m_Campaigns[size_t(c)];
        const int n = perCampaign[size_t(c)];
        // For n = 84 the exact shares are 52.08, 12.6, 17.64 and 1.68, and apportion gives {52,
        // 12, 18, 2}.
        std::vector<int> share = apportion(n, {0.62, 0.15, 0.21, 0.02});
        // A brochure cannot print more products than the brand has; the
        // standard catalogue takes what the others cannot.
        int overflow = 0;
        for (int b = 1; b < 4; ++b) {
            const int room = static_cast<int>(m_Master[b].size());
            if (share[size_t(b)] > room) {
                overflow += share[size_t(b)] - room;
                share[size_t(b)] = room;
            }
        }
        // The standard catalogue is capped at its own size too, so a campaign can end up with
        // fewer than n products.
        share[KC] = std::min<int>(share[KC] + overflow, static_cast<int>(m_Master[KC].size()));

        // Brochures of this campaign keyed in by hand carry a modification
        // time; imported ones do not.
        const bool keyedIn = m_Random.chance(0.4);
        for (int b = 0; b < 4; ++b) {
            const std::vector<MasterProduct>& master = m_Master[b];
            const int m = static_cast<int>(master.size());
            const int k = share[size_t(b)];
            // Popular products stay in the range from campaign to campaign.
            std::vector<std::pair<double, int>> keys;
            keys.reserve(size_t(m));
            for (int i = 0; i < m; ++i)
                keys.emplace_back(i + m_Random.fraction() * m * 0.9, i);
            // The caps above keep k no larger than m, as partial_sort needs.
            std::partial_sort(keys.begin(), keys.begin() + k, keys.end());
            std::vector<CampaignProduct>& list = m_Products[size_t(c)][size_t(b)];
            list.clear();
            for (int i = 0; i < k; ++i) {
                CampaignProduct p;
                p.master = keys[size_t(i)].second;
                const MasterProduct& mp = master[size_t(p.master)];
                const int r = m_Random.between(0, 99);
                double factor = 1.0;
                // CL products always cost 40 to 60% of base; elsewhere, 20 draws in 100 get 60 to
                // 80%, 5 get half, 10 get 110%, and the rest keep the base price.
                if (b == CL)
                    factor = 0.4 + m_Random.fraction() * 0.2;
                else if (r < 20)
                    factor = 0.6 + m_Random.fraction() * 0.2;
                else if (r < 25)
                    factor = 0.5;
                else if (r < 35)
                    factor = 1.1;
                // Changed prices go through roundedPrice, so they too end in .99.
                p.cents = factor == 1.0 ? mp.baseCents : roundedPrice(mp.baseCents * factor);
                list.push_back(p);
            }
            std::sort(list.begin(), list.end(),
                      [](const CampaignProduct& a, const CampaignProduct& x) { return a.master < x.master; });

            // Pages: the brochure's sections in order, four to six products
            // on a page after the cover. Rep Deals are often unpaged (999).
            std::vector<size_t> byPage(list.size());
            std::iota(byPage.begin(), byPage.end(), size_t(0));
            // Pages follow category order; the stable sort keeps rank order within a category.
            std::stable_sort(byPage.begin(), byPage.end(), [&](size_t a, size_t x) {
                return master[size_t(list[a].master)].category < master[size_t(list[x].master)].category;
            });
            // Page 1 is the cover, so products start on page 2.
            int page = 2;
            int onPage = 0;
            int perPage = m_Random.between(4, 6);
            // Half the RD brochures put page 999 on every product.
            const bool unpaged = b == RD && m_Random.chance(0.5);
            for (size_t i : byPage) {
                if (onPage == perPage) {
                    ++page;
                    onPage = 0;
                    perPage = m_Random.between(4, 6);
                }
                list[i].page = unpaged ? 999 : page;
                ++onPage;
            }

            // One stamp for the whole brochure, an evening three to ten days before the campaign
            // starts; imported brochures get kNoStamp.
            const Stamp modified = keyedIn ? randomTime(campaign.start - m_Random.between(3, 10), 19, 22)
                                           : kNoStamp;
            // Rows go in page order rather than rank order.
            for (size_t i : byPage) {
                const CampaignProduct& p = list[i];
                const MasterProduct& mp = master[size_t(p.master)];
                out.row()
                    .num(mp.code)
                    .text(QLatin1String(kBrochureCodes[b]))
                    .num(campaign.id)
                    .num(p.page)
                    .text(mp.description)
                    .text(mp.shade)
                    .real(inDollars(p.cents))
                    .textOrNull(stampText(modified))
                    .end();
            }
        }
    }
}

void Generator::makeCustomers()
{
    const QStringList women = Words::femaleFirstNames();
    const QStringList men = Words::maleFirstNames();
    const QStringList surnames = Words::surnames();
    const QStringList streets = Words::streetNames();
    const QStringList streetTypes = Words::streetTypes();
    const QStringList domains = Words::emailDomains();
    const QStringList notes = Words::customerNotes();
    const QStringList delNotes = Words::deliveryNotes();
    std::vector<Words::Place> elsewhere = Words::otherStateSuburbs();
    const int last = m_Counts.campaigns - 1;

    Inserter out(m_Data,
                 "customers (id,created,active,defaultorder,name,stnum,stname,suburb,state,postcode,"
                 "phone1,phone2,email,notes,delnotes)",
                 m_Error);

    // Customer 1 is the representative herself: her personal invoices and
    // stock orders are made out to her.
    {
        // Index 0; makeInvoices starts its draw of customers at index 1, so she only receives
        // personal and stock invoices.
        Customer rep;
        rep.first = 0;
        rep.last = last;
        rep.weight = 0;
        m_Customers.push_back(rep);
        // Her created time is 30 days before the first campaign starts.
        out.row()
            .num(1)
            .textOrNull(stampText(randomTime(m_Campaigns.front().start - 30)))
            .flag(true)
            .num(1)
            .text(QStringLiteral("Sharon Mitchell"))
            .text(QStringLiteral("27"))
            .text(QStringLiteral("Penfold Road"))
            .text(QStringLiteral("Magill"))
            .text(QStringLiteral("SA"))
            .text(QStringLiteral("5072"))
            .text(QStringLiteral("08 8331 4627"))
            .text(QStringLiteral("0412 587 203"))
            .text(QStringLiteral("sharon.mitchell@internode.on.net"))
            .text(QStringLiteral("My own orders and stock"))
            .text(QString())
            .end();
    }

    // A customer's id is its index plus one, as makeInvoices writes it.
    for (int id = 2; id <= m_Counts.customers; ++id) {
        Customer c;
        const bool woman = m_Random.chance(0.88);
        const QString& firstName = m_Random.pick(woman ? women : men);
        const QString& surname = m_Random.pick(surnames);
        QString name = firstName + QLatin1Char(' ') + surname;
        // Three names in a hundred become a couple sharing the surname.
        if (m_Random.chance(0.03))
            name = firstName + QStringLiteral(" & ") + m_Random.pick(woman ? men : women)
                   + QLatin1Char(' ') + surname;

        const Words::Place& place = m_Random.chance(0.88) ? m_Random.pick(m_HomeSuburbs)
                                                          : m_Random.pick(elsewhere);
        QString stnum = QString::number(m_Random.between(1, 180));
        const int variant = m_Random.between(0, 99);
        // Ten numbers in a hundred become units such as 3/45, and three get a letter from A to C.
        if (variant < 10)
            stnum = QString::number(m_Random.between(1, 8)) + QLatin1Char('/') + stnum;
        else if (variant < 13)
            stnum += QLatin1Char('A' + m_Random.between(0, 2));
        const QString stname = m_Random.pick(streets) + QLatin1Char(' ') + m_Random.pick(streetTypes);

        // Each call draws n decimal digits from the generator's random sequence.
        auto digits = [this](int n) {
            QString d;
            for (int i = 0; i < n; ++i)
                d += QLatin1Char('0' + m_Random.between(0, 9));
            return d;
        };
        auto mobile = [&]() {
            return QStringLiteral("04") + digits(2) + QLatin1Char(' ') + digits(3) + QLatin1Char(' ')
                   + digits(3);
        };
        QString phone1, phone2;
        // Seven in ten have a landline, half of those a mobile as well; the rest have only a
        // mobile.
        if (m_Random.chance(0.7)) {
            phone1 = QStringLiteral("08 8") + digits(3) + QLatin1Char(' ') + digits(4);
            if (m_Random.chance(0.5))
                phone2 = mobile();
        } else {
            phone1 = mobile();
        }
        QString email;
        if (m_Random.chance(0.65)) {
            QString local = firstName.toLower() + QLatin1Char('.') + surname.toLower();
            // Apostrophes and spaces are taken out of the part before the @.
            local.remove(QLatin1Char('\'')).remove(QLatin1Char(' '));
            if (m_Random.chance(0.3))
                local += QString::number(m_Random.between(1, 99));
            email = local + QLatin1Char('@') + m_Random.pick(domains);
        }
        QString note;
        if (m_Random.chance(0.2)) {
            note = m_Random.pick(notes);
            if (m_Random.chance(0.3))
                note += QLatin1Char('\n') + m_Random.pick(notes);
        }
        if (m_Random.chance(0.15))
            c.delNotes = m_Random.pick(delNotes);
        c.defaultOrder = m_Random.chance(0.85) ? 1 : 2;

        // Active, inactive, or from an older file that did not record it.
        const int state = m_Random.between(0, 99);
        // Customer 2 is always active, has a known flag, and can order from the first campaign.
        const bool inactive = id > 2 && state < 10;
        const bool unknown = id > 2 && state >= 10 && state < 15;
        // A quarter can order from the first campaign; the others start at a random campaign
        // before the newest.
        c.first = id == 2 || m_Random.chance(0.25) ? 0 : m_Random.between(0, std::max(0, last - 1));
        // Inactive customers stop at least three campaigns before the newest, or at their first
        // campaign when that is later than that.
        if (inactive)
            c.last = c.first > last - 3 ? c.first : m_Random.between(c.first, last - 3);
        else if (id > 2 && m_Random.chance(0.25))
            c.last = m_Random.between(c.first, last); // still listed, but no longer ordering
        else
            c.last = last;
        const double f = m_Random.fraction();
        // Squaring the fraction pushes most weights low, within 0.2 to 3.2; f = 0.5 gives 0.95.
        c.weight = 0.2 + f * f * 3.0;
        // Created one to twenty days before their first possible order, and never after today.
        const Stamp created = randomTime(m_Campaigns[size_t(c.first)].start - m_Random.between(1, 20), 9, 20);

        out.row().num(id).textOrNull(stampText(notAfterToday(created)));
        // Unknown customers get null in the active column instead of a flag.
        if (unknown)
            out.null();
        else
            out.flag(!inactive);
        out.num(c.defaultOrder)
            .text(name)
            .text(stnum)
            .text(stname)
            .text(place.locality)
            .text(place.state)
            .text(place.postcode)
            .text(phone1)
            .text(phone2)
            .text(email)
            .text(note)
            .text(c.delNotes)
            .end();
        m_Customers.push_back(c);
    }
}

void Generator::makeSpecials()
{
    const QStringList gifts = Words::giftNames();
    const char* const sections[14] = {"lipsticks and glosses", "eye make-up", "face make-up",
                                      "nail colour", "skin care", "bath and body", "fragrances",
                                      "men's grooming", "hair care", "kids' range", "fashion",
                                      "jewellery", "homewares", "gift sets"};
    const char* const wellBeing[4] = {"vitamins", "nutrition", "fitness gear", "relaxation"};

    const int campaigns = m_Counts.campaigns;
    m_SpecialsOf.assign(size_t(campaigns), {});
    // The representative began keying in specials some years ago; the current
    // campaign always has a couple.
    std::vector<int> campaignOf;
    // The first two go to the current campaign; the rest fall between 40% of the way through (or
    // the current campaign, if earlier) and the newest, which is 72 to 179 for 180 campaigns.
    for (int i = 0; i < m_Counts.specials; ++i)
        campaignOf.push_back(i < 2 ? m_Current : m_Random.between(std::min(m_Current, campaigns * 2 / 5),
                                                                    campaigns - 1));
    // Sorted so that special ids rise with the campaign.
    std::stable_sort(campaignOf.begin(), campaignOf.end());

    Inserter specials(m_Data,
                      "specials (id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,"
                      "priceoption,price,pagestart,pageend,description,shade)",
                      m_Error);
    Inserter items(m_Data, "specialitems (code,listno,prodcode,campaign)", m_Error);
    // The marker that makes new specials follow the start value.
    specials.row().num(kSpecialIdStart).null().null().null().null().null().null().null().null()
        .null().text(QLatin1String(kSpecialMarkerDescription)).null().end();

    for (int i = 0; i < m_Counts.specials; ++i) {
        Special s;
        // Ids follow straight after the marker row's id.
        s.id = kSpecialIdStart + 1 + i;
        s.campaign = campaignOf[size_t(i)];
        const int r = m_Random.between(0, 99);
        // Eighty in a hundred use the standard brochure, fifteen WB and five CL; an empty brochure
        // falls back to the standard one.
        s.brochure = r < 80 ? KC : r < 95 ? WB : CL;
        const Campaign& campaign = m_Campaigns[size_t(s.campaign)];
        // A copy; listOne and listTwo point into it and are used only within this pass of the
        // loop.
        std::vector<CampaignProduct> list = m_Products[size_t(s.campaign)][size_t(s.brochure)];
        if (list.empty()) {
            s.brochure = KC;
            list = m_Products[size_t(s.campaign)][KC];
        }
        const std::vector<MasterProduct>& master = m_Master[s.brochure];

        // The offer covers a two-page spread, sometimes two of them.
        const CampaignProduct anchor = list.empty() ? CampaignProduct{} : m_Random.pick(list);
        // The spread starts on the even page: anchor page 7 gives pages 6 and 7, and page 999
        // gives 998 and 999.
        const int left = anchor.page - anchor.page % 2;
        QString pageStart = QString::number(left);
        QString pageEnd = QString::number(left + 1);
        std::vector<const CampaignProduct*> listOne;
        std::vector<const CampaignProduct*> listTwo;
        bool twoRanges = m_Random.chance(0.15);
        // Drawn on every pass but used only for a second spread, which lies 4 to 12 pages on.
        const int second = left + 2 * m_Random.between(2, 6);
        if (twoRanges) {
            pageStart += QLatin1Char(',') + QString::number(second);
            pageEnd += QLatin1Char(',') + QString::number(second + 1);
        }
        for (const CampaignProduct& p : list) {
            const bool inFirst = p.page >= left && p.page <= left + 1;
            const bool inSecond = twoRanges && p.page >= second && p.page <= second + 1;
            // List one holds at most 40 products from the spread or spreads.
            if ((inFirst || inSecond) && listOne.size() < 40)
                listOne.push_back(&p);
        }
        // 999 cents stands in for the anchor's price when there is none.
        const int anchorCents = anchor.cents > 0 ? anchor.cents : 999;
        const int category = master.empty() ? 0 : master[size_t(anchor.master)].category;
        // The category is clamped to the last name of each table; WB offers use the well-being
        // names.
        const QString section = QLatin1String(s.brochure == WB ? wellBeing[std::min(3, category)]
                                                               : sections[std::min(13, category)]);

        // The rule, kept to the combinations the specials form allows.
        int buyOption = 1, listOption = 1, getOption = 2, priceOption = 1;
        double buyValue = 1, saleValue = 1, price = 0;
        QString description;
        const int kind = m_Random.between(0, 99);
        if (kind < 30) { // buy two, get one free from the same list
            buyValue = 2;
            getOption = 2;
            description = QStringLiteral("Buy 2 get 1 free - ") + section;
            // A line holds the two paid items: an anchor of 1999 cents gives 3998.
            s.lineCents = anchorCents * 2;
        } else if (kind < 55) { // a set at a fixed total
            buyOption = 3;
            buyValue = 2;
            getOption = 3;
            priceOption = 2;
            // 1.6 times the anchor, ending in .99: 1999 gives 3198.4, so 3199 and a price of
            // 31.99.
            price = roundedPrice(anchorCents * 1.6) / 100.0;
            description = QStringLiteral("Any 2 ") + section + QStringLiteral(" for $")
                          + moneyText(qint64(std::llround(price * 100)));
            s.lineCents = int(std::llround(price * 100));
        } else if (kind < 80) { // buy one, get a second half price
            getOption = 1;
            priceOption = 3;
            price = 50;
            description = QStringLiteral("Buy one, get another half price - ") + section;
            // The full item plus a half: 1999 + 999 = 2998.
            s.lineCents = anchorCents + anchorCents / 2;
        } else if (kind < 93) { // two of the same product, dollars off
            buyValue = 2;
            listOption = 3;
            getOption = 3;
            priceOption = 4;
            price = m_Random.between(2, 5);
            description = QStringLiteral("Buy 2 of the same, save $") + QString::number(int(price));
            // Two items less the dollars off, never below 0: 1999 * 2 - 300 = 3698.
            s.lineCents = std::max(0, anchorCents * 2 - int(price) * 100);
        } else { // spend a total over the brochure, get a gift
            buyOption = 2;
            buyValue = 10 * m_Random.between(3, 6);
            listOption = 2;
            getOption = 4;
            description = QStringLiteral("Spend $") + QString::number(int(buyValue))
                          + QStringLiteral(" and get a free ") + m_Random.pick(gifts);
            s.lineCents = 0;
        }
        // Offers on spending across the brochure store no first list; every other offer keeps at
        // least one product.
        if (listOption == 2)
            listOne.clear();
        else if (listOne.empty() && !list.empty())
            listOne.push_back(&list.front());
        // Offers with a second list get one to six draws from the brochure; a product drawn twice
        // is kept once.
        if (getOption == 1) {
            const int n = std::min<int>(m_Random.between(1, 6), static_cast<int>(list.size()));
            for (int k = 0; k < n; ++k) {
                const CampaignProduct* p = &list[size_t(m_Random.index(int(list.size())))];
                if (std::find(listTwo.begin(), listTwo.end(), p) == listTwo.end())
                    listTwo.push_back(p);
            }
        }
        if (buyOption == 3)
            saleValue = 1;

        specials.row()
            .num(s.id)
            .real(buyValue)
            .num(buyOption)
            .num(listOption)
            .real(saleValue)
            .num(getOption)
            .num(priceOption)
            .real(price)
            .text(pageStart)
            .text(pageEnd)
            .text(description)
            .text(m_Random.chance(0.1) ? QStringLiteral("While stocks last") : QString())
            .end();
        // The items of list one and then list two, each carrying the master code and the
        // campaign's id.
        for (int listNo = 1; listNo <= 2; ++listNo)
            for (const CampaignProduct* p : listNo == 1 ? listOne : listTwo)
                items.row().num(s.id).num(listNo).num(master[size_t(p->master)].code).num(campaign.id).end();
        // Records the special's index in m_Specials under its campaign, for makeInvoices.
        m_SpecialsOf[size_t(s.campaign)].push_back(static_cast<int>(m_Specials.size()));
        m_Specials.push_back(s);
    }
}

const CampaignProduct* Generator::pickProduct(int& campaign, int& brochure)
{
    // Small files can leave a brochure, or a whole campaign, without
    // products: fall back to another brochure, then to the nearest campaign.
    const int campaigns = m_Counts.campaigns;
    // Searches outward from the wanted campaign, trying the wanted brochure and then KC, CL, WB,
    // RD at each campaign; campaign and brochure are set to where the product came from, and
    // nullptr means every list is empty.
    for (int distance = 0; distance < campaigns; ++distance) {
        for (int c : {campaign - distance, campaign + distance}) {
            if (c < 0 || c >= campaigns)
                continue;
            for (int b : {brochure, KC, CL, WB, RD}) {
                const std::vector<CampaignProduct>& list = m_Products[size_t(c)][size_t(b)];
                if (!list.empty()) {
                    campaign = c;
                    brochure = b;
                    // Popular products sell most.
                    return &list[size_t(m_Random.skewedIndex(static_cast<int>(list.size())))];
                }
            }
        }
    }
    return nullptr;
}

void Generator::makeInvoices()
{
    // How far an invoice was delivered and paid, which fixes the paid and delivered times on its
    // lines.
    enum State { Open, PaidDelivered, DeliveredUnpaid, PartDeliveredUnpaid, PaidPartDelivered, Untouched };
    const int campaigns = m_Counts.campaigns;

    // The business grew over the years; the current campaign is still taking
    // orders and a few have come in early for the next one.
    std::vector<double> weights;
    for (int c = 0; c < campaigns; ++c) {
        // Weights rise from 0.7 to 1.3 across the campaigns, each varied by 0.85 to 1.15; the
        // current campaign gets 0.6 and the one after it 0.05.
        double w = (0.7 + 0.6 * c / std::max(1, campaigns - 1)) * (0.85 + 0.3 * m_Random.fraction());
        if (c == m_Current)
            w = 0.6;
        else if (c > m_Current)
            w = 0.05;
        weights.push_back(w);
    }
    const std::vector<int> perCampaign = apportion(m_Counts.invoices, weights);

    // Every invoice has a line; the others are spread at random, about six
    // lines an invoice.
    std::vector<int> lineCounts(size_t(m_Counts.invoices), 1);
    // Each extra line goes to a random invoice, so the lines add up to invoiceItems exactly;
    // forScale keeps that count at least equal to the invoices.
    for (int i = m_Counts.invoices; i < m_Counts.invoiceItems; ++i)
        ++lineCounts[size_t(m_Random.index(m_Counts.invoices))];

    Inserter invoices(m_Data,
                      "invoices (id,custid,campaign,ordernumber,orderdate,deliverydue,deliverynotes,"
                      "invprinted,personalorder,stockorder)",
                      m_Error);
    Inserter items(m_Data,
                   "invoiceitems (invid,ordered,brochure,campaign,prodcode,qty,price,ttlprice,"
                   "personalorder,stockorder,paid,delivered,specialid)",
                   m_Error);

    // Ids are given in campaign order and, within a campaign, in order of order date.
    int nextId = 1;
    std::vector<int> eligible;
    std::vector<double> cumulative;
    for (int c = 0; c < campaigns && !failed(); ++c) {
        const Campaign& campaign = m_Campaigns[size_t(c)];

        // The customers who buy in this campaign, the loyal ones more often.
        eligible.clear();
        cumulative.clear();
        double sum = 0;
        // Index 0, the representative, is skipped; cumulative holds the running weight totals for
        // the weighted draw below.
        for (size_t k = 1; k < m_Customers.size(); ++k) {
            const Customer& customer = m_Customers[k];
            if (customer.first <= c && c <= customer.last) {
                sum += customer.weight;
                eligible.push_back(static_cast<int>(k));
                cumulative.push_back(sum);
            }
        }

        std::vector<InvoiceHeader> headers(size_t(perCampaign[size_t(c)]));
        for (InvoiceHeader& h : headers) {
            const int kind = m_Random.between(0, 99);
            // Draws 0 to 2 give personal invoices and 3 to 4 stock orders; when no customer can
            // order, every invoice is personal.
            h.kind = kind < 3 || eligible.empty() ? 1 : kind < 5 ? 2 : 0;
            if (h.kind == 0) {
                const double x = m_Random.fraction() * sum;
                // lower_bound finds the customer whose share of the running total holds x, so each
                // is drawn with chance weight / sum; min keeps the index in range if rounding puts
                // x at the very end.
                const size_t at = std::min(eligible.size() - 1,
                                           size_t(std::lower_bound(cumulative.begin(), cumulative.end(), x)
                                                  - cumulative.begin()));
                h.customer = eligible[at];
                const int preferred = m_Customers[size_t(h.customer)].defaultOrder;
                // Otherwise the other order: 3 - 1 = 2 and 3 - 2 = 1.
                h.order = m_Random.chance(0.85) ? preferred : 3 - preferred;
            } else {
                h.customer = 0;
                h.order = m_Random.chance(0.7) ? 1 : 2;
            }
            // Taken while the order was open, and never after today.
            const qint64 opens = h.order == 1 ? campaign.start - 3 : campaign.orderBy[0] + 1;
            const qint64 closes = std::min(campaign.orderBy[h.order - 1], m_Today);
            const qint64 from = opens <= closes ? opens : closes - 4;
            h.orderDate = randomTime(m_Random.between(int(from), int(closes)));
        }
        std::stable_sort(headers.begin(), headers.end(),
                         [](const InvoiceHeader& a, const InvoiceHeader& b) { return a.orderDate < b.orderDate; });

        for (const InvoiceHeader& h : headers) {
            const int id = nextId++;
            const int lineCount = lineCounts[size_t(id - 1)];
            const bool personal = h.kind == 1;
            const bool stock = h.kind == 2;
            // Files from before the kind flags were kept leave them empty.
            const bool flagsNull = h.kind == 0 && c < campaigns / 3 && m_Random.chance(0.5);
            const qint64 due = campaign.delivery[h.order - 1];

            State state = Open;
            const int roll = m_Random.between(0, 999);
            // Invoices due in the future stay open; those due in the last 21 days split
            // 55/25/10/10 over paid and delivered, delivered unpaid, partly delivered unpaid and
            // untouched; older ones split 97.5/1/1/0.5 over paid and delivered, delivered unpaid,
            // paid part-delivered and untouched.
            if (due > m_Today)
                state = Open;
            else if (due >= m_Today - 21)
                state = roll < 550 ? PaidDelivered : roll < 800 ? DeliveredUnpaid
                        : roll < 900 ? PartDeliveredUnpaid : Untouched;
            else
                state = roll < 975 ? PaidDelivered : roll < 985 ? DeliveredUnpaid
                        : roll < 995 ? PaidPartDelivered : Untouched;

            // Delivered 0 to 4 days after the due date, between 9:00 and 19:59, never after today
            // and at least an hour after the order.
            const Stamp deliveredAt = std::max(
                h.orderDate + 3600,
                notAfterToday(randomTime(std::min(due + m_Random.between(0, 4), m_Today), 9, 19)));
            Stamp paidAt = kNoStamp;
            if (state == PaidDelivered || state == PaidPartDelivered) {
                // Six in ten are paid on delivery, the rest up to ten days later, never before
                // delivery.
                paidAt = m_Random.chance(0.6)
                             ? deliveredAt
                             : notAfterToday(randomTime(dayOf(deliveredAt) + m_Random.between(0, 10), 9, 20));
                paidAt = std::max(paidAt, deliveredAt);
            }
            const bool partial = state == PartDeliveredUnpaid || state == PaidPartDelivered;
            const bool allDelivered = state == PaidDelivered || state == DeliveredUnpaid;

            Stamp printed = kNoStamp;
            // Half of open invoices and 92% of the others are printed, ten minutes to two days
            // after the order.
            if (m_Random.chance(state == Open ? 0.5 : 0.92))
                printed = notAfterToday(h.orderDate + m_Random.between(600, int(kDay) * 2));

            const Customer& customer = m_Customers[size_t(h.customer)];
            invoices.row()
                .num(id)
                .num(h.customer + 1)
                .num(campaign.id)
                .num(h.order)
                .textOrNull(stampText(h.orderDate))
                .text(dateText(due))
                .text(h.kind == 0 ? customer.delNotes : QString())
                .textOrNull(stampText(printed));
            if (flagsNull)
                invoices.null().null();
            else
                invoices.flag(personal).flag(stock);
            invoices.end();

            // Part deliveries leave some lines out, but not all of them.
            std::vector<bool> delivered(size_t(lineCount), allDelivered);
            // Each line of a part delivery has an even chance of being delivered, then at least
            // one line is forced each way; a part delivery with a single line is left undelivered.
            if (partial && lineCount > 1) {
                int count = 0;
                for (int i = 0; i < lineCount; ++i)
                    count += (delivered[size_t(i)] = m_Random.chance(0.5)) ? 1 : 0;
                if (count == 0)
                    delivered[0] = true;
                else if (count == lineCount)
                    delivered[size_t(lineCount - 1)] = false;
            }

            // Kept in cents; it starts at the service charge and adds each line's total.
            qint64 total = kServiceChargeCents;
            for (int line = 0; line < lineCount; ++line) {
                // Twelve lines in a hundred come from the previous campaign's brochure.
                int source = c > 0 && m_Random.chance(0.12) ? c - 1 : c;
                int brochure = KC;
                int prodcode = 0;
                int qty = 1;
                qint64 cents = 0;
                int specialId = 0;
                const std::vector<int>& specials = m_SpecialsOf[size_t(source)];
                // Three lines in a hundred, where the campaign has specials, are a special: the
                // prodcode is the special's id, the price its lineCents, and the quantity 1.
                if (!specials.empty() && m_Random.chance(0.03)) {
                    const Special& special = m_Specials[size_t(m_Random.pick(specials))];
                    brochure = special.brochure;
                    prodcode = special.id;
                    specialId = special.id;
                    cents = special.lineCents;
                } else {
                    const int r = m_Random.between(0, 99);
                    if (h.kind == 0)
                        brochure = r < 70 ? KC : r < 84 ? WB : r < 98 ? CL : RD;
                    else
                        brochure = r < 40 ? KC : r < 50 ? WB : r < 60 ? CL : RD;
                    // pickProduct may move source and brochure to where it found a product; when
                    // it finds none the line is left out, so an invoice can have fewer lines than
                    // lineCounts gave it.
                    const CampaignProduct* product = pickProduct(source, brochure);
                    if (!product)
                        continue;
                    prodcode = m_Master[brochure][size_t(product->master)].code;
                    cents = product->cents;
                    const int q = m_Random.between(0, 99);
                    // Stock orders take two to six of a product; customers mostly take one.
                    qty = stock ? m_Random.between(2, 6)
                                : q < 80 ? 1 : q < 93 ? 2 : q < 98 ? 3 : m_Random.between(4, 6);
                }
                qint64 lineTotal = cents * qty;
                if (m_Random.chance(0.02))
                    lineTotal = lineTotal * 9 / 10; // a discount given by the representative
                total += lineTotal;

                Stamp ordered = h.orderDate;
                // One line in twenty is added one or two days after the order, only while that
                // order is still open and not after today.
                if (m_Random.chance(0.05)) {
                    const Stamp later = h.orderDate + m_Random.between(1, 2) * kDay;
                    if (dayOf(later) <= std::min(m_Today, campaign.orderBy[h.order - 1]))
                        ordered = later;
                }
                items.row()
                    .num(id)
                    .textOrNull(stampText(ordered))
                    .text(QLatin1String(kBrochureCodes[brochure]))
                    .num(m_Campaigns[size_t(source)].id)
                    .num(prodcode)
                    .num(qty)
                    .real(inDollars(cents))
                    .real(inDollars(lineTotal));
                if (flagsNull)
                    items.null().null();
                else
                    items.flag(personal).flag(stock);
                // Every line carries the invoice's paid time; only delivered lines carry the
                // delivery time.
                items.textOrNull(stampText(paidAt)).textOrNull(stampText(delivered[size_t(line)] ? deliveredAt : kNoStamp));
                if (specialId)
                    items.num(specialId);
                else
                    items.null();
                items.end();
            }
            m_Plans.push_back({id, total, h.orderDate, paidAt});
        }
    }
}

void Generator::makePayments()
{
    // Every invoice paid in full has its final payment (the balance, as
    // "Pay in Full" records it); the other payments are part payments, on
    // invoices that were later paid off or are still owing.
    const int invoices = static_cast<int>(m_Plans.size());
    // No invoices means no payments.
    if (invoices == 0)
        return;
    std::vector<int> paidPool, owingPool;
    int paidCount = 0;
    for (int i = 0; i < invoices; ++i) {
        const PaymentPlan& plan = m_Plans[size_t(i)];
        if (plan.paidAt != kNoStamp) {
            ++paidCount;
            // Only invoices of at least ten dollars that are paid in full take part payments.
            if (plan.totalCents >= 1000)
                paidPool.push_back(i);
        } else {
            owingPool.push_back(i);
        }
    }
    std::vector<int> parts(size_t(invoices), 0);
    // Each invoice paid in full has its final payment, so only the rest of the count is handed
    // out; six in ten go to paid invoices when both pools have some.
    for (int extra = std::max(0, m_Counts.payments - paidCount); extra > 0; --extra) {
        const std::vector<int>* pool = nullptr;
        if (!paidPool.empty() && (owingPool.empty() || m_Random.chance(0.6)))
            pool = &paidPool;
        else if (!owingPool.empty())
            pool = &owingPool;
        int chosen = 0;
        // Up to ten tries for an invoice with fewer than three part payments; after that the last
        // pick takes one more anyway. With both pools empty any invoice may be chosen.
        for (int attempt = 0; attempt < 10; ++attempt) {
            chosen = pool ? m_Random.pick(*pool) : m_Random.index(invoices);
            if (parts[size_t(chosen)] < 3)
                break;
        }
        ++parts[size_t(chosen)];
    }

    std::vector<Payment> payments;
    payments.reserve(size_t(m_Counts.payments));
    // Unpaid invoices take their payments up to 21:00 today.
    const Stamp endOfToday = stampOf(m_Today, 21 * 3600);
    for (int i = 0; i < invoices; ++i) {
        const PaymentPlan& plan = m_Plans[size_t(i)];
        qint64 remaining = plan.totalCents;
        const Stamp from = plan.orderDate;
        const Stamp until = std::max(from, plan.paidAt != kNoStamp ? plan.paidAt : endOfToday);
        std::vector<Stamp> times;
        for (int k = 0; k < parts[size_t(i)]; ++k) {
            // Money comes in during the day.
            const Stamp at = randomTime(m_Random.between(int(dayOf(from)), int(dayOf(until))), 9, 20);
            // Clamping keeps each payment between the order and the final payment, or the end of
            // today.
            times.push_back(std::clamp(at, from, until));
        }
        std::sort(times.begin(), times.end());
        for (Stamp at : times) {
            qint64 amount;
            // From twenty dollars up, a payment takes 30 to 60% of what is owed, rounded down to
            // five dollars but at least five; for 3000 cents and a fraction of 0.5 that is 1350,
            // so 1000. Below twenty dollars it takes half.
            if (remaining >= 2000)
                amount = std::max<qint64>(500, qint64(remaining * (0.3 + 0.3 * m_Random.fraction())) / 500 * 500);
            else
                amount = remaining / 2;
            remaining -= amount;
            payments.push_back({at, plan.invoice, amount});
        }
        if (plan.paidAt != kNoStamp)
            payments.push_back({plan.paidAt, plan.invoice, remaining});
    }
    // Payments are numbered in the order they came in.
    std::stable_sort(payments.begin(), payments.end(), [](const Payment& a, const Payment& b) {
        return a.received != b.received ? a.received < b.received : a.invoice < b.invoice;
    });
    Inserter out(m_Data, "payments (invid,rcvd,credit)", m_Error);
    for (const Payment& p : payments)
        out.row().num(p.invoice).textOrNull(stampText(p.received)).real(inDollars(p.cents)).end();
}

void Generator::makeMaildrops()
{
    const int total = m_Counts.maildrops;
    const QStringList streets = Words::streetNames();
    const QStringList streetTypes = Words::streetTypes();
    const QStringList otherStatuses = Words::addressStatuses();
    const QString noJunkMail = QStringLiteral("No Junk Mail");

    // Areas are numbered by the brand; each holds a few hundred houses along
    // streets of their own.
    const int areaCount = std::max(1, static_cast<int>(std::lround(total / 375.0)));
    std::vector<int> areaNumbers;
    // Distinct area numbers from 101 to 399 are drawn until there are areaCount of them, then
    // sorted.
    while (static_cast<int>(areaNumbers.size()) < areaCount) {
        const int n = m_Random.between(101, 399);
        if (std::find(areaNumbers.begin(), areaNumbers.end(), n) == areaNumbers.end())
            areaNumbers.push_back(n);
    }
    std::sort(areaNumbers.begin(), areaNumbers.end());
    // Equal weights split the addresses evenly, 375 an area for 3000 and 8.
    const std::vector<int> perArea = apportion(total, std::vector<double>(size_t(areaCount), 1.0));

    struct Address
    {
        int area;
        QString stnum, stname, status;
    };
    std::vector<Address> addresses;
    std::vector<int> areaStart;
    QSet<QString> usedStreets;
    for (int a = 0; a < areaCount; ++a) {
        areaStart.push_back(static_cast<int>(addresses.size()));
        int left = perArea[size_t(a)];
        while (left > 0) {
            QString street;
            // Up to twenty tries for a street not used yet; the last name drawn is taken even if
            // used.
            for (int attempt = 0; attempt < 20; ++attempt) {
                street = m_Random.pick(streets) + QLatin1Char(' ') + m_Random.pick(streetTypes);
                if (!usedStreets.contains(street))
                    break;
            }
            usedStreets.insert(street);
            // Each street takes a run of 8 to 45 houses along one side, numbered first, first + 2,
            // and so on.
            const int run = std::min(left, m_Random.between(8, 45));
            const int first = m_Random.between(1, 2);
            for (int j = 0; j < run; ++j) {
                const int number = first + 2 * j;
                QString stnum = QString::number(number);
                const int variant = m_Random.between(0, 99);
                // Six numbers in a hundred become units and three get an A.
                if (variant < 6)
                    stnum = QString::number(m_Random.between(1, 6)) + QLatin1Char('/') + stnum;
                else if (variant < 9)
                    stnum += QLatin1Char('A');
                // Out of 1000: 50 refuse junk mail, 80 have no interest, 30 show interest, 30 are
                // customers and 10 get another status; the rest have an empty status.
                const int s = m_Random.between(0, 999);
                QString status;
                if (s < 50)
                    status = noJunkMail;
                else if (s < 130)
                    status = QStringLiteral("No Interest");
                else if (s < 160)
                    status = QStringLiteral("Interest");
                else if (s < 190)
                    status = QStringLiteral("Customer");
                else if (s < 200)
                    status = m_Random.pick(otherStatuses);
                addresses.push_back({a, stnum, street, status});
            }
            left -= run;
        }
    }
    // A closing entry, so areaStart[a + 1] ends area a for the last area too.
    areaStart.push_back(static_cast<int>(addresses.size()));

    {
        // The braces end this Inserter before the history Inserter is made.
        Inserter out(m_Data, "maildrops (id,area,stnum,stname,status)", m_Error);
        for (size_t i = 0; i < addresses.size(); ++i) {
            const Address& a = addresses[i];
            out.row()
                .num(qint64(i) + 1)
                .text(QString::number(areaNumbers[size_t(a.area)]))
                .text(a.stnum)
                .text(a.stname)
                .textOrNull(a.status)
                .end();
        }
    }

    // Drops, newest campaign first, area by area; most areas get the
    // brochure every campaign and houses that refuse junk mail are skipped.
    // A second sweep fills up to the wanted number where the first fell short.
    const int target = m_Counts.maildropHistory;
    // Only campaigns up to the current one get drops; used marks each address and campaign pair
    // already dropped.
    const int usable = m_Current + 1;
    std::vector<char> used(size_t(total) * size_t(usable), 0);
    struct Drop
    {
        int campaign;
        qint64 day;
        int address;
    };
    std::vector<Drop> drops;
    drops.reserve(size_t(target));
    // The first pass drops 90% of areas in the current campaign and 75% in older ones, skipping
    // houses that refuse junk mail; the second takes any pair left. forScale keeps the target at
    // most addresses times usable campaigns, so the second pass can reach it.
    for (int pass = 0; pass < 2 && static_cast<int>(drops.size()) < target; ++pass) {
        for (int c = m_Current; c >= 0 && static_cast<int>(drops.size()) < target; --c) {
            std::vector<int> order(static_cast<size_t>(areaCount));
            std::iota(order.begin(), order.end(), 0);
            m_Random.shuffle(order);
            for (int a : order) {
                if (pass == 0 && !m_Random.chance(c == m_Current ? 0.9 : 0.75))
                    continue;
                const qint64 firstDay = m_Campaigns[size_t(c)].start + m_Random.between(0, 5);
                for (int i = areaStart[size_t(a)]; i < areaStart[size_t(a) + 1]; ++i) {
                    if (static_cast<int>(drops.size()) >= target)
                        break;
                    char& done = used[size_t(i) * size_t(usable) + size_t(c)];
                    if (done || (pass == 0 && addresses[size_t(i)].status == noJunkMail))
                        continue;
                    done = 1;
                    // A large area takes more than one afternoon.
                    const qint64 day = std::min(m_Today, firstDay + (i - areaStart[size_t(a)]) / 150);
                    drops.push_back({c, day, i});
                }
            }
        }
    }
    // Sorted by campaign index, then day, then address, before writing.
    std::stable_sort(drops.begin(), drops.end(), [](const Drop& a, const Drop& b) {
        if (a.campaign != b.campaign)
            return a.campaign < b.campaign;
        return a.day != b.day ? a.day < b.day : a.address < b.address;
    });
    Inserter out(m_Data, "maildrophistory (mdid,cid,campaign,dropdate,colldate,withorder)", m_Error);
    for (const Drop& d : drops) {
        const QString& status = addresses[size_t(d.address)].status;
        // Collected three to six days after the drop; the collection is missing when that day is
        // after today, and for 6 drops in 100 anyway.
        const qint64 collected = d.day + m_Random.between(3, 6);
        const bool wasCollected = collected <= m_Today && !m_Random.chance(0.06);
        // Recorded customers order most often, then interested houses, then the rest.
        const double orderChance = status == QLatin1String("Customer") ? 0.25
                                   : status == QLatin1String("Interest") ? 0.1 : 0.03;
        // The cid column is always null.
        out.row().num(d.address + 1).null().num(m_Campaigns[size_t(d.campaign)].id).text(dateText(d.day));
        if (wasCollected) {
            out.text(dateText(collected));
            if (m_Random.chance(orderChance))
                out.text(QStringLiteral("true"));
            else
                out.null();
        } else {
            out.null().null();
        }
        out.end();
    }
}

bool Generator::run(QString* error)
{
    // A table whose count fails also counts as holding data.
    for (const char* table : {"campaigns", "customers", "invoices", "products", "maildrops", "postcodes"}) {
        if (count(table) != 0) {
            if (error)
                *error = QStringLiteral("The data file already holds data; only a new data file can be filled.");
            return false;
        }
    }
    // A large page cache keeps the indexes in memory while millions of
    // index entries go in.
    m_Data.SQLExecute(QStringLiteral("pragma cache_size=-131072"));
    // Everything below is one transaction, so the file gets either all of it or none.
    m_Data.Begin();

    // The sold-quantities table and the customers' products are filled once
    // at the end rather than by their triggers line by line.
    for (const QString& sql : SoldSummary::RemoveStatements() + CustomerProducts::RemoveStatements())
        exec(sql);

    // Filling the tables first and building the indexes afterwards is faster
    // than keeping them up to date row by row. They are rebuilt from the
    // schema's own definitions, in the same transaction.
    QStringList indexes;
    // Indexes that SQLite makes itself have a null sql and cannot be dropped, so only indexes the
    // schema defines are dropped and recreated.
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select name,sql from sqlite_master where type='index' and sql is not null"));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        indexes << rs.text(1);
        QString name = rs.text(0);
        // Quotes in the name are doubled for the quoted identifier.
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        exec(QStringLiteral("drop index \"") + name + QLatin1Char('"'));
    }

    // In this order: each step uses what the ones before it made.
    using Step = void (Generator::*)();
    for (Step step : {&Generator::makeCalendar, &Generator::writeOptions, &Generator::makePostcodes,
                      &Generator::makeCatalogue, &Generator::makeCampaignProducts,
                      &Generator::makeCustomers, &Generator::makeSpecials, &Generator::makeInvoices,
                      &Generator::makePayments, &Generator::makeMaildrops}) {
        if (failed())
            break;
        (this->*step)();
    }
    // exec skips these after any failure, leaving the rollback to undo the drops.
    for (const QString& sql : indexes)
        exec(sql);
    // Built once from the complete lines, in the same transaction.
    for (const QString& sql : SoldSummary::BuildStatements() + CustomerProducts::BuildStatements())
        exec(sql);

    if (failed()) {
        m_Data.Rollback();
        if (error)
            *error = m_Error;
        return false;
    }
    m_Data.Commit();
    // A failed commit is reported with its own message and the transaction rolled back.
    if (m_Data.Error()) {
        if (error)
            *error = m_Data.ErrorMessage();
        m_Data.Rollback();
        return false;
    }
    return true;
}

} // namespace

// At scale 0.01: 18 campaigns (raised from 2), 20 customers, 360 invoices, 2160 lines, 400
// payments, 2700 products, 2 specials, 30 addresses, 500 drops (under the cap of 30 * 17) and 170
// postcodes.
Counts Counts::forScale(double scale)
{
    Counts c;
    // At least a year of campaigns, which keeps the current campaign at index 16 or later.
    c.campaigns = scaled(kCampaigns, scale, kCampaignsPerYear);
    // At least the representative and one customer.
    c.customers = scaled(kCustomers, scale, 2);
    c.invoices = scaled(kInvoices, scale);
    c.invoiceItems = std::max(c.invoices, scaled(kInvoiceItems, scale));
    c.payments = std::max(c.invoices, scaled(kPayments, scale));
    c.products = scaled(kProducts, scale);
    c.specials = scaled(kSpecials, scale);
    c.maildrops = scaled(kMaildrops, scale);
    // No more drops than address and campaign pairs, counting the campaigns up to the current one.
    c.maildropHistory = std::min(scaled(kMaildropHistory, scale), c.maildrops * (c.campaigns - 1));
    c.postcodes = scaled(kPostcodes, scale);
    return c;
}

bool fillDataSource(ZRDataSource& data, const Options& options, QString* error)
{
    Generator generator(data, options);
    return generator.run(error);
}

bool generateDataFile(const QString& path, const Options& options, bool overwrite, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // The negated test also turns away NaN.
    if (!(options.scale > 0))
        return fail(QStringLiteral("The scale must be greater than 0."));
    const QFileInfo info(path);
    if (info.exists() && !overwrite)
        return fail(QStringLiteral("The file %1 already exists.").arg(QDir::toNativeSeparators(path)));
    // Only the file is made, never its folder.
    if (!info.absoluteDir().exists())
        return fail(QStringLiteral("The folder %1 does not exist.")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));

    // Written beside the target and renamed when complete, so an existing
    // file is only replaced by a finished one.
    const QString target = info.absoluteFilePath();
    const QString partial = target + QStringLiteral(".partial");
    // Leftovers from an earlier run, including SQLite's journal beside it, are removed so the side
    // file starts new.
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));

    bool filled = false;
    QString message;
    if (std::unique_ptr<ZRDataSource> data = DataFile::Open(partial, EncryptionKeys::DataFileKey(), &message)) {
        filled = fillDataSource(*data, options, &message);
        // Closed before the rename, whether the filling worked or not.
        data->Close();
    } else {
        message = QStringLiteral("The data file %1 could not be created.").arg(QDir::toNativeSeparators(partial))
                  + (message.isEmpty() ? QString() : QLatin1Char(' ') + message);
    }
    if (!filled) {
        QFile::remove(partial);
        return fail(message);
    }
    // The old file is removed before the rename; if the rename then fails, neither file remains at
    // the target path.
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(partial);
        return fail(QStringLiteral("The file %1 could not be replaced.").arg(QDir::toNativeSeparators(target)));
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return fail(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(target)));
    }
    return true;
}

bool generateServerDatabase(const ServerConnection& connection, const Options& options, QString* error,
                            double* copySeconds)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // Connecting first means a bad connection fails before any time is spent generating.
    ServerDatabase::Connection server = ServerDatabase::Connect(connection);
    if (!server.source)
        return fail(server.needsPassword ? QStringLiteral("The server asks for a password: give it in PGPASSWORD "
                                                          "or the password file (~/.pgpass).")
                                         : server.error);
    // The folder and the generated file in it are removed when this function returns.
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("No temporary folder could be made: %1").arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("generated.kdf"));
    QString message;
    if (!generateDataFile(path, options, false, &message))
        return fail(message);
    // Opened again with the same key, to copy the finished file to the server.
    std::unique_ptr<ZRDataSource> file = DataFile::Open(path, EncryptionKeys::DataFileKey(), &message);
    if (!file)
        return fail(message);
    // Times the copy alone, which the command line reports apart from the whole run.
    QElapsedTimer timer;
    timer.start();
    if (!DataCopy::FileToServer(*file, *server.source, {}, &message))
        return fail(message);
    if (copySeconds)
        *copySeconds = timer.elapsed() / 1000.0;
    return true;
}

} // namespace KovoGenerator
