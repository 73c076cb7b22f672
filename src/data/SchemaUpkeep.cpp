/*
 * Compares what a version-7 database holds with what the index and change-counter scripts create,
 * and returns the statements that close the gap. The catalogue is read once per call, from
 * sqlite_master for a file or from the PostgreSQL catalogues for a server. It yields sets of
 * lowercase index names, trigger names and the counted tables that already have the column
 * "changes". The expected names come from the scripts themselves by matching their create
 * statements, so a new index or trigger in a script needs no change here.
 */
#include "data/SchemaUpkeep.h"

#include "data/RecordSet.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {

// The names a script creates with "create <kind> [if not exists] <name>"
// ("create or replace trigger" too).
QSet<QString> createdNames(const QString& script, const QString& kind)
{
    // Example: with kind "trigger", "CREATE TRIGGER IF NOT EXISTS inv_chg AFTER ..." yields
    // "inv_chg"; with kind "function", "create or replace function bump() returns" yields "bump",
    // since \w+ stops at the parenthesis.
    const QRegularExpression created(
        QStringLiteral("create\\s+(?:or\\s+replace\\s+)?%1\\s+(?:if\\s+not\\s+exists\\s+)?(\\w+)").arg(kind),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (auto match = created.globalMatch(script); match.hasNext();)
        names.insert(match.next().captured(1).toLower());
    return names;
}

struct Catalogue
{
    QSet<QString> indexes;
    QSet<QString> triggers;
    QSet<QString> countedTables; // tables that have the column "changes"
};

// Rows of (type, name) from the engine's catalogue; a table row counts when
// hasCounter says its definition has the column "changes".
Catalogue collect(RecordSet rs, const std::function<bool(const RecordSet&)>& hasCounter)
{
    Catalogue catalogue;
    // A null record set, as after a failed select, gives an empty catalogue.
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const QString type = rs.text(0);
        const QString name = rs.text(1).toLower();
        if (type == QLatin1String("index"))
            catalogue.indexes.insert(name);
        else if (type == QLatin1String("trigger"))
            catalogue.triggers.insert(name);
        else if (hasCounter(rs))
            catalogue.countedTables.insert(name);
    }
    return catalogue;
}

Catalogue readFile(ZRDataSource& data)
{
    // Example: the definition "create table products (id integer, changes integer not null default
    // 0)" matches at ", changes integer".
    static const QRegularExpression countColumn(QStringLiteral("[(,]\\s*changes\\s+integer"),
                                                QRegularExpression::CaseInsensitiveOption);
    return collect(data.SQLSelect(QStringLiteral("select type, name, sql from sqlite_master where type in "
                                                 "('index','trigger') or (type='table' and name in "
                                                 "('invoices','customers','products'))")),
                   [](const RecordSet& table) { return countColumn.match(table.text(2)).hasMatch(); });
}

// The server lists only the tables that have the column.
Catalogue readServer(ZRDataSource& data)
{
    // Table rows come back only for counted tables that already have the column, so every table
    // row counts.
    return collect(data.SQLSelect(QStringLiteral(
                       "select 'index', indexname from pg_indexes where schemaname=current_schema()"
                       " union all select 'trigger', t.tgname from pg_trigger t join pg_class c on c.oid=t.tgrelid"
                       " where not t.tgisinternal and c.relnamespace=current_schema()::regnamespace"
                       " union all select 'table', table_name from information_schema.columns"
                       " where table_schema=current_schema() and column_name='changes'"
                       " and table_name in ('invoices','customers','products')")),
                   [](const RecordSet&) { return true; });
}

} // namespace

namespace SchemaUpkeep {

const QStringList& CountedTables()
{
    static const QStringList tables = {QStringLiteral("invoices"), QStringLiteral("customers"),
                                       QStringLiteral("products")};
    return tables;
}

QString CounterTriggersOn(const ZRDataSource& data)
{
    return data.SourceType() == ZRDataSource::ServerSource ? SchemaScripts::changeCountersPg()
                                                             : SchemaScripts::changeCounters();
}

QStringList CounterTriggersOff(const ZRDataSource& data)
{
    QStringList statements;
    const QString script = CounterTriggersOn(data);
    // A server's triggers go with the functions they run.
    if (data.SourceType() == ZRDataSource::ServerSource) {
        // Dropping each function with cascade also drops the triggers that run it.
        for (const QString& function : createdNames(script, QStringLiteral("function")))
            statements << QStringLiteral("drop function if exists %1() cascade").arg(function);
        return statements;
    }
    // A QSet has no order; each drop stands alone, so the order of the statements does not matter.
    for (const QString& trigger : createdNames(script, QStringLiteral("trigger")))
        statements << QStringLiteral("drop trigger if exists %1").arg(trigger);
    return statements;
}

QStringList Missing(ZRDataSource& data)
{
    const bool server = data.SourceType() == ZRDataSource::ServerSource;
    const QString counters = CounterTriggersOn(data);
    const Catalogue catalogue = server ? readServer(data) : readFile(data);
    // When the catalogue cannot be read, both scripts are returned whole and rely on "if not
    // exists"; no column is added in that case.
    if (data.Error())
        return {SchemaScripts::indexes(), counters}; // every statement is "if not exists"
    QStringList statements;
    for (const QString& table : CountedTables()) {
        if (!catalogue.countedTables.contains(table))
            statements << QStringLiteral("alter table %1 add column changes integer not null default 0").arg(table);
    }
    // One missing index is enough to run the whole index script, whose statements skip what
    // already exists.
    if (!catalogue.indexes.contains(createdNames(SchemaScripts::indexes(), QStringLiteral("index"))))
        statements << SchemaScripts::indexes();
    // The counter triggers are run whenever anything else is added, and also when any of their
    // triggers is missing. Example: products lacking "changes" gives its alter statement, followed
    // by the counter script.
    if (!statements.isEmpty() || !catalogue.triggers.contains(createdNames(counters, QStringLiteral("trigger"))))
        statements << counters;
    return statements;
}

} // namespace SchemaUpkeep
