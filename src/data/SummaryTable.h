#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class ZRDataSource;

// A table that holds a grouping of other tables for speed, kept by triggers:
// what creating, filling, checking and removing such a table share, on both
// engines. SoldSummary and CustomerProducts describe their own. On a server
// each trigger calls a function of the trigger's name (and a helper may be
// named after the table with "_count"), so dropping the functions drops the
// triggers.
struct SummaryTable
{
    QString table;        // the summary
    QStringList tables;   // every table its script creates, the summary first
    QStringList indexes;  // every index its script creates
    QStringList triggers; // every trigger its script creates
    QString script;       // creates the tables, indexes and triggers (file engine)
    QString serverScript; // the same on a server
    QString columns;      // the summary's columns, in the order of grouped
    QString grouped;      // the grouping the summary holds, for every key
    QString key;          // the column that names what a row belongs to

    // Whether the source keeps summaries (every engine).
    static bool Supported(const ZRDataSource& data);
    // Whether two queries give the same rows in the same order.
    static bool SameRows(ZRDataSource& data, const QString& sql, const QString& other);

    // Every table, index and trigger is in the database.
    bool Present(ZRDataSource& data) const;
    // The keys whose rows differ from the grouping (at most limit of them,
    // lowest first), over the whole table.
    QList<qint64> Disagreeing(ZRDataSource& data, int limit) const;
    // Drops the tables and triggers, for the file engine or data's engine.
    QStringList RemoveStatements() const;
    QStringList RemoveStatements(const ZRDataSource& data) const;
    // Drops, creates and fills, for one transaction; for the file engine or
    // data's engine.
    QStringList BuildStatements() const;
    QStringList BuildStatements(const ZRDataSource& data) const;
    bool Rebuild(ZRDataSource& data) const;
    // Rebuilds when something is missing or sampleAgrees says no; the build
    // asks proceed as it goes (StatementProgress) and is rolled back whole
    // when it answers false. A summary that could not be rebuilt is removed,
    // so that the windows group the lines themselves. True when the table
    // can be read afterwards.
    bool Ensure(ZRDataSource& data, const std::function<bool()>& sampleAgrees,
                const std::function<bool()>& proceed) const;
};
