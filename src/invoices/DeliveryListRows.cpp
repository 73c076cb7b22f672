#include "invoices/DeliveryListRows.h"

#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceReportText.h"
#include "settings/DateText.h"

#include <QDate>

QStringList DeliveryListRows::Headers()
{
    using namespace InvoiceReportText;
    return {kColNameHeader,   kColstnumHeader,  kColstnameHeader,
            DeliveryListRows::kColPhone1Header, DeliveryListRows::kColPhone2Header, kColInvoiceTTLHeader};
}

QString DeliveryListRows::ListedInvoices(const QString& condition)
{
    return condition
           + QStringLiteral(" and i.id in (select it.invid from invoiceitems it where"
                            " (it.delivered is null or it.paid is null)"
                            " and (it.stockorder='false' or it.stockorder is null)"
                            " and (it.personalorder='false' or it.personalorder is null))");
}

DeliveryListRows DeliveryListRows::Read(ZRDataSource& data, qint32 campaign, int order, const QString& serviceChargeSql)
{
    DeliveryListRows rows;
    const QString c = QString::number(campaign);
    const QString condition =
        order == 0 ? QStringLiteral(" where i.campaign<=%1").arg(c)
                   : QStringLiteral(" where (i.campaign<%1 or (i.campaign=%1 and i.ordernumber<=%2))").arg(c).arg(order);
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select  i.id as id , c.name as name , c.stnum as stnum , c.stname as stname ,"
                       " c.phone1 as phone1 , c.phone2 as phone2 , i.deliverynotes as delnotes ,"
                       " i.deliverydue as delivery ,")
        + QStringLiteral(" %1 - %2 as total").arg(InvoiceAmount::ListedSql(serviceChargeSql), InvoiceAmount::PaidSql())
        + QStringLiteral(" from invoices i left join customers c on c.id=i.custid") + ListedInvoices(condition)
        + QStringLiteral(" order by c.name,c.stname,c.stnum"));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        Invoice invoice;
        invoice.name = rs.text(QStringLiteral("name"));
        invoice.streetNumber = rs.text(QStringLiteral("stnum"));
        invoice.streetName = rs.text(QStringLiteral("stname"));
        invoice.phone1 = rs.text(QStringLiteral("phone1"));
        invoice.phone2 = rs.text(QStringLiteral("phone2"));
        invoice.balance = rs.real(QStringLiteral("total"));
        const QDate due = QDate::fromString(rs.text(QStringLiteral("delivery")).left(10), Qt::ISODate);
        invoice.due = due.isValid() ? DateText::Format(due) : QString();
        invoice.notes = InvoiceReportText::DeliveryNotesCell(rs.text(QStringLiteral("delnotes")));
        rows.invoices << invoice;
        rows.balance += invoice.balance;
    }
    const RecordSet count =
        data.SQLSelect(QStringLiteral("select count(distinct custid) from invoices i") + ListedInvoices(condition));
    if (count && !count.atEnd())
        rows.customers = count.text(0);
    return rows;
}

QVector<QStringList> DeliveryListRows::Cells() const
{
    QVector<QStringList> cells;
    for (const Invoice& invoice : invoices) {
        cells << QStringList{invoice.name,   invoice.streetNumber, invoice.streetName,
                             invoice.phone1, invoice.phone2,       NumberFormat::Money(invoice.balance)};
        cells << QStringList{invoice.due, invoice.notes, QString(), QString(), QString(), QString()};
    }
    cells << QStringList{QString(), QString(), QString(), QString(), InvoiceReportText::kTotalText,
                         NumberFormat::Money(balance)};
    if (!customers.isEmpty())
        cells << QStringList{QString(), QString(), QString(), QString(), kovoTexts::kCustomers, customers};
    return cells;
}
