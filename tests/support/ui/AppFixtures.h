#pragma once

#include "support/TestData.h"

#include <QString>
#include <memory>

class App;

// An App with its preferences in the test home and a new data file opened
// (schema created), without the start wizard. dataFileName is relative to the
// test home; an empty one opens no data file (preferences only).
std::unique_ptr<App> makeTestApp(const TestHome& home,
                                 const QString& dataFileName = QStringLiteral("test.kdf"));


// An App with a new, empty data file for every test function of a test
// program: init() calls renew(). The file lives in the program's own test
// home; the App is closed when the fixture goes.
class FreshDataFile
{
public:
    explicit FreshDataFile(const QString& fileName);
    ~FreshDataFile();

    // Closes the App of the previous test function, deletes its file and
    // opens a new one; false when no data source opened.
    bool renew();
    App& app() const { return *m_App; }

private:
    TestHome m_Home;
    QString m_FileName;
    std::unique_ptr<App> m_App;
};
