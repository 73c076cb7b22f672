#include "data/MoneyInput.h"

#include "data/CommonOptions.h"
#include "data/funcs.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

double MoneyInput::Parse(const QString& text, bool* ok)
{
    *ok = false;
    QString plain = funcs::RemoveMoneyFormating(text).trimmed();
    // Some locales group with a no-break space.
    plain.remove(QChar(QChar::Nbsp));
    plain.remove(QLatin1Char(' '));
    const QString decimal = CommonOptions::DecimalSeperator();
    if (decimal != QLatin1String("."))
        plain.replace(decimal, QLatin1String("."));
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(plain).hasMatch())
        return 0.0;
    const double value = QLocale::c().toDouble(plain, ok);
    if (!*ok || !std::isfinite(value)) {
        *ok = false;
        return 0.0;
    }
    return value;
}

QString MoneyInput::AcceptedCharacters()
{
    return funcs::kNumChars + CommonOptions::ThousandSeperator() + CommonOptions::DecimalSeperator();
}
