#include "support/ui/AppFixtures.h"

#include "app/App.h"
#include "support/InvoiceFixtures.h"

#include <QFile>

namespace {
// In the tests on the App the fixtures write to the App's open data file,
// whichever App a test made. (The UI support is linked whole into every such
// test, so this runs before any test function.)
const bool kFixturesOnTheApp = [] {
    InvoiceFixtures::setDataSource([] { return App::DataSource(); });
    return true;
}();
} // namespace

std::unique_ptr<App> makeTestApp(const TestHome& home, const QString& dataFileName)
{
    auto app = std::make_unique<App>(home.filePath(QStringLiteral("KovoAcc.Prefs")));
    // Tests fill their new files themselves.
    app->setStartWizardOnEmptyFile(false);
    if (!dataFileName.isEmpty())
        app->SetmDataFile(home.filePath(dataFileName));
    return app;
}

FreshDataFile::FreshDataFile(const QString& fileName) : m_FileName(fileName) {}

FreshDataFile::~FreshDataFile() = default;

bool FreshDataFile::renew()
{
    // One App at a time: the old one lets go of its file before it goes.
    m_App.reset();
    QFile::remove(m_Home.filePath(m_FileName));
    m_App = makeTestApp(m_Home, m_FileName);
    return App::DataSource() != nullptr;
}
