/*
 * Builds, checks and removes a trigger-kept summary table on either engine. Ensure is the entry
 * point: under the source's lock it accepts the table when Present and the caller's sample check
 * agree. Otherwise it runs BuildStatements as one transaction inside a StatementProgress scope,
 * and runs RemoveStatements when that fails. Only server sources get their own statement lists,
 * where dropping functions with cascade also drops their triggers.
 */
#include "data/SummaryTable.h"

#include "data/RecordSet.h"
#include "data/StatementProgress.h"
#include "data/ZRDataSource.h"

#include <QMutexLocker>
#include <QVariant>
#include <QVector>

namespace {

// Reads every row of the query into memory; a failed select yields an empty list, so two failing
// queries compare equal.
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

} // namespace

bool SummaryTable::Supported(const ZRDataSource& data)
{
    return data.SourceType() == ZRDataSource::FileSource || data.SourceType() == ZRDataSource::MemorySource
           || data.SourceType() == ZRDataSource::ServerSource;
}

bool SummaryTable::SameRows(ZRDataSource& data, const QString& sql, const QString& other)
{
    return rows(data, sql) == rows(data, other);
}

bool SummaryTable::Present(ZRDataSource& data) const
{
    const QStringList names = tables + indexes + triggers;
    // On a server, tables and indexes are counted in pg_class of the public schema and user
    // triggers in pg_trigger; the file engine finds all three in sqlite_master; e.g. 2 tables, 1
    // index and 3 triggers need a count of 6.
    const QString sql =
        data.SourceType() == ZRDataSource::ServerSource
            ? QStringLiteral("select (select count(*) from pg_class c join pg_namespace n on n.oid=c.relnamespace"
                             " where n.nspname='public' and c.relname in ('%1'))"
                             " + (select count(*) from pg_trigger where not tgisinternal and tgname in ('%2'))")
                  .arg(QStringList(tables + indexes).join(QStringLiteral("','")), triggers.join(QStringLiteral("','")))
            : QStringLiteral("select count(*) from sqlite_master where name in ('%1')")
                  .arg(names.join(QStringLiteral("','")));
    RecordSet rs = data.SQLSelect(sql);
    return rs && !rs.atEnd() && rs.integer(0) == names.size();
}

QList<qint64> SummaryTable::Disagreeing(ZRDataSource& data, int limit) const
{
    const QString held = QStringLiteral("select %1 from %2").arg(columns, table);
    QList<qint64> keys;
    // The arg calls fill %1 and %2 with the held rows and the grouping, %3 with limit and %4 with
    // key; rows missing from either side are reduced to their key, and union drops keys found on
    // both sides.
    for (RecordSet rs = data.SQLSelect(
             QStringLiteral("select %4 from (%1 except %2) missing union select %4 from (%2 except %1) extra"
                            " order by 1 limit %3")
                 .arg(held, grouped)
                 .arg(limit)
                 .arg(key));
         rs && !rs.atEnd(); rs.moveNext())
        keys << rs.integer(0);
    return keys;
}

QStringList SummaryTable::RemoveStatements() const
{
    QStringList statements;
    // "if exists" lets the list run on a database where some or none of the objects exist.
    for (const QString& trigger : triggers)
        statements << QStringLiteral("drop trigger if exists ") + trigger;
    for (const QString& name : tables)
        statements << QStringLiteral("drop table if exists ") + name;
    return statements;
}

QStringList SummaryTable::RemoveStatements(const ZRDataSource& data) const
{
    if (data.SourceType() != ZRDataSource::ServerSource)
        return RemoveStatements();
    QStringList statements;
    // On a server the trigger functions and the table's _count helper are dropped with cascade,
    // which also drops the triggers that call them.
    for (const QString& function : triggers + QStringList{table + QStringLiteral("_count")})
        statements << QStringLiteral("drop function if exists %1 cascade").arg(function);
    for (const QString& name : tables)
        statements << QStringLiteral("drop table if exists ") + name;
    return statements;
}

QStringList SummaryTable::BuildStatements() const
{
    return RemoveStatements() << script
                              << QStringLiteral("insert into %1 (%2) %3").arg(table, columns, grouped);
}

QStringList SummaryTable::BuildStatements(const ZRDataSource& data) const
{
    if (data.SourceType() != ZRDataSource::ServerSource)
        return BuildStatements();
    return RemoveStatements(data) << serverScript
                                  << QStringLiteral("insert into %1 (%2) %3").arg(table, columns, grouped);
}

bool SummaryTable::Rebuild(ZRDataSource& data) const
{
    return data.ExecuteInTransaction(BuildStatements(data));
}

bool SummaryTable::Ensure(ZRDataSource& data, const std::function<bool()>& sampleAgrees,
                          const std::function<bool()>& proceed) const
{
    if (!Supported(data))
        return false;
    // The lock covers the check, the build and the removal, so no other thread's statement lands
    // between them.
    QMutexLocker lock(&data.Mutex());
    if (Present(data) && sampleAgrees())
        return true;
    // Asked once before the build too: a build cancelled earlier in the same
    // opening starts no other.
    bool built = false;
    // With no proceed callback the build runs unasked, and the StatementProgress scope then never
    // interrupts it.
    if (!proceed || proceed()) {
        StatementProgress progress(proceed);
        built = Rebuild(data);
    }
    // A failed or cancelled build was rolled back, which restores any older objects; removing them
    // keeps no stale summary or triggers around.
    if (!built)
        data.ExecuteInTransaction(RemoveStatements(data));
    return built;
}
