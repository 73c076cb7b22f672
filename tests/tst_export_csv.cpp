// The shared CSV export of the report windows and its progress sheet. Files
// are read back with Python's csv module, an independent CSV parser.

#include "app/App.h"
#include "data/kovoAccPrefs.h"
#include "platform/StyleGrid.h"
#include "reports/ReportCommands.h"
#include "reports/wExportProgress.h"
#include "support/TestData.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

namespace {

using ReportFixtures::readCsv;

// Returns an empty array when the file cannot be opened, so a missing file fails the byte
// comparisons below instead of stopping the test.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test slot runs between init and cleanup, so every test gets its own home folder, App and
// scripted environment.
class TestExportCsv : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void csvLine_data();
    void csvLine();
    void exportWritesTheRowsReadableByACsvParser();
    void cancelledFileChoiceWritesNothing();
    void unwritableFileIsReported();
    void closingTheSheetStopsAndKeepsTheOldFile();
    void progressSheet();

private:
    std::unique_ptr<TestHome> m_Home;
    std::unique_ptr<App> m_App;
    // Serves the save-file names the tests queue and records the proposed names, messages and
    // warnings that the tests then check.
    std::unique_ptr<ScriptedEnvironment> m_Env;
};

void TestExportCsv::init()
{
    // The home folder is created first because the App's prefs file path is taken from it.
    m_Home = std::make_unique<TestHome>();
    m_App = std::make_unique<App>(m_Home->filePath(QStringLiteral("KovoAcc.Prefs")));
    // The start wizard is turned off so the App does not show it during the tests.
    m_App->setStartWizardOnEmptyFile(false);
    m_Env = std::make_unique<ScriptedEnvironment>();
}

void TestExportCsv::cleanup()
{
    // Anything the scripted environment did not expect fails the test, with the entries joined by
    // ';' in the failure text.
    QVERIFY2(m_Env->unexpected.isEmpty(), qPrintable(m_Env->unexpected.join(QLatin1Char(';'))));
    // Objects are destroyed in the reverse order of init, so the App goes before the home folder
    // that holds its prefs file.
    m_Env.reset();
    m_App.reset();
    m_Home.reset();
}

// Every cell is quoted. For example, {"the \"Big\" one", ""} becomes "the ""Big"" one","": the
// inner quotes are doubled, and the empty cell is written as two quotes.
void TestExportCsv::csvLine_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"Ann", "12.50"} << QStringLiteral("\"Ann\",\"12.50\"");
    QTest::newRow("comma") << QStringList{"Smith, J"} << QStringLiteral("\"Smith, J\"");
    QTest::newRow("quote doubled") << QStringList{"the \"Big\" one", ""}
                                   << QStringLiteral("\"the \"\"Big\"\" one\",\"\"");
    QTest::newRow("line break kept inside") << QStringList{"a\nb"} << QStringLiteral("\"a\nb\"");
}

void TestExportCsv::csvLine()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, line);
    QCOMPARE(ReportCommands::CsvLine(cells), line);
}

void TestExportCsv::exportWritesTheRowsReadableByACsvParser()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Delivery List"));
    StyleGrid grid(&window);
    grid.SetColumnCount(3);
    // The cell set here is not expected in the file: readCsv must give back exactly the three
    // added rows.
    grid.SetCellText(0, 1, QStringLiteral("Name"));
    const QList<QStringList> rows{
        {"Smith, Jo", "12 \"The Gables\"", "1,200.00"},
        {"Zoë Ng", "Unit 3\nBack door", ""},
        {"", "", "Total"},
    };
    for (const QStringList& r : rows)
        grid.AddRow(r);

    const QString path = m_Home->filePath(QStringLiteral("Delivery List.csv"));
    // The queued path answers the save dialog. The name it proposes comes from the window title
    // plus ".csv".
    m_Env->saveFileNames.enqueue(path);
    QVERIFY(ReportCommands::ExportGrid(&window, &grid));
    QCOMPARE(m_Env->proposedSaveNames, QStringList{QStringLiteral("Delivery List.csv")});

    // The header row is not written; every cell comes back as it was.
    QCOMPARE(readCsv(path), rows);
    // Checks the raw bytes: the first row exactly, followed by EndOfLine; "Zoë" in UTF-8; and a
    // last row that ends with EndOfLine.
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith("\"Smith, Jo\",\"12 \"\"The Gables\"\"\",\"1,200.00\""
                             + ReportCommands::EndOfLine().toUtf8()));
    QVERIFY(bytes.contains(QStringLiteral("Zoë").toUtf8()));
    QVERIFY(bytes.endsWith(("\"\",\"\",\"Total\"" + ReportCommands::EndOfLine()).toUtf8()));
    // No sheet is left behind; the user is told where the file went, and
    // the file (names, addresses) is the owner's alone.
    QVERIFY(window.findChildren<wExportProgress*>().isEmpty());
    QCOMPARE(m_Env->messages,
             QStringList{QStringLiteral("The report was exported to %1.").arg(QDir::toNativeSeparators(path))});
    // The exported file may be read and written only by its owner.
    QCOMPARE(QFileInfo(path).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestExportCsv::cancelledFileChoiceWritesNothing()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Products"));
    StyleGrid grid(&window);
    grid.SetColumnCount(1);
    grid.AddRow({"x"});
    // An empty name stands for a cancelled save dialog. ExportGrid then returns false and no .csv
    // file appears.
    m_Env->saveFileNames.enqueue(QString());
    QVERIFY(!ReportCommands::ExportGrid(&window, &grid));
    QCOMPARE(m_Env->proposedSaveNames, QStringList{QStringLiteral("Products.csv")});
    QCOMPARE(QDir(m_Home->path()).entryList({QStringLiteral("*.csv")}), QStringList());
    QVERIFY(window.findChildren<wExportProgress*>().isEmpty());
}

void TestExportCsv::unwritableFileIsReported()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Customers"));
    StyleGrid grid(&window);
    grid.SetColumnCount(1);
    grid.AddRow({"x"});
    // The folder does not exist, so opening fails. There must be exactly one warning, and it
    // starts with the native path.
    const QString path = m_Home->filePath(QStringLiteral("no such folder/Customers.csv"));
    m_Env->saveFileNames.enqueue(path);
    QVERIFY(!ReportCommands::ExportGrid(&window, &grid));
    QCOMPARE(m_Env->warnings.size(), 1);
    QVERIFY(m_Env->warnings.first().startsWith(
        QStringLiteral("The file %1 could not be written: ").arg(QDir::toNativeSeparators(path))));
    QVERIFY(!QFile::exists(path));
    QVERIFY(window.findChildren<wExportProgress*>().isEmpty());
}

void TestExportCsv::closingTheSheetStopsAndKeepsTheOldFile()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tally Sheet"));
    StyleGrid grid(&window);
    grid.SetColumnCount(1);
    // Drawing is locked while the 500 rows are added and unlocked before the export.
    grid.SetLockDrawing(true);
    for (int i = 0; i < 500; ++i)
        grid.AddRow({QString::number(i)});
    grid.SetLockDrawing(false);

    const QString path = m_Home->filePath(QStringLiteral("Tally Sheet.csv"));
    {
        // Known contents are written first, so the test can show that a stopped export leaves them
        // untouched.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents\n");
    }
    m_Env->saveFileNames.enqueue(path);
    QString status;
    int maximum = 0;
    // The user closes the sheet while the rows are being written.
    QTimer watch;
    watch.setInterval(0);
    // A zero-interval timer fires while ExportGrid runs. It waits until the sheet's status starts
    // with "Saving to", records the status and maximum, then closes the sheet and stops itself.
    connect(&watch, &QTimer::timeout, &window, [&] {
        auto* sheet = window.findChild<wExportProgress*>();
        if (!sheet || !sheet->Status().startsWith(QLatin1String("Saving to")))
            return;
        status = sheet->Status();
        maximum = sheet->Maximum();
        sheet->close();
        watch.stop();
    });
    watch.start();
    QVERIFY(!ReportCommands::ExportGrid(&window, &grid));
    QCOMPARE(status, QStringLiteral("Saving to Tally Sheet.csv"));
    // The maximum equals the row count, 500.
    QCOMPARE(maximum, 500);
    // After the stop, the file still holds exactly its old bytes.
    QCOMPARE(fileBytes(path), QByteArray("old contents\n"));
}

void TestExportCsv::progressSheet()
{
    QWidget window;
    wExportProgress sheet(&window);
    // Checks the defaults of a new sheet: its title, the "Untitled" status, a progress maximum of
    // 100 and the size.
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Export Tally Sheet"));
    QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("stStatus"))->text(), QStringLiteral("Untitled"));
    QCOMPARE(sheet.findChild<QProgressBar*>(QStringLiteral("pbProgress"))->maximum(), 100);
    QCOMPARE(sheet.size(), QSize(525, 86));

    sheet.SetMaximum(3);
    // After SetMaximum(3), two Advance calls give a Value of 2.
    sheet.Advance();
    sheet.Advance();
    QCOMPARE(sheet.Value(), 2);

    // Its place is kept under "wTallyExport".
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.move(123, 77);
    // QTRY_COMPARE polls, because the position is checked through the prefs rather than at once.
    // The "pwl" entry must match the sheet's left edge.
    QTRY_COMPARE(App::Prefs().WinGetPref(QStringLiteral("wTallyExport"), QStringLiteral("pwl")),
                 QString::number(sheet.geometry().left()));
    // Finish does not count as a cancel. Closing the sheet, as with again below, does.
    sheet.Finish();
    QVERIFY(!sheet.Cancelled());

    wExportProgress again(&window);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // A new sheet opens at the left edge saved by the earlier one.
    QCOMPARE(again.geometry().left(), sheet.geometry().left());
    again.close();
    QVERIFY(again.Cancelled());
}

QTEST_MAIN(TestExportCsv)
#include "tst_export_csv.moc"
