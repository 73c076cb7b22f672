#pragma once

#include <QString>

// The number patterns of lists and reports, with the locale's separators:
// money as "-,##0.00" (1,234.50, 0.50, -3.00) and percentages as "-,##0.00%",
// which shows a fraction as per cent (0.25 is 25.00%).
namespace NumberFormat {
QString Money(double value);
QString Percent(double fraction);
} // namespace NumberFormat
