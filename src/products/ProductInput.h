#pragma once

#include <QString>

class ZRDataSource;

// What the product windows accept in their fields, checked on the value (a
// pasted text passes no key filter), and the pieces of SQL built from it.
namespace ProductInput {

// The largest product code; larger codes are the ids of specials.
constexpr qint64 kLargestProdcode = 999999;

// Digits only (blanks around them ignored), within min..max.
bool WholeNumber(const QString& text, qint64 min, qint64 max, qint64* value = nullptr);
// A product code 1..999999.
bool ProductCode(const QString& text, qint64* value = nullptr);
// A code in a search field: a product code, or above it the id of a special.
bool SearchCode(const QString& text, qint64* value = nullptr);
// A four-digit year.
bool Year(const QString& text, int* value = nullptr);
// A campaign number 1..MaxCampaignNumber (the option of data).
bool CampaignNumber(ZRDataSource& data, const QString& text, int* value = nullptr);
// A page number.
bool Page(const QString& text, int* value = nullptr);
// A price: an amount (MoneyInput) that is not negative.
bool Price(const QString& text, double* value = nullptr);
// One of the four brochure codes, any case.
bool Brochure(const QString& text);

// The brochure code of a letter key ("k" KC, "w" WB, "c" CL, "r" RD, any
// case); empty for any other text.
QString BrochureForKey(const QString& key);

// A quoted LIKE pattern with its escape clause, for text that is matched
// literally: % and _ in it match only themselves, quotes are doubled.
// contains: the text anywhere ('%text%'); otherwise the whole value.
QString LikePattern(const QString& text, bool contains);

} // namespace ProductInput
