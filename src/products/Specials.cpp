/*
 * Reads and writes specials and their item lists as SQL text, and builds the product queries the
 * specials form fills its lists from. Save holds the data source's mutex for the whole write. It
 * makes sure the specials' id range has its start marker, then, in one transaction, inserts or
 * updates the special's row through writeSpecial and replaces its items through SpecialItemsSave.
 * It rolls back on any error. The texts are escaped by quoted on the way in and unescaped by Load
 * on the way out, and the page fields are parsed by PageRanges before ListOneSql turns them into
 * "between" conditions.
 */
#include "products/Specials.h"

#include "data/SqlBatchInsert.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QMutexLocker>
#include <QRegularExpression>

using kovoAccCommonSQL::SqlDecimal;

namespace {

// The brochure codes that ListOneSql and ProductsOfCodeSql accept after upper-casing; only these
// texts are spliced into their SQL.
const QStringList kBrochures = {QStringLiteral("KC"), QStringLiteral("WB"), QStringLiteral("CL"),
                                QStringLiteral("RD")};

QString quoted(const QString& text)
{
    // Escaped with EscapeString(text, true) and put in single quotes; Load reverses the escaping
    // with UnEscapeString.
    return QLatin1Char('\'') + ZRDataSource::EscapeString(text, true) + QLatin1Char('\'');
}

// The first special takes its id after the start of the specials' range,
// which the marker row holds; without the marker the engine would number it
// 1, a product code.
bool ensureStartMarker(ZRDataSource& data)
{
    // An empty or failed count query returns false. Zero rows at or above the start leads to a
    // single write of the marker and a recount, and true only when that recount finds a row.
    const int start = kovoOptions::SpecialProdcodeStart(data);
    const QString count = QStringLiteral("select count(*) from specials where id>=%1").arg(start);
    RecordSet rs = data.SQLSelect(count);
    if (!rs || rs.atEnd())
        return false;
    if (rs.integer(0) > 0)
        return true;
    kovoOptions::SpecialProdcodeStart(data, start);
    rs = data.SQLSelect(count);
    return rs && !rs.atEnd() && rs.integer(0) > 0;
}

// The special's values in the order of kColumns.
QStringList values(const Specials::Special& s)
{
    // The order must match kColumns entry for entry: the insert joins both lists as they are, and
    // the update pairs them by position.
    return {SqlDecimal(s.buyValue),       QString::number(s.buyOption),   QString::number(s.listOneOption),
            SqlDecimal(s.saleValue),      QString::number(s.saleListOption), QString::number(s.priceOption),
            SqlDecimal(s.price),          quoted(s.pageStart),            quoted(s.pageEnd),
            quoted(s.description),        quoted(s.shade)};
}

const QStringList kColumns = {QStringLiteral("buyvalue"),      QStringLiteral("buyoption"),
                              QStringLiteral("listoneoption"), QStringLiteral("salevalue"),
                              QStringLiteral("salelistoption"), QStringLiteral("priceoption"),
                              QStringLiteral("price"),         QStringLiteral("pagestart"),
                              QStringLiteral("pageend"),       QStringLiteral("description"),
                              QStringLiteral("shade")};

bool writeSpecial(ZRDataSource& data, Specials::Special& special)
{
    const QStringList given = values(special);
    // An id below 1 means a new row: the engine assigns the id, and it is copied back only when it
    // is positive and no error followed.
    if (special.id < 1) {
        data.SQLExecute(QStringLiteral("insert into specials (") + kColumns.join(QLatin1Char(','))
                        + QStringLiteral(") values (") + given.join(QLatin1Char(',')) + QLatin1Char(')'));
        if (data.Error())
            return false;
        special.id = data.LastInsertedID();
        return special.id > 0 && !data.Error();
    }
    // The row must be there: an update that changes nothing is no save.
    RecordSet rs = data.SQLSelect(QStringLiteral("select count(*) from specials where id=%1").arg(special.id));
    // Zero matches or more than one match both fail, so an update always touches exactly one
    // existing row.
    if (!rs || rs.atEnd() || rs.integer(0) != 1)
        return false;
    QStringList assignments;
    for (int i = 0; i < kColumns.size(); ++i)
        assignments << kColumns.at(i) + QLatin1Char('=') + given.at(i);
    data.SQLExecute(QStringLiteral("update specials set ") + assignments.join(QLatin1Char(','))
                    + QStringLiteral(" where id=%1").arg(special.id));
    return !data.Error();
}

bool SpecialItemsSave(ZRDataSource& data, qint64 id, const QList<qint64>& listOne, const QList<qint64>& listTwo,
                      int campaign)
{
    // The items are replaced, not merged: every item of this special is deleted, then both lists
    // are written again, so empty lists leave the special with no items.
    data.SQLExecute(QStringLiteral("delete from specialitems where code=%1").arg(id));
    if (data.Error())
        return false;
    QString error;
    SqlBatchInsert insert(data, QStringLiteral("specialitems (code,listno,prodcode,campaign)"), error, 100);
    // List one is stored with listno 1 and list two with listno 2. Each row carries the same
    // special id and campaign, and duplicate codes in a list give duplicate rows.
    for (int listNo : {1, 2}) {
        for (qint64 code : listNo == 1 ? listOne : listTwo)
            insert.row().num(id).num(listNo).num(code).num(campaign).end();
    }
    // Rows still held by the batch are written only by flush, so failed() is read after it.
    insert.flush();
    return !insert.failed();
}

} // namespace

namespace Specials {

int PageParts(const QString& pages)
{
    // Counts the parts even when they are empty: "3,7" gives 2, and an empty field still gives 1.
    return static_cast<int>(pages.split(QLatin1Char(',')).size());
}

QList<QPair<int, int>> PageRanges(const QString& pageStart, const QString& pageEnd)
{
    static const QRegularExpression number(QStringLiteral("^\\s*\\d{1,4}\\s*$"));
    const QStringList starts = pageStart.split(QLatin1Char(','));
    const QStringList ends = pageEnd.split(QLatin1Char(','));
    QList<QPair<int, int>> ranges;
    // Mismatched part counts or more than two ranges give no ranges at all.
    if (starts.size() != ends.size() || starts.size() > 2)
        return ranges;
    for (int i = 0; i < starts.size(); ++i) {
        // Each part must be 1 to 4 digits with optional spaces around them; one bad part empties
        // the whole result. Start and end are not compared, so (9,3) is kept as given.
        if (!number.match(starts.at(i)).hasMatch() || !number.match(ends.at(i)).hasMatch())
            return {};
        ranges.append({starts.at(i).trimmed().toInt(), ends.at(i).trimmed().toInt()});
    }
    return ranges;
}

QString ListOneSql(int campaign, const QList<QPair<int, int>>& pages, const QString& brochure)
{
    const QString code = brochure.toUpper();
    if (pages.isEmpty() || !kBrochures.contains(code))
        return {};
    QStringList between;
    // Each range becomes one "between" condition, and they are joined with "or". For example,
    // campaign 202407, "kc" and ranges (3,5),(10,12) select campaign 202407 and (page between 3
    // and 5 or page between 10 and 12) and brochure 'KC'.
    for (const auto& [first, last] : pages)
        between << QStringLiteral("p.page between %1 and %2").arg(first).arg(last);
    return QStringLiteral("select p.prodcode as prodcode, p.page as page, p.description as description, "
                          "p.shade as shade from products p where p.campaign=%1")
               .arg(campaign)
           + QStringLiteral(" and (") + between.join(QStringLiteral(" or ")) + QLatin1Char(')')
           + QStringLiteral(" and p.brochure='") + code + QStringLiteral("' order by lower(p.description),lower(p.shade)");
}

QString ProductsOfCodeSql(qint64 code, int campaign, const QString& brochure)
{
    const QString upper = brochure.toUpper();
    if (!kBrochures.contains(upper))
        return {};
    // "order by 3,4" sorts by the selected description and then shade, by position.
    return QStringLiteral("select p.prodcode as prodcode, p.page as page, p.description as description, "
                          "p.shade as shade from products p where p.prodcode=%1 and p.campaign=%2 "
                          "and p.brochure='%3' order by 3,4")
        .arg(code)
        .arg(campaign)
        .arg(upper);
}

std::optional<Special> Load(ZRDataSource& source, qint64 id)
{
    ZRDataSource* data = &source;
    // Ids below 1 are new specials and are never looked up.
    if (id < 1)
        return std::nullopt;
    RecordSet rs = data->SQLSelect(QStringLiteral("select * from specials where id=%1").arg(id));
    // Zero rows or duplicate rows both give nothing.
    if (!rs || rs.recordCount() != 1)
        return std::nullopt;
    Special s;
    s.id = id;
    s.buyValue = rs.real(QStringLiteral("buyvalue"));
    s.buyOption = static_cast<int>(rs.integer(QStringLiteral("buyoption")));
    s.listOneOption = static_cast<int>(rs.integer(QStringLiteral("listoneoption")));
    s.saleValue = rs.real(QStringLiteral("salevalue"));
    s.saleListOption = static_cast<int>(rs.integer(QStringLiteral("salelistoption")));
    s.priceOption = static_cast<int>(rs.integer(QStringLiteral("priceoption")));
    s.price = rs.real(QStringLiteral("price"));
    s.pageStart = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("pagestart")));
    s.pageEnd = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("pageend")));
    s.description = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("description")));
    s.shade = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("shade")));
    return s;
}

RecordSet Items(ZRDataSource& data, qint64 id, int listNo)
{
    // An item whose code is in two brochures of its campaign still counts
    // once: the row of the lowest brochure code (the engine takes the other
    // columns from the row that gave the min) stands for it.
    return data.SQLSelect(
        QStringLiteral("select s.id as itemid, s.prodcode as prodcode, s.campaign as campaign, "
                       "min(p.brochure) as brochure, p.page as page, p.description as description, "
                       "p.shade as shade from specialitems s "
                       "left join products p on p.prodcode=s.prodcode and p.campaign=s.campaign "
                       "where s.code=%1 and s.listno=%2 group by s.id order by 6,7")
            .arg(id)
            .arg(listNo));
}

bool Save(ZRDataSource& source, Special& special, const QList<qint64>& listOne, const QList<qint64>& listTwo,
          int campaign)
{
    ZRDataSource* data = &source;
    // The lock spans the marker check and the transaction, so two saves through this data source
    // cannot interleave.
    QMutexLocker locker(&data->Mutex());
    // Only a new special needs the marker, and it is written before the transaction begins.
    if (special.id < 1 && !ensureStartMarker(*data))
        return false;
    // The writes work on a copy, so the caller's id changes only after a successful commit.
    Special stored = special;
    data->StartTransaction();
    // Each step runs only if the previous one succeeded; an error from StartTransaction stops
    // everything before any write.
    bool saved = !data->Error() && writeSpecial(*data, stored)
                 && SpecialItemsSave(*data, stored.id, listOne, listTwo, campaign);
    if (saved) {
        data->Commit();
        saved = !data->Error();
    }
    // A failed commit also rolls back.
    if (!saved) {
        data->Rollback();
        return false;
    }
    special.id = stored.id;
    return true;
}

} // namespace Specials
