/*
 * Reads and writes campaign exchange files through ExchangeFile, which opens the file and hands
 * each callback an Attachment to work on. ListCampaigns gives the rows offered for export, and
 * ExportFile copies the chosen campaign/order pairs into the file's campaignexport table in
 * batches. Preview and ImportFile first refuse a file that is too large, then pass the file's rows
 * through readRows, which refuses the whole file on the first unsound row or when it holds more
 * than kMaxRows rows. ImportFile then gives pairs already in campaigns the file's dates and
 * inserts the others, tracking pairs with key().
 */
#include "campaigns/CampaignExchange.h"

#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/SqlBatchInsert.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <QSet>
#include <QStringList>

using ExchangeFile::Result;

namespace {

// The number of rows SqlBatchInsert gathers into one statement, both for export into the file and
// for import into campaigns.
constexpr int kRowsPerStatement = 100;

// One campaignexport row after its checks. The dates stay raw QVariants so they can be written
// back through SqlValue and AddValue as they were read.
struct FileRow
{
    qint64 id = 0;
    qint64 orderNumber = 0;
    QVariant orderBy;
    QVariant delivery;
};

// Why a row of the file is refused, in the words of the calendar's entry
// rules: a campaign number from 1 to 99, an order number from 1 to 999, an
// order-by date and a delivery date. Empty when the row is sound.
QString rowFault(qint64 rowNumber, const std::optional<qint64>& id, const std::optional<qint64>& order,
                 const QVariant& orderBy, const QVariant& delivery)
{
    QString fault;
    // The checks run in order and the first one that fails names the fault, so a row with both a
    // bad order number and a bad date reports only the order number.
    if (!id || !ExchangeFile::IsCampaignID(*id))
        fault = QStringLiteral("the campaign is not a year and a campaign number from 1 to 99");
    else if (!order || *order < 1 || *order > 999)
        fault = QStringLiteral("the order number is not a number from 1 to 999");
    else if (!ExchangeFile::IsSqlDate(orderBy))
        fault = QStringLiteral("the order-by date is not a date");
    else if (!ExchangeFile::IsSqlDate(delivery))
        fault = QStringLiteral("the delivery date is not a date");
    if (fault.isEmpty())
        return {};
    // The campaign is named only when both id and order are present and id is a valid campaign. A
    // row with a bad id is reported only as "Row 7: the campaign is not …".
    QString where = QStringLiteral("Row %1").arg(rowNumber);
    if (id && order && ExchangeFile::IsCampaignID(*id))
        where += QStringLiteral(" (campaign %1)").arg(kovoCommonSQL::FormatCampaignID(int(*id), int(*order)));
    return where + QStringLiteral(": ") + fault + QLatin1Char('.');
}

// The file's rows, newest order-by date first, checked one by one and read
// only up to the limit; false when the table is missing, a row is not a
// sound campaign row or there are too many (fault then says which and why).
bool readRows(ZRDataSource& data, QList<FileRow>* rows, QString* fault)
{
    // One row more than kMaxRows is asked for, so an overfull file is noticed without reading it
    // all. The rowid is the row number quoted in a fault.
    RecordSet rs = data.SQLSelect(QStringLiteral("select id,ordernumber,orderby,delivery,rowid from campaignexport "
                                                 "order by orderby desc limit %1")
                                      .arg(CampaignExchange::kMaxRows + 1));
    // A missing table or failed query returns false and leaves fault as it was, so the caller's
    // refusal carries no row text.
    if (!rs || data.Error())
        return false;
    for (; !rs.atEnd(); rs.moveNext()) {
        const std::optional<qint64> id = ExchangeFile::Integer(rs.value(0));
        const std::optional<qint64> order = ExchangeFile::Integer(rs.value(1));
        const QVariant orderBy = rs.value(2);
        const QVariant delivery = rs.value(3);
        *fault = rowFault(rs.integer(4), id, order, orderBy, delivery);
        if (!fault->isEmpty())
            return false;
        // This is reached only by row kMaxRows+1, after that row passed its own checks, so a file
        // of exactly kMaxRows sound rows is accepted.
        if (rows->size() == CampaignExchange::kMaxRows) {
            *fault = QStringLiteral("The file holds more than %L1 campaign rows.").arg(CampaignExchange::kMaxRows);
            return false;
        }
        rows->append({*id, *order, orderBy, delivery});
    }
    return true;
}

// Packs the campaign id and order number into one set key, with the order in the low 16 bits.
// Example: id 5, order 2 gives 5<<16 | 2 = 327682. Distinct pairs stay distinct while the order is
// below 65536.
quint64 key(qint64 id, qint64 order)
{
    return (quint64(id) << 16) | quint64(order);
}

} // namespace

namespace CampaignExchange {

// Without all, the query keeps rows whose orderby is not before today's date written as
// yyyy-MM-dd. Rows come newest campaign first, then highest order number.
QList<CampaignOrder> ListCampaigns(ZRDataSource& data, bool all)
{
    QString sql = QStringLiteral("select id,ordernumber from campaigns");
    if (!all)
        sql += QStringLiteral(" where orderby>='%1'").arg(QDate::currentDate().toString(Qt::ISODate));
    sql += QStringLiteral(" order by id desc,ordernumber desc");
    QList<CampaignOrder> rows;
    RecordSet rs = data.SQLSelect(sql);
    for (; rs && !rs.atEnd(); rs.moveNext())
        rows.append({static_cast<int>(rs.integer(0)), static_cast<int>(rs.integer(1))});
    return rows;
}

Result ExportFile(ZRDataSource& data, const QString& file, const QList<CampaignOrder>& chosen,
                  const ExchangeFile::Progress& progress)
{
    // Create makes a new file with the campaign schema and key, then runs the lambda to fill the
    // attached file. The lambda returns whether filling succeeded.
    return ExchangeFile::Create(
        data, file, EncryptionKeys::CampaignFileKey(), SchemaScripts::CampExpstruct(),
        [&](ExchangeFile::Attachment& attached) {
            // An empty choice leaves the file with its structure and no rows.
            if (chosen.isEmpty())
                return true;
            // The campaigns are chosen in the statement and their orders here:
            // a condition per order would outgrow the engine's expression
            // depth on a long calendar.
            QSet<quint64> orders;
            QSet<int> campaigns;
            for (const CampaignOrder& row : chosen) {
                orders.insert(key(row.id, row.orderNumber));
                campaigns.insert(row.id);
            }
            QStringList ids;
            for (int id : std::as_const(campaigns))
                ids << QString::number(id);
            // Every order of the chosen campaigns is read, and the loop keeps only the chosen
            // pairs. Example: choosing campaign 5 order 2 reads all of campaign 5's orders but
            // writes only order 2.
            RecordSet rs = data.SQLSelect(QStringLiteral("select id,ordernumber,orderby,delivery from campaigns where id in (")
                                          + ids.join(QLatin1Char(','))
                                          + QStringLiteral(") order by orderby desc"));
            if (!rs || data.Error())
                return false;
            QString error;
            SqlBatchInsert insert(attached.file(),
                                  ExchangeFile::kAlias + QStringLiteral(".campaignexport (id,ordernumber,orderby,delivery)"),
                                  error, kRowsPerStatement);
            int done = 0;
            // The loop stops once a batched statement fails. Progress counts against the number of
            // distinct chosen pairs, so it reaches the total only if every chosen pair is still in
            // campaigns.
            for (; !rs.atEnd() && !insert.failed(); rs.moveNext()) {
                if (!orders.contains(key(rs.integer(0), rs.integer(1))))
                    continue;
                insert.row();
                // Copies id, ordernumber, orderby and delivery in the select's column order, which
                // matches the insert's column list.
                for (int column = 0; column < 4; ++column)
                    ExchangeFile::CopyValue(insert, rs.value(column));
                insert.end();
                if (progress)
                    progress(++done, orders.size());
            }
            // Sends the last partial batch. Without this, up to kRowsPerStatement-1 rows would
            // never reach the file.
            insert.flush();
            return !insert.failed();
        });
}

// What a file of this kind is at most, in the words of the size refusal.
const QString kFileKind = QStringLiteral("a campaign file of a calendar");

// The size check comes first, so an oversized file is never opened and the result stays BadFile.
// rows receives nothing unless every row passes.
Result Preview(ZRDataSource& data, const QString& file, QList<CampaignOrder>* rows, QString* refusal)
{
    QString fault = ExchangeFile::SizeRefusal(file, kMaxFileBytes, kFileKind);
    Result result = Result::BadFile;
    if (fault.isEmpty()) {
        result = ExchangeFile::Read(data, file, EncryptionKeys::CampaignFileKey(), [&](ExchangeFile::Attachment& attached) {
            QList<FileRow> fileRows;
            if (!readRows(attached.file(), &fileRows, &fault))
                return false;
            // readRows delivers rows newest order-by first; the preview lists them by campaign id,
            // then order number, ascending.
            std::sort(fileRows.begin(), fileRows.end(), [](const FileRow& a, const FileRow& b) {
                return a.id != b.id ? a.id < b.id : a.orderNumber < b.orderNumber;
            });
            for (const FileRow& row : fileRows)
                rows->append({static_cast<int>(row.id), static_cast<int>(row.orderNumber)});
            return true;
        });
    }
    // refusal receives the size text or the first row fault. It is empty when the file was read,
    // or when it failed for a reason with no text.
    if (refusal)
        *refusal = fault;
    return result;
}

// The same size and row checks as Preview run before anything is written. Then each file row, in
// readRows' order, either updates an existing pair's dates or is batched for insertion.
Result ImportFile(ZRDataSource& data, const QString& file, const ExchangeFile::Progress& progress, QString* note)
{
    QString text = ExchangeFile::SizeRefusal(file, kMaxFileBytes, kFileKind);
    Result result = Result::BadFile;
    if (text.isEmpty())
        result = ExchangeFile::Import(data, file, EncryptionKeys::CampaignFileKey(), [&](ExchangeFile::Attachment& attached) {
            QList<FileRow> rows;
            if (!readRows(attached.file(), &rows, &text))
                return Result::BadFile;
            // existing starts as every pair already stored, and each inserted pair is added to it.
            // A pair repeated in the file is therefore inserted once and updated after that.
            QSet<quint64> existing;
            RecordSet rs = data.SQLSelect(QStringLiteral("select id,ordernumber from campaigns"));
            if (!rs || data.Error())
                return Result::Failed;
            for (; !rs.atEnd(); rs.moveNext())
                existing.insert(key(rs.integer(0), rs.integer(1)));

            QString error;
            SqlBatchInsert insert(data, QStringLiteral("campaigns (id,ordernumber,orderby,delivery)"), error,
                                  kRowsPerStatement);
            QSet<quint64> waiting; // inserted, perhaps not yet sent
            int done = 0;
            for (const FileRow& row : rows) {
                const quint64 rowKey = key(row.id, row.orderNumber);
                if (existing.contains(rowKey)) {
                    // A second row of the same campaign and order in the file
                    // changes the dates of the first.
                    if (waiting.contains(rowKey)) {
                        // The earlier copy of this pair may still sit unsent in the batch.
                        // Flushing first lets the update find the row; waiting is then cleared
                        // because nothing is pending.
                        insert.flush();
                        waiting.clear();
                    }
                    // The dates are rendered as SQL text by SqlValue. id and order are numbers
                    // that readRows has already checked.
                    data.SQLExecute(QStringLiteral("update campaigns set orderby=%1,delivery=%2 where id=%3 and ordernumber=%4")
                                        .arg(ExchangeFile::SqlValue(row.orderBy), ExchangeFile::SqlValue(row.delivery))
                                        .arg(row.id)
                                        .arg(row.orderNumber));
                    if (data.Error())
                        return Result::Failed;
                } else {
                    insert.row().num(row.id).num(row.orderNumber);
                    ExchangeFile::AddValue(insert, row.orderBy);
                    ExchangeFile::AddValue(insert, row.delivery);
                    insert.end();
                    if (insert.failed())
                        return Result::Failed;
                    existing.insert(rowKey);
                    waiting.insert(rowKey);
                }
                // Progress counts every file row, updated and inserted alike, against the file's
                // row count.
                if (progress)
                    progress(++done, rows.size());
            }
            insert.flush();
            if (insert.failed())
                return Result::Failed;
            // The count covers every file row, updated ones included. A file of 3 rows, 2 of them
            // already stored, still reads "3 campaigns imported.".
            text = rows.size() == 1 ? QStringLiteral("1 campaign imported.")
                                    : QStringLiteral("%L1 campaigns imported.").arg(rows.size());
            return Result::Done;
        });
    if (note)
        *note = result == Result::Done || result == Result::BadFile ? text : QString();
    return result;
}

} // namespace CampaignExchange
