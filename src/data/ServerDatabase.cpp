/*
 * Connects to a PostgreSQL database and readies its schema for the program. Connect turns the data
 * source's two refusal exceptions into a Connection carrying a flag and a message. Prepare,
 * holding the source's mutex, creates or upgrades the schema and runs the server-only indexes in a
 * second transaction. It then has the sold-quantity and customer-products tables checked.
 */
#include "data/ServerDatabase.h"

#include "data/CustomerProducts.h"
#include "data/SchemaScripts.h"
#include "data/SchemaUpkeep.h"
#include "data/SoldSummary.h"
#include "data/ZRDataSource.h"

#include <QMutexLocker>

namespace {

bool runInTransaction(ZRDataSource& server, const QStringList& scripts, QString* error)
{
    // The server's message is copied out before the next statement can replace it.
    if (server.ExecuteInTransaction(scripts))
        return true;
    if (error)
        *error = server.ErrorMessage();
    return false;
}

bool readySchema(ZRDataSource& server, QString* error)
{
    if (!ServerDatabase::HasTables(server))
        return runInTransaction(server, {SchemaScripts::dbstructpg()}, error);
    const int version = ServerDatabase::SchemaVersion(server);
    // Indexes and change counters added since version 7, with an upgrade
    // in its transaction; nothing is written (or locked) when all is there.
    if (version == 7) {
        // Missing is empty when everything is in place, so nothing is written.
        const QStringList upkeep = SchemaUpkeep::Missing(server);
        return upkeep.isEmpty() || runInTransaction(server, upkeep, error);
    }
    if (version == 5 || version == 6) {
        QStringList scripts;
        if (version == 5)
            scripts << SchemaScripts::upSchema5to6pg();
        // Missing reads the catalogue before the upgrade runs; its statements follow the upgrade
        // scripts in the same single transaction.
        scripts << SchemaScripts::upSchema6to7pg() << SchemaUpkeep::Missing(server);
        return runInTransaction(server, scripts, error);
    }
    // Version 0 means there is no numeric "schemav" row; any other value, such as 4 or 8, is one
    // this program does not handle.
    if (error)
        *error = version == 0 ? QStringLiteral("The database holds tables but no schema version of "
                                               "this program: it is not one of its databases.")
                              : QStringLiteral("The database is at schema version %1, which this "
                                               "program does not know.")
                                    .arg(version);
    return false;
}

} // namespace

namespace ServerDatabase {

Connection Connect(const ServerConnection& settings)
{
    Connection connection;
    try {
        connection.source = std::make_unique<ZRDataSource>(settings);
    } catch (const ZRExceptionPasswordNeeded& refusal) {
        // The message goes to the caller, and source stays null.
        connection.needsPassword = true;
        connection.error = refusal.Message();
    } catch (const ZRExceptionConnectionError& refusal) {
        connection.error = refusal.Message();
    }
    return connection;
}

bool HasTables(ZRDataSource& server)
{
    RecordSet tables = server.TableSchema();
    return tables && tables.recordCount() > 0;
}

int SchemaVersion(ZRDataSource& server)
{
    RecordSet rs = server.SQLSelect(QStringLiteral(
        "select data from options where opt='schemav' and data ~ '^[0-9]+$'"));
    const int version = rs && !rs.atEnd() ? int(rs.integer(0)) : 0;
    return version;
}

bool Prepare(ZRDataSource& server, QString* error)
{
    if (server.SourceType() != ZRDataSource::ServerSource) {
        if (error)
            *error = QStringLiteral("The data source is not a server database.");
        return false;
    }
    QMutexLocker lock(&server.Mutex());
    // The server indexes run only after the schema is at version 7, in their own transaction.
    if (!readySchema(server, error) || !runInTransaction(server, {SchemaScripts::serverIndexes()}, error))
        return false;
    // These results are not checked: Prepare returns true once the schema has been written.
    SoldSummary::Ensure(server);
    CustomerProducts::Ensure(server);
    return true;
}

} // namespace ServerDatabase
