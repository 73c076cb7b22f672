/*
 * Builds the window-modal sheet that shows a CSV export's progress: a progress bar above a status
 * label, which the exporting window drives through the setters and Advance. Finish accepts the
 * sheet, while reject (close box, Escape) also raises the cancel flag the exporter polls. Both
 * paths end in done, which notifies AppEvents after the dialog closes.
 */
#include "reports/wExportProgress.h"

#include "app/AppEvents.h"
#include "app/MenuBars.h"
#include "app/WindowPosition.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const QString kWindowKey = QStringLiteral("wTallyExport");
}

wExportProgress::wExportProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wExportProgress"));
    setWindowTitle(QStringLiteral("Export Tally Sheet"));
    setWindowModality(Qt::WindowModal);
    // Closing only hides the dialog, so the exporter can still read Cancelled and Value after the
    // user closes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // Counts 0 to 100 until SetMaximum sets the real end.
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setFixedHeight(20);
    pbProgress->setTextVisible(false);

    stStatus = new QLabel(QStringLiteral("Untitled"), this);
    stStatus->setObjectName(QStringLiteral("stStatus"));
    stStatus->setFixedHeight(20);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(pbProgress);
    layout->addWidget(stStatus);
    resize(525, 86);
    setMinimumSize(300, 86);
    MenuBars::InstallMinimal(this);
    WindowPosition::Keep(this, kWindowKey);
}

void wExportProgress::SetStatus(const QString& text)
{
    stStatus->setText(text);
}

QString wExportProgress::Status() const
{
    return stStatus->text();
}

void wExportProgress::SetMaximum(int maximum)
{
    // A negative maximum is clamped to 0; with a range of 0 to 0, QProgressBar shows a busy bar
    // instead of a fill.
    pbProgress->setMaximum(std::max(0, maximum));
}

void wExportProgress::SetValue(int value)
{
    pbProgress->setValue(value);
}

int wExportProgress::Value() const
{
    return pbProgress->value();
}

int wExportProgress::Maximum() const
{
    return pbProgress->maximum();
}

void wExportProgress::Finish()
{
    done(QDialog::Accepted);
}

void wExportProgress::done(int result)
{
    QDialog::done(result);
    // QDialog::reject also ends in done, so every way of closing reaches this notice.
    AppEvents::WindowClosed();
}

// Only the user rejects the sheet (its close box, Escape): Finish accepts it.
void wExportProgress::reject()
{
    m_Cancelled = true;
    QDialog::reject();
}
