/*
 * Add keeps the growing prefix across calls in lastkeyPressed and lastKeyPressedAt, restarting it
 * when it is empty or after the pause. Find scans the names from the top.
 */
#include "customers/NameTypeAhead.h"

QString NameTypeAhead::Add(const QString& letter, qint64 nowMicroseconds)
{
    // A gap of exactly 900000 still extends the prefix.
    if (lastkeyPressed.isEmpty() || nowMicroseconds - lastKeyPressedAt > kPauseMicroseconds)
        lastkeyPressed = letter;
    else
        lastkeyPressed += letter;
    lastKeyPressedAt = nowMicroseconds;
    return lastkeyPressed;
}

int NameTypeAhead::Find(const QStringList& names, const QString& typed)
{
    if (typed.isEmpty())
        return -1;
    const bool single = typed.size() == 1;
    for (int row = 0; row < names.size(); ++row) {
        const QString& name = names.at(row);
        if (name.size() >= typed.size()
            && QStringView(name).left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0)
            return row;
        // The fallback assumes sorted names: typing c on Adam, Bob, Dan selects row 2.
        if (single && !name.isEmpty()
            && QString::localeAwareCompare(name.left(1).toLower(), typed.toLower()) > 0)
            return row;
    }
    return -1;
}
