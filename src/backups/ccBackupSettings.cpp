/*
 * Builds the Backups page of the preferences and moves its values between the fields and
 * BackupSettings. Folders are shown with native separators and stored with forward slashes.
 * ReadSavedSettings fills the fields, Validate checks the two folders, and SaveSettings writes the
 * fields as they are without checking them itself.
 */
#include "backups/ccBackupSettings.h"

#include "backups/BackupSettings.h"
#include "platform/Environment.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

const QString kNotAFullPath = QStringLiteral("The %1 must be a full path, such as %2.");

QSpinBox* countField(const char* name, QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Uses the same 0 to kMaximumCount range that reading the preferences accepts, so a saved
    // count always reads back.
    field->setRange(0, BackupSettings::kMaximumCount);
    return field;
}

// An empty field or a full path; otherwise false after the message.
bool fullPathOrEmpty(QWidget* window, QLineEdit* field, const QString& what)
{
    const QString path = field->text().trimmed();
    // An empty field means the default folder or no second folder, so it passes.
    if (path.isEmpty() || QDir::isAbsolutePath(QDir::fromNativeSeparators(path)))
        return true;
    Environment::current().showMessage(
        window, kNotAFullPath.arg(what, QDir::toNativeSeparators(QDir::home().filePath(QStringLiteral("Backups")))));
    // Focus and selection land on the bad field so the user can retype it at once.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return false;
}

} // namespace

ccBackupSettings::ccBackupSettings(QWidget* parent) : QWidget(parent)
{
    eBackupFolder = new QLineEdit(this);
    eBackupFolder->setObjectName(QStringLiteral("eBackupFolder"));
    // The placeholders describe what an empty field means: the default folder, or no second
    // folder.
    eBackupFolder->setPlaceholderText(QStringLiteral("Kovo Accounts/Backups beside the data file"));
    eSecondFolder = new QLineEdit(this);
    eSecondFolder->setObjectName(QStringLiteral("eSecondFolder"));
    eSecondFolder->setPlaceholderText(QStringLiteral("None (a USB stick or a synced folder)"));
    eDailyBackups = countField("eDailyBackups", this);
    eWeeklyBackups = countField("eWeeklyBackups", this);
    eMonthlyBackups = countField("eMonthlyBackups", this);

    auto* intro = new QLabel(QStringLiteral("A backup of the data file is made when it is closed and once a day "
                                            "while it is open."),
                             this);
    intro->setWordWrap(true);
    auto* layout = new QFormLayout(this);
    layout->addRow(intro);
    layout->addRow(QStringLiteral("Backup &folder:"), eBackupFolder);
    layout->addRow(QStringLiteral("S&econd folder:"), eSecondFolder);
    layout->addRow(QStringLiteral("&Daily backups kept:"), eDailyBackups);
    layout->addRow(QStringLiteral("&Weekly backups kept:"), eWeeklyBackups);
    layout->addRow(QStringLiteral("&Monthly backups kept:"), eMonthlyBackups);
}

void ccBackupSettings::ReadSavedSettings(ZRPrefsVol& prefs)
{
    const BackupSettings settings = BackupSettings::read(prefs);
    eBackupFolder->setText(QDir::toNativeSeparators(settings.folder));
    eSecondFolder->setText(QDir::toNativeSeparators(settings.secondFolder));
    eDailyBackups->setValue(settings.daily);
    eWeeklyBackups->setValue(settings.weekly);
    eMonthlyBackups->setValue(settings.monthly);
}

bool ccBackupSettings::Validate()
{
    // The && stops at the first bad field, so only one message is shown.
    return fullPathOrEmpty(window(), eBackupFolder, QStringLiteral("backup folder"))
           && fullPathOrEmpty(window(), eSecondFolder, QStringLiteral("second folder"));
}

bool ccBackupSettings::SaveSettings(ZRPrefsVol& prefs)
{
    BackupSettings settings;
    // Trimmed and turned to forward slashes, the inverse of what ReadSavedSettings shows.
    settings.folder = QDir::fromNativeSeparators(eBackupFolder->text().trimmed());
    settings.secondFolder = QDir::fromNativeSeparators(eSecondFolder->text().trimmed());
    settings.daily = eDailyBackups->value();
    settings.weekly = eWeeklyBackups->value();
    settings.monthly = eMonthlyBackups->value();
    return settings.write(prefs);
}
