#pragma once

#include "backups/Backups.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;
class ZRDataSource;
class ZRPrefsVol;

// The program's automatic backups: one when the data file is closed (at
// quit, or when another file is opened) and one a day while it stays open.
// A failure is told once, in the words of the backup, until a backup
// succeeds again; every later backup tries anew.
class AutoBackup : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    using SourceOf = std::function<ZRDataSource*()>;
    // At quit the program waits no longer than this for its backup.
    static constexpr qint64 kCloseLimitMs = 2000;
    // A backup that takes longer than this shows its progress.
    static constexpr qint64 kProgressAfterMs = 500;

    // source gives the open data file (null when none), read at each tick.
    AutoBackup(ZRPrefsVol& prefs, SourceOf source, QObject* parent = nullptr);

    void setClock(Clock clock) { m_Clock = std::move(clock); }

    // The data file is about to be closed.
    void dataFileClosing(ZRDataSource& source, QWidget* parent);
    // Makes a backup when the newest of the open file is a day old or more.
    void backupIfDue(ZRDataSource& source, QWidget* parent);
    bool isDue(const QString& dataFile) const;

private:
    BackupOutcome run(ZRDataSource& source, QWidget* parent, qint64 limitMs);
    void report(const BackupOutcome& outcome, QWidget* parent);

    ZRPrefsVol& m_Prefs;
    SourceOf m_Source;
    Clock m_Clock;
    QTimer m_Daily;
    QString m_ToldFailure;
};
