#pragma once

#include "support/TestData.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

class App;
class ZRDataSource;

// An App with a new, empty data file for every test function of a test
// program: init() calls renew(). The file lives in the program's own test
// home; the App is closed when the fixture goes.
class FreshDataFile
{
public:
    explicit FreshDataFile(const QString& fileName);
    ~FreshDataFile();

    // Closes the App of the previous test function, deletes its file and
    // opens a new one; false when no data source opened.
    bool renew();
    App& app() const { return *m_App; }

private:
    TestHome m_Home;
    QString m_FileName;
    std::unique_ptr<App> m_App;
};

// Rows of campaigns, customers, invoices, items and payments for tests on a
// real data file (App::DataSource()). Every write commits at once and, when
// it fails, records a test failure that names the statement and the error.
namespace InvoiceFixtures {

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

} // namespace InvoiceFixtures
