/*
 * Drives the program's windows from tests in two ways. DesktopWithFiles installs itself as the
 * Environment while it lives and answers file and print requests from queues the test fills
 * beforehand; each request it cannot answer is logged in unexpected. The DesktopDriver functions
 * act on real widgets. whenModal schedules polling on the event loop, so an answer is ready when a
 * modal dialog opens inside a blocking call. The other functions find windows, open menus, type
 * and click through QTest.
 */
#include "support/ui/DesktopDriver.h"

#include "platform/StyleGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

DesktopWithFiles::DesktopWithFiles()
{
    Environment::install(this);
}

DesktopWithFiles::~DesktopWithFiles()
{
    Environment::install(nullptr);
}

QString DesktopWithFiles::openFileName(QWidget*, const QString& caption, const QString&)
{
    // An empty queue means the test did not expect this request: it is logged and an empty name
    // returned.
    if (openFileNames.isEmpty()) {
        unexpected << QStringLiteral("open file: ") + caption;
        return {};
    }
    return openFileNames.dequeue();
}

QString DesktopWithFiles::openFileNameIn(QWidget* parent, const QString& caption, const QString&,
                                         const QString& filter)
{
    return openFileName(parent, caption, filter);
}

QString DesktopWithFiles::saveFileName(QWidget*, const QString& caption, const QString& proposedName,
                                       const QString&)
{
    // Every proposed name is recorded, even for unexpected calls, so tests can check what the
    // program suggested.
    proposedSaveNames << proposedName;
    if (saveFileNames.isEmpty()) {
        unexpected << QStringLiteral("save file: ") + caption;
        return {};
    }
    return saveFileNames.dequeue();
}

QString DesktopWithFiles::newOrExistingFileName(QWidget* parent, const QString& caption,
                                                const QString& proposedName, const QString& filter)
{
    return saveFileName(parent, caption, proposedName, filter);
}

bool DesktopWithFiles::printDialog(QWidget*, QPrinter* printer)
{
    if (printFiles.isEmpty()) {
        unexpected << QStringLiteral("print dialog");
        return false;
    }
    // Output goes to a PDF at the next queued path instead of a printer, so PdfReader can read it
    // back.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printFiles.dequeue());
    return true;
}

namespace DesktopDriver {

namespace {

bool named(const QWidget* widget, const QString& name)
{
    // Matches either the object name or the class name, so a dialog such as a QMessageBox can be
    // awaited by its class.
    return widget->objectName() == name || QLatin1String(widget->metaObject()->className()) == name;
}

// The window to answer: the active modal one when it has the name; with no
// modal window, a visible dialog of that name that runs its own event loop
// without being modal (shown first, then executed).
QWidget* target(const QString& name)
{
    // While a modal window is active, only that window may be answered; another name gives null,
    // and polling goes on.
    if (QWidget* modal = QApplication::activeModalWidget())
        return named(modal, name) && modal->isVisible() ? modal : nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(widget) && widget->isVisible() && named(widget, name))
            return widget;
    return nullptr;
}

void poll(const QString& name, std::function<void(QWidget*)> answer, QDeadlineTimer deadline)
{
    // Kept only so the warning can name what was open instead.
    QWidget* modal = QApplication::activeModalWidget();
    if (QWidget* window = target(name)) {
        // QPointer becomes null if the answer deletes the window, so the wait below never touches
        // a freed widget.
        QPointer<QWidget> answered = window;
        answer(window);
        // An answer ends with its window closed; one left open would keep
        // the program waiting for ever.
        if (!QTest::currentTestFailed() && !QTest::qWaitFor([answered] { return !answered || !answered->isVisible(); }, 5000))
            QTest::qFail(qPrintable(QStringLiteral("The window \"%1\" stayed open after its answer").arg(name)),
                         __FILE__, __LINE__);
        // After any failure every dialog is hidden, so the test's blocking call returns and the
        // test can end.
        if (QTest::currentTestFailed())
            closeModals();
        return;
    }
    if (deadline.hasExpired()) {
        qWarning("No modal window \"%s\" came; found \"%s\"", qPrintable(name),
                 modal ? qPrintable(modal->objectName() + QLatin1Char('/') + modal->metaObject()->className())
                       : "none");
        closeModals();
        return;
    }
    // Not found yet: check again in 20 ms with the same deadline, so a 1000 ms timeout allows
    // about 50 tries.
    QTimer::singleShot(20, qApp, [name, answer = std::move(answer), deadline]() mutable {
        poll(name, std::move(answer), deadline);
    });
}

} // namespace

void whenModal(const QString& name, std::function<void(QWidget*)> answer, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Even a delay of 0 defers the first poll to the event loop, which runs during the test's next
    // blocking call.
    QTimer::singleShot(0, qApp, [name, answer = std::move(answer), deadline]() mutable {
        poll(name, std::move(answer), deadline);
    });
}

void closeModals()
{
    // Hidden, not closed: hiding ends a dialog's own event loop at once,
    // while a close could ask a question (unsaved changes) that nobody
    // answers. Only a failed step comes here.
    for (int round = 0; round < 20; ++round) {
        // At most 20 rounds, hiding one window per round, so a dialog that keeps reopening cannot
        // loop for ever. The active modal window is taken first.
        QWidget* open = QApplication::activeModalWidget();
        if (!open) {
            // With no modal window, the last visible dialog in the top-level list is taken.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                    open = widget;
        }
        if (!open)
            return;
        open->hide();
    }
}

QWidget* waitForWindow(const QString& name, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Unlike target(), only the object name counts and any visible top-level widget qualifies,
        // not only dialogs; qWait keeps events flowing between checks.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->objectName() == name)
                return widget;
        if (deadline.hasExpired())
            return nullptr;
        QTest::qWait(20);
    }
}

bool activate(QWidget* window)
{
    // Any widget may be passed; its top-level window is what gets activated.
    window = window->window();
    if (QApplication::activeWindow() == window)
        return true;
    window->raise();
    window->activateWindow();
    // False when the window has not become active within 5 seconds.
    return QTest::qWaitForWindowActive(window, 5000);
}

bool chooseMenu(QWidget* window, const QString& menuName, const QString& itemName)
{
    auto* bar = window->findChild<QMenuBar*>();
    auto* menu = bar ? bar->findChild<QMenu*>(menuName) : nullptr;
    if (!menu) {
        qWarning("No menu %s", qPrintable(menuName));
        return false;
    }
    QAction* item = nullptr;
    // If several actions share the object name, the last one wins.
    for (QAction* action : menu->actions())
        if (action->objectName() == itemName)
            item = action;
    if (!item) {
        qWarning("No item %s", qPrintable(itemName));
        return false;
    }
    if (!activate(window)) {
        qWarning("The window of the menu %s is not active", qPrintable(menuName));
        return false;
    }
    // The menu is opened by a click on the bar, as a user would open it. The item's enabled state
    // is checked only after the menu shows, so it reflects any change made on opening.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000)) {
        qWarning("The menu %s did not open", qPrintable(menuName));
        return false;
    }
    if (!item->isEnabled()) {
        qWarning("The item %s is disabled", qPrintable(itemName));
        // The open menu is closed so that it does not take the test's next input.
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

void typeText(QWidget* widget, const QString& text)
{
    QString ascii;
    for (const QChar ch : text) {
        // Runs of ASCII characters go through keyClicks together. Any other character first
        // flushes the run, then goes as its own key event, with the upper-case form as key code
        // and the character itself as text: for example, é is sent as key É with text é.
        if (ch.unicode() < 0x80) {
            ascii += ch;
            continue;
        }
        QTest::keyClicks(widget, ascii);
        ascii.clear();
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
    // Sends what is left after the last non-ASCII character, or the whole text when there was
    // none.
    QTest::keyClicks(widget, ascii);
}

void typeInto(QLineEdit* field, const QString& text)
{
    activate(field);
    QTest::mouseClick(field, Qt::LeftButton);
    // Ctrl+A selects the field's contents, so the typed text replaces them.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeText(field, text);
}

void clickCell(StyleGrid* grid, int row, int column, bool doubleClick)
{
    activate(grid);
    // row and column count from 1: clickCell(grid, 1, 1) clicks model index (0, 0).
    const QModelIndex index = grid->model()->index(row - 1, column - 1);
    // Scrolled into view first, because the rectangle of a cell off screen lies outside the
    // viewport.
    grid->scrollTo(index);
    const QPoint centre = grid->visualRect(index).center();
    if (doubleClick)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

QString messageText(QWidget* box)
{
    auto* message = qobject_cast<QMessageBox*>(box);
    // Any widget that is not a QMessageBox gives an empty string.
    return message ? message->text() : QString();
}

} // namespace DesktopDriver
