#include "data/kovoOptions.h"

#include "app/App.h"
#include "data/SqlText.h"
#include "data/ZRDataSource.h"

#include <QLocale>
#include <QMutexLocker>

namespace {

constexpr int kMillion = 1000000;

RecordSet selectOption(ZRDataSource& data, const QString& key)
{
    return data.SQLSelect(QStringLiteral("select data from options where opt='%1'").arg(SqlQuoted(key)));
}

// True when committed; a refused commit is a failure too.
bool commitOrRollback(ZRDataSource& data)
{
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

QString textOption(const QString& key, const QString& fallback)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return fallback;
    QMutexLocker locker(&data->Mutex());
    RecordSet rs = selectOption(*data, key);
    const QString value = rs && !rs.atEnd() ? rs.text(0) : QString();
    if (!value.isEmpty())
        return value;
    insertOption(*data, key, fallback);
    commitOrRollback(*data);
    return fallback;
}

int integerOption(const QString& key, int fallback)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return fallback;
    QMutexLocker locker(&data->Mutex());
    RecordSet rs = selectOption(*data, key);
    const int value = rs && !rs.atEnd() ? static_cast<int>(rs.integer(0)) : 0;
    if (value != 0)
        return value;
    insertOption(*data, key, QString::number(fallback));
    commitOrRollback(*data);
    return fallback;
}

// The statement that stores the option: an update of its rows, or an insert
// when there is none. Empty when every row holds the value already.
QString storeStatement(ZRDataSource& data, const QString& key, const QString& value)
{
    RecordSet rs = selectOption(data, key);
    if (rs && !rs.atEnd()) {
        bool unchanged = true;
        for (; unchanged && !rs.atEnd(); rs.moveNext())
            unchanged = rs.text(0) == value;
        if (unchanged)
            return QString();
        return QStringLiteral("update options set data='%1' where opt='%2'").arg(SqlQuoted(value), SqlQuoted(key));
    }
    return QStringLiteral("insert into options (opt,data) values ('%1','%2')").arg(SqlQuoted(key), SqlQuoted(value));
}

bool setOption(const QString& key, const QString& value)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return false;
    QString statement;
    {
        QMutexLocker locker(&data->Mutex());
        statement = storeStatement(*data, key, value);
        if (data->Error())
            return false;
    }
    return statement.isEmpty() || kovoOptions::Write({statement});
}

kovoOptions::Batch* s_Batch = nullptr;

} // namespace

namespace kovoOptions {

Batch::Batch()
{
    Q_ASSERT(!s_Batch);
    s_Batch = this;
}

Batch::~Batch()
{
    if (s_Batch == this)
        s_Batch = nullptr;
}

bool Batch::Store()
{
    if (s_Batch == this)
        s_Batch = nullptr;
    if (m_Statements.isEmpty())
        return true;
    ZRDataSource* data = App::DataSource();
    if (!data || !data->ExecuteInTransaction(m_Statements))
        return false;
    m_Statements.clear();
    return true;
}

bool Write(const QStringList& statements)
{
    if (s_Batch) {
        s_Batch->m_Statements << statements;
        return true;
    }
    ZRDataSource* data = App::DataSource();
    return data && data->ExecuteInTransaction(statements);
}

bool Batching()
{
    return s_Batch != nullptr;
}

QString CommissionRates()
{
    return textOption(QStringLiteral("Commissions"),
                      QStringLiteral("0|74.99|0|75.00|179.99|15|180.00|679.99|25|680.00|999999|35|"));
}

QString RepName() { return textOption(QStringLiteral("RepName"), QStringLiteral("Your Name Here")); }
bool RepName(const QString& value) { return setOption(QStringLiteral("RepName"), value); }

QString District() { return textOption(QStringLiteral("District"), QStringLiteral("111")); }
bool District(const QString& value) { return setOption(QStringLiteral("District"), value); }

int InactiveLimit()
{
    // Read as text, so that a stored 0 stays 0 rather than becoming the default.
    return static_cast<int>(leadingNumber(textOption(QStringLiteral("Inactive"), QStringLiteral("5"))));
}
bool InactiveLimit(int value) { return setOption(QStringLiteral("Inactive"), QString::number(value)); }

int ProdcodeLength() { return integerOption(QStringLiteral("ProdcodeLength"), 5); }
bool ProdcodeLength(int value) { return setOption(QStringLiteral("ProdcodeLength"), QString::number(value)); }

int RepAccNumber() { return integerOption(QStringLiteral("RepAccNumber"), 123456789); }
bool RepAccNumber(int value) { return setOption(QStringLiteral("RepAccNumber"), QString::number(value)); }

QString RepAddress() { return textOption(QStringLiteral("RepAddress"), QStringLiteral("Your Address Here")); }
bool RepAddress(const QString& value) { return setOption(QStringLiteral("RepAddress"), value); }

QString RepSuburb() { return textOption(QStringLiteral("RepSuburb"), QStringLiteral("Your Suburb Here")); }
bool RepSuburb(const QString& value) { return setOption(QStringLiteral("RepSuburb"), value); }

QString RepState() { return textOption(QStringLiteral("RepState"), QStringLiteral("SA")); }
bool RepState(const QString& value) { return setOption(QStringLiteral("RepState"), value); }

QString RepPostcode() { return textOption(QStringLiteral("RepPostcode"), QStringLiteral("5000")); }
bool RepPostcode(const QString& value) { return setOption(QStringLiteral("RepPostcode"), value); }

QString RepPhone1() { return textOption(QStringLiteral("RepPhone1"), QStringLiteral("08 8555 1234")); }
bool RepPhone1(const QString& value) { return setOption(QStringLiteral("RepPhone1"), value); }

QString RepPhone2() { return textOption(QStringLiteral("RepPhone2"), QStringLiteral("0400 123 456")); }
bool RepPhone2(const QString& value) { return setOption(QStringLiteral("RepPhone2"), value); }

QString RepeMail() { return textOption(QStringLiteral("RepeMail"), QStringLiteral("your.name@example.com")); }
bool RepeMail(const QString& value) { return setOption(QStringLiteral("RepeMail"), value); }

int DefaultOrderNumber() { return integerOption(QStringLiteral("DefaultOrderNumber"), 1); }
bool DefaultOrderNumber(int value) { return setOption(QStringLiteral("DefaultOrderNumber"), QString::number(value)); }

int MaxCampaignNumber() { return integerOption(QStringLiteral("MaxCampaign"), 18); }
bool MaxCampaignNumber(int value) { return setOption(QStringLiteral("MaxCampaign"), QString::number(value)); }

QString InvoiceNote()
{
    return textOption(QStringLiteral("InvoiceNote"),
                      QStringLiteral("Thank you for purchasing from me. I hope we can do further "
                                     "business in the future."));
}
bool InvoiceNote(const QString& value) { return setOption(QStringLiteral("InvoiceNote"), value); }

QString InvoiceMailSubject()
{
    return textOption(QStringLiteral("InvoiceMailSubject"),
                      QStringLiteral("Your order for campaign {campaign}"));
}
bool InvoiceMailSubject(const QString& value)
{
    return setOption(QStringLiteral("InvoiceMailSubject"), value);
}

QString InvoiceMailBody()
{
    return textOption(QStringLiteral("InvoiceMailBody"),
                      QStringLiteral("Dear {name},\n\nPlease find attached your invoice for campaign "
                                     "{campaign}. If you have any questions about your order, "
                                     "just reply to this message.\n\nKind regards,\n{rep}"));
}
bool InvoiceMailBody(const QString& value) { return setOption(QStringLiteral("InvoiceMailBody"), value); }

int SpecialProdcodeStart()
{
    return integerOption(QStringLiteral("SpecialProdcodeStart"), 10) * kMillion;
}

bool SpecialProdcodeStart(int value)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return false;
    QStringList statements;
    {
        QMutexLocker locker(&data->Mutex());
        if (value < 1000)
            value *= kMillion;
        const QString store = storeStatement(*data, QStringLiteral("SpecialProdcodeStart"), QString::number(value / kMillion));
        if (!store.isEmpty())
            statements << store;
        // Number new specials after any already in the band just above the start.
        RecordSet used = data->SQLSelect(QStringLiteral("select count(*) from specials where id between %1 and %2")
                                             .arg(value)
                                             .arg(qint64(value) + 200));
        if (used && !used.atEnd() && used.integer(0) > 0) {
            // The band ends below the next million, where another start's marker may sit.
            RecordSet highest = data->SQLSelect(
                QStringLiteral("select max(id) from specials where id between %1 and %2")
                    .arg(value)
                    .arg(qint64(value) + kMillion - 1));
            if (highest && !highest.atEnd())
                value = static_cast<int>(highest.integer(0) + 1);
        }
        if (data->Error())
            return false;
    }
    statements << QStringLiteral("insert into specials (id,description) values (%1,'Start Value')").arg(value);
    return Write(statements);
}

bool SpecialProdcodeStartMarked(int start)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return false;
    RecordSet rs = data->SQLSelect(
        QStringLiteral("select 1 from specials where id between %1 and %2 and description='Start Value' limit 1")
            .arg(start)
            .arg(qint64(start) + kMillion - 1));
    return !data->Error() && rs && !rs.atEnd();
}

double ServiceCharge()
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return 0.5;
    QMutexLocker locker(&data->Mutex());
    RecordSet rs = selectOption(*data, QStringLiteral("ServiceCharge"));
    if (rs && !rs.atEnd())
        return rs.real(0);
    insertOption(*data, QStringLiteral("ServiceCharge"), QStringLiteral("0.5"));
    commitOrRollback(*data);
    return 0.5;
}

bool ServiceCharge(double value)
{
    // Shortest decimal text that reads back as the same number: 0.5, 1.25.
    return setOption(QStringLiteral("ServiceCharge"), QString::number(value, 'g', QLocale::FloatingPointShortest));
}

} // namespace kovoOptions
