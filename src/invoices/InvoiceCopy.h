#pragma once

#include "invoices/InvoiceSheets.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

class ZRDataSource;

// What every copy of one print run shares: the options of the open data
// file that print on each copy, and whether the customer's earlier
// undelivered items are added.
struct InvoiceCopyOptions
{
    double serviceCharge = 0;
    QString invoiceNote;
    QString repDetails;
    bool includePrevious = false;

    // The charge, invoice note and representative's details from the options.
    static InvoiceCopyOptions FromOptions(ZRDataSource& data, bool includePrevious);
};

// The customer's copy of one invoice as data: everything its sheets print,
// read from the data file by invoice id. Drawing it is InvoiceCopyDrawing's
// job; the invoice printing window and the e-mail both print from it.
struct InvoiceCopy
{
    // Defined here, so that the window's copies of them are made after them.
    inline static const QString kPrefixDeliveryDate = QStringLiteral("Deliveries will be available from - ");
    inline static const QString kYouOrdered = QStringLiteral(
        "You have ordered the above products and agree to pay for them upon delivery.");
    inline static const QString kCancelNotice = QStringLiteral(
        "Cancellation Notice: You may cancel this transaction at any time during the next ten days. "
        "Simply contact your Kovo Representative.");
    inline static const QString kPrefixPage = QStringLiteral("Page :- ");
    inline static const QString kPrefixCampaign = QStringLiteral("For campaign - ");
    inline static const QString kPrefixDeliveryNotes = QStringLiteral("Delivery Notes : ");
    inline static const QString kPrefixMessage = QStringLiteral("Message : ");

    qint64 invoiceId = 0;
    qint64 customerId = 0;
    int campaign = 0;
    QString name;
    QString address; // street number and name
    QString suburb;  // suburb, state and postcode
    QString phone1;
    QString phone2;
    QString email;
    QString delivery;      // the delivery date as printed, empty when none
    QString deliveryNotes; // as printed, after kPrefixDeliveryNotes
    QString message;       // as printed, after kPrefixMessage
    double amount = 0;     // amount due: line totals and charge (and earlier items)
    InvoiceCopyOptions options;
    QVector<InvoiceSheets::Sheet> sheets;

    // The copy of the invoice; false when there is no such invoice or a read
    // failed (copy is then unchanged).
    static bool Read(ZRDataSource& data, qint64 invoiceId, const InvoiceCopyOptions& options,
                     InvoiceCopy& copy);

    QString CampaignText() const; // "200803" as the lists show it
    QString AddressBlock() const;
    QString IdText() const; // "<customer>-<invoice>", at the foot of every sheet
};
