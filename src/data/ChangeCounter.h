#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class ZRDataSource;

// The counter "changes" of an invoice, customer or product row, which every
// write to the row advances (see the change counter triggers). A window keeps
// the counter it read with the row; its edit is stored only while the row
// still has that counter, so a change that another program (on another
// computer, on the same server database) made meanwhile is never overwritten.
namespace ChangeCounter {

enum class Outcome {
    Stored,
    ChangedElsewhere, // changed or deleted since it was read: nothing stored
    Failed, // a statement or the commit failed: nothing stored
};

// The row of table that key (an SQL condition) selects.
std::optional<qint64> Read(ZRDataSource& data, const QString& table, const QString& key);

// One transaction: advances the row's counter when it is still expected
// (the update holds the row until the commit, so no other program's write
// can come between), runs write, reads the counter back into expected and
// commits. Anything but Stored leaves the database and expected as they were.
Outcome Write(ZRDataSource& data, const QString& table, const QString& key, qint64& expected,
              const std::function<bool(ZRDataSource&)>& write);

} // namespace ChangeCounter
