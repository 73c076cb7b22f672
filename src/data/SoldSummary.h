#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class ZRDataSource;

// The table productsold: every code, brochure, description and shade of the
// products with its quantity sold over all campaigns (null when unsold),
// which the product list reads for "All" instead of grouping every product
// and invoice line. Triggers on invoiceitems and
// products keep it, in data files and server databases alike.
namespace SoldSummary {

// The grouping of the products and their lines that the table holds,
// optionally for one code:
// columns prodcode, brochure, description, shade, qty.
QString PlainSql(qint64 code = 0);

// The table's rows in the column order of PlainSql, for one code or all.
QString TableSql(qint64 code = 0);

// Whether the source keeps the table (every engine does).
bool Supported(const ZRDataSource& data);

// The table, its index and every trigger are in the file.
bool Present(ZRDataSource& data);

// The table's rows of the code are the ones the lines give.
bool Agrees(ZRDataSource& data, qint64 code);

// Builds the table and its triggers anew and fills it, in one transaction.
bool Rebuild(ZRDataSource& data);

// The codes whose rows in the table differ from what the lines give (at
// most limit of them, lowest first), over the whole table: for a check of
// the file. Empty when the table agrees.
QList<qint64> Disagreeing(ZRDataSource& data, int limit);

// Rebuilds when the table or a trigger is missing, or when the rows of the
// code of the newest sold line disagree with the lines; the build asks
// proceed as it goes (StatementProgress) and is rolled back whole when it
// answers false. A table that could not be rebuilt is removed, so that the
// windows group the lines themselves. True when the table can be read
// afterwards.
bool Ensure(ZRDataSource& data, const std::function<bool()>& proceed = {});

// Drops the table and its triggers: for a bulk fill, which runs
// BuildStatements after it, in the same transaction.
QStringList RemoveStatements();
// The same for data's engine (a server database has its own statements).
QStringList RemoveStatements(const ZRDataSource& data);
// Drops, creates and fills the table and its triggers (what Rebuild runs).
QStringList BuildStatements();
QStringList BuildStatements(const ZRDataSource& data);

} // namespace SoldSummary
