#pragma once

#include <QString>

// The representative's settings, stored as rows of the options table of the
// data file so that they travel with it. A getter that finds no value stores
// the default and returns it; setters report failure only through the data
// source's Error.
namespace kovoOptions {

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

} // namespace kovoOptions
