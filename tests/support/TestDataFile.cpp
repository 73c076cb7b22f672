/*
 * Owns one encrypted data file in its own test home and opens it through DataFile with the
 * program's data-file key. Each open points InvoiceFixtures at the raw pointer, and each close
 * clears that callback before the file is closed, so the fixtures never reach a freed source.
 */
#include "support/TestDataFile.h"

#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "support/InvoiceFixtures.h"

#include <QFile>

TestDataFile::TestDataFile(const QString& fileName) : m_FileName(fileName) {}

TestDataFile::~TestDataFile()
{
    close();
}

QString TestDataFile::path() const
{
    return m_Home.filePath(m_FileName);
}

bool TestDataFile::renew()
{
    close();
    QFile::remove(path());
    return open();
}

bool TestDataFile::reopen()
{
    close();
    return open();
}

bool TestDataFile::open()
{
    QString error;
    // On failure m_Data stays null and the fixtures keep no source, because close() has already
    // cleared it.
    m_Data = DataFile::Open(path(), EncryptionKeys::DataFileKey(), &error);
    if (!m_Data)
        return false;
    ZRDataSource* data = m_Data.get();
    InvoiceFixtures::setDataSource([data] { return data; });
    return true;
}

void TestDataFile::close()
{
    if (!m_Data)
        return;
    InvoiceFixtures::setDataSource(nullptr);
    m_Data->Close();
    m_Data.reset();
}
