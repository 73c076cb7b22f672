#pragma once

#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <QVector>

class ZRDataSource;

// The rows of the invoice detail report and of the packing slips: one block
// per invoice (customer and amount, delivery notes, the item lines, a blank
// row) that a page break keeps together. A packing slip lists the invoice's
// undelivered lines and the amount still owed; the customer's first slip
// also carries the lines still undelivered from earlier campaigns (and
// their amounts), so that they are packed once. The window and the command
// line both print these.
namespace InvoiceDetailRows {

enum Column { ColName = 1, ColAddress, ColPhone1, ColPhone2, ColAmount };

// The widths the name and phone columns need for their longest texts.
struct CustomerWidths
{
    int name = 100;
    int phone1 = 80;
    int phone2 = 80;
};

QStringList Headers();
QVector<int> ColumnWidths(const CustomerWidths& customers, const PageColumnWidthFn& pageColumnWidth);

// " where" the invoices of the campaign (orders: an SQL list of order
// numbers, empty for every order).
QString CampaignSelection(qint32 campaign, const QString& orders);
// The invoices of a detail report: the selection (a where clause with its
// order by); the service charge as SQL text.
QString DetailSql(const QString& serviceChargeSql, const QString& selection);
// The invoices of packing slips: joined to their lines by join, selected by
// selection (a where clause), the amount still owed of the lines joined.
QString PackingSlipsSql(const QString& serviceChargeSql, const QString& join, const QString& selection);
// The packing slips of the campaign's invoices that have an undelivered line.
QString CampaignPackingSlipsSql(const QString& serviceChargeSql, qint32 campaign, const QString& orders);

// Replaces the writer's rows with the blocks of the invoices sql selects;
// returns the widths their customer columns need.
CustomerWidths Fill(ReportGridWriter& grid, ZRDataSource& data, const QString& sql, bool packingSlips);

// Ends the page before a block that no longer fits on it.
bool PageBreak(const GridPagePrinter& printer, int row, int pageHeight, int y);

} // namespace InvoiceDetailRows
