/*
 * Opens import and lookup windows. The import window refreshes every top-level postcode list when
 * it reports an import. Lookup windows are kept one per QPointer slot. Two function-local statics
 * hold the installed lookup source and the module's own slot; LookupWindow uses the source when
 * one is set and the slot otherwise.
 */
#include "postcodes/PostcodeCommands.h"

#include "postcodes/wPostcodeImport.h"
#include "postcodes/wPostcodeList.h"
#include "postcodes/wSelectPostcode.h"

#include <QApplication>

namespace {

// A function-local static is built on first use, so it exists whatever order other statics are
// initialised in.
PostcodeCommands::LookupWindowSource& lookupSource()
{
    static PostcodeCommands::LookupWindowSource source;
    return source;
}

QPointer<wSelectPostcode>& ownLookupSlot()
{
    static QPointer<wSelectPostcode> slot;
    return slot;
}

void refreshOpenLists()
{
    // Only top-level windows are scanned, so a list embedded in another window is not refreshed.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* list = qobject_cast<wPostcodeList*>(window))
            list->Refresh();
    }
}

} // namespace

namespace PostcodeCommands {

wPostcodeImport* ImportPostcodes(ZRDataSource& data, const QString& file)
{
    // The QPointer reads null if the window is deleted during Setup or SetImportFile.
    QPointer<wPostcodeImport> window = new wPostcodeImport(data);
    QObject::connect(window, &wPostcodeImport::imported, qApp, [] { refreshOpenLists(); });
    if (file.isEmpty())
        window->Setup();
    else
        window->SetImportFile(file);
    // Cancelling the file dialog has closed the window again.
    if (window && window->isVisible())
        return window;
    return nullptr;
}

wSelectPostcode* SelectPostcode(QPointer<wSelectPostcode>& slot, ZRDataSource& data)
{
    // A window past close() but not yet gone counts as missing, so a new one replaces it in the
    // slot.
    if (!slot || slot->isClosing())
        slot = new wSelectPostcode(data);
    return slot;
}

void CloseSelectPostcode(QPointer<wSelectPostcode>& slot)
{
    wSelectPostcode* window = slot;
    // The slot is cleared before closing, so a call made during the close cannot get this window
    // back.
    slot = nullptr;
    if (window && !window->isClosing())
        window->close();
}

void SetLookupWindowSource(LookupWindowSource source)
{
    lookupSource() = std::move(source);
}

wSelectPostcode* LookupWindow(ZRDataSource& data)
{
    // An empty std::function tests false, so once a source is installed the module slot is no
    // longer used.
    if (lookupSource())
        return lookupSource()(data);
    return SelectPostcode(ownLookupSlot(), data);
}

} // namespace PostcodeCommands
