/*
 * Reads and writes the representative's settings as rows of the options table keyed by opt, plus a
 * marker row in specials. Getters go through textOption or integerOption, or their own lookup for
 * the service charge; while holding the data source's mutex, these select the row and, when it is
 * missing or empty, insert and commit the default. Setters build one update or insert with
 * storeStatement under the mutex, then hand it to Write. Write either runs it in a transaction of
 * its own or appends it to the single open Batch that s_Batch points at, and Batch::Store runs
 * everything collected as one transaction.
 */
#include "data/kovoOptions.h"

#include "data/SqlText.h"
#include "data/ZRDataSource.h"

#include <QLocale>
#include <QMutexLocker>

namespace {

// SpecialProdcodeStart is stored in millions and used in whole units, so a stored 10 means a first
// id of 10,000,000.
constexpr int kMillion = 1000000;

RecordSet selectOption(ZRDataSource& data, const QString& key)
{
    return data.SQLSelect(QStringLiteral("select data from options where opt='%1'").arg(SqlQuoted(key)));
}

// True when committed; a refused commit is a failure too.
bool commitOrRollback(ZRDataSource& data)
{
    // The error flag is checked before and after Commit, so an error from the preceding insert
    // skips the commit and goes straight to the rollback.
    if (!data.Error()) {
        data.Commit();
        if (!data.Error())
            return true;
    }
    data.Rollback();
    return false;
}

void insertOption(ZRDataSource& data, const QString& key, const QString& value)
{
    data.SQLExecute(QStringLiteral("insert into options (opt,data) values ('%1','%2')")
                        .arg(SqlQuoted(key), SqlQuoted(value)));
}

QString textOption(ZRDataSource& data, const QString& key, const QString& fallback)
{
    QMutexLocker locker(&data.Mutex());
    RecordSet rs = selectOption(data, key);
    // A missing row, a failed select and an empty stored text all end as an empty value, so each
    // of them stores and returns the fallback.
    const QString value = rs && !rs.atEnd() ? rs.text(0) : QString();
    if (!value.isEmpty())
        return value;
    insertOption(data, key, fallback);
    // The commit result is not passed on: the fallback is returned even when storing it failed.
    commitOrRollback(data);
    return fallback;
}

int integerOption(ZRDataSource& data, const QString& key, int fallback)
{
    QMutexLocker locker(&data.Mutex());
    RecordSet rs = selectOption(data, key);
    // A stored 0 and a missing row both give 0 here, so both lead to the fallback being stored and
    // returned.
    const int value = rs && !rs.atEnd() ? static_cast<int>(rs.integer(0)) : 0;
    if (value != 0)
        return value;
    insertOption(data, key, QString::number(fallback));
    commitOrRollback(data);
    return fallback;
}

// The statement that stores the option: an update of its rows, or an insert
// when there is none. Empty when every row holds the value already.
QString storeStatement(ZRDataSource& data, const QString& key, const QString& value)
{
    RecordSet rs = selectOption(data, key);
    if (rs && !rs.atEnd()) {
        // The loop stops at the first row whose text differs, and nothing is written only when
        // every row for the key equals value. For example, with rows "A" and "B" and value "A",
        // the second row leads to an update.
        bool unchanged = true;
        for (; unchanged && !rs.atEnd(); rs.moveNext())
            unchanged = rs.text(0) == value;
        if (unchanged)
            return QString();
        // The update sets every row with this key, so all duplicates end up holding the same
        // value.
        return QStringLiteral("update options set data='%1' where opt='%2'").arg(SqlQuoted(value), SqlQuoted(key));
    }
    return QStringLiteral("insert into options (opt,data) values ('%1','%2')").arg(SqlQuoted(key), SqlQuoted(value));
}

bool setOption(ZRDataSource& data, const QString& key, const QString& value)
{
    // The statement is built while the mutex is held, and the lock is released before Write runs
    // it.
    QString statement;
    {
        QMutexLocker locker(&data.Mutex());
        statement = storeStatement(data, key, value);
        if (data.Error())
            return false;
    }
    // An empty statement means the value is already stored, which counts as success without any
    // write.
    return statement.isEmpty() || kovoOptions::Write(data, {statement});
}

// The one open Batch, if any; its constructor sets it, and Store or the destructor clears it,
// whichever comes first.
kovoOptions::Batch* s_Batch = nullptr;

} // namespace

namespace kovoOptions {

Batch::Batch()
{
    // Only one batch may be registered at a time; opening a second while the first is registered
    // fails this assertion in debug builds.
    Q_ASSERT(!s_Batch);
    s_Batch = this;
}

Batch::~Batch()
{
    // A batch already unregistered by Store leaves s_Batch alone, since by then it may point at a
    // newer batch.
    if (s_Batch == this)
        s_Batch = nullptr;
}

bool Batch::Store(ZRDataSource& data)
{
    // Unregistering comes first, so setters called after Store, even after a failed Store, write
    // on their own again instead of collecting into this batch.
    if (s_Batch == this)
        s_Batch = nullptr;
    if (m_Statements.isEmpty())
        return true;
    // On failure the statements are kept, so a second call to Store retries the same list.
    if (!data.ExecuteInTransaction(m_Statements))
        return false;
    m_Statements.clear();
    return true;
}

bool Write(ZRDataSource& data, const QStringList& statements)
{
    if (s_Batch) {
        // Nothing is written yet: true only means the statements were queued, and the real outcome
        // comes from Store.
        s_Batch->m_Statements << statements;
        return true;
    }
    return data.ExecuteInTransaction(statements);
}

bool Batching()
{
    return s_Batch != nullptr;
}

QString CommissionRates(ZRDataSource& data)
{
    // No setter for this option is defined here.
    return textOption(data, QStringLiteral("Commissions"),
                      QStringLiteral("0|74.99|0|75.00|179.99|15|180.00|679.99|25|680.00|999999|35|"));
}

QString RepName(ZRDataSource& data) { return textOption(data, QStringLiteral("RepName"), QStringLiteral("Your Name Here")); }
bool RepName(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepName"), value); }

QString District(ZRDataSource& data) { return textOption(data, QStringLiteral("District"), QStringLiteral("111")); }
bool District(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("District"), value); }

int InactiveLimit(ZRDataSource& data)
{
    // Read as text, so that a stored 0 stays 0 rather than becoming the default.
    return static_cast<int>(leadingNumber(textOption(data, QStringLiteral("Inactive"), QStringLiteral("5"))));
}
bool InactiveLimit(ZRDataSource& data, int value) { return setOption(data, QStringLiteral("Inactive"), QString::number(value)); }

int ProdcodeLength(ZRDataSource& data) { return integerOption(data, QStringLiteral("ProdcodeLength"), 5); }
bool ProdcodeLength(ZRDataSource& data, int value) { return setOption(data, QStringLiteral("ProdcodeLength"), QString::number(value)); }

int RepAccNumber(ZRDataSource& data) { return integerOption(data, QStringLiteral("RepAccNumber"), 123456789); }
bool RepAccNumber(ZRDataSource& data, int value) { return setOption(data, QStringLiteral("RepAccNumber"), QString::number(value)); }

QString RepAddress(ZRDataSource& data) { return textOption(data, QStringLiteral("RepAddress"), QStringLiteral("Your Address Here")); }
bool RepAddress(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepAddress"), value); }

QString RepSuburb(ZRDataSource& data) { return textOption(data, QStringLiteral("RepSuburb"), QStringLiteral("Your Suburb Here")); }
bool RepSuburb(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepSuburb"), value); }

QString RepState(ZRDataSource& data) { return textOption(data, QStringLiteral("RepState"), QStringLiteral("SA")); }
bool RepState(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepState"), value); }

QString RepPostcode(ZRDataSource& data) { return textOption(data, QStringLiteral("RepPostcode"), QStringLiteral("5000")); }
bool RepPostcode(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepPostcode"), value); }

QString RepPhone1(ZRDataSource& data) { return textOption(data, QStringLiteral("RepPhone1"), QStringLiteral("08 8555 1234")); }
bool RepPhone1(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepPhone1"), value); }

QString RepPhone2(ZRDataSource& data) { return textOption(data, QStringLiteral("RepPhone2"), QStringLiteral("0400 123 456")); }
bool RepPhone2(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepPhone2"), value); }

QString RepeMail(ZRDataSource& data) { return textOption(data, QStringLiteral("RepeMail"), QStringLiteral("your.name@example.com")); }
bool RepeMail(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("RepeMail"), value); }

int DefaultOrderNumber(ZRDataSource& data) { return integerOption(data, QStringLiteral("DefaultOrderNumber"), 1); }
bool DefaultOrderNumber(ZRDataSource& data, int value) { return setOption(data, QStringLiteral("DefaultOrderNumber"), QString::number(value)); }

int MaxCampaignNumber(ZRDataSource& data) { return integerOption(data, QStringLiteral("MaxCampaign"), 18); }
bool MaxCampaignNumber(ZRDataSource& data, int value) { return setOption(data, QStringLiteral("MaxCampaign"), QString::number(value)); }

QString InvoiceNote(ZRDataSource& data)
{
    return textOption(data, QStringLiteral("InvoiceNote"),
                      QStringLiteral("Thank you for purchasing from me. I hope we can do further "
                                     "business in the future."));
}
bool InvoiceNote(ZRDataSource& data, const QString& value) { return setOption(data, QStringLiteral("InvoiceNote"), value); }

QString InvoiceMailSubject(ZRDataSource& data)
{
    return textOption(data, QStringLiteral("InvoiceMailSubject"),
                      QStringLiteral("Your order for campaign {campaign}"));
}
bool InvoiceMailSubject(ZRDataSource& data, const QString& value)
{
    return setOption(data, QStringLiteral("InvoiceMailSubject"), value);
}

QString InvoiceMailBody(ZRDataSource& data)
{
    return textOption(data, QStringLiteral("InvoiceMailBody"),
                      QStringLiteral("Dear {name},\n\nPlease find attached your invoice for campaign "
                                     "{campaign}. If you have any questions about your order, "
                                     "just reply to this message.\n\nKind regards,\n{rep}"));
}
bool InvoiceMailBody(ZRDataSource& data, const QString& value)
{
    return setOption(data, QStringLiteral("InvoiceMailBody"), value);
}

int SpecialProdcodeStart(ZRDataSource& data)
{
    // The stored value is in millions: the default 10 gives 10,000,000.
    return integerOption(data, QStringLiteral("SpecialProdcodeStart"), 10) * kMillion;
}

bool SpecialProdcodeStart(ZRDataSource& data, int value)
{
    QStringList statements;
    {
        QMutexLocker locker(&data.Mutex());
        // A value under 1000 is taken as millions, so 12 and 12,000,000 both mean a start of
        // 12,000,000. The stored text is value / kMillion, so 12,500,000 would be stored as 12.
        if (value < 1000)
            value *= kMillion;
        const QString store = storeStatement(data, QStringLiteral("SpecialProdcodeStart"), QString::number(value / kMillion));
        if (!store.isEmpty())
            statements << store;
        // Number new specials after any already in the band just above the start.
        RecordSet used = data.SQLSelect(QStringLiteral("select count(*) from specials where id between %1 and %2")
                                             .arg(value)
                                             .arg(qint64(value) + 200));
        // Example: with start 12,000,000 and specials 12,000,000 to 12,000,004 present, the count
        // is non-zero, the highest id is 12,000,004, and the marker goes in at 12,000,005. The
        // upper bounds are computed in qint64 so that adding 200 or kMillion - 1 cannot overflow
        // int.
        if (used && !used.atEnd() && used.integer(0) > 0) {
            // The band ends below the next million, where another start's marker may sit.
            RecordSet highest = data.SQLSelect(
                QStringLiteral("select max(id) from specials where id between %1 and %2")
                    .arg(value)
                    .arg(qint64(value) + kMillion - 1));
            if (highest && !highest.atEnd())
                value = static_cast<int>(highest.integer(0) + 1);
        }
        // An error from any read above aborts before anything is written, including the option
        // itself.
        if (data.Error())
            return false;
    }
    // The marker row is added on every call, even when the stored option is unchanged. It goes
    // into the same Write as the option, so in a batch or a transaction the two are stored
    // together or not at all.
    statements << QStringLiteral("insert into specials (id,description) values (%1,'Start Value')").arg(value);
    return Write(data, statements);
}

bool SpecialProdcodeStartMarked(ZRDataSource& data, int start)
{
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select 1 from specials where id between %1 and %2 and description='Start Value' limit 1")
            .arg(start)
            .arg(qint64(start) + kMillion - 1));
    // A failed select counts as not marked.
    return !data.Error() && rs && !rs.atEnd();
}

double ServiceCharge(ZRDataSource& data)
{
    QMutexLocker locker(&data.Mutex());
    RecordSet rs = selectOption(data, QStringLiteral("ServiceCharge"));
    // Unlike integerOption, any stored row is returned as it is, so a charge of 0 is kept.
    if (rs && !rs.atEnd())
        return rs.real(0);
    insertOption(data, QStringLiteral("ServiceCharge"), QStringLiteral("0.5"));
    commitOrRollback(data);
    return 0.5;
}

bool ServiceCharge(ZRDataSource& data, double value)
{
    // Shortest decimal text that reads back as the same number: 0.5, 1.25.
    return setOption(data, QStringLiteral("ServiceCharge"), QString::number(value, 'g', QLocale::FloatingPointShortest));
}

} // namespace kovoOptions
