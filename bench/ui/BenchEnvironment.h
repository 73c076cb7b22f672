#pragma once

#include "BenchSupport.h"

#include "platform/Environment.h"

#include <QDir>
#include <QPrinter>

namespace KovoBench {

// The desktop's dialogs answered at once while it is installed: page setup
// and print accepted, with PDF output into the given file (by default one in
// the work folder); a save dialog answered with saveAs (when given); every
// other question cancelled.
class PdfEnvironment : public Environment
{
public:
    explicit PdfEnvironment(const QString& pdf = QDir(workFolder()).filePath(QStringLiteral("bench.pdf")),
                            const QString& saveAs = QString())
        : m_Pdf(pdf), m_SaveAs(saveAs)
    {
        Environment::install(this);
    }
    ~PdfEnvironment() override { Environment::install(nullptr); }

    void showMessage(QWidget*, const QString&) override {}
    bool askYesNo(QWidget*, const QString&) override { return false; }
    Answer askYesNoCancel(QWidget*, const QString&) override { return Answer::Cancel; }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_SaveAs; }
    bool pageSetup(QWidget*, QPrinter*) override { return true; }
    bool printDialog(QWidget*, QPrinter* printer) override
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_Pdf);
        return true;
    }
    int runModal(QDialog*) override { return 0; }
    bool optionKeyDown() override { return false; }
    bool openUrl(const QUrl&) override { return false; }

private:
    QString m_Pdf;
    QString m_SaveAs;
};

} // namespace KovoBench
