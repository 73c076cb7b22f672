#pragma once

#include <QString>

// One value of the current line of a CSV file, with the name of its column.
// Both have one enclosing quote removed from each end.
class ElfCSVField
{
public:
    ElfCSVField(const QString& name, const QString& value);

    QString StringValue() const { return mValue; }
    // The value read as a number, truncated to a 32-bit integer; text that is
    // not a number reads as 0, and numbers beyond the range keep to its ends.
    qint32 IntegerValue() const;
    // The text without a leading and without a trailing double quote or
    // apostrophe; each end is tested on its own.
    static QString StripQuotes(const QString& text);
    // The value read as a number; 0 when it is not one.
    double DoubleValue() const;

    QString mValue;
    QString Name;
};
