// The campaigns of the product list's menu: hopping through the index of
// campaigns gives the campaigns that a pass over every product row gives, in
// the same order, newest first.
#include "data/ZRDataSource.h"
#include "products/ProductCatalogue.h"
#include "support/ExchangeFixtures.h"
#include "support/InvoiceFixtures.h"
#include "support/ProductFixtures.h"
#include "support/TestDataFile.h"

#include <QtTest>

using ExchangeFixtures::dump;

namespace {
// The plain statement that reads every product row: distinct campaigns, largest first. The test
// compares what `dump` gives for it with what it gives for the catalogue's own statement.
const QString kEveryRow = QStringLiteral("select distinct(p.campaign) as campaign from products p order by 1 desc");
}

class ProductCampaignsTest : public QObject
{
    Q_OBJECT

    TestDataFile m_File{QStringLiteral("productcampaigns.kdf")};

private slots:
    void init() { QVERIFY(m_File.renew()); }

    void sameCampaignsAsEveryRow_data()
    {
        // The campaigns given to the products that the test adds, one product per entry.
        QTest::addColumn<QList<int>>("campaigns");
        // The list that `ProductCampaigns` must return for them: each campaign once, newest first.
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("no products") << QList<int>{} << QList<int>{};
        QTest::newRow("one campaign") << QList<int>{202403} << QList<int>{202403};
        // Six products over three campaigns give three entries, largest first: 202403, 202401,
        // 202403, 202501, 202401, 202403 becomes 202501, 202403, 202401.
        QTest::newRow("several, with repeats and a gap")
            << QList<int>{202403, 202401, 202403, 202501, 202401, 202403}
            << QList<int>{202501, 202403, 202401};
    }

    void sameCampaignsAsEveryRow()
    {
        QFETCH(QList<int>, campaigns);
        QFETCH(QList<int>, expected);
        // Each product gets its own code from 101 up, so repeated campaigns come from different
        // products and not from one duplicated row.
        qint64 code = 100;
        for (const int campaign : campaigns)
            ProductFixtures::addProduct(++code, campaign, QStringLiteral("KC"), 4, QStringLiteral("Lipstick"),
                                        QStringLiteral("Ruby"));
        QCOMPARE(dump(ProductCatalogue::ProductCampaignsStatement()), dump(kEveryRow));
        // With no products the empty list is expected, not a default campaign.
        QCOMPARE(ProductCatalogue::ProductCampaigns(InvoiceFixtures::data()), expected);
    }
};

QTEST_MAIN(ProductCampaignsTest)
#include "tst_productcampaigns.moc"
