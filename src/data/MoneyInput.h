#pragma once

#include <QString>
#include <QValidator>

// The one reader of typed amounts: the user's locale first (its decimal
// point, thousands separators and currency sign), then the plain form with a
// decimal point, so "1,234.50", "$1,234.50" and "1234.5" all read as 1234.5
// and a decimal-comma locale reads "1.234,50" the same. Anything else (text,
// a second sign, an empty field) is refused.
namespace MoneyInput {
// True with the amount in value when text is an amount.
bool Parse(const QString& text, double* value);

// The characters an amount field accepts while typing: digits, the locale's
// thousands and decimal separators and the plain decimal point.
QString AcceptedCharacters();

// The key filter of an amount field (a price, a rate, a value of 0 or more):
// it takes only the characters above and the currency sign. WholeAmount
// calls the text acceptable when Parse reads it, so a half-typed amount
// ("12.", "$") is intermediate and the field's own check names the fault on
// saving. KeysOnly accepts any text of those keys: for grid cells that may
// be left blank and are read by Parse when the line is taken.
class Validator : public QValidator
{
public:
    enum class Check { WholeAmount, KeysOnly };
    explicit Validator(QObject* parent = nullptr, Check check = Check::WholeAmount);
    State validate(QString& input, int& pos) const override;

private:
    Check m_Check;
};
} // namespace MoneyInput
