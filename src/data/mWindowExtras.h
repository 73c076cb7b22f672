#pragma once

#include <QString>

class QWidget;

// Window positions and page setups kept per window in the preferences file,
// in the folder named by the window's key.
namespace mWindowExtras {
void PositionRestore(QWidget* window, const QString& key);
void PositionSave(QWidget* window, const QString& key);
void PrintSetupSave(QWidget* window, const QString& key, const QString& setup);
QString PrintSetupRestore(QWidget* window, const QString& key);
} // namespace mWindowExtras
