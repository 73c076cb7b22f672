#pragma once

#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <QVector>

class ZRDataSource;

// The rows of the tally sheet: the total quantity of every product the
// invoices of a campaign (and orders) hold, grouped by brochure campaign or
// as one list by description, then the number of customers. The window and
// the command line both print these.
namespace TallySheetRows {

enum Column { ColCode = 1, ColQty, ColDescription };
enum class Sort { ByDescription, ByDescriptionWithoutCampaign, ByProdcode };

QStringList Headers();
QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth);
// The sort a choice of the window names; by product code for any other text.
Sort SortOfChoice(const QString& choice);

// The statements of the sheet: the products with their quantities
// (campaign when grouped by it, prodcode, description, shade, qty), and the
// number of customers.
QString ProductsSql(qint32 campaign, const QString& orders, Sort sort);
QString CustomersSql(qint32 campaign, const QString& orders);

// Replaces the writer's rows with the sheet of the campaign's invoices;
// orders is an SQL list of order numbers, empty for every order.
// The rows are handed to the model whole: their texts are made when read.
void Fill(ReportGridWriter& grid, ZRDataSource& data, qint32 campaign, const QString& orders, Sort sort);

} // namespace TallySheetRows
