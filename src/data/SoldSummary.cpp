/*
 * Describes the productsold table to the shared SummaryTable code and supplies its queries. One
 * static SummaryTable holds the table's name, trigger names, both engines' scripts and the
 * grouping that fills it, and most functions here forward to it. PlainSql groups products and
 * invoice lines directly, while TableSql reads the table. Both sort the same way, so their rows
 * can be compared line by line.
 */
#include "data/SoldSummary.h"

#include "data/RecordSet.h"
#include "data/SchemaScripts.h"
#include "data/SummaryTable.h"
#include "data/ZRDataSource.h"

namespace SoldSummary {

namespace {

const QString kTable = QStringLiteral("productsold");
const QStringList kTriggers = {
    QStringLiteral("productsold_line_insert"),    QStringLiteral("productsold_line_delete"),
    QStringLiteral("productsold_line_update"),    QStringLiteral("productsold_product_insert"),
    QStringLiteral("productsold_product_delete"), QStringLiteral("productsold_product_update")};

QString codeCondition(const QString& column, qint64 code)
{
    // Code 0 means every code; 1234 gives " where p.prodcode=1234".
    return code == 0 ? QString() : QStringLiteral(" where %1=%2").arg(column).arg(code);
}

// The products' groups with the quantities of their lines, unordered.
QString grouping(qint64 code)
{
    // The left join keeps products without lines, whose sum is null; lines match a product on both
    // code and campaign.
    return QStringLiteral("select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty) from products p"
                          " left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign")
           + codeCondition(QStringLiteral("p.prodcode"), code)
           + QStringLiteral(" group by p.prodcode, p.brochure, p.description, p.shade");
}

// The code of the newest invoice line with a quantity; 0 without one.
qint64 newestSoldCode(ZRDataSource& data)
{
    // The highest id stands for the newest line; lines without a quantity or a code are skipped.
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select prodcode from invoiceitems where qty is not null and prodcode is not null "
                       "order by id desc limit 1"));
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

const SummaryTable& summary()
{
    // Built on the first call, which is also when SchemaScripts reads the two scripts; the fill is
    // the grouping for every code.
    static const SummaryTable table{kTable,
                                    {kTable},
                                    {kTable + QStringLiteral("_groups")},
                                    kTriggers,
                                    SchemaScripts::soldSummary(),
                                    SchemaScripts::soldSummaryPg(),
                                    QStringLiteral("prodcode, brochure, description, shade, qty"),
                                    grouping(0),
                                    QStringLiteral("prodcode")};
    return table;
}

} // namespace

QString PlainSql(qint64 code)
{
    // Sorted on the four group columns so that this query and TableSql list their rows in the same
    // order.
    return grouping(code) + QStringLiteral(" order by 1,2,3,4");
}

QString TableSql(qint64 code)
{
    return QStringLiteral("select prodcode, brochure, description, shade, qty from productsold")
           + codeCondition(QStringLiteral("prodcode"), code) + QStringLiteral(" order by 1,2,3,4");
}

bool Supported(const ZRDataSource& data)
{
    return SummaryTable::Supported(data);
}

bool Present(ZRDataSource& data)
{
    return summary().Present(data);
}

bool Agrees(ZRDataSource& data, qint64 code)
{
    // With code 0, the whole table is compared with the whole grouping.
    return SummaryTable::SameRows(data, TableSql(code), PlainSql(code));
}

QList<qint64> Disagreeing(ZRDataSource& data, int limit)
{
    return summary().Disagreeing(data, limit);
}

QStringList RemoveStatements()
{
    return summary().RemoveStatements();
}

QStringList RemoveStatements(const ZRDataSource& data)
{
    return summary().RemoveStatements(data);
}

QStringList BuildStatements()
{
    return summary().BuildStatements();
}

QStringList BuildStatements(const ZRDataSource& data)
{
    return summary().BuildStatements(data);
}

bool Rebuild(ZRDataSource& data)
{
    return summary().Rebuild(data);
}

bool Ensure(ZRDataSource& data, const std::function<bool()>& proceed)
{
    // Only the rows of the newest sold line's code are checked; with no sold line the code is 0,
    // and the whole table is compared.
    return summary().Ensure(data, [&data] { return Agrees(data, newestSoldCode(data)); }, proceed);
}

} // namespace SoldSummary
