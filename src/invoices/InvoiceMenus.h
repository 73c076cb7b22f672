#pragma once

#include <QList>
#include <QString>
#include <functional>

class QMenu;

// The context menus of the invoice list and the payments window: which
// entries an invoice's state offers. Kept apart from the windows so that the
// rules read (and are tested) as a table.
namespace InvoiceMenus {

enum class Action {
    None,
    PayAndDeliver,
    Pay,
    Deliver,
    PartialPayOrDeliver,
    Personal,
    Stock,
    ToCustomer,
    Print,
    Delete,
};

struct Entry
{
    QString text;            // "-" for a separator
    Action action = Action::None;
    bool enabled = true;

    bool isSeparator() const { return text == QLatin1String("-"); }
    bool operator==(const Entry& other) const = default;
};

struct InvoiceState
{
    bool paid = false;
    bool delivered = false;
    bool personal = false;    // a personal invoice or a stock order
    bool printed = false;     // a printing has been recorded
    int itemCount = 0;
};

// The invoice list's menu for one row. optionKey lets a printed invoice be
// printed again; printingAvailable is false while the invoice printing
// window is not part of the program (its entry is then shown disabled).
QList<Entry> InvoiceListMenu(const InvoiceState& state, bool optionKey, bool printingAvailable);

// The payments window's menu for one row.
QList<Entry> PaymentsMenu(bool paid, bool delivered);

// Fills menu with the entries; choosing one calls chosen with its action.
void Populate(QMenu* menu, const QList<Entry>& entries, const std::function<void(Action)>& chosen);

} // namespace InvoiceMenus
