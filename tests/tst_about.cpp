// The about box and the manual viewer.
#include "app/App.h"
#include "app/AppVersion.h"
#include "settings/wAboutBox.h"
#include "settings/wManualViewer.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {
// The manual's pages in the source tree (the build copies them beside the
// program).
QString builtManual()
{
    // Resolves the Help folder two levels above the fixtures folder. canonicalPath gives an empty
    // string when that folder does not exist, so the tests that set KOVO_HELP_DIR from it would
    // then set an empty value.
    return QDir(QStringLiteral(KOVO_TEST_FIXTURES "/../../Help")).canonicalPath();
}
} // namespace

// Each test function runs on this one object, so m_Home and m_App live across all of them, while
// init and cleanup rebuild m_Env for every test.
class AboutTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // Built when the test object is constructed, from m_Home. m_Home is declared first and so is
    // initialised first; swapping these members would hand makeTestApp a home that is not built
    // yet.
    std::unique_ptr<App> m_App = makeTestApp(m_Home, QStringLiteral("about.kdf"));
    std::unique_ptr<ScriptedEnvironment> m_Env;

private slots:
    void init()
    {
        // A fresh environment per test means messages, unexpected and openedUrls hold only what
        // this test caused.
        m_Env = std::make_unique<ScriptedEnvironment>();
        // Drops the help-folder override that earlier tests set with qputenv, so it does not carry
        // into the next test.
        qunsetenv("KOVO_HELP_DIR");
    }

    void cleanup()
    {
        QApplication::closeAllWindows();
        // Flushes deferred deletions, so windows scheduled for deletion by closing are destroyed
        // before m_Env is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_Env.reset();
    }

    // One row per release stage for version 1.4.2, build "37". Every stage except Final adds " - "
    // and a letter, so Alpha gives "v1.4.2-37 - a" and Final gives only "v1.4.2-37".
    void versionLabel_data()
    {
        // The stage is stored as an int and cast back to AppVersion::ReleaseStage in versionLabel.
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("label");
        QTest::newRow("development") << int(AppVersion::ReleaseStage::Development) << "v1.4.2-37 - d";
        QTest::newRow("alpha") << int(AppVersion::ReleaseStage::Alpha) << "v1.4.2-37 - a";
        QTest::newRow("beta") << int(AppVersion::ReleaseStage::Beta) << "v1.4.2-37 - b";
        QTest::newRow("final release") << int(AppVersion::ReleaseStage::Final) << "v1.4.2-37";
    }

    void versionLabel()
    {
        QFETCH(int, stage);
        QFETCH(QString, label);
        QCOMPARE(AppVersion::Label(1, 4, 2, QStringLiteral("37"), AppVersion::ReleaseStage(stage)), label);
    }

    void aboutBox()
    {
        wAboutBox about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Kovo Accounts"));
        // The label is found by its object name, so renaming stVersion in the dialog breaks this
        // lookup.
        const QString version = about.findChild<QLabel*>("stVersion")->text();
        QCOMPARE(version, AppVersion::CurrentLabel());
        // The label must begin with the version and build number that the build defines, which
        // ties CurrentLabel to those macros; a stage suffix may follow.
        QVERIFY(version.startsWith(QStringLiteral("v" KOVO_VERSION "-" KOVO_BUILD_NUMBER)));
        QStringList texts;
        for (QLabel* label : about.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("KOVO Accounts")));
        QVERIFY(texts.contains(QStringLiteral("A useful tool to assist in selling KOVO products.")));
        QVERIFY(!about.findChild<QLabel*>("Canvas1")->pixmap().isNull());
        QVERIFY(about.findChild<QMenuBar*>("Minimal"));

        // The dialog is shown first, so the visibility check after the click proves that the click
        // itself hid it.
        about.show();
        auto* ok = about.findChild<QPushButton*>("PushButton1");
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // Clicking OK must both hide the dialog and set its result to Accepted.
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void manualWithoutHelpFolderStaysEmpty()
    {
        // Points the override at a path under the test home that is never created.
        qputenv("KOVO_HELP_DIR", m_Home.filePath(QStringLiteral("no-manual-here")).toUtf8());
        // HelpFolder must come back empty: neither the override nor a folder beside the test
        // program supplies pages.
        QVERIFY(wManualViewer::HelpFolder().isEmpty()); // nothing beside the test program either
        // Even with no pages, ShowManual returns a titled viewer with empty text, and it raises no
        // message and no unscripted dialog.
        wManualViewer* viewer = m_App->ShowManual();
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Kovo Accounts User's Manual"));
        QVERIFY(viewer->viewer()->toPlainText().isEmpty());
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(m_Env->unexpected, QStringList());
    }

    void manualShowsItsPages()
    {
        qputenv("KOVO_HELP_DIR", builtManual().toUtf8());
        wManualViewer* viewer = m_App->ShowManual();
        QTextBrowser* pages = viewer->viewer();
        QVERIFY(pages->toPlainText().contains(QStringLiteral("Contents")));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Kovo Accounts User's Manual"));

        // Following a link shows the page and its title.
        emit pages->anchorClicked(QUrl(QStringLiteral("campaigns.html#numbers")));
        // Following a relative link that carries a fragment loads that page, and the window title
        // changes with it.
        QCOMPARE(viewer->windowTitle(), QStringLiteral("The campaign calendar"));
        QVERIFY(pages->toPlainText().contains(QStringLiteral("Campaign numbers at the turn of the year")));
        // Web links go to the desktop's browser.
        emit pages->anchorClicked(QUrl(QStringLiteral("https://www.example.org/")));
        // An absolute web link is not loaded into the viewer. It goes to the environment's URL
        // opener, which records it.
        QCOMPARE(m_Env->openedUrls, QStringList{QStringLiteral("https://www.example.org/")});

        // Asking again brings the same viewer forward.
        QCOMPARE(m_App->ShowManual(), viewer);
    }

    void manualPagesHaveTheirStyle()
    {
        qputenv("KOVO_HELP_DIR", builtManual().toUtf8());
        wManualViewer* viewer = m_App->ShowManual();
        const QStringList pages =
            QDir(builtManual()).entryList({QStringLiteral("*.html")}, QDir::Files);
        for (const QString& page : pages) {
            // Each page is loaded directly rather than reached through links, so every page file
            // is checked even if nothing links to it.
            viewer->viewer()->setSource(QUrl::fromLocalFile(QDir(builtManual()).filePath(page)));
            // The first heading in the style sheet's colour.
            QTextDocument* document = viewer->viewer()->document();
            QTextBlock heading = document->begin();
            // headingLevel is 0 for ordinary blocks, so the loop stops at the first heading, or at
            // an invalid block if the page has none.
            while (heading.isValid() && heading.blockFormat().headingLevel() == 0)
                heading = heading.next();
            QVERIFY2(heading.isValid(), qPrintable(page));
            // The colour is read from the first fragment of the heading, so only the start of the
            // heading text is checked.
            QCOMPARE(heading.begin().fragment().charFormat().foreground().color(), QColor(QStringLiteral("#6b1a45")));
        }
    }

    void everyManualLinkLeadsToAPage()
    {
        const QDir folder(builtManual());
        const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
        // The folder must hold the page the viewer opens first, named by kHelpIndexName.
        QVERIFY(pages.contains(wManualViewer::kHelpIndexName));
        for (const QString& page : pages) {
            QFile file(folder.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            QVERIFY2(html.contains(QStringLiteral("<title>")), qPrintable(page));
            // Group 1 is the file part before any '#' and group 3 is the anchor after it.
            // href="campaigns.html#numbers" gives "campaigns.html" and "numbers"; href="#top"
            // gives an empty file part, which then means the page itself.
            static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(#([^\"]*))?\""));
            for (auto match = link.globalMatch(html); match.hasNext();) {
                const auto found = match.next();
                const QString target = found.captured(1).isEmpty() ? page : found.captured(1);
                QVERIFY2(folder.exists(target), qPrintable(page + QStringLiteral(" -> ") + target));
                const QString anchor = found.captured(3);
                if (anchor.isEmpty())
                    continue;
                QFile targetFile(folder.filePath(target));
                QVERIFY(targetFile.open(QIODevice::ReadOnly));
                // An anchor counts only if the target's raw text contains name="anchor"; an id
                // attribute alone would not match.
                QVERIFY2(targetFile.readAll().contains(QStringLiteral("name=\"%1\"").arg(anchor).toUtf8()),
                         qPrintable(page + QStringLiteral(" -> ") + target + QLatin1Char('#') + anchor));
            }
        }
    }
};

// Builds the application object and runs the private slots in order; the moc include is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(AboutTest)
#include "tst_about.moc"
