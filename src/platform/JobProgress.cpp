/*
 * Shows progress for a long job run inside one call. The timer starts when the object is built.
 * The first Step() after kShowAfterMs, with the job not yet over, calls show(). show() builds the
 * dialog and an InputGate that lets only the dialog take input. Later Steps update the bar, pump
 * the gate and report Cancel. Close() drops the gate and the dialog but keeps the cancel state.
 * Because m_Shown stays true, the dialog comes up at most once per object.
 */
#include "platform/JobProgress.h"

#include "platform/InputGate.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>

namespace {
const QString kCancel = QStringLiteral("Cancel");
}

JobProgress::JobProgress(QWidget* parent, const QString& name, const QString& text)
    : m_Parent(parent), m_Name(name), m_Text(text)
{
    m_Started.start();
}

JobProgress::~JobProgress() = default;

bool JobProgress::Step(int done, int total)
{
    if (!m_Dialog) {
        // m_Shown stops Step from reopening the dialog after Close(). The last step, where done >=
        // total, never opens it either.
        if (m_Shown || done >= total || m_Started.elapsed() < kShowAfterMs)
            return !m_Cancelled;
        show();
    }
    // Using max(1, total) keeps a total of 0 from making a 0..0 range, which would turn the bar
    // into a busy indicator. The clamp keeps the value in range: done 7 of total 5 shows 5, and a
    // negative done shows 0.
    m_Dialog->setMaximum(std::max(1, total));
    m_Dialog->setValue(std::clamp(done, 0, std::max(1, total)));
    // Runs the queued events through the gate, so the bar repaints and a click on Cancel reaches
    // wasCanceled().
    m_Gate->Pump();
    return !Cancelled();
}

bool JobProgress::Step()
{
    if (!m_Dialog) {
        if (m_Shown || m_Started.elapsed() < kShowAfterMs)
            return !m_Cancelled;
        show();
        // A 0..0 range makes QProgressDialog show a busy bar with no end.
        m_Dialog->setRange(0, 0);
    }
    m_Dialog->setValue(0);
    m_Gate->Pump();
    return !Cancelled();
}

bool JobProgress::Step(int done, int total, const QString& text)
{
    // The text is kept so that a dialog opened later by the inner Step shows it.
    m_Text = text;
    if (m_Dialog)
        m_Dialog->setLabelText(text);
    return Step(done, total);
}

bool JobProgress::Cancelled() const
{
    return m_Cancelled || (m_Dialog && m_Dialog->wasCanceled());
}

void JobProgress::Close()
{
    // Latched before the dialog goes, so Cancelled() still answers after Close().
    m_Cancelled = Cancelled();
    // The gate goes first, before the dialog it lists.
    m_Gate.reset();
    m_Dialog.reset();
}

void JobProgress::show()
{
    m_Shown = true;
    m_Dialog = std::make_unique<QProgressDialog>(m_Parent);
    m_Dialog->setObjectName(m_Name);
    m_Dialog->setWindowTitle(QCoreApplication::applicationName());
    m_Dialog->setLabelText(m_Text);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("pbProgress"));
    m_Dialog->setBar(bar);
    auto* cancel = new QPushButton(kCancel);
    cancel->setObjectName(QStringLiteral("bCancel"));
    m_Dialog->setCancelButton(cancel);
    // The dialog must not close itself at the end of the bar: the job does.
    m_Dialog->setAutoClose(false);
    m_Dialog->setAutoReset(false);
    // Escape rejects the dialog without cancelling it.
    QObject::connect(m_Dialog.get(), &QDialog::rejected, m_Dialog.get(), &QProgressDialog::cancel);
    m_Dialog->setWindowModality(Qt::ApplicationModal);
    // The dialog must appear at once, since kShowAfterMs has already done the waiting.
    m_Dialog->setMinimumDuration(0);
    m_Dialog->show();
    cancel->setFocus();
    m_Gate = std::make_unique<InputGate>(m_Parent, QList<QWidget*>{m_Dialog.get()});
}
