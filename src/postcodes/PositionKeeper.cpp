/*
 * Attaches a saver to a window. Creating it restores the saved position. An event filter restarts
 * a single-shot timer on each move or resize of the visible window. The timer's timeout, or a hide
 * or close, writes the position through mWindowExtras.
 */
#include "postcodes/PositionKeeper.h"

#include "data/mWindowExtras.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
constexpr int kSettleMs = 400; // a drag sends a move for every pixel
}

PositionKeeper* PositionKeeper::Keep(QWidget* window, const QString& key)
{
    // The window is the keeper's QObject parent and deletes it with itself, so the caller does not
    // delete the returned pointer.
    return new PositionKeeper(window, key);
}

PositionKeeper::PositionKeeper(QWidget* window, const QString& key)
    : QObject(window), m_Window(window), m_Key(key), m_Pending(new QTimer(this))
{
    m_Pending->setSingleShot(true);
    m_Pending->setInterval(kSettleMs);
    connect(m_Pending, &QTimer::timeout, this, [this] { mWindowExtras::PositionSave(m_Window, m_Key); });
    // Restoring before the filter is installed keeps the restore's own move and resize from
    // starting a save.
    mWindowExtras::PositionRestore(window, key);
    window->installEventFilter(this);
}

void PositionKeeper::saveNow()
{
    // Only a pending save is written; a hide with no move since the last save writes nothing.
    if (!m_Pending->isActive())
        return;
    m_Pending->stop();
    mWindowExtras::PositionSave(m_Window, m_Key);
}

bool PositionKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // A hidden window's moves start nothing; each event restarts the 400 ms wait, so a
            // drag saves once, 400 ms after it stops.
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
