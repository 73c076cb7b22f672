/*
 * Moves a brochure's products, and with the standard catalogue its specials and their items,
 * between the data source and an encrypted exchange file. Export builds one copy per table from
 * the chosen campaigns and brochure and runs each against the attached file, as a single
 * insert-select when the file shares the data's connection or row by row otherwise. Import first
 * reads and checks every product, special and item of the file, refusing the whole file at the
 * first unsound row, and only then writes: products are inserted or updated by key, and each
 * special of the file is rewritten with exactly the file's items. One Counter spans both writing
 * steps so progress runs over all rows once. Preview lists the file's campaigns under the same
 * size and version checks as the import.
 */
#include "products/BrochureExchange.h"

#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/SqlBatchInsert.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "products/ProductInput.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <limits>

using ExchangeFile::Result;

namespace {

// Rows sent per insert statement by each SqlBatchInsert.
constexpr int kRowsPerStatement = 100;
// Lowest id a special may have; isSpecialID accepts 1000000 up to the largest 32-bit int.
constexpr qint64 kFirstSpecialID = 1000000;

// Counts the rows of a run against one maximum.
struct Counter
{
    // Held by reference, so the callback must outlive the Counter; with an empty callback it only
    // counts.
    const ExchangeFile::Progress& progress;
    // Set once to the total of products, specials and items, so both writing steps report one run
    // from 1 to maximum.
    int maximum = 0;
    int done = 0;
    void step()
    {
        ++done;
        if (progress)
            progress(done, maximum);
    }
};

// Comma-joined ids for an SQL in list, e.g. {3, 5} gives "3,5"; no ids give an empty string.
QString idList(const QList<int>& ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// --- Export

// One table of the file: the rows of select, read from the data source and
// written to the table's columns in the same order.
struct ExportCopy
{
    QString table;
    QString columns;
    QString select;
};

QList<ExportCopy> exportCopies(const QList<int>& campaigns, const QString& brochure)
{
    const QString list = idList(campaigns);
    // Without campaigns there is no copy at all, so no table of the file is filled.
    if (list.isEmpty())
        return {};
    // The order the files have always had.
    QString products = QStringLiteral("select prodcode,brochure,campaign,page,description,shade,price "
                                      "from products where campaign in (")
                       + list + QLatin1Char(')');
    // The brochure narrows only the products; specials are copied for all brochures or KC alone,
    // and then chosen by the campaigns of their items.
    if (!brochure.isEmpty())
        products += QStringLiteral(" and brochure='") + ZRDataSource::EscapeString(brochure) + QLatin1Char('\'');
    products += QStringLiteral(" order by campaign,lower(description),lower(shade)");
    QList<ExportCopy> copies{
        {QStringLiteral("productsexport"), QStringLiteral("prodcode,brochure,campaign,page,description,shade,price"),
         products}};
    // Specials are offers of the standard catalogue: one row per special and
    // item, as files have always held them.
    if (brochure.isEmpty() || brochure == QLatin1String("KC"))
        copies << ExportCopy{QStringLiteral("specialsexport"),
                             QStringLiteral("id,buyvalue,buyoption,listoneoption,salevalue,salelistoption,"
                                            "priceoption,price,pagestart,pageend,description,shade"),
                             QStringLiteral("select s.id,s.buyvalue,s.buyoption,s.listoneoption,s.salevalue,"
                                            "s.salelistoption,s.priceoption,s.price,s.pagestart,s.pageend,"
                                            "s.description,s.shade from specials s inner join specialitems si "
                                            "on si.code=s.id where si.campaign in (")
                                 + list + QStringLiteral(") order by 1")}
               << ExportCopy{QStringLiteral("specialitemsexport"), QStringLiteral("id,code,listno,prodcode,campaign,price"),
                             QStringLiteral("select id,code,listno,prodcode,campaign,price from specialitems "
                                            "where campaign in (")
                                 + list + QStringLiteral(") order by 2,1")};
    // For brochure WB that is the products table alone; for all brochures or KC, products,
    // specials and special items in that order.
    return copies;
}

// The copy as one statement, run with the file attached to the data file.
QString copyStatement(const ExportCopy& copy)
{
    // Copies straight into the attached file's table, so the select must list its values in the
    // order of columns.
    return QStringLiteral("insert into %1.%2 (%3) ").arg(ExchangeFile::kAlias, copy.table, copy.columns) + copy.select;
}

// On a data file the engine copies value for value in one statement (null
// stays null), the fast way; beside a server the rows are read from it and
// written to the file's own connection.
bool copyToFile(ExchangeFile::Attachment& attached, const ExportCopy& copy)
{
    ZRDataSource& file = attached.file();
    // The fast path: one statement inside the engine, no rows pass through this code.
    if (attached.sharesConnection()) {
        file.SQLExecute(copyStatement(copy));
        return !file.Error();
    }
    ZRDataSource& data = attached.data();
    RecordSet rs = data.SQLSelect(copy.select);
    // A failure here stops the export, since ExportFile gives up on the first copy that returns
    // false.
    if (!rs || data.Error())
        return false;
    QString error;
    SqlBatchInsert insert(file, QStringLiteral("%1.%2 (%3)").arg(ExchangeFile::kAlias, copy.table, copy.columns),
                          error, kRowsPerStatement);
    // Each column of the select is written in turn, so select and columns must have the same
    // count; the loop stops once the batch has failed.
    for (; !rs.atEnd() && !insert.failed(); rs.moveNext()) {
        insert.row();
        for (int column = 0; column < rs.columnCount(); ++column)
            ExchangeFile::CopyValue(insert, rs.value(column));
        insert.end();
    }
    // Sends the last partial batch; failed then covers every statement sent.
    insert.flush();
    return !insert.failed();
}

// --- Import: reading and checking

struct ProductRow
{
    // One checked product of the file; the brochure is already trimmed and in capitals, the page
    // an integer or null.
    qint64 prodcode;
    qint64 campaign;
    QString brochure;
    QVariant page;
    QVariant description;
    QVariant shade;
    QVariant price;
};

struct SpecialRow
{
    // The id, with its eleven other values in the order of the columns list in
    // ImportDatav2Specials.
    qint64 id;
    QVector<QVariant> values; // buyvalue .. shade, in column order
};

struct ItemRow
{
    // code is the id of the special the item belongs to; listno is 1 or 2.
    qint64 code;
    qint64 listno;
    qint64 prodcode;
    qint64 campaign;
    QVariant price;
};

QVariant integerOrNull(const QVariant& value, bool* ok)
{
    // Null passes through without touching ok; any other value must be an integer, or ok is
    // cleared and null returned. ok is only ever cleared, so several calls can share one flag.
    if (value.isNull())
        return {};
    const std::optional<qint64> number = ExchangeFile::Integer(value);
    *ok = *ok && number.has_value();
    return number ? QVariant(*number) : QVariant();
}

// Why a product row of the file is refused, in the words of the product
// entry form's rules; empty when the row is sound.
QString productRowFault(qint64 rowNumber, const QVariant& prodcode, const QVariant& campaign,
                        const QVariant& brochure, const QVariant& page, const QVariant& price)
{
    const std::optional<qint64> code = ExchangeFile::Integer(prodcode);
    const std::optional<qint64> id = ExchangeFile::Integer(campaign);
    QString fault;
    // The checks run in this order and only the first that fails is reported.
    if (!code || !ExchangeFile::IsProductCode(*code))
        fault = QStringLiteral("the product code is not a number from 1 to 999999");
    else if (!id || !ExchangeFile::IsCampaignID(*id))
        fault = QStringLiteral("the campaign is not a campaign");
    else if (brochure.typeId() != QMetaType::QString || !ProductInput::Brochure(brochure.toString()))
        fault = QStringLiteral("the brochure \"%1\" is not one of KC, WB, CL, RD").arg(brochure.toString());
    else if (!page.isNull()
             && (!ExchangeFile::Integer(page) || !ProductInput::Page(QString::number(*ExchangeFile::Integer(page)))))
        fault = QStringLiteral("the page %1 is not a page number from 0 to 99999").arg(page.toString());
    else if (!ExchangeFile::IsNumberOrNull(price))
        fault = QStringLiteral("the price is not a number");
    else if (!price.isNull() && price.toDouble() < 0)
        fault = QStringLiteral("the price %1 is below zero").arg(price.toDouble());
    // A sound row yields an empty string, which readProducts takes as passing.
    if (fault.isEmpty())
        return {};
    QString where = QStringLiteral("Row %1").arg(rowNumber);
    // The product and campaign are named only when both read as numbers, e.g. "Row 12 (product
    // 1234 of campaign ...): the price is not a number.", with the campaign as FormatCampaignID
    // writes it.
    if (code && id)
        where += QStringLiteral(" (product %1 of campaign %2)")
                     .arg(*code)
                     .arg(kovoCommonSQL::FormatCampaignID(int(*id), 0));
    return where + QStringLiteral(": ") + fault + QLatin1Char('.');
}

// The file's products, checked one by one; false when the table is missing
// or a row is not sound (fault then says which and why).
bool readProducts(ZRDataSource& data, QList<ProductRow>* rows, QString* fault)
{
    // Read in the export's order; rowid supplies the row number of a fault.
    RecordSet rs = data.SQLSelect(QStringLiteral("select prodcode,campaign,brochure,page,description,shade,price,"
                                                 "rowid from productsexport order by campaign,"
                                                 "lower(description),lower(shade)"));
    if (!rs || data.Error())
        return false;
    for (; !rs.atEnd(); rs.moveNext()) {
        *fault = productRowFault(rs.integer(7), rs.value(0), rs.value(1), rs.value(2), rs.value(3), rs.value(6));
        // A fault from productRowFault, a page that is not an integer, or a description or shade
        // that is not text refuses the whole file; fault keeps the last row's text.
        bool ok = fault->isEmpty();
        const QVariant page = integerOrNull(rs.value(3), &ok);
        ok = ok && ExchangeFile::IsTextOrNull(rs.value(4)) && ExchangeFile::IsTextOrNull(rs.value(5));
        if (!ok)
            return false;
        // Stored as the entry form stores a brochure code: in capitals.
        rows->append({*ExchangeFile::Integer(rs.value(0)), *ExchangeFile::Integer(rs.value(1)),
                      rs.value(2).toString().trimmed().toUpper(), page, rs.value(4), rs.value(5), rs.value(6)});
    }
    return true;
}

// "17 products of brochure 2026-17 imported", with the specials.
QString importedSummary(const QList<ProductRow>& products, int specials)
{
    // The QMap keeps campaigns in ascending order, so the summary lists them that way.
    QMap<qint64, int> perCampaign;
    for (const ProductRow& row : products)
        ++perCampaign[row.campaign];
    QStringList campaigns;
    for (auto it = perCampaign.cbegin(); it != perCampaign.cend(); ++it)
        campaigns << kovoCommonSQL::FormatCampaignID(int(it.key()), 0);
    // e.g. 17 products of one campaign and 2 specials give "17 products of brochure <campaign> and
    // 2 specials imported."; %L1 groups digits as the locale does.
    QString text = products.size() == 1 ? QStringLiteral("1 product") : QStringLiteral("%L1 products").arg(products.size());
    if (!campaigns.isEmpty())
        text += (campaigns.size() == 1 ? QStringLiteral(" of brochure ") : QStringLiteral(" of brochures "))
                + campaigns.join(QStringLiteral(", "));
    if (specials > 0)
        text += specials == 1 ? QStringLiteral(" and 1 special") : QStringLiteral(" and %L1 specials").arg(specials);
    return text + QStringLiteral(" imported.");
}

bool isSpecialID(const std::optional<qint64>& id)
{
    // A missing id is never a special id.
    return id && *id >= kFirstSpecialID && *id <= std::numeric_limits<qint32>::max();
}

// The file's specials by id (their repeated rows are alike) and items.
bool readSpecials(ZRDataSource& data, QMap<qint64, SpecialRow>* specials, QList<ItemRow>* items)
{
    // One row per special and item, as exported, so a special can appear several times.
    RecordSet rs = data.SQLSelect(QStringLiteral("select id,buyvalue,buyoption,listoneoption,salevalue,"
                                                 "salelistoption,priceoption,price,pagestart,pageend,"
                                                 "description,shade from specialsexport"));
    if (!rs || data.Error())
        return false;
    for (; !rs.atEnd(); rs.moveNext()) {
        const std::optional<qint64> id = ExchangeFile::Integer(rs.value(0));
        bool ok = isSpecialID(id);
        // A missing id is stored as 0, but ok is already false and the row is refused.
        SpecialRow row{id.value_or(0), {}};
        row.values << rs.value(1) << integerOrNull(rs.value(2), &ok) << integerOrNull(rs.value(3), &ok)
                   << rs.value(4) << integerOrNull(rs.value(5), &ok) << integerOrNull(rs.value(6), &ok)
                   << rs.value(7);
        ok = ok && ExchangeFile::IsNumberOrNull(rs.value(1)) && ExchangeFile::IsNumberOrNull(rs.value(4))
             && ExchangeFile::IsNumberOrNull(rs.value(7));
        for (int column = 8; column <= 11; ++column) {
            ok = ok && ExchangeFile::IsTextOrNull(rs.value(column));
            row.values << rs.value(column);
        }
        if (!ok)
            return false;
        // A repeated special replaces the earlier copy under the same id.
        specials->insert(row.id, row);
    }

    rs = data.SQLSelect(QStringLiteral("select code,listno,prodcode,campaign,price from specialitemsexport"));
    if (!rs || data.Error())
        return false;
    for (; !rs.atEnd(); rs.moveNext()) {
        const std::optional<qint64> code = ExchangeFile::Integer(rs.value(0));
        const std::optional<qint64> listno = ExchangeFile::Integer(rs.value(1));
        const std::optional<qint64> prodcode = ExchangeFile::Integer(rs.value(2));
        const std::optional<qint64> campaign = ExchangeFile::Integer(rs.value(3));
        // An item belongs to a special of the file, whose items it replaces.
        if (!isSpecialID(code) || !specials->contains(*code) || !listno || (*listno != 1 && *listno != 2)
            || !prodcode || !ExchangeFile::IsProductCode(*prodcode) || !campaign
            || !ExchangeFile::IsCampaignID(*campaign) || !ExchangeFile::IsNumberOrNull(rs.value(4)))
            return false;
        // Reached only for an item of a special read above, on list 1 or 2, with a product code, a
        // campaign and a number or null price; any other item refuses the file.
        items->append({*code, *listno, *prodcode, *campaign, rs.value(4)});
    }
    return true;
}

// --- Import: writing

QString productKey(qint64 prodcode, qint64 campaign, const QString& brochure)
{
    // The identity of a product row, e.g. product 1234 of campaign 5 in brochure KC gives
    // "1234/5/KC".
    return QString::number(prodcode) + QLatin1Char('/') + QString::number(campaign) + QLatin1Char('/') + brochure;
}

// A product's page, description, shade and price as the SQL that writes them.
QString productValues(const QVariant& page, const QVariant& description, const QVariant& shade,
                      const QVariant& price)
{
    // Stored and incoming rows are both turned into this text, so equal text means the file
    // changes nothing.
    return QStringList{ExchangeFile::SqlValue(page), ExchangeFile::SqlValue(description),
                       ExchangeFile::SqlValue(shade), ExchangeFile::SqlValue(price)}
        .join(QLatin1Char(','));
}

bool ImportDatav1(ZRDataSource& data, const QList<ProductRow>& rows, Counter& counter)
{
    // Each campaign once, to fetch only the products the file can touch.
    QSet<qint64> campaigns;
    for (const ProductRow& row : rows)
        campaigns.insert(row.campaign);
    QStringList campaignList;
    for (qint64 campaign : campaigns)
        campaignList << QString::number(campaign);
    // The products of the file's campaigns, each with its values as SQL text:
    // a row the file brings unchanged is not written again (every write of a
    // product runs the triggers of the tables that summarise it).
    QHash<QString, QString> existing;
    // With no products the lookup is skipped and every row would be new.
    if (!campaignList.isEmpty()) {
        RecordSet rs = data.SQLSelect(
            QStringLiteral("select prodcode,campaign,brochure,page,description,shade,price from products"
                           " where campaign in (")
            + campaignList.join(QLatin1Char(',')) + QLatin1Char(')'));
        if (!rs || data.Error())
            return false;
        for (; !rs.atEnd(); rs.moveNext())
            existing.insert(productKey(rs.integer(0), rs.integer(1), rs.text(2)),
                            productValues(rs.value(3), rs.value(4), rs.value(5), rs.value(6)));
    }

    QString error;
    SqlBatchInsert insert(data, QStringLiteral("products (prodcode,campaign,brochure,page,description,shade,price)"),
                          error, kRowsPerStatement);
    QSet<QString> waiting; // inserted, perhaps not yet sent
    for (const ProductRow& row : rows) {
        const QString key = productKey(row.prodcode, row.campaign, row.brochure);
        const QString values = productValues(row.page, row.description, row.shade, row.price);
        const auto stored = existing.constFind(key);
        // An unchanged row is not written, yet still counted below.
        if (stored != existing.constEnd() && stored.value() == values) {
            // Unchanged.
        } else if (stored != existing.constEnd()) {
            // Another row of the file with the same key changes the first.
            if (waiting.contains(key)) {
                // The earlier row with this key may still sit in the unsent batch; the update
                // would then find nothing to change. After the flush every waiting row is stored,
                // so the set empties.
                insert.flush();
                waiting.clear();
            }
            // The modified date stays: it records changes made by hand.
            data.SQLExecute(QStringLiteral("update products set page=%1,description=%2,shade=%3,price=%4 "
                                           "where prodcode=%5 and campaign=%6 and brochure=%7")
                                .arg(ExchangeFile::SqlValue(row.page), ExchangeFile::SqlValue(row.description),
                                     ExchangeFile::SqlValue(row.shade), ExchangeFile::SqlValue(row.price))
                                .arg(row.prodcode)
                                .arg(row.campaign)
                                .arg(ExchangeFile::SqlValue(row.brochure)));
            if (data.Error())
                return false;
            // A later row with the same key compares against these values.
            existing.insert(key, values);
        } else {
            insert.row().num(row.prodcode).num(row.campaign).text(row.brochure);
            for (const QVariant& value : {row.page, row.description, row.shade, row.price})
                ExchangeFile::AddValue(insert, value);
            insert.end();
            if (insert.failed())
                return false;
            // Recorded so that a repeat of this key in the file is compared, or updated once the
            // batch is sent.
            existing.insert(key, values);
            waiting.insert(key);
        }
        // Each product row of the file counts once, whether written or skipped.
        counter.step();
    }
    insert.flush();
    return !insert.failed();
}

bool ImportDatav2Specials(ZRDataSource& data, const QMap<qint64, SpecialRow>& specials,
                          const QList<ItemRow>& items, Counter& counter)
{
    // A file without specials, such as any file read without readSpecials, leaves the specials and
    // items alone.
    if (specials.isEmpty())
        return true;
    QStringList ids;
    for (qint64 id : specials.keys())
        ids << QString::number(id);
    const QString idText = ids.join(QLatin1Char(','));
    QSet<qint64> existing;
    // Ids already stored are updated in place; the rest are inserted.
    RecordSet rs = data.SQLSelect(QStringLiteral("select id from specials where id in (") + idText + QLatin1Char(')'));
    if (!rs || data.Error())
        return false;
    for (; !rs.atEnd(); rs.moveNext())
        existing.insert(rs.integer(0));

    // Every special of the file ends with exactly the file's items.
    data.SQLExecute(QStringLiteral("delete from specialitems where code in (") + idText + QLatin1Char(')'));
    // From here the stored specials of the file have no items until the file's own are inserted
    // below.
    if (data.Error())
        return false;

    // The same order as SpecialRow::values, so value i belongs to column i.
    static const QStringList columns = {
        QStringLiteral("buyvalue"),   QStringLiteral("buyoption"), QStringLiteral("listoneoption"),
        QStringLiteral("salevalue"),  QStringLiteral("salelistoption"), QStringLiteral("priceoption"),
        QStringLiteral("price"),      QStringLiteral("pagestart"), QStringLiteral("pageend"),
        QStringLiteral("description"), QStringLiteral("shade")};
    QString error;
    {
        // Scoped so this batch is sent and checked before any item is inserted.
        SqlBatchInsert insert(data, QStringLiteral("specials (id,") + columns.join(QLatin1Char(',')) + QLatin1Char(')'),
                              error, kRowsPerStatement);
        for (const SpecialRow& special : specials) {
            if (existing.contains(special.id)) {
                QStringList assignments;
                for (int i = 0; i < columns.size(); ++i)
                    assignments << columns.at(i) + QLatin1Char('=') + ExchangeFile::SqlValue(special.values.at(i));
                data.SQLExecute(QStringLiteral("update specials set ") + assignments.join(QLatin1Char(','))
                                + QStringLiteral(" where id=") + QString::number(special.id));
                if (data.Error())
                    return false;
            } else {
                // New specials go into the batch; existing ones were updated one statement each
                // above.
                insert.row().num(special.id);
                for (const QVariant& value : special.values)
                    ExchangeFile::AddValue(insert, value);
                insert.end();
            }
            counter.step();
        }
        insert.flush();
        if (insert.failed())
            return false;
    }

    // Items are written only once every special of the file is stored.
    SqlBatchInsert insert(data, QStringLiteral("specialitems (code,listno,prodcode,campaign,price)"), error,
                          kRowsPerStatement);
    for (const ItemRow& item : items) {
        insert.row().num(item.code).num(item.listno).num(item.prodcode).num(item.campaign);
        ExchangeFile::AddValue(insert, item.price);
        insert.end();
        // Each item counts once, continuing the count of products and specials.
        counter.step();
    }
    insert.flush();
    return !insert.failed();
}

} // namespace

namespace BrochureExchange {

const QList<BrochureOption>& BrochureOptions()
{
    // The choices of brochure for an export; All has an empty code, which exportCopies takes as
    // every brochure.
    static const QList<BrochureOption> options = {{kBrochureAll, QString()},
                                                  {kBrochureKovo, QStringLiteral("KC")},
                                                  {kBrochureWellBeing, QStringLiteral("WB")},
                                                  {kBrochureClearance, QStringLiteral("CL")},
                                                  {kBrochureRepDeals, QStringLiteral("RD")}};
    return options;
}

QList<int> ListCampaigns(ZRDataSource& data, bool all)
{
    QString sql = QStringLiteral("select distinct(p.campaign) as campaign from products p");
    // Without all, only the current campaign and later ones; the list runs newest first.
    if (!all)
        sql += QStringLiteral(" where p.campaign>=%1").arg(kovoCommonSQL::GetCampaignIDCurrent(data));
    sql += QStringLiteral(" order by campaign desc");
    QList<int> campaigns;
    RecordSet rs = data.SQLSelect(sql);
    // A failed select gives an empty list.
    for (; rs && !rs.atEnd(); rs.moveNext())
        campaigns << static_cast<int>(rs.integer(0));
    return campaigns;
}

QStringList ExportStatements(const QList<int>& campaigns, const QString& brochure)
{
    QStringList statements;
    // The same statements ExportFile runs when the file shares the data's connection.
    for (const ExportCopy& copy : exportCopies(campaigns, brochure))
        statements << copyStatement(copy);
    return statements;
}

Result ExportFile(ZRDataSource& data, const QString& file, const QList<int>& campaigns, const QString& brochure,
                  const ExchangeFile::Progress& progress)
{
    const QList<ExportCopy> copies = exportCopies(campaigns, brochure);
    return ExchangeFile::Create(
        data, file, EncryptionKeys::BrochureFileKey(), SchemaScripts::ProdExpstruct(),
        [&](ExchangeFile::Attachment& attached) {
            // Progress counts tables, not rows: three copies report 1 of 3, 2 of 3 and 3 of 3.
            for (int k = 0; k < copies.size(); ++k) {
                if (!copyToFile(attached, copies.at(k)))
                    return false;
                if (progress)
                    progress(k + 1, int(copies.size()));
            }
            return true;
        });
}

// What a file of this kind is at most, in the words of the size refusal.
const QString kFileKind = QStringLiteral("a brochure file, even one of every campaign of many years,");

Result Preview(ZRDataSource& data, const QString& file, QList<int>* campaigns, QString* refusal)
{
    // A file over kMaxFileBytes is refused before it is opened, and its refusal text is what
    // refusal receives.
    QString fault = ExchangeFile::SizeRefusal(file, kMaxFileBytes, kFileKind);
    Result result = Result::BadFile;
    if (fault.isEmpty()) {
        result = ExchangeFile::Read(data, file, EncryptionKeys::BrochureFileKey(), [&](ExchangeFile::Attachment& attached) {
            const int version = attached.UserVersion();
            // A negative version means it could not be read.
            if (version < 0)
                return false;
            // A newer file passes the preview with no campaigns listed; ImportFile then refuses it
            // as TooNew.
            if (version > kFileVersion)
                return true; // the import says so
            ZRDataSource& exchange = attached.file();
            // One more than the limit is read so that a file over the limit shows itself.
            RecordSet rs = exchange.SQLSelect(QStringLiteral("select distinct(campaign) from productsexport "
                                                             "order by campaign limit %1")
                                                  .arg(kMaxCampaigns + 1));
            if (!rs || exchange.Error())
                return false;
            for (; !rs.atEnd(); rs.moveNext()) {
                const std::optional<qint64> campaign = ExchangeFile::Integer(rs.value(0));
                if (!campaign || !ExchangeFile::IsCampaignID(*campaign))
                    return false;
                // Once kMaxCampaigns are listed, one more campaign sets the refusal and stops the
                // reading, keeping those already listed.
                if (campaigns->size() == kMaxCampaigns) {
                    fault = QStringLiteral("The file holds the products of more than %L1 campaigns.")
                                .arg(kMaxCampaigns);
                    return false;
                }
                campaigns->append(static_cast<int>(*campaign));
            }
            return true;
        });
    }
    // refusal is written whatever the result, empty when nothing was refused.
    if (refusal)
        *refusal = fault;
    return result;
}

Result ImportFile(ZRDataSource& data, const QString& file, const ExchangeFile::Progress& progress, QString* note)
{
    QString text = ExchangeFile::SizeRefusal(file, kMaxFileBytes, kFileKind);
    Result result = Result::BadFile;
    if (text.isEmpty()) {
        result = ExchangeFile::Import(data, file, EncryptionKeys::BrochureFileKey(), [&](ExchangeFile::Attachment& attached) {
            const int version = attached.UserVersion();
            if (version < 0)
                return Result::BadFile;
            if (version > kFileVersion)
                return Result::TooNew;
            // Everything is read and checked before the first write.
            QList<ProductRow> products;
            QMap<qint64, SpecialRow> specials;
            QList<ItemRow> items;
            // Only a version 2 file carries specials and items; others bring products alone.
            if (!readProducts(attached.file(), &products, &text)
                || (version == 2 && !readSpecials(attached.file(), &specials, &items)))
                return Result::BadFile;
            // Every product, special and item is counted once, as the two writing steps step
            // through them.
            Counter counter{progress, int(products.size() + specials.size() + items.size())};
            // Failed, unlike BadFile, means the file was sound and a write went wrong.
            if (!ImportDatav1(data, products, counter) || !ImportDatav2Specials(data, specials, items, counter))
                return Result::Failed;
            text = importedSummary(products, int(specials.size()));
            return Result::Done;
        });
    }
    // Done gives the summary, BadFile the size refusal or the row fault, and any other result no
    // note.
    if (note)
        *note = result == Result::Done || result == Result::BadFile ? text : QString();
    return result;
}

} // namespace BrochureExchange
