// The data file encrypted with the representative's own passphrase: setting,
// changing and removing it from the File menu, opening a file that needs it
// (three tries through the real question), backups that follow it, a kill
// at any moment of a change, the command line's passphrase file, and the
// passphrase never reaching a file or the program's output.

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "backups/BackupCheck.h"
#include "backups/BackupFolder.h"
#include "backups/Backups.h"
#include "data/DataFile.h"
#include "data/DataFilePassphrase.h"
#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "settings/ccPassphraseEntry.h"
#include "settings/wPassword.h"
#include "settings/wStartWizard.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/ScriptedEnvironment.h"
#include "support/TestData.h"

#include <QDirIterator>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <unistd.h>

namespace {

// The two passphrases used throughout; the last test checks that no file and no command-line
// output holds either of them.
const QByteArray kFirst("correct horse battery");
const QByteArray kSecond("tea towels and lipstick");
// The name of an environment variable; when it is set, main runs this binary as the kill test's
// child instead of the tests.
const char* const kChangeLoop = "KOVO_PASSPHRASE_LOOP";
// A known row stored in each data file; reading it back shows that a key opens the file.
const QString kMarker = QStringLiteral("Order more lipstick");

QByteArray builtIn()
{
    return EncryptionKeys::BuiltInDataFileKey();
}

// The marker read back from the file with key; empty when it does not open.
QString markerIn(const QString& path, const QByteArray& key)
{
    // A wrong key makes the constructor throw ZRExceptionConnectionError, which is taken as "does
    // not open"; a file without the marker row also gives an empty result.
    try {
        ZRDataSource source(ZRDataSource::FileSource, key, path);
        RecordSet rs = source.SQLSelect(QStringLiteral("select data from options where opt='marker'"));
        return rs && !rs.atEnd() ? rs.text(0) : QString();
    } catch (const ZRExceptionConnectionError&) {
        return QString();
    }
}

// Which of the keys opens the file (their index), or -1 when none does.
int openingKey(const QString& path, const QList<QByteArray>& keys)
{
    // Tries the keys in the order given and returns the first that reads the marker, so with a
    // list of built-in key, kFirst and kSecond, a result of 2 means neither of the first two opens
    // the file.
    for (int i = 0; i < keys.size(); ++i) {
        if (!markerIn(path, keys.at(i)).isEmpty())
            return i;
    }
    return -1;
}

// Types text key by key; letters beyond ASCII come as the keyboard sends
// them, as a key with its text.
void typeText(QWidget* field, const QString& text)
{
    // keyClick takes a single char, so any character from 0x80 up, such as the accented letters of
    // the accents row, is sent as a key event that carries the character as its text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Answers the password window by typing, as the user would, then Return.
ScriptedEnvironment::DialogHandler typeInto(const QString& current, const QString& passphrase)
{
    // Any other dialog is rejected. The current field is filled only when the window has one
    // (change and remove), and the new fields only when it has them (set and change); Return then
    // goes to the last field filled.
    return [current, passphrase](QDialog* dialog) {
        auto* window = qobject_cast<wPassword*>(dialog);
        if (!window)
            return int(QDialog::Rejected);
        window->show();
        QLineEdit* last = nullptr;
        if (window->tfCurrent)
            QTest::keyClicks(last = window->tfCurrent, current);
        if (window->NewPassphrase) {
            QTest::keyClicks(window->NewPassphrase->tfPassphrase, passphrase);
            QTest::keyClicks(last = window->NewPassphrase->tfConfirm, passphrase);
        }
        QTest::keyClick(last, Qt::Key_Return);
        // The result is read before the window is hidden.
        const int result = window->result();
        window->hide();
        return result;
    };
}

// The child of the kill test: sets, changes and removes the passphrase of
// the file round and round until it is killed.
int changeUntilKilled(const QString& path)
{
    // Starts from whichever key opens the file now and moves it on round the three keys: from
    // index 0 the changes go built-in to kFirst, kFirst to kSecond, kSecond to built-in, and round
    // again. It exits with 2 when no key opens the file and with 3 when a change fails.
    const QList<QByteArray> keys{builtIn(), kFirst, kSecond};
    const int first = openingKey(path, keys);
    if (first < 0)
        return 2;
    QTextStream out(stdout);
    for (int n = first;; ++n) {
        if (!FileEncryption::ChangeKey(path, keys.at(n % 3), keys.at((n + 1) % 3)))
            return 3;
        // "looping" is printed once, after the first change has finished, so the parent knows at
        // least one whole change happened before it kills.
        if (n == first)
            out << "looping" << Qt::endl;
    }
}

// Runs this same binary with kChangeLoop set to the path, waits up to 60 s for "looping", then
// waits a random 0–399 ms so each kill lands at a different point of a change. It returns true
// only if the child was still running when killed.
bool killMidway(const QString& path)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChangeLoop), path);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted())
        return false;
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    // Output is collected across reads, since "looping" may come split over more than one.
    while (!(said += child.readAllStandardOutput()).contains("looping")) {
        if (child.state() == QProcess::NotRunning || waited.elapsed() > 60000)
            return false;
        child.waitForReadyRead(100);
    }
    QTest::qWait(QRandomGenerator::global()->bounded(0, 400));
    const bool running = child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished(10000);
    return running;
}

// status stays -1 when the process did not finish in time or did not exit normally.
struct Outcome
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The command line, without a terminal to ask on (a session of its own).
Outcome runCommandLine(const QStringList& arguments, const QString& passphraseFile, const QString& home)
{
    // HOME points at the test home, so whatever the program writes lands in the folder the last
    // test scans. The passphrase-file variable is removed first so none is inherited from the
    // test's own environment, and setsid leaves the child without a controlling terminal to ask
    // on.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("KOVO_DATA_PASSPHRASE_FILE"));
    if (!passphraseFile.isEmpty())
        environment.insert(QStringLiteral("KOVO_DATA_PASSPHRASE_FILE"), passphraseFile);
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(qEnvironmentVariable("KOVO_BINARY_DIR") + QStringLiteral("/src/kovo-accounts"), arguments);
    Outcome outcome;
    if (!process.waitForFinished(60000))
        return outcome;
    // A crash counts as -1, so it can never pass for a normal exit code.
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// The permissions are set after the content is written, and every step must succeed for a true
// result.
bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size()
           && file.setPermissions(permissions);
}

// The ways a passphrase could be written down: as typed, and as Qt keeps text.
QList<QByteArray> tracesOf(const QByteArray& passphrase)
{
    // The raw bytes, the UTF-16 that QString holds (two bytes per code unit, in the host's byte
    // order), Base64 and hex.
    const QString text = QString::fromUtf8(passphrase);
    return {passphrase, QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
            passphrase.toBase64(), passphrase.toHex()};
}

} // namespace

// One TestHome serves every test, and the tests depend on running in declaration order: the last
// one scans what all the others left behind.
class PasswordTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    std::unique_ptr<App> m_App;
    std::unique_ptr<ScriptedEnvironment> m_Env;
    QString m_File;
    // Standard output and error of every command-line run, kept for the final scan.
    QByteArray m_Output; // everything the command line said

    bool enabled(const char* command) { return Commands::IsEnabled(nullptr, QString::fromLatin1(command)); }

    // A new data file with the marker in it, open in a new App.
    void openNewFile(const QString& name)
    {
        // The held passphrase is forgotten before the old App goes, so the new file starts with
        // the built-in key.
        DataFilePassphrase::Forget();
        m_App.reset();
        m_File = m_Home.filePath(name);
        m_App = makeTestApp(m_Home, name);
        QVERIFY(m_App->openDataSource());
        QVERIFY(m_App->openDataSource()->ExecuteInTransaction(
            {QStringLiteral("insert into options (opt, data) values ('marker', '%1')").arg(kMarker)}));
    }

    void setPassphrase(const QByteArray& passphrase)
    {
        // The handler must be used up, which shows the password window actually came up.
        m_Env->modalHandlers << typeInto(QString(), QString::fromUtf8(passphrase));
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileSetPassword")));
        QVERIFY(m_Env->modalHandlers.isEmpty());
    }

    QString markerInOpenFile()
    {
        ZRDataSource* data = m_App->openDataSource();
        RecordSet rs = data ? data->SQLSelect(QStringLiteral("select data from options where opt='marker'")) : RecordSet();
        return rs && !rs.atEnd() ? rs.text(0) : QString();
    }

private slots:
    // Tests that reset m_Env to use the desktop's real dialogs leave it null, which is why cleanup
    // checks it first.
    void init() { m_Env = std::make_unique<ScriptedEnvironment>(); }
    void cleanup()
    {
        if (m_Env)
            QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }
    void cleanupTestCase()
    {
        m_App.reset();
        DataFilePassphrase::Forget();
    }

    // Eight characters is the minimum; ten or more, or four words, counts as strong, so "a b c de"
    // is strong at eight characters. Confirmation that differs is refused, and accented text goes
    // through typeText.
    void newPassphraseIsTypedTwice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("hint");
        QTest::newRow("nothing") << "" << "" << false
                                 << "At least 8 characters; 10 or more, or four words, make a strong passphrase.";
        QTest::newRow("seven") << "lipstic" << "lipstic" << false << "Too short: at least 8 characters.";
        QTest::newRow("eight") << "lipstick" << "lipstick" << true
                               << "Fair: 10 or more characters, or four words, would be stronger.";
        QTest::newRow("ten") << "lipsticks!" << "lipsticks!" << true << "Strong.";
        QTest::newRow("four short words") << "a b c de" << "a b c de" << true << "Strong.";
        QTest::newRow("not the same") << "lipsticks!" << "lipstick!!" << false
                                      << "The two passphrases are not the same.";
        QTest::newRow("accents") << "crème brûlée" << "crème brûlée" << true << "Strong.";
    }

    // Return in the confirm field closes the window only when accepted; otherwise it stays visible
    // with the result Rejected. An accepted passphrase is handed over as UTF-8 and the field is
    // emptied afterwards.
    void newPassphraseIsTypedTwice()
    {
        QFETCH(QString, typed);
        QFETCH(QString, again);
        QFETCH(bool, accepted);
        QFETCH(QString, hint);
        wPassword window(wPassword::Purpose::Set);
        window.show();
        QVERIFY(!window.tfCurrent);
        typeText(window.NewPassphrase->tfPassphrase, typed);
        typeText(window.NewPassphrase->tfConfirm, again);
        QCOMPARE(window.NewPassphrase->lbStrength->text(), hint);
        QCOMPARE(window.bOK->isEnabled(), accepted);
        QVERIFY(window.NewPassphrase->lbWarning->text().contains(QStringLiteral("cannot be recovered")));
        QTest::keyClick(window.NewPassphrase->tfConfirm, Qt::Key_Return);
        QCOMPARE(window.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(window.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(window.takePassphrase(), typed.toUtf8());
            QVERIFY(window.NewPassphrase->tfPassphrase->text().isEmpty());
        }
    }

    void setOpenChangeRemove()
    {
        openNewFile(QStringLiteral("Accounts.kdf"));
        QVERIFY(enabled("FileSetPassword"));
        QVERIFY(!enabled("FileChangePassword"));
        QVERIFY(!enabled("FileRemovePassword"));

        setPassphrase(kFirst);
        QCOMPARE(m_Env->messages, QStringList{QStringLiteral("The data file is now encrypted with your passphrase. "
                                                             "Backups made from now on are too.")});
        // Once set, the built-in key no longer opens the file but kFirst does, and the open App
        // goes on reading it.
        QCOMPARE(markerIn(m_File, builtIn()), QString());
        QCOMPARE(markerIn(m_File, kFirst), kMarker);
        QCOMPARE(markerInOpenFile(), kMarker); // the open windows go on with the file
        QVERIFY(!enabled("FileSetPassword"));
        QVERIFY(enabled("FileChangePassword"));
        QVERIFY(enabled("FileRemovePassword"));
        // No leftover files sit beside the data file, and neither group nor others may read it.
        QVERIFY(FileEncryption::Leftovers(m_File).isEmpty());
        QCOMPARE(QFileInfo(m_File).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        // The next run knows nothing of it: the passphrase is asked for.
        m_App.reset();
        // With the passphrase forgotten, the new App must ask for it; the queued answer replies to
        // that question.
        DataFilePassphrase::Forget();
        m_App = makeTestApp(m_Home, QString());
        m_Env->passphrases << kFirst;
        QVERIFY(m_App->SetmDataFile(m_File));
        QCOMPARE(m_Env->passphraseQuestions,
                 QStringList{QStringLiteral("The data file %1 is encrypted with a passphrase. Type the passphrase "
                                            "to open it:").arg(m_File)});
        QCOMPARE(markerInOpenFile(), kMarker);
        QVERIFY(enabled("FileChangePassword"));

        // Change: the passphrase in use first, then the new one twice.
        m_Env->messages.clear();
        m_Env->modalHandlers << typeInto(QString::fromUtf8(kFirst), QString::fromUtf8(kSecond));
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileChangePassword")));
        QCOMPARE(m_Env->messages.size(), 1);
        // Index 2: neither the built-in key nor kFirst opens the file any more.
        QCOMPARE(openingKey(m_File, {builtIn(), kFirst, kSecond}), 2);
        QCOMPARE(markerInOpenFile(), kMarker);

        // Remove: back to the key built into the program.
        m_Env->messages.clear();
        m_Env->modalHandlers << typeInto(QString::fromUtf8(kSecond), QString());
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileRemovePassword")));
        QCOMPARE(m_Env->messages,
                 QStringList{QStringLiteral("The data file is encrypted with the key built into the program again.")});
        QCOMPARE(openingKey(m_File, {builtIn(), kFirst, kSecond}), 0);
        // After removal no passphrase is held, and Set is offered again.
        QVERIFY(!DataFilePassphrase::IsHeld());
        QVERIFY(enabled("FileSetPassword"));
        QVERIFY(!enabled("FileRemovePassword"));
        QCOMPARE(markerInOpenFile(), kMarker);
    }

    // With m_Env gone, DialogKeys answers the two real windows with Return: the password window,
    // then its message. onShown types the passphrase; gated records that OK was off after the
    // first field and on after the confirmation. Focus goes to the confirm field so Return lands
    // there.
    void setThroughTheRealWindow()
    {
        openNewFile(QStringLiteral("Typed.kdf"));
        m_Env.reset(); // the desktop's own dialogs from here on
        bool gated = false;
        DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Return}, {Qt::Key_Return}}); // the window, then its message
        keys.onShown = [&gated](QWidget* window) {
            QApplication::setActiveWindow(window);
            auto* password = qobject_cast<wPassword*>(window);
            if (!password)
                return;
            // OK waits for the passphrase typed the second time.
            QTest::keyClicks(password->NewPassphrase->tfPassphrase, QString::fromUtf8(kSecond));
            const bool before = password->bOK->isEnabled();
            QTest::keyClicks(password->NewPassphrase->tfConfirm, QString::fromUtf8(kSecond));
            gated = !before && password->bOK->isEnabled();
            password->NewPassphrase->tfConfirm->setFocus();
        };
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileSetPassword")));
        QTRY_VERIFY_WITH_TIMEOUT(keys.done(), 10000);
        QCOMPARE(keys.unanswered, QStringList());
        QVERIFY(gated);
        QCOMPARE(keys.texts.value(1), QStringLiteral("The data file is now encrypted with your passphrase. "
                                                     "Backups made from now on are too."));
        QCOMPARE(markerIn(m_File, kSecond), kMarker);
    }

    void aWrongCurrentPassphraseChangesNothing()
    {
        openNewFile(QStringLiteral("Wrong.kdf"));
        setPassphrase(kFirst);
        m_Env->messages.clear();
        // The handler returns Accepted when the window did not stay open, which the checks that
        // follow then catch as a wrong change.
        m_Env->modalHandlers << [](QDialog* dialog) {
            auto* window = qobject_cast<wPassword*>(dialog);
            window->show();
            QTest::keyClicks(window->tfCurrent, QStringLiteral("not the one"));
            QTest::keyClicks(window->NewPassphrase->tfPassphrase, QString::fromUtf8(kSecond));
            QTest::keyClicks(window->NewPassphrase->tfConfirm, QString::fromUtf8(kSecond));
            QTest::keyClick(window->NewPassphrase->tfConfirm, Qt::Key_Return);
            // Refused: the window stays, the current field emptied for another try.
            const bool stayed = window->isVisible() && window->tfCurrent->text().isEmpty();
            QTest::keyClick(window, Qt::Key_Escape);
            return stayed ? window->result() : int(QDialog::Accepted);
        };
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileChangePassword")));
        QCOMPARE(m_Env->warnings,
                 QStringList{QStringLiteral("That is not the passphrase the data file is encrypted with.")});
        QCOMPARE(openingKey(m_File, {builtIn(), kFirst, kSecond}), 1);
    }

    // The path is stored in the preferences so Open picks this file, and each of the three
    // questions must use password echo. Five windows are answered: three wrong guesses, the
    // message that the file did not open, and New Data File cancelled with Escape.
    void threeWrongPassphrasesThroughTheRealQuestion()
    {
        openNewFile(QStringLiteral("Locked.kdf"));
        setPassphrase(kFirst);
        m_App.reset();
        DataFilePassphrase::Forget();
        m_App = makeTestApp(m_Home, QString());
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), m_File);
        m_Env.reset(); // the desktop's own dialogs from here on

        QStringList asked;
        DialogKeys keys({{Qt::Key_Return, QStringLiteral("wrong guess one")},
                         {Qt::Key_Return, QStringLiteral("wrong guess two")},
                         {Qt::Key_Return, QStringLiteral("wrong guess three")},
                         {Qt::Key_Return},   // the message that it did not open
                         {Qt::Key_Escape}}); // New Data File: cancelled
        keys.onShown = [&asked](QWidget* window) {
            // As a window manager does: the new window gets the keyboard.
            QApplication::setActiveWindow(window);
            if (auto* question = qobject_cast<QInputDialog*>(window)) {
                QCOMPARE(question->textEchoMode(), QLineEdit::Password);
                asked << question->labelText();
            }
        };
        m_App->Open();
        QTRY_VERIFY2_WITH_TIMEOUT(keys.done(), qPrintable(keys.texts.join(QLatin1Char('|'))), 20000);
        QCOMPARE(keys.unanswered, QStringList());
        QVERIFY(!m_App->openDataSource());
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1), QStringLiteral("That passphrase does not open the data file %1. Try again (try 2 of 3):")
                                  .arg(m_File));
        QCOMPARE(keys.texts.at(3), QStringLiteral("The data file %1 could not be opened: it is damaged, or it is "
                                                  "encrypted with another key or with a passphrase that was not given.")
                                       .arg(m_File));
        // Three failed tries leave the file encrypted with kFirst.
        QCOMPARE(openingKey(m_File, {builtIn(), kFirst}), 1); // untouched

        // The right one on the second try opens it.
        DialogKeys again({{Qt::Key_Return, QStringLiteral("wrong guess")},
                          {Qt::Key_Return, QString::fromUtf8(kFirst)}});
        again.onShown = [](QWidget* window) { QApplication::setActiveWindow(window); };
        QVERIFY(m_App->SetmDataFile(m_File));
        QVERIFY(again.done());
        QCOMPARE(markerInOpenFile(), kMarker);
        // After a wrong try and then the right one, the file opens and the passphrase held matches
        // kFirst.
        QVERIFY(DataFilePassphrase::Matches(kFirst));
    }

    // The first backup is made while the file still has the built-in key and keeps it; the one
    // made after the passphrase is set, and the copy saved from the File menu, open only with
    // kFirst.
    void backupsFollowThePassphrase()
    {
        openNewFile(QStringLiteral("Backed.kdf"));
        const BackupOutcome before = MakeBackup(*m_App->openDataSource(), EncryptionKeys::DataFileKey(),
                                                BackupSettings(), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        QVERIFY(before.made);
        setPassphrase(kFirst);

        // An automatic backup: its check opens it with the passphrase.
        const BackupOutcome after = MakeBackup(*m_App->openDataSource(), EncryptionKeys::DataFileKey(),
                                               BackupSettings(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY2(after.made, qPrintable(after.failure));
        QCOMPARE(openingKey(after.file, {builtIn(), kFirst}), 1);
        QVERIFY(BackupCheck::ReadContents(after.file, kFirst).read);
        QVERIFY(!BackupCheck::ReadContents(after.file, builtIn()).read);
        // The one made before keeps the key it was made with.
        QCOMPARE(openingKey(before.file, {builtIn(), kFirst}), 0);

        // Save Backup.
        const QString saved = m_Home.filePath(QStringLiteral("Saved copy.kdf"));
        // The queued name answers the save dialog that FileSaveCopy shows.
        m_Env->saveFileNames << saved;
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileSaveCopy")));
        QCOMPARE(openingKey(saved, {builtIn(), kFirst}), 1);
    }

    // A backup from before the passphrase opens with the built-in key; the
    // file it replaces is backed up first with its own passphrase.
    void restoringABackupFromBeforeThePassphrase()
    {
        openNewFile(QStringLiteral("Restored.kdf"));
        const BackupOutcome before = MakeBackup(*m_App->openDataSource(), EncryptionKeys::DataFileKey(),
                                                BackupSettings(), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        QVERIFY(before.made);
        setPassphrase(kFirst);
        m_Env.reset(); // the desktop's own dialogs from here on

        // The window's Return asks whether to restore, and the restore then
        // speaks: those come while the first answer is being given, so
        // another hand gives them.
        std::unique_ptr<DialogKeys> inner;
        // The confirmation question and the message after the restore both appear while the first
        // window's Return is still being handled, so onShown creates a second DialogKeys to answer
        // them.
        DialogKeys keys(QList<DialogKeys::Answer>{{Qt::Key_Return}});
        keys.onShown = [&inner](QWidget* window) {
            QApplication::setActiveWindow(window);
            inner = std::make_unique<DialogKeys>(QList<DialogKeys::Answer>{{Qt::Key_Return}, {Qt::Key_Return}});
            inner->onShown = [](QWidget* shown) { QApplication::setActiveWindow(shown); };
        };
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileRestoreBackup")));
        QVERIFY(keys.done());
        QVERIFY(inner && inner->done());
        QCOMPARE(keys.unanswered + inner->unanswered, QStringList());
        QVERIFY2(inner->texts.first().startsWith(QStringLiteral("Restore the backup made ")), qPrintable(inner->texts.first()));
        QCOMPARE(inner->texts.last(), QStringLiteral("The backup was made before the data file had a passphrase, so "
                                                   "the restored data file opens without it. Set it again with "
                                                   "File > Set Password…."));
        // The restored file opens with the built-in key and no passphrase is held.
        QCOMPARE(openingKey(m_File, {builtIn(), kFirst}), 0);
        QVERIFY(!DataFilePassphrase::IsHeld());
        QCOMPARE(markerInOpenFile(), kMarker);
        // The file as it was, with its passphrase, is among the backups.
        const QList<BackupEntry> backups =
            BackupFolder::list(BackupSettings::defaultFolder(m_File), m_File);
        // Two backups: the one made before the passphrase (built-in key) and the one made of the
        // file the restore replaced (kFirst), so the keys found are {0, 1}.
        QCOMPARE(backups.size(), 2);
        QSet<int> keysOfBackups;
        for (const BackupEntry& backup : backups)
            keysOfBackups << openingKey(backup.path, {builtIn(), kFirst});
        QCOMPARE(keysOfBackups, (QSet<int>{0, 1}));
    }

    // Set Password stays disabled until both fields are filled with the same passphrase, and Next
    // stays the default, so the page can be skipped. Return in the confirm field sets the
    // passphrase, keeps the page, disables the entry, shows the label, empties the field and makes
    // Next the default again.
    void theStartWizardSetsOne()
    {
        openNewFile(QStringLiteral("Wizard.kdf"));
        wStartWizard wizard(*m_App->openDataSource());
        wizard.Open();
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        wizard.showPage(wStartWizard::kPassphrasePage);
        QVERIFY(!wizard.bSetPassword->isEnabled());
        // Skippable: Next goes on while nothing is typed.
        QVERIFY(wizard.bNext->isDefault());
        typeText(wizard.PassphraseEntry->tfPassphrase, QString::fromUtf8(kSecond));
        typeText(wizard.PassphraseEntry->tfConfirm, QString::fromUtf8(kSecond));
        QVERIFY(wizard.bSetPassword->isEnabled());
        QTest::keyClick(wizard.PassphraseEntry->tfConfirm, Qt::Key_Return);
        QCOMPARE(openingKey(m_File, {builtIn(), kSecond}), 1);
        QCOMPARE(wizard.page(), int(wStartWizard::kPassphrasePage));
        QVERIFY(!wizard.PassphraseEntry->isEnabled());
        QVERIFY(wizard.lbPasswordSet->isVisibleTo(&wizard));
        QVERIFY(wizard.PassphraseEntry->tfPassphrase->text().isEmpty());
        QVERIFY(wizard.bNext->isDefault());
        wizard.close();
    }

    // 20000 rows of 300 characters make the change long enough for several progress reports; the
    // callback returns true to go on. The percentages must rise, include some between 0 and 100,
    // and end at 100.
    void theChangeShowsHowFarItHasGot()
    {
        m_App.reset();
        DataFilePassphrase::Forget();
        const QString path = m_Home.filePath(QStringLiteral("Progress.kdf"));
        {
            ZRDataSource source(ZRDataSource::FileSource, builtIn(), path);
            QStringList statements{QStringLiteral("create table filler (text text)")};
            for (int n = 0; n < 20000; ++n)
                statements << QStringLiteral("insert into filler values ('%1')").arg(QString(300, QLatin1Char('a' + n % 26)));
            QVERIFY(source.ExecuteInTransaction(statements));
        }
        QList<int> shown;
        QVERIFY(FileEncryption::ChangeKey(path, builtIn(), kFirst, [&shown](int percent) {
            shown << percent;
            return true;
        }));
        QVERIFY2(shown.size() > 3, qPrintable(QString::number(shown.size())));
        QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
        QVERIFY(std::any_of(shown.cbegin(), shown.cend(), [](int percent) { return percent > 0 && percent < 100; }));
        QCOMPARE(shown.last(), 100);

        // Stopped half-way: the file stays as it was, and nothing is left beside it.
        QVERIFY(!FileEncryption::ChangeKey(path, kFirst, kSecond, [](int percent) { return percent < 30; }));
        QVERIFY(FileEncryption::Leftovers(path).isEmpty());
        try {
            ZRDataSource source(ZRDataSource::FileSource, kFirst, path);
            QCOMPARE(source.SQLSelect(QStringLiteral("select count(*) from filler")).integer(0), 20000);
        } catch (const ZRExceptionConnectionError&) {
            QFAIL("the file no longer opens with its passphrase");
        }
    }

    // Each of the 8 rounds kills a child in the middle of its changes; the file must then open
    // with one of the three keys. The unfinished copy is removed as the next start would do, and
    // more than one key seen over the rounds shows that changes completed between kills.
    void aKillDuringAChangeLeavesAFileThatOpens()
    {
        m_App.reset();
        DataFilePassphrase::Forget();
        const QString path = m_Home.filePath(QStringLiteral("Killed.kdf"));
        {
            ZRDataSource source(ZRDataSource::FileSource, builtIn(), path);
            QStringList statements{QStringLiteral("create table options (opt text, data text)"),
                                   QStringLiteral("insert into options values ('marker', '%1')").arg(kMarker),
                                   QStringLiteral("create table filler (text text)")};
            for (int n = 0; n < 4000; ++n)
                statements << QStringLiteral("insert into filler values ('%1')").arg(QString(300, QLatin1Char('a' + n % 26)));
            QVERIFY(source.ExecuteInTransaction(statements));
        }
        const QList<QByteArray> keys{builtIn(), kFirst, kSecond};
        QSet<int> seen;
        for (int round = 0; round < 8; ++round) {
            QVERIFY(killMidway(path));
            const int key = openingKey(path, keys);
            QVERIFY2(key >= 0, qPrintable(QStringLiteral("round %1: the file opens with no key").arg(round)));
            seen.insert(key);
            // As at the next start: the file opened, so the unfinished copy goes.
            if (const QString copy = FileEncryption::UnfinishedCopy(path); !copy.isEmpty())
                QVERIFY(FileEncryption::RemoveLeftover(copy));
        }
        QVERIFY2(seen.size() > 1, "every kill found the same key: the changes did not finish");
    }

    void commandLineReadsThePassphraseFile()
    {
        openNewFile(QStringLiteral("Command.kdf"));
        setPassphrase(kSecond);
        m_App.reset();
        DataFilePassphrase::Forget();
        // The passphrase file lives outside the home folder the scan reads.
        QTemporaryDir elsewhere;
        const QString file = elsewhere.filePath(QStringLiteral("passphrase"));

        // A file that others may read is refused with status 1 and this exact error.
        QVERIFY(writeFile(file, kSecond + '\n', QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        Outcome refused = runCommandLine({QStringLiteral("check"), QStringLiteral("--file"), m_File}, file, m_Home.path());
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, (QStringLiteral("The passphrase file %1 can be read by other users; make it readable "
                               "by its owner only (chmod 600) and keep it out of shared folders.\n").arg(file)).toUtf8());
        m_Output += refused.out + refused.err;

        QVERIFY(writeFile(file, kSecond + '\n', QFile::ReadOwner | QFile::WriteOwner));
        Outcome opened = runCommandLine({QStringLiteral("check"), QStringLiteral("--file"), m_File}, file, m_Home.path());
        QVERIFY2(opened.status == 0, opened.err.constData());
        m_Output += opened.out + opened.err;

        // A backup by the command line opens only with the passphrase.
        const QString copy = m_Home.filePath(QStringLiteral("Command backup.kdf"));
        Outcome backup = runCommandLine({QStringLiteral("backup"), QStringLiteral("--file"), m_File,
                                         QStringLiteral("--to"), copy}, file, m_Home.path());
        QVERIFY2(backup.status == 0, backup.err.constData());
        QCOMPARE(openingKey(copy, {builtIn(), kSecond}), 1);
        m_Output += backup.out + backup.err;

        // Without a file and without a terminal there is nobody to ask.
        Outcome nobody = runCommandLine({QStringLiteral("check"), QStringLiteral("--file"), m_File}, QString(), m_Home.path());
        QCOMPARE(nobody.status, 1);
        QCOMPARE(nobody.err.count('\n'), 1);
        QVERIFY(nobody.err.contains("KOVO_DATA_PASSPHRASE_FILE"));
        m_Output += nobody.out + nobody.err;
    }

    // Last: after all the above, no file under the home folder and nothing
    // the command line said holds either passphrase.
    void thePassphraseIsWrittenNowhere()
    {
        // Relies on running last: it reads every file under the home, hidden ones included, and
        // all the command-line output, looking for any of the four traces of either passphrase.
        m_App.reset();
        QVERIFY(!m_Output.isEmpty());
        int scanned = 0;
        QDirIterator files(m_Home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray content = file.readAll();
            ++scanned;
            for (const QByteArray& passphrase : {kFirst, kSecond}) {
                for (const QByteArray& trace : tracesOf(passphrase))
                    QVERIFY2(!content.contains(trace), qPrintable(path));
            }
        }
        QVERIFY(scanned > 5); // the data files, backups and preferences were read
        for (const QByteArray& passphrase : {kFirst, kSecond}) {
            for (const QByteArray& trace : tracesOf(passphrase))
                QVERIFY(!m_Output.contains(trace));
        }
    }
};

// When kChangeLoop is set, the binary runs as the kill test's child and never reaches the tests;
// the QApplication is created first in both cases.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (const QString file = qEnvironmentVariable(kChangeLoop); !file.isEmpty())
        return changeUntilKilled(file);
    PasswordTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_password.moc"
