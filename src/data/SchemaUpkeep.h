#pragma once

#include <QStringList>

class ZRDataSource;

// What a database at schema version 7 may lack of what this program adds to
// it without a new version: indexes and the change counters of invoices,
// customers and products with their triggers.
namespace SchemaUpkeep {
// The tables that carry a change counter.
const QStringList& CountedTables();
// The statements that add what the database lacks, to run in one
// transaction; empty when it has everything. One read of the catalogue.
QStringList Missing(ZRDataSource& data);
// The statements that take the change counters' triggers away, so that a
// copy of the rows keeps their counters as they were, and the script that
// puts them back (in the same transaction).
QStringList CounterTriggersOff(const ZRDataSource& data);
QString CounterTriggersOn(const ZRDataSource& data);
} // namespace SchemaUpkeep
