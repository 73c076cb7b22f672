#include "app/EditCommands.h"

#include "app/CommandDispatch.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {
bool isMenu(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}
} // namespace

EditCommands::EditCommands(QObject* parent) : QObject(parent)
{
    // The generator runs under a plain QCoreApplication: no focus to follow.
    if (auto* widgets = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(widgets, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !isMenu(now))
                m_EditFocus = now;
        });
    }
}

QWidget* EditCommands::target() const
{
    QWidget* window = Commands::Frontmost();
    QWidget* focus = window ? window->focusWidget() : QApplication::focusWidget();
    // A menu bar opened from the keyboard holds the focus while its menus are
    // up; the edit commands are for the widget that had it before.
    if ((!focus || isMenu(focus)) && m_EditFocus && (!window || m_EditFocus->window() == window))
        focus = m_EditFocus;
    return focus;
}

bool EditCommands::Available(const char* method, bool changesText) const
{
    QWidget* focus = target();
    if (!focus || focus->metaObject()->indexOfMethod(method) < 0)
        return false;
    return !(changesText && focus->property("readOnly").toBool());
}

void EditCommands::Run(const char* method) const
{
    QWidget* focus = target();
    if (!focus || isMenu(focus))
        return;
    const QByteArray name(method);
    QMetaObject::invokeMethod(focus, name.left(name.indexOf('(')).constData());
}
