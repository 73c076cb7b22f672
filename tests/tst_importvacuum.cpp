// An import vacuums the data file only when that gives space back: a vacuum
// rewrites (and re-encrypts) every page, seconds on a file of years.
#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "products/BrochureExchange.h"
#include "support/ExchangeFixtures.h"
#include "support/InvoiceFixtures.h"
#include "support/TestDataFile.h"

#include <QtTest>

using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

class ImportVacuumTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("vacuum.kdf")};

private slots:
    // Each data row starts from a renewed file, so only this row's dropped table makes free pages.
    void init() { QVERIFY(m_File.renew()); }

    void vacuumsOnlyWhenItFreesSpace_data()
    {
        QTest::addColumn<int>("ballastKB"); // dropped before the import
        QTest::addColumn<int>("keptKB");    // still in use
        QTest::addColumn<bool>("vacuumed");
        // Free space is roughly ballast over ballast plus kept: 100 / 2100 is about 5 percent,
        // while 1000 / 3000 is a third.
        QTest::newRow("a tenth free or less") << 100 << 2000 << false;
        QTest::newRow("a third free") << 1000 << 2000 << true;
    }

    void vacuumsOnlyWhenItFreesSpace()
    {
        QFETCH(int, ballastKB);
        QFETCH(int, keptKB);
        QFETCH(bool, vacuumed);
        execute(QStringLiteral("create table kept (b blob)"));
        execute(QStringLiteral("insert into kept values (randomblob(%1))").arg(keptKB * 1024));
        execute(QStringLiteral("create table ballast (b blob)"));
        execute(QStringLiteral("insert into ballast values (randomblob(%1))").arg(ballastKB * 1024));
        execute(QStringLiteral("drop table ballast"));
        const qint64 free = scalar("pragma freelist_count").toLongLong();
        // This makes sure the drop really left free pages, so the vacuum check below can tell the
        // two rows apart.
        QVERIFY(free > 0);

        const QString file = QDir(QFileInfo(m_File.path()).path()).filePath("one.kdb");
        QString structure = SchemaScripts::ProdExpstruct();
        // The structure script's "expfile." table qualifier is removed so the tables are created
        // unqualified in the crafted file.
        structure.remove(QStringLiteral("expfile."));
        ExchangeFixtures::craftFile(file, EncryptionKeys::BrochureFileKey(),
                                    {structure, "pragma user_version=1",
                                     "insert into productsexport values (1234,'KC',202601,4,'Lipstick','Ruby',9.95)"});
        QCOMPARE(BrochureExchange::ImportFile(InvoiceFixtures::data(), file), ExchangeFile::Result::Done);
        QCOMPARE(scalar("select count(*) from products").toInt(), 1);
        // A vacuum leaves no free pages, so a zero freelist after the import shows whether one
        // ran.
        QCOMPARE(scalar("pragma freelist_count").toLongLong() == 0, vacuumed);
    }
};

QTEST_MAIN(ImportVacuumTest)
#include "tst_importvacuum.moc"
