/*
 * Converts invoice line fields between their stored values and the grid's text, parses what the
 * user types, and works out line campaigns relative to the invoice's campaign; the functions keep
 * no state between calls.
 */
#include "invoices/InvoiceLines.h"

#include "data/MoneyInput.h"
#include "data/kovoCommonFunctions.h"
#include "invoices/InvoiceQueries.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

namespace InvoiceLines {

QString BrochureForDisplay(const QString& stored)
{
    // The match ignores case, so a stored "BB" also shows as empty.
    return stored.compare(kNoBrochure, Qt::CaseInsensitive) == 0 ? QString() : stored;
}

QString BrochureForStorage(const QString& shown)
{
    const QString brochure = shown.trimmed().toUpper();
    return brochure.isEmpty() ? kNoBrochure : brochure;
}

QString CampaignForDisplay(qint64 campaign)
{
    if (campaign == 0)
        return QString();
    // Only the last two digits are shown, zero-padded: 200705 shows as "05".
    return QStringLiteral("%1").arg(campaign % 100, 2, 10, QLatin1Char('0'));
}

QString PageForDisplay(qint64 page, bool isNull)
{
    return isNull || page == kNoPage ? QString() : QString::number(page);
}

QString ProdcodeForDisplay(ZRDataSource& data, qint64 code)
{
    if (code >= InvoiceQueries::kFirstSpecialCode)
        return QString::number(code);
    return kovoCommonFunctions::ProdcodeForDisplay(data, code);
}

std::optional<qint64> ParseDigits(const QString& text)
{
    // After trimming, the text must be one to twelve digits, so "007" gives 7 while empty, signed
    // or longer text gives nothing; twelve digits always fit a qint64.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,12}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toLongLong();
}

std::optional<double> ParseMoney(const QString& text)
{
    double value = 0.0;
    if (!MoneyInput::Parse(text, &value))
        return std::nullopt;
    return value;
}

QValidator* DigitKeys(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}")), parent);
}

qint64 Cents(double amount)
{
    // Rounds to the nearest cent, so 19.99 gives 1999 even when the product falls just short.
    return std::llround(amount * 100.0);
}

qint32 BuildCampaignID(qint32 invoiceCampaign, int lineCampaign)
{
    int year = invoiceCampaign / 100;
    if (invoiceCampaign % 100 == 1 && lineCampaign != 1)
        --year;
    return year * 100 + lineCampaign;
}

int ToggledCampaign(int lineCampaign, bool lineCampaignEmpty, int invoiceCampaignNumber, int maxCampaign)
{
    // Toggles between two campaigns: with the invoice in 5, an empty line or a line in 5 gives 4,
    // and a line in 4 gives 5 again.
    if (lineCampaignEmpty || lineCampaign == invoiceCampaignNumber) {
        const int previous = invoiceCampaignNumber - 1;
        return previous == 0 ? maxCampaign : previous;
    }
    return invoiceCampaignNumber;
}

} // namespace InvoiceLines
