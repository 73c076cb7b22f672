#pragma once

#include <QWidget>

class QLineEdit;
class QSpinBox;
class ZRPrefsVol;

// The Backups page of the preferences: where the automatic backups go, the
// second folder they are copied to, and how many daily, weekly and monthly
// backups are kept. These are settings of this computer (preferences file).
class ccBackupSettings : public QWidget
{
    Q_OBJECT
public:
    explicit ccBackupSettings(QWidget* parent = nullptr);

    void ReadSavedSettings(ZRPrefsVol& prefs);
    // False, after showing the field's message, when a folder is not a full path.
    bool Validate();
    bool SaveSettings(ZRPrefsVol& prefs);

    QLineEdit* eBackupFolder;
    QLineEdit* eSecondFolder;
    QSpinBox* eDailyBackups;
    QSpinBox* eWeeklyBackups;
    QSpinBox* eMonthlyBackups;
};
