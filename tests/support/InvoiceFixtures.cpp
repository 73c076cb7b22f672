/*
 * Writes test rows to whatever data source the current callback supplies. setDataSource stores
 * that callback in a function-local static, and data() calls it afresh on every use, so rows
 * follow the file that is open now rather than one captured earlier. Each add function builds one
 * SQL statement and runs it through execute, which commits and turns an error into a test failure;
 * insert then reads back the new row's id. setLineDelivered goes through InvoiceStore instead of
 * plain SQL.
 */
#include "support/InvoiceFixtures.h"

#include "data/ZRDataSource.h"
#include "invoices/InvoiceStore.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QtTest>

namespace InvoiceFixtures {

using kovoAccCommonSQL::SqlDecimal;

namespace {
// A function-local static exists before its first use, even when another file's static initializer
// calls setDataSource before main.
DataSourceOf& source()
{
    static DataSourceOf theSource;
    return theSource;
}
} // namespace

void setDataSource(DataSourceOf dataSource)
{
    source() = std::move(dataSource);
}

ZRDataSource& data()
{
    // An unset callback and one that returns null both end the test program at once, since no row
    // could be written.
    ZRDataSource* data = source() ? source()() : nullptr;
    if (!data)
        qFatal("The fixtures have no data file to write to.");
    return *data;
}

void execute(const QString& sql)
{
    data().SQLExecute(sql);
    // The error is taken before Commit, so the failure reported is the statement's own; Commit
    // runs whether or not the statement failed.
    const bool failed = data().Error();
    const QString message = data().ErrorMessage();
    data().Commit();
    QTest::qVerify(!failed, "execute", qPrintable(sql + QStringLiteral(": ") + message), __FILE__, __LINE__);
}

qint64 insert(const QString& sql)
{
    execute(sql);
    return data().LastInsertedID();
}

QVariant scalar(const QString& sql)
{
    RecordSet rs = data().SQLSelect(sql);
    // An invalid record set or one with no rows gives a null QVariant, which callers' toInt()
    // turns into 0.
    return rs && !rs.atEnd() ? rs.value(0) : QVariant();
}

void addCampaign(int id, int order, const QDate& orderBy, const QDate& delivery)
{
    const auto sqlDate = [](const QDate& date) {
        // A valid date such as 7 March 2008 becomes '2008-03-07' with quotes; an invalid one
        // becomes the unquoted word null.
        return date.isValid() ? QStringLiteral("'%1'").arg(date.toString(Qt::ISODate)) : QStringLiteral("null");
    };
    execute(QStringLiteral("insert into campaigns (id,ordernumber,orderby,delivery) values (%1,%2,%3,%4)")
                .arg(id)
                .arg(order)
                .arg(sqlDate(orderBy), sqlDate(delivery)));
}

qint64 addCustomer(const QString& name, const QString& active)
{
    // active goes into the statement unquoted, so the caller supplies any quotes, as the default
    // 'true' does.
    return insert(QStringLiteral("insert into customers (name,active) values ('%1',%2)")
                      .arg(ZRDataSource::EscapeString(name), active));
}

qint64 addInvoice(qint64 customer, int campaign, int order)
{
    return insert(QStringLiteral("insert into invoices (custid,campaign,ordernumber,orderdate) "
                                 "values (%1,%2,%3,'2008-03-07 14:05:00')")
                      .arg(customer)
                      .arg(campaign)
                      .arg(order));
}

qint64 addItem(qint64 invoice, double total, const QString& brochure)
{
    // %1 appears twice: the subquery copies the campaign from the item's invoice. %3 fills both
    // price and ttlprice because qty is 1.
    return insert(QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice) "
                                 "values (%1,'%2',(select campaign from invoices where id=%1),1,12345,%3,%3)")
                      .arg(invoice)
                      .arg(ZRDataSource::EscapeString(brochure), SqlDecimal(total)));
}

void addPayment(qint64 invoice, double credit)
{
    execute(QStringLiteral("insert into payments (invid,credit) values (%1,%2)").arg(invoice).arg(SqlDecimal(credit)));
}

bool setLineDelivered(qint64 item, bool delivered)
{
    // An unknown item gives a null scalar and so invoice id 0; the result then rests on what Load
    // returns for that id.
    const qint32 invoiceId = scalar(QStringLiteral("select invid from invoiceitems where id=%1").arg(item)).toInt();
    InvoiceStore store(data());
    std::optional<Invoice> invoice = store.Load(invoiceId);
    // True only when the invoice loaded and the change counter reports Stored; any other outcome
    // gives false.
    return invoice && store.SetLineDelivered(*invoice, static_cast<qint32>(item), delivered) == ChangeCounter::Outcome::Stored;
}

} // namespace InvoiceFixtures
