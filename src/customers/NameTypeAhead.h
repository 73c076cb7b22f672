#pragma once

#include <QString>
#include <QStringList>

// Type-ahead on a list of names: letters typed within 0.9 s of each other
// make one prefix; a longer pause starts a new one.
//  - One letter selects the first name that begins with it, or, when there
//    is none, the first name that begins with a later letter.
//  - Two or more letters select only a name that begins with all of them.
class NameTypeAhead
{
public:
    static constexpr qint64 kPauseMicroseconds = 900000;

    // Takes a typed letter at the given clock reading (microseconds) and
    // returns the letters typed so far.
    QString Add(const QString& letter, qint64 nowMicroseconds);

    // The row of names to select for the typed letters; -1 for none.
    static int Find(const QStringList& names, const QString& typed);

    QString lastkeyPressed;
    qint64 lastKeyPressedAt = 0;
};
