/*
 * Builds the cell texts of the invoice reports from record values; each function only converts
 * strings, apart from the currency symbol read from the options.
 */
#include "invoices/InvoiceReportText.h"

#include "data/CommonOptions.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceQueries.h"

namespace InvoiceReportText {

QString DeliveryNotesCell(const QString& storedNotes)
{
    QString notes = ZRDataSource::UnEscapeString(storedNotes);
    // "\r\n" is replaced first so a two-character break becomes one blank: "a\r\nb" gives "a b",
    // not "a  b".
    notes.replace(QLatin1String("\r\n"), QLatin1String(" "));
    notes.replace(QLatin1Char('\n'), QLatin1Char(' '));
    notes.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QStringLiteral("  ") + kovoTexts::kDelNoteHeader + QLatin1Char(' ') + notes;
}

QString ItemCodeCell(qint64 quantity, qint64 prodcode, int codeLength)
{
    // Codes 0 and 1 are no products, so such a line gets an empty code cell even when it has a
    // quantity.
    if (prodcode < 2)
        return {};
    // A special has no product code of its own: the quantity alone.
    if (prodcode >= InvoiceQueries::kFirstSpecialCode)
        return QString::number(quantity);
    return QString::number(quantity) + QStringLiteral("  ")
           + kovoCommonFunctions::ProdcodeForDisplay(prodcode, codeLength);
}

QString DescriptionWithShade(const QString& description, const QString& shade)
{
    // An empty shade adds no dangling " - ".
    return shade.isEmpty() ? description : description + QStringLiteral(" - ") + shade;
}

QString ItemDescriptionCell(const QString& description, const QString& shade)
{
    return QStringLiteral("  ") + DescriptionWithShade(description, shade);
}

QString DollarAmount(double amount)
{
    return CommonOptions::DollarSign() + NumberFormat::Money(amount);
}

} // namespace InvoiceReportText
