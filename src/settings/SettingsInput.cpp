#include "settings/SettingsInput.h"

#include "data/RecordSet.h"

#include <QRegularExpression>
#include <cmath>

namespace SettingsInput {

bool WholeNumber(const QString& text, int* value)
{
    const double number = std::trunc(leadingNumber(text));
    if (!std::isfinite(number) || number < double(kIntMin) || number > double(kIntMax))
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool Read(const Field& field, const QString& text, int* value, QString* message)
{
    // Typed as the entry forms take it: a whole number and nothing else.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,10}$"));
    int number = 0;
    if (whole.match(text.trimmed()).hasMatch() && WholeNumber(text, &number) && number >= field.lowest
        && number <= field.highest) {
        *value = number;
        return true;
    }
    if (field.highest >= kIntMax && field.lowest > kIntMin)
        *message = QStringLiteral("%1 must be a whole number of at least %2.").arg(field.label).arg(field.lowest);
    else
        *message = QStringLiteral("%1 must be a whole number from %2 to %3.")
                       .arg(field.label)
                       .arg(field.lowest)
                       .arg(field.highest);
    return false;
}

Field RepNumber()
{
    return {QStringLiteral("Acc No."), 0, kIntMax};
}

Field SpecialIDStart()
{
    return {QStringLiteral("Specials ID Prefix"), 1, 999};
}

Field ProdCodeLength()
{
    // Codes are padded to it for display: a few digits, never thousands.
    return {QStringLiteral("Prodcode Length"), 1, 10};
}

Field MaxCampaignNumber()
{
    return {QStringLiteral("Max Campaign Number"), 1, 99};
}

Field DefaultOrder()
{
    // An order of a campaign, as the campaign list takes it.
    return {QStringLiteral("Default Order #"), 1, 999};
}

Field InactiveCustomers()
{
    return {QStringLiteral("Inactive campaigns"), 0, kIntMax};
}

bool SpecialIDTooLarge(const QString& text)
{
    return leadingNumber(text) >= 1000;
}

} // namespace SettingsInput
