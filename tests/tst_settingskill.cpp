// A settings Save killed at any moment leaves the settings of one Save or of
// the one before, never a mixture: the program is killed (SIGKILL) while it
// saves three details over and over, and the file is read afterwards.

#include "app/App.h"
#include "data/kovoOptions.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

const char* const kLoopVariable = "KOVO_SETTINGS_SAVE_LOOP";

// The child: saves "<detail> n" for n = 1, 2, ... in one Save each, until it
// is killed. It says "saving" once the first Save is stored.
int saveUntilKilled(const QString& dataFile)
{
    App app(QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("KovoAcc.Prefs")));
    app.setStartWizardOnEmptyFile(false);
    if (!app.SetmDataFile(dataFile))
        return 2;
    QTextStream out(stdout);
    for (int n = 1;; ++n) {
        kovoOptions::Batch save;
        kovoOptions::RepName(*App::DataSource(), QStringLiteral("Name %1").arg(n));
        kovoOptions::District(*App::DataSource(), QStringLiteral("District %1").arg(n));
        kovoOptions::RepPhone1(*App::DataSource(), QStringLiteral("Phone %1").arg(n));
        if (!save.Store(*App::DataSource()))
            return 3;
        if (n == 1)
            out << "saving" << Qt::endl;
    }
}

// The number at the end of a saved detail, -1 when there is none.
int savedNumber(const QString& detail)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(" (\\d+)$")).match(detail);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class SettingsKillTest : public QObject
{
    Q_OBJECT

private slots:
    void aKilledSaveLeavesOneSaveWhole()
    {
        TestHome home;
        const QString file = home.filePath(QStringLiteral("killed.kdf"));
        int lastSeen = 0;
        for (int round = 0; round < 8; ++round) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kLoopVariable), file);
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            QByteArray said;
            QTRY_VERIFY2_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("saving")
                                          || child.state() == QProcess::NotRunning,
                                      qPrintable(QString::fromLocal8Bit(said + child.readAllStandardError())), 30000);
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            QTest::qWait(QRandomGenerator::global()->bounded(5, 80));
            child.kill();
            QVERIFY(child.waitForFinished(10000));

            auto app = makeTestApp(home, QStringLiteral("killed.kdf"));
            QVERIFY(App::DataSource());
            const int name = savedNumber(kovoOptions::RepName(*App::DataSource()));
            QVERIFY2(name >= 1, qPrintable(kovoOptions::RepName(*App::DataSource())));
            QCOMPARE(savedNumber(kovoOptions::District(*App::DataSource())), name);
            QCOMPARE(savedNumber(kovoOptions::RepPhone1(*App::DataSource())), name);
            lastSeen = std::max(lastSeen, name);
        }
        QVERIFY(lastSeen > 1); // the kills came in the middle of the saving
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString dataFile = qEnvironmentVariable(kLoopVariable);
    if (!dataFile.isEmpty())
        return saveUntilKilled(dataFile);
    SettingsKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingskill.moc"
