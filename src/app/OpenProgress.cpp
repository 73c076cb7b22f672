/*
 * Shows a delayed progress dialog with a moving bar and Cancel while a long data-file build runs.
 * Proceed starts a timer on its first call and does nothing else for 100 ms. After that it builds
 * and shows the dialog once, with an InputGate around it. On each call it pumps events through
 * that gate and answers whether the user has cancelled.
 */
#include "app/OpenProgress.h"

#include "platform/InputGate.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

namespace {
const QString kPreparing = QStringLiteral("Preparing the data file…");
const QString kCancel = QStringLiteral("Cancel");
constexpr int kShowAfterMs = 100;
} // namespace

OpenProgress::OpenProgress(QWidget* parent) : m_Parent(parent) {}

OpenProgress::~OpenProgress() = default;

bool OpenProgress::Proceed()
{
    // A build that is over at once (a new, empty file) shows nothing.
    if (!m_Asked.isValid())
        m_Asked.start();
    // Calls at 0 and 60 ms answer true without painting. The first call at 120 ms or later builds
    // the dialog.
    if (!m_Dialog && m_Asked.elapsed() < kShowAfterMs)
        return true;
    if (!m_Dialog) {
        m_Dialog = std::make_unique<QProgressDialog>(m_Parent);
        m_Dialog->setObjectName(QStringLiteral("wPrepareDataFile"));
        m_Dialog->setWindowTitle(QCoreApplication::applicationName());
        m_Dialog->setLabelText(kPreparing);
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("pbPrepare"));
        m_Dialog->setBar(bar);
        auto* cancel = new QPushButton(kCancel);
        cancel->setObjectName(QStringLiteral("bCancel"));
        m_Dialog->setCancelButton(cancel);
        // Escape rejects the dialog without cancelling it.
        QObject::connect(m_Dialog.get(), &QDialog::rejected, m_Dialog.get(), &QProgressDialog::cancel);
        // No end is known: the bar moves to and fro.
        m_Dialog->setRange(0, 0);
        m_Dialog->setWindowModality(Qt::ApplicationModal);
        m_Dialog->setMinimumDuration(0);
        m_Dialog->show();
        // The gate is made after show, around the shown dialog, and lives as long as it does, so
        // each later Proceed pumps only through it.
        m_Gate = std::make_unique<InputGate>(nullptr, QList<QWidget*>{m_Dialog.get()});
    }
    // Called on every question, with the range fixed at 0 to 0, to keep the busy bar moving
    // between pumps.
    m_Dialog->setValue(0);
    m_Gate->Pump();
    return !m_Dialog->wasCanceled();
}
