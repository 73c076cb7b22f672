/*
 * Manages one throwaway PostgreSQL database per fixture. The constructor picks a name from the
 * process id and a counter, create() makes the database on first use, and the destructor drops it.
 * Creating and dropping go through a separate auto-commit connection to the server database named
 * in the environment. empty(), prepared() and copyOf() each create the database if needed and open
 * a connection to it; the last two also fill it. Any failure leaves its message in m_Error.
 */
#include "support/ServerTestDatabase.h"

#include "data/DataCopy.h"
#include "data/ServerDatabase.h"
#include "data/ZRDataSource.h"
#include "support/TestData.h"

#include <QCoreApplication>

namespace {

// Counts the fixtures made in this process, so two in one program get different names, for example
// kovo_test_4711_1 and kovo_test_4711_2.
int g_Databases = 0;

// Databases are made and dropped outside transactions, from the server's
// own database.
bool administer(const QStringList& statements, QString* error)
{
    ServerDatabase::Connection admin =
        ServerDatabase::Connect(ServerTestDatabase::connectionTo(PgSettings::fromEnvironment().database));
    if (!admin.source) {
        *error = admin.error;
        return false;
    }
    admin.source->setAutoCommit(true);
    // Stops at the first failing statement, which leaves later statements unrun and that
    // statement's message in error.
    for (const QString& sql : statements) {
        admin.source->SQLExecute(sql);
        if (admin.source->Error()) {
            *error = admin.source->ErrorMessage();
            return false;
        }
    }
    return true;
}

} // namespace

ServerTestDatabase::ServerTestDatabase()
    : m_Name(QStringLiteral("kovo_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_Databases))
{
}

ServerTestDatabase::~ServerTestDatabase()
{
    drop();
}

bool ServerTestDatabase::serverAvailable()
{
    return !PgSettings::fromEnvironment().host.isEmpty();
}

ServerConnection ServerTestDatabase::connectionTo(const QString& database)
{
    PgSettings pg = PgSettings::fromEnvironment();
    pg.database = database;
    return pg.connection();
}

bool ServerTestDatabase::create()
{
    // Already created: later calls on this fixture reuse the same database.
    if (m_Created)
        return true;
    if (!serverAvailable()) {
        m_Error = QStringLiteral("no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
        return false;
    }
    // A database of the same name left by an earlier run is dropped first; with (force) ends any
    // sessions still connected to it.
    m_Created = administer({QStringLiteral("drop database if exists %1 with (force)").arg(m_Name),
                            QStringLiteral("create database %1").arg(m_Name)},
                           &m_Error);
    return m_Created;
}

void ServerTestDatabase::drop()
{
    if (!m_Created)
        return;
    QString error;
    if (!administer({QStringLiteral("drop database if exists %1 with (force)").arg(m_Name)}, &error))
        qWarning("%s", qPrintable(error));
    // Marked as dropped even when the drop failed, so the destructor does not try again; the
    // failure only produces a warning.
    m_Created = false;
}

std::unique_ptr<ZRDataSource> ServerTestDatabase::empty()
{
    if (!create())
        return nullptr;
    ServerDatabase::Connection opened = ServerDatabase::Connect(connection());
    if (!opened.source)
        m_Error = opened.error;
    return std::move(opened.source);
}

std::unique_ptr<ZRDataSource> ServerTestDatabase::prepared()
{
    auto server = empty();
    // When Prepare fails, the connection is discarded and null returned, with Prepare's message in
    // m_Error.
    if (server && !ServerDatabase::Prepare(*server, &m_Error))
        return nullptr;
    return server;
}

std::unique_ptr<ZRDataSource> ServerTestDatabase::copyOf(ZRDataSource& file)
{
    auto server = empty();
    // When the copy fails, the connection is discarded and null returned, with the copy's message
    // in m_Error.
    if (server && !DataCopy::FileToServer(file, *server, {}, &m_Error))
        return nullptr;
    return server;
}
