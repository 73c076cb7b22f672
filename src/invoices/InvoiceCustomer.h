#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;
class ZRDataSource;

// The customer block of the invoice windows: name and address in one label,
// phones and e-mail in the other.
namespace InvoiceCustomer {

inline const QString kNamePlaceholder = QStringLiteral("Customer Name");
inline const QString kPhonePlaceholder = QStringLiteral("Phone Number");
inline const QString kDetailsError = QStringLiteral("Error retrieving customer details");

struct Details
{
    bool found = false;
    QString deliveryNotes; // unescaped
    int defaultOrder = 0;
};

// Fills the two labels for the customer of data (the placeholders for 0 or a
// customer that is not there); a query error is reported over parent.
Details Show(ZRDataSource& data, qint32 customerId, QLabel* customer, QLabel* phones, QWidget* parent);

} // namespace InvoiceCustomer
