// The frame of the list-report windows: the page setup asked for at most
// once, the campaign choice, the paper-dependent
// column width and the shared commands (print, page setup, export, close).

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "campaigns/wSelectCampaign.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportPageSetup.h"
#include "reports/ReportWindow.h"
#include "support/InvoiceFixtures.h"
#include "support/PdfReader.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ReportFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace InvoiceFixtures;

namespace {

// The smallest report: two columns, the second one taking the paper's rest.
class ProbeReport : public ReportWindow
{
    Q_OBJECT
public:
    // The base receives a new CStyleGridSort, and Grid() hands the same grid back, cast so the
    // tests can read column widths and cells. Nothing is laid out or set up here: before show()
    // mPageSetup is still null and colWidthCalls is still 0.
    ProbeReport()
        : ReportWindow(QStringLiteral("wProbeReport"), new CStyleGridSort)
        , lbProbe(static_cast<CStyleGridSort*>(Grid()))
    {
        lbProbe->setObjectName(QStringLiteral("lbProbe"));
        // The headers fill row 0 of the grid, and columns count from 1. The tests therefore read
        // "Address" back as CellText(0, 2) and expect HeaderStyle(1) to be bold.
        SetHeaders({QStringLiteral("Name"), QStringLiteral("Address")});
    }
    // The frame calls this once when the window is shown and again after each page setup, and
    // colWidthCalls counts those calls. Column 2 takes the printable width less 342, e.g. 595 -
    // 2*18 - 342 = 217 on the A4 paper that init keeps. It falls back to 210 when no paper is kept
    // or the paper is too narrow.
    void SetColWidths() override
    {
        ++colWidthCalls;
        lbProbe->SetColumnWidth(1, 100);
        lbProbe->SetColumnWidth(2, PageColumnWidth(342, 210));
    }
    // A fill as a report builds one.
    bool Build(int rows)
    {
        // BuildSetup shows the page-setup dialog only when no paper is kept. When the user cancels
        // it, BuildSetup returns false and the window closes itself, so the fill must stop before
        // it touches the grid.
        if (!BuildSetup())
            return false;
        UpdatingStart();
        // This is sampled in the middle of the fill because the test reads it only after
        // UpdatingEnd. By then the progress bar is hidden again and LockDrawing() answers false.
        busyWhileFilling = pwProgress->isVisibleTo(this) && lbProbe->LockDrawing();
        // Rows are numbered from 1, so the last row built is always "Name <rows>". The print tests
        // look for that text in the PDF.
        for (int r = 1; r <= rows; ++r)
            lbProbe->AddRow({QStringLiteral("Name %1").arg(r), QStringLiteral("%1 Main St, Town").arg(r)});
        UpdatingEnd();
        return true;
    }
    using ReportWindow::PageColumnWidth;
    using ReportWindow::SetExportable;
    using ReportWindow::SetPrintsHeader;

    // This is the base's own grid, typed as a CStyleGridSort; it is not a second grid.
    CStyleGridSort* lbProbe;
    // Each SetColWidths call adds one, so a test can tell whether show or a page-setup command
    // laid the columns out again.
    int colWidthCalls = 0;
    // This is true only if, during the fill, the progress bar was visible and LockDrawing()
    // answered true.
    bool busyWhileFilling = false;
};

void keepPaper(double width, double height, double margin)
{
    // The size and margins are in points at 72 dpi, with the same margin on all four sides. A
    // report picks this paper up at show without asking.
    ReportFixtures::keepReportPaper(width, height, margin);
}

void forgetPaper()
{
    // A zero paper counts as none kept. Opening then uses the default column width, and the next
    // Build asks through the page-setup handler.
    ReportFixtures::keepReportPaper(0, 0);
}

// A page-setup dialog answered with OK or Cancel, counting its calls.
ScriptedEnvironment::PrinterHandler pageSetupAnswer(bool ok, int* calls)
{
    // The answer always sets a marginless 595 by 842 paper and then returns ok. A cancelled setup
    // is therefore counted in *calls just like an accepted one.
    return [ok, calls](QPrinter* printer) {
        ++*calls;
        printer->setPageLayout(PdfReader::marginlessPaper(595, 842));
        return ok;
    };
}

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openingTakesTheKeptSetupWithoutADialog();
    void buildAsksForASetupOnlyWhenNoneIsKept();
    void cancelledSetupClosesTheWindowAfterOneDialog();
    void fillIsBusyWithDrawingLocked();
    void pageColumnWidth_data();
    void pageColumnWidth();
    void chooseCampaign();
    void chooseCampaignCancelled();
    void commandsAnsweredByTheFrame();
    void printWithoutHeader();
    void printToFileProposesTheWindowNameAndDate();
    void accessKeysPrintAndClose();
    void closeRunsCheckOpenWindows();

private:
    // The file is created on the first init and renewed before every test, so each test starts
    // from the same empty data.
    std::unique_ptr<FreshDataFile> m_File;
    // This is replaced for each test. Dialogs are answered from its queues, and any dialog it
    // cannot answer is recorded in unexpected, which cleanup checks.
    std::unique_ptr<ScriptedEnvironment> m_Env;
};

void TestReportWindow::init()
{
    if (!m_File)
        m_File = std::make_unique<FreshDataFile>(QStringLiteral("reportwindow.kdf"));
    // If renewal fails, the test stops here before any window uses stale data.
    QVERIFY(m_File->renew());
    m_Env = std::make_unique<ScriptedEnvironment>();
    // Every test starts with an A4 paper and 18-point margins kept, so windows open without a
    // dialog unless a test forgets the paper.
    keepPaper(595, 842, 18);
}

void TestReportWindow::cleanup()
{
    // Windows are closed and their deferred deletions run while m_Env still exists. Any dialog
    // raised during closing is then answered or recorded before the check below.
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_Env->unexpected, QStringList());
    m_Env.reset();
}

void TestReportWindow::openingTakesTheKeptSetupWithoutADialog()
{
    auto* report = new ProbeReport;
    // The page setup is taken when the window is shown, not when it is constructed.
    QVERIFY(!report->mPageSetup);
    QCOMPARE(report->colWidthCalls, 0); // nothing done before it opens
    report->show();
    QVERIFY(report->mPageSetup);
    QCOMPARE(report->colWidthCalls, 1);
    // A4 less two margins of 18 points is 559 wide at 72 dpi.
    QCOMPARE(report->lbProbe->ColumnWidth(2), 559 - 342);
    // The frame sets no title of its own; the export and print tests set one themselves.
    QCOMPARE(report->windowTitle(), QString());
    QCOMPARE(report->lbProbe->CellText(0, 2), QStringLiteral("Address"));
    QVERIFY(report->lbProbe->HeaderStyle(1).bold);
}

void TestReportWindow::buildAsksForASetupOnlyWhenNoneIsKept()
{
    forgetPaper();
    int calls = 0;
    QPointer<ProbeReport> report = new ProbeReport;
    report->show(); // no dialog at opening
    // With no paper kept, opening keeps the default width of 210 instead of showing a dialog.
    QCOMPARE(report->lbProbe->ColumnWidth(2), 210);
    m_Env->pageSetupHandlers.enqueue(pageSetupAnswer(true, &calls));
    // The handler is queued only now, so a dialog shown at opening would have ended up in
    // unexpected.
    QVERIFY(report->Build(3));
    QCOMPARE(calls, 1);
    QCOMPARE(report->lbProbe->RowCount(), 3);
    // Kept now: the next build asks nothing.
    QVERIFY(report->Build(2));
    QCOMPARE(calls, 1);
}

void TestReportWindow::cancelledSetupClosesTheWindowAfterOneDialog()
{
    forgetPaper();
    int calls = 0;
    // Each window that closes for good emits openWindowsChanged once, and the spy counts those
    // emissions.
    QSignalSpy closed(App::instance(), &App::openWindowsChanged);
    QPointer<ProbeReport> report = new ProbeReport;
    report->show();
    m_Env->pageSetupHandlers.enqueue(pageSetupAnswer(false, &calls));
    QVERIFY(!report->Build(3));
    QCOMPARE(calls, 1);
    // The window deletes itself later. Flushing the deferred deletions lets the QPointer below see
    // it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!report);
    QCOMPARE(closed.count(), 1);
}

void TestReportWindow::fillIsBusyWithDrawingLocked()
{
    ProbeReport report;
    report.show();
    QVERIFY(report.Build(5));
    QVERIFY(report.busyWhileFilling);
    // After UpdatingEnd the progress bar is hidden again, and drawing is no longer locked.
    QVERIFY(!report.pwProgress->isVisible());
    QVERIFY(!report.lbProbe->LockDrawing());
}

void TestReportWindow::pageColumnWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("margin");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("expected");
    // 595 - 2*18 - 342 = 217.
    QTest::newRow("A4") << 595.0 << 18.0 << true << 595 - 36 - 342;
    // A5 is 420 points wide: 420 - 36 - 342 = 42, and less 402 would be negative.
    QTest::newRow("A5") << 420.0 << 18.0 << true << 42;
    // The arithmetic would give 380 - 0 - 342 = 38, below the floor of 40 checked further down.
    // The expected result is the default 210 instead.
    QTest::newRow("narrow paper keeps the default") << 380.0 << 0.0 << true << 210;
    // With no setup, the default 210 is used even on a wide paper.
    QTest::newRow("no setup") << 595.0 << 18.0 << false << 210;
}

void TestReportWindow::pageColumnWidth()
{
    QFETCH(double, width);
    QFETCH(double, margin);
    QFETCH(bool, kept);
    QFETCH(int, expected);
    if (kept)
        keepPaper(width, 842, margin);
    else
        forgetPaper();
    ProbeReport report;
    report.show();
    QCOMPARE(report.lbProbe->ColumnWidth(2), expected);
    // Only the two wide papers check the floor. A request of 2000 is wider than any paper here,
    // yet the answer is 40.
    if (kept && width > 400) {
        // The floor: a column less than the paper is never below 40.
        QCOMPARE(report.PageColumnWidth(2000, 150), 40);
        // The grid and the window share one page-setup object, so the on-screen layout and the
        // printout read the same paper.
        QCOMPARE(report.lbProbe->m_PageSetup, report.mPageSetup);
    }
}

void TestReportWindow::chooseCampaign()
{
    // This campaign has three orders, and the invoice gives the chooser a campaign to offer.
    addCampaign(200803, 1, QDate(2008, 2, 1));
    addCampaign(200803, 2, QDate(2008, 2, 10));
    addCampaign(200803, 3, QDate(2008, 2, 20));
    addInvoice(addCustomer(QStringLiteral("Ann")), 200803);
    bool oneOrder = true;
    m_Env->modalHandlers.enqueue([&oneOrder](QDialog* dialog) {
        auto* chooser = qobject_cast<wSelectCampaign*>(dialog);
        // This records whether the chooser was opened for a single order; ChooseCampaign(false)
        // must open it for several.
        oneOrder = chooser->mOnlyOneOrder;
        // As the result checked below shows, entry 0 stands for all of the campaign's orders,
        // giving "1,2,3".
        chooser->SelectOrder(0);
        chooser->accept();
        return int(QDialog::Accepted);
    });
    ProbeReport report;
    QVERIFY(report.ChooseCampaign(false));
    QVERIFY(!oneOrder);
    QVERIFY(!report.mHasCancelled);
    QCOMPARE(report.mCampaign, 200803);
    QCOMPARE(report.mOrderNumber, QStringLiteral("1,2,3"));
}

void TestReportWindow::chooseCampaignCancelled()
{
    m_Env->modalHandlers.enqueue([](QDialog* dialog) {
        dialog->reject();
        return int(QDialog::Rejected);
    });
    ProbeReport report;
    // Rejecting the dialog returns false, sets mHasCancelled and leaves mCampaign at its initial
    // 0.
    QVERIFY(!report.ChooseCampaign(true));
    QVERIFY(report.mHasCancelled);
    QCOMPARE(report.mCampaign, 0);
}

void TestReportWindow::commandsAnsweredByTheFrame()
{
    ProbeReport report;
    report.setWindowTitle(QStringLiteral("Probe Report"));
    report.show();
    QVERIFY(report.Build(4));
    // All four shared commands are answered by the frame once the report is built. The item name
    // is the message shown on failure.
    for (const char* item : {"FilePrint", "FilePageSetup", "FileExportReport", "FileClose"})
        QVERIFY2(Commands::IsEnabled(&report, QString::fromLatin1(item)), item);

    // Page setup: the dialog, then the widths of the new paper.
    int calls = 0;
    m_Env->pageSetupHandlers.enqueue([&calls](QPrinter* printer) {
        ++calls;
        // The new paper is landscape and marginless, so column 2 becomes 842 - 342 = 500.
        printer->setPageLayout(PdfReader::marginlessPaper(842, 595));
        return true;
    });
    const int before = report.colWidthCalls;
    QVERIFY(Commands::Run(&report, QStringLiteral("FilePageSetup")));
    QCOMPARE(calls, 1);
    QCOMPARE(report.colWidthCalls, before + 1);
    QCOMPARE(report.lbProbe->ColumnWidth(2), 842 - 342);

    // Export: the rows, proposed under the window's title.
    const QString csv = QDir(testOutputDir()).filePath(QStringLiteral("reportwindow.csv"));
    // The old file is removed first, so a file left by an earlier run cannot pass the check.
    QFile::remove(csv);
    m_Env->saveFileNames.enqueue(csv);
    QVERIFY(Commands::Run(&report, QStringLiteral("FileExportReport")));
    // The save dialog is offered the window title with ".csv" added.
    QCOMPARE(m_Env->proposedSaveNames, QStringList{QStringLiteral("Probe Report.csv")});
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file has four line breaks, one for each of the four rows built above.
    QCOMPARE(file.readAll().count('\n'), 4);

    // A window that does not export leaves the item disabled.
    report.SetExportable(false);
    // The enabled state is computed each time it is queried, so the change shows at once without
    // rebuilding.
    QVERIFY(!Commands::IsEnabled(&report, QStringLiteral("FileExportReport")));

    // Print: through the print dialog to a PDF.
    const QString pdf = PdfReader::outputPdf(QStringLiteral("reportwindow.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    QVERIFY(Commands::Run(&report, QStringLiteral("FilePrint")));
    // Four short rows fit on one page.
    QCOMPARE(PdfReader::pageCount(pdf), 1);
    const QString text = PdfReader::pageText(pdf, 1);
    QVERIFY(text.contains(QStringLiteral("Address")));
    QVERIFY(text.contains(QStringLiteral("Name 4")));
}

void TestReportWindow::printWithoutHeader()
{
    ProbeReport report;
    report.SetPrintsHeader(false);
    report.show();
    QVERIFY(report.Build(2));
    const QString pdf = PdfReader::outputPdf(QStringLiteral("reportwindow-noheader.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    // The button runs the same print as the FilePrint command.
    report.bPrint->click();
    const QString text = PdfReader::pageText(pdf, 1);
    QVERIFY(text.contains(QStringLiteral("Name 2")));
    // The header is left out of the printout only.
    QVERIFY(!text.contains(QStringLiteral("Address")));
    // Printing hides the header and then restores it on screen.
    QVERIFY(report.lbProbe->HasHeader()); // shown again on screen
}

// The real print dialog, answered by keys: it proposes the window's name and
// the date in the documents folder, and the PDF it writes is whole and the
// owner's alone.
void TestReportWindow::printToFileProposesTheWindowNameAndDate()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    const QString expected = QDir(documents).filePath(
        QStringLiteral("Packing Slips %1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QFile::remove(expected);
    // No page setup kept: on a computer without a printer there is no
    // page-setup dialog to show, and printing must not stop there.
    forgetPaper();
    // With no scripted environment installed, the real dialogs appear. They are answered by the
    // timer callback below.
    Environment::install(nullptr);
    ProbeReport report;
    report.setWindowTitle(QStringLiteral("Packing Slips"));
    QString proposed;
    bool answered = false;
    // This runs on a timer and polls every 20 ms until the print dialog is the active modal
    // window. Any other modal dialog on the way, such as a printer's page setup, is accepted with
    // Return first. The callback captures answer by reference so it can schedule itself again.
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) {
            // A printer's page setup, where there is one: accepted as it is.
            if (modal)
                QTest::keyClick(modal, Qt::Key_Return);
            QTimer::singleShot(20, &report, answer);
            return;
        }
        // The file name is read before the printer is changed, so the check is on what was
        // proposed first.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            proposed = name->text();
        // The file "printer" is the last of the list.
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
            QTest::keyClick(printers, Qt::Key_End);
        QTest::keyClick(dialog, Qt::Key_Return);
        answered = true;
    };
    // The timer is set before show, because Build and the print click block in modal loops. The
    // zero-delay timer fires in the first event loop that runs.
    QTimer::singleShot(0, &report, answer);
    report.show();
    QVERIFY(report.Build(3));
    QTest::mouseClick(report.bPrint, Qt::LeftButton);
    // The scripted environment is put back before any QVERIFY can return early, so cleanup still
    // finds m_Env installed.
    Environment::install(m_Env.get());

    QVERIFY(answered);
    QCOMPARE(proposed, expected);
    QVERIFY(PdfReader::pageText(expected, 1).contains(QStringLiteral("Name 3")));
    // The written PDF is readable and writable by its owner only.
    QCOMPARE(QFile::permissions(expected),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Hidden files are listed too, so a temporary file left next to the PDF would fail this check.
    QCOMPARE(QDir(documents).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(expected).fileName()});
    QFile::remove(expected);
}

void TestReportWindow::accessKeysPrintAndClose()
{
    QPointer<ProbeReport> report = new ProbeReport;
    report->show();
    report->activateWindow();
    // Alt access keys only reach a window that has been activated.
    QVERIFY(QTest::qWaitForWindowActive(report));
    QVERIFY(report->Build(2));
    const QString pdf = PdfReader::outputPdf(QStringLiteral("reportwindow-accesskey.pdf"));
    m_Env->printHandlers.enqueue(ScriptedEnvironment::printToPdf(pdf));
    // An access key clicks its button after the button's short press animation.
    QTest::keyClick(report, Qt::Key_P, Qt::AltModifier);
    // The print handler is taken off the queue when the delayed click prints, so this waits until
    // printing has happened.
    QTRY_VERIFY(m_Env->printHandlers.isEmpty());
    QVERIFY(PdfReader::pageText(pdf, 1).contains(QStringLiteral("Name 2")));
    QTest::keyClick(report, Qt::Key_C, Qt::AltModifier);
    // Alt+C clicks Close after the same delay. The QPointer becomes null once the window is
    // deleted.
    QTRY_VERIFY(!report);
}

void TestReportWindow::closeRunsCheckOpenWindows()
{
    QSignalSpy changed(App::instance(), &App::openWindowsChanged);
    QPointer<ProbeReport> report = new ProbeReport;
    report->show();
    // Close is expected to go through the same path as the application's other windows, which
    // emits openWindowsChanged once.
    report->bClose->click();
    // Deletion is deferred, so the posted deletions are flushed before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!report);
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
