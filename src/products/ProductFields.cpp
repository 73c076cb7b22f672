/*
 * Turns plain line edits into the product windows' special fields by attaching event filters and
 * validators to them. Each filter or validator is created with the field or area as its Qt parent,
 * so it is deleted with that widget. The brochure filter consumes typed keys and puts a brochure
 * code in their place. The focus filter waits until the field's own focus handling is done before
 * it selects. The Return filter catches Return and Enter at the area and runs a callback.
 */
#include "products/ProductFields.h"

#include "data/MoneyInput.h"
#include "data/kovoOptions.h"
#include "products/ProductInput.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// Returning true consumes the key, so the default branch refuses every other character: a letter
// without a brochure code, or a key whose text is empty, changes nothing.
class BrochureKeys : public QObject
{
public:
    BrochureKeys(QLineEdit* field, bool eraseKeys) : QObject(field), m_Field(field), m_EraseKeys(eraseKeys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_Field || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
            return false; // menu shortcuts and editing commands
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return false;
        case Qt::Key_Space:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Space, Backspace and Delete are consumed even without eraseKeys, so they never edit
            // the code one character at a time.
            if (m_EraseKeys)
                m_Field->clear();
            return true;
        default:
            break;
        }
        const QString code = ProductInput::BrochureForKey(key->text());
        if (!code.isEmpty()) {
            m_Field->setText(code);
            // setText emits only textChanged; emitting textEdited lets the form's handlers for
            // user edits react to the code as if it had been typed.
            emit m_Field->textEdited(code);
        }
        return true;
    }

private:
    QLineEdit* m_Field;
    bool m_EraseKeys;
};

// Selects the field's text when it gets the focus; with codeLengthOf, only a
// text of that data file's product-code length.
class FocusSelect : public QObject
{
public:
    FocusSelect(QLineEdit* field, ZRDataSource* codeLengthOf)
        : QObject(field), m_Field(field), m_CodeLengthOf(codeLengthOf)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_Field && event->type() == QEvent::FocusIn) {
            // After the field's own focus handling, which places the caret.
            QPointer<QLineEdit> field = m_Field;
            ZRDataSource* data = m_CodeLengthOf;
            // The field is the timer's context and is also held by a QPointer, so a field
            // destroyed before the zero-delay call runs is skipped; hasFocus is checked again
            // because the focus may already have moved on.
            QTimer::singleShot(0, field, [field, data] {
                if (!field || !field->hasFocus())
                    return;
                if (!data || field->text().size() == kovoOptions::ProdcodeLength(*data))
                    field->selectAll();
                else
                    field->end(false);
            });
        }
        return false;
    }

private:
    QLineEdit* m_Field;
    ZRDataSource* m_CodeLengthOf;
};

class ReturnKey : public QObject
{
public:
    ReturnKey(QWidget* area, std::function<void()> action) : QObject(area), m_Action(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Return or Enter with no modifier other than Shift or the keypad flag runs the
        // action, and that key is then consumed; Ctrl+Return and similar keys are passed on.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
            return false;
        m_Action();
        return true;
    }

private:
    std::function<void()> m_Action;
};

} // namespace

namespace ProductFields {

void MakeBrochureField(QLineEdit* field, bool eraseKeys)
{
    field->installEventFilter(new BrochureKeys(field, eraseKeys));
}

void MakeDigitsField(QLineEdit* field)
{
    // The pattern also accepts an empty text, so the field can still be cleared.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
}

void MakeMoneyField(QLineEdit* field)
{
    field->setValidator(new MoneyInput::Validator(field));
}

void OnReturn(QWidget* area, std::function<void()> action)
{
    area->installEventFilter(new ReturnKey(area, std::move(action)));
}

void SelectOnFocus(QLineEdit* field)
{
    field->installEventFilter(new FocusSelect(field, nullptr));
}

void SelectCodeOnFocus(QLineEdit* field, ZRDataSource& data)
{
    field->installEventFilter(new FocusSelect(field, &data));
}

} // namespace ProductFields
