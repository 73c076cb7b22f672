// Every file the program writes, written onto a full disk: the older file of
// that name stays as it was, nothing half-written is left beside it, the user
// is told what failed and where, and the operation does not report success.

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "campaigns/wCampaignExchange.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPageSetup.h"
#include "support/FullDisk.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Distinct text placed before the disk fills. checkOlderFileKept compares the file against exactly
// these bytes.
const QByteArray kOlder = "the older file, which must survive\n";

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which never equals kOlder, so a deleted
    // older file fails the check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The start of the message that names the file that could not be written.
QString couldNotWrite(const QString& path)
{
    // Native separators make the expected text match the path as the user sees it, for example
    // with backslashes on Windows.
    return QStringLiteral("The file %1 could not be written: ").arg(QDir::toNativeSeparators(path));
}

// Row 0 holds the two headings in columns 1 and 2, and data rows are added from 1 up to rows.
void fillGrid(StyleGrid& grid, int rows)
{
    grid.SetColumnCount(2);
    grid.SetCellText(0, 1, QStringLiteral("Name"));
    grid.SetCellText(0, 2, QStringLiteral("Address"));
    grid.SetColumnWidth(1, 200);
    grid.SetColumnWidth(2, 300);
    for (int r = 1; r <= rows; ++r)
        grid.AddRow({QStringLiteral("Siobhán O'Reilly %1").arg(r), QStringLiteral("%1 Long Gully Road, Echunga").arg(r)});
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_Home;
    std::unique_ptr<App> m_App;
    std::unique_ptr<ScriptedEnvironment> m_Env;
    std::unique_ptr<FullDisk> m_Disk;

    // The older file is placed, then the disk filled.
    QString olderFileOnFullDisk(const QString& name)
    {
        // Each call makes a new FullDisk, and any earlier one is released here.
        m_Disk = std::make_unique<FullDisk>();
        // The older file must be placed before filling, since nothing can be written once the disk
        // is full. A failed placement returns an empty path, which every caller checks.
        if (!m_Disk->place(name, kOlder))
            return {};
        m_Disk->fill();
        return m_Disk->filePath(name);
    }

    // What every failed write leaves.
    void checkOlderFileKept(const QString& path)
    {
        QCOMPARE(bytesOf(path), kOlder);
        // Only the one name may remain, so any temporary or partial file beside it fails this
        // comparison.
        QCOMPARE(m_Disk->entries(), QStringList{QFileInfo(path).fileName()});
    }

    // The reason the system gives for the failed write.
    QString systemReason() const
    {
        // The test accepts either reason, chosen by whether m_Disk reports itself mounted.
        return m_Disk->mounted() ? QStringLiteral("No space left on device") : QStringLiteral("File too large");
    }

    // The one warning that names the file (others, if any, are not about it).
    QString warningAbout(const QString& path) const
    {
        // The first warning holding the couldNotWrite prefix is returned. An empty result makes
        // the callers' checks fail.
        for (const QString& warning : m_Env->warnings)
            if (warning.contains(couldNotWrite(path)))
                return warning;
        return {};
    }

private slots:
    void init()
    {
        // Home, app and environment are rebuilt for each test, so every test starts with empty
        // queues and warning lists.
        m_Home = std::make_unique<TestHome>();
        m_App = makeTestApp(*m_Home);
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // The disk is released first. Windows are then closed and deferred deletions run, so a
        // test's widgets are gone before the environment, app and home are released in reverse
        // order of creation.
        m_Disk.reset();
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Any unexpected prompt during the test fails here, with the entries joined by semicolons
        // as the message.
        QVERIFY2(m_Env->unexpected.isEmpty(), qPrintable(m_Env->unexpected.join(QLatin1Char(';'))));
        m_Env.reset();
        m_App.reset();
        m_Home.reset();
    }

    void csvExport_data()
    {
        QTest::addColumn<int>("rows");
        // A few rows wait in the buffer until the file is closed.
        QTest::newRow("3 rows") << 3;
        // The larger case makes a much bigger export than the three buffered rows, so failure is
        // checked for both sizes.
        QTest::newRow("2000 rows") << 2000;
    }

    void csvExport()
    {
        QFETCH(int, rows);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Customers"));
        StyleGrid grid(&window);
        fillGrid(grid, rows);
        const QString path = olderFileOnFullDisk(QStringLiteral("Customers.csv"));
        QVERIFY(!path.isEmpty());
        m_Env->saveFileNames.enqueue(path);

        // ExportGrid must report failure. The checks that follow cover the kept file, the warning
        // with the system reason, and the absence of a success message.
        QVERIFY(!ReportCommands::ExportGrid(&window, &grid));
        checkOlderFileKept(path);
        QVERIFY2(warningAbout(path).contains(systemReason()), qPrintable(m_Env->warnings.join('\n')));
        QVERIFY(!m_Env->messages.join('\n').contains(QStringLiteral("exported")));
    }

    void pdfPrint()
    {
        ReportPageSetup kept;
        // A page setup is stored in the preferences before printing. The setup passed to PrintGrid
        // below is left empty.
        kept.Printer()->setPageLayout(PdfReader::marginlessPaper(595, 842));
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), kept.SetupString());
        QWidget window;
        window.setWindowTitle(QStringLiteral("Delivery List"));
        CStyleGridSort grid(&window);
        // 3000 rows give a print of many pages.
        fillGrid(grid, 3000);
        std::shared_ptr<ReportPageSetup> setup;
        const QString path = olderFileOnFullDisk(QStringLiteral("Delivery List.pdf"));
        QVERIFY(!path.isEmpty());
        // The queued handler prints to the PDF path on the full disk.
        m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(path));

        // Here only a warning naming the file is required, not the system reason.
        QVERIFY(!ReportCommands::PrintGrid(&window, &grid, setup));
        checkOlderFileKept(path);
        QVERIFY2(!warningAbout(path).isEmpty(), qPrintable(m_Env->warnings.join('\n')));
    }

    void exchangeFileExport()
    {
        // One campaign is added so the exchange window lists exactly one entry to check.
        InvoiceFixtures::addCampaign(209901, 1, QDate(2099, 1, 5), QDate(2099, 1, 17));
        const QString path = olderFileOnFullDisk(QStringLiteral("KovoCampaigns.kdc"));
        QVERIFY(!path.isEmpty());
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileExportCampaigns")));
        wCampaignExchange* window = nullptr;
        // If several visible exchange windows exist, the last one in the top-level list is taken.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<wCampaignExchange*>(widget); found && found->isVisible())
                window = found;
        QVERIFY(window);
        QCOMPARE(window->lbeCampaigns->topLevelItemCount(), 1);
        window->lbeCampaigns->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // The save name is queued before the click that starts the export.
        m_Env->saveFileNames.enqueue(path);
        QTest::mouseClick(window->beExport, Qt::LeftButton);

        checkOlderFileKept(path);
        QVERIFY2(!warningAbout(path).isEmpty(), qPrintable(m_Env->warnings.join('\n')));
        // The window stays open for another try.
        QVERIFY(window->isVisible());
    }

    void backup()
    {
        const QString path = olderFileOnFullDisk(QStringLiteral("KovoAccBackup.kdf"));
        QVERIFY(!path.isEmpty());
        m_Env->saveFileNames.enqueue(path);

        m_App->DataFileBackup();
        checkOlderFileKept(path);
        const QString warning = warningAbout(path);
        QVERIFY2(warning.startsWith(QStringLiteral("There was a problem saving the backup copy")),
                 qPrintable(m_Env->warnings.join('\n')));
        QVERIFY(warning.contains(systemReason()));
        // No success text saying the backup "was saved as" may appear.
        QVERIFY(!m_Env->messages.join('\n').contains(QStringLiteral("was saved as")));
        // The data file itself is untouched and still opens.
        QVERIFY(App::DataSource()->SQLSelect(QStringLiteral("select count(*) from campaigns")));
    }

    void preferences()
    {
        // The app is rebuilt with its preferences file inside the full disk, so the old app is
        // destroyed first.
        m_App.reset();
        m_Disk = std::make_unique<FullDisk>();
        const QString path = m_Disk->filePath(QStringLiteral("KovoAcc.Prefs"));
        m_App = std::make_unique<App>(path);
        // This write happens before fill, so it succeeds and provides the older content that must
        // survive.
        QVERIFY(App::Prefs().SetPref(QStringLiteral("rep"), QStringLiteral("Jo Bloggs")));
        const QByteArray older = bytesOf(path);
        m_Disk->fill();

        // Both writes after filling report failure, the second one under a new key.
        QVERIFY(!App::Prefs().SetPref(QStringLiteral("rep"), QStringLiteral("Ann Smith")));
        QVERIFY(!App::Prefs().SetPref(QStringLiteral("phone"), QStringLiteral("08 8382 5555")));
        // The file keeps the bytes of the last write that succeeded.
        QCOMPARE(bytesOf(path), older);
        QCOMPARE(m_Disk->entries(), QStringList{QStringLiteral("KovoAcc.Prefs")});
        // Told once while the writes keep failing, not at every one.
        QCOMPARE(m_Env->warnings.size(), 1);
        // The warning opens with the preferences text, followed by the shared couldNotWrite prefix
        // for the same path.
        QVERIFY(m_Env->warnings.first().startsWith(QStringLiteral("The preferences could not be saved. ")
                                                   + couldNotWrite(path)));
        QVERIFY(m_Env->warnings.first().contains(systemReason()));
        // The app is released while the disk still exists. Cleanup then resets the disk.
        m_App.reset();
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
