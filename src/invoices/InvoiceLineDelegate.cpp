/*
 * Supplies frameless line-edit editors for the invoice item grid's cells, and offers every key
 * press in an editor to the owner's key handler before the editor sees it.
 */
#include "invoices/InvoiceLineDelegate.h"

#include "data/MoneyInput.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceLines.h"

#include <QKeyEvent>
#include <QLineEdit>

InvoiceLineDelegate::InvoiceLineDelegate(KeyHandler keys, QObject* parent)
    : QStyledItemDelegate(parent), m_Keys(std::move(keys))
{
}

QWidget* InvoiceLineDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The unit price column accepts money keys; every other column accepts only digits.
    if (index.column() == InvoiceItemsGrid::ColumnEach)
        editor->setValidator(new MoneyInput::Validator(editor, MoneyInput::Validator::Check::KeysOnly));
    else
        editor->setValidator(InvoiceLines::DigitKeys(editor));
    return editor;
}

bool InvoiceLineDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // A key the handler reports as used is swallowed here; any other event goes on to the base
    // filter.
    if (event->type() == QEvent::KeyPress && m_Keys(static_cast<QKeyEvent*>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(editor, event);
}
