#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class ZRDataSource;
class wPostcodeImport;
class wSelectPostcode;

// The postcode commands the application runs (menus, desktop documents) and
// the single-window rule of the lookup window. (The postcode list is a
// document window of the App's registry.)
namespace PostcodeCommands {

// File, Import, "Postcodes" (no file) and CSV files handed over by the
// desktop (file): a new import window into data. Without a file the user is asked for
// one first; cancelling that closes the window again. Returns the window
// while it is open, or null. When the import succeeds every open postcode
// list refreshes itself.
wPostcodeImport* ImportPostcodes(ZRDataSource& data, const QString& file = QString());

// The one lookup window of the slot, created hidden on data when missing; a
// window that is closing is never handed out again.
wSelectPostcode* SelectPostcode(QPointer<wSelectPostcode>& slot, ZRDataSource& data);
// Closes the lookup window, if there is one.
void CloseSelectPostcode(QPointer<wSelectPostcode>& slot);

// Where the address forms get the lookup window on their data from. The
// application installs its own SelectPostcode here; until it does, a slot of
// this module is used, so the lookup also works where there is no
// application registry.
using LookupWindowSource = std::function<wSelectPostcode*(ZRDataSource&)>;
void SetLookupWindowSource(LookupWindowSource source);
wSelectPostcode* LookupWindow(ZRDataSource& data);

} // namespace PostcodeCommands
