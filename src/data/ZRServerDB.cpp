#include "data/ZRServerDB.h"

#include "data/SqlText.h"

#include <libpq-fe.h>
#include <libpq/libpq-fs.h>

#include <QByteArrayList>
#include <QList>
#include <QPair>

#include <charconv>
#include <system_error>
#include <vector>

namespace {

// Type oids of the built-in numeric types, from pg_type.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26;
constexpr Oid kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

enum class ValueKind { Integer, Real, Text };

ValueKind kindOf(Oid type)
{
    switch (type) {
    case kInt8:
    case kInt2:
    case kInt4:
    case kOid:
        return ValueKind::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return ValueKind::Real;
    default:
        return ValueKind::Text;
    }
}

// A value as the server sent it (text). Numbers are read straight from the
// result's bytes: a list of thousands of rows would otherwise make a string
// of every number only to read it again.
QVariant typedValue(PGresult* result, int row, int column, ValueKind kind)
{
    if (PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (kind) {
    case ValueKind::Integer: {
        qlonglong number = 0;
        std::from_chars(text, text + length, number);
        return number;
    }
    case ValueKind::Real: {
        // NaN and Infinity, which from_chars spells otherwise, go through Qt.
        double number = 0;
        if (std::from_chars(text, text + length, number).ec != std::errc())
            number = QByteArray::fromRawData(text, length).toDouble();
        return number;
    }
    case ValueKind::Text:
        break;
    }
    return QString::fromUtf8(text, length);
}

} // namespace

ZRServerDB::~ZRServerDB()
{
    Close();
}

bool ZRServerDB::Connect()
{
    Close();
    clearError();
    m_NeedsPassword = false;
    // Each value is a parameter of its own (dbname is not read as a
    // connection string), so no value can bring in another parameter. An
    // empty value is not passed at all and libpq's default applies.
    QList<QPair<QByteArray, QByteArray>> parameters{
        {"service", Service.toUtf8()},
        {"host", Host.toUtf8()},
        {"port", Port > 0 ? QByteArray::number(Port) : QByteArray()},
        {"dbname", DatabaseName.toUtf8()},
        {"user", UserName.toUtf8()},
        {"password", Password.toUtf8()},
        {"sslmode", SslMode.toUtf8()},
        {"client_encoding", "UTF8"},
        // A server that is not there (a wrong address) would hold the program
        // for as long as the network waits: unless the user chose otherwise
        // (PGCONNECT_TIMEOUT), give up after a few seconds.
        {"connect_timeout", qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT") ? QByteArray("10") : QByteArray()},
        // Quoted text doubles its quotes and leaves backslashes alone, which
        // is only safe while the server reads backslashes as plain
        // characters: the session asks for that from its start, whatever the
        // database's default.
        // The program's statements are short and run once each: compiling
        // one to machine code (PostgreSQL's jit, above a planned cost most
        // list screens reach) takes longer than running it.
        {"options", "-c standard_conforming_strings=on -c jit=off"},
    };
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : parameters) {
        if (value.isEmpty())
            continue;
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    m_Conn = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (PQstatus(m_Conn) != CONNECTION_OK) {
        m_NeedsPassword = m_Conn && PQconnectionNeedsPassword(m_Conn);
        setErrorFromConnection();
        Close();
        return false;
    }
    const char* conforming = PQparameterStatus(m_Conn, "standard_conforming_strings");
    if (!conforming || qstrcmp(conforming, "on") != 0) {
        setError(-1, QStringLiteral("The server does not keep backslashes in quoted text as they are "
                                    "(standard_conforming_strings is not on)."));
        Close();
        return false;
    }
    // Server notices (such as "table does not exist, skipping") are not
    // errors, and the program keeps no log.
    PQsetNoticeProcessor(m_Conn, [](void*, const char*) {}, nullptr);
    return true;
}

void ZRServerDB::Close()
{
    if (m_Conn) {
        PQfinish(m_Conn);
        m_Conn = nullptr;
    }
}

bool ZRServerDB::IsConnected() const
{
    return m_Conn && PQstatus(m_Conn) == CONNECTION_OK;
}

bool ZRServerDB::InTransaction() const
{
    if (!m_Conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_Conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void ZRServerDB::setErrorFromConnection()
{
    QString message = m_Conn ? QString::fromUtf8(PQerrorMessage(m_Conn)).trimmed()
                             : QStringLiteral("out of memory");
    // The server's own words are shown as they are, but never the password,
    // should some message ever repeat it.
    if (!Password.isEmpty())
        message.replace(Password, QStringLiteral("********"));
    setError(-1, message);
}

void ZRServerDB::setErrorFromResult(const PGresult* result)
{
    setError(static_cast<int>(PQresultStatus(result)),
             QString::fromUtf8(PQresultErrorMessage(result)).trimmed());
}

void ZRServerDB::execute(const QString& sql)
{
    PGresult* result = PQexec(m_Conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        setErrorFromResult(result);
    else
        setChangedRows(QByteArray(PQcmdTuples(result)).toLongLong());
    PQclear(result);
}

RecordSet ZRServerDB::select(const QString& sql)
{
    PGresult* result = PQexec(m_Conn, sql.toUtf8().constData());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        setErrorFromResult(result);
        PQclear(result);
        return {};
    }
    QStringList columns;
    QVector<ValueKind> kinds;
    const int columnCount = PQnfields(result);
    for (int i = 0; i < columnCount; ++i) {
        columns << QString::fromUtf8(PQfname(result, i));
        kinds << kindOf(PQftype(result, i));
    }
    const int rowCount = PQntuples(result);
    QVector<QVariant> cells;
    cells.reserve(qsizetype(rowCount) * columnCount);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
            cells.append(typedValue(result, r, c, kinds.at(c)));
    PQclear(result);
    return RecordSet(columns, std::move(cells));
}

void ZRServerDB::executeWithValues(const QString& sql, const QList<QVariant>& values)
{
    // Every value goes as text (null as a null pointer); the server converts
    // it to the column's type.
    QByteArrayList texts;
    std::vector<const char*> parameters;
    for (const QVariant& value : values)
        texts << (value.isNull() ? QByteArray() : value.toString().toUtf8());
    for (qsizetype i = 0; i < values.size(); ++i)
        parameters.push_back(values.at(i).isNull() ? nullptr : texts.at(i).constData());
    PGresult* result = PQexecParams(m_Conn, sql.toUtf8().constData(), int(parameters.size()),
                                    nullptr, parameters.data(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        setErrorFromResult(result);
    PQclear(result);
}

RecordSet ZRServerDB::TableSchema()
{
    return SQLSelect(QStringLiteral("select table_name as TableName from information_schema.tables "
                                    "where table_schema='public' and table_type='BASE TABLE' "
                                    "order by table_name"));
}

RecordSet ZRServerDB::FieldSchema(const QString& table)
{
    return SQLSelect(QStringLiteral("select column_name as name, data_type as type, "
                                    "is_nullable, column_default from information_schema.columns "
                                    "where table_schema='public' and table_name=%1 "
                                    "order by ordinal_position")
                         .arg(quoteLiteral(table)));
}

RecordSet ZRServerDB::IndexSchema(const QString& table)
{
    return SQLSelect(QStringLiteral("select indexname as name, indexdef from pg_indexes "
                                    "where schemaname='public' and tablename=%1 order by indexname")
                         .arg(quoteLiteral(table)));
}

QString ZRServerDB::quoteLiteral(const QString& text) const
{
    return QLatin1Char('\'') + SqlQuoted(text) + QLatin1Char('\'');
}

void ZRServerDB::CheckForNotifications()
{
    if (!IsConnected())
        return;
    PQconsumeInput(m_Conn);
    while (PGnotify* notification = PQnotifies(m_Conn)) {
        if (onNotification)
            onNotification(QString::fromUtf8(notification->relname), notification->be_pid,
                           QString::fromUtf8(notification->extra));
        PQfreemem(notification);
    }
}

int ZRServerDB::CreateLargeObject()
{
    return IsConnected() ? static_cast<int>(lo_creat(m_Conn, INV_READ | INV_WRITE)) : 0;
}

void ZRServerDB::DeleteLargeObject(int id)
{
    if (IsConnected())
        lo_unlink(m_Conn, static_cast<Oid>(id));
}

int ZRServerDB::OpenLargeObject(int id, bool writable)
{
    if (!IsConnected())
        return -1;
    return lo_open(m_Conn, static_cast<Oid>(id), writable ? (INV_READ | INV_WRITE) : INV_READ);
}

void ZRServerDB::Listen(const QString& name)
{
    SQLExecute(QStringLiteral("listen ") + quoteIdentifier(name));
}

void ZRServerDB::Unlisten(const QString& name)
{
    SQLExecute(QStringLiteral("unlisten ") + quoteIdentifier(name));
}

void ZRServerDB::Notify(const QString& name)
{
    SQLExecute(QStringLiteral("notify ") + quoteIdentifier(name));
}
