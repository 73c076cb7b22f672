// The commands of the command line, run as the built program on a small
// generated data file without a display: lists read back as CSV and JSON,
// every report against its window (its CSV against the grid's rows, its PDF
// against the window's print), an invoice read back from its PDF,
// the check, the backup, an import, the exit statuses of refused input, and
// a file held by a running program.
#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/SingleInstance.h"
#include "backups/Backups.h"
#include "cli/RunningProgram.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "generator/DataGenerator.h"
#include "customers/wCustomersList.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wTallySheet.h"
#include "reports/CStyleGridSort.h"
#include "support/PdfReader.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Result of one run of the program; status stays -1 when the run does not finish within the wait
// or does not end with a normal exit, so no expected exit status can match it.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// Read and write for the owner and nothing else; QFile reports the current user's bits as well as
// the owner's, so both sets are listed, and any group or other bit makes the comparison fail.
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

// The built command-line program, found under the build directory that the test environment names.
QString program()
{
    return qEnvironmentVariable("KOVO_BINARY_DIR") + QStringLiteral("/src/kovo-accounts");
}

// The program's environment without any display.
QProcessEnvironment headless()
{
    // All three variables are removed so that each command has to run with no display at all; a
    // run that needs one fails instead of opening a window.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Starts the program with the given arguments, waits up to a minute, then reads all of its
// standard output and error as UTF-8.
Outcome run(const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(headless());
    process.start(program(), arguments);
    Outcome outcome;
    if (!process.waitForFinished(60000))
        return outcome;
    // A crash gives -1 rather than whatever exit code the process last reported.
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// First column of the first row of a query on a data file, or -1 when the file cannot be opened or
// the query gives no row; callers check for a positive count to tell these apart from real values.
qint64 number(const QString& file, const QString& sql)
{
    std::unique_ptr<ZRDataSource> data = DataFile::Open(file, EncryptionKeys::DataFileKey());
    if (!data)
        return -1;
    const RecordSet rs = data->SQLSelect(sql);
    const qint64 value = rs && !rs.atEnd() ? rs.integer(0) : -1;
    // Closed straight away, so that the program started next finds the file free.
    data->Close();
    return value;
}

// Same lookup as number but as text, giving an empty string when nothing is found.
QString text(const QString& file, const QString& sql)
{
    std::unique_ptr<ZRDataSource> data = DataFile::Open(file, EncryptionKeys::DataFileKey());
    const RecordSet rs = data ? data->SQLSelect(sql) : RecordSet();
    return rs && !rs.atEnd() ? rs.text(0) : QString();
}

// Reports, invoices and backups the program writes must carry exactly the owner-only bits.
bool ownerOnly(const QString& path)
{
    return QFile::permissions(path) == kOwnerOnly;
}

} // namespace

// Each slot runs the built program as a separate process on a copy of one generated data file and
// then checks its exit status, its output or the files it wrote.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listReadsBack_data();
    void listReadsBack();
    void listOneCampaign();
    void refusals_data();
    void refusals();
    void helpForEveryCommand_data();
    void helpForEveryCommand();
    void deliveryListEqualsTheWindow();
    void reportEqualsTheWindow_data();
    void reportEqualsTheWindow();
    void invoiceAsPdf();
    void outputBesideItsNameIsKept_data();
    void outputBesideItsNameIsKept();
    void checkSoundFile();
    void checkFindsFaults();
    void backupIsACheckedCopy();
    void importPostcodes();
    void writesRefusedWhileTheProgramHoldsTheFile();
    void aProgramOnAServerHoldsNoFile_data();
    void aProgramOnAServerHoldsNoFile();

private:
    // Fresh copy of the generated file under a given name in the test home, or an empty string
    // when the copy fails.
    QString copyOfFile(const QString& name);

    // Home directory of the test, which holds the data file, the copies and the outputs.
    TestHome m_Home;
    // Path of the generated data file; tests that change data work on copies of it, not on this
    // file.
    QString m_File;
    // Newest campaign in the generated file; reports and campaign filters run against it.
    int m_Campaign = 0;
};

void TestCli::initTestCase()
{
    // Named as the program, so the preferences and the socket here are its own.
    QCoreApplication::setApplicationName(QStringLiteral("kovo-accounts"));
    // Fails at once with the path when the program has not been built, instead of letting each
    // test fail on a run that never started.
    QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
    m_File = m_Home.filePath(QStringLiteral("small.kdf"));
    // A small scale keeps each run short, and a fixed today gives the same campaigns on every run.
    KovoGenerator::Options options;
    options.scale = 0.01;
    options.today = QDate(2026, 6, 1);
    QString error;
    QVERIFY2(KovoGenerator::generateDataFile(m_File, options, true, &error), qPrintable(error));
    // The newest campaign must exist, because every report test depends on it.
    m_Campaign = static_cast<int>(number(m_File, QStringLiteral("select max(campaign) from invoices")));
    QVERIFY(m_Campaign > 0);
}

// Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
QString TestCli::copyOfFile(const QString& name)
{
    const QString copy = m_Home.filePath(name);
    QFile::remove(copy);
    return QFile::copy(m_File, copy) ? copy : QString();
}

// Six rows: three lists, each in CSV and JSON, each with the query that counts its records and the
// name of its first column.
void TestCli::listReadsBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("countSql");
    QTest::addColumn<QString>("firstColumn");
    for (const char* format : {"csv", "json"}) {
        QTest::addRow("campaigns %s", format) << "campaigns" << format << "select count(*) from campaigns"
                                               << "campaign";
        QTest::addRow("customers %s", format) << "customers" << format << "select count(*) from customers"
                                               << "id";
        QTest::addRow("invoices %s", format) << "invoices" << format << "select count(*) from invoices" << "id";
    }
}

// A list must hold one entry per record in its table: as JSON, an array whose objects have the
// first column as a key; as CSV, a header row followed by one row per record.
void TestCli::listReadsBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, format);
    QFETCH(QString, countSql);
    QFETCH(QString, firstColumn);
    const Outcome outcome = run({QStringLiteral("list"), kind, QStringLiteral("--format"), format,
                                 QStringLiteral("--file"), m_File});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QString());
    const qint64 expected = number(m_File, countSql);
    // A positive count also shows that the data file could be read.
    QVERIFY(expected > 0);
    if (format == QLatin1String("json")) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(outcome.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.array().size(), expected);
        QVERIFY(document.array().first().toObject().contains(firstColumn));
        return;
    }
    // The output is written to a file so that the same CSV reader the report tests use parses it,
    // quotes included.
    const QString csv = m_Home.filePath(QStringLiteral("list.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(outcome.out.toUtf8());
    file.close();
    const QList<QStringList> rows = ReportFixtures::readCsv(csv);
    // Header plus records, for example 40 customers read back as 41 rows.
    QCOMPARE(rows.size(), expected + 1);
    QCOMPARE(rows.first().first(), firstColumn);
}

// The campaign filter must give exactly the invoices of that campaign, and each one must name it.
void TestCli::listOneCampaign()
{
    const Outcome outcome = run({QStringLiteral("list"), QStringLiteral("invoices"), QStringLiteral("--campaign"),
                                 QString::number(m_Campaign), QStringLiteral("--format"), QStringLiteral("json"),
                                 QStringLiteral("--file"), m_File});
    QCOMPARE(outcome.status, 0);
    const QJsonArray invoices = QJsonDocument::fromJson(outcome.out.toUtf8()).array();
    QCOMPARE(invoices.size(),
             number(m_File, QStringLiteral("select count(*) from invoices where campaign=%1").arg(m_Campaign)));
    for (const QJsonValue& invoice : invoices)
        QCOMPARE(invoice.toObject().value(QStringLiteral("campaign")).toString(), QString::number(m_Campaign));
    // The amount is the one the invoice list shows: the lines and the charge.
    const QJsonObject first = invoices.first().toObject();
    // The amount is given as a decimal string.
    QVERIFY(first.value(QStringLiteral("amount")).toString().contains(QLatin1Char('.')));
}

// Each row holds arguments the program must refuse, whether the data file is appended, the exit
// status and a piece of the one error line. Status 2 marks arguments the program cannot parse or
// accept; status 1 marks arguments that are well formed but name something the data file does not
// hold.
void TestCli::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");

    QTest::newRow("campaign not a number")
        << QStringList{"list", "invoices", "--campaign", "2026x"} << true << 2 << "--campaign takes";
    QTest::newRow("campaign not in the file")
        << QStringList{"list", "invoices", "--campaign", "199901"} << true << 1 << "There is no campaign 199901";
    QTest::newRow("report of an unknown campaign")
        << QStringList{"report", "delivery-list", "--campaign", "199901", "--out", "x.csv"} << true << 1
        << "There is no campaign 199901";
    QTest::newRow("unknown option") << QStringList{"list", "campaigns", "--colour"} << true << 2 << "colour";
    QTest::newRow("unknown list") << QStringList{"list", "products"} << true << 2 << "list takes";
    QTest::newRow("unknown format") << QStringList{"list", "campaigns", "--format", "xml"} << true << 2
                                    << "--format takes";
    QTest::newRow("report without a campaign") << QStringList{"report", "delivery-list", "--out", "x.csv"} << true
                                               << 2 << "--campaign";
    QTest::newRow("unknown report") << QStringList{"report", "stock-take", "--campaign", "1", "--out", "x.csv"}
                                    << true << 2 << "delivery-list";
    QTest::newRow("report of a campaign that is no number")
        << QStringList{"report", "tally-sheet", "--campaign", "abc", "--out", "x.pdf"} << true << 2
        << "--campaign takes";
    QTest::newRow("report of an unknown campaign as PDF")
        << QStringList{"report", "packing-slips", "--campaign", "199901", "--out", "x.pdf"} << true << 1
        << "There is no campaign 199901";
    QTest::newRow("unknown customers kind")
        << QStringList{"report", "customers", "--kind", "lapsed", "--out", "x.csv"} << true << 2 << "--kind takes";
    QTest::newRow("kind of another report")
        << QStringList{"report", "tally-sheet", "--kind", "all", "--campaign", "1", "--out", "x.csv"} << true << 2
        << "--kind is for the customers report";
    QTest::newRow("report to neither PDF nor CSV")
        << QStringList{"report", "invoice-summary", "--campaign", "1", "--out", "x.txt"} << true << 2
        << "--out FILE.pdf or --out FILE.csv";
    QTest::newRow("invoice without --out") << QStringList{"invoice", "1"} << true << 2 << "--out FILE.pdf";
    QTest::newRow("no such invoice") << QStringList{"invoice", "99999999", "--out", "x.pdf"} << true << 1
                                     << "There is no invoice 99999999";
    // This row brings its own --file, so none is appended.
    QTest::newRow("missing data file") << QStringList{"check", "--file", "/nonexistent/KovoAccData.kdf"} << false
                                       << 1 << "There is no data file at /nonexistent/KovoAccData.kdf";
    QTest::newRow("import of a missing file") << QStringList{"import", "postcodes", "/nonexistent/pc.csv"} << true
                                              << 1 << "was not found";
}

// A refusal exits with the given status, writes a single line to standard error, nothing to
// standard output and no output file.
void TestCli::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withFile);
    QFETCH(int, status);
    QFETCH(QString, reason);
    // The shared data file goes last, after the arguments under test.
    if (withFile)
        arguments << QStringLiteral("--file") << m_File;
    const QDir here(m_Home.path());
    // Output names such as x.csv are moved into the test home, so the checks below look where the
    // program would have written.
    for (QString& argument : arguments)
        if (argument.startsWith(QLatin1String("x.")))
            argument = here.filePath(argument);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, status);
    QVERIFY2(outcome.err.contains(reason), qPrintable(outcome.err));
    // One line, and nothing written.
    QCOMPARE(outcome.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(outcome.out, QString());
    QVERIFY(!QFileInfo::exists(here.filePath(QStringLiteral("x.pdf"))));
    QVERIFY(!QFileInfo::exists(here.filePath(QStringLiteral("x.csv"))));
}

// One row per command the program offers.
void TestCli::helpForEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    for (const char* command : {"list", "report", "invoice", "check", "backup", "import"})
        QTest::newRow(command) << command;
}

// Help for a command exits with 0 and begins with its usage line, and the general help lists the
// command as its own indented entry.
void TestCli::helpForEveryCommand()
{
    QFETCH(QString, command);
    const Outcome help = run({command, QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    QVERIFY2(help.out.startsWith(QStringLiteral("Usage: kovo-accounts %1 [options]").arg(command)),
             qPrintable(help.out));
    QVERIFY(help.out.contains(QStringLiteral("--file <DATAFILE>")));
    const Outcome list = run({QStringLiteral("help")});
    QCOMPARE(list.status, 0);
    // Names are padded to ten columns, so "list" must appear as a new line, two spaces, then
    // "list" and six spaces.
    QVERIFY(list.out.contains(QStringLiteral("\n  %1").arg(command.leftJustified(10))));
}

// The delivery list as CSV must equal the delivery list window filled for the same campaign.
void TestCli::deliveryListEqualsTheWindow()
{
    const QString csv = m_Home.filePath(QStringLiteral("delivery.csv"));
    const Outcome outcome = run({QStringLiteral("report"), QStringLiteral("delivery-list"), QStringLiteral("--campaign"),
                                 QString::number(m_Campaign), QStringLiteral("--out"), csv, QStringLiteral("--file"),
                                 m_File});
    QCOMPARE(outcome.status, 0);
    // The output is kept to the owner, and no partly written ".part" file is left beside it.
    QVERIFY(ownerOnly(csv));
    QVERIFY(!QFileInfo::exists(csv + QStringLiteral(".part")));
    const QList<QStringList> rows = ReportFixtures::readCsv(csv);
    // More than the header and a couple of rows, so the comparison covers real data.
    QVERIFY(rows.size() > 3);

    // The window runs in this process inside a scripted environment, with an app opened on the
    // same generated file.
    ScriptedEnvironment environment;
    std::unique_ptr<App> app = makeTestApp(m_Home, QStringLiteral("small.kdf"));
    // Paper of 595 by 842 points, the size of A4.
    ReportFixtures::keepReportPaper(595, 842, 18);
    wDeliveryList window;
    window.mCampaign = m_Campaign;
    window.UpdateListBalance();
    // The first CSV row is compared with the window's row texts at index 0, and every later row
    // with the window's rows in order.
    QCOMPARE(rows.first(), ReportFixtures::rowTexts(*window.lbDeliveryList, 0));
    QCOMPARE(rows.mid(1), ReportFixtures::allRows(*window.lbDeliveryList));
}

namespace {

// The report window of a command's report, filled for the campaign as the
// command fills it.
std::unique_ptr<ReportWindow> reportWindow(const QString& report, const QString& kind, int campaign)
{
    if (report == QLatin1String("tally-sheet")) {
        auto window = std::make_unique<wTallySheet>();
        window->mCampaign = campaign;
        window->UpdateList();
        return window;
    }
    if (report == QLatin1String("invoice-summary")) {
        auto window = std::make_unique<wInvoiceSummary>();
        window->mCampaign = campaign;
        window->UpdateList();
        return window;
    }
    if (report == QLatin1String("customers")) {
        auto window = std::make_unique<wCustomersList>();
        window->mCampaign = campaign;
        // All is set before the kind's name is looked up.
        CustomerReportRows::Kind chosen = CustomerReportRows::Kind::All;
        CustomerReportRows::KindOfName(kind, &chosen);
        window->Update(chosen);
        return window;
    }
    if (report == QLatin1String("delivery-list")) {
        auto window = std::make_unique<wDeliveryList>();
        window->mCampaign = campaign;
        window->UpdateListBalance();
        return window;
    }
    auto window = std::make_unique<wInvoiceDetail>();
    window->mCampaign = campaign;
    if (report == QLatin1String("packing-slips"))
        window->UpdatePackingSlips();
    else
        window->UpdateList();
    return window;
}

} // namespace

// Each report, and each kind of the customers report, with a word expected on the first page of
// both the command's PDF and the window's print.
void TestCli::reportEqualsTheWindow_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("kind");
    // Checking a word on the first page keeps two blank or empty prints from passing as equal.
    QTest::addColumn<QString>("word"); // on the first page of both PDFs
    QTest::newRow("delivery list") << "delivery-list" << QString() << "Del. Notes";
    QTest::newRow("packing slips") << "packing-slips" << QString() << "Del. Notes";
    QTest::newRow("tally sheet") << "tally-sheet" << QString() << "Brochure";
    QTest::newRow("invoice summary") << "invoice-summary" << QString() << "Customers";
    QTest::newRow("invoice detail") << "invoice-detail" << QString() << "Del. Notes";
    QTest::newRow("all customers") << "customers" << QString() << "Customers";
    QTest::newRow("active customers") << "customers" << "active" << "Customers";
    QTest::newRow("customers who ordered") << "customers" << "ordered" << "Customers";
    QTest::newRow("customers who did not order") << "customers" << "not-ordered" << "Customers";
    QTest::newRow("new customers") << "customers" << "new" << "Customers";
}

// The command's rows and pages are the window's: its CSV holds the grid's
// rows under the column headers, and its PDF reads as the window's print.
void TestCli::reportEqualsTheWindow()
{
    QFETCH(QString, report);
    QFETCH(QString, kind);
    QFETCH(QString, word);
    // Built before the runs so that the paper preference below is in place when each command
    // process starts.
    ScriptedEnvironment environment;
    std::unique_ptr<App> app = makeTestApp(m_Home, QStringLiteral("small.kdf"));
    ReportFixtures::keepReportPaper(595, 842, 18);
    // The command reads the paper from the program's own preferences.
    const QString paper = QString::fromLatin1(kovoAccPrefs::kReportPageSetup);
    // Copies the paper setting that the test app holds into the program's own preferences, so the
    // command lays out its PDF on the same paper as the window.
    kovoAccPrefs().SetPref(paper, App::Prefs().GetPref(paper));

    // A kind is added to the name, e.g. "customers" with "active" gives customers-active.csv and
    // cli-customers-active.pdf.
    const QString name = report + (kind.isEmpty() ? QString() : QLatin1Char('-') + kind);
    const QString csv = m_Home.filePath(name + QStringLiteral(".csv"));
    const QString pdf = PdfReader::outputPdf(QStringLiteral("cli-%1.pdf").arg(name));
    QStringList arguments{QStringLiteral("report"), report, QStringLiteral("--campaign"), QString::number(m_Campaign),
                          QStringLiteral("--file"), m_File};
    if (!kind.isEmpty())
        arguments << QStringLiteral("--kind") << kind;
    arguments << QStringLiteral("--out");
    // The same command runs twice; only the extension of --out decides between CSV and PDF.
    for (const QString& out : {csv, pdf}) {
        const Outcome outcome = run(QStringList(arguments) << out);
        QVERIFY2(outcome.status == 0, qPrintable(outcome.err));
        QVERIFY(ownerOnly(out));
        QVERIFY(!QFileInfo::exists(out + QStringLiteral(".part")));
    }

    // Built after the command runs, with the same campaign and kind the command was given.
    std::unique_ptr<ReportWindow> window = reportWindow(report, kind, m_Campaign);
    const QList<QStringList> rows = ReportFixtures::readCsv(csv);
    QVERIFY(rows.size() > 1);
    QCOMPARE(rows.first(), ReportFixtures::rowTexts(*window->Grid(), 0));
    QCOMPARE(rows.mid(1), ReportFixtures::allRows(*window->Grid()));

    const QString printed = PdfReader::outputPdf(QStringLiteral("window-%1.pdf").arg(name));
    // The print handler is queued before the print command, so the window's print goes to this PDF
    // and not to a printer dialog.
    environment.printHandlers.enqueue(ScriptedEnvironment::printToPdf(printed));
    QVERIFY(Commands::Run(window.get(), QStringLiteral("FilePrint")));
    const int pages = PdfReader::pageCount(printed);
    QVERIFY(pages >= 1);
    // Same page count, then the same text on every page, in order.
    QCOMPARE(PdfReader::pageCount(pdf), pages);
    for (int page = 1; page <= pages; ++page)
        QCOMPARE(PdfReader::pageText(pdf, page), PdfReader::pageText(printed, page));
    QVERIFY2(PdfReader::pageText(pdf, 1).contains(word), qPrintable(PdfReader::pageText(pdf, 1)));
}

void TestCli::invoiceAsPdf()
{
    // The lowest invoice whose customer has a name and which has at least one item, so its PDF has
    // a name and lines to show.
    const qint64 invoice = number(m_File, QStringLiteral("select i.id from invoices i join customers c on"
                                                         " c.id=i.custid where length(c.name)>0 and exists"
                                                         " (select 1 from invoiceitems where invid=i.id)"
                                                         " order by i.id limit 1"));
    const QString name = text(m_File, QStringLiteral("select c.name from invoices i join customers c on"
                                                     " c.id=i.custid where i.id=%1").arg(invoice));
    const QString phone = text(m_File, QStringLiteral("select c.phone1 from invoices i join customers c on"
                                                      " c.id=i.custid where i.id=%1").arg(invoice));
    const QString pdf = PdfReader::outputPdf(QStringLiteral("cli-invoice.pdf"));
    const Outcome outcome = run({QStringLiteral("invoice"), QString::number(invoice), QStringLiteral("--out"), pdf,
                                 QStringLiteral("--file"), m_File});
    QCOMPARE(outcome.status, 0);
    QVERIFY(ownerOnly(pdf));
    QVERIFY(!QFileInfo::exists(pdf + QStringLiteral(".part")));
    QVERIFY(PdfReader::pageCount(pdf) >= 1);
    const QString page = PdfReader::pageText(pdf, 1);
    QVERIFY2(page.contains(name), qPrintable(page));
    // A customer without a phone number has nothing to check.
    if (!phone.isEmpty())
        QVERIFY2(page.contains(phone), qPrintable(page));
    // The invoice number appears after a hyphen, as the invoice prints it.
    QVERIFY(page.contains(QStringLiteral("-%1").arg(invoice)));
}

// The arguments stop just before the campaign or invoice number, which the test appends.
void TestCli::outputBesideItsNameIsKept_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::newRow("report as CSV") << QStringList{"report", "tally-sheet", "--campaign"} << "tally.csv";
    QTest::newRow("report as PDF") << QStringList{"report", "invoice-summary", "--campaign"} << "summary.pdf";
    QTest::newRow("invoice") << QStringList{"invoice"} << "invoice.pdf";
}

// A report or an invoice is written whole through a safe file straight to
// its name: a file of the user's that happens to bear the name with ".part"
// added is neither used nor removed.
void TestCli::outputBesideItsNameIsKept()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    // The target is removed and a file named after it with ".part" added is filled with known text
    // before the command runs.
    const QString target = m_Home.filePath(out);
    const QString neighbour = target + QStringLiteral(".part");
    QFile::remove(target);
    QFile file(neighbour);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the user's own notes");
    file.close();
    // An invoice takes the lowest invoice id; a report takes the newest campaign.
    if (arguments.first() == QLatin1String("invoice"))
        arguments << QString::number(number(m_File, QStringLiteral("select min(id) from invoices")));
    else
        arguments << QString::number(m_Campaign);
    const Outcome outcome = run(arguments << QStringLiteral("--out") << target << QStringLiteral("--file") << m_File);
    QVERIFY2(outcome.status == 0, qPrintable(outcome.err));
    QVERIFY(ownerOnly(target));
    QVERIFY(QFileInfo(target).size() > 0);
    // The neighbour must still exist with its text unchanged, which shows it was not used as the
    // temporary file.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the user's own notes"));
}

// A sound file passes with exit status 0; each line starts with its result padded to eight
// characters, and the first line is the engine's own check.
void TestCli::checkSoundFile()
{
    const Outcome outcome = run({QStringLiteral("check"), QStringLiteral("--file"), m_File});
    QVERIFY2(outcome.status == 0, qPrintable(outcome.out + outcome.err));
    QVERIFY(outcome.out.startsWith(QStringLiteral("ok      The engine finds the file whole")));
    QVERIFY(!outcome.out.contains(QStringLiteral("FAULT")));
}

void TestCli::checkFindsFaults()
{
    // Faults are added to a copy, so the shared file stays sound for the other tests.
    const QString faulty = copyOfFile(QStringLiteral("faulty.kdf"));
    QVERIFY(!faulty.isEmpty());
    {
        std::unique_ptr<ZRDataSource> data = DataFile::Open(faulty, EncryptionKeys::DataFileKey());
        QVERIFY(data);
        // An item of an invoice that does not exist, and more than one stored value for the same
        // setting.
        data->SQLExecute(QStringLiteral("insert into invoiceitems (invid,qty,ttlprice) values (99999999,1,5)"));
        data->SQLExecute(QStringLiteral("insert into options (opt,data) values ('RepName','A second name')"));
        data->SQLExecute(QStringLiteral("insert into options (opt,data) values ('RepName','A third name')"));
        // Committed before closing, so the check in the other process sees the added rows.
        data->Commit();
        data->Close();
    }
    const Outcome outcome = run({QStringLiteral("check"), QStringLiteral("--file"), faulty});
    QCOMPARE(outcome.status, 1);
    // Each fault is counted on its own line; a duplicated setting is also named on the indented
    // line that follows.
    QVERIFY2(outcome.out.contains(QStringLiteral("FAULT   Every invoice item belongs to an invoice: 1 found")),
             qPrintable(outcome.out));
    QVERIFY(outcome.out.contains(QStringLiteral("FAULT   No setting is stored twice in the options: 1 found\n"
                                                "        RepName")));
    // Checks that find nothing are still listed as ok beside the faults.
    QVERIFY(outcome.out.contains(QStringLiteral("ok      Every payment belongs to an invoice")));
    QCOMPARE(outcome.err, QStringLiteral("The data file has faults.\n"));

    // A damaged file: the middle of it overwritten.
    const QString damaged = copyOfFile(QStringLiteral("damaged.kdf"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Overwrites 8192 bytes in the middle of the copy; the program may report this as a fault in
    // the check or refuse the file as damaged, and either must exit with 1.
    file.seek(file.size() / 2);
    file.write(QByteArray(8192, '\x5a'));
    file.close();
    const Outcome broken = run({QStringLiteral("check"), QStringLiteral("--file"), damaged});
    QCOMPARE(broken.status, 1);
    QVERIFY(broken.out.contains(QStringLiteral("FAULT")) || broken.err.contains(QStringLiteral("damaged")));

    // Not a data file at all.
    const QString plain = m_Home.filePath(QStringLiteral("plain.kdf"));
    QFile text(plain);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'k'));
    text.close();
    const Outcome refused = run({QStringLiteral("list"), QStringLiteral("campaigns"), QStringLiteral("--file"), plain});
    QCOMPARE(refused.status, 1);
    QVERIFY(refused.err.contains(QStringLiteral("is not a Kovo Accounts data file")));
}

// A backup is written owner-only with no ".part" left, and it reads back as a data file with the
// same number of invoice items.
void TestCli::backupIsACheckedCopy()
{
    const QString copy = m_Home.filePath(QStringLiteral("nightly.kdf"));
    const Outcome outcome = run({QStringLiteral("backup"), QStringLiteral("--to"), copy, QStringLiteral("--file"), m_File});
    QCOMPARE(outcome.status, 0);
    QVERIFY(outcome.err.contains(QStringLiteral("Backup saved to ") + copy));
    QVERIFY(ownerOnly(copy));
    QVERIFY(!QFileInfo::exists(copy + QStringLiteral(".part")));
    QCOMPARE(number(copy, QStringLiteral("select count(*) from invoiceitems")),
             number(m_File, QStringLiteral("select count(*) from invoiceitems")));

    // Without --to: the dated name Save Backup proposes, beside the data file.
    const QString dated = QDir(m_Home.path()).filePath(BackupFileName(QDate::currentDate()));
    QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("--file"), m_File}).status, 0);
    QVERIFY(QFileInfo::exists(dated));
    QVERIFY(ownerOnly(dated));

    // The data file itself is never the target.
    const Outcome self = run({QStringLiteral("backup"), QStringLiteral("--to"), m_File, QStringLiteral("--file"), m_File});
    QCOMPARE(self.status, 1);
}

// The fixture list imports as 257 postcodes, and the count is reported on standard error.
void TestCli::importPostcodes()
{
    const QString file = copyOfFile(QStringLiteral("postcodes.kdf"));
    const QString postcodes = QStringLiteral(KOVO_TEST_FIXTURES "/postcodes.csv");
    const Outcome outcome = run({QStringLiteral("import"), QStringLiteral("postcodes"), postcodes,
                                 QStringLiteral("--file"), file});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QStringLiteral("257 postcodes imported.\n"));
    QCOMPARE(number(file, QStringLiteral("select count(*) from postcodes")), 257);

    // A file that is no postcode list leaves the table as it was.
    const QString wrong = m_Home.filePath(QStringLiteral("wrong.csv"));
    QFile text(wrong);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("one\n");
    text.close();
    const Outcome refused = run({QStringLiteral("import"), QStringLiteral("postcodes"), wrong, QStringLiteral("--file"), file});
    QCOMPARE(refused.status, 1);
    QVERIFY(refused.err.startsWith(QStringLiteral("The file holds no postcodes.")));
    QCOMPARE(number(file, QStringLiteral("select count(*) from postcodes")), 257);
}

// While a desktop instance of the program holds a file, commands that write to it are refused, but
// reading it and writing other files still work.
void TestCli::writesRefusedWhileTheProgramHoldsTheFile()
{
    const QString held = copyOfFile(QStringLiteral("held.kdf"));
    const QString other = copyOfFile(QStringLiteral("other.kdf"));
    const QString postcodes = QStringLiteral(KOVO_TEST_FIXTURES "/postcodes.csv");
    // The postcode count before, compared at the end to show the refused import changed nothing.
    const qint64 before = number(held, QStringLiteral("select count(*) from postcodes"));
    QProcess desktop;
    QProcessEnvironment environment = headless();
    // The desktop instance needs a platform, so it gets the offscreen one instead of the headless
    // environment's none.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    desktop.setProcessEnvironment(environment);
    // The program opens the file its preferences remember.
    kovoAccPrefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), held);
    desktop.start(program(), QStringList());
    QVERIFY(desktop.waitForStarted());
    // Waits up to 30 seconds until the running instance reports that it holds the file; only then
    // can the refusal be tested.
    QTRY_VERIFY_WITH_TIMEOUT(RunningProgram::Holds(held), 30000);

    const Outcome refused = run({QStringLiteral("import"), QStringLiteral("postcodes"), postcodes,
                                 QStringLiteral("--file"), held});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("Kovo Accounts is running with %1 open").arg(held)),
             qPrintable(refused.err));
    // Reading goes on beside it, and another file can still be written.
    QCOMPARE(run({QStringLiteral("list"), QStringLiteral("campaigns"), QStringLiteral("--file"), held}).status, 0);
    QCOMPARE(run({QStringLiteral("import"), QStringLiteral("postcodes"), postcodes, QStringLiteral("--file"), other})
                 .status,
             0);

    // Asked to stop first, then killed if it has not ended within ten seconds.
    desktop.terminate();
    if (!desktop.waitForFinished(10000)) {
        desktop.kill();
        desktop.waitForFinished();
    }
    // The held file keeps its earlier count, while the other file received the full import.
    QCOMPARE(number(held, QStringLiteral("select count(*) from postcodes")), before);
    QCOMPARE(number(other, QStringLiteral("select count(*) from postcodes")), 257);
}

// Whether the running instance has the data file open or a server database.
void TestCli::aProgramOnAServerHoldsNoFile_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("the data file open") << false;
    QTest::newRow("a server database open") << true;
}

// This process takes the part of the running program: a listening single instance that reports the
// data file, or no file when it is on a server.
void TestCli::aProgramOnAServerHoldsNoFile()
{
    QFETCH(bool, server);
    // The preference still names the file in both rows, so only the instance's report of its open
    // file decides.
    const QString remembered = copyOfFile(QStringLiteral("remembered.kdf"));
    // A server opened after the file leaves the file remembered for later.
    kovoAccPrefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), remembered);
    SingleInstance running;
    // No other instance takes the hand-over, so this one listens itself.
    QVERIFY(!running.HandOverOrListen({}));
    QVERIFY(running.isListening());
    // An empty path stands for a server database, so no file is reported as held.
    running.setOpenDataFile(server ? QString() : remembered);
    QCOMPARE(RunningProgram::Holds(remembered), !server);
    const Outcome import = run({QStringLiteral("import"), QStringLiteral("postcodes"),
                                QStringLiteral(KOVO_TEST_FIXTURES "/postcodes.csv"), QStringLiteral("--file"), remembered});
    // The import is refused with 1 only while the file is held, and succeeds when the program is
    // on a server.
    QCOMPARE(import.status, server ? 0 : 1);
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
