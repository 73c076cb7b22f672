#include "data/DataCopy.h"

#include "data/CustomerProducts.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/SafeFile.h"
#include "data/SchemaScripts.h"
#include "data/SchemaUpkeep.h"
#include "data/ServerDatabase.h"
#include "data/SoldSummary.h"
#include "data/SqlText.h"
#include "data/ZRDataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Every table of the schema, in an order in which a table's ids are copied
// before the rows that name them.
const QStringList kTables = {
    QStringLiteral("options"),     QStringLiteral("commissions"),    QStringLiteral("campaigns"),
    QStringLiteral("products"),    QStringLiteral("specials"),       QStringLiteral("specialitems"),
    QStringLiteral("customers"),   QStringLiteral("invoices"),       QStringLiteral("invoiceitems"),
    QStringLiteral("payments"),    QStringLiteral("maildrops"),      QStringLiteral("maildrophistory"),
    QStringLiteral("postcodes")};
// The tables whose rows a new schema brings with it (the schema version and
// the default commission rates): replaced by the copied ones.
const QStringList kSchemaRows = {QStringLiteral("options"), QStringLiteral("commissions")};
// The tables whose ids a server sequence hands out.
const QStringList kSequenced = {
    QStringLiteral("specials"),  QStringLiteral("specialitems"), QStringLiteral("customers"),
    QStringLiteral("invoices"),  QStringLiteral("invoiceitems"), QStringLiteral("payments"),
    QStringLiteral("maildrops"), QStringLiteral("maildrophistory"), QStringLiteral("postcodes")};

constexpr int kRowsPerBatch = 2000;
constexpr int kRowsPerStatement = 500;

using Row = QVector<QVariant>;

class CopyFailed
{
public:
    explicit CopyFailed(QString message) : m_Message(std::move(message)) {}
    QString message() const { return m_Message; }

private:
    QString m_Message;
};

void check(ZRDataSource& data, const QString& what)
{
    if (data.Error())
        throw CopyFailed(what + QStringLiteral(": ") + data.ErrorMessage());
}

qint64 count(ZRDataSource& data, const QString& table)
{
    RecordSet rs = data.SQLSelect(QStringLiteral("select count(*) from ") + table);
    check(data, table);
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

QStringList columns(ZRDataSource& data, const QString& table)
{
    QStringList names;
    for (RecordSet rs = data.FieldSchema(table); rs && !rs.atEnd(); rs.moveNext())
        names << rs.text(QStringLiteral("name"));
    check(data, table);
    if (names.isEmpty())
        throw CopyFailed(QStringLiteral("The table %1 is missing.").arg(table));
    return names;
}

// The source's columns of table, which the target must all have: a column
// left behind would lose data.
QStringList commonColumns(ZRDataSource& from, ZRDataSource& to, const QString& table)
{
    const QStringList names = columns(from, table);
    const QStringList targetNames = columns(to, table);
    const QSet<QString> target(targetNames.cbegin(), targetNames.cend());
    for (const QString& name : names) {
        if (!target.contains(name))
            throw CopyFailed(QStringLiteral("The table %1 has no column %2 to copy into.").arg(table, name));
    }
    return names;
}

QString literal(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("null");
    // Every value goes as quoted text that the server converts to the
    // column's type: a value the column cannot hold is refused instead of
    // being rounded to fit, and a double is written with the digits that
    // give exactly that double back.
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
        text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::QByteArray:
        throw CopyFailed(QStringLiteral("A value is binary data, which the tables do not hold."));
    default:
        text = value.toString();
    }
    return QLatin1Char('\'') + SqlQuoted(text) + QLatin1Char('\'');
}

// Reads a table's rows batch by batch.
class Reader
{
public:
    virtual ~Reader() = default;
    // The next rows (empty at the end), one value per column.
    virtual QVector<Row> next() = 0;
};

// A table of a data file, in order of its row ids.
class FileReader : public Reader
{
public:
    FileReader(ZRDataSource& file, const QString& table, const QStringList& names)
        : m_File(file), m_Sql(QStringLiteral("select rowid, %1 from %2 where %3 order by rowid limit %4")
                                   .arg(names.join(QLatin1Char(',')), table)),
          m_Table(table)
    {
    }

    QVector<Row> next() override
    {
        QVector<Row> rows;
        const QString after = m_Started ? QStringLiteral("rowid>%1").arg(m_LastRowId) : QStringLiteral("1");
        m_Started = true;
        RecordSet rs = m_File.SQLSelect(m_Sql.arg(after).arg(kRowsPerBatch));
        check(m_File, m_Table);
        for (; rs && !rs.atEnd(); rs.moveNext()) {
            m_LastRowId = rs.integer(0);
            Row row;
            for (int column = 1; column < rs.columnCount(); ++column)
                row << rs.value(column);
            rows << row;
        }
        return rows;
    }

private:
    ZRDataSource& m_File;
    const QString m_Sql;
    const QString m_Table;
    qint64 m_LastRowId = 0;
    bool m_Started = false;
};

// A table of a server database through a cursor of the copy's transaction.
class ServerReader : public Reader
{
public:
    ServerReader(ZRDataSource& server, const QString& table, const QStringList& names)
        : m_Server(server), m_Table(table)
    {
        m_Server.SQLExecute(QStringLiteral("declare kovo_copy no scroll cursor for select %1 from %2")
                                .arg(names.join(QLatin1Char(',')), table));
        check(m_Server, table);
    }
    ~ServerReader() override { m_Server.SQLExecute(QStringLiteral("close kovo_copy")); }

    QVector<Row> next() override
    {
        QVector<Row> rows;
        RecordSet rs = m_Server.SQLSelect(QStringLiteral("fetch forward %1 from kovo_copy").arg(kRowsPerBatch));
        check(m_Server, m_Table);
        for (; rs && !rs.atEnd(); rs.moveNext()) {
            Row row;
            for (int column = 0; column < rs.columnCount(); ++column)
                row << rs.value(column);
            rows << row;
        }
        return rows;
    }

private:
    ZRDataSource& m_Server;
    const QString m_Table;
};

// Writes rows into a table of the target.
void writeToServer(ZRDataSource& server, const QString& table, const QStringList& names,
                   const QVector<Row>& rows)
{
    const QString head = QStringLiteral("insert into %1 (%2) values ").arg(table, names.join(QLatin1Char(',')));
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerStatement) {
        QString sql = head;
        const qsizetype last = std::min(rows.size(), first + kRowsPerStatement);
        for (qsizetype r = first; r < last; ++r) {
            if (r > first)
                sql += QLatin1Char(',');
            sql += QLatin1Char('(');
            const Row& row = rows.at(r);
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c > 0)
                    sql += QLatin1Char(',');
                sql += literal(row.at(c));
            }
            sql += QLatin1Char(')');
        }
        server.SQLExecute(sql);
        check(server, table);
    }
}

// A data file binds every value, so a double arrives as that double.
void writeToFile(ZRDataSource& file, const QString& table, const QStringList& names, const QVector<Row>& rows)
{
    for (const Row& row : rows) {
        ZRDatabase::Fields fields;
        for (qsizetype c = 0; c < row.size(); ++c)
            fields.append({names.at(c), row.at(c)});
        file.InsertRecord(table, fields);
        check(file, table);
    }
}

// One copy: every table from one source into the other, within
// transactions that the caller opens and ends.
class TableCopy
{
public:
    TableCopy(ZRDataSource& from, ZRDataSource& to, const DataCopy::Progress& progress)
        : m_From(from), m_To(to), m_Progress(progress)
    {
    }

    void run()
    {
        // The target may hold only what a new schema brings.
        for (const QString& table : kTables) {
            if (!kSchemaRows.contains(table) && count(m_To, table) > 0)
                throw CopyFailed(QStringLiteral("The database already holds data (in the table %1): "
                                                "data is copied only into an empty database.")
                                     .arg(table));
        }
        QHash<QString, qint64> sourceCounts;
        qint64 total = 0;
        for (const QString& table : kTables) {
            sourceCounts[table] = count(m_From, table);
            total += sourceCounts[table];
        }
        qint64 copied = 0;
        tell(0);
        for (const QString& table : kTables) {
            if (kSchemaRows.contains(table)) {
                m_To.SQLExecute(QStringLiteral("delete from ") + table);
                check(m_To, table);
            }
            const QStringList names = commonColumns(m_From, m_To, table);
            std::unique_ptr<Reader> reader = makeReader(table, names);
            qint64 read = 0;
            for (QVector<Row> rows = reader->next(); !rows.isEmpty(); rows = reader->next()) {
                write(table, names, rows);
                read += rows.size();
                copied += rows.size();
                tell(total > 0 ? int(copied * 100 / total) : 100);
            }
            reader.reset();
            const qint64 written = count(m_To, table);
            if (read != sourceCounts.value(table) || written != read)
                throw CopyFailed(QStringLiteral("The table %1 has %2 rows, but %3 were read and %4 written.")
                                     .arg(table)
                                     .arg(sourceCounts.value(table))
                                     .arg(read)
                                     .arg(written));
        }
    }

private:
    void tell(int percent)
    {
        if (m_Progress && !m_Progress(std::min(percent, 100)))
            throw CopyFailed(DataCopy::CancelledMessage());
    }

    std::unique_ptr<Reader> makeReader(const QString& table, const QStringList& names)
    {
        if (m_From.SourceType() == ZRDataSource::ServerSource)
            return std::make_unique<ServerReader>(m_From, table, names);
        return std::make_unique<FileReader>(m_From, table, names);
    }

    void write(const QString& table, const QStringList& names, const QVector<Row>& rows)
    {
        if (m_To.SourceType() == ZRDataSource::ServerSource)
            writeToServer(m_To, table, names, rows);
        else
            writeToFile(m_To, table, names, rows);
    }

    ZRDataSource& m_From;
    ZRDataSource& m_To;
    const DataCopy::Progress& m_Progress;
};

int fileSchemaVersion(ZRDataSource& file)
{
    RecordSet rs = file.SQLSelect(QStringLiteral("select data from options where opt='schemav'"));
    return rs && !rs.atEnd() ? int(rs.integer(0)) : 0;
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

namespace DataCopy {

QString CancelledMessage()
{
    return QStringLiteral("The copy was cancelled; nothing was copied.");
}

bool FileToServer(ZRDataSource& file, ZRDataSource& server, const Progress& progress, QString* error)
{
    if (server.SourceType() != ZRDataSource::ServerSource || file.SourceType() == ZRDataSource::ServerSource)
        return fail(error, QStringLiteral("Data is copied from a data file to a server database."));
    QMutexLocker fileLock(&file.Mutex());
    QMutexLocker serverLock(&server.Mutex());
    if (fileSchemaVersion(file) != 7)
        return fail(error, QStringLiteral("The data file is not at schema version 7."));
    const bool newDatabase = !ServerDatabase::HasTables(server);
    if (!newDatabase && ServerDatabase::SchemaVersion(server) != 7)
        return fail(error, QStringLiteral("The server database is not at schema version 7."));
    server.StartTransaction();
    try {
        if (newDatabase) {
            server.SQLExecute(SchemaScripts::dbstructpg());
            check(server, QStringLiteral("schema"));
        }
        // The summaries are built once from the copied rows, not kept row by
        // row by their triggers.
        for (const QString& sql : SoldSummary::RemoveStatements(server) + CustomerProducts::RemoveStatements(server)
                                      + SchemaUpkeep::CounterTriggersOff(server)) {
            server.SQLExecute(sql);
            check(server, QStringLiteral("summaries"));
        }
        TableCopy(file, server, progress).run();
        server.SQLExecute(SchemaUpkeep::CounterTriggersOn(server));
        check(server, QStringLiteral("change counters"));
        for (const QString& sql : SoldSummary::BuildStatements(server) + CustomerProducts::BuildStatements(server)) {
            server.SQLExecute(sql);
            check(server, QStringLiteral("summaries"));
        }
        for (const QString& table : kSequenced) {
            server.SQLSelect(QStringLiteral("select setval(pg_get_serial_sequence('%1','id'), "
                                            "coalesce((select max(id) from %1),0)+1, false)")
                                 .arg(table));
            check(server, table);
        }
        // The planner learns the tables' new sizes with the data.
        server.SQLExecute(QStringLiteral("analyze"));
        check(server, QStringLiteral("analyze"));
    } catch (const CopyFailed& failure) {
        server.Rollback();
        return fail(error, failure.message());
    }
    server.Commit();
    if (server.Error())
        return fail(error, server.ErrorMessage());
    // Vacuumed once the rows are in: the server then knows every row as seen
    // by all and reads lists from indexes alone instead of visiting each row
    // (it cannot vacuum inside the copy's transaction). Without it the copy
    // stands as it is, only slower to read until the server's own vacuum.
    server.Vacuum();
    return true;
}

bool ServerToFile(ZRDataSource& server, const QString& newFilePath, const Progress& progress, QString* error)
{
    if (server.SourceType() != ZRDataSource::ServerSource)
        return fail(error, QStringLiteral("Data is copied from a server database to a data file."));
    QMutexLocker serverLock(&server.Mutex());
    if (ServerDatabase::SchemaVersion(server) != 7)
        return fail(error, QStringLiteral("The server database is not at schema version 7."));

    const QFileInfo target(newFilePath);
    QTemporaryFile reserved(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return fail(error, SafeFile::FailureMessage(newFilePath, reserved.errorString()));
    const QString temporary = reserved.fileName();
    reserved.close();
    auto discard = [&temporary](std::unique_ptr<ZRDataSource>& file) {
        if (file)
            file->Close();
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
    };

    std::unique_ptr<ZRDataSource> file;
    try {
        file = DataFile::Connect(temporary, EncryptionKeys::DataFileKey());
    } catch (const KovoRuntimeError& refusal) {
        discard(file);
        return fail(error, refusal.Message());
    }
    // A snapshot of the whole database, so the tables agree with each other
    // while others keep working on it.
    server.StartTransaction();
    server.SQLExecute(QStringLiteral("set transaction isolation level repeatable read, read only"));
    file->StartTransaction();
    try {
        check(server, QStringLiteral("snapshot"));
        file->SQLExecute(SchemaScripts::dbstruct());
        check(*file, QStringLiteral("schema"));
        // The rows keep their change counters as they are.
        for (const QString& sql : SchemaUpkeep::CounterTriggersOff(*file)) {
            file->SQLExecute(sql);
            check(*file, QStringLiteral("change counters"));
        }
        TableCopy(server, *file, progress).run();
        file->SQLExecute(SchemaUpkeep::CounterTriggersOn(*file));
        check(*file, QStringLiteral("change counters"));
    } catch (const CopyFailed& failure) {
        file->Rollback();
        server.Commit(); // a read-only snapshot: nothing to keep or lose
        discard(file);
        return fail(error, failure.message());
    }
    server.Commit();
    file->Commit();
    QString failure = file->Error() ? file->ErrorMessage() : QString();
    // The summary tables are built once from the copied lines.
    if (failure.isEmpty() && !DataFile::Prepare(*file))
        failure = file->ErrorMessage();
    if (failure.isEmpty()) {
        RecordSet rs = file->SQLSelect(QStringLiteral("pragma quick_check"));
        if (!rs || rs.atEnd() || rs.text(0) != QLatin1String("ok"))
            failure = QStringLiteral("The new data file did not pass its check.");
    }
    file->Close();
    if (failure.isEmpty()
        && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(newFilePath).constData()) != 0)
        failure = SafeFile::FailureMessage(newFilePath, QString::fromLocal8Bit(std::strerror(errno)));
    if (!failure.isEmpty()) {
        discard(file);
        return fail(error, failure);
    }
    return true;
}

} // namespace DataCopy
