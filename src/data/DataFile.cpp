#include "data/DataFile.h"

#include "data/CustomerProducts.h"
#include "data/OwnerOnlyFiles.h"
#include "data/SchemaScripts.h"
#include "data/SoldSummary.h"
#include "data/ZRDataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kNotAnOrdinaryFile =
    QStringLiteral("%1 cannot be used as the data file: it is not an ordinary file (it is a folder, "
                   "a device, a pipe or a link to one).");
const QString kReadOnlyDataFile =
    QStringLiteral("The data file %1 is read-only: changes to it could not be saved, so it has not "
                   "been opened. Make the file and its folder writable, or open a copy of it.");
} // namespace

namespace DataFile {

QString Refusal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0)
        return {}; // not there: made anew
    struct stat info {};
    // A link to nothing would make a file wherever it points.
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return kNotAnOrdinaryFile.arg(QDir::toNativeSeparators(path));
    // Read-only: every save would fail. A file marked read-only is taken at
    // its word even where the system would let this user write (root).
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if ((info.st_mode & S_IWUSR) == 0 || ::access(name.constData(), W_OK) != 0
        || ::access(folder.constData(), W_OK) != 0)
        return kReadOnlyDataFile.arg(QDir::toNativeSeparators(path));
    return {};
}

std::unique_ptr<ZRDataSource> Connect(const QString& path, const QByteArray& key)
{
    auto data = std::make_unique<ZRDataSource>(ZRDataSource::FileSource, key, path);
    // The data key is part of the program: only the file's mode keeps other
    // users of this computer out.
    OwnerOnlyFiles::Restrict(path);
    return data;
}

bool HasTables(ZRDataSource& data)
{
    RecordSet tables = data.TableSchema();
    return tables && tables.recordCount() > 0;
}

bool Prepare(ZRDataSource& data, const std::function<bool()>& proceed)
{
    if (HasTables(data)) {
        CheckSchema(data);
    } else {
        data.Begin();
        data.SQLExecute(SchemaScripts::dbstruct());
        if (data.Error()) {
            data.Rollback();
            return false;
        }
        data.Commit();
    }
    data.Rollback();
    SoldSummary::Ensure(data, proceed);
    CustomerProducts::Ensure(data, proceed);
    return true;
}

void CheckSchema(ZRDataSource& data)
{
    RecordSet rs = data.SQLSelect(QStringLiteral("select * from options where opt='schemav'"));
    if (!rs || rs.atEnd())
        return;
    const qint64 version = rs.integer(QStringLiteral("data"));
    if (version >= 7) {
        // Indexes added since the file reached version 7.
        data.ExecuteInTransaction({SchemaScripts::indexes()});
        return;
    }
    const QString upgradeTo7 = data.SourceType() == ZRDataSource::FileSource ? SchemaScripts::upSchema6to7()
                                                                            : SchemaScripts::upSchema6to7pg();
    QStringList scripts;
    if (version < 6)
        scripts << SchemaScripts::upSchema5to6();
    scripts << upgradeTo7;
    // A failed upgrade is rolled back whole, so the file stays at its old
    // version and intact instead of ending half-way between two schemas.
    data.ExecuteInTransaction(scripts);
}

std::unique_ptr<ZRDataSource> Open(const QString& path, const QByteArray& key, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return nullptr;
    };
    if (const QString refusal = Refusal(path); !refusal.isEmpty())
        return fail(refusal);
    std::unique_ptr<ZRDataSource> data;
    try {
        data = Connect(path, key);
    } catch (const KovoRuntimeError& exception) {
        return fail(exception.Message());
    } catch (const std::exception& exception) {
        return fail(QString::fromLocal8Bit(exception.what()));
    }
    if (!Prepare(*data)) {
        const QString message = data->ErrorMessage();
        data->Close();
        return fail(message);
    }
    return data;
}

} // namespace DataFile
