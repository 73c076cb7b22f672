// Automatic backups: the rotation over a long run of days, a backup that is
// checked, owner-only and holds the data, restore and its refusals, a full
// disk, the second folder, a failure told once, and the restore window driven
// by keys.

#include "app/App.h"
#include "backups/AutoBackup.h"
#include "backups/BackupCheck.h"
#include "backups/BackupFolder.h"
#include "backups/BackupRotation.h"
#include "backups/Backups.h"
#include "backups/ccBackupSettings.h"
#include "backups/wRestoreBackup.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "support/FullDisk.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The user, group and other bits of a mode.
constexpr int kModeBits = 0x0777;
// QFile::permissions also reports the Owner flags, and masking with kModeBits drops them, so a
// file passes only with user read and write set and no group or other flag.
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadUser | QFile::WriteUser;
// A folder also needs the user execute flag, without which its files cannot be reached. Group and
// other flags must again be clear after the mask.
constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// This path is used only to build the names the rotation looks for; no file is ever created at it.
const QString kDataFile = QStringLiteral("/accounts/Accounts.kdf");

QByteArray key()
{
    return EncryptionKeys::DataFileKey();
}

// All inserts run in one transaction. A failing QVERIFY in this helper records the failure and
// returns from the helper only, so the calling test goes on.
void addCustomers(ZRDataSource& source, int count)
{
    QStringList statements;
    for (int n = 0; n < count; ++n)
        statements << QStringLiteral("insert into customers (name, suburb) values ('Customer %1', 'Echunga')").arg(n);
    QVERIFY(source.ExecuteInTransaction(statements));
}

// Each invoice belongs to customer 1, and its orderdate is stored as the text given. BackupCheck
// later reads the last invoice date from these.
void addInvoice(ZRDataSource& source, const QString& orderDate)
{
    QVERIFY(source.ExecuteInTransaction(
        {QStringLiteral("insert into invoices (custid, orderdate) values (1, '%1')").arg(orderDate)}));
}

// Returns -1 when the query fails or yields no row, so a file that cannot be read is told apart
// from an empty customers table.
qint64 customerCount(ZRDataSource& source)
{
    RecordSet rs = source.SQLSelect(QStringLiteral("select count(*) from customers"));
    return rs && rs.recordCount() > 0 ? rs.integer(0) : -1;
}

// Returns an empty array when the file cannot be opened. Comparing two hashes shows that a failed
// backup left the data file's bytes as they were.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// An empty file with a backup's name, as the rotation only reads names.
void placeBackup(const QString& folder, const QDateTime& made)
{
    // The name comes from BackupFolder::fileName, so the rotation counts this empty file as one of
    // kDataFile's backups.
    QFile file(QDir(folder).filePath(BackupFolder::fileName(kDataFile, made)));
    // Opening for writing creates the empty file, and the destructor closes it.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// This takes any name, for files the rotation must leave alone, or for a plain file that blocks a
// folder path from being created.
void placeFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList namesIn(const QString& folder)
{
    // Only plain files are listed, sorted by name, so the result compares directly with a sorted
    // list of expected names.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

BackupSettings counts(int daily, int weekly, int monthly)
{
    // Only the three counts are set, and the folders keep their defaults.
    BackupSettings settings;
    settings.daily = daily;
    settings.weekly = weekly;
    settings.monthly = monthly;
    return settings;
}

// Overwrites a run of bytes in the middle of a file.
void damage(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Writing at half the size leaves the start of a large file intact, so the file still opens,
    // and the damage shows only when the check reads every page.
    QVERIFY(file.seek(file.size() / 2));
    QVERIFY(file.write(QByteArray(2048, '\x5a')) == 2048);
}

// Backups made at this time carry "2026-03-07 09-15" in their name, as
// aBackupIsCheckedOwnerOnlyAndHoldsTheData expects.
const QDateTime kMorning(QDate(2026, 3, 7), QTime(9, 15));

// Answers the real modal windows in turn, each with the next key, posted to
// its focused widget as the user's key press would arrive: posted rather than
// sent, so that a question opened by that very key is answered in its turn
// too. A window still open a while after its key gave up: it is closed from
// outside and noted, so the test fails instead of hanging.
class ModalKeys : public QObject
{
public:
    // The timer fires only while an event loop runs, such as the exec of the modal window under
    // test, so every answer is given from inside that exec.
    explicit ModalKeys(const QList<Qt::Key>& keys) : m_Keys(keys)
    {
        connect(&m_Timer, &QTimer::timeout, this, &ModalKeys::poll);
        m_Timer.start(50);
    }

    // Each entry is the QMessageBox text, or else the window title, in the order the windows were
    // answered.
    QStringList texts; // each answered window's message or title
    // These are the titles of windows that stayed open ten seconds after their key and were closed
    // from here.
    QStringList unanswered;
    // This is true once every key has been sent, whether or not the last window has closed yet.
    bool done() const { return m_Next >= m_Keys.size(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The window already answered is still up: wait for it, and after 10 s close it so the
        // exec returns and the test can report it.
        if (modal == m_Answered) {
            if (m_Waited.elapsed() > 10000) {
                unanswered << modal->windowTitle();
                modal->close();
            }
            return;
        }
        // A modal window that appears after the keys run out is not touched here.
        if (done())
            return;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        texts << (box ? box->text() : modal->windowTitle());
        // The focused widget is where a real key press lands; for example, Return there triggers
        // the dialog's default button.
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        // m_Next advances here, so each window gets the next key exactly once.
        const Qt::Key key = m_Keys.at(m_Next++);
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        // m_Answered is a QPointer, so it turns null when the window is deleted; a later window at
        // a reused address is then not mistaken for the answered one.
        m_Answered = modal;
        m_Waited.start();
    }

    QList<Qt::Key> m_Keys;
    int m_Next = 0;
    QTimer m_Timer;
    QPointer<QWidget> m_Answered;
    QElapsedTimer m_Waited;
};

} // namespace

// The rotation tests work in a QTemporaryDir; the others build a TestHome and, mostly, a test App
// with an open data file, so no data passes between slots.
class BackupsTest : public QObject
{
    Q_OBJECT

private slots:
    // Two backups a day, at 09:00 and 17:30, for 400 days from 2025-01-01, end on day 399 =
    // 2026-02-04. The rotation runs after each one with default settings, so it must hold up when
    // applied step by step.
    void rotationOverFourHundredDays()
    {
        QTemporaryDir folder;
        // Files that are not this data file's automatic backups stay.
        placeFile(folder.filePath(QStringLiteral("KovoAccBackup-2025-01-01.kdf")));
        placeFile(folder.filePath(QStringLiteral("Other 2025-01-01 09-00.kdfbak")));
        const QDate first(2025, 1, 1);
        for (int day = 0; day < 400; ++day) {
            placeBackup(folder.path(), QDateTime(first.addDays(day), QTime(9, 0)));
            BackupRotation::apply(folder.path(), kDataFile, BackupSettings());
            placeBackup(folder.path(), QDateTime(first.addDays(day), QTime(17, 30)));
            BackupRotation::apply(folder.path(), kDataFile, BackupSettings());
        }
        // Neither name is a backup name for kDataFile, so both stay.
        QStringList expected{QStringLiteral("KovoAccBackup-2025-01-01.kdf"),
                             QStringLiteral("Other 2025-01-01 09-00.kdfbak")};
        // The last of each of 12 months, each of 4 weeks (Monday to Sunday)
        // and each of 7 days, up to Wednesday 4 February 2026.
        for (const char* day : {"2025-03-31", "2025-04-30", "2025-05-31", "2025-06-30", "2025-07-31",
                                "2025-08-31", "2025-09-30", "2025-10-31", "2025-11-30", "2025-12-31",
                                "2026-01-18", "2026-01-25", "2026-01-29", "2026-01-30", "2026-01-31",
                                "2026-02-01", "2026-02-02", "2026-02-03", "2026-02-04"}) {
            // Only the 17:30 backup of each day stays. With defaults of 7 days, 4 weeks and 12
            // months, that is 29 Jan to 4 Feb, then Sundays 18 and 25 Jan, and month ends back to
            // March 2025, where 1 Feb and 4 Feb serve as both day and week or month.
            expected << BackupFolder::fileName(
                kDataFile, QDateTime(QDate::fromString(QString::fromLatin1(day), Qt::ISODate), QTime(17, 30)));
        }
        // Sorted to match the name order of namesIn.
        expected.sort();
        QCOMPARE(namesIn(folder.path()), expected);
    }

    // Backups from 1 January to 1 March 2025 are kept. 1 March is a Saturday, so the three weeks
    // end on it, on Sunday 23 and on Sunday 16 February. With twelve months asked but only three
    // present, each month's last day stays. In "together", the kinds overlap: the days give 1
    // March and 28 February, the weeks give 1 March and 23 February, the months give 1 March and
    // 28 February, so three files remain.
    void rotationCounts_data()
    {
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("monthly");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("none: the newest stays") << 0 << 0 << 0 << QStringList{"2025-03-01"};
        QTest::newRow("days") << 3 << 0 << 0 << QStringList{"2025-02-27", "2025-02-28", "2025-03-01"};
        QTest::newRow("weeks") << 0 << 3 << 0 << QStringList{"2025-02-16", "2025-02-23", "2025-03-01"};
        QTest::newRow("months") << 0 << 0 << 12 << QStringList{"2025-01-31", "2025-02-28", "2025-03-01"};
        QTest::newRow("together") << 2 << 2 << 2
                                  << QStringList{"2025-02-23", "2025-02-28", "2025-03-01"};
    }

    void rotationCounts()
    {
        QFETCH(int, daily);
        QFETCH(int, weekly);
        QFETCH(int, monthly);
        QFETCH(QStringList, kept);
        QTemporaryDir folder;
        // There are 60 noon backups, one per day, with 31 in January, 28 in February and 1 in
        // March.
        for (QDate day(2025, 1, 1); day <= QDate(2025, 3, 1); day = day.addDays(1))
            placeBackup(folder.path(), QDateTime(day, QTime(12, 0)));
        BackupRotation::apply(folder.path(), kDataFile, counts(daily, weekly, monthly));
        QStringList expected;
        for (const QString& day : std::as_const(kept))
            expected << BackupFolder::fileName(kDataFile, QDateTime(QDate::fromString(day, Qt::ISODate), QTime(12, 0)));
        QCOMPARE(namesIn(folder.path()), expected);
    }

    void aBackupIsCheckedOwnerOnlyAndHoldsTheData()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        ZRDataSource& source = *App::DataSource();
        addCustomers(source, 3);
        addInvoice(source, QStringLiteral("2026-02-11 10:30:00"));
        addInvoice(source, QStringLiteral("2026-03-02 16:05:00"));

        // The backup is made while the data file is open for the app, at kMorning.
        const BackupOutcome outcome = MakeBackup(source, key(), BackupSettings(), kMorning);
        QVERIFY2(outcome.made, qPrintable(outcome.failure));
        QCOMPARE(outcome.failure, QString());
        const QString folder = home.filePath(QStringLiteral("Kovo Accounts/Backups"));
        // The name is the data file's base name plus the time from kMorning, in the Backups folder
        // under "Kovo Accounts" in the home.
        QCOMPARE(outcome.file, QDir(folder).filePath(QStringLiteral("Accounts 2026-03-07 09-15.kdfbak")));
        QCOMPARE(namesIn(folder), QStringList{QStringLiteral("Accounts 2026-03-07 09-15.kdfbak")});
        QCOMPARE(QFile::permissions(outcome.file) & kModeBits, kOwnerOnlyFile);
        QCOMPARE(QFile::permissions(folder) & kModeBits, kOwnerOnlyFolder);
        // The parent folder, created for the backups, is also owner-only.
        QCOMPARE(QFile::permissions(home.filePath(QStringLiteral("Kovo Accounts"))) & kModeBits, kOwnerOnlyFolder);

        const BackupCheck::Contents contents = BackupCheck::ReadContents(outcome.file, key());
        QVERIFY(contents.read);
        QCOMPARE(contents.customers, 3);
        QCOMPARE(contents.invoices, 2);
        // The last invoice is the date of the later orderdate inserted, without its time.
        QCOMPARE(contents.lastInvoice, QDate(2026, 3, 2));
        // The data file is open again for the program.
        QCOMPARE(customerCount(source), 3);
    }

    void restoreRoundTrip()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        const QString dataFile = App::DataSource()->DatabaseName();
        addCustomers(*App::DataSource(), 3);
        const BackupOutcome backup = MakeBackup(*App::DataSource(), key(), BackupSettings(), kMorning);
        QVERIFY(backup.made);
        addCustomers(*App::DataSource(), 2);

        // The order matters: prepare runs with the data source still open and keeps a safety
        // backup. The app then closes the data file, commit replaces it, and SetmDataFile opens it
        // again.
        BackupRestore restore(backup.file, dataFile, key());
        QVERIFY2(restore.prepare(*App::DataSource(), BackupSettings(), kMorning.addSecs(3600)),
                 qPrintable(restore.failure()));
        // The file as it was before the restore is kept first.
        QCOMPARE(BackupCheck::ReadContents(restore.safetyBackup(), key()).customers, 5);
        app->CloseDataSource();
        QVERIFY(restore.commit());
        QVERIFY(app->SetmDataFile(dataFile));
        // The reopened file has the three customers of the backup, not the five from before the
        // restore.
        QCOMPARE(customerCount(*App::DataSource()), 3);
        // Once committed, no staged copy stays beside the data file.
        QVERIFY(!QFile::exists(BackupRestore::stagedName(dataFile)));
        QCOMPARE(QFile::permissions(dataFile) & kModeBits, kOwnerOnlyFile);
    }

    void aBackupOfAnOlderVersionIsUpgradedOnOpen()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        const QString dataFile = App::DataSource()->DatabaseName();
        const QString older = home.filePath(QStringLiteral("older.kdfbak"));
        {
            // The fixture script builds an older-schema file. The inner scope ends the source's
            // life, so the file is committed and closed before the restore reads it.
            QFile script(QStringLiteral(KOVO_TEST_FIXTURES "/schema5.sql"));
            QVERIFY(script.open(QIODevice::ReadOnly));
            ZRDataSource source(ZRDataSource::FileSource, key(), older);
            source.SQLExecute(QString::fromUtf8(script.readAll()));
            QVERIFY2(!source.Error(), qPrintable(source.ErrorMessage()));
            source.Commit();
        }
        BackupRestore restore(older, dataFile, key());
        QVERIFY2(restore.prepare(*App::DataSource(), BackupSettings(), kMorning), qPrintable(restore.failure()));
        app->CloseDataSource();
        QVERIFY(restore.commit());
        QVERIFY(app->SetmDataFile(dataFile));
        RecordSet version = App::DataSource()->SQLSelect(QStringLiteral("select data from options where opt='schemav'"));
        QVERIFY(version && version.recordCount() > 0);
        // After the restore and the reopening, the options table reports schema version 7.
        QCOMPARE(version.text(0), QStringLiteral("7"));
    }

    void aDamagedBackupIsRefused()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        ZRDataSource& source = *App::DataSource();
        addCustomers(source, 400);
        const BackupOutcome backup = MakeBackup(source, key(), BackupSettings(), kMorning);
        QVERIFY(backup.made);
        // The damage comes after the backup, and the one added customer makes 401 in the live
        // file, so the test can show that file was not touched.
        damage(backup.file);
        addCustomers(source, 1);

        BackupRestore restore(backup.file, source.DatabaseName(), key());
        QVERIFY(!restore.prepare(source, BackupSettings(), kMorning.addSecs(3600)));
        // The message names the backup with native separators and starts the reason with "it is
        // damaged".
        QVERIFY2(restore.failure().startsWith(QStringLiteral("The backup %1 cannot be restored: it is damaged")
                                                  .arg(QDir::toNativeSeparators(backup.file))),
                 qPrintable(restore.failure()));
        QCOMPARE(customerCount(source), 401);
        QVERIFY(!QFile::exists(BackupRestore::stagedName(source.DatabaseName())));
        // Refused before anything was written: no backup of the current file either.
        QCOMPARE(BackupFolder::list(BackupSettings::defaultFolder(source.DatabaseName()), source.DatabaseName()).size(), 1);
    }

    void aCopyThatFailsItsCheckIsDeleted()
    {
        TestHome home;
        const QString dataFile = home.filePath(QStringLiteral("Accounts.kdf"));
        {
            // The app lives only in this scope, so the data file is closed before it is damaged.
            auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
            addCustomers(*App::DataSource(), 2000);
        }
        damage(dataFile);
        const QByteArray before = hashOf(dataFile);
        ZRDataSource source(ZRDataSource::FileSource, key(), dataFile); // reads only the first page

        const BackupOutcome outcome = MakeBackup(source, key(), BackupSettings(), kMorning);
        QVERIFY(!outcome.made);
        const QString folder = BackupSettings::defaultFolder(dataFile);
        // MakeBackup checks its copy, and on failure deletes it and names the folder in the
        // message. The empty folder and the unchanged hash follow from that.
        QVERIFY2(outcome.failure.startsWith(QStringLiteral("The automatic backup in %1 failed its check and was deleted")
                                                .arg(QDir::toNativeSeparators(folder))),
                 qPrintable(outcome.failure));
        QCOMPARE(namesIn(folder), QStringList());
        QCOMPARE(hashOf(dataFile), before);
    }

    void aFullDiskLeavesTheDataFileAndSaysWhere()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        ZRDataSource& source = *App::DataSource();
        addCustomers(source, 300);
        const QString dataFile = source.DatabaseName();
        FullDisk disk;
        BackupSettings settings;
        settings.folder = disk.path();
        // The user's own file goes in before the disk is filled, so the backup cannot get space
        // from anywhere.
        QVERIFY(disk.place(QStringLiteral("KovoAccBackup-2026-01-01.kdf"), "the user's own copy"));
        disk.fill();
        const QByteArray before = hashOf(dataFile);

        const BackupOutcome outcome = MakeBackup(source, key(), settings, kMorning);
        QVERIFY(!outcome.made);
        QVERIFY2(outcome.failure.startsWith(QStringLiteral("The automatic backup could not be saved in %1: ")
                                                .arg(QDir::toNativeSeparators(disk.path()))),
                 qPrintable(outcome.failure));
        // Only the user's file remains, with no partial backup left. The data file's bytes and its
        // customers are unchanged.
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("KovoAccBackup-2026-01-01.kdf")});
        QCOMPARE(hashOf(dataFile), before);
        QCOMPARE(customerCount(source), 300);
    }

    void theSecondFolder_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("present: a copy there") << true;
        QTest::newRow("missing: skipped without a word") << false;
    }

    void theSecondFolder()
    {
        QFETCH(bool, present);
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        QTemporaryDir stick;
        BackupSettings settings;
        // When not present, the path points into a folder that does not exist, standing for a
        // drive that is not plugged in.
        settings.secondFolder = present ? stick.path() : stick.filePath(QStringLiteral("unplugged"));

        const BackupOutcome outcome = MakeBackup(*App::DataSource(), key(), settings, kMorning);
        QVERIFY(outcome.made);
        QCOMPARE(outcome.failure, QString());
        // A missing second folder still counts as a made backup with no failure; only
        // secondFolderMissing is set.
        QCOMPARE(outcome.secondFolderMissing, !present);
        const QString copy = QDir(settings.secondFolder).filePath(QFileInfo(outcome.file).fileName());
        QCOMPARE(QFile::exists(copy), present);
        if (present) {
            QCOMPARE(QFile::permissions(copy) & kModeBits, kOwnerOnlyFile);
            // The copy in the second folder is owner-only and byte for byte the same as the main
            // backup.
            QCOMPARE(hashOf(copy), hashOf(outcome.file));
        }
    }

    void aFailureIsToldOnceAndTheNextBackupTriesAgain()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        ScriptedEnvironment environment;
        // A plain file named "not a folder" makes the folder path under it impossible to create.
        placeFile(home.filePath(QStringLiteral("not a folder")));
        BackupSettings settings;
        settings.folder = home.filePath(QStringLiteral("not a folder/Backups"));
        // The settings go through the prefs that AutoBackup was built on, not to AutoBackup
        // directly.
        QVERIFY(settings.write(App::Prefs()));
        AutoBackup backups(App::Prefs(), [] { return App::DataSource(); });
        QDateTime now = kMorning;
        backups.setClock([&now] { return now; });

        backups.dataFileClosing(*App::DataSource(), nullptr);
        backups.dataFileClosing(*App::DataSource(), nullptr);
        const QString told = QStringLiteral("The automatic backup could not be made: the folder %1 could not be created or written.")
                                 .arg(QDir::toNativeSeparators(settings.folder));
        // Two failing closings produce a single warning.
        QCOMPARE(environment.warnings, QStringList{told});

        // An empty folder means the default folder, where the backup succeeds.
        settings.folder.clear();
        QVERIFY(settings.write(App::Prefs()));
        backups.dataFileClosing(*App::DataSource(), nullptr);
        QCOMPARE(BackupFolder::list(BackupSettings::defaultFolder(App::DataSource()->DatabaseName()),
                                    App::DataSource()->DatabaseName()).size(), 1);

        settings.folder = home.filePath(QStringLiteral("not a folder/Backups"));
        QVERIFY(settings.write(App::Prefs()));
        backups.dataFileClosing(*App::DataSource(), nullptr);
        // The same failure after a success is warned about again, so the list now holds the
        // message twice.
        QCOMPARE(environment.warnings, (QStringList{told, told})); // after a success, told again
    }

    void onceADayWhileOpen()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        ScriptedEnvironment environment;
        AutoBackup backups(App::Prefs(), [] { return App::DataSource(); });
        QDateTime now = kMorning;
        backups.setClock([&now] { return now; });
        const QString dataFile = App::DataSource()->DatabaseName();
        const auto made = [&] { return BackupFolder::list(BackupSettings::defaultFolder(dataFile), dataFile).size(); };

        backups.backupIfDue(*App::DataSource(), nullptr);
        QCOMPARE(made(), 1);
        // 23 hours after the first backup, none is due; one more hour reaches 24 hours and the
        // second is made.
        now = now.addSecs(23 * 3600);
        backups.backupIfDue(*App::DataSource(), nullptr);
        QCOMPARE(made(), 1);
        now = now.addSecs(3600);
        backups.backupIfDue(*App::DataSource(), nullptr);
        QCOMPARE(made(), 2);
        QCOMPARE(environment.warnings, QStringList());
    }

    void theRestoreWindowByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("restored");
        QTest::newRow("Return, confirmed") << int(Qt::Key_Return) << true << true;
        QTest::newRow("Return, not confirmed") << int(Qt::Key_Return) << false << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true << false;
    }

    void theRestoreWindowByKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        QFETCH(bool, restored);
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        ZRDataSource& source = *App::DataSource();
        addCustomers(source, 2);
        // ::key reaches the file's key() function, which the local int named key hides.
        const QString older = MakeBackup(source, ::key(), BackupSettings(), kMorning).file;
        addCustomers(source, 3);
        addInvoice(source, QStringLiteral("2026-03-08 11:00:00"));
        const QString newer = MakeBackup(source, ::key(), BackupSettings(), kMorning.addDays(1)).file;
        BackupSettings settings;
        settings.secondFolder = home.filePath(QStringLiteral("unplugged"));

        ScriptedEnvironment environment;
        environment.yesNoAnswers << confirmed;
        wRestoreBackup window(settings, source.DatabaseName());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lbBackups"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // The newest backup is row 0. Row 1's counts are filled in a while after the window shows,
        // so the test waits for them with QTRY.
        QTRY_COMPARE(list->topLevelItem(1)->text(wRestoreBackup::ColCustomers), QStringLiteral("2"));
        QCOMPARE(list->topLevelItem(0)->text(wRestoreBackup::ColCustomers), QStringLiteral("5"));
        QCOMPARE(list->topLevelItem(0)->text(wRestoreBackup::ColInvoices), QStringLiteral("1"));
        // Each row keeps the backup's path in the UserRole of its ColMade cell.
        QCOMPARE(list->topLevelItem(0)->data(wRestoreBackup::ColMade, Qt::UserRole).toString(), newer);
        auto* note = window.findChild<QLabel*>(QStringLiteral("tSecondFolder"));
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QDir::toNativeSeparators(settings.secondFolder)));

        // Down moves from the newest to the older backup, the one a confirmed Return chooses.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(&window, Qt::Key(key));
        QCOMPARE(window.chosenBackup(), restored ? older : QString());
        // Escape closes with no question. Return asks once, and a "no" leaves the window open with
        // nothing chosen.
        QCOMPARE(window.isVisible(), !restored && key != Qt::Key_Escape);
        QCOMPARE(environment.questions.size(), key == Qt::Key_Return ? 1 : 0);
    }

    void theBackupsPageByKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("en_AU full path") << "en_AU" << "/media/stick/Kovo" << true;
        QTest::newRow("de_DE full path") << "de_DE" << "/media/stick/Kovo" << true;
        QTest::newRow("a relative path is refused") << "en_AU" << "stick/Kovo" << false;
    }

    void theBackupsPageByKeys()
    {
        QFETCH(QString, locale);
        QFETCH(QString, folder);
        QFETCH(bool, accepted);
        TestHome home;
        auto app = makeTestApp(home, QString());
        ScriptedEnvironment environment;
        // Under de_DE, the spin boxes must still read the typed digits the same way. The default
        // locale is reset before any early return, so later tests see the C locale.
        QLocale::setDefault(QLocale(locale));
        ccBackupSettings page;
        page.ReadSavedSettings(App::Prefs());
        page.show();
        // These are the counts read from prefs that hold no backup settings yet: 7 daily, 4
        // weekly, 12 monthly.
        QCOMPARE(page.eDailyBackups->value(), 7);
        QCOMPARE(page.eWeeklyBackups->value(), 4);
        QCOMPARE(page.eMonthlyBackups->value(), 12);

        QTest::keyClicks(page.eSecondFolder, folder);
        // Weekly is never typed into, so it keeps 4.
        for (QSpinBox* field : {page.eDailyBackups, page.eMonthlyBackups}) {
            field->setFocus();
            field->selectAll();
            // After selectAll, "1x4" leaves 14, as the spin box refuses the letter.
            QTest::keyClicks(field, QStringLiteral("1x4")); // the letter is refused
        }
        QCOMPARE(page.eDailyBackups->value(), 14);
        QCOMPARE(page.Validate(), accepted);
        // A relative second folder fails validation with one message.
        QCOMPARE(environment.messages.size(), accepted ? 0 : 1);
        QLocale::setDefault(QLocale::c());
        if (!accepted)
            return;
        QVERIFY(page.SaveSettings(App::Prefs()));
        const BackupSettings stored = BackupSettings::read(App::Prefs());
        QCOMPARE(stored.secondFolder, folder);
        // An empty stored folder stands for the default Backups folder.
        QCOMPARE(stored.folder, QString());
        QCOMPARE(stored.daily, 14);
        QCOMPARE(stored.weekly, 4);
        QCOMPARE(stored.monthly, 14);
    }

    // The whole command with the desktop's own dialogs, answered by keys.
    void restoreFromTheMenuWithTheRealDialogs()
    {
        TestHome home;
        auto app = makeTestApp(home, QStringLiteral("Accounts.kdf"));
        addCustomers(*App::DataSource(), 4);
        QVERIFY(MakeBackup(*App::DataSource(), key(), BackupSettings(), kMorning).made);
        addCustomers(*App::DataSource(), 6);

        // Two Returns answer, in turn, the window listing the backups and then the question that
        // starts "Restore the backup made ".
        ModalKeys keys({Qt::Key_Return, Qt::Key_Return});
        // The command runs its modal windows inside this call, and ModalKeys answers them from
        // their event loops, so both are done by the time it returns.
        app->_FileRestoreBackup_Action();
        QVERIFY(keys.done());
        QVERIFY2(keys.unanswered.isEmpty(), qPrintable(keys.unanswered.join(QLatin1Char('\n'))));
        QVERIFY(keys.texts.last().startsWith(QStringLiteral("Restore the backup made ")));
        QCOMPARE(customerCount(*App::DataSource()), 4);
        // The file as it was is among the backups now.
        const QString dataFile = App::DataSource()->DatabaseName();
        const QList<BackupEntry> backups = BackupFolder::list(BackupSettings::defaultFolder(dataFile), dataFile);
        QCOMPARE(backups.size(), 2);
        // BackupFolder::list puts the safety backup first here, and it holds the 10 customers from
        // before the restore.
        QCOMPARE(BackupCheck::ReadContents(backups.first().path, key()).customers, 10);
    }
};

// QTEST_MAIN creates the application object that the widgets and modal windows need, then runs
// each private slot.
QTEST_MAIN(BackupsTest)
#include "tst_backups.moc"
