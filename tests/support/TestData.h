#pragma once

#include "data/ServerConnection.h"

#include <QString>
#include <QTemporaryDir>

// A private home for one test program: HOME and the XDG folders point into a
// temporary folder, so tests never touch the real user's preferences,
// documents or data files.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_Dir.path(); }
    QString filePath(const QString& name) const { return m_Dir.filePath(name); }

private:
    QTemporaryDir m_Dir;
    QByteArray m_OldHome;
};

// The folder for files that tests leave behind to be looked at (PDFs).
QString testOutputDir();

// Connection settings of the throwaway PostgreSQL server that
// scripts/with-postgres.sh starts; empty host when it is not running.
struct PgSettings
{
    QString host;
    int port = 0;
    QString user;
    QString database;
    static PgSettings fromEnvironment();
    // The server database as the program connects to it.
    ServerConnection connection() const;
};
