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
void RepName(const QString& value);
QString District();
void District(const QString& value);
int InactiveLimit();
void InactiveLimit(int value);
int ProdcodeLength();
void ProdcodeLength(int value);
int RepAccNumber();
void RepAccNumber(int value);
QString RepAddress();
void RepAddress(const QString& value);
QString RepSuburb();
void RepSuburb(const QString& value);
QString RepState();
void RepState(const QString& value);
QString RepPostcode();
void RepPostcode(const QString& value);
QString RepPhone1();
void RepPhone1(const QString& value);
QString RepPhone2();
void RepPhone2(const QString& value);
QString RepeMail();
void RepeMail(const QString& value);
int DefaultOrderNumber();
void DefaultOrderNumber(int value);
int MaxCampaignNumber();
void MaxCampaignNumber(int value);
QString InvoiceNote();
void InvoiceNote(const QString& value);
// The first id of specials, in whole units (10000000 by default); stored in millions.
int SpecialProdcodeStart();
void SpecialProdcodeStart(int value);
double ServiceCharge();
void ServiceCharge(double value);

} // namespace kovoOptions
