#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;
class ZRDataSource;

// The keyboard rules the product windows share for their fields.
namespace ProductFields {

// The longest description or shade a field takes: a brochure line, and short
// enough to print whole. A longer paste is cut where the user sees it.
inline constexpr int kTextLength = 100;

// A brochure field: "k", "w", "c", "r" (any case) put "KC", "WB", "CL" or
// "RD" into it; with eraseKeys, Space, Backspace and Delete empty it; every
// other typed character is refused. Tab, Return and the arrows act normally.
// A pasted text is not filtered: the value is checked where it is used.
void MakeBrochureField(QLineEdit* field, bool eraseKeys);

// A field that takes digits only, typed or pasted.
void MakeDigitsField(QLineEdit* field);

// An amount field (a price): typed or pasted, it takes what MoneyInput reads.
void MakeMoneyField(QLineEdit* field);

// The default button of a form that is not a dialog: Return or Enter that no
// field inside area has used (a line edit passes it on) runs action.
void OnReturn(QWidget* area, std::function<void()> action);

// Selects the whole text when the field gets the focus.
void SelectOnFocus(QLineEdit* field);

// A product-code field: on getting the focus its text is selected whole when
// it has the product-code length of data, otherwise the caret goes to its end.
void SelectCodeOnFocus(QLineEdit* field, ZRDataSource& data);

} // namespace ProductFields
