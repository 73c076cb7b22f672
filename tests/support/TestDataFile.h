#pragma once

#include "support/TestData.h"

#include <QString>
#include <memory>

class ZRDataSource;

// A new encrypted data file with the full schema for every test function of
// a widget-free test, made through DataFile as the program makes one (no
// App): init() calls renew(). The file lives in the program's own test home;
// the fixtures (InvoiceFixtures, ProductFixtures) write to it.
class TestDataFile
{
public:
    explicit TestDataFile(const QString& fileName);
    ~TestDataFile();

    // Closes the file of the previous test function, deletes it and makes a
    // new one; false when it did not open.
    bool renew();
    // Closes the file and opens it again (as the next start would); false
    // when it did not open.
    bool reopen();
    ZRDataSource& data() const { return *m_Data; }
    QString path() const;

private:
    void close();
    bool open();

    TestHome m_Home;
    QString m_FileName;
    std::unique_ptr<ZRDataSource> m_Data;
};
