#pragma once

#include <QList>
#include <QString>
#include <functional>

class QMenu;

// The context menus of the invoice list and the payments window: which
// entries an invoice's state offers. Kept apart from the windows so that the
// rules read (and are tested) as a table.
namespace InvoiceMenus {

inline const QString kMenuEmailInvoice = QStringLiteral("E-mail Invoice\u2026");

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
    Email,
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
// printed again. A customer's invoice can always be e-mailed: e-mailing
// records nothing.
QList<Entry> InvoiceListMenu(const InvoiceState& state, bool optionKey);

// The payments window's menu for one row.
QList<Entry> PaymentsMenu(bool paid, bool delivered);

// Fills menu with the entries; choosing one calls chosen with its action.
void Populate(QMenu* menu, const QList<Entry>& entries, const std::function<void(Action)>& chosen);

} // namespace InvoiceMenus
