#pragma once

#include <QString>

#include <QStringList>

class ZRDataSource;

// The representative's settings, stored as rows of the options table of the
// data file so that they travel with it; each reads and writes the data
// source it is given. A getter that finds no value stores
// the default and returns it. A setter writes its option in a transaction of
// its own, or, while a Batch is open, adds it to the batch.
namespace kovoOptions {

// One Save of several settings: every setter called while it is open only
// collects its statements, and Store writes them all in one transaction, so
// a failure half-way leaves none of them stored. One batch at a time, on the
// interface thread.
class Batch
{
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // True when everything collected was written to data (or nothing needed
    // writing).
    bool Store(ZRDataSource& data);

private:
    friend bool Write(ZRDataSource& data, const QStringList& statements);
    QStringList m_Statements;
};

// Writes statements that belong with the settings (the commission table):
// into the open batch, or else in a transaction of their own.
bool Write(ZRDataSource& data, const QStringList& statements);
// True while a Batch is collecting.
bool Batching();

inline const QString kOptionAll = QStringLiteral("All");
inline const QString kDefaultBackupFilename = QStringLiteral("KovoAccBackup-");

QString CommissionRates(ZRDataSource& data);
QString RepName(ZRDataSource& data);
bool RepName(ZRDataSource& data, const QString& value);
QString District(ZRDataSource& data);
bool District(ZRDataSource& data, const QString& value);
int InactiveLimit(ZRDataSource& data);
bool InactiveLimit(ZRDataSource& data, int value);
int ProdcodeLength(ZRDataSource& data);
bool ProdcodeLength(ZRDataSource& data, int value);
int RepAccNumber(ZRDataSource& data);
bool RepAccNumber(ZRDataSource& data, int value);
QString RepAddress(ZRDataSource& data);
bool RepAddress(ZRDataSource& data, const QString& value);
QString RepSuburb(ZRDataSource& data);
bool RepSuburb(ZRDataSource& data, const QString& value);
QString RepState(ZRDataSource& data);
bool RepState(ZRDataSource& data, const QString& value);
QString RepPostcode(ZRDataSource& data);
bool RepPostcode(ZRDataSource& data, const QString& value);
QString RepPhone1(ZRDataSource& data);
bool RepPhone1(ZRDataSource& data, const QString& value);
QString RepPhone2(ZRDataSource& data);
bool RepPhone2(ZRDataSource& data, const QString& value);
QString RepeMail(ZRDataSource& data);
bool RepeMail(ZRDataSource& data, const QString& value);
int DefaultOrderNumber(ZRDataSource& data);
bool DefaultOrderNumber(ZRDataSource& data, int value);
int MaxCampaignNumber(ZRDataSource& data);
bool MaxCampaignNumber(ZRDataSource& data, int value);
QString InvoiceNote(ZRDataSource& data);
bool InvoiceNote(ZRDataSource& data, const QString& value);
// The first id of specials, in whole units (10000000 by default); stored in millions.
int SpecialProdcodeStart(ZRDataSource& data);
bool SpecialProdcodeStart(ZRDataSource& data, int value);
// Whether the band of specials from start (whole units) up to a million above
// it already holds the marker special that SpecialProdcodeStart inserts.
bool SpecialProdcodeStartMarked(ZRDataSource& data, int start);
double ServiceCharge(ZRDataSource& data);
bool ServiceCharge(ZRDataSource& data, double value);
// The subject and text of an e-mailed invoice; {campaign}, {name} (the
// customer's) and {rep} (RepName) are filled in for each message.
QString InvoiceMailSubject(ZRDataSource& data);
bool InvoiceMailSubject(ZRDataSource& data, const QString& value);
QString InvoiceMailBody(ZRDataSource& data);
bool InvoiceMailBody(ZRDataSource& data, const QString& value);

} // namespace kovoOptions
