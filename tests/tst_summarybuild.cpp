// The summary tables built when a data file is opened: a long build shows
// progress and can be cancelled, leaving the file open and whole without the
// tables; the check of a file finds a summary that disagrees with the lines.
#include "app/App.h"
#include "cli/DataFileCheck.h"
#include "customers/wCustomer.h"
#include "data/CustomerProducts.h"
#include "data/SoldSummary.h"
#include "data/StatementProgress.h"
#include "data/ZRDataSource.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ExchangeFixtures.h"
#include "support/InvoiceFixtures.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using ExchangeFixtures::dump;
using InvoiceFixtures::execute;
using InvoiceFixtures::scalar;

namespace {

constexpr int kCustomers = 60;
constexpr int kProducts = 1500;

// Enough history that building the summaries takes a while: customers with
// invoices in three campaigns, each with a few hundred lines. Written with
// the summaries removed, as in a file from before them.
void sellMuch()
{
    ZRDataSource& data = InvoiceFixtures::data();
    QVERIFY(data.ExecuteInTransaction(SoldSummary::RemoveStatements() + CustomerProducts::RemoveStatements()));
    execute(QStringLiteral("insert into products (prodcode,campaign,brochure,page,description,shade)"
                           " with recursive n(i) as (select 1 union all select i+1 from n where i<%1)"
                           " select 100000+i, c.campaign, 'KC', 1, 'Product '||i, 'Shade '||(i % 7) from n,"
                           " (select 202402 as campaign union all select 202403 union all select 202404) c")
                .arg(kProducts));
    execute(QStringLiteral("insert into customers (name,active)"
                           " with recursive n(i) as (select 1 union all select i+1 from n where i<%1)"
                           " select 'Customer '||i, 'true' from n")
                .arg(kCustomers));
    execute(QStringLiteral("insert into invoices (custid,campaign,ordernumber,orderdate)"
                           " select c.id, v.campaign, 1, '2024-03-07 14:05:00' from customers c,"
                           " (select 202402 as campaign union all select 202403 union all select 202404) v"));
    execute(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice)"
                           " with recursive n(i) as (select 1 union all select i+1 from n where i<400)"
                           " select v.id, 'KC', v.campaign, 1 + n.i % 3, 100001+((n.i*7+v.id*13) % %1), 1, 1"
                           " from invoices v, n")
                .arg(kProducts));
}

qint64 firstCustomer()
{
    return scalar(QStringLiteral("select min(custid) from invoices")).toLongLong();
}

// The rows of the customer's Products tab: quantity, description and shade.
QStringList productsTab(qint64 customer)
{
    wCustomer window(&App::DataSource);
    window.Open();
    window.SelectCustomer(customer);
    window.tDetail->setCurrentIndex(wCustomer::TabProducts);
    QStringList rows;
    for (int row = 0; row < window.lbProducts->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = window.lbProducts->topLevelItem(row);
        rows << QStringList{item->text(2), item->text(3), item->text(4)}.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList plainProducts(qint64 customer)
{
    QStringList rows;
    for (const QString& row : dump(CustomerProducts::PlainSql(*App::DataSource(), customer)))
        rows << row.split(QLatin1Char('|')).mid(2).join(QLatin1Char('|'));
    return rows;
}

// Watches for the preparing dialog while the file opens: how often it was
// found painting, and the bar's busy state.
class DialogWatch : public QObject
{
public:
    DialogWatch()
    {
        m_Timer.setInterval(10);
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("wPrepareDataFile"))
                return;
            ++seen;
            auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("pbProgress"));
            busyBar = bar && bar->minimum() == 0 && bar->maximum() == 0;
            label = dialog->labelText();
        });
        m_Timer.start();
    }

    int seen = 0;
    bool busyBar = false;
    QString label;

private:
    QTimer m_Timer;
};

void reopen(App& app)
{
    const QString path = App::DataSource()->DatabaseName();
    app.CloseDataSource();
    QVERIFY(app.SetmDataFile(path));
}

} // namespace

class SummaryBuildTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("summarybuild.kdf")};

private slots:
    void init() { QVERIFY(m_File.renew()); }

    // A statement whose progress question answers no stops, and its
    // transaction leaves nothing behind.
    void interruptsAStatement()
    {
        int asked = 0;
        bool stored = true;
        {
            StatementProgress progress([&asked] { return ++asked < 2; });
            stored = App::DataSource()->ExecuteInTransaction(
                {QStringLiteral("create table counted (n integer)"),
                 QStringLiteral("insert into counted with recursive n(i) as (select 1 union all select i+1"
                                " from n where i<100000000) select i from n")});
        }
        QVERIFY(!stored);
        QCOMPARE(asked, 2);
        QCOMPARE(scalar(QStringLiteral("select count(*) from sqlite_master where name='counted'")).toInt(), 0);
        // Outside the scope statements run on as before.
        QVERIFY(App::DataSource()->ExecuteInTransaction(
            {QStringLiteral("create table counted (n integer)"),
             QStringLiteral("insert into counted with recursive n(i) as (select 1 union all select i+1"
                            " from n where i<300000) select i from n")}));
        QCOMPARE(scalar(QStringLiteral("select count(*) from counted")).toInt(), 300000);
    }

    void openingBuildsWithProgress()
    {
        sellMuch();
        DialogWatch watch;
        reopen(m_File.app());
        QVERIFY(watch.seen > 0);
        QVERIFY(watch.busyBar);
        QCOMPARE(watch.label, QStringLiteral("Preparing the data file…"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(SoldSummary::Present(*App::DataSource()));
        QVERIFY(CustomerProducts::Present(*App::DataSource()));
        QVERIFY(CustomerProducts::Disagreeing(*App::DataSource(), 10).isEmpty());
        QVERIFY(SoldSummary::Disagreeing(*App::DataSource(), 10).isEmpty());
    }

    // Escape on the real dialog: the file opens without the summary, the
    // Products tab groups the lines itself, and the next opening builds them.
    void cancelLeavesTheFileWithoutTheSummaries()
    {
        sellMuch();
        DialogKeys keys({DialogKeys::Answer{Qt::Key_Escape}});
        reopen(m_File.app());
        QVERIFY(keys.done());
        QVERIFY(keys.unanswered.isEmpty());
        QVERIFY(App::DataSource());
        // The longer build (the customers' products) is the one cancelled; a
        // build that was over before Cancel stays, being whole.
        QVERIFY(!CustomerProducts::Present(*App::DataSource()));
        const qint64 customer = firstCustomer();
        const QStringList plain = plainProducts(customer);
        QVERIFY(plain.size() > 100);
        QCOMPARE(productsTab(customer), plain);

        reopen(m_File.app());
        QVERIFY(SoldSummary::Present(*App::DataSource()));
        QVERIFY(CustomerProducts::Present(*App::DataSource()));
        QCOMPARE(productsTab(customer), plain);
    }

    // A cancelled rebuild of a table that disagrees removes it: the windows
    // must not go on reading wrong rows.
    void cancelRemovesAWrongSummary()
    {
        sellMuch();
        reopen(m_File.app());
        QVERIFY(CustomerProducts::Present(*App::DataSource()));
        execute(QStringLiteral("update customerproducts set qty=qty+1 where custid=(select i.custid from"
                               " invoiceitems it join invoices i on i.id=it.invid order by it.id desc limit 1)"));
        ZRDataSource& data = *App::DataSource();
        QVERIFY(!CustomerProducts::Ensure(data, [] { return false; }));
        QVERIFY(!CustomerProducts::Present(data));
    }

    void checkFindsASummaryAtFault_data()
    {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("fault");
        const QString firstRow = QStringLiteral(
            "custid={customer} and code=(select min(code) from customerproducts where custid={customer})");
        QTest::newRow("customer's quantity") << "update customerproducts set qty=qty+5 where " + firstRow
                                             << "The customers' products" << "{customer}";
        QTest::newRow("customer's row missing") << "delete from customerproducts where " + firstRow
                                                << "The customers' products" << "{customer}";
        QTest::newRow("quantity sold") << "update productsold set qty=qty+1 where prodcode=100003"
                                       << "The quantities sold" << "100003";
    }

    void checkFindsASummaryAtFault()
    {
        QFETCH(QString, tampering);
        QFETCH(QString, rule);
        QFETCH(QString, fault);
        sellMuch();
        reopen(m_File.app());
        ZRDataSource& data = *App::DataSource();
        QVERIFY(DataFileCheck::Run(data).IsSound());

        const QString customer = QString::number(firstCustomer());
        execute(tampering.replace(QStringLiteral("{customer}"), customer));
        const bool customersProducts = rule.startsWith(QStringLiteral("The customers"));
        // While a running program has the file, the fault is told and the
        // table left where that program reads it.
        const DataFileCheck held = DataFileCheck::Run(data, false);
        QVERIFY(!held.IsSound());
        QVERIFY(customersProducts ? CustomerProducts::Present(data) : SoldSummary::Present(data));
        const DataFileCheck check = DataFileCheck::Run(data);
        QVERIFY(!check.IsSound());
        int faulty = 0;
        for (const DataFileCheck::Finding& finding : check.findings) {
            if (finding.faults == 0)
                continue;
            ++faulty;
            QVERIFY2(finding.rule.startsWith(rule), qPrintable(finding.rule));
            QVERIFY(finding.rule.contains(QStringLiteral("built anew when the program next opens the file")));
            QCOMPARE(finding.details, QStringList{fault.replace(QStringLiteral("{customer}"), customer)});
        }
        QCOMPARE(faulty, 1);
        // Removed, so the windows group the lines and the next opening builds
        // it right.
        QVERIFY(!(customersProducts ? CustomerProducts::Present(data) : SoldSummary::Present(data)));
        QVERIFY(DataFileCheck::Run(data).IsSound());
        reopen(m_File.app());
        QVERIFY(SoldSummary::Present(*App::DataSource()) && CustomerProducts::Present(*App::DataSource()));
        QVERIFY(DataFileCheck::Run(*App::DataSource()).IsSound());
    }
};

QTEST_MAIN(SummaryBuildTest)
#include "tst_summarybuild.moc"
