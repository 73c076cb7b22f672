// The five customer reports: rows, street groups, totals, printing and export.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "campaigns/wSelectCampaign.h"
#include "customers/wCustomersList.h"
#include "data/kovoAccPrefs.h"
#include "invoices/wInvoices.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportPageSetup.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QPrinter>
#include <QtTest>

using namespace InvoiceFixtures;

namespace {

// Stores a page of the given size in points, with equal margins all round, as the report page
// setup preference. Each report then takes its column widths from that page.
void keepPaper(double width, double height, double margin)
{
    ReportPageSetup setup;
    setup.Printer()->setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point),
                                               QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin)));
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
}

// Grid rows are read from 1 to RowCount inclusive, so CStyleGridSort numbers rows from 1.
QStringList column(const CStyleGridSort* grid, int column)
{
    QStringList texts;
    for (int row = 1; row <= grid->RowCount(); ++row)
        texts << grid->CellText(row, column);
    return texts;
}

// active goes into the SQL as text, so callers pass a quoted 'true' or 'false' or a bare null.
// phone1 is "8388 " followed by the street number, and phone2 is empty.
qint64 addAddressed(const QString& name, const QString& stnum, const QString& stname,
                    const QString& active = QStringLiteral("'true'"))
{
    return insert(QStringLiteral("insert into customers (name,stnum,stname,phone1,phone2,active) "
                                 "values ('%1','%2','%3','8388 %2','',%4)")
                      .arg(name, stnum, stname, active));
}

} // namespace

class TestCustomerReports : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("customerreports.kdf")};
    // The environment is made in init and dropped in cleanup after checking that nothing
    // unexpected was recorded.
    std::unique_ptr<ScriptedEnvironment> m_Env;

    // The caller owns the returned window; each test wraps it in a unique_ptr. mCampaign is set
    // before Update, which builds the rows.
    wCustomersList* report(wCustomersList::Kind kind, int campaign = 0)
    {
        auto* window = new wCustomersList;
        window->mCampaign = campaign;
        window->Update(kind);
        return window;
    }

private slots:
    void init()
    {
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        keepPaper(595, 842, 36); // A4
    }

    void cleanup()
    {
        // Windows opened by commands are closed, and their deferred deletes are run, before the
        // check, so none of them reaches the next test.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    void allAndActiveLists()
    {
        const qint64 ann = addAddressed("Ann", "3", "Main St");
        // bob's active flag is null and Cath's is false.
        addAddressed("bob", "5", "High St", "null");
        addAddressed("Cath", "7", "Low St", "'false'");
        addInvoice(ann, 200803);
        addInvoice(ann, 200811);
        std::unique_ptr<wCustomersList> all(report(wCustomersList::Kind::All));
        QCOMPARE(all->windowTitle(), QStringLiteral("Customers List"));
        QCOMPARE(column(all->lbCustomerList, 1), (QStringList{"Ann", "bob", "Cath", ""}));
        QCOMPARE(column(all->lbCustomerList, 2), (QStringList{"3 Main St", "5 High St", "7 Low St", ""}));
        // Column 5 holds the last order's campaign. Ann has 2008-11, the later of her two.
        // Customers with no order get a single space, and the total row gets the count, 3.
        QCOMPARE(column(all->lbCustomerList, 5), (QStringList{"2008-11", " ", " ", "3"}));
        // The total row's label sits in column 3, spans two columns and is bold.
        QCOMPARE(all->lbCustomerList->CellText(4, 3), QStringLiteral("Customers"));
        QCOMPARE(all->lbCustomerList->CellSpan(4, 3), 2);
        QVERIFY(all->lbCustomerList->CellStyle(4, 3).bold);
        QVERIFY(all->lbCustomerList->CellBorders(1, 2).bottom);

        std::unique_ptr<wCustomersList> active(report(wCustomersList::Kind::Active));
        QCOMPARE(active->windowTitle(), QStringLiteral("Active Customers List"));
        // The Active list keeps bob, whose flag is null, and leaves out only Cath.
        QCOMPARE(column(active->lbCustomerList, 1), (QStringList{"Ann", "bob", ""}));
    }

    void nullFlagOnlyOnTheActiveList()
    {
        const qint64 nobody = addAddressed("Null Nell", "1", "Main St", "null");
        addInvoice(nobody, 200805);
        // In each of these campaign lists the customer with a null flag is left out. Only the
        // total row remains, and it shows 0.
        for (auto kind : {wCustomersList::Kind::Ordered, wCustomersList::Kind::NotOrdered, wCustomersList::Kind::New}) {
            std::unique_ptr<wCustomersList> window(report(kind, 200805));
            QCOMPARE(window->lbCustomerList->RowCount(), 1);
            QCOMPARE(window->lbCustomerList->CellText(1, 5), QStringLiteral("0"));
        }
    }

    void notOrderedGroupsStreetsByHouseNumber()
    {
        addAddressed("Zed", "12", "Acacia Ave");
        addAddressed("Amy", "3", "Acacia Ave");
        addAddressed("Max", "7", "Acacia Ave");
        addAddressed("Lone", "5", "Banksia Rd");
        addAddressed("Ord", "1", "Acacia Ave");
        // Id 5 is Ord, the fifth customer added to the fresh file, so Ord alone has ordered in
        // 200805.
        addInvoice(5, 200805);
        // An invoice without a customer must not empty the list.
        execute("insert into invoices (custid,campaign,ordernumber) values (null,200805,1)");
        std::unique_ptr<wCustomersList> window(report(wCustomersList::Kind::NotOrdered, 200805));
        QCOMPARE(window->windowTitle(), QStringLiteral("No Order Customers List"));
        // House numbers on Acacia Ave sort as numbers, 3, 7 and 12, not as text. Ord is absent
        // because Ord has ordered.
        QCOMPARE(column(window->lbCustomerList, 2),
                 (QStringList{"3 Acacia Ave", "7 Acacia Ave", "12 Acacia Ave", "5 Banksia Rd", ""}));
        // The total row, row 5, counts the four customers listed.
        QCOMPARE(window->lbCustomerList->CellText(5, 5), QStringLiteral("4"));

        std::unique_ptr<wCustomersList> ordered(report(wCustomersList::Kind::Ordered, 200805));
        QCOMPARE(ordered->windowTitle(), QStringLiteral("Ordered Customers List"));
        QCOMPARE(column(ordered->lbCustomerList, 1), (QStringList{"Ord", ""}));
    }

    void newCustomersOfACampaign()
    {
        const qint64 fresh = addAddressed("Fresh", "1", "A St");
        const qint64 old = addAddressed("Old", "2", "A St");
        addInvoice(fresh, 200805);
        addInvoice(fresh, 200809); // ordered again later
        addInvoice(old, 200801);
        addInvoice(old, 200805);
        // Fresh has no invoice before 200805 and Old has one in 200801, so only Fresh is new. The
        // 200801 invoice without a customer counts for nobody.
        execute("insert into invoices (custid,campaign,ordernumber) values (null,200801,1)");
        std::unique_ptr<wCustomersList> window(report(wCustomersList::Kind::New, 200805));
        QCOMPARE(window->windowTitle(), QStringLiteral("New Customers List"));
        QCOMPARE(column(window->lbCustomerList, 1), (QStringList{"Fresh", ""}));
        // Column 5 shows the customer's latest campaign, 2008-09, not the one the list was asked
        // for.
        QCOMPARE(window->lbCustomerList->CellText(1, 5), QStringLiteral("2008-09"));
    }

    void fortyCustomers()
    {
        // Zero-padded numbers keep name order the same as number order.
        for (int i = 1; i <= 40; ++i)
            addAddressed(QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i), "Main St");
        std::unique_ptr<wCustomersList> window(report(wCustomersList::Kind::All));
        // There are 40 customer rows and one total row.
        QCOMPARE(window->lbCustomerList->RowCount(), 41);
        QCOMPARE(window->lbCustomerList->CellText(41, 3), QStringLiteral("Customers"));
        QCOMPARE(window->lbCustomerList->CellText(41, 5), QStringLiteral("40"));
    }

    void failedQueryShowsTotalZero()
    {
        addAddressed("Ann", "3", "Main St");
        // Renaming the table makes the report's query fail.
        execute("alter table customers rename to customers_gone");
        std::unique_ptr<wCustomersList> window(report(wCustomersList::Kind::All));
        QCOMPARE(window->lbCustomerList->RowCount(), 1);
        QCOMPARE(window->lbCustomerList->CellText(1, 5), QStringLiteral("0"));
        // The failure shows as one message, and the grid keeps only the total row with 0.
        QCOMPARE(m_Env->messages, QStringList{"Error getting data"});
        execute("alter table customers_gone rename to customers");
    }

    void columnWidthsFollowThePaper_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("address");
        // On A4 the address column gets what is left of 595 points after two 36-point margins and
        // 402 points of other columns: 595 − 72 − 402 = 121.
        QTest::newRow("A4, half-inch margins") << 595.0 << 595 - 72 - 402;
        // A5 and the narrower 300-point paper both give an address width of 150.
        QTest::newRow("A5 portrait") << 420.0 << 150;
        QTest::newRow("narrow paper") << 300.0 << 150;
    }

    void columnWidthsFollowThePaper()
    {
        QFETCH(double, width);
        QFETCH(int, address);
        keepPaper(width, 842, 36);
        std::unique_ptr<wCustomersList> window(report(wCustomersList::Kind::All));
        QCOMPARE(window->lbCustomerList->ColumnWidth(2), address);
        // The name column stays 120 and the last order column 80 whatever the paper.
        QCOMPARE(window->lbCustomerList->ColumnWidth(1), 120);
        QCOMPARE(window->lbCustomerList->ColumnWidth(5), 80);
    }

    void exportWritesRowsAndTotal()
    {
        // A name with double quotes checks how the CSV quotes fields.
        addAddressed("Ann \"Annie\"", "3", "Main St");
        std::unique_ptr<wCustomersList> window(report(wCustomersList::Kind::Active));
        const QString path = QDir(testOutputDir()).filePath(QStringLiteral("customers-active.csv"));
        // The old file is removed first, so the file read back must be the one written now.
        QFile::remove(path);
        // The scripted save dialog answers with this path.
        m_Env->saveFileNames << path;
        QVERIFY(Commands::Run(window.get(), QStringLiteral("FileExportReport")));
        // The save dialog is offered the report title plus .csv.
        QCOMPARE(m_Env->proposedSaveNames, QStringList{"Active Customers List.csv"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // Every field is quoted and inner quotes are doubled. The customer has no order, so the
        // last field is a single space. In the total line the label is the third field and the
        // count the fifth.
        QCOMPARE(lines, (QStringList{"\"Ann \"\"Annie\"\"\",\"3 Main St\",\"8388 3\",\"\",\" \"",
                                     "\"\",\"\",\"Customers\",\"\",\"1\""}));
    }

    void printsToPdf()
    {
        // Sixty customers make the report run past one page.
        for (int i = 1; i <= 60; ++i)
            addAddressed(QStringLiteral("Printed %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i), "Main St");
        std::unique_ptr<wCustomersList> window(report(wCustomersList::Kind::All));
        const QString pdf = PdfReader::outputPdf(QStringLiteral("customers-all.pdf"));
        // The print handler makes the scripted print dialog write to this PDF file.
        m_Env->printHandlers << ScriptedEnvironment::printToPdf(pdf);
        QVERIFY(window->PrintReport());
        QVERIFY(PdfReader::pageCount(pdf) >= 2);
        const QString first = PdfReader::pageText(pdf, 1);
        QVERIFY(first.contains(QStringLiteral("Printed 01")));
        // The column header is on the first page and the total label on the last.
        QVERIFY(first.contains(QStringLiteral("Last Order")));
        QVERIFY(PdfReader::pageText(pdf, PdfReader::pageCount(pdf)).contains(QStringLiteral("Customers")));
    }

    void reportCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        // Each row pairs a menu command with the title of the window it must open.
        QTest::newRow("all") << "ReportsCustomerAllList" << "Customers List";
        QTest::newRow("active") << "ReportsCustomerActiveList" << "Active Customers List";
        QTest::newRow("ordered") << "ReportsCustomersOrdered" << "Ordered Customers List";
        QTest::newRow("not ordered") << "ReportsCustomersNotOrdered" << "No Order Customers List";
        QTest::newRow("new") << "ReportsCustomersNew" << "New Customers List";
    }

    void reportCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        // The command is run with no window, and the visible customer list it opens is then
        // searched for among the top-level widgets.
        QVERIFY(Commands::Run(nullptr, command));
        wCustomersList* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<wCustomersList*>(widget); list && list->isVisible())
                window = list;
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title);
    }

    void newCustomersFromTheInvoiceList()
    {
        const qint64 fresh = addAddressed("Fresh", "1", "A St");
        addInvoice(fresh, 200805);
        wInvoices* invoices = m_File.app().ShowInvoices();
        // The campaign chosen in the invoice list is the one the new customers list must receive.
        invoices->mCampaigns->setCurrentIndex(invoices->mCampaigns->findData(200805));
        invoices->bNewCustomers->click();
        wCustomersList* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<wCustomersList*>(widget); list && list->isVisible())
                window = list;
        QVERIFY(window);
        QCOMPARE(window->mCampaign, 200805);
        QCOMPARE(window->windowTitle(), QStringLiteral("New Customers List"));
        QCOMPARE(window->lbCustomerList->CellText(1, 1), QStringLiteral("Fresh"));
    }

    void optionKeyAsksForTheCampaign()
    {
        const qint64 ann = addAddressed("Ann", "3", "Main St");
        addInvoice(ann, 200805);
        addInvoice(ann, 200809);
        // With the option key held, Open asks for a campaign through wSelectCampaign.
        m_Env->optionKey = true;
        bool cancelled = false;
        m_Env->modalHandlers << [&](QDialog* dialog) {
            auto* chooser = qobject_cast<wSelectCampaign*>(dialog);
            // cancelled records that the dialog shown was the campaign chooser.
            cancelled = chooser != nullptr;
            chooser->reject(); // the campaign showing is used all the same
            return int(QDialog::Rejected);
        };
        wCustomersList* window = wCustomersList::Open(wCustomersList::Kind::Ordered, true);
        // The option key is released right away, so nothing after Open sees it held.
        m_Env->optionKey = false;
        QVERIFY(cancelled);
        // The list still gets 200809, the later of Ann's two campaigns, even though the chooser
        // was rejected.
        QCOMPARE(window->mCampaign, 200809);
        QCOMPARE(window->lbCustomerList->CellText(1, 1), QStringLiteral("Ann"));
        window->close();
    }
};

QTEST_MAIN(TestCustomerReports)
#include "tst_customerreports.moc"
