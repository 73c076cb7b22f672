// A backup or a restore killed (SIGKILL) at any moment leaves a data file
// that opens with the data of before or of the backup, never no file or a
// broken one, and no broken file under a backup's name: the program is
// killed while it backs up, or restores, over and over, and the files are
// read afterwards.

#include "backups/BackupCheck.h"
#include "backups/BackupFolder.h"
#include "backups/Backups.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "support/TestData.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

namespace {

const char* const kBackupLoop = "KOVO_BACKUP_LOOP";
const char* const kRestoreLoop = "KOVO_RESTORE_LOOP";

QByteArray key()
{
    return EncryptionKeys::DataFileKey();
}

// A data file with count customers (and enough pages that copying it takes a while).
bool makeDataFile(const QString& path, int count)
{
    ZRDataSource source(ZRDataSource::FileSource, key(), path);
    QStringList statements{QStringLiteral("create table customers (id integer primary key, name text)"),
                           QStringLiteral("create table invoices (id integer primary key, orderdate text)")};
    for (int n = 0; n < count; ++n)
        statements << QStringLiteral("insert into customers (name) values ('%1')").arg(QString(300, QLatin1Char('a' + n % 26)));
    return source.ExecuteInTransaction(statements);
}

qint64 customersIn(const QString& path)
{
    const BackupCheck::Contents contents = BackupCheck::ReadContents(path, key());
    return contents.read ? contents.customers : -1;
}

// The children: each says "looping" once its first round is done, then goes
// on until it is killed.
int backUpUntilKilled(const QString& dataFile)
{
    ZRDataSource source(ZRDataSource::FileSource, key(), dataFile);
    QDateTime made(QDate(2026, 3, 7), QTime(9, 0));
    QTextStream out(stdout);
    for (int n = 1;; ++n) {
        if (!MakeBackup(source, key(), BackupSettings(), made).made)
            return 3;
        made = made.addSecs(60);
        if (n == 1)
            out << "looping" << Qt::endl;
    }
}

int restoreUntilKilled(const QString& dataFile, const QStringList& backups)
{
    auto source = std::make_unique<ZRDataSource>(ZRDataSource::FileSource, key(), dataFile);
    QDateTime now(QDate(2026, 3, 7), QTime(9, 0));
    QTextStream out(stdout);
    for (int n = 1;; ++n) {
        BackupRestore restore(backups.at(n % backups.size()), dataFile, key());
        if (!restore.prepare(*source, BackupSettings(), now))
            return 3;
        source.reset();
        if (!restore.commit())
            return 4;
        source = std::make_unique<ZRDataSource>(ZRDataSource::FileSource, key(), dataFile);
        now = now.addSecs(60);
        if (n == 1)
            out << "looping" << Qt::endl;
    }
}

// Starts this program as a child with the variable set; kills it a random
// while after it said it was looping.
bool killMidway(const char* variable, const QString& value)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), value);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted())
        return false;
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!(said += child.readAllStandardOutput()).contains("looping")) {
        if (child.state() == QProcess::NotRunning || waited.elapsed() > 60000)
            return false;
        child.waitForReadyRead(100);
    }
    QTest::qWait(QRandomGenerator::global()->bounded(0, 250));
    const bool running = child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished(10000);
    return running;
}

} // namespace

class BackupKillTest : public QObject
{
    Q_OBJECT

private slots:
    void aKilledBackupLeavesTheDataFileAndOnlyWholeBackups()
    {
        TestHome home;
        const QString dataFile = home.filePath(QStringLiteral("Accounts.kdf"));
        QVERIFY(makeDataFile(dataFile, 3000));
        const QString folder = BackupSettings::defaultFolder(dataFile);
        for (int round = 0; round < 6; ++round) {
            QVERIFY(killMidway(kBackupLoop, dataFile));
            QCOMPARE(customersIn(dataFile), 3000);
            for (const BackupEntry& backup : BackupFolder::list(folder, dataFile)) {
                QString error;
                QVERIFY2(BackupCheck::Verify(backup.path, key(), {}, &error), qPrintable(backup.path + error));
            }
        }
        // The next backup is made, and clears what the killed ones left.
        ZRDataSource source(ZRDataSource::FileSource, key(), dataFile);
        QVERIFY(MakeBackup(source, key(), BackupSettings(), QDateTime(QDate(2026, 4, 1), QTime(8, 0))).made);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.part*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    void aKilledRestoreLeavesTheOldOrTheRestoredFile()
    {
        TestHome home;
        const QString dataFile = home.filePath(QStringLiteral("Accounts.kdf"));
        const QString first = home.filePath(QStringLiteral("first.kdfbak"));
        const QString second = home.filePath(QStringLiteral("second.kdfbak"));
        QVERIFY(makeDataFile(dataFile, 2500));
        QVERIFY(makeDataFile(first, 2000));
        QVERIFY(makeDataFile(second, 3000));
        QSet<qint64> seen;
        for (int round = 0; round < 8; ++round) {
            QVERIFY(killMidway(kRestoreLoop, dataFile + QLatin1Char('|') + first + QLatin1Char('|') + second));
            const qint64 customers = customersIn(dataFile);
            QVERIFY2(customers == 2500 || customers == 2000 || customers == 3000, qPrintable(QString::number(customers)));
            QString error;
            QVERIFY2(BackupCheck::Verify(dataFile, key(), {}, &error), qPrintable(error));
            seen.insert(customers);
        }
        QVERIFY(seen.contains(2000) || seen.contains(3000)); // the kills came after restores too
    }
};

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (const QString file = qEnvironmentVariable(kBackupLoop); !file.isEmpty())
        return backUpUntilKilled(file);
    if (const QStringList files = qEnvironmentVariable(kRestoreLoop).split(QLatin1Char('|')); files.size() == 3)
        return restoreUntilKilled(files.at(0), files.mid(1));
    BackupKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backupkill.moc"
