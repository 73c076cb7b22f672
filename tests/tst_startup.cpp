// The real program, started offscreen in a home of its own: the data file it
// creates on the first start, and the hand-over of files from a second start
// to the one already running.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kDataKey("startup-test-key-7Q");

QString program()
{
    return qEnvironmentVariable("KOVO_BINARY_DIR") + QStringLiteral("/src/kovo-accounts");
}

// What sqlcipher prints for a query on file, opened with key (none: no key);
// the error text when it fails.
QString sqlcipher(const QString& file, const QByteArray& key, const QString& sql)
{
    QStringList arguments;
    if (!key.isEmpty())
        arguments << QStringLiteral("-cmd") << QStringLiteral("pragma key='%1'").arg(QString::fromLatin1(key));
    arguments << file << sql;
    QProcess process;
    process.start(QStringLiteral("sqlcipher"), arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("<sqlcipher did not finish>");
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Home;
    QProcess m_Running;

    QProcessEnvironment environment() const { return environmentIn(m_Home); }

    static QString runtimeFolder(const QTemporaryDir& home)
    {
        const QString folder = home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }

    static QProcessEnvironment environmentIn(const QTemporaryDir& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder(home));
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KOVO_DATA_KEY"), QString::fromLatin1(kDataKey));
        return env;
    }

    QString dataFile() const { return m_Home.filePath(QStringLiteral("Documents/KovoAccData.kdf")); }

    // The data file the running program has open, from its preferences.
    QString rememberedDataFile() const
    {
        QFile prefs(m_Home.filePath(QStringLiteral(".config/kovo-accounts/KovoAcc.Prefs")));
        if (!prefs.open(QIODevice::ReadOnly))
            return QString();
        return QJsonDocument::fromJson(prefs.readAll()).object().value("entries").toObject().value("10").toString();
    }

    // Starts the program again with these arguments; its exit code.
    int startAgain(const QStringList& arguments)
    {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(program(), arguments);
        if (!second.waitForFinished(20000)) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Home.isValid());
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
    }

    void cleanupTestCase()
    {
        if (m_Running.state() != QProcess::NotRunning) {
            m_Running.terminate();
            if (!m_Running.waitForFinished(10000))
                m_Running.kill();
            m_Running.waitForFinished();
        }
    }

    void manualIsBesideTheProgram()
    {
        QVERIFY(QFile::exists(QFileInfo(program()).dir().filePath(QStringLiteral("Help/index.html"))));
    }

    void firstStartCreatesAnEncryptedDataFile()
    {
        m_Running.setProcessEnvironment(environment());
        m_Running.start(program(), {});
        QVERIFY(m_Running.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(rememberedDataFile(), dataFile(), 30000);
        // The schema is written once the file is there and remembered.
        // Each look derives the key anew, so the wait is bounded by the clock
        // rather than by a count of looks; the last answer shows what failed.
        QElapsedTimer waited;
        waited.start();
        QString version;
        while ((version = sqlcipher(dataFile(), kDataKey,
                                    QStringLiteral("select data from options where opt='schemav';")))
                   != QStringLiteral("7")
               && waited.elapsed() < 60000)
            QTest::qWait(100);
        QCOMPARE(version, QStringLiteral("7"));
        QCOMPARE(m_Running.state(), QProcess::Running);

        // Encrypted: without the key the file is not a database.
        QVERIFY(sqlcipher(dataFile(), QByteArray(), QStringLiteral("select count(*) from options;"))
                    .contains(QStringLiteral("not a database")));
        QFile raw(dataFile());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.read(16).startsWith("SQLite format 3"));
    }

    // The socket a running program listens on, in its runtime folder.
    QString socketName(const QTemporaryDir& home) const
    {
        const QByteArray configFolder = home.filePath(QStringLiteral(".config/kovo-accounts")).toUtf8();
        return QDir(runtimeFolder(home)).filePath(
            QStringLiteral("kovo-accounts-")
            + QString::fromLatin1(QCryptographicHash::hash(configFolder, QCryptographicHash::Sha1).toHex().left(12)));
    }

    void secondStartHandsItsFilesOver()
    {
        QVERIFY(m_Running.state() == QProcess::Running);
        // The first start's file is empty, so "First Steps" waits for its
        // user. Give the file a customer and start afresh: the program then
        // runs freely when a second start hands its files over.
        m_Running.terminate();
        QVERIFY(m_Running.waitForFinished(10000));
        QFile::remove(socketName(m_Home));
        QVERIFY(sqlcipher(dataFile(), kDataKey, QStringLiteral("insert into customers (name) values ('Ann');"))
                    .isEmpty());
        m_Running.start(program(), {});
        QVERIFY(m_Running.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socketName(m_Home)), 30000);
        // An empty file: a new data file the desktop hands over (a name that
        // does not exist would first be asked about).
        const QString other = m_Home.filePath(QStringLiteral("Second Business.kdf"));
        QFile(other).open(QIODevice::WriteOnly);

        QCOMPARE(startAgain({other}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(rememberedDataFile(), other, 30000);
        // Under the sanitizer, beside other tests, making the file's tables
        // and summaries can take the program well over half a minute.
        QTRY_VERIFY_WITH_TIMEOUT(sqlcipher(other, kDataKey, QStringLiteral("select count(*) from campaigns;"))
                                     == QStringLiteral("0"),
                                 90000);

        // Without files a second start only brings the running one forward.
        QCOMPARE(startAgain({}), 0);
        QCOMPARE(m_Running.state(), QProcess::Running);
        QCOMPARE(rememberedDataFile(), other);
        // Only the one data file of the first start, and the one handed over.
        QCOMPARE(QDir(m_Home.filePath(QStringLiteral("Documents"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("KovoAccData.kdf")});
        // Owner-only, like every file that holds the data.
        QCOMPARE(QFile::permissions(dataFile()) & 0x0077, QFile::Permissions());
        QCOMPARE(QFile::permissions(other) & 0x0077, QFile::Permissions());
    }

    void socketNameHeldByAnotherDoesNotStopTheStart()
    {
        // Something else holds the socket's name in the runtime folder: the
        // program starts on its own instead of quitting silently.
        QTemporaryDir home;
        const QString name = socketName(home);
        QFile squatter(name);
        QVERIFY(squatter.open(QIODevice::WriteOnly));
        squatter.close();

        QProcess process;
        process.setProcessEnvironment(environmentIn(home));
        process.start(program(), {});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("Documents/KovoAccData.kdf"))), 30000);
        QVERIFY(!process.waitForFinished(1000));
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        QVERIFY(QFile::exists(name));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
