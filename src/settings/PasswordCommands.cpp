/*
 * Runs the File menu's Set, Change and Remove passphrase commands. Each command is enabled only
 * while a file-type data source is open, with Set needing no held passphrase and the other two
 * needing one. An action checks its enabled state again, asks for the passphrase in a wPassword
 * dialog, and hands it to Apply. The passphrase is wiped afterwards. Apply rewrites the file under
 * an application-modal progress dialog and then reports the result.
 */
#include "settings/PasswordCommands.h"

#include "app/CommandDispatch.h"
#include "data/DataFile.h"
#include "data/DataFilePassphrase.h"
#include "data/ZRDataSource.h"
#include "platform/BusyCursor.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {
constexpr int kProgressAfterMs = 400;
const QString kReencrypting = QStringLiteral("Encrypting the data file…");
const QString kPassphraseSet =
    QStringLiteral("The data file is now encrypted with your passphrase. Backups made from now on are too.");
const QString kPassphraseRemoved =
    QStringLiteral("The data file is encrypted with the key built into the program again.");
const QString kNotChanged =
    QStringLiteral("The encryption of the data file could not be changed. The data file is unchanged and "
                   "opens as before.");

} // namespace

PasswordCommands::PasswordCommands(std::function<ZRDataSource*()> openSource, QObject* parent)
    : QObject(parent), m_OpenSource(std::move(openSource))
{
    // The command dispatch asks the App's helpers by this name.
    setObjectName(QStringLiteral("AppCommands"));
}

ZRDataSource* PasswordCommands::openFileSource() const
{
    // With no source function, or a source of another type, none of the commands is enabled.
    ZRDataSource* data = m_OpenSource ? m_OpenSource() : nullptr;
    return data && data->SourceType() == ZRDataSource::FileSource ? data : nullptr;
}

void PasswordCommands::run(wPassword::Purpose purpose)
{
    wPassword window(purpose, Commands::Frontmost());
    if (Environment::current().runModal(&window) != QDialog::Accepted)
        return;
    // The data file may have been closed while the dialog was open. In that case nothing is
    // applied, but the passphrase is still wiped.
    QByteArray passphrase = window.takePassphrase();
    if (ZRDataSource* data = openFileSource())
        Apply(Commands::Frontmost(), *data, passphrase);
    DataFilePassphrase::Wipe(passphrase);
}

bool PasswordCommands::Apply(QWidget* parent, ZRDataSource& data, const QByteArray& passphrase)
{
    // Apply checks the source type itself because it can be called directly as well as from run.
    if (data.SourceType() != ZRDataSource::FileSource)
        return false;
    const BusyCursor busy;
    // Empty cancel text leaves no cancel button. The 0–100 range matches the percentages the
    // rewrite reports.
    QProgressDialog progress(kReencrypting, QString(), 0, 100, parent);
    progress.setObjectName(QStringLiteral("passwordProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Shown once the rewrite takes a while, as it does on a large file.
    progress.setMinimumDuration(kProgressAfterMs);
    progress.setValue(0);
    const bool changed = DataFile::ChangePassphrase(data, passphrase, [&progress](int percent) {
        progress.setValue(percent);
        // Painted, while the user's keys and clicks wait for the rewrite.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    // The progress dialog is closed before the message so it does not stay over the message box.
    progress.close();
    if (!changed) {
        Environment::current().showMessage(parent, kNotChanged, Environment::MessageKind::Warning);
        return false;
    }
    // An empty passphrase means the file went back to the built-in key, so the message says so.
    Environment::current().showMessage(parent, passphrase.isEmpty() ? kPassphraseRemoved : kPassphraseSet);
    return true;
}

void PasswordCommands::_FileSetPassword_Action()
{
    // The condition is checked again because the command can arrive after the state it was enabled
    // for has changed.
    if (_FileSetPassword_Enabled())
        run(wPassword::Purpose::Set);
}

bool PasswordCommands::_FileSetPassword_Enabled()
{
    return openFileSource() && !DataFilePassphrase::IsHeld();
}

void PasswordCommands::_FileChangePassword_Action()
{
    if (_FileChangePassword_Enabled())
        run(wPassword::Purpose::Change);
}

bool PasswordCommands::_FileChangePassword_Enabled()
{
    return openFileSource() && DataFilePassphrase::IsHeld();
}

void PasswordCommands::_FileRemovePassword_Action()
{
    if (_FileRemovePassword_Enabled())
        run(wPassword::Purpose::Remove);
}

bool PasswordCommands::_FileRemovePassword_Enabled()
{
    // Remove uses Change's condition: both need an open file source and a held passphrase.
    return _FileChangePassword_Enabled();
}
