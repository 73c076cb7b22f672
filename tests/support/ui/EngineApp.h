#pragma once

#include "support/ServerTestDatabase.h"
#include "support/TestData.h"

#include <QString>
#include <functional>
#include <memory>

class App;

// An App on the same data on either engine, for tests that run one scenario
// on a data file and on a server database and compare what the windows show.
// renew() makes a new data file, lets the test fill it (the fixtures write to
// the App's open data source) and, for the server, copies it into a new
// database of the throwaway server and opens that instead, as File > Open
// Server Database would.
class EngineApp
{
public:
    enum Engine { File, Server };

    explicit EngineApp(const QString& fileName);
    ~EngineApp();

    // False, with error(), when a data source did not open.
    bool renew(Engine engine, const std::function<void()>& fill);
    App& app() const { return *m_App; }
    QString error() const { return m_Error; }

private:
    TestHome m_Home;
    QString m_FileName;
    QString m_Error;
    std::unique_ptr<ServerTestDatabase> m_Database;
    std::unique_ptr<App> m_App; // closed before its database is dropped
};
