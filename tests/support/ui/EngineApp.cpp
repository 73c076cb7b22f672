/*
 * Builds a fresh App on a new data file for each run. For the server engine, it then moves that
 * App onto a copy of the file's data in a new throwaway server database.
 */
#include "support/ui/EngineApp.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "support/ui/AppFixtures.h"

#include <QFile>

EngineApp::EngineApp(const QString& fileName) : m_FileName(fileName) {}

EngineApp::~EngineApp() = default;

bool EngineApp::renew(Engine engine, const std::function<void()>& fill)
{
    // The App is dropped before the database it may be using, and the old data file is removed, so
    // the new App does not reopen the previous run's data.
    m_App.reset();
    m_Database.reset();
    QFile::remove(m_Home.filePath(m_FileName));
    m_App = makeTestApp(m_Home, m_FileName);
    if (!App::DataSource()) {
        m_Error = QStringLiteral("the data file did not open");
        return false;
    }
    // fill writes through the App's open data source, so it must run before the server copy is
    // taken from that source.
    fill();
    if (engine == File)
        return true;
    m_Database = std::make_unique<ServerTestDatabase>();
    std::unique_ptr<ZRDataSource> server = m_Database->copyOf(*App::DataSource());
    if (!server) {
        m_Error = m_Database->error();
        return false;
    }
    if (!m_App->SetServerSource(std::move(server))) {
        m_Error = QStringLiteral("the App did not take the server database");
        return false;
    }
    return true;
}
