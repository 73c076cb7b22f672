/*
 * Stores a window's frame and a page-setup string as preferences under the window's key, each
 * value under its own short name. PositionRestore applies a saved frame only when the top is
 * present and both height and width are usable. PositionSave writes four values, with the top
 * written first acting as the gate for the rest. The page-setup pair passes its string straight
 * through.
 */
#include "platform/mWindowExtras.h"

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

void mWindowExtras::PositionRestore(kovoAccPrefs& prefs, QWidget* window, const QString& key)
{
    const QString top = prefs.WinGetPref(key, kTop);
    const int height = prefs.WinGetPref(key, kHeight).toInt();
    const int width = prefs.WinGetPref(key, kWidth).toInt();
    // An empty top means nothing was saved; testing the text rather than toInt() keeps a saved top
    // of 0 usable. Sizes of 20 or less are rejected on both sides.
    if (top.isEmpty() || height <= kSmallestSize || width <= kSmallestSize)
        return;
    // Left is read only once the other values pass; a missing left reads as 0 through toInt().
    const int left = prefs.WinGetPref(key, kLeft).toInt();
    window->setGeometry(left, top.toInt(), width, height);
}

void mWindowExtras::PositionSave(kovoAccPrefs& prefs, QWidget* window, const QString& key)
{
    // geometry() leaves out the window frame, as does the setGeometry call in PositionRestore, so
    // both sides use the same kind of rectangle.
    const QRect frame = window->geometry();
    if (frame.width() <= kSmallestSize || frame.height() <= kSmallestSize)
        return;
    // A failed first write skips the other three, so left, height and width are written only after
    // top has been stored.
    if (!prefs.WinSetPref(key, kTop, QString::number(frame.top())))
        return;
    prefs.WinSetPref(key, kLeft, QString::number(frame.left()));
    prefs.WinSetPref(key, kHeight, QString::number(frame.height()));
    prefs.WinSetPref(key, kWidth, QString::number(frame.width()));
}

void mWindowExtras::PrintSetupSave(kovoAccPrefs& prefs, const QString& key, const QString& setup)
{
    prefs.WinSetPref(key, kPageSetup, setup);
}

QString mWindowExtras::PrintSetupRestore(kovoAccPrefs& prefs, const QString& key)
{
    return prefs.WinGetPref(key, kPageSetup);
}
