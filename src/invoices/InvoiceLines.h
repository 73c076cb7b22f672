#pragma once

#include <QString>

class QObject;
class QValidator;
#include <QtGlobal>
#include <optional>

class ZRDataSource;

// How the lines of an invoice are stored and shown: an empty brochure is
// stored as "bb", an empty campaign as 0, page 999 means no page; the grid
// shows the last two digits of a campaign. Typed codes, quantities and
// amounts are read here, once, for every window that shows invoice lines.
namespace InvoiceLines {

inline const QString kNoBrochure = QStringLiteral("bb");
constexpr int kNoPage = 999;

QString BrochureForDisplay(const QString& stored);
QString BrochureForStorage(const QString& shown);
// "11" for 200711, empty for 0.
QString CampaignForDisplay(qint64 campaign);
QString PageForDisplay(qint64 page, bool isNull = false);
// A product code as shown: padded to the product-code length; a special's
// id as it is.
QString ProdcodeForDisplay(ZRDataSource& data, qint64 code);

// A typed product code or quantity: digits only (blanks around allowed).
std::optional<qint64> ParseDigits(const QString& text);
// A typed amount, read by the program's one money reader (MoneyInput);
// nothing when the text is not an amount.
std::optional<double> ParseMoney(const QString& text);
// The keys a product code or quantity field takes: digits.
QValidator* DigitKeys(QObject* parent);

// Amounts compared at whole cents.
qint64 Cents(double amount);

// The campaign identifier of a two-digit line campaign, relative to the
// invoice's campaign: the invoice's year, or the year before when the
// invoice is in campaign 1 of its year and the line is not.
qint32 BuildCampaignID(qint32 invoiceCampaign, int lineCampaign);

// The line campaign after the B key: the invoice's campaign number less one
// (0 becoming maxCampaign) when the line is empty or in the invoice's
// campaign, else the invoice's campaign number.
int ToggledCampaign(int lineCampaign, bool lineCampaignEmpty, int invoiceCampaignNumber, int maxCampaign);

} // namespace InvoiceLines
