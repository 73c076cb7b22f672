#include "data/SoldSummary.h"

#include "data/RecordSet.h"
#include "data/SchemaScripts.h"
#include "data/StatementProgress.h"
#include "data/ZRDataSource.h"

#include <QMutexLocker>
#include <QVariant>
#include <QVector>

namespace SoldSummary {

namespace {

const QString kTable = QStringLiteral("productsold");
const QStringList kTriggers = {
    QStringLiteral("productsold_line_insert"),    QStringLiteral("productsold_line_delete"),
    QStringLiteral("productsold_line_update"),    QStringLiteral("productsold_product_insert"),
    QStringLiteral("productsold_product_delete"), QStringLiteral("productsold_product_update")};

QString codeCondition(const QString& column, qint64 code)
{
    return code == 0 ? QString() : QStringLiteral(" where %1=%2").arg(column).arg(code);
}

QVector<QVector<QVariant>> rows(ZRDataSource& data, const QString& sql)
{
    QVector<QVector<QVariant>> result;
    for (RecordSet rs = data.SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext()) {
        QVector<QVariant> row;
        for (int column = 0; column < rs.columnCount(); ++column)
            row << rs.value(column);
        result << row;
    }
    return result;
}

// The products' groups with the quantities of their lines, unordered.
QString grouping(qint64 code)
{
    return QStringLiteral("select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty) from products p"
                          " left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign")
           + codeCondition(QStringLiteral("p.prodcode"), code)
           + QStringLiteral(" group by p.prodcode, p.brochure, p.description, p.shade");
}

// The code of the newest invoice line with a quantity; 0 without one.
qint64 newestSoldCode(ZRDataSource& data)
{
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select prodcode from invoiceitems where qty is not null and prodcode is not null "
                       "order by id desc limit 1"));
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

} // namespace

QString PlainSql(qint64 code)
{
    return grouping(code) + QStringLiteral(" order by 1,2,3,4");
}

QString TableSql(qint64 code)
{
    return QStringLiteral("select prodcode, brochure, description, shade, qty from productsold")
           + codeCondition(QStringLiteral("prodcode"), code) + QStringLiteral(" order by 1,2,3,4");
}

bool Supported(const ZRDataSource& data)
{
    return data.SourceType() == ZRDataSource::FileSource || data.SourceType() == ZRDataSource::MemorySource;
}

bool Present(ZRDataSource& data)
{
    QStringList names{kTable, kTable + QStringLiteral("_groups")};
    names << kTriggers;
    RecordSet rs = data.SQLSelect(QStringLiteral("select count(*) from sqlite_master where name in ('%1')")
                                      .arg(names.join(QStringLiteral("','"))));
    return rs && !rs.atEnd() && rs.integer(0) == names.size();
}

bool Agrees(ZRDataSource& data, qint64 code)
{
    return rows(data, TableSql(code)) == rows(data, PlainSql(code));
}

QList<qint64> Disagreeing(ZRDataSource& data, int limit)
{
    const QString table = QStringLiteral("select prodcode, brochure, description, shade, qty from ") + kTable;
    const QString grouped = grouping(0);
    QList<qint64> codes;
    for (RecordSet rs = data.SQLSelect(
             QStringLiteral("select prodcode from (%1 except %2) union select prodcode from (%2 except %1)"
                            " order by 1 limit %3")
                 .arg(table, grouped)
                 .arg(limit));
         rs && !rs.atEnd(); rs.moveNext())
        codes << rs.integer(0);
    return codes;
}

QStringList RemoveStatements()
{
    QStringList statements;
    for (const QString& trigger : kTriggers)
        statements << QStringLiteral("drop trigger if exists ") + trigger;
    statements << QStringLiteral("drop table if exists ") + kTable;
    return statements;
}

QStringList BuildStatements()
{
    QStringList statements = RemoveStatements();
    statements << SchemaScripts::soldSummary()
               << QStringLiteral("insert into productsold (prodcode, brochure, description, shade, qty) ")
                      + grouping(0);
    return statements;
}

bool Rebuild(ZRDataSource& data)
{
    return data.ExecuteInTransaction(BuildStatements());
}

bool Ensure(ZRDataSource& data, const std::function<bool()>& proceed)
{
    if (!Supported(data))
        return false;
    QMutexLocker lock(&data.Mutex());
    if (Present(data) && Agrees(data, newestSoldCode(data)))
        return true;
    // Asked once before the build too: a build cancelled earlier in the same
    // opening starts no other.
    bool built = false;
    if (!proceed || proceed()) {
        StatementProgress progress(proceed);
        built = Rebuild(data);
    }
    if (!built)
        data.ExecuteInTransaction(RemoveStatements());
    return built;
}

} // namespace SoldSummary
