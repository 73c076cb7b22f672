#pragma once

#include <QString>

class QObject;
class QWidget;

// Menu commands, found by name.
//
// A command is named after its menu item ("FilePrint"). Its handler is an
// invokable method (a slot, or Q_INVOKABLE) with no arguments named
// "_<item>_Action" (`_FilePrint_Action`), on a window or on the App; it may
// return void, or bool where false means "not mine, pass it on".
// An optional invokable `bool _<item>_Enabled()` on the same object is asked
// whether the item may be chosen right now; false disables the item (a window
// uses this also to refuse an App command while it is in front, for example
// `_FileQuit_Enabled` of an editor).
//
// A command goes to the frontmost window first, then to the App. An item for
// which neither has a handler is disabled, so a menu item lights up the moment
// its window or App method exists. Names compare ignoring letter case.
namespace Commands {

// True when the item may be chosen with the given window in front (nullptr:
// no window).
bool IsEnabled(QWidget* frontmost, const QString& name);

// Runs the command; false when nothing handled it (or it is disabled). An
// exception thrown by a handler goes to App::UnhandledException.
bool Run(QWidget* frontmost, const QString& name);

// The window whose command runs at the moment, or the active window outside a
// command. App handlers use it as the parent of their dialogs.
QWidget* Frontmost();

// Whether object has a handler (an _Action method) for the command.
bool HasHandler(const QObject* object, const QString& name);

} // namespace Commands
