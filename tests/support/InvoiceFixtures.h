#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class ZRDataSource;

// Rows of campaigns, customers, invoices, items and payments for tests on a
// real data file. Every write commits at once and, when it fails, records a
// test failure that names the statement and the error.
namespace InvoiceFixtures {

// Where the rows go: the data file of a TestDataFile, or in the tests on the
// App the App's open data file (the UI support points the fixtures there).
using DataSourceOf = std::function<ZRDataSource*()>;
void setDataSource(DataSourceOf source);
// The data file the rows go to; the test fails when there is none.
ZRDataSource& data();

// Runs one statement and commits it.
void execute(const QString& sql);
// Runs one insert and gives the id of the new row.
qint64 insert(const QString& sql);
// The first value of the first row; null when there is none.
QVariant scalar(const QString& sql);

// An order period of a campaign; a null delivery date is stored as null.
void addCampaign(int id, int order, const QDate& orderBy, const QDate& delivery = QDate());
// active is the column's SQL value: 'true', 'false' or null.
qint64 addCustomer(const QString& name, const QString& active = QStringLiteral("'true'"));
// An invoice ordered on 7 March 2008 at 14:05.
qint64 addInvoice(qint64 customer, int campaign, int order = 1);
// One piece at the given total, of the invoice's campaign.
qint64 addItem(qint64 invoice, double total, const QString& brochure = QStringLiteral("KC"));
void addPayment(qint64 invoice, double credit);
// Stamps one item delivered now, or clears the stamp, as the invoice editor
// does: its invoice is read and written through the invoice's change counter.
// True when the change was stored.
bool setLineDelivered(qint64 item, bool delivered);

} // namespace InvoiceFixtures
