#include "platform/InputGate.h"

#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The window a widget's input belongs to: a popup (a combo box's list, a
// completer, a menu) counts as part of the window that opened it.
QWidget* owningWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    while (window && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
           && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace

InputGate::InputGate(QWidget* window, const QList<QWidget*>& open) : m_Window(window)
{
    for (QWidget* widget : open)
        m_Open << widget;
    qApp->installEventFilter(this);
}

InputGate::~InputGate()
{
    qApp->removeEventFilter(this);
}

void InputGate::Pump()
{
    QCoreApplication::processEvents();
}

bool InputGate::heard(QObject* target) const
{
    QWidget* widget = qobject_cast<QWidget*>(target);
    if (!widget) {
        // A shortcut belongs to its widget; an action's shortcut (a menu
        // command) belongs to no dialog.
        if (auto* shortcut = qobject_cast<QShortcut*>(target))
            widget = qobject_cast<QWidget*>(shortcut->parent());
        if (!widget)
            return false;
    }
    for (const QPointer<QWidget>& open : m_Open)
        if (open && (open == widget || open->isAncestorOf(widget)))
            return true;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_Window)
        return false;
    QWidget* window = owningWindow(widget);
    return window == modal || modal->isAncestorOf(window);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    if (!isUserInput(event->type()))
        return false;
    // Input from the window system reaches a window handle first and is
    // passed on to its widget, where it is judged.
    if (watched->isWindowType())
        return false;
    if (heard(watched))
        return false;
    event->accept();
    return true;
}
