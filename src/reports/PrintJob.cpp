/*
 * Runs one print job from the print dialog to the end and puts a printed PDF in place only when it
 * is whole. Ask sets the proposed document name, shows the dialog and, for a PDF file, points the
 * printer at a new temporary file beside the chosen name. After the painter ends, Finish checks
 * the printer state and the PDF's header and end marker, then replaces the target or removes the
 * temporary file and warns. Ask must run before Finish; the destructor removes any temporary file
 * that Finish did not place.
 */
#include "reports/PrintJob.h"

#include "data/OwnerOnlyFiles.h"
#include "data/SafeFile.h"
#include "platform/Environment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>
#include <QWidget>

#include <cerrno>
#include <cstring>

namespace {

const QString kNotPrinted = QStringLiteral("The report could not be printed.");
// Used both when the printer failed and when the written file is not a whole PDF.
const QString kNotWhole = QStringLiteral("the printer could not write the whole file (the disk may be full)");

// A whole PDF starts with its header and ends with its end-of-file marker
// (possibly followed by a line end).
bool isWholePdf(const QString& path)
{
    QFile file(path);
    // Anything shorter than 16 bytes cannot hold both the header and the end marker being checked.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    if (file.read(5) != "%PDF-")
        return false;
    if (!file.seek(file.size() - 16))
        return false;
    // The last 16 bytes are trimmed, so a file ending in the marker followed by a line end such as
    // CR LF still counts as whole.
    return file.read(16).trimmed().endsWith("%%EOF");
}

} // namespace

PrintJob::PrintJob(QWidget* window, QPrinter* printer) : m_Window(window), m_Printer(printer)
{
}

PrintJob::~PrintJob()
{
    removeTemporary();
}

QString PrintJob::ProposedName(const QString& windowTitle)
{
    const QString title = windowTitle.isEmpty() ? QStringLiteral("Report") : windowTitle;
    // A title may hold characters a file name cannot.
    QString name = title;
    // Only the slash is replaced; the date is appended after one space.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + QLatin1Char(' ') + QDate::currentDate().toString(Qt::ISODate);
}

bool PrintJob::Ask()
{
    // The proposal comes from the top-level window's title, not from the widget passed in.
    m_Printer->setDocName(ProposedName(m_Window ? m_Window->window()->windowTitle() : QString()));
    if (!Environment::current().printDialog(m_Window, m_Printer))
        return false;
    // A real printer, or PDF output without a file name, needs no temporary file, so m_Temporary
    // stays empty and Finish treats the job as a plain print.
    if (m_Printer->outputFormat() != QPrinter::PdfFormat || m_Printer->outputFileName().isEmpty())
        return true;

    m_Target = QFileInfo(m_Printer->outputFileName()).absoluteFilePath();
    // Created owner-only: the pages hold customers' names and addresses.
    QTemporaryFile partial(QFileInfo(m_Target).absoluteDir().filePath(
        QStringLiteral(".") + QFileInfo(m_Target).completeBaseName() + QStringLiteral("-XXXXXX.pdf")));
    // The file must outlive partial, which is destroyed when Ask returns, because the printer
    // writes into it later.
    partial.setAutoRemove(false);
    if (!partial.open()) {
        Environment::current().showMessage(m_Window, SafeFile::FailureMessage(m_Target, partial.errorString()),
                                           Environment::MessageKind::Warning);
        return false;
    }
    m_Temporary = partial.fileName();
    // Closed so that the printer can open the file by its name.
    partial.close();
    m_Printer->setOutputFileName(m_Temporary);
    return true;
}

bool PrintJob::Finish(bool ended)
{
    // Both the painter's end() and the printer's own state must report success.
    const bool printed = ended && m_Printer->printerState() != QPrinter::Error;
    if (m_Temporary.isEmpty()) {
        if (!printed)
            Environment::current().showMessage(m_Window, kNotPrinted, Environment::MessageKind::Warning);
        return printed;
    }
    QString failure;
    if (!printed || !isWholePdf(m_Temporary))
        failure = kNotWhole;
    else if (!OwnerOnlyFiles::Replace(m_Temporary, m_Target))
        failure = QString::fromLocal8Bit(std::strerror(errno));
    if (!failure.isEmpty()) {
        removeTemporary();
        Environment::current().showMessage(m_Window, SafeFile::FailureMessage(m_Target, failure),
                                           Environment::MessageKind::Warning);
        return false;
    }
    // Cleared before returning so the destructor does not remove a name that now refers to the
    // placed job, and the printer reports the chosen name again.
    m_Temporary.clear();
    m_Printer->setOutputFileName(m_Target);
    return true;
}

void PrintJob::removeTemporary()
{
    // Safe to call repeatedly: once cleared, later calls do nothing.
    if (!m_Temporary.isEmpty())
        QFile::remove(m_Temporary);
    m_Temporary.clear();
}
