/*
 * Builds menu bars from static tables: a full bar, a minimal bar and two bars for the
 * product-entry windows, each a list of menus with named items, separators and submenus. build
 * turns a table into QMenu and QAction objects named after their specs, and each triggered item
 * calls Commands::Run with the bar's window and the item name. Enablement comes from
 * Commands::IsEnabled and is recomputed when a bar is built, before each menu opens, and whenever
 * the keyboard focus moves to a window. Items in the hidden list stay invisible and disabled.
 */
#include "app/MenuBars.h"

#include "app/CommandDispatch.h"
#include "data/kovoTexts.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

// A caption equal to this makes addItems add a separator instead of an action.
const QString kSeparator = QStringLiteral("-");

// One menu entry: a plain item, a separator (caption kSeparator) or, with a non-empty submenu, a
// submenu, for which shortcut and checkable go unused.
struct ItemSpec
{
    QString name;
    QString caption; // "-" for a separator
    QKeySequence shortcut = {};
    std::vector<ItemSpec> submenu = {};
    bool checkable = false; // shows a checked mark that its window keeps
};

// A top-level menu of a bar: its object name, its caption and its entries in order.
struct MenuSpec
{
    QString name;
    QString caption;
    std::vector<ItemSpec> items;
};

// Separators still carry a name. It becomes the action's object name and lets the hidden list hide
// one, as it does with EditSep2.
ItemSpec separator(const char* name)
{
    return {QString::fromLatin1(name), kSeparator};
}

ItemSpec item(const char* name, const QString& caption, const QKeySequence& shortcut = {})
{
    return {QString::fromLatin1(name), caption, shortcut};
}

// Only the entry bar's three Similar/Same items are made checkable this way.
ItemSpec checkItem(const char* name, const QString& caption, const QKeySequence& shortcut)
{
    return {QString::fromLatin1(name), caption, shortcut, {}, true};
}

QKeySequence command(Qt::Key key)
{
    // Qt maps Qt::CTRL to the Command key on macOS, so command(Qt::Key_W) is Cmd+W there and
    // Ctrl+W elsewhere.
    return QKeySequence(Qt::CTRL | key);
}

// Items the full and the short bar hide: the specials entry is opened from the product
// list, the drop statistics and the helper-data import have no way in from
// the menus.
const QStringList& hiddenItems()
{
    // This function-local static is built on the first call and is the default hidden list for the
    // full and minimal bars.
    static const QStringList names = {
        QStringLiteral("EditSep2"), QStringLiteral("DataProductsEntrySpecials"),
        QStringLiteral("ReportsMaildropStats"), QStringLiteral("FileImportHelperData")};
    return names;
}

// The text-editing items every Edit menu starts with.
std::vector<ItemSpec> textEditItems()
{
    // Each call returns a fresh vector, which editItems and the entry bars extend or use as it is.
    return {
        item("EditUndo", CommonTexts::kEditUndo, command(Qt::Key_Z)),
        separator("UntitledMenu1"),
        item("EditCut", CommonTexts::kEditCut, command(Qt::Key_X)),
        item("EditCopy", CommonTexts::kEditCopy, command(Qt::Key_C)),
        item("EditPaste", CommonTexts::kEditPaste, command(Qt::Key_V)),
        separator("UntitledMenu0"),
        item("EditSelectAll", CommonTexts::kEditSelectAll, command(Qt::Key_A)),
    };
}

std::vector<ItemSpec> editItems(bool full)
{
    std::vector<ItemSpec> items = textEditItems();
    // Preferences appears only in the full bar. Both bars end with the EditSep2 separator and
    // Select Product (F5), and EditSep2 is on the hidden list, so that separator never shows.
    if (full) {
        items.push_back(separator("UntitledSeparator"));
        items.push_back(item("EditPreferences", CommonTexts::kEditPreferences));
    }
    items.push_back(separator("EditSep2"));
    items.push_back(item("EditSelectProduct", QStringLiteral("Select Product"), QKeySequence(Qt::Key_F5)));
    return items;
}

MenuSpec helpMenu()
{
    return {QStringLiteral("HelpMenu"), QStringLiteral("&Help"),
            {item("HelpAboutKOVOAccounts", QStringLiteral("About KOVO Accounts...")),
             item("HelpManual", kovoTexts::kHelpManual),
             item("HelpWebSupport", kovoTexts::kHelpWebSupport),
             item("HelpEmailSupport", kovoTexts::kHelpEmailSupport)}};
}

// Built once on first use; the File menu's Import and Export entries are submenus rather than
// plain items.
const std::vector<MenuSpec>& fullBar()
{
    static const std::vector<MenuSpec> menus = {
        {QStringLiteral("FileMenu"), CommonTexts::kFileMenu,
         {item("FileNewDataFile", QStringLiteral("New Data File")),
          item("FileOpenDataFile", QStringLiteral("Open Data File")),
          item("FileOpenServer", QStringLiteral("Open Server Database…")),
          item("FileSaveCopy", QStringLiteral("Save Backup")),
          item("FileRestoreBackup", QStringLiteral("Restore from Backup…")),
          item("FileCopyToServer", QStringLiteral("Copy Data File to Server…")),
          item("FileCopyToDataFile", QStringLiteral("Copy Server Database to Data File…")),
          item("FileSetPassword", QStringLiteral("Set Password…")),
          item("FileChangePassword", QStringLiteral("Change Password…")),
          item("FileRemovePassword", QStringLiteral("Remove Password…")),
          separator("FileSep1"),
          item("FileClose", CommonTexts::kFileClose, command(Qt::Key_W)),
          separator("UntitledSeparator3"),
          item("FileNewInvoice", QStringLiteral("New Invoice"), command(Qt::Key_N)),
          item("FileNewCustomer", QStringLiteral("New Customer")),
          separator("UntitledSeparator6"),
          {QStringLiteral("FileImport"), QStringLiteral("Import"), {},
           {item("FileImportCampaigns", QStringLiteral("Campaigns")),
            item("FileImportProducts", QStringLiteral("Products")),
            item("FileImportHelperData", QStringLiteral("Helper Data")),
            item("FileImportPostcodes", QStringLiteral("Postcodes"))}},
          {QStringLiteral("FileExport"), QStringLiteral("Export"), {},
           {item("FileExportCampaigns", QStringLiteral("Campaigns")),
            item("FileExportProducts", QStringLiteral("Products")),
            item("FileExportReport", QStringLiteral("Report"))}},
          separator("UntitledSeparator5"),
          item("FilePageSetup", CommonTexts::kFilePSetup),
          item("FilePrint", CommonTexts::kFilePrint, command(Qt::Key_P)),
          separator("UntitledSeparator4"),
          item("FileQuit", CommonTexts::kFileQuit, command(Qt::Key_Q))}},
        {QStringLiteral("EditMenu"), CommonTexts::kEditMenu, editItems(true)},
        {QStringLiteral("DataMenu"), QStringLiteral("&Data"),
         {item("DataCampaignsList", QStringLiteral("Campaigns List")),
          item("DataLetterboxDrops", QStringLiteral("Letterbox Drops")),
          item("DataCustomers", kovoTexts::kCustomers),
          separator("UntitledSeparator7"),
          item("DataInvoices", QStringLiteral("Invoices")),
          item("DataInvoicePayments", QStringLiteral("Invoice Payments")),
          separator("UntitledSeparator8"),
          item("DataProducts", QStringLiteral("Product List")),
          item("DataProductsEntry", QStringLiteral("Product Entry")),
          item("DataProductsEntryBulk", QStringLiteral("Product Entry Bulk")),
          item("DataProductsEntrySpecials", QStringLiteral("Product Entry Specials")),
          separator("UntitledSeparator9"),
          item("DataPostcodes", QStringLiteral("Postcodes"))}},
        {QStringLiteral("ReportsMenu"), QStringLiteral("&Reports"),
         {item("ReportsMaildropWorksheet", QStringLiteral("Letterbox Drop Worksheet")),
          item("ReportsMaildropStats", QStringLiteral("Letterbox Drop Stats")),
          separator("UntitledSeparator0"),
          item("ReportsCustomerAllList", QStringLiteral("Customer List")),
          item("ReportsCustomerActiveList", QStringLiteral("Customer Active List")),
          item("ReportsCustomersOrdered", QStringLiteral("Customers Ordered")),
          item("ReportsCustomersNotOrdered", QStringLiteral("Customers Not Ordered")),
          item("ReportsCustomersNew", QStringLiteral("Customers New")),
          item("ReportsCustomerOrderForms", QStringLiteral("Customer Order Forms")),
          separator("UntitledSeparator1"),
          item("ReportsInvoiceCopies", QStringLiteral("Invoice Printing")),
          item("ReportsInvoicesDetail", QStringLiteral("Invoices Detail")),
          item("ReportsInvoicesSummary", QStringLiteral("Invoices Summary")),
          separator("UntitledSeparator10"),
          item("ReportsPackingSlips", QStringLiteral("Packing Slips")),
          item("ReportsDeliveryList", QStringLiteral("Delivery List")),
          separator("UntitledSeparator2"),
          item("ReportsTallySheet", QStringLiteral("Tally Sheet")),
          separator("UntitledSeparator11"),
          item("ReportsDashboard", QStringLiteral("Dashboard"))}},
        helpMenu(),
    };
    return menus;
}

const std::vector<MenuSpec>& minimalBar()
{
    // File keeps only Close and Quit here, and Edit has no Preferences.
    static const std::vector<MenuSpec> menus = {
        {QStringLiteral("FileMenu"), CommonTexts::kFileMenu,
         {item("FileClose", CommonTexts::kFileClose, command(Qt::Key_W)),
          item("FileQuit", CommonTexts::kFileQuit, command(Qt::Key_Q))}},
        {QStringLiteral("EditMenu"), CommonTexts::kEditMenu, editItems(false)},
        helpMenu(),
    };
    return menus;
}

// The opening entries shared by both Entry menus, bound to Ctrl+J, Ctrl+K, Ctrl+L and Ctrl+;.
std::vector<ItemSpec> brochureItems()
{
    return {item("EntryKovo", QStringLiteral("Kovo Brochure"), command(Qt::Key_J)),
            item("EntryWellBeing", QStringLiteral("Well Being Catalog"), command(Qt::Key_K)),
            item("EntryClearance", QStringLiteral("Clearance Catalog"), command(Qt::Key_L)),
            item("EntryRepDeals", QStringLiteral("Rep Deals"), command(Qt::Key_Semicolon))};
}

// The bar of the product entry windows (single, bulk and specials entry).
const std::vector<MenuSpec>& entryBar()
{
    // An immediately called lambda builds the table once: the brochure items, then the
    // entry-window commands appended after them.
    static const std::vector<MenuSpec> menus = [] {
        std::vector<ItemSpec> entry = brochureItems();
        // Specials Entry reuses the Data menu's command name DataProductsEntrySpecials, so both
        // run the same command. Ctrl+N here is Next Page, while in the full bar it is New Invoice.
        const std::vector<ItemSpec> rest = {
            separator("EntrySep1"),
            item("EntryDuplicateWB", QStringLiteral("Duplicate WB"), command(Qt::Key_Y)),
            item("EntryDuplicateCL", QStringLiteral("Duplicate CL"), command(Qt::Key_U)),
            item("EntryBulk", QStringLiteral("Bulk Similar"), command(Qt::Key_B)),
            item("DataProductsEntrySpecials", QStringLiteral("Specials Entry"), command(Qt::Key_G)),
            separator("EntrySep2"),
            checkItem("EntrySimilarAgain", QStringLiteral("Similar Again"), command(Qt::Key_S)),
            checkItem("EntrySameDescription", QStringLiteral("Same Description"), command(Qt::Key_D)),
            checkItem("EntrySameShade", QStringLiteral("Same Shade"), command(Qt::Key_E)),
            separator("EntrySep3"),
            item("EntryNextPage", QStringLiteral("Next Page"), command(Qt::Key_N)),
            separator("EntrySep4"),
            item("EntryFindProduct", QStringLiteral("Find Product"), command(Qt::Key_F)),
            item("EntryProductsList", QStringLiteral("Products List"), QKeySequence(Qt::Key_F5))};
        entry.insert(entry.end(), rest.begin(), rest.end());
        return std::vector<MenuSpec>{
            {QStringLiteral("FileMenu"), CommonTexts::kFileMenu,
             {item("FileClose", CommonTexts::kFileClose, command(Qt::Key_W)),
              item("FileQuit", CommonTexts::kFileQuit, command(Qt::Key_Q))}},
            {QStringLiteral("EditMenu"), CommonTexts::kEditMenu, textEditItems()},
            {QStringLiteral("EntryMenu"), QStringLiteral("Entry"), entry},
            helpMenu(),
        };
    }();
    return menus;
}

// The bar of the product search dialog.
const std::vector<MenuSpec>& selectProdBar()
{
    // Built the same way as entryBar: the brochure items followed by search commands, with F5
    // clearing the search and F4 adding a product.
    static const std::vector<MenuSpec> menus = [] {
        std::vector<ItemSpec> entry = brochureItems();
        const std::vector<ItemSpec> rest = {
            separator("EntrySep1"),
            item("EntryClearSearch", QStringLiteral("Clear Search"), QKeySequence(Qt::Key_F5)),
            separator("EntrySep2"),
            item("EntryNextPage", QStringLiteral("Next Page"), command(Qt::Key_N)),
            separator("EntrySep3"),
            item("EntryAddProduct", QStringLiteral("Add Product"), QKeySequence(Qt::Key_F4))};
        entry.insert(entry.end(), rest.begin(), rest.end());
        return std::vector<MenuSpec>{
            {QStringLiteral("FileMenu"), CommonTexts::kFileMenu,
             {item("FileClose", CommonTexts::kFileClose, command(Qt::Key_W)),
              item("FileQuit", CommonTexts::kFileQuit, command(Qt::Key_Q))}},
            {QStringLiteral("EditMenu"), CommonTexts::kEditMenu, textEditItems()},
            {QStringLiteral("EntryMenu"), QStringLiteral("Entry"), entry},
            helpMenu(),
        };
    }();
    return menus;
}

// Keeps shortcuts in step with the rules: the items of the window that gets
// the keyboard focus are brought up to date.
void followFocus()
{
    // The static flag makes the connection only once, however many bars are built. With no
    // application yet it returns without setting the flag, so the next build tries again.
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    // With qApp as the context object the connection lasts as long as the application. Each focus
    // change re-enables every bar that belongs to the new focus widget's window.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // A null widget, with focus gone from the application, changes nothing.
        if (now)
            MenuBars::UpdateMenuItems(now->window());
    });
}

// Marks an item that its bar hides: never shown, never enabled.
const char* const kHiddenProperty = "kovoHiddenItem";

// Adds the specs to menu in order and recurses for submenus. Every action, separators included,
// takes the spec's name as its object name, which Item and enableMenu rely on.
void addItems(QMenu* menu, QMenuBar* bar, const std::vector<ItemSpec>& items, const QStringList& hidden)
{
    for (const ItemSpec& spec : items) {
        QAction* action = nullptr;
        if (spec.caption == kSeparator) {
            action = menu->addSeparator();
        } else if (!spec.submenu.empty()) {
            QMenu* submenu = menu->addMenu(spec.caption);
            submenu->setObjectName(spec.name);
            addItems(submenu, bar, spec.submenu, hidden);
            // A submenu's own action then gets the same naming, role and hiding treatment as a
            // plain item.
            action = submenu->menuAction();
        } else {
            action = menu->addAction(spec.caption);
            action->setShortcut(spec.shortcut);
            action->setCheckable(spec.checkable);
            // The bar is held weakly, so a trigger after the bar is gone does nothing.
            QPointer<QMenuBar> owner(bar);
            const QString name = spec.name;
            // The action is the context object, so the connection ends with it. The window is
            // looked up when the item is triggered, which gives the dialog or main window the bar
            // lives in.
            QObject::connect(action, &QAction::triggered, action, [owner, name] {
                if (owner)
                    Commands::Run(owner->window(), name);
            });
        }
        action->setObjectName(spec.name);
        // Only the three items that have a place in an application menu may
        // move there; nothing else is moved by its caption.
        if (spec.name == QLatin1String("HelpAboutKOVOAccounts"))
            action->setMenuRole(QAction::AboutRole);
        else if (spec.name == QLatin1String("EditPreferences"))
            action->setMenuRole(QAction::PreferencesRole);
        else if (spec.name == QLatin1String("FileQuit"))
            action->setMenuRole(QAction::QuitRole);
        else
            action->setMenuRole(QAction::NoRole);
        // The property marks the item so that enableMenu never turns it back on.
        if (hidden.contains(spec.name)) {
            action->setProperty(kHiddenProperty, true);
            action->setVisible(false);
            action->setEnabled(false);
        }
    }
}

// Every build also switches on focus following. hidden defaults to hiddenItems, and callers
// passing {} hide nothing.
QMenuBar* build(QWidget* window, const std::vector<MenuSpec>& menus, const char* barName,
                const QStringList& hidden = hiddenItems())
{
    followFocus();
    // The bar is a child of window, and the Install functions then place it.
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QString::fromLatin1(barName));
    for (const MenuSpec& spec : menus) {
        QMenu* menu = bar->addMenu(spec.caption);
        menu->setObjectName(spec.name);
        menu->menuAction()->setObjectName(spec.name);
        addItems(menu, bar, spec.items, hidden);
        QPointer<QMenuBar> owner(bar);
        // Opening any menu recomputes the whole bar, so the state matches the window at that
        // moment.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [owner] {
            if (owner)
                MenuBars::EnableMenuItems(owner);
        });
    }
    // Initial enablement, so disabled items' shortcuts do nothing even before any menu has been
    // opened.
    MenuBars::EnableMenuItems(bar);
    return bar;
}

// Enables the items of one menu; true when at least one visible item is enabled.
bool enableMenu(QMenu* menu, QWidget* window)
{
    bool any = false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString name = action->objectName();
        bool enabled = false;
        // Hidden items stay off, and a submenu entry is on when it has an enabled visible item.
        // Every other item asks Commands::IsEnabled by name. For example, Import is enabled when
        // any of Campaigns, Products or Postcodes is, because Helper Data is hidden.
        if (action->property(kHiddenProperty).toBool())
            enabled = false;
        else if (action->menu())
            enabled = enableMenu(action->menu(), window);
        else
            enabled = Commands::IsEnabled(window, name);
        action->setEnabled(enabled);
        // Hidden items never count, so a submenu holding only disabled or hidden items ends up
        // disabled.
        any = any || (enabled && action->isVisible());
    }
    return any;
}

// A dialog has no menu bar of its own: the bar goes above its layout.
void installOnDialog(QDialog* dialog, QMenuBar* bar)
{
    // Without a layout the bar stays a child of the dialog but is not placed by a layout.
    if (dialog->layout())
        dialog->layout()->setMenuBar(bar);
}

} // namespace

namespace MenuBars {

QMenuBar* MenuBar1(QWidget* window)
{
    return build(window, fullBar(), "MenuBar1");
}

QMenuBar* Minimal(QWidget* window)
{
    return build(window, minimalBar(), "Minimal");
}

QMenuBar* EntryMenu(QWidget* window)
{
    // The specials entry is offered here; it is hidden only in the full bar.
    return build(window, entryBar(), "pEntryMenu", {});
}

QMenuBar* SelectProdMenu(QWidget* window)
{
    // As with EntryMenu, nothing is hidden, so the dialog's bar shows every item.
    return build(window, selectProdBar(), "pSelectProdMenu", {});
}

void InstallEntryMenu(QMainWindow* window)
{
    // QMainWindow takes ownership of the bar it is given.
    window->setMenuBar(EntryMenu(window));
}

void InstallSelectProdMenu(QDialog* dialog)
{
    installOnDialog(dialog, SelectProdMenu(dialog));
}

void InstallMenuBar1(QMainWindow* window)
{
    window->setMenuBar(MenuBar1(window));
}

void InstallMinimal(QMainWindow* window)
{
    window->setMenuBar(Minimal(window));
}

void InstallMinimal(QDialog* dialog)
{
    installOnDialog(dialog, Minimal(dialog));
}

void EnableMenuItems(QMenuBar* bar)
{
    if (!bar)
        return;
    // Commands are asked about the bar's own top-level window, which for a dialog's bar is the
    // dialog.
    QWidget* window = bar->window();
    for (QAction* action : bar->actions()) {
        // build adds only menus to a bar, so each action here is visited through its menu.
        if (action->menu())
            enableMenu(action->menu(), window);
    }
}

void UpdateMenuItems(QWidget* window)
{
    if (!window)
        return;
    // findChildren searches recursively, so bars of separate windows parented under this one are
    // skipped by comparing window().
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
            EnableMenuItems(bar);
}

QAction* Item(QMenuBar* bar, const QString& name)
{
    if (!bar)
        return nullptr;
    // The search is recursive over all actions, separators and submenu items included, and the
    // first action whose object name matches is returned.
    for (QAction* action : bar->findChildren<QAction*>()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace MenuBars
