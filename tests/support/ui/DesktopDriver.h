#pragma once

#include "platform/Environment.h"

#include <QQueue>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;
class StyleGrid;

// The real desktop for tests that drive the whole program on a display:
// messages, questions and the program's own modal windows are the real
// dialogs, answered by key presses and clicks. Only what a desktop dialog
// would choose outside the program is scripted: file names, and the print
// dialog's choice of a PDF file. Installs itself on construction.
class DesktopWithFiles : public DesktopEnvironment
{
public:
    DesktopWithFiles();
    ~DesktopWithFiles() override;

    QQueue<QString> openFileNames;
    QQueue<QString> saveFileNames;
    QQueue<QString> printFiles;   // one PDF file per print job
    QStringList proposedSaveNames;
    QStringList unexpected;       // file or print dialogs that found no answer

    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString openFileNameIn(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedName,
                         const QString& filter) override;
    QString newOrExistingFileName(QWidget* parent, const QString& caption, const QString& proposedName,
                                  const QString& filter) override;
    bool printDialog(QWidget* parent, QPrinter* printer) override;
};

// What a user does with mouse and keyboard, for tests on a real display.
// Every wait is bounded; nothing here can hang a test.
namespace DesktopDriver {

// Runs answer on the modal window whose objectName (or class name, for
// message boxes) is name, as soon as the program shows it: the program is
// then inside that window's own event loop. A dialog that was shown before
// its event loop started is not modal; it is taken when no modal window is
// open. After timeoutMs without such a
// window, or when answer leaves the test failed, every modal window is
// closed, so that the program's call returns and the test reports instead of
// hanging.
void whenModal(const QString& name, std::function<void(QWidget*)> answer, int timeoutMs = 15000);

// Ends every modal window and dialog still open, without questions: what a
// failed step leaves behind must not keep the test waiting.
void closeModals();

// The visible top-level window with that objectName, waited for.
QWidget* waitForWindow(const QString& name, int timeoutMs = 10000);

// Makes the window the active one, as a click into it would: window
// shortcuts (Return in a form, Ctrl+N) reach only the active window. False
// when it did not become active.
bool activate(QWidget* window);

// Chooses an item of a menu of the window's menu bar with the mouse: the
// menu's title, then the item (both found by their objectName).
bool chooseMenu(QWidget* window, const QString& menu, const QString& item);

// Types the text key by key into the widget with the focus in it; letters
// beyond ASCII (the á of Siobhán) come as the keys of a Latin keyboard that
// has them.
void typeText(QWidget* widget, const QString& text);

// Activates the field's window, gives the field the focus, selects its text and types over it.
void typeInto(QLineEdit* field, const QString& text);

// A click (or double click) on a cell of a grid (rows and columns from 1).
void clickCell(StyleGrid* grid, int row, int column, bool doubleClick = false);

// The text of the message box shown now, empty when none.
QString messageText(QWidget* box);

} // namespace DesktopDriver
