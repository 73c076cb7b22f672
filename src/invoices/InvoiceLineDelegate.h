#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QKeyEvent;

// The cells of an invoice line typed in: plain line edits (digits for codes
// and quantities, an amount for the unit price) whose keys the owner sees
// first.
class InvoiceLineDelegate : public QStyledItemDelegate
{
public:
    // keys returns true for a key it used.
    using KeyHandler = std::function<bool(QKeyEvent*)>;

    InvoiceLineDelegate(KeyHandler keys, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    KeyHandler m_Keys;
};
