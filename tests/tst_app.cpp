// The application object: start-up, the data-file commands, documents from
// the desktop and quitting, driven through the scripted desktop.
#include "app/App.h"
#include "app/Startup.h"
#include "backups/Backups.h"
#include "campaigns/wCampaignList.h"
#include "invoices/wInvoices.h"
#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "settings/HelpCommands.h"
#include "settings/wFileEncOptions.h"
#include "settings/wManualViewer.h"
#include "support/InvoiceFixtures.h"
#include "support/TestData.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The exact text shown when the remembered data-file path cannot be resolved; the tests compare
// recorded messages against it.
const QString kUnableToLocate =
    QStringLiteral("Unable to locate previous file please select the file to use.");

// An App that also imports documents, recording what it was given.
class ImportingApp : public App
{
    Q_OBJECT
public:
    using App::App;
    // Each import call appends "kind:path", for example "campaigns:" followed by the full path of
    // calendar.kdc, so a test can see which import a document reached.
    QStringList imported;

    // Q_INVOKABLE puts these methods in the meta-object so they can be called by name at run time;
    // here they only record the file and import nothing.
    Q_INVOKABLE void ImportCampaigns(const QString& file) { imported << QStringLiteral("campaigns:") + file; }
    Q_INVOKABLE void ImportProducts(const QString& file) { imported << QStringLiteral("products:") + file; }
    Q_INVOKABLE void ImportPostcodes(const QString& file) { imported << QStringLiteral("postcodes:") + file; }
};

// A window given the data source, as every window that does not follow the
// data file is: on closing it still reads the source (as a window keeping
// its state would), and it may keep unsaved work that the user does not let go.
class DataWindow : public DocumentWindow
{
public:
    // Keeps a reference to the source it was given, so that source must outlive the window.
    explicit DataWindow(ZRDataSource& data)
        : DocumentWindow(QStringLiteral("wProbeData")), m_Data(data)
    {
    }

    // When true, closeEvent refuses to close, which stands in for a window whose user keeps
    // unsaved work.
    bool keepsUnsavedWork = false;
    // Whether the source was still the App's open one when the window closed.
    bool closedOnItsOwnSource = false;
    // The campaign count read while closing; it stays empty if the query fails or returns no row.
    QString campaignsAtClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event refuses the close, and the App must then keep its current data file
        // open.
        if (keepsUnsavedWork) {
            event->ignore();
            return;
        }
        // True only if the App still holds this same source at close time, that is, the source was
        // not swapped or closed before this window.
        closedOnItsOwnSource = App::instance()->openDataSource() == &m_Data;
        // Querying the source here proves it is still usable when the window closes.
        RecordSet rs = m_Data.SQLSelect(QStringLiteral("select count(*) from Campaigns"));
        campaignsAtClose = rs && !rs.atEnd() ? rs.text(0) : QString();
        // The base handler runs last, so DocumentWindow's own close handling still happens.
        DocumentWindow::closeEvent(event);
    }

private:
    ZRDataSource& m_Data;
};

QString value(const QString& sql)
{
    ZRDataSource* data = App::instance()->openDataSource();
    if (!data)
        return QStringLiteral("<no data source>");
    RecordSet rs = data->SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("<none>");
}

// A file counts as encrypted when it is non-empty and its first 16 bytes do not start with the
// plain SQLite header. A missing, unreadable or empty file counts as not encrypted.
bool isEncryptedDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.size() > 0 && !file.read(16).startsWith("SQLite format 3");
}

// Writes the bytes as given and returns the path, so a caller can create a file and name it in one
// expression.
QString writeTextFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

class AppTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // One App at a time: newApp destroys the previous App before it builds the next.
    std::unique_ptr<App> m_App;
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Numbers the preference files (run1.Prefs, run2.Prefs and so on), so each App starts with
    // preferences of its own, as on a first run.
    int m_Run = 0;

    // The default data-file location under the test home. cleanup removes it, so the first-run
    // test always starts without it.
    QString documentsFile() const { return m_Home.filePath(QStringLiteral("Documents/KovoAccData.kdf")); }
    // Reads through the static App::Prefs(), that is, the preferences of whichever App is current.
    QString pref(const char* key) { return App::Prefs().GetPref(QString::fromLatin1(key)); }

    // An App with preferences of its own (a first run) and nothing open yet;
    // the start wizard has tests of its own.
    template <class A = App>
    A* newApp()
    {
        // The old App is destroyed before the new one is constructed, so only one App exists at a
        // time.
        m_App.reset();
        auto* app = new A(m_Home.filePath(QStringLiteral("run%1.Prefs").arg(++m_Run)));
        // Turned off so that an empty new data file does not bring up the start wizard during
        // these tests.
        app->setStartWizardOnEmptyFile(false);
        m_App.reset(app);
        return app;
    }

    void closeAllWindows()
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        // Every scripted queue starts empty, so any dialog a test does not script is cancelled and
        // recorded in unexpected.
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        // Windows close first, then the App, then the environment they report to. The default data
        // file is then deleted so the next test starts from a first run.
        closeAllWindows();
        m_App.reset();
        m_Env.reset();
        QFile::remove(documentsFile());
    }

    void firstRunCreatesTheDataFileInDocuments()
    {
        QVERIFY(!QFile::exists(documentsFile()));
        App* app = newApp();
        // With no path remembered, Open creates the data file in Documents, encrypted, records its
        // path in the preferences and builds schema version 7.
        app->Open();

        QVERIFY(QFile::exists(documentsFile()));
        QVERIFY(isEncryptedDatabase(documentsFile()));
        QCOMPARE(pref(kovoAccPrefs::kDataFilePath), documentsFile());
        QCOMPARE(value(QStringLiteral("select data from options where opt='schemav'")), QStringLiteral("7"));
        // The start window is the invoice list by default.
        QVERIFY(app->m_Invoices);
        // The invoice list is the start window when no start-window preference is set.
        QVERIFY(app->m_Invoices->isVisible());
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(m_Env->unexpected, QStringList());
    }

    void rememberedFileDeletedIsCreatedAgainSilently()
    {
        const QString path = m_Home.filePath(QStringLiteral("deleted.kdf"));
        App* app = newApp();
        // SetmDataFile creates the file at that path and opens it.
        QVERIFY(app->SetmDataFile(path));
        InvoiceFixtures::addCampaign(200801, 1, QDate(2007, 12, 20), QDate(2008, 1, 5));
        // Closed so that the file can be deleted while the App keeps remembering its path.
        app->CloseDataSource();
        QVERIFY(QFile::remove(path));

        // The remembered but deleted file is created again, empty and at the same path, without
        // any message.
        app->Open();
        QVERIFY(app->openDataSource());
        QCOMPARE(app->openDataSource()->DatabaseName(), path);
        QCOMPARE(value(QStringLiteral("select count(*) from campaigns")), QStringLiteral("0"));
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(m_Env->unexpected, QStringList());
    }

    void unresolvablePathAsksForTheFile()
    {
        // A file chosen in the open dialog is kept when the new-file dialog
        // that follows is cancelled.
        const QString chosen = m_Home.filePath(QStringLiteral("chosen.kdf"));
        {
            // The scoped source makes chosen a real data file and closes it when the block ends.
            ZRDataSource existing(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), chosen);
        }
        App* app = newApp();
        QVERIFY(App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath),
                                     m_Home.filePath(QStringLiteral("unplugged-stick/KovoAccData.kdf"))));
        // The answer queued for the next open-file dialog.
        m_Env->openFileNames << chosen;

        app->Open();
        // The message appears once; after the open dialog, a New Data File dialog proposes
        // KovoAccData.kdf and is cancelled, since no save name is queued.
        QCOMPARE(m_Env->messages, QStringList{kUnableToLocate});
        QCOMPARE(m_Env->proposedSaveNames.size(), 1);
        QCOMPARE(QFileInfo(m_Env->proposedSaveNames.first()).fileName(), QStringLiteral("KovoAccData.kdf"));
        QVERIFY(app->openDataSource());
        QCOMPARE(app->openDataSource()->DatabaseName(), chosen);
        // The chosen file replaces the unresolvable path in the preferences.
        QCOMPARE(pref(kovoAccPrefs::kDataFilePath), chosen);
    }

    void fileChosenOnlyWhenTheStartWindowAsks()
    {
        const QString chosen = m_Home.filePath(QStringLiteral("late.kdf"));
        {
            // The braces only scope this pointer. newApp below replaces this App, and the file
            // keeps its two campaigns.
            App* app = newApp();
            QVERIFY(app->SetmDataFile(chosen));
            InvoiceFixtures::addCampaign(200801, 1, QDate(2007, 12, 20), QDate(2008, 1, 5));
            InvoiceFixtures::addCampaign(200802, 1, QDate(2008, 1, 10), QDate(2008, 1, 25));
        }
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow), QStringLiteral("Campaigns"));
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath),
                             m_Home.filePath(QStringLiteral("unplugged-stick/KovoAccData.kdf")));
        // Cancelled at start: the start window opens empty without asking
        // again; a later action that needs the data asks once more.
        m_Env->openFileNames << QString();
        app->Open();
        // No data file is open, yet the chosen start window still opens, with an empty campaign
        // list.
        QVERIFY(!app->openDataSource());
        QVERIFY(app->m_CampaignList);
        auto* list = app->m_CampaignList->findChild<QTreeWidget*>(QStringLiteral("lbCampaign"));
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(m_Env->messages, QStringList{kUnableToLocate});
        // The save dialog was not scripted, so it was cancelled and recorded as unexpected.
        QCOMPARE(m_Env->unexpected, QStringList{QStringLiteral("saveFileName: New Data File")});
        // Processing pending events must not bring up a second prompt.
        QCoreApplication::processEvents();
        QCOMPARE(m_Env->messages.size(), 1);

        m_Env->openFileNames << chosen;
        // Refreshing the list needs the data, so it asks for a file once more; this time it gets
        // chosen and lists both campaigns.
        app->m_CampaignList->UpdateCampaignList();
        QVERIFY(app->openDataSource());
        QCOMPARE(list->topLevelItemCount(), 2);
    }

    void cancelledStartPromptsDoNotComeBack()
    {
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow), QStringLiteral("Campaigns"));
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath),
                             m_Home.filePath(QStringLiteral("unplugged-stick/KovoAccData.kdf")));
        // With nothing queued, both dialogs are cancelled.
        app->Open(); // every dialog cancelled
        QCoreApplication::processEvents();
        QVERIFY(!app->openDataSource());
        QVERIFY(app->m_CampaignList && app->m_CampaignList->isVisible());
        QCOMPARE(m_Env->messages, QStringList{kUnableToLocate});
        // Each dialog was offered exactly once, even after the event processing above.
        QCOMPARE(m_Env->unexpected, (QStringList{QStringLiteral("openFileName: Open Data File"),
                                                 QStringLiteral("saveFileName: New Data File")}));
    }

    void newInvoiceWithoutADataFileOpensNoEditor()
    {
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath),
                             m_Home.filePath(QStringLiteral("unplugged-stick/KovoAccData.kdf")));
        app->Open(); // every dialog cancelled
        QCoreApplication::processEvents();
        // The action asks for a data file again; that dialog is cancelled as well, and no editor
        // window may exist afterwards.
        app->_FileNewInvoice_Action(); // asked for a data file again, and cancelled again
        QVERIFY(!app->openDataSource());
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!widget->inherits("wNewInvoice"));
    }

    void firstStartWithoutADocumentsFolder()
    {
        // A file where the documents folder should be: it cannot be made.
        const QString documents = m_Home.filePath(QStringLiteral("Documents"));
        // A plain file takes the folder's name, so the Documents folder cannot be created.
        QDir(documents).removeRecursively();
        writeTextFile(documents, "in the way");
        App* app = newApp();
        app->Open();
        // Removed straight after Open, so later tests are not affected.
        QFile::remove(documents);
        QVERIFY(!app->openDataSource());
        // Exactly one message; since it is also the whole warnings list, it was shown as a
        // warning.
        QCOMPARE(m_Env->messages.size(), 1);
        QVERIFY2(m_Env->messages.first().startsWith(QStringLiteral("The data file could not be created in the folder ")),
                 qPrintable(m_Env->messages.first()));
        QCOMPARE(m_Env->warnings, m_Env->messages);
        // New Data File is offered, in a folder that exists.
        QCOMPARE(m_Env->proposedSaveNames, QStringList{m_Home.filePath(QStringLiteral("KovoAccData.kdf"))});
    }

    void damagedDataFileAtStartIsNamedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        // 8 bytes repeated 512 times gives 4096 bytes, a whole number of 512-byte pages without
        // the SQLite header, so this row is the one where a passphrase is asked for.
        QTest::newRow("random bytes") << QByteArray::fromHex("8f3a9b11c0de55aa") .repeated(512);
        // The explicit length keeps the embedded zero bytes, giving 19 bytes that begin with the
        // header.
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0\x10\0", 19);
        QTest::newRow("text") << QByteArray("Dear Sir,\n");
    }

    void damagedDataFileAtStartIsNamedAndKept()
    {
        QFETCH(QByteArray, content);
        QDir().mkpath(m_Home.filePath(QStringLiteral("Documents")));
        const QString broken = writeTextFile(documentsFile(), content);
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), broken);
        // Whole pages that are not a plain database may be encrypted with a
        // passphrase: it is asked for (and cancelled here).
        const bool asks = content.size() % 512 == 0 && !content.startsWith("SQLite format 3");
        if (asks)
            m_Env->passphrases << QByteArray();
        app->Open();
        QCoreApplication::processEvents();
        QVERIFY(!app->openDataSource());
        // One warning, naming the file by its native path.
        QCOMPARE(m_Env->warnings,
                 QStringList{QStringLiteral("The data file %1 could not be opened: it is damaged, or it is "
                                            "encrypted with another key or with a passphrase that was not given.")
                                 .arg(QDir::toNativeSeparators(broken))});
        QCOMPARE(m_Env->passphraseQuestions.size(), asks ? 1 : 0);
        // New Data File is offered under another name, once.
        QCOMPARE(m_Env->proposedSaveNames,
                 QStringList{m_Home.filePath(QStringLiteral("Documents/KovoAccData 2.kdf"))});
        QFile check(broken);
        QVERIFY(check.open(QIODevice::ReadOnly));
        // The damaged file is left byte for byte unchanged.
        QCOMPARE(check.readAll(), content);
    }

    void unreadablePreferencesAreKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The rows are truncated JSON, an empty file, and valid JSON whose top level is an array
        // rather than an object.
        QTest::newRow("not JSON") << QByteArray("{\"entries\": {\"10\": \"/home/x/Kovo");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[1, 2, 3]");
    }

    void unreadablePreferencesAreKeptAside()
    {
        QFETCH(QByteArray, content);
        const QString prefsFile = m_Home.filePath(QStringLiteral("damaged%1.Prefs").arg(++m_Run));
        writeTextFile(prefsFile, content);
        // Built directly from the damaged file, since only the loading of preferences is under
        // test and no data file is opened.
        m_App = std::make_unique<App>(prefsFile);
        // The damaged content is ignored and the defaults apply; for the start window that is
        // "Invoices".
        QCOMPARE(pref(kovoAccPrefs::kStartWindow), QStringLiteral("Invoices")); // the defaults
        // The damaged file is moved aside under its own name plus ".unreadable-" and a suffix, and
        // exactly one such file must exist.
        const QStringList aside =
            QDir(m_Home.path()).entryList({QFileInfo(prefsFile).fileName() + QStringLiteral(".unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(m_Home.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        // One warning, naming the file that was kept aside.
        QCOMPARE(m_Env->warnings.size(), 1); // told once
        QVERIFY(m_Env->warnings.first().contains(QDir::toNativeSeparators(kept.fileName())));
        // Reading another preference afterwards must not warn again, so the message count stays at
        // one.
        pref(kovoAccPrefs::kDataFilePath);
        QCOMPARE(m_Env->messages.size(), 1);
    }

    void fileModesAreOwnerOnly()
    {
        App* app = newApp();
        const QString dataFile = m_Home.filePath(QStringLiteral("private.kdf"));
        QVERIFY(app->SetmDataFile(dataFile));
        // For a file owned by the running user, Qt reports the user bits along with the owner
        // bits, so this set means read and write for the owner only.
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QCOMPARE(QFile::permissions(dataFile), ownerOnly);

        const QString backup = m_Home.filePath(QStringLiteral("private-backup.kdf"));
        // The same name is given twice, so the second backup overwrites the first.
        m_Env->saveFileNames << backup << backup; // a second time onto the first
        app->DataFileBackup();
        app->DataFileBackup();
        QCOMPARE(QFile::permissions(backup), ownerOnly);
        // Neither copy leaves a file with the ".part" suffix behind.
        QVERIFY(!QFile::exists(backup + QStringLiteral(".part")));

        // A file of an earlier version, readable by everyone, is closed off when opened.
        app->CloseDataSource();
        // Adds read access for group and others; reopening the file must remove both again.
        QFile::setPermissions(dataFile, ownerOnly | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(app->SetmDataFile(dataFile));
        QCOMPARE(QFile::permissions(dataFile), ownerOnly);
    }

    void unfinishedCopyIsDeletedOnceTheDataFileOpens()
    {
        const QString dataFile = m_Home.filePath(QStringLiteral("converted.kdf"));
        App* app = newApp();
        QVERIFY(app->SetmDataFile(dataFile));
        InvoiceFixtures::addCampaign(200801, 1, QDate(2007, 12, 20), QDate(2008, 1, 5));
        app->CloseDataSource();
        // Killed just before the new, plain copy took the data file's place.
        FileEncryption::StopBeforeReplaceForTesting(true);
        QVERIFY(!FileEncryption::DecryptInPlace(dataFile, EncryptionKeys::DataFileKey()));
        FileEncryption::StopBeforeReplaceForTesting(false);
        const QString leftover = dataFile + QStringLiteral(".converting");
        QVERIFY(FileEncryption::IsPlainDatabase(leftover));
        // A second name for the same bytes shows what stays on the disk.
        const QString sameBytes = m_Home.filePath(QStringLiteral("same-bytes"));
        // A hard link gives the same bytes a second name, so they can still be read after the App
        // deletes the leftover name.
        QVERIFY(::link(QFile::encodeName(leftover).constData(), QFile::encodeName(sameBytes).constData()) == 0);
        const qint64 size = QFileInfo(leftover).size();

        // The data file is intact and opens: the user is told, then the plain
        // copy is overwritten and deleted.
        QVERIFY(app->SetmDataFile(dataFile));
        QCOMPARE(value(QStringLiteral("select count(*) from campaigns")), QStringLiteral("1"));
        QCOMPARE(m_Env->warnings.size(), 1);
        QVERIFY(m_Env->warnings.first().contains(QDir::toNativeSeparators(leftover)));
        QVERIFY(m_Env->warnings.first().contains(QStringLiteral("has been deleted")));
        QVERIFY(m_Env->warnings.first().contains(QStringLiteral("overwritten before it was deleted")));
        QVERIFY(!QFile::exists(leftover));
        QFile remains(sameBytes);
        QVERIFY(remains.open(QIODevice::ReadOnly));
        // The bytes left on disk are all zeros at the copy's full size, so the copy was
        // overwritten before it was deleted.
        QCOMPARE(remains.readAll(), QByteArray(size, '\0'));
    }

    void unfinishedCopyIsKeptWhileTheDataFileDoesNotOpen_data()
    {
        // A null array means the file is deleted. QByteArray("") is not null, so the "empty data
        // file" row writes an empty file instead.
        QTest::addColumn<QByteArray>("contents"); // null: no data file at all
        QTest::newRow("damaged data file") << QByteArray(4096, 'x');
        QTest::newRow("empty data file") << QByteArray("");
        QTest::newRow("missing data file") << QByteArray();
    }

    void unfinishedCopyIsKeptWhileTheDataFileDoesNotOpen()
    {
        QFETCH(QByteArray, contents);
        const QString dataFile = m_Home.filePath(QStringLiteral("kept.kdf"));
        App* app = newApp();
        QVERIFY(app->SetmDataFile(dataFile));
        InvoiceFixtures::addCampaign(200801, 1, QDate(2007, 12, 20), QDate(2008, 1, 5));
        app->CloseDataSource();
        FileEncryption::StopBeforeReplaceForTesting(true);
        QVERIFY(!FileEncryption::DecryptInPlace(dataFile, EncryptionKeys::DataFileKey()));
        FileEncryption::StopBeforeReplaceForTesting(false);
        const QString leftover = dataFile + QStringLiteral(".converting");
        // The leftover's bytes are read before the data file is touched, so they can be compared
        // at the end.
        const QByteArray copy = [&] {
            QFile file(leftover);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QFile file(dataFile);
        if (contents.isNull()) {
            QVERIFY(file.remove());
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
            file.close();
        }

        // The data file cannot be opened, so the unencrypted leftover is reported and kept.
        QVERIFY(!app->SetmDataFile(dataFile));
        QCOMPARE(m_Env->warnings.size(), 1);
        QVERIFY(m_Env->warnings.first().contains(QDir::toNativeSeparators(leftover)));
        QVERIFY(m_Env->warnings.first().contains(QStringLiteral("is not encrypted")));
        // The data file is left as it was: no schema made in an empty one.
        if (contents.isNull()) {
            QVERIFY(!file.exists());
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), contents);
            file.close();
        }
        QFile kept(leftover);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), copy);
        // Removes both files, so a later test or row does not find this leftover.
        QFile::remove(leftover);
        QFile::remove(dataFile);
    }

    void movedAsideOriginalIsReportedAndNothingCreated()
    {
        // A data file moved aside by an earlier version and never put back:
        // reported, and no empty file created in its place.
        const QString dataFile = m_Home.filePath(QStringLiteral("aside.kdf"));
        App* app = newApp();
        QVERIFY(app->SetmDataFile(dataFile));
        app->CloseDataSource();
        // The ".original" name stands for a file an earlier version moved aside.
        QVERIFY(QFile::rename(dataFile, dataFile + QStringLiteral(".original")));
        // Opening is refused, and no empty file is created under the data file's name.
        QVERIFY(!app->SetmDataFile(dataFile));
        QVERIFY(!QFile::exists(dataFile));
        QCOMPARE(m_Env->warnings.size(), 1);
        // The warning tells the user to give the file its base name again.
        QVERIFY(m_Env->warnings.first().contains(QStringLiteral("rename it to aside.kdf")));
    }

    void notAnOrdinaryFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("link to nothing") << QStringLiteral("dangling");
    }

    void notAnOrdinaryFileIsRefused()
    {
        QFETCH(QString, kind);
        const QString path = m_Home.filePath(kind + QStringLiteral(".kdf"));
        const QByteArray name = QFile::encodeName(path);
        const QString nowhere = m_Home.filePath(QStringLiteral("nowhere.kdf"));
        // Builds the kind of path under test: a link to a device, a named pipe with mode 0600, a
        // folder, or a link to a file that does not exist.
        if (kind == QLatin1String("zero"))
            QVERIFY(::symlink("/dev/zero", name.constData()) == 0);
        else if (kind == QLatin1String("pipe"))
            QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(::symlink(QFile::encodeName(nowhere).constData(), name.constData()) == 0);

        // Chosen with File > Open: one message that says why.
        App* app = newApp();
        m_Env->openFileNames.enqueue(path);
        // The path is chosen with File > Open; no data file opens, and one warning explains why.
        app->DataFileSelect();
        QVERIFY(!app->openDataSource());
        QCOMPARE(m_Env->warnings,
                 QStringList{QStringLiteral("%1 cannot be used as the data file: it is not an ordinary file "
                                            "(it is a folder, a device, a pipe or a link to one).")
                                 .arg(QDir::toNativeSeparators(path))});
        // Refusing a dangling link must not create the file it points to.
        QVERIFY(!QFile::exists(nowhere));
        if (kind == QLatin1String("folder"))
            QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // Cleanup for every kind: remove handles files, links and pipes, and rmdir handles the
        // folder; each call does nothing for the other kinds.
        QFile::remove(path);
        QDir().rmdir(path);
    }

    void readOnlyDataFileIsRefused()
    {
        const QString dataFile = m_Home.filePath(QStringLiteral("readonly.kdf"));
        App* app = newApp();
        QVERIFY(app->SetmDataFile(dataFile));
        InvoiceFixtures::addCampaign(200801, 1, QDate(2007, 12, 20), QDate(2008, 1, 5));
        app->CloseDataSource();
        // Mode 0400: read-only for the owner.
        QVERIFY(QFile::setPermissions(dataFile, QFile::ReadOwner | QFile::ReadUser));
        QFile file(dataFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        // Handed over by the desktop: the one message, then the choice of another file.
        m_Env->openFileNames.enqueue(QString());
        app->OpenDocument(dataFile);
        QVERIFY(!app->openDataSource());
        QCOMPARE(m_Env->warnings,
                 QStringList{QStringLiteral("The data file %1 is read-only: changes to it could not be saved, "
                                            "so it has not been opened. Make the file and its folder writable, "
                                            "or open a copy of it.")
                                 .arg(QDir::toNativeSeparators(dataFile))});
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(dataFile).constData(), &info) == 0);
        // Opening must not change the mode either; it stays 0400.
        QCOMPARE(int(info.st_mode & 07777), 0400);
        // Made writable again so that the test home can delete it.
        QFile::setPermissions(dataFile, QFile::ReadOwner | QFile::WriteOwner);
    }

    void windowTitlesNameTheDataFile()
    {
        App* app = newApp();
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("Titles.kdf"))));
        app->ShowCampaignList();
        wCampaignList* list = app->m_CampaignList;
        QVERIFY(list->windowHandle());
        // The platform window title is the widget's title followed by an em dash and the file
        // name, while the widget's own title never contains the file name.
        QCOMPARE(list->windowHandle()->title(), list->windowTitle() + QStringLiteral(" \u2014 Titles.kdf"));
        QVERIFY(!list->windowTitle().contains(QStringLiteral("Titles.kdf")));
        // Switching files updates the title of a window that is already open.
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("Other Titles.kdf"))));
        QCOMPARE(list->windowHandle()->title(), list->windowTitle() + QStringLiteral(" \u2014 Other Titles.kdf"));
    }

    void helpLinksWithoutABrowserShowTheAddress()
    {
        App* app = newApp();
        // With this flag off, the environment reports that opening a URL failed.
        m_Env->urlsOpen = false;
        app->_HelpWebSupport_Action();
        app->_HelpEmailSupport_Action();
        // One warning per command, each showing the address the user could not be sent to: the
        // first the support web address from the preferences, the second the support mail address.
        QCOMPARE(m_Env->warnings.size(), 2);
        QVERIFY(m_Env->warnings.at(0).contains(HelpCommands::SupportWebAddress(App::Prefs()).toString()));
        QVERIFY(m_Env->warnings.at(1).contains(QStringLiteral("support@kovoaccounts.com.au")));
    }

    void olderSchemaIsUpgradedOnOpen()
    {
        const QString path = m_Home.filePath(QStringLiteral("version5.kdf"));
        {
            // The fixture script builds a version-5 file; the block closes the source after the
            // commit.
            QFile script(QStringLiteral(KOVO_TEST_FIXTURES "/schema5.sql"));
            QVERIFY(script.open(QIODevice::ReadOnly));
            ZRDataSource source(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), path);
            source.SQLExecute(QString::fromUtf8(script.readAll()));
            QVERIFY2(!source.Error(), qPrintable(source.ErrorMessage()));
            source.Commit();
        }
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), path);
        app->Open();
        // Open upgrades the file to schema version 7, and the commissions table then holds six
        // rows, with no message shown.
        QCOMPARE(value(QStringLiteral("select data from options where opt='schemav'")), QStringLiteral("7"));
        QCOMPARE(value(QStringLiteral("select count(*) from commissions")), QStringLiteral("6"));
        QCOMPARE(m_Env->messages, QStringList());
    }

    void startWindow_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("window");
        const QString campaigns = QStringLiteral("wCampaignList");
        const QString invoices = QStringLiteral("wInvoices");
        QTest::newRow("Campaigns") << "Campaigns" << campaigns;
        QTest::newRow("lower case") << "campaigns" << campaigns;
        QTest::newRow("upper case") << "CAMPAIGNS" << campaigns;
        QTest::newRow("Invoices") << "Invoices" << invoices;
        // Matching ignores case. Products, an empty value and any other unknown value fall back to
        // the invoice list.
        QTest::newRow("Products opens the invoice list") << "Products" << invoices;
        QTest::newRow("empty opens the invoice list") << "" << invoices;
        QTest::newRow("Customers") << "Customers" << QStringLiteral("wCustomer");
        QTest::newRow("Letterbox Drops") << "letterbox drops" << QStringLiteral("wMailDropTracker");
    }

    void startWindow()
    {
        QFETCH(QString, choice);
        QFETCH(QString, window);
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow), choice);
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath),
                             m_Home.filePath(QStringLiteral("start.kdf")));
        app->Open();
        QStringList shown;
        // Exactly one visible top-level DocumentWindow may appear, identified by its object name.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && qobject_cast<DocumentWindow*>(widget))
                shown << widget->objectName();
        }
        QCOMPARE(shown, QStringList{window});
    }

    void optionKeyOpensFileOptionsFirst_data()
    {
        QTest::addColumn<bool>("optionKey");
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<bool>("shown");
        QTest::newRow("plain start") << false << false << false;
        QTest::newRow("Option key held") << true << false << true;
        QTest::newRow("--file-options") << false << true << true;
    }

    void optionKeyOpensFileOptionsFirst()
    {
        QFETCH(bool, optionKey);
        QFETCH(bool, commandLine);
        QFETCH(bool, shown);
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath),
                             m_Home.filePath(QStringLiteral("options.kdf")));
        app->setFileOptionsAtStart(commandLine);
        m_Env->optionKey = optionKey;
        bool dataFileOpenWhileShown = true;
        bool isFileOptions = false;
        QString title;
        // Answers the first modal dialog by recording it and rejecting it. The handler is used up
        // once it runs, so an empty queue shows that a dialog appeared.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            title = dialog->windowTitle();
            isFileOptions = qobject_cast<wFileEncOptions*>(dialog) != nullptr;
            dataFileOpenWhileShown = App::instance()->openDataSource() != nullptr;
            return int(QDialog::Rejected);
        };
        app->Open();
        QCOMPARE(m_Env->modalHandlers.isEmpty(), shown);
        if (shown) {
            QVERIFY(isFileOptions);
            QCOMPARE(title, QStringLiteral("File Options"));
            // The File Options dialog comes before the data file is opened.
            QVERIFY(!dataFileOpenWhileShown);
        }
        // Rejecting the dialog still lets the data file open.
        QVERIFY(app->openDataSource());
    }

    void commandLine()
    {
        // The program name comes first. The flag is recognised, and the remaining arguments become
        // files in their given order, keeping any spaces in them.
        const Startup::Options options = Startup::Parse(
            {QStringLiteral("kovo-accounts"), QStringLiteral("--file-options"), QStringLiteral("a.kdf"),
             QStringLiteral("b b.kdc")});
        QVERIFY(options.fileOptions);
        QCOMPARE(options.files, (QStringList{QStringLiteral("a.kdf"), QStringLiteral("b b.kdc")}));
        QVERIFY(!Startup::Parse({QStringLiteral("kovo-accounts")}).fileOptions);
    }

    void backupFileName()
    {
        // The date is zero-padded as year-month-day, so 7 March 2008 gives "2008-03-07".
        QCOMPARE(BackupFileName(QDate(2008, 3, 7)), QStringLiteral("KovoAccBackup-2008-03-07.kdf"));
        QCOMPARE(BackupFileName(QDate(2010, 11, 25)), QStringLiteral("KovoAccBackup-2010-11-25.kdf"));
    }

    void backupCopyOpensWithTheDataFileKey()
    {
        App* app = newApp();
        const QString dataFile = m_Home.filePath(QStringLiteral("live.kdf"));
        QVERIFY(app->SetmDataFile(dataFile));
        InvoiceFixtures::addCampaign(200803, 2, QDate(2008, 1, 20), QDate(2008, 2, 5));

        const QString backup = m_Home.filePath(QStringLiteral("backup-copy.kdf"));
        m_Env->saveFileNames << backup;
        app->DataFileBackup();
        // The proposed name is today's backup name in the test home, which is also the data file's
        // folder.
        QCOMPARE(m_Env->proposedSaveNames,
                 QStringList{m_Home.filePath(BackupFileName(QDate::currentDate()))});
        // Said where the copy went.
        QCOMPARE(m_Env->messages, QStringList{QStringLiteral("The backup copy was saved as %1.")
                                                  .arg(QDir::toNativeSeparators(backup))});
        QCOMPARE(m_Env->warnings, QStringList());
        m_Env->messages.clear();
        // The copy is encrypted and opens with the data-file key.
        QVERIFY(isEncryptedDatabase(backup));
        {
            ZRDataSource copy(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), backup);
            RecordSet rs = copy.SQLSelect(QStringLiteral("select id,ordernumber from campaigns"));
            QVERIFY(rs && !rs.atEnd());
            QCOMPARE(rs.integer(0), 200803);
        }
        // The data file stays open and usable after the copy.
        InvoiceFixtures::addCampaign(200804, 1, QDate(2008, 2, 10), QDate(2008, 2, 25));
        QCOMPARE(value(QStringLiteral("select count(*) from campaigns")), QStringLiteral("2"));

        // Cancelled: nothing written. Onto the data file itself: not a backup.
        app->DataFileBackup();
        QCOMPARE(m_Env->messages, QStringList());
        m_Env->saveFileNames << dataFile;
        // Choosing the data file itself gives one warning and leaves its contents intact.
        app->DataFileBackup();
        QCOMPARE(m_Env->messages.size(), 1);
        QCOMPARE(m_Env->warnings, m_Env->messages);
        QCOMPARE(value(QStringLiteral("select count(*) from campaigns")), QStringLiteral("2"));
    }

    void backupWithoutDataFileDoesNothing()
    {
        App* app = newApp();
        // With no data file open, no save dialog is offered.
        app->DataFileBackup();
        QVERIFY(m_Env->proposedSaveNames.isEmpty());
        QVERIFY(!app->openDataSource());
    }

    void newDataFile()
    {
        App* app = newApp();
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("old.kdf"))));
        InvoiceFixtures::addCampaign(200801, 1, QDate(2007, 12, 20), QDate(2008, 1, 5));

        // A name without extension gets the data-file extension.
        m_Env->saveFileNames << m_Home.filePath(QStringLiteral("fresh"));
        app->DataFileNew();
        QCOMPARE(app->openDataSource()->DatabaseName(), m_Home.filePath(QStringLiteral("fresh.kdf")));
        QCOMPARE(value(QStringLiteral("select count(*) from campaigns")), QStringLiteral("0"));
        QCOMPARE(pref(kovoAccPrefs::kDataFilePath), m_Home.filePath(QStringLiteral("fresh.kdf")));

        // Choosing an existing data file opens it with its contents.
        m_Env->saveFileNames << m_Home.filePath(QStringLiteral("old.kdf"));
        app->DataFileNew();
        QCOMPARE(value(QStringLiteral("select count(*) from campaigns")), QStringLiteral("1"));

        // A file that is not a data file is left alone and reported.
        const QString letter = writeTextFile(m_Home.filePath(QStringLiteral("letter.kdf")), "Dear Sir,\n");
        // A file that is not a data file is reported, left unchanged, and leaves no data file
        // open.
        m_Env->saveFileNames << letter;
        app->DataFileNew();
        QCOMPARE(m_Env->messages, QStringList{QStringLiteral("There was a problem creating a new data file.")});
        QVERIFY(!app->openDataSource());
        QFile check(letter);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("Dear Sir,\n"));

        // Cancelled: nothing changes.
        app->DataFileNew();
        QCOMPARE(m_Env->messages.size(), 1);
    }

    void selectDataFileRefreshesTheWindows()
    {
        App* app = newApp();
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("first.kdf"))));
        app->ShowCampaignList();
        app->ShowManual();
        // A probe window that holds no data. The QPointer below shows whether the file switch
        // destroyed it.
        auto* report = new DocumentWindow(QStringLiteral("wProbeReport"));
        report->show();
        QPointer<DocumentWindow> reportAlive(report);

        const QString second = m_Home.filePath(QStringLiteral("second.kdf"));
        {
            // The scoped source makes second a real data file before the App opens it.
            ZRDataSource source(ZRDataSource::FileSource, EncryptionKeys::DataFileKey(), second);
        }
        QVERIFY(app->SetmDataFile(second));
        InvoiceFixtures::addCampaign(200805, 1, QDate(2008, 3, 1), QDate(2008, 3, 20));
        app->CloseDataSource();

        m_Env->openFileNames << second;
        app->DataFileSelect();
        // Flushes deferred deletions so that windows closed during the switch are really
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The campaign list is rebuilt from the second file's single campaign, the manual viewer
        // survives, and the probe window is gone.
        QVERIFY(app->m_CampaignList);
        QCOMPARE(app->m_CampaignList->findChild<QTreeWidget*>(QStringLiteral("lbCampaign"))->topLevelItemCount(), 1);
        QVERIFY(app->m_ManualWindow);
        QVERIFY(!reportAlive);
        QCOMPARE(m_Env->messages, QStringList());

        // A file that does not open: reported, and no data file stays open.
        m_Env->openFileNames << writeTextFile(m_Home.filePath(QStringLiteral("notes.kdf")), "notes");
        app->DataFileSelect();
        QCOMPARE(m_Env->messages, QStringList{QStringLiteral("There was a problem opening the data file")});
        QVERIFY(!app->openDataSource());
        // Opening never creates a file.
        m_Env->openFileNames << m_Home.filePath(QStringLiteral("no-such.kdf"));
        app->DataFileSelect();
        QCOMPARE(m_Env->messages.size(), 2);
        QVERIFY(!QFile::exists(m_Home.filePath(QStringLiteral("no-such.kdf"))));
    }

    // The data source a window was given is never closed under it: the window
    // closes first, or the other file is not opened while it stays.
    void windowsHoldingTheDataCloseBeforeIt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "open";
        QTest::newRow("new") << "new";
        QTest::newRow("quit") << "quit";
    }

    void windowsHoldingTheDataCloseBeforeIt()
    {
        QFETCH(QString, command);
        App* app = newApp();
        const QString first = m_Home.filePath(QStringLiteral("held-first-%1.kdf").arg(command));
        const QString second = m_Home.filePath(QStringLiteral("held-second-%1.kdf").arg(command));
        // Both files are created, and the first is left open.
        QVERIFY(app->SetmDataFile(second));
        QVERIFY(app->SetmDataFile(first));
        InvoiceFixtures::addCampaign(200805, 1, QDate(2008, 3, 1), QDate(2008, 3, 20));
        auto* window = new DataWindow(*app->openDataSource());
        // The window is not deleted on close, so its fields can still be read afterwards; the
        // unique_ptr deletes it when the test ends.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<DataWindow> owner(window);
        window->show();

        if (command == QLatin1String("open")) {
            m_Env->openFileNames << second;
            app->DataFileSelect();
        } else if (command == QLatin1String("new")) {
            m_Env->saveFileNames << m_Home.filePath(QStringLiteral("held-new-%1.kdf").arg(command));
            app->DataFileNew();
        } else {
            app->Close();
        }
        // For each of open, new and quit, the window closed while the first file was still the
        // App's source and could still read one campaign.
        QVERIFY(!window->isVisible());
        QVERIFY(window->closedOnItsOwnSource);
        QCOMPARE(window->campaignsAtClose, QStringLiteral("1"));
    }

    void windowKeepingItsWorkKeepsTheDataFileOpen()
    {
        App* app = newApp();
        const QString first = m_Home.filePath(QStringLiteral("kept-first.kdf"));
        const QString second = m_Home.filePath(QStringLiteral("kept-second.kdf"));
        QVERIFY(app->SetmDataFile(second));
        QVERIFY(app->SetmDataFile(first));
        ZRDataSource* source = app->openDataSource();
        auto* window = new DataWindow(*source);
        // The window refuses to close, standing for work the user keeps.
        window->keepsUnsavedWork = true;
        window->show();

        m_Env->openFileNames << second;
        // The switch does not happen: the same source stays open, no message is shown, and the
        // window stays.
        app->DataFileSelect();
        QVERIFY(window->isVisible());
        QCOMPARE(app->openDataSource(), source);
        QCOMPARE(QFileInfo(source->DatabaseName()).fileName(), QStringLiteral("kept-first.kdf"));
        QCOMPARE(m_Env->messages, QStringList());

        // Once the window lets go, the same command switches to the second file.
        window->keepsUnsavedWork = false;
        m_Env->openFileNames << second;
        app->DataFileSelect();
        QCOMPARE(QFileInfo(app->openDataSource()->DatabaseName()).fileName(),
                 QStringLiteral("kept-second.kdf"));
    }

    void documentsAreDispatchedByKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("imported");
        QTest::newRow("campaign exchange") << "calendar.kdc" << "campaigns";
        // The kind is chosen by extension regardless of case ("KDB" works); .csv and .txt both
        // mean postcodes, and anything else is not imported.
        QTest::newRow("brochure exchange") << "Brochure.KDB" << "products";
        QTest::newRow("postcodes csv") << "pc-full.csv" << "postcodes";
        QTest::newRow("postcodes txt") << "pc-full.txt" << "postcodes";
        QTest::newRow("anything else") << "letter.doc" << "";
        QTest::newRow("no extension") << "README" << "";
    }

    void documentsAreDispatchedByKind()
    {
        QFETCH(QString, file);
        QFETCH(QString, imported);
        auto* app = newApp<ImportingApp>();
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("documents.kdf"))));
        const QString path = m_Home.filePath(file);
        app->OpenDocument(path);
        if (imported.isEmpty())
            QCOMPARE(app->imported, QStringList());
        else
            QCOMPARE(app->imported, QStringList{imported + QLatin1Char(':') + path});
        // Importing a document leaves the open data file in place.
        QCOMPARE(app->openDataSource()->DatabaseName(), m_Home.filePath(QStringLiteral("documents.kdf")));
        QCOMPARE(m_Env->messages, QStringList());
    }

    void documentOfAnotherKindIsIgnored()
    {
        App* app = newApp();
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("plain.kdf"))));
        // A document of an unknown kind is ignored without any message or dialog.
        app->OpenDocument(m_Home.filePath(QStringLiteral("brochure.pdf")));
        QCOMPARE(m_Env->messages, QStringList());
        QCOMPARE(m_Env->unexpected, QStringList());
        QVERIFY(app->openDataSource());
    }

    void dataFileDocument()
    {
        App* app = newApp();
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("current.kdf"))));
        const QString other = m_Home.filePath(QStringLiteral("Other Business.kdf"));
        // A name that is not there is created only when the user says so.
        m_Env->yesNoAnswers << false;
        app->OpenDocument(other);
        QVERIFY(!QFile::exists(other));
        QCOMPARE(app->openDataSource()->DatabaseName(), m_Home.filePath(QStringLiteral("current.kdf")));
        m_Env->yesNoAnswers << true;
        app->OpenDocument(other);
        // Both attempts asked the question; after "yes" the file is created, opened and
        // remembered.
        QCOMPARE(m_Env->questions.size(), 2);
        QCOMPARE(app->openDataSource()->DatabaseName(), other);
        QCOMPARE(pref(kovoAccPrefs::kDataFilePath), other);

        // One that does not open is named, then the user may pick another.
        const QString broken = writeTextFile(m_Home.filePath(QStringLiteral("broken.kdf")), "not a database");
        app->OpenDocument(broken);
        // A file that does not open is reported by its base name, then an open dialog is offered;
        // that dialog is unscripted and so recorded as unexpected.
        QCOMPARE(m_Env->messages, QStringList{QStringLiteral("unable to open file broken.kdf")});
        QCOMPARE(m_Env->unexpected, QStringList{QStringLiteral("openFileName: Open Data File")});
    }

    void quittingWithoutDataFileOpensNothing()
    {
        App* app = newApp();
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath),
                             m_Home.filePath(QStringLiteral("gone-folder/KovoAccData.kdf")));
        app->Open(); // every dialog cancelled
        QVERIFY(!app->openDataSource());
        // Counts every prompt so far, so the check after Close shows that it added none.
        const int prompts = m_Env->unexpected.size() + m_Env->messages.size();
        const QStringList files = QDir(m_Home.path()).entryList(QDir::Files);

        // Quitting with no data file open must not prompt, must not create any file and must not
        // leave a campaign list behind.
        app->Close();
        QCOMPARE(m_Env->unexpected.size() + m_Env->messages.size(), prompts);
        QVERIFY(!app->openDataSource());
        QVERIFY(!app->m_CampaignList);
        QCOMPARE(QDir(m_Home.path()).entryList(QDir::Files), files);
        QVERIFY(!QFile::exists(documentsFile()));
    }

    void unhandledExceptionIsShown()
    {
        newApp();
        // Both exception types are handled, each shown as a warning with its own message text.
        QVERIFY(App::UnhandledException(KovoRuntimeError(QStringLiteral("The printer is on fire."))));
        QVERIFY(App::UnhandledException(std::runtime_error("plain failure")));
        QCOMPARE(m_Env->messages,
                 (QStringList{QStringLiteral("The printer is on fire."), QStringLiteral("plain failure")}));
        QCOMPARE(m_Env->warnings, m_Env->messages);
    }
};

// Runs the private slots in order, calling init before and cleanup after each one.
QTEST_MAIN(AppTest)
#include "tst_app.moc"
