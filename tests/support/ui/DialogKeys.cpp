#include "support/ui/DialogKeys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

namespace {
constexpr int kPollMs = 20;
constexpr int kFocusPatienceMs = 1000;
}

DialogKeys::DialogKeys(const QList<Answer>& answers, int patienceMs)
    : m_Answers(answers), m_Patience(patienceMs)
{
    m_Timer.setInterval(kPollMs);
    connect(&m_Timer, &QTimer::timeout, this, &DialogKeys::poll);
    m_Timer.start();
}

void DialogKeys::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (m_Answered && modal == m_Answered && m_Answered->isVisible()) {
        m_Waited += kPollMs;
        if (m_Waited < m_Patience)
            return;
        unanswered << texts.last();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (!modal || done())
        return;
    // A file dialog that has just opened may not have focused its name field
    // yet (on a loaded machine): typed keys would land on the dialog itself
    // and Return accept another name, so wait for its focus, as the user
    // would. Progress windows are answered at once: their job runs on.
    QWidget* focused = QApplication::focusWidget();
    if (qobject_cast<QFileDialog*>(modal) && (!focused || focused->window() != modal)
        && m_FocusWaited < kFocusPatienceMs) {
        m_FocusWaited += kPollMs;
        return;
    }
    m_FocusWaited = 0;
    const auto* box = qobject_cast<QMessageBox*>(modal);
    texts << (box ? box->text() : modal->windowTitle());
    if (onShown)
        onShown(modal);
    const Answer& answer = m_Answers.at(m_Next++);
    m_Answered = modal;
    m_Waited = 0;
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != modal)
        target = modal;
    if (!answer.typed.isEmpty())
        QTest::keyClicks(target, answer.typed);
    QTest::keyClick(target, answer.key);
}

ShownWindows::ShownWindows()
{
    qApp->installEventFilter(this);
}

ShownWindows::~ShownWindows()
{
    qApp->removeEventFilter(this);
}

bool ShownWindows::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget && widget->isWindow())
        names << widget->objectName();
    return false;
}
