/*
 * Builds the customer's copy of one invoice from the data file. FromOptions gathers the options
 * once for a whole print run. Read then runs the header query, the item query and, when asked, the
 * earlier-undelivered-items query for one invoice, and fills a local copy that replaces the
 * caller's only when every query succeeded. The small accessors format the campaign, the address
 * block and the id text for the drawing code.
 */
#include "invoices/InvoiceCopy.h"

#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoicePrintingQueries.h"
#include "reports/PrintedFormText.h"

InvoiceCopyOptions InvoiceCopyOptions::FromOptions(ZRDataSource& data, bool includePrevious)
{
    InvoiceCopyOptions options;
    options.serviceCharge = kovoOptions::ServiceCharge(data);
    options.invoiceNote = kovoOptions::InvoiceNote(data);
    options.repDetails = PrintedFormText::RepDetails(PrintedFormText::RepContactFromOptions(data));
    options.includePrevious = includePrevious;
    return options;
}

bool InvoiceCopy::Read(ZRDataSource& data, qint64 invoiceId, const InvoiceCopyOptions& options,
                       InvoiceCopy& copy)
{
    // The header query takes the invoice id as text. An empty query means no SQL could be built,
    // so nothing is read.
    const QString sql = InvoicePrintingQueries::ListedInvoices(
        QString::number(invoiceId), options.serviceCharge, options.includePrevious);
    if (sql.isEmpty())
        return false;
    RecordSet header = data.SQLSelect(sql);
    // A failed select and a header with no row both count as no such invoice.
    if (!header || header.atEnd())
        return false;
    RecordSet items = data.SQLSelect(InvoicePrintingQueries::InvoiceItems(invoiceId));
    if (!items)
        return false;
    // When earlier items are not wanted this stays a default RecordSet, and it is still passed to
    // ReadItems below.
    RecordSet earlier;
    if (options.includePrevious) {
        earlier = data.SQLSelect(InvoicePrintingQueries::PreviousUndeliveredItems(invoiceId));
        if (!earlier)
            return false;
    }

    // The copy is filled in a local first, so the caller's copy stays unchanged on any failure
    // above.
    InvoiceCopy read;
    read.invoiceId = invoiceId;
    read.customerId = header.integer(QStringLiteral("cid"));
    read.campaign = int(header.integer(QStringLiteral("campaign")));
    read.name = header.text(QStringLiteral("name"));
    read.address = header.text(QStringLiteral("address")).trimmed();
    read.suburb = header.text(QStringLiteral("suburb")).simplified();
    read.phone1 = header.text(QStringLiteral("phone1"));
    read.phone2 = header.text(QStringLiteral("phone2"));
    read.email = header.text(QStringLiteral("email"));
    read.delivery = PrintedFormText::AbbreviatedDate(header.text(QStringLiteral("delivery")));
    read.deliveryNotes =
        kPrefixDeliveryNotes + ZRDataSource::UnEscapeString(header.text(QStringLiteral("delnotes")));
    // Only the prefix is set here; no message text is read from the header.
    read.message = kPrefixMessage;
    read.amount = header.real(QStringLiteral("total"));
    read.options = options;
    // The invoice's own items and the earlier items are paginated together into sheets, using the
    // configured product code length.
    read.sheets =
        InvoiceSheets::Paginate(InvoiceSheets::ReadItems(items), InvoiceSheets::ReadItems(earlier),
                                kovoOptions::ProdcodeLength(data));
    copy = read;
    return true;
}

QString InvoiceCopy::CampaignText() const
{
    return kovoCommonSQL::FormatCampaignID(campaign, 0);
}

QString InvoiceCopy::AddressBlock() const
{
    return PrintedFormText::AddressBlock(name, address, suburb, phone1, phone2, email);
}

QString InvoiceCopy::IdText() const
{
    // For example, customer 12 and invoice 345 give "12-345".
    return QString::number(customerId) + QLatin1Char('-') + QString::number(invoiceId);
}
