#pragma once

#include "invoices/InvoiceCopy.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One e-mail of customer's copies, prepared for the user's own mail program:
// each copy is written as a PDF (the pages of the printed copy) into
// "Kovo Accounts/Sent Invoices/<campaign>" under the documents folder,
// owner-only and never over an earlier copy, and the message's subject and
// text are filled in from the options. The program never sends mail itself:
// Arguments() is the argument list of the desktop's xdg-email.
struct InvoiceMailMessage
{
    static inline const QString kMailProgram = QStringLiteral("xdg-email");

    QString name;    // the customer's
    QString address; // as stored, trimmed
    QString subject;
    QString body;
    QStringList attachments; // the PDFs written, in the order of the copies

    // The message for one customer's copies (all of the same customer), with
    // the subject and body templates filled in; no file is written yet.
    static InvoiceMailMessage For(const QVector<InvoiceCopy>& copies, const QString& subject,
                                  const QString& body, const QString& repName);

    // Writes every copy as a PDF of its own under documentsFolder and lists
    // them in attachments. False, with what failed and where in error, when
    // one could not be written (those written before it stay).
    bool WritePdfs(const QVector<InvoiceCopy>& copies, const QString& documentsFolder, QString* error);

    // "--utf8 --attach FILE … --subject S --body B ADDRESS", one argument
    // each, for a program started without a shell.
    QStringList Arguments() const;

    // An address that may go to the mail program: one "@" with text on both
    // sides, no spaces or control characters, not starting with "-".
    static bool ValidAddress(const QString& address);

    // "Invoice <campaign> <name>.pdf" with every character a file name
    // cannot or should not hold replaced, and the name cut so that the
    // whole stays well within the file system's limit.
    static QString FileName(const QString& campaign, const QString& customerName);
    // "<documents>/Kovo Accounts/Sent Invoices/<campaign>".
    static QString Folder(const QString& documentsFolder, const QString& campaign);
    // The path in folder for fileName that no file has yet: "x.pdf", then
    // "x 2.pdf", "x 3.pdf"...
    static QString FreePath(const QString& folder, const QString& fileName);
    // Writes the copies into one owner-only PDF at path, A4 with the report
    // margins; false, with the reason in error, when it could not be written.
    static bool WritePdf(const QString& path, const QVector<InvoiceCopy>& copies, QString* error);

    // The template with {campaign}, {name} and {rep} filled in.
    static QString Fill(const QString& text, const QString& campaign, const QString& name,
                        const QString& repName);
};
