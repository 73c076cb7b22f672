#pragma once

#include <QString>

// Amounts typed by the user, read once with the locale's symbols: the
// currency sign and thousands separators are dropped, the decimal separator
// marks the cents. "1,234.50" and "$75" (English) or "1.234,50" (German) read
// as numbers; anything else is refused rather than read half-way.
namespace MoneyInput {

// The amount in text; ok is false when it is empty or not a number.
double Parse(const QString& text, bool* ok);

// The characters an amount field accepts while typing: digits and the
// locale's thousands and decimal separators.
QString AcceptedCharacters();

} // namespace MoneyInput
