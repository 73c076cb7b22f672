#pragma once

#include "data/ServerConnection.h"

#include <QString>
#include <memory>

class ZRDataSource;

// A server database of PostgreSQL as the program's data source: connecting
// to it and readying its schema. Nothing here asks or tells the user
// anything; the application puts its own windows and messages around it.
namespace ServerDatabase {

struct Connection
{
    // The connected source (auto-commit off, as every source); null when
    // the connection was refused.
    std::unique_ptr<ZRDataSource> source;
    // The server asked for a password and none was given or found in
    // libpq's password file (~/.pgpass, PGPASSFILE) or the service: ask the
    // user and connect again with it.
    bool needsPassword = false;
    // Why it was refused, in the server's (or libpq's) own words; never
    // contains the password.
    QString error;
};

Connection Connect(const ServerConnection& settings);

// Whether the database holds any table of its own (schema public): one
// without is new and gets the schema from Prepare.
bool HasTables(ZRDataSource& server);

// The schema version of the database (the options row "schemav"); 0 when
// there is none.
int SchemaVersion(ZRDataSource& server);

// Readies an open server database: a database without tables gets the whole
// schema at version 7, in one transaction; one at version 5 or 6 is brought
// to 7 in one transaction (a failed upgrade leaves it as it was); one at 7
// gets the indexes added since. Then the tables of quantities sold and
// customers' products, built when missing or wrong (as in a data file; a
// build that fails leaves the windows grouping the lines themselves). False,
// with the server's message in error, when the schema could not be written or
// the database is not one of the program's.
bool Prepare(ZRDataSource& server, QString* error);

} // namespace ServerDatabase
