#pragma once

#include <QString>
#include <QtGlobal>

// The queries and texts of the product history: for a product code or a
// special's id, one block per campaign in which it was sold (or, with
// includeUnsold, in which it is in a brochure), each with the invoice lines
// that sold it.
namespace ProductHistory {

// A code of 1000000 or more is a special's id.
constexpr qint64 kFirstSpecialID = 1000000;

// The blocks of one code, newest campaign first: prodcode, campaign,
// description, shade, price, priceoption.
QString BlocksSql(qint64 code, bool includeUnsold);
// The invoice lines of every block of one code in one statement, by the
// line's campaign (the block's), then the invoice's campaign, then customer:
// qty, customer (three blanks, then the customer's name and street address),
// campaign, ordernumber, linecampaign.
QString LinesSql(qint64 code);

// The price column: a "%Off" special's price as a percentage (15 is
// 15.00%), anything else as an amount.
QString PriceText(double price, qint64 priceOption, bool special);
// The campaign and order of the invoice, then the quantity right-aligned in
// six characters: "2024-05-2     3".
QString InvoiceText(qint64 campaign, qint64 orderNumber, qint64 qty);

} // namespace ProductHistory
