#pragma once

#include <QString>

class QAction;
class QDialog;
class QMainWindow;
class QMenuBar;
class QWidget;

// The two menu bars. `MenuBar1`, the full bar, belongs to every document
// window (main windows and reports); `Minimal` to dialogs and editors. Each
// window gets a bar of its own; menus and items carry their item names as
// objectName ("FileMenu", "FilePrint", separators too), so that code and
// tests find them by name.
//
// Choosing an item runs its command through Commands::Run with the bar's
// window in front (see CommandDispatch.h). Items are enabled and disabled
// before a menu opens and whenever the keyboard focus moves, so shortcuts
// follow the same rules; a window whose own enabling conditions change runs
// UpdateMenuItems itself.
namespace MenuBars {

QMenuBar* MenuBar1(QWidget* window);
QMenuBar* Minimal(QWidget* window);
// The Entry bar of the product entry windows and the bar of the product
// search dialog: File (Close, Quit), Edit (text editing), Entry, Help.
QMenuBar* EntryMenu(QWidget* window);
QMenuBar* SelectProdMenu(QWidget* window);

// Puts the full bar on a main window.
void InstallMenuBar1(QMainWindow* window);
// Puts the short bar on a main window (an editor) or on a dialog, above the
// dialog's layout (the dialog must have its layout already).
void InstallMinimal(QMainWindow* window);
void InstallMinimal(QDialog* dialog);
void InstallEntryMenu(QMainWindow* window);
// Like InstallMinimal: the dialog must have its layout already.
void InstallSelectProdMenu(QDialog* dialog);

// The application's menu-enabling rules applied to one bar: the hidden items
// stay hidden, every other item is enabled exactly when the bar's window or
// the App has a handler for it that allows it now.
void EnableMenuItems(QMenuBar* bar);
// EnableMenuItems for every bar of the window.
void UpdateMenuItems(QWidget* window);

// The item (or menu's action) of that name in the bar, or nullptr.
QAction* Item(QMenuBar* bar, const QString& name);

} // namespace MenuBars
