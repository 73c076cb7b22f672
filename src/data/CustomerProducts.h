#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class ZRDataSource;

// The table customerproducts: the customer window's Products tab for every
// customer (per customer, code, description and shade: the newest campaign
// and the quantity of its lines), so that the tab reads a customer's rows
// instead of grouping the whole history of the customer's lines. Triggers on
// invoices, invoiceitems, products and specials keep it, in data files and
// server databases alike.
namespace CustomerProducts {

// The customer's products grouped from the lines, in the tab's order:
// columns campaign, code, qty, description, shade.
QString PlainSql(const ZRDataSource& data, qint64 customer);

// The same rows read from the table.
QString TableSql(const ZRDataSource& data, qint64 customer);

// Whether the source keeps the table (every engine does).
bool Supported(const ZRDataSource& data);

// The tables, the index and every trigger are in the file.
bool Present(ZRDataSource& data);

// The table's rows of the customer are the ones the lines give.
bool Agrees(ZRDataSource& data, qint64 customer);

// The customers whose rows in the table differ from what their lines give
// (at most limit of them, lowest ids first), over the whole table: for a
// check of the file. Empty when the table agrees.
QList<qint64> Disagreeing(ZRDataSource& data, int limit);

// Builds the table and its triggers anew and fills it, in one transaction.
bool Rebuild(ZRDataSource& data);

// Rebuilds when the table or a trigger is missing, or when the rows of the
// customer of the newest line disagree with the lines; the build asks
// proceed as it goes (StatementProgress) and is rolled back whole when it
// answers false. A table that could not be rebuilt is removed, so that the
// Products tab groups the lines itself. True when the table can be read
// afterwards.
bool Ensure(ZRDataSource& data, const std::function<bool()>& proceed = {});

// Drops the tables and their triggers: for a bulk fill, which runs
// BuildStatements after it, in the same transaction.
QStringList RemoveStatements();
// The same for data's engine (a server database has its own statements).
QStringList RemoveStatements(const ZRDataSource& data);
// Drops, creates and fills the tables and their triggers (what Rebuild runs).
QStringList BuildStatements();
QStringList BuildStatements(const ZRDataSource& data);

} // namespace CustomerProducts
