#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;
class ZRDataSource;

// E-mailing customers' copies of invoices through the user's own mail
// program: one message per customer, with that customer's invoices attached
// as PDFs kept under "Kovo Accounts/Sent Invoices" in the documents folder.
// Where no mail program starts, the user is told where the PDFs are and to
// whom they go, and their folder is opened. Several customers that take a
// while show a progress with Cancel, which stops before the next customer:
// what went out stays out, and the user is told to whom. Sending records nothing: the
// invoice is not marked printed and its notes stay as they were.
//
// Called from the invoice list, the invoice editor, the customer window and
// the invoice printing window:
//
//     InvoiceMail::Send(data, this, invoiceId);
namespace InvoiceMail {

inline const QString kNoAddress =
    QStringLiteral("%1 has no e-mail address. Save the invoice as a PDF only?");
inline const QString kBadAddress = QStringLiteral(
    "The e-mail address \"%1\" of %2 is not an address a message can go to. Please correct it "
    "in the customer's details.");
inline const QString kNoMailProgram = QStringLiteral(
    "No e-mail program could be started. The invoices have been saved in\n%1\n"
    "Please attach them to a message yourself, to:\n%2");
inline const QString kSaved = QStringLiteral("The invoice has been saved as\n%1");
inline const QString kReadError = QStringLiteral("The invoice could not be read from the data file.");
inline const QString kSending = QStringLiteral("E-mailing the invoices of %1\u2026");
inline const QString kStopped = QStringLiteral(
    "E-mailing was stopped. These customers' invoices went to the e-mail program:\n%1");
inline const QString kStoppedBeforeAny =
    QStringLiteral("E-mailing was stopped before any invoice went to the e-mail program.");

// The customer's copy of one invoice of data; true when the mail program
// took it.
bool Send(ZRDataSource& data, QWidget* parent, qint64 invoiceId);
// The invoices, one message per customer in the order of the list; the
// number of messages the mail program took.
int Send(ZRDataSource& data, QWidget* parent, const QList<qint64>& invoiceIds);

} // namespace InvoiceMail
