#include "postcodes/PostcodeLookup.h"

#include "platform/Environment.h"
#include "postcodes/PostcodeCommands.h"
#include "postcodes/Postcodes.h"
#include "postcodes/wSelectPostcode.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

PostcodeLookup::PostcodeLookup(ZRDataSource& data, QLineEdit* suburb, QLineEdit* state,
                               QLineEdit* postcode)
    : QObject(suburb), m_Data(data), m_Suburb(suburb), m_State(state), m_Postcode(postcode)
{
    connect(suburb, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() < Postcodes::kShortestSuburb && m_Postcode)
            m_Postcode->clear();
    });
    suburb->installEventFilter(this);
}

bool PostcodeLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Suburb && event->type() == QEvent::FocusOut && !m_Busy && !m_Pending) {
        // Leaving the field for another one, not a context menu or another
        // program taking the focus for a moment.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Run once the focus has settled in the next field, not in the
            // middle of moving it: the lookup may show a modal window.
            m_Pending = true;
            QTimer::singleShot(0, this, [this] {
                m_Pending = false;
                if (m_Suburb && m_Postcode
                    && m_Suburb->text().size() >= Postcodes::kShortestSuburb
                    && m_Postcode->text().isEmpty())
                    FindPcode();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PostcodeLookup::FindPcode()
{
    if (m_Busy || !m_Suburb || !m_State || !m_Postcode)
        return false;
    QPointer<wSelectPostcode> lookup = PostcodeCommands::LookupWindow(m_Data);
    if (!lookup)
        return false;
    m_Busy = true;
    const QString suburb = m_Suburb->text();
    const QString state = m_State->text();
    lookup->Search(suburb, state);

    bool filled = false;
    if (lookup->mPcode == Postcodes::kMultiple && !lookup->hasSelectedRow()) {
        // The form stays where it is: it is usually shown modally itself, and
        // hiding a modal window would end its modal display. The lookup
        // window comes up in front of it instead.
        lookup->eSuburb->setText(suburb);
        lookup->eState->setText(state);
        QWidget* form = m_Suburb->window();
        lookup->winId(); // the native window, so it can be told whose it is
        if (lookup->windowHandle() && form->windowHandle())
            lookup->windowHandle()->setTransientParent(form->windowHandle());
        Environment::current().runModal(lookup);
        if (lookup && !lookup->mHasCanceled && lookup->hasSelectedRow()) {
            take(lookup->selectedRow());
            filled = true;
        }
        if (form && form->isVisible())
            form->activateWindow();
    } else if (lookup->hasSelectedRow()) {
        take(lookup->selectedRow());
        filled = true;
    } else if (!lookup->mPcode.isEmpty()) {
        m_Postcode->setText(lookup->mPcode);
        filled = true;
    } else {
        lookup->close();
    }
    cursorsToEnd();
    m_Busy = false;
    if (filled)
        emit this->filled();
    return filled;
}

void PostcodeLookup::take(const QStringList& row)
{
    // The row's columns: suburb, state, postcode.
    m_Postcode->setText(row.value(wSelectPostcode::PcodeColumn));
    m_Suburb->setText(row.value(wSelectPostcode::SuburbColumn));
    m_State->setText(row.value(wSelectPostcode::StateColumn));
}

void PostcodeLookup::cursorsToEnd()
{
    for (QLineEdit* field : {m_Postcode.data(), m_State.data(), m_Suburb.data()}) {
        if (field)
            field->end(false);
    }
}
