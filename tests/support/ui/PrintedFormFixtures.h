#pragma once

#include <QString>
#include <QtGlobal>

// Helpers of the printed-form tests (invoice copies, order forms): a kept
// report page setup so that no dialog comes up when a window opens, and
// invoices with numbered, described item lines.
namespace PrintedFormFixtures {

// Keeps an A4 setup without margins as the shared report setup and forgets
// the windows' own setups.
void keepReportSetup();

// count item lines "<prefix> 1".."<prefix> n" on the invoice, each a product
// of the invoice's campaign with that description, page 7, at the given
// price; undelivered.
void addDescribedItems(qint64 invoice, int count, const QString& prefix, double price = 2.5);

} // namespace PrintedFormFixtures
