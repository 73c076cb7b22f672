#include "postcodes/PostcodeCommands.h"

#include "app/App.h"
#include "postcodes/wPostcodeImport.h"
#include "postcodes/wPostcodeList.h"
#include "postcodes/wSelectPostcode.h"

#include <QApplication>

namespace {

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
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* list = qobject_cast<wPostcodeList*>(window))
            list->Refresh();
    }
}

// A window of the App's registry runs its close operation as it closes, so
// however it is closed (its button, File > Close, its close box) the slot is
// empty at once, not only once the window has been deleted.
template <class W>
void closeOperationOnClosing(W* window, const QPointer<W>& slot, QPointer<W> App::*registrySlot,
                             void (App::*closeOperation)())
{
    App* app = App::instance();
    if (app && &slot == &(app->*registrySlot))
        QObject::connect(window, &W::closing, app, closeOperation);
}

} // namespace

namespace PostcodeCommands {

wPostcodeList* ShowPostcodes(QPointer<wPostcodeList>& slot)
{
    // A window that is closing is deleted a moment later: not one to reuse.
    if (!slot || slot->isClosing()) {
        slot = new wPostcodeList;
        closeOperationOnClosing(slot.data(), slot, &App::m_PostcodeList, &App::ClosePostcodes);
    }
    wPostcodeList* list = slot;
    list->bringToFront();
    list->UpdateList();
    return list;
}

void ClosePostcodes(QPointer<wPostcodeList>& slot)
{
    if (wPostcodeList* list = slot) {
        slot = nullptr;
        if (!list->isClosing())
            list->close();
    }
}

wPostcodeImport* ImportPostcodes(const QString& file)
{
    QPointer<wPostcodeImport> window = new wPostcodeImport;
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

wSelectPostcode* SelectPostcode(QPointer<wSelectPostcode>& slot)
{
    if (!slot || slot->isClosing()) {
        slot = new wSelectPostcode;
        closeOperationOnClosing(slot.data(), slot, &App::m_PostcodeSearch, &App::CloseSelectPostcode);
    }
    return slot;
}

void CloseSelectPostcode(QPointer<wSelectPostcode>& slot)
{
    wSelectPostcode* window = slot;
    slot = nullptr;
    if (window && !window->isClosing())
        window->close();
}

void SetLookupWindowSource(LookupWindowSource source)
{
    lookupSource() = std::move(source);
}

wSelectPostcode* LookupWindow()
{
    if (lookupSource())
        return lookupSource()();
    return SelectPostcode(ownLookupSlot());
}

} // namespace PostcodeCommands
