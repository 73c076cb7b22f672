/*
 * Reads typed amounts and filters the keys of amount fields: Parse strips currency signs, checks
 * what is left against a fixed shape and tries the user's locale, then the C locale, while
 * Validator checks each key and asks Parse about whole amounts.
 */
#include "data/MoneyInput.h"

#include "data/CommonOptions.h"
#include "data/funcs.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace MoneyInput {

bool Parse(const QString& text, double* value)
{
    QString plain = text.trimmed();
    const QString sign = CommonOptions::DollarSign();
    // A sign that appears twice stays in the text, so the shape test below refuses it.
    if (!sign.isEmpty() && plain.count(sign) <= 1)
        plain.remove(sign);
    if (sign != QLatin1String("$") && plain.count(QLatin1Char('$')) <= 1)
        plain.remove(QLatin1Char('$'));
    plain = plain.trimmed();
    // Only digits, separators and a leading minus may remain; exponents,
    // blanks and letters would otherwise slip through the number readers.
    static const QRegularExpression shape(QStringLiteral("^-?[0-9.,'\\x{00A0}\\x{202F}]*[0-9][0-9.,'\\x{00A0}\\x{202F}]*$"));
    if (!shape.match(plain).hasMatch())
        return false;
    bool ok = false;
    double amount = QLocale().toDouble(plain, &ok);
    if (!ok)
        amount = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(amount))
        return false;
    if (value)
        *value = amount;
    return true;
}

QString AcceptedCharacters()
{
    return funcs::kNumChars + CommonOptions::ThousandSeperator() + CommonOptions::DecimalSeperator()
           + QLatin1Char('.');
}

Validator::Validator(QObject* parent, Check check) : QValidator(parent), m_Check(check) {}

QValidator::State Validator::validate(QString& input, int&) const
{
    const QString accepted = AcceptedCharacters() + CommonOptions::DollarSign() + QLatin1Char('$');
    for (const QChar c : input) {
        if (!accepted.contains(c))
            return Invalid;
    }
    if (m_Check == Check::KeysOnly)
        return Acceptable;
    double amount = 0;
    // An empty field or a lone sign passes the key test but fails Parse, so it stays Intermediate;
    // KeysOnly above returns Acceptable for it instead.
    return Parse(input, &amount) ? Acceptable : Intermediate;
}

} // namespace MoneyInput
