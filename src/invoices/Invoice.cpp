/*
 * Helpers for invoice lines and invoices. A line is a special when its code is at least
 * kFirstSpecialCode. An invoice's total adds the service charge to the sum of qty × price over its
 * lines.
 */
#include "invoices/Invoice.h"

#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceQueries.h"

#include <algorithm>

bool InvoiceLine::isSpecial() const
{
    return code >= InvoiceQueries::kFirstSpecialCode;
}

double Invoice::linesTotal() const
{
    double sum = 0.0;
    for (const InvoiceLine& line : lines)
        sum += line.total();
    return sum;
}

double Invoice::total(double serviceCharge) const
{
    return InvoiceAmount::Total(linesTotal(), serviceCharge);
}

bool Invoice::fullyDelivered() const
{
    // Without this check all_of would be true for an invoice with no lines.
    return !lines.isEmpty()
           && std::all_of(lines.cbegin(), lines.cend(), [](const InvoiceLine& line) { return line.isDelivered(); });
}
