/*
 * Installs itself as the application's Environment for its lifetime and answers open, save and
 * print dialogs from queues set by the test, logging any request that finds its queue empty. The
 * helpers then drive the interface: whenModal answers a modal window that opens later, closeModals
 * dismisses whatever is left, and the rest wait for windows, choose menu items, type into fields
 * and click grid cells.
 */
#include "support/DesktopDriver.h"

#include "platform/StyleGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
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
    // The destructor uninstalls it, so only one such object should be alive at a time.
    Environment::install(this);
}

DesktopWithFiles::~DesktopWithFiles()
{
    Environment::install(nullptr);
}

QString DesktopWithFiles::openFileName(QWidget*, const QString& caption, const QString&)
{
    // With no name queued, the request is logged in unexpected with its caption and an empty name
    // is returned.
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
    // The proposed name is recorded even when no answer is queued, so tests can check it either
    // way.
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
    // Printing goes to the next queued path as a PDF; with none queued the dialog counts as
    // refused.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printFiles.dequeue());
    return true;
}

namespace DesktopDriver {

namespace {

bool named(const QWidget* widget, const QString& name)
{
    // Either the object name or the class name matches, so "QMessageBox" matches any message box.
    return widget->objectName() == name || QLatin1String(widget->metaObject()->className()) == name;
}

// Checks every 20 ms until the active modal window matches, then runs answer once. If answer
// failed the test, the windows left open are closed so the test does not block in a modal loop.
void poll(const QString& name, std::function<void(QWidget*)> answer, QDeadlineTimer deadline)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && named(modal, name) && modal->isVisible()) {
        answer(modal);
        if (QTest::currentTestFailed())
            closeModals();
        return;
    }
    // On timeout, the warning names whatever modal window was active instead, and all modals are
    // closed.
    if (deadline.hasExpired()) {
        qWarning("No modal window \"%s\" came; found \"%s\"", qPrintable(name),
                 modal ? qPrintable(modal->objectName() + QLatin1Char('/') + modal->metaObject()->className())
                       : "none");
        closeModals();
        return;
    }
    QTimer::singleShot(20, qApp, [name, answer = std::move(answer), deadline]() mutable {
        poll(name, std::move(answer), deadline);
    });
}

} // namespace

// The deadline starts now, but polling starts only once the event loop runs, so the caller can
// then trigger the action whose exec() opens the window.
void whenModal(const QString& name, std::function<void(QWidget*)> answer, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer::singleShot(0, qApp, [name, answer = std::move(answer), deadline]() mutable {
        poll(name, std::move(answer), deadline);
    });
}

void closeModals()
{
    // A close may ask a question of its own (a window with unsaved changes):
    // that one is closed in a later round.
    for (int round = 0; round < 10; ++round) {
        // QPointer is used because closing may delete the window; it then reads as null and is not
        // touched again.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A message box is answered with its escape button, so it gets the same result as pressing
        // Escape.
        if (auto* box = qobject_cast<QMessageBox*>(modal.data()); box && box->escapeButton())
            box->escapeButton()->click();
        else
            modal->close();
        QTest::qWait(50);
        // A window that refused to close is hidden so the next round can reach the window beneath
        // it.
        if (modal && modal->isVisible())
            modal->hide();
    }
}

QWidget* waitForWindow(const QString& name, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->objectName() == name)
                return widget;
        if (deadline.hasExpired())
            return nullptr;
        QTest::qWait(20);
    }
}

// Menu and item are found by object name, and the last item with that name wins. True means only
// that the click was sent, not that the action ran; a disabled item closes the menu and gives
// false.
bool chooseMenu(QWidget* window, const QString& menuName, const QString& itemName)
{
    auto* bar = window->findChild<QMenuBar*>();
    auto* menu = bar ? bar->findChild<QMenu*>(menuName) : nullptr;
    if (!menu)
        return false;
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == itemName)
            item = action;
    if (!item)
        return false;
    window->activateWindow();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
        return false;
    if (!item->isEnabled()) {
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

void typeInto(QLineEdit* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    // Ctrl+A selects the field's existing text, so the typed text replaces it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

void clickCell(StyleGrid* grid, int row, int column, bool doubleClick)
{
    // Row and column are 1-based: row 1, column 1 is model index (0, 0). scrollTo is called first
    // so the cell's rectangle lies inside the viewport.
    const QModelIndex index = grid->model()->index(row - 1, column - 1);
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
    // Empty for any window that is not a QMessageBox.
    return message ? message->text() : QString();
}

} // namespace DesktopDriver
