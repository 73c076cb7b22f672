#pragma once

#include <QString>

#include <QStringList>

// The representative's settings, stored as rows of the options table of the
// data file so that they travel with it. A getter that finds no value stores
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

    // True when everything collected was written (or nothing needed writing).
    bool Store();

private:
    friend bool Write(const QStringList& statements);
    QStringList m_Statements;
};

// Writes statements that belong with the settings (the commission table):
// into the open batch, or else in a transaction of their own.
bool Write(const QStringList& statements);
// True while a Batch is collecting.
bool Batching();

inline const QString kOptionAll = QStringLiteral("All");
inline const QString kDefaultBackupFilename = QStringLiteral("KovoAccBackup-");

QString CommissionRates();
QString RepName();
bool RepName(const QString& value);
QString District();
bool District(const QString& value);
int InactiveLimit();
bool InactiveLimit(int value);
int ProdcodeLength();
bool ProdcodeLength(int value);
int RepAccNumber();
bool RepAccNumber(int value);
QString RepAddress();
bool RepAddress(const QString& value);
QString RepSuburb();
bool RepSuburb(const QString& value);
QString RepState();
bool RepState(const QString& value);
QString RepPostcode();
bool RepPostcode(const QString& value);
QString RepPhone1();
bool RepPhone1(const QString& value);
QString RepPhone2();
bool RepPhone2(const QString& value);
QString RepeMail();
bool RepeMail(const QString& value);
int DefaultOrderNumber();
bool DefaultOrderNumber(int value);
int MaxCampaignNumber();
bool MaxCampaignNumber(int value);
QString InvoiceNote();
bool InvoiceNote(const QString& value);
// The first id of specials, in whole units (10000000 by default); stored in millions.
int SpecialProdcodeStart();
bool SpecialProdcodeStart(int value);
// Whether the band of specials from start (whole units) up to a million above
// it already holds the marker special that SpecialProdcodeStart inserts.
bool SpecialProdcodeStartMarked(int start);
double ServiceCharge();
bool ServiceCharge(double value);
// The subject and text of an e-mailed invoice; {campaign}, {name} (the
// customer's) and {rep} (RepName) are filled in for each message.
QString InvoiceMailSubject();
bool InvoiceMailSubject(const QString& value);
QString InvoiceMailBody();
bool InvoiceMailBody(const QString& value);

} // namespace kovoOptions
