#pragma once

#include <QString>

// The SQL scripts that create and upgrade the data file and create the two
// exchange files. Each is one batch for SQLExecute; they are read from the
// program's resources once and kept.
namespace SchemaScripts {
QString dbstruct();       // a new data file at schema version 7
QString upSchema5to6();   // file engine
QString upSchema5to6pg(); // PostgreSQL
QString upSchema6to7();   // file engine
QString upSchema6to7pg(); // PostgreSQL
QString dbstructpg();     // a new server database at schema version 7
QString ProdExpstruct();  // brochure exchange file, attached as "expfile"
QString CampExpstruct();  // campaign exchange file, attached as "expfile"
// Every index of the schema, each "if not exists", for files made before an
// index was added.
QString indexes();
// The triggers that advance the change counters of invoices, customers and
// products, each "if not exists" (file engine), and the same on a server.
QString changeCounters();
QString changeCountersPg();
// The indexes a server database has besides those (partial ones, which the
// file engine lacks), each "if not exists".
QString serverIndexes();
// The product list's table of quantities sold and the triggers that keep it
// (file engine); created empty.
QString soldSummary();
// The customers' products and the triggers that keep them (file engine);
// created empty.
QString customerProducts();
// The same two on a server database.
QString soldSummaryPg();
QString customerProductsPg();
} // namespace SchemaScripts
