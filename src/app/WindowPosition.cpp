#include "app/WindowPosition.h"

#include "app/App.h"
#include "platform/mWindowExtras.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
constexpr int kSettleMilliseconds = 300;
}

WindowPosition::WindowPosition(QWidget* window, const QString& key)
    : QObject(window), m_Window(window), m_Key(key), m_Pending(new QTimer(this))
{
    m_Pending->setSingleShot(true);
    m_Pending->setInterval(kSettleMilliseconds);
    connect(m_Pending, &QTimer::timeout, this, [this] { mWindowExtras::PositionSave(App::Prefs(), m_Window, m_Key); });
}

WindowPosition* WindowPosition::Keep(QWidget* window, const QString& key)
{
    auto* keeper = new WindowPosition(window, key);
    window->installEventFilter(keeper);
    if (window->isVisible())
        keeper->restore();
    return keeper;
}

void WindowPosition::restore()
{
    m_Restored = true;
    mWindowExtras::PositionRestore(App::Prefs(), m_Window, m_Key);
    // A place on a screen that is no longer there (a monitor unplugged since)
    // would leave the window out of sight; it comes back onto the main screen.
    if (!QGuiApplication::screenAt(m_Window->geometry().center())) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            QRect frame = m_Window->geometry();
            frame.setSize(frame.size().boundedTo(available.size()));
            frame.moveCenter(available.center());
            m_Window->setGeometry(frame);
        }
    }
}

void WindowPosition::saveNow()
{
    if (!m_Pending->isActive())
        return;
    m_Pending->stop();
    mWindowExtras::PositionSave(App::Prefs(), m_Window, m_Key);
}

bool WindowPosition::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Window) {
        switch (event->type()) {
        case QEvent::Show:
            // Restored when the window opens, after its constructor has
            // given it its default size.
            if (!m_Restored)
                restore();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Only what the user sees is worth keeping.
            if (m_Window->isVisible())
                m_Pending->start();
            break;
        case QEvent::Hide:
        case QEvent::Close:
            saveNow();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
