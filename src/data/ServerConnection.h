#pragma once

#include <QByteArray>
#include <QString>

// Where and how to reach a PostgreSQL server database. Every value goes to
// libpq as a connection parameter of its own, so no value can carry another
// parameter. An empty value (a port of 0) leaves the choice to libpq: its
// environment variables (PGHOST, PGPORT, PGDATABASE, PGUSER, ...) and the
// service named by service.
struct ServerConnection
{
    QString host;     // host name, address or unix-socket folder; empty: libpq's default
    int port = 5432;  // 0: libpq's default (PGPORT, the service, 5432)
    QString database;
    QString user;
    // prefer | require | verify-full (libpq also takes disable, allow and
    // verify-ca); empty: libpq's default (PGSSLMODE, prefer).
    QString sslMode = QStringLiteral("prefer");
    QString service;  // a service of pg_service.conf (PGSERVICE); empty: none
    // Empty: libpq finds one itself (~/.pgpass, PGPASSFILE, PGPASSWORD, the
    // service). The program never stores it; it lives only as long as the run.
    QByteArray password;
};
