/*
 * Runs the server-database commands: opening the remembered server or one the user picks, copying
 * the open data file to a server, and copying the open server database to a new data file. Every
 * connection goes through Connect. Connect reuses a password held for the run under the same user,
 * host, port, database and service key. It asks for a password when the server wants one, and
 * wipes the password it was given before returning. A connected source must pass ready before
 * App::SetServerSource takes it. Copies run under CopyProgress, which is closed before any warning
 * or question.
 */
#include "app/ServerCommands.h"

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/DataFileCommands.h"
#include "app/DataFileTypes.h"
#include "data/DataCopy.h"
#include "data/DataFilePassphrase.h"
#include "data/ServerDatabase.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "platform/Environment.h"
#include "platform/InputGate.h"
#include "settings/wServerConnect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString kOpenTitle = QStringLiteral("Open Server Database");
const QString kCopyToServerTitle = QStringLiteral("Copy Data File to Server");
const QString kCopyToFileTitle = QStringLiteral("Copy Server Database to Data File");
const QString kPasswordWanted =
    QStringLiteral("The server %1 asks for the password of %2. It is kept until the program ends, "
                   "never stored. Type the password to connect:");
const QString kNoPassword = QStringLiteral("No password was given.");
const QString kRememberedRefused =
    QStringLiteral("The server database %1 could not be opened:\n\n%2\n\nPlease choose a data file instead.");
const QString kNotReady = QStringLiteral("The server database %1 could not be readied for use:\n\n%2");
const QString kCopying = QStringLiteral("Copying the data file to the server database %1…");
const QString kCopyFailed = QStringLiteral("The data file could not be copied to the server database %1:\n\n%2");
const QString kCopiedOpenNow =
    QStringLiteral("The data file was copied to the server database %1. Open the server database now?");
const QString kSavingFile = QStringLiteral("Copying the server database %1 to the data file %2…");
const QString kSaveFailed = QStringLiteral("The server database could not be copied to the data file %1:\n\n%2");
const QString kSavedOpenNow = QStringLiteral("The server database was copied to the data file %1. Open it now?");


void warn(QWidget* parent, const QString& text)
{
    Environment::current().showMessage(parent, text, Environment::MessageKind::Warning);
}

QString hostName(const QString& host)
{
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// An empty host reads as localhost: database "acc" with host "" gives "acc on localhost".
QString nameOf(const ServerConnection& settings)
{
    return QStringLiteral("%1 on %2").arg(settings.database, hostName(settings.host));
}

// The password the user gave for one server and user, for the rest of the
// run only.
struct HeldPassword
{
    // The key made by ownerOf; Connect reuses the password only when the new settings give this
    // same key.
    QString owner;
    QByteArray password;
    // The held bytes are wiped when the function-local static is destroyed at program end.
    ~HeldPassword() { DataFilePassphrase::Wipe(password); }
    // Clearing owner too means no key matches until a new password is held.
    void forget()
    {
        owner.clear();
        DataFilePassphrase::Wipe(password);
    }
};

HeldPassword& heldPassword()
{
    // One instance, made on first use, shared by every connection of the run.
    static HeldPassword held;
    return held;
}

QString ownerOf(const ServerConnection& settings)
{
    // User "ann", host "db", port 5432, database "acc" and empty service give "ann@db:5432/acc|".
    // sslMode and password are not part of the key.
    return QStringLiteral("%1@%2:%3/%4|%5")
        .arg(settings.user, settings.host)
        .arg(settings.port)
        .arg(settings.database, settings.service);
}

// A long copy: a bar that moves with it and Cancel, the only input heard
// meanwhile.
class CopyProgress
{
public:
    // The 0 to 100 modal dialog is shown and pumped once in the constructor, so it paints before
    // the copy's first report.
    CopyProgress(QWidget* parent, const QString& text) : m_Dialog(parent)
    {
        m_Dialog.setObjectName(QStringLiteral("wCopyProgress"));
        m_Dialog.setWindowTitle(QCoreApplication::applicationName());
        m_Dialog.setLabelText(text);
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("pbCopy"));
        m_Dialog.setBar(bar);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("bCancel"));
        m_Dialog.setCancelButton(cancel);
        // Escape and the close box cancel as the button does.
        QObject::connect(&m_Dialog, &QDialog::rejected, &m_Dialog, &QProgressDialog::cancel);
        m_Dialog.setRange(0, 100);
        m_Dialog.setWindowModality(Qt::ApplicationModal);
        m_Dialog.setMinimumDuration(0);
        // With auto close and auto reset off, reaching 100 leaves the dialog up until close is
        // called.
        m_Dialog.setAutoClose(false);
        m_Dialog.setAutoReset(false);
        m_Dialog.show();
        m_Gate = std::make_unique<InputGate>(nullptr, QList<QWidget*>{&m_Dialog});
        m_Gate->Pump();
    }

    DataCopy::Progress callback()
    {
        // Each report sets the bar and pumps input through the gate. It answers false once the
        // dialog was cancelled.
        return [this](int percent) {
            m_Dialog.setValue(percent);
            m_Gate->Pump();
            return !m_Dialog.wasCanceled();
        };
    }

    // Gone before anything else is said.
    void close()
    {
        // The gate is dropped before hiding, so the warning or question that follows is not shut
        // out by it.
        m_Gate.reset();
        m_Dialog.hide();
    }

private:
    QProgressDialog m_Dialog;
    std::unique_ptr<InputGate> m_Gate;
};

// Brings the database to the program's schema; false after telling why.
bool ready(QWidget* parent, ZRDataSource& source, const ServerConnection& settings)
{
    QString error;
    if (ServerDatabase::Prepare(source, &error))
        return true;
    warn(parent, kNotReady.arg(nameOf(settings), error));
    return false;
}

// The connection dialog; the source it connected to when the user chose OK.
std::unique_ptr<ZRDataSource> chooseServer(QWidget* parent, const QString& title, ServerConnection* chosen)
{
    // Each attempt in the dialog overwrites this, so it holds the result of the latest attempt.
    std::unique_ptr<ZRDataSource> connected;
    wServerConnect dialog(
        title, ServerCommands::RememberedSettings(App::Prefs()),
        [&connected](QWidget* asking, const ServerConnection& settings) {
            QString refusal;
            connected = ServerCommands::Connect(asking, settings, &refusal);
            if (connected)
                return QString();
            // An empty return marks success here. So a cancelled password question, which leaves
            // refusal empty, is reported as kNoPassword instead.
            return refusal.isEmpty() ? kNoPassword : refusal;
        },
        parent);
    // Cancelling after a failed attempt gives null even though an attempt was made.
    if (Environment::current().runModal(&dialog) != QDialog::Accepted || !connected)
        return nullptr;
    *chosen = dialog.settings();
    return connected;
}

QWidget* dialogParent()
{
    return Commands::Frontmost();
}

// The new data file for a copy of the server database, with the data file's
// extension; empty when cancelled.
QString chooseNewDataFile(QWidget* parent, const ZRDataSource& server)
{
    const QString folder = QFileInfo(DataFileCommands::DefaultDataFilePath()).absolutePath();
    // A default folder F and database "acc" propose F/acc.kdf.
    const QString proposed = QDir(folder).filePath(server.DatabaseName() + QStringLiteral(".kdf"));
    QString chosen = Environment::current().saveFileName(parent, kCopyToFileTitle, proposed);
    // The extension is added only when there is no suffix: "copy" becomes "copy.kdf", "copy.bak"
    // stays as it is.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".kdf");
    return chosen;
}
} // namespace

ServerCommands::ServerCommands(QObject* parent) : QObject(parent)
{
    // The command dispatch asks the App's helpers by this name.
    setObjectName(QStringLiteral("AppCommands"));
}

ServerConnection ServerCommands::RememberedSettings(kovoAccPrefs& prefs)
{
    auto preference = [&prefs](const char* key) { return prefs.GetPref(QString::fromLatin1(key)); };
    ServerConnection settings;
    settings.host = preference(kovoAccPrefs::kServerHost);
    // toInt gives 0 for empty or non-numeric text.
    settings.port = preference(kovoAccPrefs::kServerPort).toInt();
    settings.database = preference(kovoAccPrefs::kServerDatabase);
    settings.user = preference(kovoAccPrefs::kServerUser);
    const QString sslMode = preference(kovoAccPrefs::kServerSslMode);
    // An empty stored mode keeps the ServerConnection default.
    if (!sslMode.isEmpty())
        settings.sslMode = sslMode;
    return settings;
}

void ServerCommands::RememberSettings(kovoAccPrefs& prefs, const ServerConnection& settings)
{
    auto remember = [&prefs](const char* key, const QString& value) {
        prefs.SetPref(QString::fromLatin1(key), value);
    };
    remember(kovoAccPrefs::kServerHost, settings.host);
    // A port of 0 or less is stored as empty text, which RememberedSettings reads back as 0.
    remember(kovoAccPrefs::kServerPort, settings.port > 0 ? QString::number(settings.port) : QString());
    remember(kovoAccPrefs::kServerDatabase, settings.database);
    remember(kovoAccPrefs::kServerUser, settings.user);
    remember(kovoAccPrefs::kServerSslMode, settings.sslMode);
}

void ServerCommands::TakeStoredPassword(kovoAccPrefs& prefs)
{
    QByteArray stored = prefs.TakeStoredServerPassword();
    if (stored.isEmpty())
        return;
    HeldPassword& held = heldPassword();
    held.forget();
    // Held under the remembered settings' key, so only a Connect with those same settings uses it,
    // as OpenRemembered does.
    held.owner = ownerOf(RememberedSettings(prefs));
    held.password = stored;
    DataFilePassphrase::Wipe(stored);
}

void ServerCommands::ForgetPassword()
{
    heldPassword().forget();
}

QString ServerCommands::SourceName(const ZRDataSource& source)
{
    return QStringLiteral("%1 on %2").arg(source.DatabaseName(), hostName(source.Host()));
}

std::unique_ptr<ZRDataSource> ServerCommands::Connect(QWidget* parent, ServerConnection settings, QString* refusal)
{
    // Connecting may take seconds; the question below restores the arrow.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Pops the wait cursor on every return path, including the cancelled question.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    HeldPassword& held = heldPassword();
    const QString owner = ownerOf(settings);
    // The held password applies only when the caller gave none, the key matches and a password is
    // held.
    const bool usesHeld = settings.password.isEmpty() && held.owner == owner && !held.password.isEmpty();
    if (usesHeld)
        settings.password = held.password;
    ServerDatabase::Connection connection = ServerDatabase::Connect(settings);
    if (!connection.source && usesHeld) {
        // The password given earlier in the run no longer opens it: ask again.
        held.forget();
        DataFilePassphrase::Wipe(settings.password);
        connection = ServerDatabase::Connect(settings);
    }
    // Reached after the first attempt or after the retry without the held password.
    if (connection.needsPassword) {
        const QString user = settings.user.isEmpty() ? QStringLiteral("your user") : settings.user;
        // The arrow is pushed over the wait cursor for the question only, then popped, leaving the
        // wait cursor for the connect that follows.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        QByteArray typed = Environment::current().askPassphrase(
            parent, kPasswordWanted.arg(hostName(settings.host), user));
        QGuiApplication::restoreOverrideCursor();
        // An empty answer counts as cancelled. refusal is cleared so callers show no message.
        if (typed.isEmpty()) {
            if (refusal)
                refusal->clear();
            return nullptr;
        }
        settings.password = typed;
        connection = ServerDatabase::Connect(settings);
        // Only a password that opened the database is held, replacing any password held before,
        // under this key.
        if (connection.source) {
            held.forget();
            held.owner = owner;
            // Built from raw data and size, giving a deep copy that outlives the wipe of typed
            // below.
            held.password = QByteArray(typed.constData(), typed.size());
        }
        DataFilePassphrase::Wipe(typed);
    }
    // Every path that gets here wipes the password in settings, whether it was given, held or
    // typed.
    DataFilePassphrase::Wipe(settings.password);
    // On failure the server's error text goes out; a cancelled question returned earlier with
    // refusal empty.
    if (!connection.source && refusal)
        *refusal = connection.error;
    return std::move(connection.source);
}

bool ServerCommands::OpenRemembered(QWidget* parent)
{
    App* app = App::instance();
    if (!app)
        return false;
    // The remembered settings give the key that TakeStoredPassword held its password under.
    const ServerConnection settings = RememberedSettings(App::Prefs());
    QString refusal;
    std::unique_ptr<ZRDataSource> source = Connect(parent, settings, &refusal);
    if (!source) {
        // A question the user cancelled needs no message.
        if (!refusal.isEmpty())
            warn(parent, kRememberedRefused.arg(nameOf(settings), refusal));
        return false;
    }
    // The source is offered to the App only once it is readied, and the App's answer is the
    // result.
    return ready(parent, *source, settings) && app->SetServerSource(std::move(source));
}

void ServerCommands::_FileOpenServer_Action()
{
    App* app = App::instance();
    QWidget* parent = dialogParent();
    ServerConnection settings;
    std::unique_ptr<ZRDataSource> source = chooseServer(parent, kOpenTitle, &settings);
    // A database that cannot be readied leaves the open source as it was.
    if (!source || !ready(parent, *source, settings))
        return;
    // Settings are saved only when the App took the source.
    if (app->SetServerSource(std::move(source)))
        RememberSettings(App::Prefs(), settings);
}

bool ServerCommands::_FileCopyToServer_Enabled()
{
    const ZRDataSource* data = App::instance() ? App::instance()->openDataSource() : nullptr;
    // Enabled only while the open source is a data file.
    return data && data->SourceType() == ZRDataSource::FileSource;
}

void ServerCommands::_FileCopyToServer_Action()
{
    App* app = App::instance();
    ZRDataSource* file = app->openDataSource();
    if (!file)
        return;
    QWidget* parent = dialogParent();
    ServerConnection settings;
    std::unique_ptr<ZRDataSource> server = chooseServer(parent, kCopyToServerTitle, &settings);
    if (!server)
        return;
    QString error;
    bool copied = false;
    {
        // The block destroys the dialog before any warning or question follows.
        CopyProgress progress(parent, kCopying.arg(nameOf(settings)));
        copied = DataCopy::FileToServer(*file, *server, progress.callback(), &error);
        progress.close();
    }
    if (!copied) {
        warn(parent, kCopyFailed.arg(nameOf(settings), error));
        return;
    }
    // Saved after a successful copy, whether or not the user opens the server.
    RememberSettings(App::Prefs(), settings);
    // The connection used for the copy becomes the open source only if the user agrees and ready
    // succeeds.
    if (Environment::current().askYesNo(parent, kCopiedOpenNow.arg(nameOf(settings)))
        && ready(parent, *server, settings))
        app->SetServerSource(std::move(server));
}

bool ServerCommands::_FileCopyToDataFile_Enabled()
{
    const ZRDataSource* data = App::instance() ? App::instance()->openDataSource() : nullptr;
    return data && data->SourceType() == ZRDataSource::ServerSource;
}

void ServerCommands::_FileCopyToDataFile_Action()
{
    App* app = App::instance();
    ZRDataSource* server = app->openDataSource();
    // The source type is checked here as well as in the enabling rule.
    if (!server || server->SourceType() != ZRDataSource::ServerSource)
        return;
    QWidget* parent = dialogParent();
    const QString chosen = chooseNewDataFile(parent, *server);
    if (chosen.isEmpty())
        return;
    // The absolute path is used for the copy and the stamp; the native form is only shown in
    // messages.
    const QString target = QFileInfo(chosen).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(target);
    QString error;
    bool copied = false;
    {
        CopyProgress progress(parent, kSavingFile.arg(SourceName(*server), shown));
        copied = DataCopy::ServerToFile(*server, target, progress.callback(), &error);
        progress.close();
    }
    if (!copied) {
        warn(parent, kSaveFailed.arg(shown, error));
        return;
    }
    // The new file gets the data file type before it is offered for opening.
    DataFileTypes::Stamp(target, DataFileTypes::KovoAccountsDataFile());
    if (Environment::current().askYesNo(parent, kSavedOpenNow.arg(shown)))
        app->SetmDataFile(target);
}
