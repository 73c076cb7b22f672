/*
 * Attaches an encrypted exchange file under one alias and runs caller-supplied callbacks over it:
 * Create writes a new file under a temporary name and renames it into place, Import adds the
 * file's rows to the data in one transaction, and Read only reads it. Attachment holds the data's
 * mutex for its life and commits pending work before the attach. On a server connection it
 * attaches to an in-memory database of its own instead, and it detaches again when destroyed. The
 * free functions check the values read from a file and write them as SQL literals or into a batch
 * insert.
 */
#include "data/ExchangeFile.h"

#include "data/OwnerOnlyFiles.h"
#include "data/SqlBatchInsert.h"
#include "data/ZRDataSource.h"
#include "data/ZRExceptions.h"
#include "platform/VectorState.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ExchangeFile {

namespace {

// A vacuum re-encrypts every page of the data file (seconds for years of
// invoices), while an import that only adds rows leaves no free page: it
// runs when free pages are more than a tenth of the file.
bool worthVacuuming(ZRDataSource& data)
{
    // A server gives no free-page count to weigh, so every import into it is followed by a vacuum.
    if (data.SourceType() == ZRDataSource::ServerSource)
        return true;
    auto pragma = [&data](const char* name) -> qint64 {
        RecordSet rs = data.SQLSelect(QStringLiteral("pragma ") + QLatin1String(name));
        return rs && !rs.atEnd() ? rs.integer(0) : 0;
    };
    const qint64 pages = pragma("page_count");
    // Example: 1000 pages with 101 free gives 1010 > 1000, so the vacuum runs; with 100 free it
    // does not. An unreadable count reads as 0, which never vacuums.
    return pages > 0 && pragma("freelist_count") * 10 > pages;
}

} // namespace

Attachment::Attachment(ZRDataSource& data, const QString& file, const QByteArray& key)
    : m_Data(data), m_Lock(&data.Mutex())
{
    // SQLite cannot attach a database inside a transaction, so any open one is committed first. A
    // refused commit leaves the attachment unattached, with the reason in its failure.
    m_Data.Commit();
    if (m_Data.Error()) {
        m_Failure = m_Data.ErrorMessage();
        return;
    }
    if (m_Data.SourceType() == ZRDataSource::ServerSource) {
        try {
            // A server connection takes no attach, so an in-memory database of its own holds the
            // file instead.
            m_Own = std::make_unique<ZRDataSource>(ZRDataSource::MemorySource, QByteArray());
        } catch (const ZRExceptionConnectionError& error) {
            m_Failure = error.Message();
            return;
        }
    }
    // The attach derives the file's key, whose hashing runs at half speed
    // while the vector registers' upper halves are dirty (most of an export).
    VectorState::ClearUpperHalves();
    if (!this->file().AttachDatabase(file, kAlias, key)) {
        m_Failure = this->file().ErrorMessage();
        m_Own.reset();
        return;
    }
    m_Attached = true;
    // Reading the schema table makes the engine decrypt a page, so a wrong key or a file that is
    // not a database fails here, and the attach is undone.
    RecordSet rs = this->file().SQLSelect(QStringLiteral("select count(*) from %1.sqlite_master").arg(kAlias));
    if (!rs || this->file().Error()) {
        m_Failure = this->file().ErrorMessage();
        this->file().DetachDatabase(kAlias);
        m_Own.reset();
        m_Attached = false;
    }
}

Attachment::~Attachment()
{
    if (!m_Attached)
        return;
    // Work a caller left uncommitted is rolled back, never kept, before the detach.
    if (m_Data.InTransaction())
        m_Data.Rollback();
    if (m_Own && m_Own->InTransaction())
        m_Own->Rollback();
    file().DetachDatabase(kAlias);
}

int Attachment::UserVersion() const
{
    RecordSet rs = file().SQLSelect(QStringLiteral("pragma %1.user_version").arg(kAlias));
    if (!rs || rs.atEnd() || file().Error())
        return -1;
    return static_cast<int>(rs.integer(0));
}

QString SizeRefusal(const QString& file, qint64 maxBytes, const QString& kind)
{
    const qint64 size = QFileInfo(file).size();
    // A missing file has size 0 and so is never refused here.
    if (size <= maxBytes)
        return {};
    const QLocale locale;
    return QStringLiteral("The file is %1; %2 is smaller than %3. It was not read.")
        .arg(locale.formattedDataSize(size), kind, locale.formattedDataSize(maxBytes));
}

bool IsOpenDataFile(ZRDataSource& data, const QString& path)
{
    // A server's database name names no file.
    if (data.SourceType() != ZRDataSource::FileSource)
        return false;
    const QString open = data.DatabaseName();
    if (open.isEmpty())
        return false;
    const QFileInfo target(path);
    const QFileInfo dataFile(open);
    // Canonical paths see through links only when both files exist; otherwise absolute paths are
    // compared, so a path that is not there yet still matches the data file's own path.
    if (target.exists() && dataFile.exists())
        return target.canonicalFilePath() == dataFile.canonicalFilePath();
    return target.absoluteFilePath() == dataFile.absoluteFilePath();
}

namespace {
QString lastCreateFailure;
}

QString LastCreateFailure()
{
    return lastCreateFailure;
}

Result Create(ZRDataSource& data, const QString& file, const QByteArray& key, const QString& script,
              const std::function<bool(Attachment&)>& writeRows)
{
    // Cleared first, so a cancel or refusal below reports no stale reason from an earlier call.
    lastCreateFailure.clear();
    if (file.isEmpty())
        return Result::Cancelled;
    if (IsOpenDataFile(data, file))
        return Result::CannotCreate;
    // The engine makes the file at the attach; it is made under a name of
    // its own and renamed at the end.
    const QString partial = file + QStringLiteral(".part");
    QFile::remove(partial);
    bool written = false;
    {
        Attachment attached(data, partial, key);
        if (!attached.isAttached()) {
            lastCreateFailure = attached.failure();
            QFile::remove(partial);
            return Result::CannotCreate;
        }
        ZRDataSource& target = attached.file();
        if (!attached.sharesConnection()) {
            // Every table of the file is read from one snapshot of the
            // server, whatever another program writes meanwhile.
            data.StartTransaction();
            data.SQLExecute(QStringLiteral("set transaction isolation level repeatable read, read only"));
        }
        target.StartTransaction();
        target.SQLExecute(script);
        // writeRows runs only after the schema script succeeded; a false from it leaves the file's
        // transaction to be rolled back below.
        written = !target.Error() && writeRows(attached);
        if (written) {
            target.Commit();
            written = !target.Error(); // a refused commit wrote nothing
        }
        if (!written) {
            // The failing statement was the file's, or a read of the server.
            lastCreateFailure = target.Error() || attached.sharesConnection() ? target.ErrorMessage()
                                                                              : data.ErrorMessage();
            target.Rollback();
        }
        if (!attached.sharesConnection())
            data.Rollback(); // the read-only snapshot wrote nothing to keep
    }
    // One rename: an older file of that name stays until the new one is whole.
    if (written && !OwnerOnlyFiles::Replace(partial, file)) {
        // The reason is taken from errno as left by the failed replace.
        lastCreateFailure = QString::fromLocal8Bit(std::strerror(errno));
        written = false;
    }
    if (!written)
        QFile::remove(partial);
    return written ? Result::Done : Result::Failed;
}

Result Import(ZRDataSource& data, const QString& file, const QByteArray& key,
              const std::function<Result(Attachment&)>& importRows)
{
    if (file.isEmpty())
        return Result::Cancelled;
    const QFileInfo info(file);
    if (!info.isFile() || info.size() == 0 || IsOpenDataFile(data, file))
        return Result::BadFile;
    // The lock spans the attachment and the vacuum after it.
    QMutexLocker locker(&data.Mutex());
    Result result = Result::Failed;
    {
        Attachment attached(data, file, key);
        if (!attached.isAttached())
            return Result::BadFile;
        data.StartTransaction();
        // importRows runs inside data's transaction, so everything it adds is committed or rolled
        // back together; any result other than Done rolls back.
        result = data.Error() ? Result::Failed : importRows(attached);
        if (result == Result::Done) {
            data.Commit();
            if (data.Error())
                result = Result::Failed;
        }
        if (result != Result::Done)
            data.Rollback();
    }
    // The vacuum runs only once the attachment is gone and no transaction is open.
    if (result == Result::Done && worthVacuuming(data))
        data.Vacuum();
    return result;
}

Result Read(ZRDataSource& data, const QString& file, const QByteArray& key,
            const std::function<bool(Attachment&)>& read)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() == 0 || IsOpenDataFile(data, file))
        return Result::BadFile;
    // No transaction is opened: read only looks at the file, and a false from it counts as a bad
    // file.
    Attachment attached(data, file, key);
    if (!attached.isAttached() || !read(attached))
        return Result::BadFile;
    return Result::Done;
}

std::optional<qint64> Integer(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        // Only whole values: 12.0 gives 12, while 12.5, infinity or a magnitude of 1e15 or more
        // give none; a text such as " 42 " gives 42 and "4x" gives none.
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool IsNumberOrNull(const QVariant& value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return true;
    case QMetaType::Double:
        return std::isfinite(value.toDouble());
    default:
        return false;
    }
}

bool IsTextOrNull(const QVariant& value)
{
    // Any type but a byte array passes, a null value included.
    return value.typeId() != QMetaType::QByteArray;
}

bool IsCampaignID(qint64 id)
{
    // Six digits whose last two are not 00: 100001 passes, 100100 fails, and so does 1000000.
    const qint64 number = id % 100;
    return id >= 100001 && id <= 999999 && number >= 1;
}

bool IsProductCode(qint64 code)
{
    return code >= 1 && code <= 999999;
}

bool IsSqlDate(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    // Exactly ten characters that parse as year-month-day: "2024-02-30" fails because there is no
    // such day.
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString SqlValue(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits read back as the same double.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        // Any other value becomes a quoted text literal, escaped by ZRDataSource.
        return QLatin1Char('\'') + ZRDataSource::EscapeString(value.toString()) + QLatin1Char('\'');
    }
}

void AddValue(SqlBatchInsert& insert, const QVariant& value)
{
    if (value.isNull()) {
        insert.null();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
        insert.num(value.toLongLong());
        break;
    case QMetaType::Double:
        insert.real(value.toDouble());
        break;
    default:
        insert.text(value.toString());
        break;
    }
}

void CopyValue(SqlBatchInsert& insert, const QVariant& value)
{
    const bool number = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
    // Nulls and numbers go in as AddValue writes them; any other value goes through exactText
    // instead of text.
    if (value.isNull() || number)
        AddValue(insert, value);
    else
        insert.exactText(value.toString());
}

} // namespace ExchangeFile
