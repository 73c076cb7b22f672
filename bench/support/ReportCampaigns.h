#pragma once

#include <QtGlobal>

class StyleGridModel;
class ZRDataSource;

// The printed list reports that the benchmarks of both programs build (rows
// alone, raw engine, window refill), and the campaign each is measured on.
namespace KovoBench {

enum Report { DeliveryList, PackingSlips, TallySheet, InvoiceSummary, InvoiceDetail, CustomersOrdered };

// The newest campaign for the delivery list, the one with the most
// undelivered lines for the packing slips, else the busiest campaign.
qint32 campaignFor(ZRDataSource& data, Report report);

// The report's rows of the campaign into a bare model, as the command line
// builds them.
void buildReport(ZRDataSource& data, Report report, qint32 campaign, StyleGridModel& model);

} // namespace KovoBench
