/*
 * Selects a line edit's whole text when it gains focus. Keyboard focus selects after a zero-delay
 * timer. Focus from a mouse press only sets a flag, and the release that follows does the
 * selecting. Focus that returns from a popup or from window activation changes nothing. Losing
 * focus clears the flag, so a later release on a field that already has focus selects nothing.
 */
#include "settings/SelectOnEntry.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

SelectOnEntry::SelectOnEntry(QLineEdit* field) : QObject(field)
{
    field->installEventFilter(this);
}

void SelectOnEntry::Install(QLineEdit* field)
{
    new SelectOnEntry(field);
}

bool SelectOnEntry::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason) {
            m_EnteredByClick = true;
        } else if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // After the field's own focus handling, which may place the cursor.
            QPointer<QLineEdit> entered(field);
            QTimer::singleShot(0, field, [entered] {
                if (entered && entered->hasFocus())
                    entered->selectAll();
            });
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_EnteredByClick) {
            m_EnteredByClick = false;
            // A drag that chose part of the text keeps that choice.
            if (!field->hasSelectedText())
                field->selectAll();
        }
        break;
    case QEvent::FocusOut:
        m_EnteredByClick = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
