// The sales dashboard: its figures against hand-computed values on a small
// file, the attention rules at their edges, equality with the list reports
// on a generated file, the empty file, the window driven by keys and mouse,
// the printed PDF, and its two settings.

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "customers/wCustomer.h"
#include "dashboard/DashboardFigures.h"
#include "dashboard/DashboardSheet.h"
#include "dashboard/ccSalesChart.h"
#include "dashboard/wDashboard.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "generator/DataGenerator.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wInvoices.h"
#include "invoices/wNewInvoice.h"
#include "reports/CStyleGridSort.h"
#include "settings/wSettings.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace InvoiceFixtures;
using namespace ReportFixtures;

namespace {

// Campaign ids read as year and month, so 200801 is shown as 2008-01 and `campaign % 100` gives
// the month. kC is the campaign the dashboard looks at, and kC1 to kC3 are the three campaigns
// before it, oldest first.
constexpr int kC1 = 200801;
constexpr int kC2 = 200802;
constexpr int kC3 = 200803;
constexpr int kC = 200804;
// This is read once when the test binary starts. Every delivery stamp and every Inputs::today take
// this same day, so the day counts agree with each other within one run.
const QDate kToday = QDate::currentDate();
// This is the id of the "Summer Duo" row that smallFile inserts into specials. An invoice line
// with this prodcode is named after the special, as topProductsNameSpecials shows.
constexpr qint64 kSpecial = 10000001;

// Replaces the commission table with fixed bands, so levels never depend on rows left in the file.
// KC sales of 0 to 74.99 earn 0, 75 to 179.99 earn 15, 180 to 679.99 earn 25, and 680 up earn 35;
// the rates read back as fractions. For example, band sales of 165 give level 0.15 and leave 180 −
// 165 = 15 to the next band.
void defaultBands()
{
    execute(QStringLiteral("delete from commissions"));
    for (const char* row : {"'KC',0,74.99,0", "'KC',75,179.99,15", "'KC',180,679.99,25", "'KC',680,999999,35",
                            "'WB',0,0,15", "'CL',0,0,20"})
        execute(QStringLiteral("insert into commissions (brochure,low,high,rate) values (%1)").arg(QLatin1String(row)));
}

// Delivery stamps are ISO dates with a fixed 10:00 time, so 2008-04-01 becomes "2008-04-01
// 10:00:00".
QString stamp(const QDate& day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
}

// Stamps every item of the invoice with the same day, because the update matches on invid and not
// on the item id.
void deliverOn(qint64 invoice, const QDate& day)
{
    execute(QStringLiteral("update invoiceitems set delivered='%1' where invid=%2").arg(stamp(day)).arg(invoice));
}

// Sets the order, 1 or 2, that a customer normally buys in within a campaign. Eve's order 2 is
// what yields the "No invoice yet in order 2" row.
void setDefaultOrder(qint64 customer, int order)
{
    execute(QStringLiteral("update customers set defaultorder=%1 where id=%2").arg(order).arg(customer));
}

// A paid and delivered invoice of one line.
qint64 settledInvoice(qint64 customer, int campaign, double total)
{
    const qint64 invoice = addInvoice(customer, campaign);
    Line line;
    line.total = total;
    line.delivered = true;
    line.paid = true;
    addLine(invoice, line);
    // The payment is the line total plus the 0.5 charge that init sets, so the invoice is left
    // with no balance. For example, a total of 20 is paid with 20.50.
    addPayment(invoice, total + 0.5);
    return invoice;
}

// Builds the inputs that Read and NeedsAttention take. unpaidDays defaults to 14, the same value
// the settings field shows on a fresh file. The charge is read back from the data source, so it is
// 0.5 after init.
Dashboard::Inputs inputsFor(qint32 campaign, int unpaidDays = 14)
{
    Dashboard::Inputs inputs;
    inputs.campaign = campaign;
    inputs.today = kToday;
    inputs.unpaidDays = unpaidDays;
    inputs.serviceCharge = kovoOptions::ServiceCharge(*App::DataSource());
    return inputs;
}

// Formats an amount the way the dashboard does, so 60.5 becomes "$60.50" in the attention rows.
QString dollars(double amount)
{
    return Dashboard::Dollars(amount);
}

// The texts of a grid's cell in the row whose column `key` reads `label`.
QString valueBeside(const StyleGrid& grid, int key, const QString& label, int column)
{
    // key and column are counted from 1, hence the − 1. The first row whose key cell starts with
    // label wins, so "Profit - " matches "Profit - 15.00%". A missing row returns a text that no
    // money string equals, so the QCOMPARE message names the label.
    for (const QStringList& row : allRows(grid))
        if (row.value(key - 1).startsWith(label))
            return row.value(column - 1);
    return QStringLiteral("(no row %1)").arg(label);
}

wDashboard* visibleDashboard()
{
    // Only a visible dashboard counts, so a window that has been closed but is not yet deleted is
    // never returned.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dashboard = qobject_cast<wDashboard*>(widget); dashboard && dashboard->isVisible())
            return dashboard;
    return nullptr;
}

QTreeWidgetItem* rowWithName(QTreeWidget* list, const QString& name)
{
    // Column 1 of the attention list holds the customer's name. The printed rows read reason then
    // name, which puts the reason before it.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == name)
            return list->topLevelItem(i);
    return nullptr;
}

} // namespace

// Each slot starts on a renewed data file that has init's bands and a 0.5 charge. Only the slots
// that call smallFile get the hand-computed campaign, and the m_ ids name its rows for later
// comparisons.
class TestDashboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void figuresOfTheSmallFile();
    void salesPerCampaign();
    void topProductsNameSpecials();
    void needsAttention();
    void unpaidAfterDeliveryBoundary_data();
    void unpaidAfterDeliveryBoundary();
    void lapsedRegularBoundary_data();
    void lapsedRegularBoundary();
    void emptyFileShowsZeros();
    void equalsTheListReports();

    void switchingTheCampaignByKeys();
    void returnOpensTheInvoice();
    void doubleClickOpensTheCustomer();
    void printsThePdf();
    void printsPageAfterPage_data();
    void printsPageAfterPage();
    void printDialogAnsweredByKeys();
    void settingsStoreDaysAndStartWindow_data();
    void settingsStoreDaysAndStartWindow();
    void reportsMenuOpensTheDashboard();

private:
    // The small file of the hand-computed figures.
    void smallFile();
    wDashboard* shownDashboard(qint32 campaign);

    // The file object is created on the first init and only renewed after that, so every slot
    // reuses the same path.
    std::unique_ptr<FreshDataFile> m_File;
    // Answers modal dialogs, print requests and message boxes by script. cleanup fails any slot
    // that left unexpected calls in it.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // These ids are filled by smallFile. They stay 0 in slots that never call it.
    qint64 m_Ann = 0, m_Bob = 0, m_Cat = 0, m_Dan = 0, m_Eve = 0;
    qint64 m_PartDelivered = 0, m_DeliveredUnpaid = 0, m_ItemLess = 0, m_Stock = 0, m_OldUndelivered = 0;
};

void TestDashboard::init()
{
    if (!m_File)
        m_File = std::make_unique<FreshDataFile>(QStringLiteral("dashboard.kdf"));
    // Renewing empties the file, so rows from an earlier slot can never enter a later slot's
    // figures.
    QVERIFY(m_File->renew());
    m_Env = std::make_unique<ScriptedEnvironment>();
    // The default paper is 595 × 842 points with a 36-point margin, the same size as the A4 row of
    // printsPageAfterPage.
    keepReportPaper(595, 842, 36);
    // Every invoice that has at least one line gets this 0.5 charge, so the invoices of smallFile
    // each add 0.50 to their totals.
    kovoOptions::ServiceCharge(*App::DataSource(), 0.5);
    defaultBands();
}

void TestDashboard::cleanup()
{
    QApplication::closeAllWindows();
    // closeAllWindows only schedules deletion. Sending the DeferredDelete events destroys the
    // windows now, so the next slot's visibleDashboard cannot find this slot's dashboard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The check runs before the reset. A slot that reset m_Env itself, such as
    // printDialogAnsweredByKeys, skips it.
    if (m_Env)
        QCOMPARE(m_Env->unexpected, QStringList());
    m_Env.reset();
}

// Campaign 2008-04 (orders 1 and 2) and the three before it:
//  Ann  2008-03 settled 20.00; 2008-04 part delivered (Lip Gloss 2 x 40.00
//       delivered, Hand Cream 55.00 not) with 30.00 paid, and a stock order
//       of Lip Gloss 10.00
//  Bob  2008-03 settled 15.00; 2008-04 the special "Summer Duo" 3 x 60.00,
//       delivered 15 days ago, unpaid
//  Cat  2008-04 an invoice without items: her first, so a new customer
//  Dan  2008-01 10.00 undelivered and unpaid, 2008-02 and 2008-03 settled
//       10.00 and 30.00; nothing in 2008-04; his own order is 1
//  Eve  2008-03 settled 12.00; her own order is 2
void TestDashboard::smallFile()
{
    // Each earlier campaign gets only order 1, starting on the first of its month.
    for (int campaign : {kC1, kC2, kC3})
        addCampaign(campaign, 1, QDate(2008, campaign % 100, 1));
    // kC has two orders, starting on 1 and 15 April, which is why Eve's order 2 can be missing.
    addCampaign(kC, 1, QDate(2008, 4, 1));
    addCampaign(kC, 2, QDate(2008, 4, 15));
    addProduct(1001, kC, QStringLiteral("KC"), QStringLiteral("Lip Gloss"), QStringLiteral("Rose"));
    addProduct(1002, kC, QStringLiteral("KC"), QStringLiteral("Hand Cream"));
    // The special is priced at 20, so Bob's line of 3 comes to 60, or 60.50 with the charge.
    execute(QStringLiteral("insert into specials (id,description,price) values (%1,'Summer Duo',20)").arg(kSpecial));

    m_Ann = addCustomer(QStringLiteral("Ann Archer"));
    m_Bob = addCustomer(QStringLiteral("Bob Brown"));
    m_Cat = addCustomer(QStringLiteral("Cat Cole"));
    m_Dan = addCustomer(QStringLiteral("Dan Dunn"));
    m_Eve = addCustomer(QStringLiteral("Eve Evans"));
    setDefaultOrder(m_Dan, 1);
    setDefaultOrder(m_Eve, 2);

    // Each of these is settled, so the kC3 customer sales are 20 + 15 + 12 + 30 = 77, plus four
    // charges of 0.50, giving 79.00.
    settledInvoice(m_Ann, kC3, 20);
    settledInvoice(m_Bob, kC3, 15);
    settledInvoice(m_Eve, kC3, 12);
    settledInvoice(m_Dan, kC2, 10);
    settledInvoice(m_Dan, kC3, 30);
    // A default Line is neither delivered nor paid, so this gives Dan's 10.50 unpaid and the
    // second undelivered item.
    m_OldUndelivered = addInvoice(m_Dan, kC1);
    addLine(m_OldUndelivered, Line{.total = 10});

    // Ann's invoice comes to 40 + 55 + 0.50 = 95.50. With 30 paid, 65.50 of it counts toward
    // unpaid.
    m_PartDelivered = addInvoice(m_Ann, kC);
    addLine(m_PartDelivered, Line{.prodcode = 1001, .quantity = 2, .total = 40, .delivered = true});
    addLine(m_PartDelivered, Line{.prodcode = 1002, .quantity = 1, .total = 55});
    addPayment(m_PartDelivered, 30);
    m_DeliveredUnpaid = addInvoice(m_Bob, kC);
    addLine(m_DeliveredUnpaid, Line{.prodcode = kSpecial, .quantity = 3, .total = 60});
    // Fifteen days is one more than the default limit of 14, so Bob's invoice is listed.
    deliverOn(m_DeliveredUnpaid, kToday.addDays(-15));
    // With no lines this invoice gets no charge. Cat still counts as a customer, and as a new one,
    // because she has no earlier invoice.
    m_ItemLess = addInvoice(m_Cat, kC);
    m_Stock = addInvoice(m_Ann, kC);
    // The stock flag puts 10 + 0.50 under stockSales instead of customerSales.
    addLine(m_Stock, Line{.prodcode = 1001, .quantity = 1, .total = 10, .stock = true});
}

void TestDashboard::figuresOfTheSmallFile()
{
    smallFile();
    // The charge is passed directly here, rather than read from the options as inputsFor does.
    const Dashboard::CampaignFigures f = Dashboard::ThisCampaign(data(), kC, 0.5);
    // Lines 40 + 55 + 60 + 10, one charge for each of the three invoices with lines.
    QCOMPARE(f.totalSales, 166.50);
    QCOMPARE(f.customerSales, 156.00); // 95.50 + 60.50
    QCOMPARE(f.stockSales, 10.50);
    QCOMPARE(f.customers, Q_INT64_C(3));    // Ann, Bob, Cat
    QCOMPARE(f.newCustomers, Q_INT64_C(1)); // Cat
    // Band sales are the lines without charges, stock included: 40 + 55 + 60 + 10 = 165.
    QCOMPARE(f.bandSales, 165.00);
    QCOMPARE(f.level, 0.15);
    // 165 x 15 % plus half a charge for each of the three customers.
    QCOMPARE(f.profit, 25.50);
    QVERIFY(f.hasNextBand);
    // 180 − 165, the amount still needed to reach the 25% band.
    QCOMPARE(f.toNextBand, 15.00);
    QCOMPARE(f.nextLevel, 0.25);
    QCOMPARE(f.undeliveredItems, Q_INT64_C(2)); // the hand cream and Dan's old line
    // Ann 95.50 - 30.00, Bob 60.50, Dan 10.50.
    QCOMPARE(f.unpaid, 136.50);

    // FigureLines turns the figures into display texts in a fixed order. The ninth line joins
    // toNextBand and nextLevel into one text.
    const QList<Dashboard::FigureLine> lines = Dashboard::FigureLines(f);
    QCOMPARE(lines.first().value, QStringLiteral("$166.50"));
    QCOMPARE(lines.at(8).value, QStringLiteral("$15.00 to 25.00%"));
}

void TestDashboard::salesPerCampaign()
{
    smallFile();
    // Returns up to n campaigns ending at the given one, oldest first, so a limit of 2 keeps only
    // kC3 and kC.
    const QList<qint32> recent = Dashboard::RecentCampaigns(data(), kC, 12);
    QCOMPARE(recent, (QList<qint32>{kC1, kC2, kC3, kC}));
    QCOMPARE(Dashboard::RecentCampaigns(data(), kC, 2), (QList<qint32>{kC3, kC}));
    const QList<Dashboard::CampaignSales> sales = Dashboard::SalesPerCampaign(data(), recent, 0.5);
    QCOMPARE(sales.size(), 4);
    // kC1 holds only Dan's undelivered 10 plus the charge, which still counts as customer sales
    // even though it is unpaid.
    QCOMPARE(sales.at(0).customerSales, 10.50);
    QCOMPARE(sales.at(2).customerSales, 79.00); // 20.50 + 15.50 + 12.50 + 30.50
    QCOMPARE(sales.at(2).level, 0.15);          // 77.00 reaches the second band
    QCOMPARE(sales.at(3).customerSales, 156.00);
    QCOMPARE(sales.at(3).stockSales, 10.50);
    QCOMPARE(sales.at(3).level, 0.15);
    // The level for kC1's 10.50 must equal what the commission query of the list reports gives.
    // With these bands, 10.50 falls in the 0 band.
    QCOMPARE(sales.at(0).level, kovoAccCommonSQL::GetCommissionLevel(data(), kC1, QString(), true));
}

void TestDashboard::topProductsNameSpecials()
{
    smallFile();
    const auto byQuantity = Dashboard::TopProducts(data(), kC, Dashboard::ProductOrder::ByQuantity);
    // The three rows are Summer Duo, Lip Gloss Rose and Hand Cream, one row for each product or
    // special sold in kC.
    QCOMPARE(byQuantity.size(), 3);
    QCOMPARE(Dashboard::ProductText(byQuantity.at(0)), QStringLiteral("Summer Duo"));
    QCOMPARE(byQuantity.at(0).quantity, Q_INT64_C(3));
    // Ann's 2 customer units and 1 stock unit give 3, and 40 + 10 gives 50. That ties Summer Duo's
    // quantity, which is still listed first.
    QCOMPARE(Dashboard::ProductText(byQuantity.at(1)), QStringLiteral("Lip Gloss Rose")); // stock order counted
    QCOMPARE(byQuantity.at(1).quantity, Q_INT64_C(3));
    QCOMPARE(byQuantity.at(1).amount, 50.0);
    // By amount the order is Summer Duo 60, then Hand Cream 55, then Lip Gloss Rose 50.
    const auto byAmount = Dashboard::TopProducts(data(), kC, Dashboard::ProductOrder::ByAmount);
    QCOMPARE(Dashboard::ProductText(byAmount.at(1)), QStringLiteral("Hand Cream"));
    QCOMPARE(byAmount.at(1).amount, 55.0);
}

void TestDashboard::needsAttention()
{
    smallFile();
    const Dashboard::Figures figures = Dashboard::Read(data(), inputsFor(kC));
    QStringList rows;
    for (const Dashboard::AttentionRow& row : figures.attention)
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(Dashboard::ReasonText(row), row.name)
                    .arg(row.invoiceId)
                    .arg(row.invoiceId ? dollars(row.amount) : QString());
    // Dan is a lapsed regular; that he has no invoice in his own order 1 is
    // not said twice. Ann's part-delivered invoice and Cat's empty one need nothing.
    QCOMPARE(rows, (QStringList{
                       QStringLiteral("Unpaid 15 days after delivery|Bob Brown|%1|$60.50").arg(m_DeliveredUnpaid),
                       QStringLiteral("Not delivered|Dan Dunn|%1|$10.50").arg(m_OldUndelivered),
                       QStringLiteral("No order after three campaigns in a row|Dan Dunn|0|"),
                       QStringLiteral("No invoice yet in order 2|Eve Evans|0|"),
                   }));
}

void TestDashboard::unpaidAfterDeliveryBoundary_data()
{
    // The rows show that an invoice is listed only after more days than the limit: 14 days at a
    // limit of 14 is not listed, 15 is.
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("listed");
    QTest::newRow("14, delivered 13 days ago") << 14 << 13 << false;
    QTest::newRow("14, delivered 14 days ago") << 14 << 14 << false;
    QTest::newRow("14, delivered 15 days ago") << 14 << 15 << true;
    // At a limit of 1, an invoice delivered today is not listed but one delivered two days ago is.
    QTest::newRow("1, delivered today") << 1 << 0 << false;
    QTest::newRow("1, delivered 2 days ago") << 1 << 2 << true;
}

void TestDashboard::unpaidAfterDeliveryBoundary()
{
    QFETCH(int, limit);
    QFETCH(int, daysAgo);
    QFETCH(bool, listed);
    addCampaign(kC, 1, QDate(2008, 4, 1));
    const qint64 customer = addCustomer(QStringLiteral("Fay Fox"));
    const qint64 invoice = addInvoice(customer, kC);
    addItem(invoice, 10);
    addItem(invoice, 5);
    // All items are first delivered daysAgo + 3 days back, then the newest item is moved to
    // daysAgo. The reported days must equal daysAgo, which shows that the last delivery sets the
    // count.
    deliverOn(invoice, kToday.addDays(-daysAgo - 3));
    // The last delivery counts.
    execute(QStringLiteral("update invoiceitems set delivered='%1' where id=(select max(id) from invoiceitems)")
                .arg(stamp(kToday.addDays(-daysAgo))));
    addPayment(invoice, 6); // a part payment leaves it unpaid
    // An empty list of earlier campaigns is passed, and Fay has no earlier invoices, so no row can
    // come from the lapsed rule.
    const auto rows = Dashboard::NeedsAttention(data(), inputsFor(kC, limit), {});
    QCOMPARE(rows.size(), qsizetype(listed ? 1 : 0));
    if (listed) {
        QCOMPARE(rows.first().days, daysAgo);
        // 10 + 5 + 0.50 charge − 6 paid = 9.50.
        QCOMPARE(rows.first().amount, 9.50);
    }
}

void TestDashboard::lapsedRegularBoundary_data()
{
    // Only a customer who ordered in all three earlier campaigns and not in kC is listed as a
    // lapsed regular.
    QTest::addColumn<QList<int>>("ordered");
    QTest::addColumn<bool>("listed");
    QTest::newRow("three before, not now") << QList<int>{kC1, kC2, kC3} << true;
    QTest::newRow("two of the three") << QList<int>{kC1, kC3} << false;
    QTest::newRow("three before and now") << QList<int>{kC1, kC2, kC3, kC} << false;
}

void TestDashboard::lapsedRegularBoundary()
{
    QFETCH(QList<int>, ordered);
    QFETCH(bool, listed);
    for (int campaign : {kC1, kC2, kC3, kC})
        addCampaign(campaign, 1, QDate(2008, campaign % 100, 1));
    const qint64 customer = addCustomer(QStringLiteral("Gil Grey"));
    for (int campaign : ordered)
        settledInvoice(customer, campaign, 10);
    // The earlier campaigns are passed newest first.
    const auto rows = Dashboard::NeedsAttention(data(), inputsFor(kC), {kC3, kC2, kC1});
    QCOMPARE(rows.size(), qsizetype(listed ? 1 : 0));
    if (listed)
        QCOMPARE(rows.first().kind, Dashboard::Attention::LapsedRegular);
}

void TestDashboard::emptyFileShowsZeros()
{
    // smallFile is not called, so the file holds only init's bands and charge.
    wDashboard* window = App::instance()->ShowDashboard();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Even an empty file offers at least one campaign to choose.
    QVERIFY(window->mCampaign->count() >= 1);
    QCOMPARE(window->m_FigureLabels.value(QStringLiteral("stTotalSales"))->text(), QStringLiteral("$0.00"));
    QCOMPARE(window->m_FigureLabels.value(QStringLiteral("stUnpaid"))->text(), QStringLiteral("$0.00"));
    QCOMPARE(window->m_FigureLabels.value(QStringLiteral("stCustomerCount"))->text(), QStringLiteral("0"));
    QCOMPARE(window->lbTopQuantity->topLevelItemCount(), 0);
    QCOMPARE(window->lbAttention->topLevelItemCount(), 0);
    QVERIFY(window->cvSales->stNoSales->isVisible());
    // An empty file must open without any message box.
    QCOMPARE(m_Env->messages, QStringList());
}

// The figures of a generated file against the rows of the list reports.
void TestDashboard::equalsTheListReports()
{
    KovoGenerator::Options options;
    // The generated file is made at 0.01 of the generator's full size.
    options.scale = 0.01;
    options.today = QDate::currentDate();
    QString error;
    QVERIFY2(KovoGenerator::fillDataSource(data(), options, &error), qPrintable(error));
    const double charge = kovoOptions::ServiceCharge(*App::DataSource());
    // The three newest campaigns that have invoices.
    RecordSet latest = data().SQLSelect(
        QStringLiteral("select distinct campaign from invoices order by campaign desc limit 3"));
    QList<qint32> campaigns;
    for (; latest && !latest.atEnd(); latest.moveNext())
        campaigns << static_cast<qint32>(latest.integer(0));
    // The comparison loop needs the generator to produce at least three campaigns.
    QCOMPARE(campaigns.size(), 3);

    wInvoices* invoices = m_File->app().ShowInvoices();
    for (qint32 campaign : campaigns) {
        const QString name = kovoCommonSQL::FormatCampaignID(campaign, 0);
        const Dashboard::CampaignFigures f = Dashboard::ThisCampaign(data(), campaign, charge);

        // Choosing the campaign by its formatted name makes wInvoices refill its totals for that
        // campaign.
        invoices->mCampaigns->setCurrentIndex(invoices->mCampaigns->findText(name));
        QCOMPARE(invoices->stTotal->text(), NumberFormat::Money(f.totalSales));
        QCOMPARE(invoices->stTotalCustomer->text(), NumberFormat::Money(f.customerSales));
        QCOMPARE(invoices->stTotalStock->text(), NumberFormat::Money(f.stockSales));
        QCOMPARE(invoices->stCustomerCount->text(), QString::number(f.customers));

        // The summary is built without being shown: mCampaign is set first, then UpdateList fills
        // the grid.
        wInvoiceSummary summary;
        summary.mCampaign = campaign;
        summary.UpdateList();
        // In the summary grid, column 2 holds the "Total" label and column 3 its money value.
        QCOMPARE(valueBeside(*summary.lbInvoiceSummary, 2, QStringLiteral("Total"), 3),
                 NumberFormat::Money(f.totalSales));
        // The profit row's label carries the percent, for example "Profit - 15.00%", and its value
        // is in column 3.
        QCOMPARE(valueBeside(*summary.lbInvoiceSummary, 2, QStringLiteral("Profit - "), 2),
                 QStringLiteral("Profit - ") + NumberFormat::Percent(f.level));
        QCOMPARE(valueBeside(*summary.lbInvoiceSummary, 2, QStringLiteral("Profit - "), 3),
                 NumberFormat::Money(f.profit));

        wDeliveryList delivery;
        delivery.mCampaign = campaign;
        delivery.UpdateListBalance();
        // The delivery list's "Total" row, label in column 5 and value in column 6, must equal the
        // dashboard's unpaid figure.
        QCOMPARE(valueBeside(*delivery.lbDeliveryList, 5, QStringLiteral("Total"), 6), NumberFormat::Money(f.unpaid));

        // The tally sheet's quantities: the view it reads, grouped as it groups.
        for (const Dashboard::ProductRank& product :
             Dashboard::TopProducts(data(), campaign, Dashboard::ProductOrder::ByQuantity)) {
            // The tally view is grouped by prodcode, description and shade, with null treated as
            // empty so that a product without a shade still matches. EscapeString doubles quotes
            // in the texts.
            RecordSet tally = data().SQLSelect(
                QStringLiteral("select sum(qty) from vtallysheet where invcampaign=%1 and prodcode=%2"
                               " and coalesce(description,'')='%3' and coalesce(shade,'')='%4'")
                    .arg(campaign)
                    .arg(product.prodcode)
                    .arg(ZRDataSource::EscapeString(product.description), ZRDataSource::EscapeString(product.shade)));
            QCOMPARE(tally.integer(0), product.quantity);
        }
        // The New Customers list's rows.
        RecordSet fresh = data().SQLSelect(
            QStringLiteral("select count(*) from (select c.id from invoices i left join customers c on i.custid=c.id"
                           " where c.id in (select distinct custid from invoices where invoices.campaign=%1)"
                           " and c.id not in (select distinct custid from invoices where invoices.campaign<%1)"
                           " and c.active='true' group by c.id)")
                .arg(campaign));
        QCOMPARE(f.newCustomers, fresh.integer(0));
    }
}

wDashboard* TestDashboard::shownDashboard(qint32 campaign)
{
    // Returns nullptr when the window never shows, so every caller follows with QVERIFY.
    wDashboard* window = App::instance()->ShowDashboard();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    // The combo's item data hold campaign ids, so findData selects by id.
    window->mCampaign->setCurrentIndex(window->mCampaign->findData(campaign));
    return window;
}

void TestDashboard::switchingTheCampaignByKeys()
{
    smallFile();
    wDashboard* window = shownDashboard(kC);
    QVERIFY(window);
    QCOMPARE(window->m_FigureLabels.value(QStringLiteral("stTotalSales"))->text(), QStringLiteral("$166.50"));
    // The chart covers the recent campaigns up to and including the selected one.
    QCOMPARE(window->cvSales->CampaignNames(),
             (QStringList{"2008-01", "2008-02", "2008-03", "2008-04"}));
    window->mCampaign->setFocus();
    QTest::keyClick(window->mCampaign, Qt::Key_Down); // newest first: 2008-03 is next
    QCOMPARE(window->SelectedCampaign(), kC3);
    // 79.00 comes from kC3's four settled invoices.
    QCOMPARE(window->m_FigureLabels.value(QStringLiteral("stTotalSales"))->text(), QStringLiteral("$79.00"));
    // Choosing 2008-03 drops 2008-04 from the chart, so the chart follows the selection.
    QCOMPARE(window->cvSales->CampaignNames(), (QStringList{"2008-01", "2008-02", "2008-03"}));
    QVERIFY(!window->cvSales->stNoSales->isVisible());
}

void TestDashboard::returnOpensTheInvoice()
{
    smallFile();
    wDashboard* window = shownDashboard(kC);
    QVERIFY(window);
    bool opened = false;
    // The handler is queued before the key press. It records whether the modal dialog is an
    // invoice editor and rejects it, so nothing is saved.
    m_Env->modalHandlers.enqueue([&opened](QDialog* dialog) {
        opened = qobject_cast<wNewInvoice*>(dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    QTreeWidgetItem* row = rowWithName(window->lbAttention, QStringLiteral("Bob Brown"));
    QVERIFY(row);
    // Column 0 carries the invoice id under kInvoiceRole, and this is what Return opens.
    QCOMPARE(row->data(0, wDashboard::kInvoiceRole).toLongLong(), m_DeliveredUnpaid);
    window->lbAttention->setFocus();
    window->lbAttention->setCurrentItem(row);
    QTest::keyClick(window->lbAttention, Qt::Key_Return);
    QVERIFY(opened);
    // The handler has been used up, so exactly one modal dialog was opened.
    QVERIFY(m_Env->modalHandlers.isEmpty());
}

void TestDashboard::doubleClickOpensTheCustomer()
{
    smallFile();
    wDashboard* window = shownDashboard(kC);
    QVERIFY(window);
    QTreeWidgetItem* row = rowWithName(window->lbAttention, QStringLiteral("Eve Evans"));
    QVERIFY(row);
    const QRect rect = window->lbAttention->visualItemRect(row);
    QTest::mouseClick(window->lbAttention->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(!m_File->app().m_Customer); // a click only selects
    QTest::mouseDClick(window->lbAttention->viewport(), Qt::LeftButton, {}, rect.center());
    // This polls until the customer window exists, so an open that arrives through queued events
    // still passes.
    QTRY_VERIFY(m_File->app().m_Customer);
    // The customer id is compared as text.
    QCOMPARE(m_File->app().m_Customer->CurrentCustomerID(), QString::number(m_Eve));
}

void TestDashboard::printsThePdf()
{
    smallFile();
    wDashboard* window = shownDashboard(kC);
    QVERIFY(window);
    const QString pdf = PdfReader::outputPdf(QStringLiteral("dashboard.pdf"));
    // The queued handler answers the next print request by writing to this PDF path.
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QTest::mouseClick(window->bPrint, Qt::LeftButton);
    QCOMPARE(PdfReader::pageCount(pdf), 1);
    // simplified collapses whitespace, so a label and its value read as one phrase, such as "Total
    // Sales $166.50".
    const QString text = PdfReader::pageText(pdf, 1).simplified();
    for (const QString& expected :
         {QStringLiteral("Dashboard - Campaign 2008-04"), QStringLiteral("Customer Sales"),
          QStringLiteral("Stock/Personal Sales"), QStringLiteral("2008-01"), QStringLiteral("2008-03"),
          QStringLiteral("Total Sales $166.50"), QStringLiteral("Undelivered Items (to this campaign) 2"), QStringLiteral("No order after three campaigns in a row Dan Dunn"), QStringLiteral("$15.00 to 25.00%"), QStringLiteral("1. Summer Duo"),
          QStringLiteral("2. Hand Cream"), QStringLiteral("Unpaid 15 days after delivery Bob Brown"),
          QStringLiteral("$60.50"), QStringLiteral("No invoice yet in order 2 Eve Evans"),
          QStringLiteral("Unpaid (to this campaign) $136.50")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
}

void TestDashboard::printsPageAfterPage_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("A4") << 595.0 << 842.0;
    QTest::newRow("A5") << 420.0 << 595.0;
}

// A long attention list goes on over further pages under its heading, and
// narrow paper still shows names and amounts whole.
void TestDashboard::printsPageAfterPage()
{
    QFETCH(double, width);
    QFETCH(double, height);
    // The paper is set before the window prints, replacing init's A4 default.
    keepReportPaper(width, height, 36);
    smallFile();
    // The 270 settled invoices are written in one transaction.
    data().StartTransaction();
    for (int i = 1; i <= 90; ++i) {
        // The number is zero-padded to 001 through 090, so searching for "Regular Customer 1"
        // never matches inside "Regular Customer 10".
        const qint64 regular = addCustomer(QStringLiteral("Regular Customer %1").arg(i, 3, 10, QLatin1Char('0')));
        for (int campaign : {kC1, kC2, kC3})
            settledInvoice(regular, campaign, 10);
    }
    data().Commit();
    wDashboard* window = shownDashboard(kC);
    QVERIFY(window);
    // 90 lapsed regulars plus the four rows of smallFile give 94.
    QCOMPARE(window->lbAttention->topLevelItemCount(), 94);
    const QString pdf = PdfReader::outputPdf(QStringLiteral("dashboard-%1.pdf").arg(int(width)));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QTest::mouseClick(window->bPrint, Qt::LeftButton);
    const int pages = PdfReader::pageCount(pdf);
    QVERIFY(pages >= 2);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfReader::pageText(pdf, page).simplified();
        // Every page after the first must begin with the continued heading.
        if (page > 1)
            QVERIFY2(text.startsWith(QStringLiteral("Needs Attention (continued)")), qPrintable(text.left(80)));
        all += text + QLatin1Char(' ');
    }
    for (int i = 1; i <= 90; ++i)
        QVERIFY(all.contains(QStringLiteral("Regular Customer %1").arg(i, 3, 10, QLatin1Char('0'))));
    // On narrow paper the row must still show the name, the invoice reference and the amount
    // whole.
    QVERIFY(all.contains(QStringLiteral("Bob Brown 2008-04-1 $60.50")));
    QVERIFY(all.contains(QStringLiteral("Unpaid (to this campaign) $136.50")));
}

// The real print dialog of the desktop, cancelled by Escape.
void TestDashboard::printDialogAnsweredByKeys()
{
    smallFile();
    wDashboard* window = shownDashboard(kC);
    QVERIFY(window);
    // With the scripted environment gone, the desktop's own print dialog appears. cleanup then
    // skips its unexpected-call check because m_Env is null.
    m_Env.reset(); // the desktop's own dialogs from here on
    // DialogKeys presses Escape at the dialog it meets.
    DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Escape}});
    // PrintDashboard returns false when printing is cancelled.
    QVERIFY(!window->PrintDashboard());
    QVERIFY(keys.done());
    QVERIFY2(keys.unanswered.isEmpty(), qPrintable(keys.unanswered.join(QLatin1Char('\n'))));
}

void TestDashboard::settingsStoreDaysAndStartWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_AU") << QStringLiteral("en_AU");
    QTest::newRow("de_DE") << QStringLiteral("de_DE");
}

void TestDashboard::settingsStoreDaysAndStartWindow()
{
    QFETCH(QString, locale);
    // The default locale is saved so it can be restored, keeping de_DE from leaking into later
    // slots.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    wSettings settings(*App::DataSource(), App::Prefs());
    settings.PopulateCurrentSettings();
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    QCOMPARE(settings.eUnpaidDays->text(), QStringLiteral("14"));

    // Refused: no days at all.
    settings.eUnpaidDays->selectAll();
    // A value of 0 is refused with one message, and the stored days stay at 14.
    QTest::keyClicks(settings.eUnpaidDays, QStringLiteral("0"));
    QTest::keyClick(settings.eUnpaidDays, Qt::Key_Return);
    QCOMPARE(m_Env->messages.size(), 1);
    QCOMPARE(Dashboard::UnpaidDays(data()), 14);

    settings.eUnpaidDays->selectAll();
    QTest::keyClicks(settings.eUnpaidDays, QStringLiteral("21"));
    settings.mInitialWindow->setFocus();
    // End selects the last entry of the start-window combo, which is Dashboard.
    QTest::keyClick(settings.mInitialWindow, Qt::Key_End);
    QCOMPARE(settings.mInitialWindow->currentText(), QStringLiteral("Dashboard"));
    // Return accepts the dialog, which stores both settings.
    QTest::keyClick(settings.mInitialWindow, Qt::Key_Return);
    // The locale is restored before the compares, so a failing QCOMPARE does not leave de_DE in
    // place.
    QLocale::setDefault(before);
    QCOMPARE(settings.result(), int(QDialog::Accepted));
    QCOMPARE(Dashboard::UnpaidDays(data()), 21);
    // The start window is kept in the app's preferences, while the days are kept in the data file.
    QCOMPARE(App::Prefs().GetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow)), QStringLiteral("Dashboard"));

    // Reopening the file must honour the stored start window by showing a dashboard.
    m_File->app().Open();
    QVERIFY(visibleDashboard());
}

void TestDashboard::reportsMenuOpensTheDashboard()
{
    smallFile();
    wInvoices* invoices = m_File->app().ShowInvoices();
    QVERIFY(QTest::qWaitForWindowExposed(invoices));
    QVERIFY(!visibleDashboard());
    // Runs the menu's command by name on the invoices window.
    QVERIFY(Commands::Run(invoices, QStringLiteral("ReportsDashboard")));
    wDashboard* window = visibleDashboard();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Dashboard"));
}

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
