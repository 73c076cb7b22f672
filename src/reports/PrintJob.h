#pragma once

#include <QString>

class QPrinter;
class QWidget;

// One print job from the print dialog to the end, the same for every report
// and printed form. The dialog proposes, for printing to a file, the window's
// name and the date in the documents folder ("Packing Slips 2026-12-13.pdf").
// A job printed to a PDF file is written into a new owner-only file beside
// the chosen name and put in its place only when the printer ended without
// error and the file is a whole PDF; otherwise the partial file is removed,
// an older file of that name kept, and the user told what failed and where.
class PrintJob
{
public:
    PrintJob(QWidget* window, QPrinter* printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Shows the print dialog. False when the user cancelled it, or when the
    // chosen file cannot be made (the user has been told).
    bool Ask();
    // After the painter's end(), which returned ended. True when the job is
    // whole; otherwise the user has been told and nothing was put in place.
    bool Finish(bool ended);

    // The name proposed for a print to file, without folder and extension.
    static QString ProposedName(const QString& windowTitle);

private:
    void removeTemporary();

    QWidget* m_Window;
    QPrinter* m_Printer;
    QString m_Target;    // the PDF file the user chose; empty for a printer
    QString m_Temporary; // the file the printer writes into
};
