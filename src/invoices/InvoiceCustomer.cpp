/*
 * Fills the two customer labels of an invoice window and returns the customer's delivery notes and
 * default order number. Both labels are reset to their placeholders first, so every early return
 * leaves the placeholders showing; only a customer that is found replaces them.
 */
#include "invoices/InvoiceCustomer.h"

#include "data/ZRDataSource.h"
#include "platform/Environment.h"

#include <QLabel>
#include <QStringList>

namespace InvoiceCustomer {

Details Show(ZRDataSource& data, qint32 customerId, QLabel* customer, QLabel* phones, QWidget* parent)
{
    customer->setText(kNamePlaceholder);
    phones->setText(kPhonePlaceholder);
    Details details;
    // Ids of 0 or below are not looked up, and found stays false.
    if (customerId <= 0)
        return details;
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select name,stnum,stname,suburb,state,postcode,phone1,phone2,email,delnotes,defaultorder"
                       " from customers  where id=%1")
            .arg(customerId));
    // A query failure is shown over parent, while a customer who simply is not there returns
    // silently.
    if (data.Error() || !rs) {
        Environment::current().showMessage(parent, kDetailsError);
        return details;
    }
    if (rs.atEnd())
        return details;
    details.found = true;
    // trimmed removes the joining space when the number or the street name is empty; for example,
    // "" and "Main St" give "Main St".
    const QString street = (rs.text(QStringLiteral("stnum")) + QLatin1Char(' ') + rs.text(QStringLiteral("stname"))).trimmed();
    // The state is upper-cased; for example, "Carlton", "vic" and "3053" give "Carlton, VIC 3053".
    const QString town = (rs.text(QStringLiteral("suburb")) + QStringLiteral(", ")
                          + rs.text(QStringLiteral("state")).toUpper() + QLatin1Char(' ')
                          + rs.text(QStringLiteral("postcode")))
                             .trimmed();
    // Name, street and town go on three lines; an empty part still keeps its line.
    customer->setText(QStringList{rs.text(QStringLiteral("name")), street, town}.join(QLatin1Char('\n')));
    phones->setText(QStringList{rs.text(QStringLiteral("phone1")), rs.text(QStringLiteral("phone2")),
                                rs.text(QStringLiteral("email"))}
                        .join(QLatin1Char('\n')));
    details.deliveryNotes = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("delnotes")));
    details.defaultOrder = static_cast<int>(rs.integer(QStringLiteral("defaultorder")));
    return details;
}

} // namespace InvoiceCustomer
