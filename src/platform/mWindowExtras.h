#pragma once

#include <QString>

class QWidget;
class kovoAccPrefs;

// Window positions and page setups kept per window in the preferences file,
// in the folder named by the window's key.
namespace mWindowExtras {
void PositionRestore(kovoAccPrefs& prefs, QWidget* window, const QString& key);
void PositionSave(kovoAccPrefs& prefs, QWidget* window, const QString& key);
void PrintSetupSave(kovoAccPrefs& prefs, const QString& key, const QString& setup);
QString PrintSetupRestore(kovoAccPrefs& prefs, const QString& key);
} // namespace mWindowExtras
