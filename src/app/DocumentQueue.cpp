/*
 * Collects document paths and hands them to the App's OpenDocument once setReady has been called
 * and no modal window is up, retrying every 250 ms while one is. Each add or setReady schedules a
 * delivery on a later turn of the event loop. While the files open, an application event filter
 * records the last non-modal window shown or activated. That window is raised afterwards when an
 * add preceded the delivery.
 */
#include "app/DocumentQueue.h"

#include "app/App.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void DocumentQueue::add(const QStringList& files)
{
    m_Files << files;
    m_Wanted = true;
    deliverSoon();
}

void DocumentQueue::setReady()
{
    m_Ready = true;
    deliverSoon();
}

void DocumentQueue::deliverSoon()
{
    QTimer::singleShot(0, this, [this] { deliver(); });
}

void DocumentQueue::deliver()
{
    if (!m_Ready || !m_App)
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, [this] { deliver(); });
        return;
    }
    // Copying and clearing before the loop means files added while OpenDocument runs stay in
    // m_Files for the next delivery, which their add has already scheduled.
    const QStringList files = m_Files;
    m_Files.clear();
    m_Opened.clear();
    qApp->installEventFilter(this);
    for (const QString& file : files)
        m_App->OpenDocument(file);
    qApp->removeEventFilter(this);
    if (m_Wanted)
        raiseFrontWindow(m_Opened);
    m_Wanted = false;
}

bool DocumentQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        // The postcode import is a dialog; a message about the document is
        // modal and gone again by the end.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && !widget->isModal()
            && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            m_Opened = widget;
    }
    return false;
}

void DocumentQueue::raiseFrontWindow(QWidget* opened)
{
    QWidget* front = opened && opened->isVisible() ? opened : QApplication::activeWindow();
    if (!front) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowType() == Qt::Window) {
                front = widget;
                break;
            }
        }
    }
    if (front) {
        front->raise();
        front->activateWindow();
    }
}
