/*
 * Reads and writes invoices and their item lines as SQL text built with QString::arg against the
 * invoices and invoiceitems tables. Load reads the invoice row and then calls LoadLines, which
 * turns each record into an InvoiceLine through lineFrom. Each write runs its statements inside a
 * lambda handed to InvoiceQueries::WriteInTransaction or ChangeCounter::Write, and the lambda
 * returns false at the first error. The in-memory invoice gets its new ids, counter and ordered
 * stamps only after the write reports success. Inserts and updates share the helpers for the
 * brochure and special id, so both store these the same way.
 */
#include "invoices/InvoiceStore.h"

#include "data/ZRDataSource.h"
#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/kovoAccCommonSQL.h"

using kovoAccCommonSQL::SqlDecimal;

namespace {

// Dates are stored as ISO text in yyyy-MM-dd form. An invalid QDate gives an empty string, which
// the callers store as ''.
QString dateText(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// Converts the brochure to its storage form and then escapes it. lineFrom applies
// BrochureForDisplay to the value it reads back.
QString brochureText(const InvoiceLine& line)
{
    return ZRDataSource::EscapeString(InvoiceLines::BrochureForStorage(line.brochure));
}

// Only special lines write their code into specialid. Every other line gets the bare word null,
// and the SQL puts it in unquoted, so the column is set to NULL rather than to the text 'null'.
QString specialIdText(const InvoiceLine& line)
{
    return line.isSpecial() ? QString::number(line.code) : QStringLiteral("null");
}

// Reads only the current record, so the caller must advance the record set. Ids and campaigns are
// narrowed to qint32 with static_cast.
InvoiceLine lineFrom(const RecordSet& rs)
{
    InvoiceLine line;
    line.id = static_cast<qint32>(rs.integer(QStringLiteral("id")));
    line.brochure = InvoiceLines::BrochureForDisplay(rs.text(QStringLiteral("brochure")));
    line.campaign = static_cast<qint32>(rs.integer(QStringLiteral("campaign")));
    line.code = rs.integer(QStringLiteral("prodcode"));
    line.qty = rs.integer(QStringLiteral("qty"));
    line.price = rs.real(QStringLiteral("price"));
    const qint64 page = rs.integer(QStringLiteral("page"));
    // Both a NULL page and the kNoPage marker become 0, so the in-memory line has a single value
    // for "no page".
    line.page = rs.isNull(QStringLiteral("page")) || page == InvoiceLines::kNoPage ? 0 : static_cast<int>(page);
    line.description = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("description")));
    line.shade = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("shade")));
    // The ordered, delivered and paid stamps are kept as the raw text the database returns.
    line.ordered = rs.text(QStringLiteral("ordered"));
    line.delivered = rs.text(QStringLiteral("delivered"));
    line.paid = rs.text(QStringLiteral("paid"));
    return line;
}

// The row key that ChangeCounter uses together with the table name. For example, invoice 42 gives
// "id=42".
QString invoiceKey(qint32 invoiceId)
{
    return QStringLiteral("id=%1").arg(invoiceId);
}

const QString kInvoices = QStringLiteral("invoices");

// The line as a new row of the invoice; flags: the personal and stock
// values as SQL, or empty to leave them unset.
QString insertLine(qint32 invoiceId, const InvoiceLine& line, const QString& now, const QString& flags = QString())
{
    // Each single-argument .arg fills the lowest-numbered placeholder still left, so the order of
    // the calls must follow %1 to %11. With flags, the column list gains
    // ",personalorder,stockorder" and the values gain "," followed by flags. With empty flags,
    // neither appears. The ordered stamp is now, and ttlprice comes from line.total().
    return QStringLiteral("insert into invoiceitems (invid,ordered,brochure,campaign,qty,prodcode,price,ttlprice,"
                          "specialid%1) values (%2,'%3','%4',%5,%6,%7,%8,%9,%10%11)")
        .arg(flags.isEmpty() ? QString() : QStringLiteral(",personalorder,stockorder"))
        .arg(invoiceId)
        .arg(now, brochureText(line))
        .arg(line.campaign)
        .arg(line.qty)
        .arg(line.code)
        .arg(SqlDecimal(line.price), SqlDecimal(line.total()), specialIdText(line),
             flags.isEmpty() ? QString() : QLatin1Char(',') + flags);
}

} // namespace

// Returns nothing when the query fails. An invoice without items gives an empty list, not nothing.
std::optional<QList<InvoiceLine>> InvoiceStore::LoadLines(qint32 invoiceId) const
{
    RecordSet rs = m_Data.SQLSelect(InvoiceQueries::InvoiceItems(invoiceId));
    // A null record set is treated the same as a reported error.
    if (m_Data.Error() || !rs)
        return std::nullopt;
    QList<InvoiceLine> lines;
    for (; !rs.atEnd(); rs.moveNext())
        lines << lineFrom(rs);
    return lines;
}

std::optional<Invoice> InvoiceStore::Load(qint32 invoiceId) const
{
    RecordSet rs = m_Data.SQLSelect(QStringLiteral("select id,custid,campaign,ordernumber,orderdate,deliverydue,"
                                                   "deliverynotes,invprinted,personalorder,stockorder,changes"
                                                   " from invoices where id=%1")
                                        .arg(invoiceId));
    // A missing invoice (no row returned) gives nothing, the same as a read error.
    if (m_Data.Error() || !rs || rs.atEnd())
        return std::nullopt;
    Invoice invoice;
    invoice.id = invoiceId;
    invoice.customer = static_cast<qint32>(rs.integer(QStringLiteral("custid")));
    invoice.campaign = static_cast<qint32>(rs.integer(QStringLiteral("campaign")));
    invoice.order = static_cast<int>(rs.integer(QStringLiteral("ordernumber")));
    invoice.orderDate = rs.text(QStringLiteral("orderdate"));
    // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a time stored after the
    // date does not make the parse fail. Unparsable text leaves an invalid QDate.
    invoice.deliveryDue = QDate::fromString(rs.text(QStringLiteral("deliverydue")).left(10), Qt::ISODate);
    invoice.deliveryNotes = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("deliverynotes")));
    invoice.printed = rs.text(QStringLiteral("invprinted"));
    // Only the text "true", in any letter case, counts as set. Empty or any other text reads as
    // false.
    invoice.personalOrder = rs.text(QStringLiteral("personalorder")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    invoice.stockOrder = rs.text(QStringLiteral("stockorder")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    invoice.changes = rs.integer(QStringLiteral("changes"));
    // If the lines cannot be read, the whole load fails, so a returned invoice always carries its
    // lines.
    std::optional<QList<InvoiceLine>> lines = LoadLines(invoiceId);
    if (!lines)
        return std::nullopt;
    invoice.lines = *lines;
    return invoice;
}

// now is taken once, so the stored orderdate, every line's ordered stamp and the in-memory copies
// all share one value.
bool InvoiceStore::Insert(Invoice& invoice)
{
    const QString now = kovoAccCommonSQL::SqlNow();
    qint32 invoiceId = 0;
    QList<qint32> lineIds;
    std::optional<qint64> changes;
    // The lambda writes only to the locals captured by reference. The invoice is changed only
    // after stored is true, so a rolled-back insert leaves it untouched.
    const bool stored = InvoiceQueries::WriteInTransaction(m_Data, [&](ZRDataSource& source) {
        source.SQLExecute(QStringLiteral("insert into invoices (custid,ordernumber,orderdate,campaign,deliverydue,"
                                         "deliverynotes) values (%1,%2,'%3',%4,'%5','%6')")
                              .arg(invoice.customer)
                              .arg(invoice.order)
                              .arg(now)
                              .arg(invoice.campaign)
                              .arg(dateText(invoice.deliveryDue), ZRDataSource::EscapeString(invoice.deliveryNotes)));
        if (source.Error())
            return false;
        invoiceId = source.LastInsertedID();
        // An id of 0 from LastInsertedID counts as a failure, and the transaction is rolled back.
        if (invoiceId == 0)
            return false;
        // Lines are inserted without flags, so their personal and stock columns stay unset.
        for (const InvoiceLine& line : std::as_const(invoice.lines)) {
            source.SQLExecute(insertLine(invoiceId, line, now));
            if (source.Error())
                return false;
        }
        // The new invoice's lines in the order they were inserted.
        RecordSet ids =
            source.SQLSelect(QStringLiteral("select id from invoiceitems where invid=%1 order by id").arg(invoiceId));
        // The ids are read back in ascending order and matched to invoice.lines by position. This
        // relies on each insert getting a higher id than the one before. For example, three lines
        // given 101, 102 and 103 receive them in that order. A count that differs from the number
        // of lines fails the whole insert.
        for (; !source.Error() && ids && !ids.atEnd(); ids.moveNext())
            lineIds << static_cast<qint32>(ids.integer(0));
        if (source.Error() || lineIds.size() != invoice.lines.size())
            return false;
        // The counter is read inside the same transaction, so the invoice carries the value its
        // next Update must match.
        changes = ChangeCounter::Read(source, kInvoices, invoiceKey(invoiceId));
        return changes.has_value();
    });
    if (!stored)
        return false;
    invoice.id = invoiceId;
    invoice.changes = *changes;
    invoice.orderDate = now;
    for (int i = 0; i < invoice.lines.size(); ++i) {
        invoice.lines[i].id = lineIds.at(i);
        invoice.lines[i].ordered = now;
    }
    return true;
}

ChangeCounter::Outcome InvoiceStore::Update(Invoice& invoice, const QList<qint32>& removedLines)
{
    // An invoice never stored has no row to update and must go through Insert instead.
    if (invoice.id == 0)
        return ChangeCounter::Outcome::Failed;
    const qint32 id = invoice.id;
    const QString now = kovoAccCommonSQL::SqlNow();
    // These subselects make new lines copy the personalorder and stockorder currently stored on
    // the invoice row. For example, with id 7 each subselect reads invoice 7.
    const QString flags = QStringLiteral("(select personalorder from invoices where id=%1),"
                                         "(select stockorder from invoices where id=%1)")
                              .arg(id);
    QList<qint32> newIds;
    // Any outcome other than Stored is returned as is, and the invoice's line ids and stamps are
    // then left as they were.
    const auto outcome = ChangeCounter::Write(m_Data, kInvoices, invoiceKey(id), invoice.changes, [&](ZRDataSource& source) {
        // This statement's error is not checked here. It is caught by the Error check at the top
        // of the next loop pass or by the final return.
        source.SQLExecute(QStringLiteral("update invoices set  custid=%1 ,campaign=%2 ,ordernumber=%3 ,"
                                         "deliverydue='%4' ,deliverynotes='%5' where id=%6")
                              .arg(invoice.customer)
                              .arg(invoice.campaign)
                              .arg(invoice.order)
                              .arg(dateText(invoice.deliveryDue), ZRDataSource::EscapeString(invoice.deliveryNotes))
                              .arg(id));
        for (qint32 removed : removedLines) {
            if (source.Error())
                return false;
            // The invid condition keeps an id that belongs to another invoice from deleting that
            // invoice's line.
            source.SQLExecute(QStringLiteral("delete from invoiceitems where id=%1 and invid=%2").arg(removed).arg(id));
        }
        for (const InvoiceLine& line : std::as_const(invoice.lines)) {
            if (source.Error())
                return false;
            // New lines are recognised by id 0. Their LastInsertedID values are collected in the
            // order the lines appear, and the loop after the write walks invoice.lines in that
            // same order to hand the ids back.
            if (line.id == 0) {
                source.SQLExecute(insertLine(id, line, now, flags));
                newIds << source.LastInsertedID();
                continue;
            }
            // Stored lines keep their ordered stamp, but their personal and stock flags are reset
            // from the invoice row on every update.
            source.SQLExecute(QStringLiteral("update invoiceitems set  brochure='%1', campaign=%2, qty=%3, "
                                             "prodcode=%4, price=%5, ttlprice=%6, specialid=%7, personalorder="
                                             "(select personalorder from invoices where id=%8), stockorder=(select "
                                             "stockorder from invoices where id=%8) where id=%9")
                                  .arg(brochureText(line))
                                  .arg(line.campaign)
                                  .arg(line.qty)
                                  .arg(line.code)
                                  .arg(SqlDecimal(line.price), SqlDecimal(line.total()), specialIdText(line))
                                  .arg(id)
                                  .arg(line.id));
        }
        // The lambda reaches this point only after walking every line, so on success newIds holds
        // one id for each line that had id 0.
        return !source.Error();
    });
    if (outcome != ChangeCounter::Outcome::Stored)
        return outcome;
    int next = 0;
    for (InvoiceLine& line : invoice.lines) {
        if (line.id == 0) {
            // next indexes newIds, so the count of id-0 lines must still match the number of ids
            // collected in the lambda.
            line.id = newIds.at(next++);
            line.ordered = now;
        }
    }
    return outcome;
}

ChangeCounter::Outcome InvoiceStore::SetLineDelivered(Invoice& invoice, qint32 lineId, bool delivered)
{
    if (invoice.id == 0 || lineId == 0)
        return ChangeCounter::Outcome::Failed;
    // A set stamp is quoted text. Clearing it writes an unquoted NULL.
    const QString stamp = delivered ? QStringLiteral("'%1'").arg(kovoAccCommonSQL::SqlNow()) : QStringLiteral("NULL");
    return ChangeCounter::Write(m_Data, kInvoices, invoiceKey(invoice.id), invoice.changes, [&](ZRDataSource& source) {
        source.SQLExecute(QStringLiteral("update invoiceitems set delivered=%1 where id=%2 and invid=%3")
                              .arg(stamp)
                              .arg(lineId)
                              .arg(invoice.id));
        // Exactly one changed row is required. A line id that is not in this invoice changes no
        // rows, so the write fails and the counter is not advanced.
        return !source.Error() && source.ChangedRows() == 1;
    });
}

ChangeCounter::Outcome InvoiceStore::MoveLine(const InvoiceLine& line, Invoice& into, qint32 target,
                                             qint32 earlierCampaign)
{
    // Specials are refused, and a customer is required. A stored line also needs a stored into,
    // because the counter write is keyed by into.id.
    if (line.isSpecial() || into.customer <= 0 || (line.id != 0 && into.id == 0))
        return ChangeCounter::Outcome::Failed;
    const QString now = kovoAccCommonSQL::SqlNow();
    const auto move = [&](ZRDataSource& source) {
        // The query accepts the product in either campaign, and "order by p.campaign limit 1"
        // keeps the lower campaign number. For example, with target 12 and earlierCampaign 11, a
        // product listed in both comes from 11.
        RecordSet product = source.SQLSelect(
            QStringLiteral("select prodcode,brochure,campaign,price,page,description,shade  from products p where "
                           "p.prodcode=%1 and (p.campaign=%2 or p.campaign=%3) order by p.campaign limit 1")
                .arg(line.code)
                .arg(target)
                .arg(earlierCampaign));
        if (source.Error() || !product || product.atEnd())
            return false;
        // The moved line keeps its id, quantity, code, description and shade. It takes only the
        // brochure, campaign and price from the product.
        InvoiceLine moved = line;
        moved.brochure = InvoiceLines::BrochureForDisplay(product.text(QStringLiteral("brochure")));
        moved.campaign = static_cast<qint32>(product.integer(QStringLiteral("campaign")));
        moved.price = product.real(QStringLiteral("price"));

        RecordSet rs = source.SQLSelect(
            QStringLiteral("select id from invoices where custid=%1 and campaign=%2").arg(into.customer).arg(target));
        if (source.Error())
            return false;
        // The first returned invoice of that customer and campaign is used. 0 means none was found
        // and one must be created.
        qint32 targetInvoice = rs && !rs.atEnd() ? static_cast<qint32>(rs.integer(0)) : 0;
        if (targetInvoice == 0) {
            // The created invoice takes into's customer, order number and delivery date, stamped
            // now, with no delivery notes.
            source.SQLExecute(QStringLiteral("insert into invoices (custid,ordernumber,orderdate,campaign,"
                                             "deliverydue) values (%1,%2,'%3',%4,'%5')")
                                  .arg(into.customer)
                                  .arg(into.order)
                                  .arg(now)
                                  .arg(target)
                                  .arg(dateText(into.deliveryDue)));
            if (source.Error())
                return false;
            targetInvoice = source.LastInsertedID();
            if (targetInvoice == 0)
                return false;
        }
        // An unstored line is inserted into the target without flags. A stored line is re-pointed
        // there by changing its invid.
        if (moved.id == 0)
            source.SQLExecute(insertLine(targetInvoice, moved, now));
        else
            source.SQLExecute(QStringLiteral("update invoiceitems set  invid=%1, brochure='%2', campaign=%3, "
                                             "qty=%4, prodcode=%5, price=%6, ttlprice=%7, specialid=%8 where id=%9")
                                  .arg(targetInvoice)
                                  .arg(brochureText(moved))
                                  .arg(moved.campaign)
                                  .arg(moved.qty)
                                  .arg(moved.code)
                                  .arg(SqlDecimal(moved.price), SqlDecimal(moved.total()), specialIdText(moved))
                                  .arg(moved.id));
        return !source.Error();
    };
    // A stored line leaves the invoice the window read.
    if (line.id != 0)
        return ChangeCounter::Write(m_Data, kInvoices, invoiceKey(into.id), into.changes, move);
    // An unstored line takes nothing from into, so into's counter is neither checked nor advanced.
    return InvoiceQueries::WriteInTransaction(m_Data, move) ? ChangeCounter::Outcome::Stored
                                                             : ChangeCounter::Outcome::Failed;
}

bool InvoiceStore::DeleteEmpty(qint32 invoiceId)
{
    // Id 0 never names a stored invoice, so nothing is attempted.
    if (invoiceId == 0)
        return false;
    // Lines added meanwhile (from another window) must not die with it.
    return InvoiceQueries::WriteInTransaction(m_Data, [invoiceId](ZRDataSource& source) {
        // The count is 1 only when the invoice exists and has no items. An invoice with even one
        // item gives 0, and the delete is skipped within the same transaction.
        RecordSet rs = source.SQLSelect(QStringLiteral("select count(*) from invoices where id=%1 and not exists "
                                                       "(select 1 from invoiceitems where invid=%1)")
                                            .arg(invoiceId));
        if (source.Error() || !rs || rs.atEnd() || rs.integer(0) != 1)
            return false;
        source.SQLExecute(QStringLiteral("delete from invoices where id=%1").arg(invoiceId));
        return !source.Error();
    });
}
