#include "postcodes/PostcodeCommands.h"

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

} // namespace

namespace PostcodeCommands {

wPostcodeList* ShowPostcodes(QPointer<wPostcodeList>& slot)
{
    // A window that is closing is deleted a moment later: not one to reuse.
    if (!slot || slot->isClosing())
        slot = new wPostcodeList;
    wPostcodeList* list = slot;
    list->show();
    list->raise();
    list->activateWindow();
    list->UpdateList();
    return list;
}

void ClosePostcodes(QPointer<wPostcodeList>& slot)
{
    if (wPostcodeList* list = slot) {
        slot = nullptr;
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
    if (!slot || slot->isClosing())
        slot = new wSelectPostcode;
    return slot;
}

void CloseSelectPostcode(QPointer<wSelectPostcode>& slot)
{
    if (wSelectPostcode* window = slot)
        window->close();
    slot = nullptr;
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
