#pragma once

#include <QString>

// The money symbols of the user's locale, asked afresh on every call.
namespace CommonOptions {
QString DollarSign();
QString ThousandSeperator();
QString DecimalSeperator();
} // namespace CommonOptions
