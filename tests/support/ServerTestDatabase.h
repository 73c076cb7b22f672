#pragma once

#include "data/ServerConnection.h"

#include <QString>
#include <memory>

class ZRDataSource;

// A database of its own on the throwaway PostgreSQL server that
// scripts/with-postgres.sh starts, with a name no other test uses; it is
// dropped when the fixture goes, whoever is still connected to it. A test
// makes one per test function (or per test program) and opens it empty,
// prepared as the program prepares a new database, or holding a copy of a
// data file.
class ServerTestDatabase
{
public:
    ServerTestDatabase();
    ~ServerTestDatabase();
    ServerTestDatabase(const ServerTestDatabase&) = delete;
    ServerTestDatabase& operator=(const ServerTestDatabase&) = delete;

    // Whether the server runs (the environment of scripts/with-postgres.sh).
    static bool serverAvailable();
    // The settings of the throwaway server for one of its databases.
    static ServerConnection connectionTo(const QString& database);

    QString name() const { return m_Name; }
    ServerConnection connection() const { return connectionTo(m_Name); }
    // Why the last call gave nothing.
    QString error() const { return m_Error; }

    // A connection to the new database, with no tables yet; null (see
    // error()) when it could not be made.
    std::unique_ptr<ZRDataSource> empty();
    // The same with the program's schema written by ServerDatabase::Prepare.
    std::unique_ptr<ZRDataSource> prepared();
    // The same holding a copy of every table of the data file.
    std::unique_ptr<ZRDataSource> copyOf(ZRDataSource& file);

private:
    bool create();
    void drop();

    QString m_Name;
    QString m_Error;
    bool m_Created = false;
};
