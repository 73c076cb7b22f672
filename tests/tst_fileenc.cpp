// The file options: encrypting and decrypting a database file in place with
// the data-file key.
#include "app/App.h"
#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "data/ZRDataSource.h"
#include "settings/wFileEncOptions.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A database with one row, encrypted with key (empty: plain).
void makeDatabase(const QString& path, const QByteArray& key)
{
    QFile::remove(path);
    ZRDataSource source(ZRDataSource::FileSource, key, path);
    source.SQLExecute(QStringLiteral("create table notes (id integer primary key, text text)"));
    source.SQLExecute(QStringLiteral("insert into notes (text) values ('Order more lipstick')"));
    // QVERIFY2 records a failed statement and returns from this helper only. The caller's later
    // reads then fail on the missing row.
    QVERIFY2(!source.Error(), qPrintable(source.ErrorMessage()));
    source.Commit();
}

// The row read back with key, or empty when the file does not open with it.
QString readBack(const QString& path, const QByteArray& key)
{
    try {
        // A thrown connection error and a select that yields no row both end in an empty result,
        // so callers compare against a single text.
        ZRDataSource source(ZRDataSource::FileSource, key, path);
        RecordSet rs = source.SQLSelect(QStringLiteral("select text from notes"));
        return rs && !rs.atEnd() ? rs.text(0) : QString();
    } catch (const ZRExceptionConnectionError&) {
        return QString();
    }
}

// Hashes the whole file so a test can tell, byte for byte, whether an action touched it at all.
QByteArray fingerprint(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool isPlainDatabase(const QString& path)
{
    QFile file(path);
    // The length 16 includes the literal's terminating NUL, so this compares the complete 16-byte
    // SQLite header. An encrypted file differs in those bytes.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

} // namespace

class FileEncTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // m_Home is declared first and is therefore built before this initializer runs. The app is
    // created once for the whole test object.
    std::unique_ptr<App> m_App = makeTestApp(m_Home, QString());
    std::unique_ptr<ScriptedEnvironment> m_Env;
    const QByteArray m_Key = EncryptionKeys::DataFileKey();

    // Each call builds a fresh dialog that is destroyed on return. An empty chosenFile queues
    // nothing, and cancelledDialogDoesNothing counts one unexpected entry for each such press.
    void press(const char* button, const QString& chosenFile)
    {
        wFileEncOptions options;
        QCOMPARE(options.windowTitle(), QStringLiteral("File Options"));
        if (!chosenFile.isEmpty())
            m_Env->openFileNames << chosenFile;
        // The button is looked up by object name, so "bEncrypt" and "bDecrypt" must match the
        // dialog's child names.
        QTest::mouseClick(options.findChild<QPushButton*>(button), Qt::LeftButton);
    }

private slots:
    // A new environment for each test keeps queued answers and recorded messages from leaking into
    // the next test.
    void init() { m_Env = std::make_unique<ScriptedEnvironment>(); }
    void cleanup()
    {
        // Neither action ever says a word.
        QCOMPARE(m_Env->messages, QStringList());
        m_Env.reset();
    }

    void encryptsAPlainFile()
    {
        const QString path = m_Home.filePath(QStringLiteral("plain.kdf"));
        makeDatabase(path, QByteArray());
        press("bEncrypt", path);
        // The header check proves the bytes changed. The two reads prove the row survived and now
        // needs the data-file key.
        QVERIFY(!isPlainDatabase(path));
        QCOMPARE(readBack(path, m_Key), QStringLiteral("Order more lipstick"));
        QCOMPARE(readBack(path, QByteArray()), QString());
    }

    void encryptingAnEncryptedFileChangesNothing()
    {
        const QString path = m_Home.filePath(QStringLiteral("encrypted.kdf"));
        makeDatabase(path, m_Key);
        const QByteArray before = fingerprint(path);
        // The hash is the same before and after, so encrypting an already encrypted file writes
        // nothing at all.
        press("bEncrypt", path);
        QCOMPARE(fingerprint(path), before);
        QCOMPARE(readBack(path, m_Key), QStringLiteral("Order more lipstick"));
    }

    void decryptsAnEncryptedFile()
    {
        const QString path = m_Home.filePath(QStringLiteral("to-decrypt.kdf"));
        makeDatabase(path, m_Key);
        press("bDecrypt", path);
        QVERIFY(isPlainDatabase(path));
        QCOMPARE(readBack(path, QByteArray()), QStringLiteral("Order more lipstick"));
    }

    void filesThatDoNotOpenAreLeftAlone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("content"); // empty: a database with another key
        // Each row pairs one action with a starting file. The marker "plain" asks for a plain
        // database, an empty content asks for one made with a foreign key, and any other content
        // is written as raw bytes.
        QTest::newRow("decrypt a plain database") << "bDecrypt" << QByteArray("plain");
        QTest::newRow("decrypt with another key") << "bDecrypt" << QByteArray();
        QTest::newRow("encrypt a text file") << "bEncrypt" << QByteArray("Dear Sir,\nthe brochures...\n");
        QTest::newRow("decrypt a text file") << "bDecrypt" << QByteArray("Dear Sir,\nthe brochures...\n");
    }

    void filesThatDoNotOpenAreLeftAlone()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, content);
        const QString path = m_Home.filePath(QStringLiteral("untouched.kdf"));
        // All rows reuse one path, so each branch first removes the previous row's file.
        if (content == "plain") {
            makeDatabase(path, QByteArray());
        } else if (content.isEmpty()) {
            makeDatabase(path, QByteArrayLiteral("somebody else's key"));
        } else {
            QFile::remove(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray before = fingerprint(path);
        // The button name goes through Latin-1 because press takes a C string for the object-name
        // lookup.
        press(button.toLatin1().constData(), path);
        QCOMPARE(fingerprint(path), before);
        // Besides the unchanged hash, neither sibling name that a conversion uses may be left
        // behind.
        QVERIFY(!QFile::exists(path + QStringLiteral(".converting")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".original")));
    }

    void convertedFilesAreOwnerOnly_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode"); // of the file before
        QTest::addColumn<int>("expected");
        // In these rows, encrypting 0644 drops the group and other read bits to give 0600, while
        // decrypting 0400 keeps 0400, so no result is wider than the file before it.
        QTest::newRow("encrypt, owner-only") << "bEncrypt" << 0600 << 0600;
        QTest::newRow("encrypt, readable by all") << "bEncrypt" << 0644 << 0600;
        QTest::newRow("decrypt, owner-only") << "bDecrypt" << 0600 << 0600;
        QTest::newRow("decrypt, read-only for the owner") << "bDecrypt" << 0400 << 0400;
    }

    void convertedFilesAreOwnerOnly()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        QFETCH(int, expected);
        const QString path = m_Home.filePath(QStringLiteral("mode.kdf"));
        // Encrypt rows start from a plain database and decrypt rows from one under the data-file
        // key, so each press has something to convert.
        makeDatabase(path, button == QLatin1String("bEncrypt") ? QByteArray() : m_Key);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        press(button.toLatin1().constData(), path);
        QCOMPARE(readBack(path, button == QLatin1String("bEncrypt") ? m_Key : QByteArray()),
                 QStringLiteral("Order more lipstick"));
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
        // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type
        // bits of st_mode.
        QCOMPARE(int(info.st_mode & 07777), expected);
        // Restores owner read-write so the next row's makeDatabase can replace the file at the
        // same path, even after the 0400 row.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void conversionStoppedBeforeTheRenameKeepsTheOriginal()
    {
        const QString path = m_Home.filePath(QStringLiteral("stopped.kdf"));
        makeDatabase(path, QByteArray());
        const QByteArray before = fingerprint(path);
        // The switch is set through the class rather than through a dialog, so it is turned off
        // straight after the press and no later conversion stops early.
        FileEncryption::StopBeforeReplaceForTesting(true);
        press("bEncrypt", path);
        FileEncryption::StopBeforeReplaceForTesting(false);
        // The original is untouched where it was; the new copy lies beside it.
        QCOMPARE(fingerprint(path), before);
        const QString converting = path + QStringLiteral(".converting");
        QCOMPARE(FileEncryption::Leftovers(path), QStringList{converting});
        QCOMPARE(readBack(converting, m_Key), QStringLiteral("Order more lipstick"));
        // 0x0077 covers Qt's group and other permission flags. An empty result means only the
        // owner can read the leftover.
        QCOMPARE(QFile::permissions(converting) & 0x0077, QFile::Permissions());
        // A leftover is never overwritten: the next try changes nothing.
        const QByteArray leftover = fingerprint(converting);
        press("bEncrypt", path);
        QCOMPARE(fingerprint(path), before);
        QCOMPARE(fingerprint(converting), leftover);
        // Removed by hand so the leftover does not stay in the test home.
        QFile::remove(converting);
    }

    void cancelledDialogDoesNothing()
    {
        press("bEncrypt", QString());
        press("bDecrypt", QString());
        // Each press with nothing queued records one entry in unexpected, giving two here. Cleanup
        // still requires that no message was shown.
        QCOMPARE(m_Env->unexpected.size(), 2);
    }
};

QTEST_MAIN(FileEncTest)
#include "tst_fileenc.moc"
