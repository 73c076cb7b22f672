#pragma once

#include <QString>

// Whole numbers typed into the settings fields. A field takes a whole number
// within its limits and nothing else ("12abc", "" and -1 for an order are
// refused) with a message that names the field; WholeNumber reads a checked
// text, or a stored option, as far as it is numeric.
namespace SettingsInput {

struct Field
{
    QString label;      // the field's name in the message
    qint64 lowest;      // the smallest value taken
    qint64 highest;     // the largest value taken
};

inline constexpr qint64 kIntMin = -2147483647LL - 1;
inline constexpr qint64 kIntMax = 2147483647LL;

// The number in text, whole part only; false when it lies outside the
// 32-bit range.
bool WholeNumber(const QString& text, int* value);

// The field's value; false with the message to show when it is refused.
bool Read(const Field& field, const QString& text, int* value, QString* message);

// The fields with their limits.
Field RepNumber();       // "Acc No."
Field SpecialIDStart();  // whole millions: at least 1, and below 1000
Field ProdCodeLength();
Field MaxCampaignNumber(); // the campaign identifier holds it in two digits
Field DefaultOrder();
Field InactiveCustomers();

// A typed Specials ID prefix of 1000 or more is shown as this instead: the
// option takes values below 1000 as millions.
inline const QString kSpecialIDCeiling = QStringLiteral("999");
bool SpecialIDTooLarge(const QString& text);

} // namespace SettingsInput
