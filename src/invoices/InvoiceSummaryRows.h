#pragma once

#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <QVector>

class ZRDataSource;

// The rows of the invoice summary: one row per invoice (customer, address
// and the printed amount) in name order, then the total of the sales, the
// estimated profit and the number of customers. The window and the command
// line both print these.
namespace InvoiceSummaryRows {

enum Column { ColName = 1, ColAddress, ColAmount };

QStringList Headers();
QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth);

// Replace the writer's rows with the summary of the campaign's invoices
// (orders: an SQL list of order numbers, empty for every order), or of the
// listed invoice ids (commission at the campaign's level). The service
// charge as SQL text. Return the number of invoice rows.
int FillCampaign(ReportGridWriter& grid, ZRDataSource& data, const QString& serviceChargeSql, qint32 campaign,
                 const QString& orders);
int FillInvoices(ReportGridWriter& grid, ZRDataSource& data, const QString& serviceChargeSql, qint32 campaign,
                 const QString& invoiceIds);

} // namespace InvoiceSummaryRows
