#pragma once

#include <QByteArray>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class SqlBatchInsert;
class ZRDataSource;

// The two exchange files (campaign calendars and brochures) are encrypted
// database files of their own that travel between representatives. While one
// is read or written it is attached as "expfile" to the open data file (or,
// beside a server database, to a connection of its own), and its tables are
// addressed by their own names.
//
// Whatever comes out of an exchange file is outside input: it is read as
// typed values, checked, and written back only as formatted numbers and
// escaped texts, so a crafted file cannot run SQL of its own.
namespace ExchangeFile {

inline const QString kAlias = QStringLiteral("expfile");

// The end of one export or import.
enum class Result {
    Done,
    Cancelled,    // the user chose no file
    CannotCreate, // the new file could not be made
    BadFile,      // not an exchange file of this kind, or one with bad values
    Failed,       // the engine refused a statement or the commit
    TooNew,       // made by a later version: nothing read from it
};

// Progress of a run: value out of maximum.
using Progress = std::function<void(int value, int maximum)>;

// The exchange file attached for the length of one operation. The data
// source's lock is held throughout, so no statement of another thread lands
// between the attach and the detach; a transaction still open at the end is
// rolled back, then the file is detached on every path. A server database
// cannot attach a file: there the file is attached to a connection of its
// own (an in-memory one of the file engine), which reads or writes the file
// while the server is read or takes the writes.
class Attachment
{
public:
    // Commits what is pending (nothing can be attached inside a transaction),
    // attaches the file with the key and reads its schema once, which tells
    // a wrong key or a file that is not a database.
    Attachment(ZRDataSource& data, const QString& file, const QByteArray& key);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    bool isAttached() const { return m_Attached; }
    // Why the attach failed, in the engine's words.
    QString failure() const { return m_Failure; }
    ZRDataSource& data() const { return m_Data; }
    // Where the file's tables are read and written, by their own names or
    // as "expfile.<table>".
    ZRDataSource& file() const { return m_Own ? *m_Own : m_Data; }
    // True when the file is attached to the data source itself, so one
    // statement can copy rows between them.
    bool sharesConnection() const { return !m_Own; }
    // The file's user version, -1 when it cannot be read.
    int UserVersion() const;

private:
    ZRDataSource& m_Data;
    QMutexLocker<QRecursiveMutex> m_Lock;
    std::unique_ptr<ZRDataSource> m_Own; // the file's own connection beside a server
    bool m_Attached = false;
    QString m_Failure;
};

// Writes a new exchange file: the schema script, then writeRows, in one
// transaction on the file's connection. writeRows reads the rows from
// data() and writes them to file() (one connection when sharesConnection()).
// The file is made beside the chosen name and put in its place only when
// everything was written, so a failed export leaves no file behind and an
// older file of that name is kept. The open data file is never a target
// (CannotCreate).
Result Create(ZRDataSource& data, const QString& file, const QByteArray& key, const QString& script,
              const std::function<bool(Attachment&)>& writeRows);
// Why the last Create failed, in the engine's or the system's words (empty
// after a success).
QString LastCreateFailure();

// Reads an exchange file into the data file: importRows (which reads, checks
// and writes) runs in one transaction that is committed only when it returns
// Done; anything else is rolled back whole. A missing or empty file is
// refused before attaching (the attach would create it). The data file is
// vacuumed after an import.
Result Import(ZRDataSource& data, const QString& file, const QByteArray& key,
              const std::function<Result(Attachment&)>& importRows);

// Runs read on the attached file (its tables read through Attachment::file());
// BadFile when it cannot be attached or read returns false.
Result Read(ZRDataSource& data, const QString& file, const QByteArray& key,
            const std::function<bool(Attachment&)>& read);

// Empty when the file is at most maxBytes; else why it is not read:
// "The file is <size>; <kind> is smaller than <maxBytes>. It was not read."
// Checked before anything is attached, so a huge file costs no memory.
QString SizeRefusal(const QString& file, qint64 maxBytes, const QString& kind);

// True when path names the data file that is open (or the same file by
// another path); never when a server database is open.
bool IsOpenDataFile(ZRDataSource& data, const QString& path);

// --- Values read from a file

// An integer, or nullopt for null, a fraction, a text that is not a whole
// number, or a blob.
std::optional<qint64> Integer(const QVariant& value);
// A number (null stays null); false for a text that is not one, or a blob.
bool IsNumberOrNull(const QVariant& value);
// Text or null; false for a blob.
bool IsTextOrNull(const QVariant& value);
// A campaign identifier: year and a campaign number from 1 to 99.
bool IsCampaignID(qint64 id);
// A product code: 1 to 999999.
bool IsProductCode(qint64 code);
// An SQL date text, YYYY-MM-DD.
bool IsSqlDate(const QVariant& value);

// A checked value as SQL text: null, a number, or a quoted escaped text.
QString SqlValue(const QVariant& value);
// A checked value added to a batch row (null stays null).
void AddValue(SqlBatchInsert& insert, const QVariant& value);
// A value read from the data added to a batch row of an exchange file as it
// was stored (texts keep their line breaks).
void CopyValue(SqlBatchInsert& insert, const QVariant& value);

} // namespace ExchangeFile
