#pragma once

#include <QString>

// Small text, number and comparison helpers shared by lists and reports.
namespace funcs {

inline const QString kNumChars = QStringLiteral("0123456789");
inline const QString kAlphaChars =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// White space here is tab, line feed, carriage return and blank.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

// The first (last) count words of a text; separators empty means white space.
QString LeftWords(const QString& text, int count, const QString& separators = QString());
QString RightWords(const QString& text, int count, const QString& separators = QString());

// The number starting at the n-th run of digits counted from the left
// (right); 0 when there are fewer runs.
int LeftNumbers(const QString& text, int n);
int RightNumbers(const QString& text, int n);
// How many runs of digits the text holds.
int NumCount(const QString& text);

// Strips the locale's thousands separators and currency symbol.
QString RemoveMoneyFormating(const QString& text);

int CompareInteger(qint64 a, qint64 b);
int CompareDouble(double a, double b);
// Dates in the locale's short format; 0 when either does not parse.
int CompareDateStrings(const QString& a, const QString& b);
// Street numbers such as 12, 3/45 or 7A compared by their numbers.
int CompareAddressNumber(const QString& a, const QString& b);
// What CompareAddressNumber compares, read out of a text once: the last run
// of digits, then the one before it (0 when there is none), so that a sort
// parses each row once instead of at every comparison.
struct AddressNumberKey
{
    int last = 0;
    int beforeLast = 0;
};
AddressNumberKey AddressNumberKeyOf(const QString& text);
int CompareAddressNumberKeys(const AddressNumberKey& a, const AddressNumberKey& b);

bool IsAlpha(const QString& text);

// The double-quote character that wraps every exported cell.
QString InvCommas();

} // namespace funcs
