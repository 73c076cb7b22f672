#pragma once

#include <QString>

// The one reader of typed amounts: the user's locale first (its decimal
// point, thousands separators and currency sign), then the plain form with a
// decimal point, so "1,234.50", "$1,234.50" and "1234.5" all read as 1234.5
// and a decimal-comma locale reads "1.234,50" the same. Anything else (text,
// a second sign, an empty field) is refused.
namespace MoneyInput {
// True with the amount in value when text is an amount.
bool Parse(const QString& text, double* value);

// The characters an amount field accepts while typing: digits and the
// locale's thousands and decimal separators.
QString AcceptedCharacters();
} // namespace MoneyInput
