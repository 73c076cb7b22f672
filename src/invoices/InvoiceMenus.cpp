/*
 * Builds the context-menu entries of the invoice list and the payments window as plain data, then
 * turns a list of entries into QMenu actions. Both menu functions feed a MenuBuilder group by
 * group: the shared payment group first, then their own groups, and finish() closes the list.
 * Populate is the only part that touches Qt widgets, so entry lists can be compared as values.
 */
#include "invoices/InvoiceMenus.h"

#include "data/kovoTexts.h"

#include <QAction>
#include <QMenu>

namespace InvoiceMenus {

namespace {

const QString kSeparator = QStringLiteral("-");

// Entries in groups: a separator goes between two groups that both add
// something, never first or last.
class MenuBuilder
{
public:
    // A pending separator is emitted only here, just before the next real entry, so a group that
    // adds nothing and the end of the menu never get one.
    void add(const QString& text, Action action, bool enabled = true)
    {
        if (m_SeparatorDue) {
            m_Entries << Entry{kSeparator, Action::None, true};
            m_SeparatorDue = false;
        }
        m_Entries << Entry{text, action, enabled};
    }
    // Repeated calls with nothing added in between keep a single pending separator; before the
    // first entry none is due.
    void endGroup() { m_SeparatorDue = !m_Entries.isEmpty(); }

    QList<Entry> finish()
    {
        // An empty menu still shows one disabled entry rather than nothing.
        if (m_Entries.isEmpty())
            m_Entries << Entry{kovoTexts::kNoActionAvailable, Action::None, false};
        return m_Entries;
    }

private:
    QList<Entry> m_Entries;
    bool m_SeparatorDue = false;
};

void addPaymentEntries(MenuBuilder& menu, bool paid, bool delivered)
{
    // Unpaid and undelivered gives all four entries; paid and delivered gives none, and endGroup
    // then leaves no separator behind.
    if (!paid && !delivered)
        menu.add(kovoTexts::kMenuPayFullDeliver, Action::PayAndDeliver);
    if (!paid)
        menu.add(kovoTexts::kMenuPayFull, Action::Pay);
    if (!delivered)
        menu.add(kovoTexts::kMenuDeliver, Action::Deliver);
    if (!paid)
        menu.add(kovoTexts::kMenuPartialPayDeliver, Action::PartialPayOrDeliver);
    menu.endGroup();
}

} // namespace

QList<Entry> InvoiceListMenu(const InvoiceState& state, bool optionKey)
{
    MenuBuilder menu;
    addPaymentEntries(menu, state.paid, state.delivered);
    if (state.personal) {
        menu.add(kovoTexts::kMenuCustomerInvoice, Action::ToCustomer);
    } else if (!state.paid && !state.delivered) {
        menu.add(kovoTexts::kMenuPersonalInvoice, Action::Personal);
        menu.add(kovoTexts::kMenuStockOrder, Action::Stock);
    }
    menu.endGroup();
    if (!state.printed || optionKey)
        menu.add(kovoTexts::kMenuPrintInvoice, Action::Print);
    if (!state.personal)
        menu.add(kMenuEmailInvoice, Action::Email);
    menu.endGroup();
    if (state.itemCount == 0)
        menu.add(kovoTexts::kMenuDeleteInvoice, Action::Delete);
    return menu.finish();
}

QList<Entry> PaymentsMenu(bool paid, bool delivered)
{
    MenuBuilder menu;
    addPaymentEntries(menu, paid, delivered);
    if (!paid && !delivered) {
        menu.add(kovoTexts::kMenuPersonalInvoice, Action::Personal);
        menu.add(kovoTexts::kMenuStockOrder, Action::Stock);
    }
    return menu.finish();
}

void Populate(QMenu* menu, const QList<Entry>& entries, const std::function<void(Action)>& chosen)
{
    for (const Entry& entry : entries) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(entry.text);
        item->setEnabled(entry.enabled);
        const Action action = entry.action;
        QObject::connect(item, &QAction::triggered, menu, [chosen, action] { chosen(action); });
    }
}

} // namespace InvoiceMenus
