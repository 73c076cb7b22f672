// The commission estimate worker sharing the one data source with the
// interface thread.
#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/tCommLevel.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"

#include <QAtomicInt>
#include <QLabel>
#include <QLocale>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace InvoiceFixtures;
using namespace kovoAccCommonSQL;

namespace {

constexpr int kCampaign = 200805;
constexpr int kOtherCampaign = 200806;
const QString kUntouched = QStringLiteral("untouched");

// Waits until the worker's thread has ended and everything it posted to the
// interface thread has been handled.
void settle(tCommLevel* worker)
{
    QVERIFY(worker->wait(10000));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class CommissionWorkerTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("worker.kdf")};
    qint64 m_First = 0;
    qint64 m_Second = 0;
    // With the data below, for the whole campaign and 3 customers.
    const QString m_Expected = QStringLiteral("25.00%  ($63.25)");

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    }

    void init()
    {
        QVERIFY(m_File.renew());
        // Level 25 % (KC plus CL sales 200); amounts: combined 150 x 0.25 +
        // 50 x 0.10 = 42.50, CL 5.00, WB 15.00; 3 customers at half of 0.50.
        execute(QStringLiteral("update commissions set rate=10 where brochure='CL'"));
        kovoOptions::ServiceCharge(*App::DataSource(), 0.5);
        m_First = addInvoice(1, kCampaign, 1);
        addItem(m_First, 150.0);
        addItem(m_First, 50.0, QStringLiteral("CL"));
        m_Second = addInvoice(2, kCampaign, 2);
        addItem(m_Second, 100.0, QStringLiteral("WB"));
        addItem(addInvoice(3, kOtherCampaign, 1), 700.0);
    }

    void estimateText_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("profit");
        QTest::addColumn<QString>("text");
        QTest::newRow("25 % and 80.75") << 0.25 << 80.75 << QStringLiteral("25.00%  ($80.75)");
        QTest::newRow("thousands") << 0.35 << 1234.5 << QStringLiteral("35.00%  ($1,234.50)");
        QTest::newRow("nothing yet") << 0.0 << 0.0 << QStringLiteral("0.00%  ($0.00)");
    }

    void estimateText()
    {
        QFETCH(double, level);
        QFETCH(double, profit);
        QFETCH(QString, text);
        QCOMPARE(tCommLevel::EstimateText(level, profit), text);
    }

    void estimateReachesTheLabel_data()
    {
        QTest::addColumn<int>("campaign");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("customers");
        QTest::addColumn<QString>("text");
        QTest::newRow("all orders") << kCampaign << 0 << 3 << QStringLiteral("25.00%  ($63.25)");
        // Order 2 alone: KC plus CL sales 0 there, WB 15.00, one customer.
        QTest::newRow("order 2") << kCampaign << 2 << 1 << QStringLiteral("0.00%  ($15.25)");
        QTest::newRow("another campaign") << kOtherCampaign << 0 << 1 << QStringLiteral("35.00%  ($245.25)");
    }

    void estimateReachesTheLabel()
    {
        QFETCH(int, campaign);
        QFETCH(int, order);
        QFETCH(int, customers);
        QFETCH(QString, text);
        QLabel label(kUntouched);
        QObject owner;
        QPointer<tCommLevel> worker;
        tCommLevel::Restart(worker, *App::DataSource(), &owner, &label, campaign, order, customers);
        QVERIFY(worker);
        QSignalSpy ready(worker.data(), &tCommLevel::EstimateReady);
        QVERIFY(ready.wait(10000));
        QCOMPARE(label.text(), text);
        QCOMPARE(ready.constFirst().constFirst().toString(), text);
        QCOMPARE(worker->Campaign(), campaign);
    }

    void estimateWhileTheInterfaceWrites()
    {
        // The interface thread pays, delivers and re-marks invoices (none of
        // which changes the commission) while workers compute the estimate
        // on the same connection; each of its statements reports its own
        // result, and every estimate that arrives is the right one.
        QLabel label(kUntouched);
        QObject owner;
        QPointer<tCommLevel> worker;
        QStringList delivered;
        const qint32 first = static_cast<qint32>(m_First);
        const qint32 second = static_cast<qint32>(m_Second);
        const qint32 item = static_cast<qint32>(addItem(m_Second, 30.0, QStringLiteral("RD")));
        const QString badStatement = QStringLiteral("select nothing from nowhere");
        int pays = 0;
        for (int round = 0; round < 40; ++round) {
            tCommLevel::Restart(worker, *App::DataSource(), &owner, &label, kCampaign, 0, 3);
            QVERIFY(worker);
            disconnect(worker.data(), &tCommLevel::EstimateReady, this, nullptr);
            connect(worker.data(), &tCommLevel::EstimateReady, this,
                    [&delivered](const QString& text) { delivered << text; });
            do {
                QVERIFY(InvoicePay(*App::DataSource(), first, 1.25));
                ++pays;
                QVERIFY(InvoiceFixtures::setLineDelivered(item, true));
                QVERIFY(InvoicePersonal(*App::DataSource(), second));
                QVERIFY(InvoiceFixtures::setLineDelivered(item, false));
                QVERIFY(InvoiceToCustomer(*App::DataSource(), second));
                // A failed statement of this thread stays this thread's
                // result while the worker's statements succeed.
                data().SQLSelect(badStatement);
                QVERIFY(data().Error());
                QThread::msleep(1);
                QVERIFY(data().Error());
                QVERIFY(data().ErrorMessage().contains(QLatin1String("nowhere")));
                data().SQLSelect(QStringLiteral("select count(*) from invoices"));
                QVERIFY(!data().Error());
            } while (worker->isRunning() && round % 2 == 0);
            QCoreApplication::processEvents();
        }
        settle(worker);
        QCOMPARE(label.text(), m_Expected);
        QVERIFY(!delivered.isEmpty());
        for (const QString& text : std::as_const(delivered))
            QCOMPARE(text, m_Expected);
        QCOMPARE(data().SQLSelect(QStringLiteral("select count(*) from payments")).integer(0), qint64(pays));
        QVERIFY(pays >= 40);
    }

    void errorsBelongToTheThreadThatRanTheStatement()
    {
        QAtomicInt stop;
        QAtomicInt wrongInWorker;
        QAtomicInt statements;
        std::unique_ptr<QThread> failing(QThread::create([&] {
            while (!stop.loadRelaxed()) {
                data().SQLSelect(QStringLiteral("select * from nowhere"));
                if (!data().Error() || data().ErrorCode() == 0)
                    wrongInWorker.ref();
                statements.ref();
            }
        }));
        failing->start();
        int checks = 0;
        while (statements.loadRelaxed() < 2000 || checks < 2000) {
            RecordSet rs = data().SQLSelect(QStringLiteral("select count(*) from invoiceitems"));
            QVERIFY(!data().Error());
            QCOMPARE(data().ErrorCode(), 0);
            QVERIFY(data().ErrorMessage().isEmpty());
            QCOMPARE(rs.integer(0), qint64(4));
            ++checks;
        }
        stop.storeRelaxed(1);
        QVERIFY(failing->wait(10000));
        QCOMPARE(wrongInWorker.loadRelaxed(), 0);
    }

    void stoppedWorkerNeverWrites()
    {
        QLabel label(kUntouched);
        tCommLevel worker;
        QSignalSpy ready(&worker, &tCommLevel::EstimateReady);
        worker.setDisplayText(&label);
        worker.setCampaign(kCampaign);
        worker.setCustomers(3);

        // Stopped at once.
        QVERIFY(worker.Start(*App::DataSource()));
        worker.Stop();
        QCOMPARE(worker.DisplayText(), nullptr);
        settle(&worker);
        QCOMPARE(label.text(), kUntouched);

        // Stopped after it computed its result but before the interface
        // thread took it.
        worker.setDisplayText(&label);
        QVERIFY(worker.Start(*App::DataSource()));
        QVERIFY(worker.wait(10000));
        worker.Stop();
        QCoreApplication::processEvents();
        QCOMPARE(label.text(), kUntouched);
        QCOMPARE(ready.count(), 0);

        // Started again, it works (and writes) as before.
        worker.setDisplayText(&label);
        QVERIFY(worker.Start(*App::DataSource()));
        QVERIFY(ready.wait(10000));
        QCOMPARE(label.text(), m_Expected);
    }

    void restartReplacesARunningWorker()
    {
        QLabel label(kUntouched);
        QObject owner;
        QPointer<tCommLevel> worker;
        QPointer<tCommLevel> first;
        {
            // While the interface holds the source, the worker cannot get
            // past its first statement: it is surely still running when the
            // list refreshes its estimate for another campaign.
            QMutexLocker locker(&data().Mutex());
            tCommLevel::Restart(worker, *App::DataSource(), &owner, &label, kOtherCampaign, 0, 1);
            first = worker;
            QVERIFY(first->isRunning());
            tCommLevel::Restart(worker, *App::DataSource(), &owner, &label, kCampaign, 0, 3);
            QVERIFY(worker != first);
            QCOMPARE(first->DisplayText(), nullptr);
        }
        QSignalSpy firstReady(first.data(), &tCommLevel::EstimateReady);
        QSignalSpy ready(worker.data(), &tCommLevel::EstimateReady);
        QVERIFY(ready.wait(10000));
        QCOMPARE(label.text(), m_Expected);
        // The stopped worker wrote nothing and deleted itself when it ended.
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
        QCOMPARE(firstReady.count(), 0);
        QCOMPARE(label.text(), m_Expected);

        // A finished worker is reused.
        settle(worker);
        tCommLevel* reused = worker;
        tCommLevel::Restart(worker, *App::DataSource(), &owner, &label, kOtherCampaign, 0, 1);
        QCOMPARE(worker.data(), reused);
        QSignalSpy again(worker.data(), &tCommLevel::EstimateReady);
        QVERIFY(again.wait(10000));
        QCOMPARE(label.text(), QStringLiteral("35.00%  ($245.25)"));
    }

    void closingTheDataFileWaitsForTheWorker()
    {
        QLabel label(kUntouched);
        auto worker = std::make_unique<tCommLevel>();
        worker->setDisplayText(&label);
        worker->setCampaign(kCampaign);
        QVERIFY(worker->Start(*App::DataSource()));
        // Closing returns only once the worker has let go of the source, so
        // its statements all ran on the open file.
        m_File.app().CloseDataSource();
        QVERIFY(worker->wait(10000));
        QCoreApplication::processEvents();
        QCOMPARE(label.text(), QStringLiteral("25.00%  ($62.50)"));
    }

    void labelDeletedBeforeTheResultArrives()
    {
        auto label = std::make_unique<QLabel>(kUntouched);
        tCommLevel worker;
        QSignalSpy ready(&worker, &tCommLevel::EstimateReady);
        worker.setDisplayText(label.get());
        worker.setCampaign(kCampaign);
        QVERIFY(worker.Start(*App::DataSource()));
        label.reset();
        QVERIFY(ready.wait(10000));
        QCOMPARE(worker.DisplayText(), nullptr);
    }
};

QTEST_MAIN(CommissionWorkerTest)
#include "tst_commissionworker.moc"
