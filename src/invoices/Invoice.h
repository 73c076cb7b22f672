#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

// One line of an invoice: what the invoiceitems row holds, and what the line
// shows of its product (page, description, shade), which is not stored.
struct InvoiceLine
{
    qint32 id = 0; // 0 for a line not stored yet
    QString brochure; // empty for none
    qint32 campaign = 0; // the campaign identifier, 0 for none
    qint64 code = 0; // a product code, or a special's id
    qint64 qty = 0;
    double price = 0.0; // unit price
    int page = 0; // 0 for none
    QString description;
    QString shade;
    QString ordered;
    QString delivered; // empty while undelivered
    QString paid; // empty while unpaid

    bool isSpecial() const;
    // The special the line sells (its code), 0 for a product.
    qint64 specialId() const { return isSpecial() ? code : 0; }
    bool isDelivered() const { return !delivered.isEmpty(); }
    double total() const { return static_cast<double>(qty) * price; }
};

// One customer's order in one campaign and order: the invoices row and its
// lines in entry order.
struct Invoice
{
    qint32 id = 0; // 0 for an invoice not stored yet
    qint32 customer = 0;
    qint32 campaign = 0;
    int order = 0;
    QString orderDate;
    QDate deliveryDue; // invalid: none
    QString deliveryNotes; // as typed
    QString printed;
    bool personalOrder = false;
    bool stockOrder = false;
    qint64 changes = 0; // the row's change counter as read
    QList<InvoiceLine> lines;

    double linesTotal() const;
    // The total owed (InvoiceAmount::Total).
    double total(double serviceCharge) const;
    // Has lines and every one is delivered.
    bool fullyDelivered() const;
};
