/*
 * Makes the automatic backups of the open data file. A timer every half hour asks the source
 * function for the open file and backs it up when its newest backup is a day old; closing a file
 * backs it up within a time limit. Both paths go through run, which hands MakeBackup a tick that
 * enforces the limit and shows a progress dialog once the backup runs long. Then report warns of a
 * failure only when its text differs from the last one told.
 */
#include "backups/AutoBackup.h"

#include "backups/BackupFolder.h"
#include "data/EncryptionKeys.h"
#include "data/ZRDataSource.h"
#include "platform/BusyCursor.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <memory>

namespace {

// How often an open file is looked at for its daily backup.
constexpr int kDailyCheckMs = 30 * 60 * 1000;

const QString kBackingUp = QStringLiteral("Backing up the data file…");

} // namespace

AutoBackup::AutoBackup(ZRPrefsVol& prefs, SourceOf source, QObject* parent)
    : QObject(parent)
    , m_Prefs(prefs)
    , m_Source(std::move(source))
    , m_Clock([] { return QDateTime::currentDateTime(); })
{
    m_Daily.setInterval(kDailyCheckMs);
    // Nothing happens at a timeout with no open data file; the source is read afresh each time
    // because the open file can change between ticks.
    connect(&m_Daily, &QTimer::timeout, this, [this] {
        if (ZRDataSource* source = m_Source())
            backupIfDue(*source, nullptr);
    });
    m_Daily.start();
}

void AutoBackup::dataFileClosing(ZRDataSource& source, QWidget* parent)
{
    // Limited to kCloseLimitMs, so closing waits about two seconds at most, and a backup cut off
    // by that limit is reported as no failure.
    report(run(source, parent, kCloseLimitMs), parent);
}

bool AutoBackup::isDue(const QString& dataFile) const
{
    const QList<BackupEntry> made =
        BackupFolder::list(BackupSettings::read(m_Prefs).folderFor(dataFile), dataFile);
    // Due when the folder holds no backup of this file, or when the first listed one's time plus a
    // day is not after now. For example, a backup made at 09:00 yesterday makes the file due from
    // 09:00 today.
    return made.isEmpty() || made.first().made.addDays(1) <= m_Clock();
}

void AutoBackup::backupIfDue(ZRDataSource& source, QWidget* parent)
{
    // Only file sources are backed up; a server database is skipped. A limit of 0 lets the daily
    // backup run to its end.
    if (source.SourceType() == ZRDataSource::FileSource && isDue(source.DatabaseName()))
        report(run(source, parent, 0), parent);
}

BackupOutcome AutoBackup::run(ZRDataSource& source, QWidget* parent, qint64 limitMs)
{
    const BusyCursor busy;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    bool overTime = false;
    const auto tick = [&]() {
        // overTime records that the limit, not a fault, caused the false return, so the failure
        // text can be cleared after MakeBackup returns.
        if (limitMs > 0 && clock.elapsed() > limitMs) {
            overTime = true;
            return false;
        }
        // Created only after kProgressAfterMs, so a short backup shows no dialog. A range of 0 to
        // 0 gives a busy indicator, and the null cancel text gives no cancel button.
        if (!progress && clock.elapsed() > kProgressAfterMs) {
            progress = std::make_unique<QProgressDialog>(kBackingUp, QString(), 0, 0, parent);
            progress->setObjectName(QStringLiteral("backupProgress"));
            progress->setWindowModality(Qt::ApplicationModal);
            // Without this the dialog would wait out its own default delay before appearing.
            progress->setMinimumDuration(0);
            progress->show();
        }
        if (progress) {
            progress->setValue(0);
            // Painted, while the user's keys and clicks wait for the backup.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    };
    BackupOutcome outcome =
        MakeBackup(source, EncryptionKeys::DataFileKey(), BackupSettings::read(m_Prefs), m_Clock(), tick);
    // Cut off at quit: the next backup (the daily one of the next run) is made
    // in full; nothing went wrong that the user could mend.
    if (overTime)
        outcome.failure.clear();
    return outcome;
}

void AutoBackup::report(const BackupOutcome& outcome, QWidget* parent)
{
    // A backup that was made clears the remembered failure, so the same failure is told again if
    // it returns. An empty failure with nothing made leaves the memory as it is.
    if (outcome.failure.isEmpty()) {
        if (outcome.made)
            m_ToldFailure.clear();
        return;
    }
    // A failure with the same text as the last one told stays silent, so a daily check that keeps
    // failing warns only once.
    if (outcome.failure == m_ToldFailure)
        return;
    m_ToldFailure = outcome.failure;
    Environment::current().showMessage(parent, outcome.failure, Environment::MessageKind::Warning);
}
