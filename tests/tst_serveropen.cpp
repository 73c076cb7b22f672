#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/ServerCommands.h"
#include "data/DataCopy.h"
#include "data/ServerDatabase.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/wInvoices.h"
#include "settings/wServerConnect.h"
#include "support/InvoiceFixtures.h"
#include "support/TestData.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>
#include <QtTest>

// The program opening server databases of the throwaway server that
// scripts/with-postgres.sh starts. One role of its own must give a password
// over TCP (the server trusts everybody else), so the password question is
// asked for real.
namespace {

const QString kPassword = QStringLiteral("Wattle & gum 42");

QString value(ZRDataSource& data, const QString& sql)
{
    RecordSet rs = data.SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("<none>");
}

// The root entries of a preferences file as it is on the disk.
QJsonObject entriesOnDisk(const QString& prefsFile)
{
    QFile file(prefsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("entries")).toObject();
}

// Types text over whatever the field holds, as a user selecting it first.
void retype(QWidget* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Fills the connection dialog by typing; sslDowns moves the SSL mode down
// from "prefer".
void typeSettings(wServerConnect* dialog, const ServerConnection& settings, int sslDowns = 0)
{
    retype(dialog->tfHost, settings.host);
    retype(dialog->tfPort, QString::number(settings.port));
    retype(dialog->tfDatabase, settings.database);
    retype(dialog->tfUser, settings.user);
    for (int i = 0; i < sslDowns; ++i)
        QTest::keyClick(dialog->pmSslMode, Qt::Key_Down);
    dialog->tfHost->setFocus();
}

// Answers the real modal windows in turn, one step each. Every step runs
// from a timer of its own, so a step may open the next window (the password
// question inside the connection dialog) and the next step still runs. A
// window nobody answers within a few seconds is closed and noted in failures,
// so the test fails instead of hanging.
class ModalSteps : public QObject
{
public:
    using Step = std::function<void(QWidget* modal)>;
    explicit ModalSteps(QList<Step> steps) : m_Steps(std::move(steps)) { schedule(); }

    bool done() const { return m_Next >= m_Steps.size(); }
    QStringList failures;
    // Windows (by object name) that come and go by themselves between the
    // steps, such as a progress bar: no step is spent on them.
    QStringList passBy;

private:
    void schedule() { QTimer::singleShot(kPollMs, this, [this] { poll(); }); }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (done()) {
            // A window still open once every step was taken was not expected.
            m_Waited = modal ? m_Waited + 1 : 0;
            if (modal && m_Waited * kPollMs > kPatienceMs) {
                failures << QStringLiteral("left open: ") + modal->windowTitle();
                modal->close();
            }
            schedule();
            return;
        }
        if (modal && passBy.contains(modal->objectName())) {
            schedule();
            return;
        }
        if (!modal) {
            if (++m_Waited * kPollMs > kPatienceMs)
                failures << QStringLiteral("no window for step %1").arg(m_Next + 1);
            else
                schedule();
            return;
        }
        m_Waited = 0;
        const Step step = m_Steps.at(m_Next++);
        schedule(); // before the step, which may wait in a window of its own
        step(modal);
    }

    static constexpr int kPollMs = 30;
    static constexpr int kPatienceMs = 5000;
    QList<Step> m_Steps;
    int m_Next = 0;
    int m_Waited = 0;
};

// The connection dialog's step: check it, then act on it.
ModalSteps::Step onConnectDialog(QStringList& failures, std::function<void(wServerConnect*)> act)
{
    return [&failures, act](QWidget* modal) {
        auto* dialog = qobject_cast<wServerConnect*>(modal);
        if (!dialog) {
            failures << QStringLiteral("expected the connection dialog, found ") + modal->metaObject()->className();
            modal->close();
            return;
        }
        act(dialog);
    };
}

// The password question's step: the password typed, then Return.
ModalSteps::Step onPasswordQuestion(QStringList& failures, const QString& typed)
{
    return [&failures, typed](QWidget* modal) {
        QWidget* field = QApplication::focusWidget();
        if (modal->objectName() != QLatin1String("passphraseQuestion") || !field || field->window() != modal) {
            failures << QStringLiteral("expected the password question, found ") + modal->objectName();
            modal->close();
            return;
        }
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

// For the scripted desktop: the connection dialog shown, the settings typed
// and Return pressed.
ScriptedEnvironment::DialogHandler typedIn(const ServerConnection& settings)
{
    return [settings](QDialog* modal) {
        auto* dialog = qobject_cast<wServerConnect*>(modal);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->show();
        typeSettings(dialog, settings);
        QTest::keyClick(dialog->tfHost, Qt::Key_Return);
        return dialog->result();
    };
}

bool enabled(const char* item)
{
    return Commands::IsEnabled(nullptr, QString::fromLatin1(item));
}

} // namespace

class ServerOpenTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    PgSettings m_Pg;
    QString m_Role;
    QString m_HbaFile;
    QString m_OldHba;
    std::unique_ptr<ZRDataSource> m_Admin;
    int m_Databases = 0;
    int m_Apps = 0;

    // The role that gives a password, over TCP, to database.
    ServerConnection asRole(const QString& database) const
    {
        ServerConnection settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = m_Pg.port;
        settings.user = m_Role;
        settings.database = database;
        return settings;
    }

    // A new, empty database that the role owns.
    QString newDatabase()
    {
        const QString name = QStringLiteral("kovo_open_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_Databases);
        m_Admin->setAutoCommit(true); // databases are made outside transactions
        m_Admin->SQLExecute(QStringLiteral("drop database if exists ") + name);
        m_Admin->SQLExecute(QStringLiteral("create database %1 owner %2").arg(name, m_Role));
        m_Admin->setAutoCommit(false);
        if (m_Admin->Error())
            qFatal("%s", qPrintable(m_Admin->ErrorMessage()));
        return name;
    }

    QString prefsFile(int app) const { return m_Home.filePath(QStringLiteral("app%1.Prefs").arg(app)); }

    // A new App (the one before it gone) with preferences of its own, or
    // those of the App given (a later start of the same installation).
    std::unique_ptr<App> newApp(std::unique_ptr<App>& previous, int samePrefsAs = 0)
    {
        previous.reset();
        const int number = samePrefsAs ? samePrefsAs : ++m_Apps;
        auto app = std::make_unique<App>(prefsFile(number));
        app->setStartWizardOnEmptyFile(false);
        return app;
    }

    // Text for a quoted literal with its line breaks kept (EscapeString
    // would turn them into "|").
    static QString literal(QString text) { return text.replace(QLatin1Char('\''), QStringLiteral("''")); }

    void writeHba(const QString& content)
    {
        const QString sql = QStringLiteral("copy (select regexp_replace(line, E'\\t', ' ', 'g') from "
                                           "unnest(string_to_array('%1', E'\\n')) as line) to '%2'")
                                .arg(literal(content), literal(m_HbaFile));
        m_Admin->setAutoCommit(true);
        m_Admin->SQLExecute(sql);
        m_Admin->SQLExecute(QStringLiteral("select pg_reload_conf()"));
        m_Admin->setAutoCommit(false);
        if (m_Admin->Error())
            qFatal("%s", qPrintable(m_Admin->ErrorMessage()));
    }

private slots:
    void initTestCase()
    {
        m_Pg = PgSettings::fromEnvironment();
        QVERIFY2(!m_Pg.host.isEmpty(),
                 "no PostgreSQL server: run the tests through scripts/with-postgres.sh (make test)");
        // libpq must find no password of its own unless a test gives it one.
        qputenv("PGPASSFILE", m_Home.filePath(QStringLiteral("no-pgpass")).toUtf8());
        qunsetenv("PGPASSWORD");
        qunsetenv("PGSERVICE");
        ServerConnection admin;
        admin.host = m_Pg.host;
        admin.port = m_Pg.port;
        admin.user = m_Pg.user;
        admin.database = m_Pg.database;
        ServerDatabase::Connection connection = ServerDatabase::Connect(admin);
        QVERIFY2(connection.source, qPrintable(connection.error));
        m_Admin = std::move(connection.source);

        m_Role = QStringLiteral("kovo_open_%1").arg(QCoreApplication::applicationPid());
        m_Admin->setAutoCommit(true);
        m_Admin->SQLExecute(QStringLiteral("drop role if exists ") + m_Role);
        m_Admin->SQLExecute(QStringLiteral("create role %1 login password '%2'")
                                .arg(m_Role, ZRDataSource::EscapeString(kPassword)));
        m_Admin->setAutoCommit(false);
        QVERIFY2(!m_Admin->Error(), qPrintable(m_Admin->ErrorMessage()));

        // The first matching line decides: the role's comes before the
        // server's trust lines.
        m_HbaFile = value(*m_Admin, QStringLiteral("select setting from pg_settings where name='hba_file'"));
        m_OldHba = value(*m_Admin, QStringLiteral("select pg_read_file('%1')").arg(ZRDataSource::EscapeString(m_HbaFile)));
        QVERIFY(m_OldHba.contains(QLatin1String("trust")));
        writeHba(QStringLiteral("host all %1 127.0.0.1/32 scram-sha-256\n").arg(m_Role) + m_OldHba);
        const QString database = newDatabase();
        QTRY_VERIFY_WITH_TIMEOUT(ServerDatabase::Connect(asRole(database)).needsPassword, 5000);
    }

    void cleanupTestCase()
    {
        ServerCommands::ForgetPassword();
        if (m_Admin && !m_OldHba.isEmpty())
            writeHba(m_OldHba);
    }

    void init()
    {
        ServerCommands::ForgetPassword();
    }

    // A new preferences file keeps no password; one kept by an earlier
    // version is handed out once and gone from the file.
    void storedPasswordReadOnceAndRemoved()
    {
        const QString file = m_Home.filePath(QStringLiteral("earlier.Prefs"));
        kovoAccPrefs prefs(file);
        QVERIFY(!entriesOnDisk(file).contains(QLatin1String(kovoAccPrefs::kServerPassword)));
        QCOMPARE(entriesOnDisk(file).value(QLatin1String(kovoAccPrefs::kServerSslMode)).toString(),
                 QStringLiteral("prefer"));
        // As an earlier version wrote it.
        prefs.SetPref(QString::fromLatin1(kovoAccPrefs::kServerPassword), kPassword, true);
        QVERIFY(entriesOnDisk(file).contains(QLatin1String(kovoAccPrefs::kServerPassword)));

        QCOMPARE(prefs.TakeStoredServerPassword(), kPassword.toUtf8());
        QVERIFY(!entriesOnDisk(file).contains(QLatin1String(kovoAccPrefs::kServerPassword)));
        QCOMPARE(prefs.TakeStoredServerPassword(), QByteArray());
    }

    // The port field takes digits only, whatever the locale's separators.
    void portTakesDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_AU") << "en_AU";
        QTest::newRow("de_DE") << "de_DE";
    }

    void portTakesDigits()
    {
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        ServerConnection noPort;
        noPort.port = 0;
        wServerConnect dialog(QStringLiteral("Open Server Database"), noPort, nullptr);
        QVERIFY(dialog.tfPort->text().isEmpty());
        QLocale::setDefault(before);
        QTest::keyClicks(dialog.tfPort, QStringLiteral("5.4,3x32"));
        QCOMPARE(dialog.tfPort->text(), QStringLiteral("54332"));
        QCOMPARE(dialog.settings().port, 54332);
    }

    // File > Open Server Database… with the real dialogs: the settings
    // typed, OK by Return, the password question answered by keys. The new,
    // empty database gets the schema and the invoice list opens on it.
    void openServerByTyping()
    {
        std::unique_ptr<App> app;
        app = newApp(app);
        const ServerConnection settings = asRole(newDatabase());
        QStringList failures;
        QString title;
        ModalSteps steps({onConnectDialog(failures,
                                          [&](wServerConnect* dialog) {
                                              title = dialog->windowTitle();
                                              typeSettings(dialog, settings);
                                              QTest::keyClick(dialog->tfHost, Qt::Key_Return);
                                          }),
                          onPasswordQuestion(failures, kPassword)});
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileOpenServer")));
        QVERIFY(steps.done());
        failures << steps.failures;
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QCOMPARE(title, QStringLiteral("Open Server Database"));

        ZRDataSource* data = app->openDataSource();
        QVERIFY(data);
        QCOMPARE(data->SourceType(), int(ZRDataSource::ServerSource));
        QVERIFY(ServerDatabase::HasTables(*data));
        QCOMPARE(value(*data, QStringLiteral("select data from options where opt='schemav'")), QStringLiteral("7"));

        wInvoices* invoices = app->ShowInvoices();
        QVERIFY(invoices);
        QTRY_VERIFY(invoices->windowHandle());
        QVERIFY2(invoices->windowHandle()->title().endsWith(QStringLiteral("%1 on 127.0.0.1").arg(settings.database)),
                 qPrintable(invoices->windowHandle()->title()));

        // Remembered for the next start, without the password.
        const QJsonObject entries = entriesOnDisk(prefsFile(m_Apps));
        QCOMPARE(entries.value(QLatin1String(kovoAccPrefs::kDataSource)).toString(), QStringLiteral("server"));
        QCOMPARE(entries.value(QLatin1String(kovoAccPrefs::kServerDatabase)).toString(), settings.database);
        QCOMPARE(entries.value(QLatin1String(kovoAccPrefs::kServerUser)).toString(), m_Role);
        QFile file(prefsFile(m_Apps));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        QVERIFY(!onDisk.contains(kPassword.toUtf8()));
        QVERIFY(!onDisk.contains(kPassword.toUtf8().toBase64()));

        // What needs a file is not offered on the server.
        for (const char* item : {"FileSaveCopy", "FileRestoreBackup", "FileSetPassword", "FileChangePassword",
                                 "FileRemovePassword", "FileCopyToServer"})
            QVERIFY2(!enabled(item), item);
        QVERIFY(enabled("FileCopyToDataFile"));
        QVERIFY(enabled("FileOpenDataFile"));
        app.reset();
    }

    // A refused connection tells the server's words in the dialog, which
    // stays for the settings to be put right; never the password. The data
    // file open before stays open.
    void refusalShowsTheServersMessage_data()
    {
        QTest::addColumn<bool>("asRole");
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("sslDowns");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << true << QString() << 0 << QStringLiteral("not-%1").arg(kPassword)
                                        << QStringLiteral("password authentication failed");
        QTest::newRow("no such database") << false << QStringLiteral("kovo_open_missing") << 0 << QString()
                                          << QStringLiteral("does not exist");
        QTest::newRow("ssl required") << false << QString() << 1 << QString()
                                      << QStringLiteral("SSL");
    }

    void refusalShowsTheServersMessage()
    {
        QFETCH(bool, asRole);
        QFETCH(QString, database);
        QFETCH(int, sslDowns);
        QFETCH(QString, typedPassword);
        QFETCH(QString, expected);
        std::unique_ptr<App> app;
        app = newApp(app);
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("before%1.kdf").arg(m_Apps))));

        ServerConnection settings = this->asRole(database.isEmpty() ? newDatabase() : database);
        if (!asRole)
            settings.user = m_Pg.user; // trusted over TCP
        QStringList failures;
        QString shown;
        QList<ModalSteps::Step> answers{onConnectDialog(failures, [&](wServerConnect* dialog) {
            typeSettings(dialog, settings, sslDowns);
            QTest::keyClick(dialog->tfHost, Qt::Key_Return);
        })};
        if (!typedPassword.isEmpty())
            answers << onPasswordQuestion(failures, typedPassword);
        answers << onConnectDialog(failures, [&](wServerConnect* dialog) {
            shown = dialog->lbStatus->text();
            QTest::keyClick(dialog->tfHost, Qt::Key_Escape);
        });
        ModalSteps steps(answers);
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileOpenServer")));
        QVERIFY(steps.done());
        failures << steps.failures;
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QVERIFY2(shown.contains(expected), qPrintable(shown));
        QVERIFY(!shown.contains(kPassword));
        QVERIFY(app->openDataSource());
        QCOMPARE(app->openDataSource()->SourceType(), int(ZRDataSource::FileSource));
        app.reset();
    }

    // At start the remembered server opens again: with the password an
    // earlier version stored (then gone from the file), with libpq's
    // password file, or asked once for the run. Cancelling the question
    // falls back to the data file.
    void rememberedServerAtStart_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("storedByEarlierVersion");
        QTest::addColumn<bool>("passwordFile");
        QTest::addColumn<bool>("opens");
        QTest::newRow("stored by an earlier version") << QString() << true << false << true;
        QTest::newRow("password file") << QString() << false << true << true;
        QTest::newRow("asked") << kPassword << false << false << true;
        QTest::newRow("question cancelled") << QString() << false << false << false;
    }

    void rememberedServerAtStart()
    {
        QFETCH(QString, password);
        QFETCH(bool, storedByEarlierVersion);
        QFETCH(bool, passwordFile);
        QFETCH(bool, opens);
        const ServerConnection settings = asRole(newDatabase());
        std::unique_ptr<App> app;
        app = newApp(app);
        const int installation = m_Apps;
        kovoAccPrefs& prefs = App::Prefs();
        ServerCommands::RememberSettings(prefs, settings);
        prefs.RememberSource(kovoAccPrefs::kSourceServer);
        if (storedByEarlierVersion)
            prefs.SetPref(QString::fromLatin1(kovoAccPrefs::kServerPassword), kPassword, true);
        const QString pgpass = m_Home.filePath(QStringLiteral("pgpass"));
        if (passwordFile) {
            QFile file(pgpass);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("127.0.0.1:%1:%2:%3:%4\n").arg(m_Pg.port).arg(settings.database, m_Role, kPassword).toUtf8());
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            qputenv("PGPASSFILE", pgpass.toUtf8());
        }

        ScriptedEnvironment env;
        env.passphrases << password.toUtf8();
        app = newApp(app, installation);
        app->Open();
        qputenv("PGPASSFILE", m_Home.filePath(QStringLiteral("no-pgpass")).toUtf8());

        ZRDataSource* data = app->openDataSource();
        QVERIFY(data);
        QCOMPARE(data->SourceType(), int(opens ? ZRDataSource::ServerSource : ZRDataSource::FileSource));
        QCOMPARE(env.passphraseQuestions.size(), int(!storedByEarlierVersion && !passwordFile));
        QVERIFY(!entriesOnDisk(prefsFile(installation)).contains(QLatin1String(kovoAccPrefs::kServerPassword)));
        QVERIFY(env.warnings.isEmpty());

        if (opens) {
            // The next start of the same run asks nothing: the password
            // is held (or libpq has it).
            if (passwordFile)
                qputenv("PGPASSFILE", pgpass.toUtf8());
            app = newApp(app, installation);
            app->Open();
            qputenv("PGPASSFILE", m_Home.filePath(QStringLiteral("no-pgpass")).toUtf8());
            QVERIFY(app->openDataSource());
            QCOMPARE(app->openDataSource()->SourceType(), int(ZRDataSource::ServerSource));
            QCOMPARE(env.passphraseQuestions.size(), int(!storedByEarlierVersion && !passwordFile));
        }
        QCOMPARE(env.unexpected, QStringList());
        app.reset();
    }

    // A database the program cannot ready (tables of another program) is
    // told about, and the data file open before stays open.
    void unreadiedDatabaseLeavesTheFileOpen()
    {
        std::unique_ptr<App> app;
        app = newApp(app);
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("stays.kdf"))));
        const ServerConnection settings = asRole(newDatabase());
        {
            ServerConnection owner = settings;
            owner.password = kPassword.toUtf8();
            ServerDatabase::Connection other = ServerDatabase::Connect(owner);
            QVERIFY2(other.source, qPrintable(other.error));
            QVERIFY(other.source->ExecuteInTransaction({QStringLiteral("create table ledger (entry text)")}));
        }
        ScriptedEnvironment env;
        env.modalHandlers << typedIn(settings);
        env.passphrases << kPassword.toUtf8();
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileOpenServer")));
        QCOMPARE(env.unexpected, QStringList());
        QCOMPARE(env.warnings.size(), 1);
        QVERIFY2(env.warnings.first().contains(QStringLiteral("could not be readied")), qPrintable(env.warnings.first()));
        QCOMPARE(app->openDataSource()->SourceType(), int(ZRDataSource::FileSource));
        QVERIFY(!App::Prefs().ServerIsRemembered());
        app.reset();
    }

    // A server that refuses at start is told, and the data file is offered.
    void refusedAtStartFallsBackToTheFile()
    {
        std::unique_ptr<App> app;
        app = newApp(app);
        const int installation = m_Apps;
        ServerConnection settings = asRole(QStringLiteral("kovo_open_missing"));
        settings.user = m_Pg.user;
        ServerCommands::RememberSettings(App::Prefs(), settings);
        App::Prefs().RememberSource(kovoAccPrefs::kSourceServer);
        ScriptedEnvironment env;
        app = newApp(app, installation);
        app->Open();
        QCOMPARE(env.warnings.size(), 1);
        QVERIFY2(env.warnings.first().contains(QStringLiteral("does not exist")), qPrintable(env.warnings.first()));
        QVERIFY(app->openDataSource());
        QCOMPARE(app->openDataSource()->SourceType(), int(ZRDataSource::FileSource));
        // Still the server at the next start: it may answer then.
        QVERIFY(App::Prefs().ServerIsRemembered());
        app.reset();
    }

    // Cancel on the copy's progress (the real windows, answered by keys)
    // leaves the server database as it was and the data file open.
    void copyToServerCancelled()
    {
        std::unique_ptr<App> app;
        app = newApp(app);
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("cancelled.kdf"))));
        InvoiceFixtures::addCustomer(QStringLiteral("Kept Here"));
        const ServerConnection settings = asRole(newDatabase());

        // Escape as soon as the progress shows: it is heard while the copy
        // holds every other input back.
        int escapes = 0;
        QTimer escape;
        escape.setInterval(0);
        connect(&escape, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == QLatin1String("wCopyProgress") && !escapes++)
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        escape.start();
        QStringList failures;
        QString told;
        ModalSteps steps({onConnectDialog(failures,
                                          [&](wServerConnect* dialog) {
                                              typeSettings(dialog, settings);
                                              QTest::keyClick(dialog->tfHost, Qt::Key_Return);
                                          }),
                          onPasswordQuestion(failures, kPassword), [&](QWidget* modal) {
                              if (auto* box = qobject_cast<QMessageBox*>(modal))
                                  told = box->text();
                              QTest::keyClick(modal, Qt::Key_Return);
                          }});
        steps.passBy << QStringLiteral("wCopyProgress");
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileCopyToServer")));
        QTRY_VERIFY(steps.done());
        failures << steps.failures;
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QCOMPARE(escapes, 1);
        QVERIFY2(told.contains(DataCopy::CancelledMessage()), qPrintable(told));

        QCOMPARE(app->openDataSource()->SourceType(), int(ZRDataSource::FileSource));
        ServerConnection check = settings;
        check.password = kPassword.toUtf8();
        ServerDatabase::Connection server = ServerDatabase::Connect(check);
        QVERIFY2(server.source, qPrintable(server.error));
        QVERIFY(!ServerDatabase::HasTables(*server.source));
        QVERIFY(!App::Prefs().ServerIsRemembered());
        app.reset();
    }

    // The open data file copied to a new server database and opened there,
    // then copied back into a new data file and opened: the data arrive
    // whole both ways, and opening a file makes it the remembered source.
    void copyRoundTrip()
    {
        std::unique_ptr<App> app;
        app = newApp(app);
        QVERIFY(app->SetmDataFile(m_Home.filePath(QStringLiteral("round.kdf"))));
        InvoiceFixtures::addCampaign(202601, 1, QDate(2026, 1, 20));
        const qint64 customer = InvoiceFixtures::addCustomer(QStringLiteral("O'Brien & Sons"));
        const qint64 invoice = InvoiceFixtures::addInvoice(customer, 202601);
        InvoiceFixtures::addItem(invoice, 123.45);
        QVERIFY(enabled("FileCopyToServer"));
        QVERIFY(!enabled("FileCopyToDataFile"));
        QVERIFY(enabled("FileSaveCopy"));

        const ServerConnection settings = asRole(newDatabase());
        ScriptedEnvironment env;
        env.modalHandlers << typedIn(settings);
        env.passphrases << kPassword.toUtf8();
        env.yesNoAnswers << true; // open the server database now
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileCopyToServer")));
        QCOMPARE(env.unexpected, QStringList());
        QVERIFY2(env.warnings.isEmpty(), qPrintable(env.warnings.join(QLatin1Char('\n'))));

        ZRDataSource* server = app->openDataSource();
        QCOMPARE(server->SourceType(), int(ZRDataSource::ServerSource));
        const QString name = QStringLiteral("select name from customers where id=%1").arg(customer);
        const QString total = QStringLiteral("select sum(ttlprice) from invoiceitems where invid=%1").arg(invoice);
        QCOMPARE(value(*server, name), QStringLiteral("O'Brien & Sons"));
        QCOMPARE(value(*server, total).toDouble(), 123.45);
        QVERIFY(App::Prefs().ServerIsRemembered());

        const QString back = m_Home.filePath(QStringLiteral("back.kdf"));
        env.saveFileNames << back;
        env.yesNoAnswers << true; // open the new data file now
        QVERIFY(Commands::Run(nullptr, QStringLiteral("FileCopyToDataFile")));
        QCOMPARE(env.unexpected, QStringList());
        QVERIFY2(env.warnings.isEmpty(), qPrintable(env.warnings.join(QLatin1Char('\n'))));
        ZRDataSource* file = app->openDataSource();
        QCOMPARE(file->SourceType(), int(ZRDataSource::FileSource));
        QCOMPARE(QFileInfo(file->DatabaseName()).absoluteFilePath(), QFileInfo(back).absoluteFilePath());
        QCOMPARE(value(*file, name), QStringLiteral("O'Brien & Sons"));
        QCOMPARE(value(*file, total).toDouble(), 123.45);
        QVERIFY(!App::Prefs().ServerIsRemembered());
        app.reset();
    }
};

QTEST_MAIN(ServerOpenTest)
#include "tst_serveropen.moc"
