#pragma once

#include "customers/wCustomersList.h"

class QWidget;
class ZRDataSource;

// The customer commands of the File and Reports menus.
namespace CustomerCommands {

// The customer form for a new customer of data, shown modally over parent.
void NewCustomer(ZRDataSource& data, QWidget* parent);

// A customer report of the kind in a new window. With the Option key held
// the campaign-bound kinds (ordered, not ordered, new) first ask for the
// campaign.
void PrintCustomerList(wCustomersList::Kind kind);

// A new order-forms window with the active customers of data.
void PrintOrderForms(ZRDataSource& data);

} // namespace CustomerCommands
