/*
 * Saves and restores a window's geometry and page setup as text preferences stored under the
 * window's key, through the application's kovoAccPrefs.
 */
#include "data/mWindowExtras.h"

#include "app/App.h"
#include "data/kovoAccPrefs.h"

#include <QWidget>

namespace {
const QString kTop = QStringLiteral("pwt");
const QString kLeft = QStringLiteral("pwl");
const QString kHeight = QStringLiteral("pwh");
const QString kWidth = QStringLiteral("pww");
const QString kPageSetup = QStringLiteral("pwps");
constexpr int kSmallestSize = 20; // smaller saved sizes are leftovers, not choices
} // namespace

void mWindowExtras::PositionRestore(QWidget* window, const QString& key)
{
    kovoAccPrefs& prefs = App::Prefs();
    const QString top = prefs.WinGetPref(key, kTop);
    const int height = prefs.WinGetPref(key, kHeight).toInt();
    const int width = prefs.WinGetPref(key, kWidth).toInt();
    // Top is checked as text, so an absent preference (which reads empty) is told apart from a top
    // of 0; a missing left simply reads as 0.
    if (top.isEmpty() || height <= kSmallestSize || width <= kSmallestSize)
        return;
    const int left = prefs.WinGetPref(key, kLeft).toInt();
    window->setGeometry(left, top.toInt(), width, height);
}

void mWindowExtras::PositionSave(QWidget* window, const QString& key)
{
    const QRect frame = window->geometry();
    if (frame.width() <= kSmallestSize || frame.height() <= kSmallestSize)
        return;
    kovoAccPrefs& prefs = App::Prefs();
    // Top is written first, and the other three values only when that write succeeds.
    if (!prefs.WinSetPref(key, kTop, QString::number(frame.top())))
        return;
    prefs.WinSetPref(key, kLeft, QString::number(frame.left()));
    prefs.WinSetPref(key, kHeight, QString::number(frame.height()));
    prefs.WinSetPref(key, kWidth, QString::number(frame.width()));
}

void mWindowExtras::PrintSetupSave(QWidget*, const QString& key, const QString& setup)
{
    App::Prefs().WinSetPref(key, kPageSetup, setup);
}

QString mWindowExtras::PrintSetupRestore(QWidget*, const QString& key)
{
    return App::Prefs().WinGetPref(key, kPageSetup);
}
