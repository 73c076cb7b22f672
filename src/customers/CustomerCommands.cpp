/*
 * Carries out the customer menu commands by building the form or window each one needs and handing
 * it the data source. Only the customer report reads the keyboard state, and only for the
 * campaign-bound kinds.
 */
#include "customers/CustomerCommands.h"

#include "customers/wCustomerOrderForms.h"
#include "customers/wNewCustomer.h"
#include "platform/Environment.h"

#include <QPointer>

namespace CustomerCommands {

void NewCustomer(ZRDataSource& data, QWidget* parent)
{
    wNewCustomer form(data, parent);
    form.Run();
}

void PrintCustomerList(wCustomersList::Kind kind)
{
    using Kind = wCustomersList::Kind;
    // For every kind other than Ordered, NotOrdered and New, false is passed whatever keys are
    // down.
    const bool campaignBound = kind == Kind::Ordered || kind == Kind::NotOrdered || kind == Kind::New;
    wCustomersList::Open(kind, campaignBound && Environment::current().optionKeyDown());
}

void PrintOrderForms(ZRDataSource& data)
{
    // The window is brought to the front only when UpdateList returns true and the QPointer still
    // points at a live window afterwards.
    QPointer<wCustomerOrderForms> window = new wCustomerOrderForms(data);
    if (window->UpdateList() && window)
        window->bringToFront();
}

} // namespace CustomerCommands
