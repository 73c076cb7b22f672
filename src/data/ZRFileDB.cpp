#include "data/ZRFileDB.h"

#include "data/DataFilePassphrase.h"
#include "data/OwnerOnlyFiles.h"
#include "data/StatementProgress.h"
#include "platform/VectorState.h"

#include <sqlcipher/sqlite3.h>

#include <QStringList>

namespace {

// Unicode-aware lower(), so that searches such as lower(locality) like ...
// also match names with accents; the built-in one only folds ASCII.
void unicodeLower(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray lowered = QString::fromUtf8(text).toLower().toUtf8();
    sqlite3_result_text(context, lowered.constData(), lowered.size(), SQLITE_TRANSIENT);
}

// Steps of the engine between two questions to StatementProgress: a few
// hundred microseconds of work, so the question costs nothing measurable.
constexpr int kProgressSteps = 20000;

int proceedOrInterrupt(void*)
{
    return StatementProgress::Proceed() ? 0 : 1;
}

int bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), bytes.size(),
                                 SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), text.size(),
                                 SQLITE_TRANSIENT);
    }
    }
}

// Engine steps between two calls of a connection's progress.
constexpr int kStepsPerProgress = 20000;

int callProgress(void* progress)
{
    return (*static_cast<const std::function<bool()>*>(progress))() ? 0 : 1;
}

} // namespace

ZRFileDB::~ZRFileDB()
{
    Close();
    // The key may be the representative's passphrase.
    DataFilePassphrase::Wipe(m_Key);
}

void ZRFileDB::setProgress(std::function<bool()> progress)
{
    m_Progress = std::move(progress);
    if (m_Db)
        sqlite3_progress_handler(m_Db, m_Progress ? kStepsPerProgress : 0,
                                 m_Progress ? callProgress : nullptr, &m_Progress);
}

bool ZRFileDB::Connect()
{
    Close();
    clearError();
    const QByteArray path = DatabaseName.isEmpty() ? QByteArray(":memory:") : DatabaseName.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // A new file is the owner's alone from the start; the engine's journals
    // take the file's mode.
    if (!DatabaseName.isEmpty())
        OwnerOnlyFiles::Create(DatabaseName);
    if (sqlite3_open_v2(path.constData(), &m_Db, flags, nullptr) != SQLITE_OK) {
        setErrorFromDb();
        Close();
        return false;
    }
    if (!m_Key.isEmpty() && sqlite3_key(m_Db, m_Key.constData(), m_Key.size()) != SQLITE_OK) {
        setErrorFromDb();
        Close();
        return false;
    }
    // Opening always succeeds; only the first read tells a wrong key or a
    // file that is not a database. That read derives the key, whose hashing
    // runs at half speed while the GUI's start has left the vector
    // registers' upper halves dirty.
    VectorState::ClearUpperHalves();
    if (sqlite3_exec(m_Db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        setErrorFromDb();
        Close();
        return false;
    }
    sqlite3_exec(m_Db, "pragma foreign_keys=on", nullptr, nullptr, nullptr);
    // A 32 MB page cache: the pages of the encrypted file that the screens
    // share are decrypted once instead of again on every screen.
    sqlite3_exec(m_Db, "pragma cache_size=-32768", nullptr, nullptr, nullptr);
    // A long statement can be followed and cancelled (StatementProgress).
    sqlite3_progress_handler(m_Db, kProgressSteps, proceedOrInterrupt, nullptr);
    sqlite3_create_function(m_Db, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            unicodeLower, nullptr, nullptr);
    return true;
}

void ZRFileDB::Close()
{
    if (m_Db) {
        sqlite3_close_v2(m_Db);
        m_Db = nullptr;
    }
}

bool ZRFileDB::InTransaction() const
{
    return m_Db && sqlite3_get_autocommit(m_Db) == 0;
}

void ZRFileDB::setErrorFromDb()
{
    if (m_Db)
        setError(sqlite3_errcode(m_Db), QString::fromUtf8(sqlite3_errmsg(m_Db)));
    else
        setError(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
}

void ZRFileDB::execute(const QString& sql)
{
    char* message = nullptr;
    // sqlite3_changes keeps the count of an earlier statement when this one
    // changed nothing; a statement that changed nothing changes no total.
    const int before = sqlite3_total_changes(m_Db);
    const int rc = sqlite3_exec(m_Db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        setError(rc, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
    else if (sqlite3_total_changes(m_Db) != before)
        setChangedRows(sqlite3_changes(m_Db));
    sqlite3_free(message);
}

RecordSet ZRFileDB::readRows(sqlite3_stmt* statement)
{
    QStringList columns;
    const int columnCount = sqlite3_column_count(statement);
    for (int i = 0; i < columnCount; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(statement, i));

    QVector<QVariant> cells;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < columnCount; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                cells.emplaceBack(static_cast<qint64>(sqlite3_column_int64(statement, i)));
                break;
            case SQLITE_FLOAT:
                cells.emplaceBack(sqlite3_column_double(statement, i));
                break;
            case SQLITE_TEXT:
                cells.emplaceBack(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                    sqlite3_column_bytes(statement, i)));
                break;
            case SQLITE_BLOB:
                cells.emplaceBack(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, i)),
                                             sqlite3_column_bytes(statement, i)));
                break;
            default:
                cells.emplaceBack(); // null
                break;
            }
        }
    }
    if (rc != SQLITE_DONE) {
        setErrorFromDb();
        return {};
    }
    return RecordSet(columns, std::move(cells));
}

RecordSet ZRFileDB::select(const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        setErrorFromDb();
        sqlite3_finalize(statement);
        return {};
    }
    if (!statement) // blank text
        return RecordSet(QStringList(), {});
    RecordSet result = readRows(statement);
    sqlite3_finalize(statement);
    return result;
}

void ZRFileDB::executeWithValues(const QString& sql, const QList<QVariant>& values)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        setErrorFromDb();
        sqlite3_finalize(statement);
        return;
    }
    bool bound = true;
    for (int i = 0; i < values.size() && bound; ++i)
        bound = bindValue(statement, i + 1, values.at(i)) == SQLITE_OK;
    if (!bound || sqlite3_step(statement) != SQLITE_DONE)
        setErrorFromDb();
    sqlite3_finalize(statement);
}

RecordSet ZRFileDB::TableSchema()
{
    return SQLSelect(QStringLiteral("select name as TableName from sqlite_master "
                                    "where type='table' and name not like 'sqlite\\_%' escape '\\' "
                                    "order by name"));
}

RecordSet ZRFileDB::FieldSchema(const QString& table)
{
    return SQLSelect(QStringLiteral("pragma table_info(%1)").arg(quoteIdentifier(table)));
}

RecordSet ZRFileDB::IndexSchema(const QString& table)
{
    return SQLSelect(QStringLiteral("pragma index_list(%1)").arg(quoteIdentifier(table)));
}

bool ZRFileDB::AttachDatabase(const QString& file, const QString& alias, const QByteArray& key)
{
    clearError();
    if (!m_Db) {
        setError(SQLITE_MISUSE, QStringLiteral("not connected"));
        return false;
    }
    // A file the attach creates is the owner's alone, like the main file.
    OwnerOnlyFiles::Create(file);
    // The file name and key are bound, never spliced into the statement.
    executeWithValues(QStringLiteral("attach database ? as %1 key ?").arg(quoteIdentifier(alias)),
                      {file, key});
    return !Error();
}

void ZRFileDB::DetachDatabase(const QString& alias)
{
    clearError();
    if (m_Db)
        execute(QStringLiteral("detach database %1").arg(quoteIdentifier(alias)));
}
