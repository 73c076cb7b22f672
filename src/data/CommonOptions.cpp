/*
 * Each symbol comes from a fresh default QLocale, so it follows whatever locale is current at the
 * call.
 */
#include "data/CommonOptions.h"

#include <QLocale>

QString CommonOptions::DollarSign()
{
    return QLocale().currencySymbol(QLocale::CurrencySymbol);
}

QString CommonOptions::ThousandSeperator()
{
    return QLocale().groupSeparator();
}

QString CommonOptions::DecimalSeperator()
{
    return QLocale().decimalPoint();
}
