/*
 * Pushes Qt's application-wide override cursor and pops it at most once; m_Shown records whether
 * this object pushed, so release and the destructor restore only what it set.
 */
#include "platform/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursor::BusyCursor()
{
    // Without an application (a command-line run) there is no cursor to show.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    m_Shown = true;
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::release()
{
    if (!m_Shown)
        return;
    m_Shown = false;
    QGuiApplication::restoreOverrideCursor();
}

BusyCursor::Answering::Answering()
{
    // The arrow goes only over an existing override cursor, so popping it brings that cursor back.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::overrideCursor())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    m_Shown = true;
}

BusyCursor::Answering::~Answering()
{
    if (m_Shown)
        QGuiApplication::restoreOverrideCursor();
}
