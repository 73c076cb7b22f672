#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The keyboard rules the product windows share for their fields.
namespace ProductFields {

// A brochure field: "k", "w", "c", "r" (any case) put "KC", "WB", "CL" or
// "RD" into it; with eraseKeys, Space, Backspace and Delete empty it; every
// other typed character is refused. Tab, Return and the arrows act normally.
// A pasted text is not filtered: the value is checked where it is used.
void MakeBrochureField(QLineEdit* field, bool eraseKeys);

// A field that takes digits only, typed or pasted.
void MakeDigitsField(QLineEdit* field);

// Selects the whole text when the field gets the focus.
void SelectOnFocus(QLineEdit* field);

// A product-code field: on getting the focus its text is selected whole when
// it has the product-code length, otherwise the caret goes to its end.
void SelectCodeOnFocus(QLineEdit* field);

} // namespace ProductFields
