#pragma once

#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <QVector>

class RecordSet;
class ZRDataSource;

// The rows of the customer reports: name, address, phones and the campaign
// of the last order, in five kinds, then the number of customers. The two
// calling lists of a campaign (ordered, not ordered) list the customers
// street by street in house-number order. The window and the command line
// both print these.
namespace CustomerReportRows {

enum Column { ColName = 1, ColAddress, ColPhone1, ColPhone2, ColLastOrder };
enum class Kind { All, Active, Ordered, NotOrdered, New };

QString Title(Kind kind);
// The kinds that report on a campaign.
bool CampaignBound(Kind kind);
// The name of a kind on the command line (all, active, ordered,
// not-ordered, new); false for any other name.
bool KindOfName(const QString& name, Kind* kind);
QStringList KindNames();

QStringList Headers();
QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth);

// The customers of the kind (of the campaign, when it is bound to one).
QString Sql(Kind kind, int campaign);
// Replaces the writer's rows with the records of the kind's query, and the
// "Customers" total row.
void Fill(ReportGridWriter& grid, RecordSet records, Kind kind);

} // namespace CustomerReportRows
