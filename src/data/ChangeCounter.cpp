/*
 * Protects a row with its changes counter. Read fetches the counter a window keeps with the row.
 * Write holds the source's mutex and opens one transaction, then advances the counter only while
 * it still equals expected, runs the caller's write and reads the counter back before it commits.
 * Any step that fails or any mismatch ends in a rollback, and expected is assigned only on Stored.
 */
#include "data/ChangeCounter.h"

#include "data/RecordSet.h"
#include "data/ZRDataSource.h"

#include <QMutexLocker>

namespace ChangeCounter {

std::optional<qint64> Read(ZRDataSource& data, const QString& table, const QString& key)
{
    RecordSet rs = data.SQLSelect(QStringLiteral("select changes from %1 where %2").arg(table, key));
    // A select that fails, or a row that is missing (deleted or never there), both give nullopt,
    // so callers cannot tell the two apart.
    if (data.Error() || !rs || rs.atEnd())
        return std::nullopt;
    return rs.integer(0);
}

Outcome Write(ZRDataSource& data, const QString& table, const QString& key, qint64& expected,
              const std::function<bool(ZRDataSource&)>& write)
{
    QMutexLocker locker(&data.Mutex());
    data.StartTransaction();
    Outcome outcome = data.Error() ? Outcome::Failed : Outcome::Stored;
    if (outcome == Outcome::Stored) {
        data.SQLExecute(QStringLiteral("update %1 set changes=changes+1 where %2 and changes=%3")
                            .arg(table, key)
                            .arg(expected));
        if (data.Error())
            outcome = Outcome::Failed;
        else if (data.ChangedRows() != 1)
            outcome = Outcome::ChangedElsewhere;
    }
    std::optional<qint64> now;
    if (outcome == Outcome::Stored) {
        const bool written = write(data) && !data.Error();
        // The counter is read back after write rather than taken as expected+1, so it includes
        // every advance the write's own statements cause.
        now = written ? Read(data, table, key) : std::nullopt;
        if (now)
            data.Commit();
        // A refused commit stored nothing.
        if (!now || data.Error())
            outcome = Outcome::Failed;
    }
    if (outcome != Outcome::Stored) {
        data.Rollback();
        return outcome;
    }
    expected = *now;
    return outcome;
}

} // namespace ChangeCounter
