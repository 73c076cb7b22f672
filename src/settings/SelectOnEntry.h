#pragma once

#include <QObject>

class QLineEdit;

// Selects the whole text of a field when it is entered, by the keyboard or
// by a click (then after the click, which would otherwise place the cursor).
class SelectOnEntry : public QObject
{
    Q_OBJECT
public:
    // Owned by the field.
    static void Install(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SelectOnEntry(QLineEdit* field);

    bool m_EnteredByClick = false;
};
