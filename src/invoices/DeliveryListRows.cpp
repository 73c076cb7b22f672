/*
 * Reads and lays out the delivery list. Read joins invoices to customers under one campaign/order
 * condition, ordered by customer name, street and number. A second query with the same condition
 * counts the distinct customers. Fill writes two grid rows per invoice and then the summary rows.
 * The first row of each pair gets item data 2 and every other row gets 0. PageBreak reads that
 * value to keep an invoice's two rows on one page.
 */
#include "invoices/DeliveryListRows.h"

#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoTexts.h"
#include "platform/StyleGridModel.h"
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
    // The condition must begin with a where clause because this text is appended with "and". An
    // invoice qualifies if any of its lines is undelivered or unpaid and is neither a stock nor a
    // personal order (false or null).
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
    // With order 0, every invoice up to and including the campaign is taken. Otherwise earlier
    // campaigns are taken whole and the given campaign only up to that order: campaign 2405 with
    // order 3 gives "(i.campaign<2405 or (i.campaign=2405 and i.ordernumber<=3))".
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
        // Only the first ten characters, the ISO date part, are parsed. An empty or unparsable
        // value leaves the due text empty.
        const QDate due = QDate::fromString(rs.text(QStringLiteral("delivery")).left(10), Qt::ISODate);
        invoice.due = due.isValid() ? DateText::Format(due) : QString();
        invoice.notes = InvoiceReportText::DeliveryNotesCell(rs.text(QStringLiteral("delnotes")));
        rows.invoices << invoice;
        rows.balance += invoice.balance;
    }
    const RecordSet count =
        data.SQLSelect(QStringLiteral("select count(distinct custid) from invoices i") + ListedInvoices(condition));
    // If the count query fails or returns no row, customers stays empty and Fill leaves out the
    // customers row.
    if (count && !count.atEnd())
        rows.customers = count.text(0);
    return rows;
}

QVector<int> DeliveryListRows::ColumnWidths(const PageColumnWidthFn& pageColumnWidth)
{
    // One width per header, in the order of Headers(); only the street name width depends on the
    // page.
    return {100, 40, pageColumnWidth(402, 150, true), 90, 90, 80};
}

void DeliveryListRows::Fill(ReportGridWriter& grid) const
{
    grid.RemoveAllRows();
    // Notes are drawn one size smaller than the name column.
    StyleGridCellStyle notesStyle = grid.ColumnStyle(ColName);
    notesStyle.size -= 1;
    for (const Invoice& invoice : invoices) {
        const int first = grid.AddRow({invoice.name, invoice.streetNumber, invoice.streetName, invoice.phone1,
                                       invoice.phone2, NumberFormat::Money(invoice.balance)});
        // Item data 2 marks the first of an invoice's two rows; PageBreak multiplies the row
        // height by this value.
        grid.SetItemData(first, 2);
        // The numeric balance is kept as a tag beside the formatted money text.
        grid.SetTag(first, ColAmount, invoice.balance);

        const int second = grid.AddRow();
        grid.SetItemData(second, 0);
        grid.SetText(second, ColName, invoice.due);
        grid.SetBorders(second, ColName, StyleGridBorders::bottomOnly());
        grid.SetText(second, ColStNum, invoice.notes);
        // The notes span the five columns from street number to amount.
        grid.SetSpan(second, ColStNum, 5);
        grid.SetStyle(second, ColStNum, notesStyle);
        grid.SetBorders(second, ColStNum, StyleGridBorders::bottomOnly());
    }
    const StyleGridCellStyle bold = grid.BoldStyle();
    // Summary rows put a bold, right-aligned label under Phone 2 and the value under Amount, with
    // a line below the value.
    auto summaryRow = [&](const QString& label, const QString& value) {
        const int row = grid.AddRow();
        grid.SetItemData(row, 0);
        grid.SetText(row, ColPhone2, label);
        grid.SetText(row, ColAmount, value);
        for (int column : {ColPhone2, ColAmount}) {
            grid.SetStyle(row, column, bold);
            grid.SetAlignment(row, column, StyleGridKind::kAlignRight);
        }
        grid.SetBorders(row, ColAmount, StyleGridBorders::bottomOnly());
        return row;
    };
    // The total row carries the numeric sum of the balances as its tag, like each invoice row.
    grid.SetTag(summaryRow(InvoiceReportText::kTotalText, NumberFormat::Money(balance)), ColAmount, balance);
    if (!customers.isEmpty())
        summaryRow(kovoTexts::kCustomers, customers);
}

bool DeliveryListRows::PageBreak(const GridPagePrinter& printer, int row, int pageHeight, int y)
{
    const StyleGridModel& model = printer.Model();
    // Never breaks before the first row or past the end.
    if (row <= 0 || row >= model.RowCount())
        return false;
    // Before a block's first row: do both its rows still fit?
    const int h = model.RowAt(row + 1).itemData.toInt() * (printer.RowHeight(row + 1) + 1);
    return h > 0 && printer.PixelScale(h) + y > pageHeight;
}
