#pragma once

// What a window outside the App's registry tells the App, so that it needs
// no more of the App than this. Nothing happens when no App runs (a test of
// the window alone).
namespace AppEvents {

// A window or dialog has closed: the App's openWindowsChanged.
void WindowClosed();
// Customers were added: the App's customerListChanged, on which the customer
// lists that are open refresh.
void CustomersAdded();
// An invoice was saved in the editor: the invoice list is shown, brought up
// to date.
void InvoiceSaved();

} // namespace AppEvents
