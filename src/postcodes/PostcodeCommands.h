#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class wPostcodeImport;
class wPostcodeList;
class wSelectPostcode;

// The postcode commands the application runs (menus, desktop documents) and
// the single-window rules of the postcode list and the lookup window. The
// application keeps the windows in its registry slots (QPointer) and hands
// them in. A window in one of the App's slots runs the App's close operation
// (ClosePostcodes, CloseSelectPostcode) as it closes, which empties the slot
// at once; any other slot empties itself when its window is deleted after
// closing. A window that is closing is never handed out again.
namespace PostcodeCommands {

// Data, "Postcodes": the one postcode list, created when missing, shown and
// brought up to date.
wPostcodeList* ShowPostcodes(QPointer<wPostcodeList>& slot);
// Closes the postcode list, if open.
void ClosePostcodes(QPointer<wPostcodeList>& slot);

// File, Import, "Postcodes" (no file) and CSV files handed over by the
// desktop (file): a new import window. Without a file the user is asked for
// one first; cancelling that closes the window again. Returns the window
// while it is open, or null. When the import succeeds every open postcode
// list refreshes itself.
wPostcodeImport* ImportPostcodes(const QString& file = QString());

// The one lookup window, created hidden when missing.
wSelectPostcode* SelectPostcode(QPointer<wSelectPostcode>& slot);
// Closes the lookup window, if there is one.
void CloseSelectPostcode(QPointer<wSelectPostcode>& slot);

// Where the address forms get the lookup window from. The application
// installs its own SelectPostcode here; until it does, a slot of this module
// is used, so the lookup also works where there is no application registry.
using LookupWindowSource = std::function<wSelectPostcode*()>;
void SetLookupWindowSource(LookupWindowSource source);
wSelectPostcode* LookupWindow();

} // namespace PostcodeCommands
