// The two menu bars, the enabling rules, command dispatch, the window
// registry and the windows' remembered positions.
#include "app/App.h"
#include "app/AppVersion.h"
#include "app/CommandDispatch.h"
#include "app/MenuBars.h"
#include "campaigns/wCampaignList.h"
#include "data/kovoAccPrefs.h"
#include "invoices/wInvoicePayment.h"
#include "invoices/wInvoices.h"
#include "invoices/wNewInvoice.h"
#include "postcodes/PostcodeCommands.h"
#include "postcodes/wPostcodeList.h"
#include "postcodes/wSelectPostcode.h"
#include "products/wProductEntry.h"
#include "products/wProductEntryBulk.h"
#include "products/wProducts.h"
#include "settings/wAboutBox.h"
#include "settings/wManualViewer.h"
#include "settings/wSettings.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A report-like window that answers Print and, unless told to pass it on,
// the manual command.
class ProbeWindow : public DocumentWindow
{
    Q_OBJECT
public:
    // DocumentWindow is given the class name, and the object name is set to match. The field with
    // text and the button give the edit commands a focus to follow.
    ProbeWindow() : DocumentWindow(QStringLiteral("wProbe"))
    {
        setObjectName(QStringLiteral("wProbe"));
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        field = new QLineEdit(QStringLiteral("Lipstick"), central);
        button = new QPushButton(QStringLiteral("Go"), central);
        layout->addWidget(field);
        layout->addWidget(button);
        setCentralWidget(central);
    }
    QLineEdit* field;
    QPushButton* button;
    // These counters let the tests see which handler a command reached.
    int manualCalls = 0;
    int printCalls = 0;
    bool passManualOn = false;

public slots:
    // Returning true ends the command here. Returning false passes it on to the App, as
    // frontmostWindowAnswersFirst shows.
    bool _HelpManual_Action()
    {
        ++manualCalls;
        return !passManualOn;
    }
    // A handler returning nothing still answers the command: Run reports true and the count goes
    // up.
    void _FilePrint_Action() { ++printCalls; }
};

// A product entry window: the Entry bar.
class EntryProbe : public DocumentWindow
{
    Q_OBJECT
public:
    // Bar::Entry gives this window the pEntryMenu bar, which entryBars checks.
    EntryProbe() : DocumentWindow(QStringLiteral("wEntryProbe"), Bar::Entry) {}
};

// An editor: the short bar, and no quitting while it is in front.
class EditorProbe : public DocumentWindow
{
    Q_OBJECT
public:
    // Bar::Minimal gives this window the short bar, whose object name is Minimal.
    EditorProbe() : DocumentWindow(QStringLiteral("wEditorProbe"), Bar::Minimal) {}

public slots:
    // Returning false turns Quit off while the editor is in front, and makes Run refuse the
    // command.
    bool _FileQuit_Enabled() { return false; }
};

// Object names of every action in the menu, in order, with separators and untitled entries
// included, so whole layouts can be compared.
QStringList itemNames(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        names << action->objectName();
    return names;
}

// The top-level menu of the bar whose QMenu object name matches, or null. Only the bar's own
// actions are looked at, not submenus.
QMenu* menuNamed(QMenuBar* bar, const QString& name)
{
    for (QAction* action : bar->actions())
        if (action->menu() && action->menu()->objectName() == name)
            return action->menu();
    return nullptr;
}

// The first menu bar among the window's children.
QMenuBar* barOf(QWidget* window)
{
    return window->findChild<QMenuBar*>();
}

// Delivers pending deferred deletes, so closed windows are really gone and QPointers to them
// become null.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts visible top-level widgets of this class or a subclass, since inherits() follows the
// meta-object chain.
int visibleWindows(const char* className)
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits(className))
            ++count;
    return count;
}

} // namespace

// One App serves the whole run. Windows it keeps in its slots carry over between tests unless they
// are closed; only the scripted environment is fresh for each test.
class MenuTest : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    std::unique_ptr<App> m_App;
    std::unique_ptr<ScriptedEnvironment> m_Env;

private slots:
    void initTestCase()
    {
        // The App is built once, on a data file in the test home.
        m_App = makeTestApp(m_Home, QStringLiteral("menus.kdf"));
    }

    void init()
    {
        m_Env = std::make_unique<ScriptedEnvironment>();
    }

    void cleanup()
    {
        QApplication::closeAllWindows();
        processDeletes();
        // A test fails in cleanup if any dialog or prompt went unscripted.
        QCOMPARE(m_Env->unexpected, QStringList());
        m_Env.reset();
    }

    void fullBarLayout_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        // Each row lists every action's object name in order, the untitled and separator entries
        // included. A moved, dropped or added item changes the list.
        QTest::newRow("File") << "FileMenu" << "&File"
                              << QStringList{"FileNewDataFile", "FileOpenDataFile", "FileOpenServer", "FileSaveCopy",
                                             "FileRestoreBackup", "FileCopyToServer", "FileCopyToDataFile",
                                             "FileSetPassword", "FileChangePassword", "FileRemovePassword", "FileSep1",
                                             "FileClose", "UntitledSeparator3", "FileNewInvoice",
                                             "FileNewCustomer", "UntitledSeparator6", "FileImport",
                                             "FileExport", "UntitledSeparator5", "FilePageSetup", "FilePrint",
                                             "UntitledSeparator4", "FileQuit"};
        QTest::newRow("Edit") << "EditMenu" << "&Edit"
                              << QStringList{"EditUndo", "UntitledMenu1", "EditCut", "EditCopy", "EditPaste",
                                             "UntitledMenu0", "EditSelectAll", "UntitledSeparator",
                                             "EditPreferences", "EditSep2", "EditSelectProduct"};
        QTest::newRow("Data") << "DataMenu" << "&Data"
                              << QStringList{"DataCampaignsList", "DataLetterboxDrops", "DataCustomers",
                                             "UntitledSeparator7", "DataInvoices", "DataInvoicePayments",
                                             "UntitledSeparator8", "DataProducts", "DataProductsEntry",
                                             "DataProductsEntryBulk", "DataProductsEntrySpecials",
                                             "UntitledSeparator9", "DataPostcodes"};
        QTest::newRow("Reports") << "ReportsMenu" << "&Reports"
                                 << QStringList{"ReportsMaildropWorksheet", "ReportsMaildropStats",
                                                "UntitledSeparator0", "ReportsCustomerAllList",
                                                "ReportsCustomerActiveList", "ReportsCustomersOrdered",
                                                "ReportsCustomersNotOrdered", "ReportsCustomersNew",
                                                "ReportsCustomerOrderForms", "UntitledSeparator1",
                                                "ReportsInvoiceCopies", "ReportsInvoicesDetail",
                                                "ReportsInvoicesSummary", "UntitledSeparator10",
                                                "ReportsPackingSlips", "ReportsDeliveryList",
                                                "UntitledSeparator2", "ReportsTallySheet",
                                                "UntitledSeparator11", "ReportsDashboard"};
        QTest::newRow("Help") << "HelpMenu" << "&Help"
                              << QStringList{"HelpAboutKOVOAccounts", "HelpManual", "HelpWebSupport",
                                             "HelpEmailSupport"};
        // Import and Export are submenus of File, found by QMenu object names that share the item
        // names.
        QTest::newRow("Import") << "FileImport" << "Import"
                                << QStringList{"FileImportCampaigns", "FileImportProducts",
                                               "FileImportHelperData", "FileImportPostcodes"};
        QTest::newRow("Export") << "FileExport" << "Export"
                                << QStringList{"FileExportCampaigns", "FileExportProducts", "FileExportReport"};
    }

    void fullBarLayout()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        // The campaign list carries the full bar, named MenuBar1.
        wCampaignList* window = m_App->Campaign();
        QMenuBar* bar = barOf(window);
        QCOMPARE(bar->objectName(), QStringLiteral("MenuBar1"));
        QStringList menus;
        for (QAction* action : bar->actions())
            menus << action->objectName();
        // The top-level order is checked on every row.
        QCOMPARE(menus, (QStringList{"FileMenu", "EditMenu", "DataMenu", "ReportsMenu", "HelpMenu"}));
        // findChild searches recursively, so the Import and Export submenus are found too.
        QMenu* found = bar->findChild<QMenu*>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), title);
        QCOMPARE(itemNames(found), items);
    }

    void captionsAndShortcuts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        // Captions are compared exactly, mnemonics and ellipsis included, whether three dots or
        // the single … character. An empty QKeySequence means the item has no shortcut.
        QTest::newRow("New Data File") << "FileNewDataFile" << "New Data File" << QKeySequence();
        QTest::newRow("Save Backup") << "FileSaveCopy" << "Save Backup" << QKeySequence();
        QTest::newRow("Restore from Backup") << "FileRestoreBackup" << "Restore from Backup…" << QKeySequence();
        QTest::newRow("Open Server Database") << "FileOpenServer" << "Open Server Database…" << QKeySequence();
        QTest::newRow("Copy Data File to Server") << "FileCopyToServer" << "Copy Data File to Server…"
                                                  << QKeySequence();
        QTest::newRow("Copy Server Database to Data File")
            << "FileCopyToDataFile" << "Copy Server Database to Data File…" << QKeySequence();
        QTest::newRow("Set Password") << "FileSetPassword" << "Set Password…" << QKeySequence();
        QTest::newRow("Change Password") << "FileChangePassword" << "Change Password…" << QKeySequence();
        QTest::newRow("Remove Password") << "FileRemovePassword" << "Remove Password…" << QKeySequence();
        QTest::newRow("Close") << "FileClose" << "&Close" << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("New Invoice") << "FileNewInvoice" << "New Invoice" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("Print") << "FilePrint" << "Print" << QKeySequence(Qt::CTRL | Qt::Key_P);
        QTest::newRow("Page Setup") << "FilePageSetup" << "Page Setup" << QKeySequence();
        QTest::newRow("Quit") << "FileQuit" << "Quit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
        QTest::newRow("Undo") << "EditUndo" << "&Undo" << QKeySequence(Qt::CTRL | Qt::Key_Z);
        QTest::newRow("Cut") << "EditCut" << "Cu&t" << QKeySequence(Qt::CTRL | Qt::Key_X);
        QTest::newRow("Copy") << "EditCopy" << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_C);
        QTest::newRow("Paste") << "EditPaste" << "&Paste" << QKeySequence(Qt::CTRL | Qt::Key_V);
        QTest::newRow("Select All") << "EditSelectAll" << "Select &All" << QKeySequence(Qt::CTRL | Qt::Key_A);
        QTest::newRow("Preferences") << "EditPreferences" << "Preferences..." << QKeySequence();
        QTest::newRow("Select Product") << "EditSelectProduct" << "Select Product" << QKeySequence(Qt::Key_F5);
        QTest::newRow("Campaigns List") << "DataCampaignsList" << "Campaigns List" << QKeySequence();
        QTest::newRow("Product List") << "DataProducts" << "Product List" << QKeySequence();
        QTest::newRow("Invoice Printing") << "ReportsInvoiceCopies" << "Invoice Printing" << QKeySequence();
        QTest::newRow("About") << "HelpAboutKOVOAccounts" << "About KOVO Accounts..." << QKeySequence();
        QTest::newRow("Manual") << "HelpManual" << "Open Manual" << QKeySequence();
        QTest::newRow("eMail") << "HelpEmailSupport" << "eMail Support" << QKeySequence();
    }

    void captionsAndShortcuts()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        // The action is looked up by object name anywhere in the bar, submenus included.
        QAction* action = MenuBars::Item(barOf(m_App->Campaign()), item);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
    }

    void minimalBar()
    {
        EditorProbe editor;
        QMenuBar* bar = barOf(&editor);
        QCOMPARE(bar->objectName(), QStringLiteral("Minimal"));
        // The short bar has File, Edit and Help only. Its File menu holds just Close and Quit.
        QCOMPARE(itemNames(menuNamed(bar, "FileMenu")), (QStringList{"FileClose", "FileQuit"}));
        // Compared with the full bar, Edit lacks Preferences and the separator before it, but
        // keeps Select Product.
        QCOMPARE(itemNames(menuNamed(bar, "EditMenu")),
                 (QStringList{"EditUndo", "UntitledMenu1", "EditCut", "EditCopy", "EditPaste", "UntitledMenu0",
                              "EditSelectAll", "EditSep2", "EditSelectProduct"}));
        QCOMPARE(itemNames(menuNamed(bar, "HelpMenu")),
                 (QStringList{"HelpAboutKOVOAccounts", "HelpManual", "HelpWebSupport", "HelpEmailSupport"}));
        // Three top-level menus, so no Data or Reports menu.
        QCOMPARE(bar->actions().size(), 3);
        QCOMPARE(MenuBars::Item(bar, "FileQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    void entryBars_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QStringList>("entryItems");
        QTest::newRow("pEntryMenu") << "pEntryMenu"
                                    << QStringList{"EntryKovo", "EntryWellBeing", "EntryClearance", "EntryRepDeals",
                                                   "EntrySep1", "EntryDuplicateWB", "EntryDuplicateCL", "EntryBulk",
                                                   "DataProductsEntrySpecials", "EntrySep2", "EntrySimilarAgain",
                                                   "EntrySameDescription", "EntrySameShade", "EntrySep3",
                                                   "EntryNextPage", "EntrySep4", "EntryFindProduct",
                                                   "EntryProductsList"};
        QTest::newRow("pSelectProdMenu") << "pSelectProdMenu"
                                         << QStringList{"EntryKovo", "EntryWellBeing", "EntryClearance",
                                                        "EntryRepDeals", "EntrySep1", "EntryClearSearch", "EntrySep2",
                                                        "EntryNextPage", "EntrySep3", "EntryAddProduct"};
    }

    void entryBars()
    {
        QFETCH(QString, bar);
        QFETCH(QStringList, entryItems);
        EntryProbe window;
        // The window's own bar is pEntryMenu. pSelectProdMenu is built separately by
        // MenuBars::SelectProdMenu for the same window.
        QMenuBar* menus = bar == "pEntryMenu" ? barOf(&window) : MenuBars::SelectProdMenu(&window);
        QCOMPARE(menus->objectName(), bar);
        QStringList names;
        for (QAction* action : menus->actions())
            names << action->objectName();
        // Both Entry bars share File, Edit and Help, with an Edit menu that ends at Select All.
        QCOMPARE(names, (QStringList{"FileMenu", "EditMenu", "EntryMenu", "HelpMenu"}));
        QCOMPARE(itemNames(menuNamed(menus, "FileMenu")), (QStringList{"FileClose", "FileQuit"}));
        QCOMPARE(itemNames(menuNamed(menus, "EditMenu")),
                 (QStringList{"EditUndo", "UntitledMenu1", "EditCut", "EditCopy", "EditPaste", "UntitledMenu0",
                              "EditSelectAll"}));
        QCOMPARE(itemNames(menuNamed(menus, "EntryMenu")), entryItems);
        QCOMPARE(MenuBars::Item(menus, "EntryRepDeals")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Semicolon));
        // On these bars Ctrl+N is Next Page; on the full bar it is New Invoice.
        QCOMPARE(MenuBars::Item(menus, "EntryNextPage")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        if (bar == "pEntryMenu") {
            // The specials entry is offered here (the full bar hides it).
            QAction* specials = MenuBars::Item(menus, "DataProductsEntrySpecials");
            QCOMPARE(specials->text(), QStringLiteral("Specials Entry"));
            QCOMPARE(specials->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
            QVERIFY(specials->isVisible());
            QVERIFY(MenuBars::Item(menus, "EntrySimilarAgain")->isCheckable());
            QCOMPARE(MenuBars::Item(menus, "EntryProductsList")->shortcut(), QKeySequence(Qt::Key_F5));
        } else {
            // Here F5 is Clear Search and F4 Add Product, whereas pEntryMenu gives F5 to Products
            // List.
            QCOMPARE(MenuBars::Item(menus, "EntryClearSearch")->shortcut(), QKeySequence(Qt::Key_F5));
            QCOMPARE(MenuBars::Item(menus, "EntryAddProduct")->shortcut(), QKeySequence(Qt::Key_F4));
        }
    }

    void hiddenItemsStayHidden()
    {
        ProbeWindow probe;
        EditorProbe editor;
        // EnableMenuItems must not reveal these four: each is checked hidden and disabled on the
        // full, probe and short bars.
        for (QMenuBar* bar : {barOf(m_App->Campaign()), barOf(&probe), barOf(&editor)}) {
            MenuBars::EnableMenuItems(bar);
            for (const char* name : {"EditSep2", "DataProductsEntrySpecials", "ReportsMaildropStats",
                                     "FileImportHelperData"}) {
                QAction* action = MenuBars::Item(bar, QString::fromLatin1(name));
                if (!action)
                    continue; // the short bar has only EditSep2
                QVERIFY2(!action->isVisible(), name);
                QVERIFY2(!action->isEnabled(), name);
            }
        }
        // The short bar really has EditSep2, so the loop checked at least that item there.
        QVERIFY(MenuBars::Item(barOf(&editor), "EditSep2"));
    }

    void itemsEnabledWhereAHandlerExists_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("enabled");
        // Each of these has a handler reachable from the campaign list.
        for (const char* name : {"FileNewDataFile", "FileOpenDataFile", "FileSaveCopy", "FileRestoreBackup", "FileClose",
                                 "FileQuit", "FileImport", "FileImportPostcodes", "DataCampaignsList",
                                 "DataPostcodes", "HelpAboutKOVOAccounts", "HelpManual", "HelpWebSupport",
                                 "HelpEmailSupport", "DataProducts", "DataProductsEntry",
                                 "DataProductsEntryBulk", "DataCustomers", "FileNewCustomer",
                                 "DataInvoicePayments", "DataInvoices", "ReportsDeliveryList",
                                 "ReportsInvoicesDetail", "ReportsInvoicesSummary", "ReportsPackingSlips",
                                 "ReportsTallySheet", "ReportsCustomerOrderForms", "ReportsInvoiceCopies",
                                 "EditPreferences", "FileExport", "FileExportCampaigns",
                                 "FileExportProducts", "FileImportCampaigns", "FileImportProducts",
                                 "DataLetterboxDrops", "ReportsMaildropWorksheet", "ReportsCustomerAllList",
                                 "ReportsCustomerActiveList", "ReportsCustomersOrdered",
                                 "ReportsCustomersNotOrdered", "ReportsCustomersNew", "FileNewInvoice",
                                 "ReportsDashboard"})
            QTest::newRow(name) << name << true;
        // Their windows are not part of the program yet.
        for (const char* name :
             {"FileExportReport", "FilePageSetup", "FilePrint", "EditSelectProduct"})
            QTest::newRow(name) << name << false;
        // A file without a passphrase can get one; there is none to change or remove.
        QTest::newRow("FileSetPassword") << "FileSetPassword" << true;
        QTest::newRow("FileChangePassword") << "FileChangePassword" << false;
        QTest::newRow("FileRemovePassword") << "FileRemovePassword" << false;
        // A data file is open: it can go to a server; there is no server database to copy.
        QTest::newRow("FileOpenServer") << "FileOpenServer" << true;
        QTest::newRow("FileCopyToServer") << "FileCopyToServer" << true;
        QTest::newRow("FileCopyToDataFile") << "FileCopyToDataFile" << false;
    }

    // The state comes from EnableMenuItems on the campaign list's bar.
    void itemsEnabledWhereAHandlerExists()
    {
        QFETCH(QString, item);
        QFETCH(bool, enabled);
        QMenuBar* bar = barOf(m_App->Campaign());
        MenuBars::EnableMenuItems(bar);
        QCOMPARE(MenuBars::Item(bar, item)->isEnabled(), enabled);
        // For a disabled item, Run must refuse the command as well, so menu state and dispatch
        // agree.
        if (!enabled)
            QVERIFY(!Commands::Run(m_App->Campaign(), item));
    }

    void frontmostWindowAnswersFirst()
    {
        ProbeWindow probe;
        probe.show();
        QMenuBar* bar = barOf(&probe);
        MenuBars::EnableMenuItems(bar);
        // The probe's Print slot turns Print on, although the campaign list leaves it off.
        QVERIFY(MenuBars::Item(bar, "FilePrint")->isEnabled());

        // Triggered from the probe's bar, HelpManual stops at the probe, so no manual window
        // opens.
        MenuBars::Item(bar, "HelpManual")->trigger();
        QCOMPARE(probe.manualCalls, 1);
        QVERIFY(!m_App->m_ManualWindow);

        // A handler that passes the command on leaves it to the App.
        probe.passManualOn = true;
        QVERIFY(Commands::Run(&probe, "HelpManual"));
        QCOMPARE(probe.manualCalls, 2);
        QVERIFY(m_App->m_ManualWindow);

        // Names compare ignoring case; Print reaches the window's handler.
        QVERIFY(Commands::Run(&probe, "fileprint"));
        QCOMPARE(probe.printCalls, 1);
        // Without a window the App answers what it can.
        QVERIFY(Commands::Run(nullptr, "DataCampaignsList"));
        QVERIFY(m_App->m_CampaignList && m_App->m_CampaignList->isVisible());
        // The App does not answer Print itself, so without a window Run reports false.
        QVERIFY(!Commands::Run(nullptr, "FilePrint"));
    }

    void quitDisabledUnderAnEditor()
    {
        EditorProbe editor;
        editor.show();
        MenuBars::EnableMenuItems(barOf(&editor));
        // Quit is off through the editor's enabling slot, while Close stays on.
        QVERIFY(!MenuBars::Item(barOf(&editor), "FileQuit")->isEnabled());
        QVERIFY(MenuBars::Item(barOf(&editor), "FileClose")->isEnabled());
        QVERIFY(!Commands::Run(&editor, "FileQuit"));

        wCampaignList* list = m_App->Campaign();
        MenuBars::EnableMenuItems(barOf(list));
        // The campaign list has no such slot and leaves Quit on.
        QVERIFY(MenuBars::Item(barOf(list), "FileQuit")->isEnabled());
    }

    void quitDisabledUnderTheExchangeWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("campaigns") << "FileExportCampaigns" << "wCampaignExchange";
        QTest::newRow("products") << "FileExportProducts" << "wProductExchange";
    }

    void quitDisabledUnderTheExchangeWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        // The export commands open their window without any window in front.
        QVERIFY(Commands::Run(nullptr, command));
        QWidget* exchange = nullptr;
        // Found by object name; the last visible match wins.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->objectName() == window)
                exchange = widget;
        QVERIFY(exchange);
        QMenuBar* bar = barOf(exchange);
        QCOMPARE(bar->objectName(), QStringLiteral("Minimal"));
        MenuBars::EnableMenuItems(bar);
        // Both exchange windows carry the short bar and refuse Quit, while Close hides them.
        QVERIFY(!MenuBars::Item(bar, "FileQuit")->isEnabled());
        QVERIFY(!Commands::Run(exchange, "FileQuit"));
        QVERIFY(Commands::Run(exchange, "FileClose"));
        QVERIFY(!exchange->isVisible());
    }

    void editItemsFollowTheFocus()
    {
        ProbeWindow probe;
        probe.show();
        probe.activateWindow();
        // The window must be active for the focus to land on the field.
        QVERIFY(QTest::qWaitForWindowActive(&probe));
        probe.field->setFocus();
        QCOMPARE(probe.focusWidget(), probe.field);
        // With the filled line edit focused, all five edit items are on.
        for (const char* item : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditSelectAll"})
            QVERIFY2(Commands::IsEnabled(&probe, item), item);

        // Select All, Cut and Undo act on the focused field: the whole text is selected, cut to
        // empty, then brought back.
        QVERIFY(Commands::Run(&probe, "EditSelectAll"));
        QCOMPARE(probe.field->selectedText(), QStringLiteral("Lipstick"));
        QVERIFY(Commands::Run(&probe, "EditCut"));
        QCOMPARE(probe.field->text(), QString());
        QVERIFY(Commands::Run(&probe, "EditUndo"));
        QCOMPARE(probe.field->text(), QStringLiteral("Lipstick"));

        // A read-only field keeps Copy but loses Cut and Paste.
        probe.field->setReadOnly(true);
        QVERIFY(Commands::IsEnabled(&probe, "EditCopy"));
        QVERIFY(!Commands::IsEnabled(&probe, "EditCut"));
        QVERIFY(!Commands::IsEnabled(&probe, "EditPaste"));

        // A button has nothing to edit, so even Copy and Select All go off.
        probe.button->setFocus();
        QVERIFY(!Commands::IsEnabled(&probe, "EditCopy"));
        QVERIFY(!Commands::IsEnabled(&probe, "EditSelectAll"));
    }

    void editMenuOpenedFromTheKeyboard()
    {
        // Alt+E gives the menu bar the focus; the items still follow the
        // field that had it.
        ProbeWindow probe;
        probe.show();
        probe.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&probe));
        probe.field->setFocus();
        QMenuBar* bar = barOf(&probe);
        // The menu bar now holds the focus, as after Alt+E.
        bar->setFocus(Qt::MenuBarFocusReason);
        QCOMPARE(probe.focusWidget(), bar);
        // Enabling is worked out while the bar has the focus, the order in which a menu opens from
        // the keyboard.
        MenuBars::EnableMenuItems(bar);
        for (const char* item : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditSelectAll"})
            QVERIFY2(MenuBars::Item(bar, QString::fromLatin1(item))->isEnabled(), item);
        QVERIFY(Commands::Run(&probe, "EditSelectAll"));
        QCOMPARE(probe.field->selectedText(), QStringLiteral("Lipstick"));

        // From a button, as with the mouse: nothing to edit.
        probe.button->setFocus();
        bar->setFocus(Qt::MenuBarFocusReason);
        MenuBars::EnableMenuItems(bar);
        QVERIFY(!MenuBars::Item(bar, QStringLiteral("EditCopy"))->isEnabled());
    }

    void registryKeepsOneWindowPerSlot()
    {
        // Counts emissions of openWindowsChanged. The four closes below bring it to four, and
        // showing a window is not counted.
        QSignalSpy closed(m_App.get(), &App::openWindowsChanged);
        // Campaign() creates the list hidden and returns the same object on later calls.
        wCampaignList* hidden = m_App->Campaign();
        QVERIFY(!hidden->isVisible());
        QCOMPARE(m_App->Campaign(), hidden);

        // DataCampaignsList shows that same window, and a second run does not make another.
        QVERIFY(Commands::Run(nullptr, "DataCampaignsList"));
        QVERIFY(Commands::Run(nullptr, "DataCampaignsList"));
        QCOMPARE(m_App->m_CampaignList.data(), hidden);
        QCOMPARE(visibleWindows("wCampaignList"), 1);

        // Closed with its close box: the slot empties, a new window follows.
        QPointer<wCampaignList> first = hidden;
        // close() empties the slot at once. The object itself lives until deferred deletes are
        // delivered.
        first->close();
        QVERIFY(!m_App->m_CampaignList);
        QCOMPARE(closed.count(), 1);
        processDeletes();
        QVERIFY(!first);
        QVERIFY(Commands::Run(nullptr, "DataCampaignsList"));
        QVERIFY(m_App->m_CampaignList);

        // Closed with the File menu's command, and with its Close button.
        QVERIFY(Commands::Run(m_App->m_CampaignList, "FileClose"));
        QVERIFY(!m_App->m_CampaignList);
        // ShowCampaignList fills the empty slot with a new window.
        m_App->ShowCampaignList();
        QTest::mouseClick(m_App->m_CampaignList->findChild<QPushButton*>("bClose"), Qt::LeftButton);
        QVERIFY(!m_App->m_CampaignList);
        QCOMPARE(closed.count(), 3);

        // The close operation closes the window in the slot.
        m_App->ShowCampaignList();
        QPointer<wCampaignList> shown = m_App->m_CampaignList;
        // Deferred deletes have not been delivered, so the QPointer still holds the window and it
        // can be checked hidden.
        m_App->CloseCampaignList();
        QVERIFY(!m_App->m_CampaignList);
        QVERIFY(!shown->isVisible());
        QCOMPARE(closed.count(), 4);
    }

    void manualViewerIsOneWindow()
    {
        // HelpManual run twice keeps one viewer in m_ManualWindow. FileClose from the viewer
        // empties the slot.
        QVERIFY(Commands::Run(nullptr, "HelpManual"));
        QPointer<wManualViewer> viewer = m_App->m_ManualWindow;
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(Commands::Run(nullptr, "HelpManual"));
        QCOMPARE(m_App->m_ManualWindow, viewer);
        QCOMPARE(visibleWindows("wManualViewer"), 1);
        QVERIFY(Commands::Run(viewer, "FileClose"));
        QVERIFY(!m_App->m_ManualWindow);
    }

    void postcodeWindowsInTheRegistry()
    {
        QSignalSpy closed(m_App.get(), &App::openWindowsChanged);
        QVERIFY(Commands::Run(nullptr, "DataPostcodes"));
        QPointer<wPostcodeList> list = m_App->m_PostcodeList;
        QVERIFY(list && list->isVisible());
        // A second run brings back the same list.
        QVERIFY(Commands::Run(nullptr, "DataPostcodes"));
        QCOMPARE(m_App->m_PostcodeList, list);
        QCOMPARE(visibleWindows("wPostcodeList"), 1);
        list->close();
        // Here the slot is checked only after deletes are delivered.
        processDeletes();
        QVERIFY(!m_App->m_PostcodeList);
        QCOMPARE(closed.count(), 1);

        // The address forms' lookup window is the registry's.
        wSelectPostcode* lookup = PostcodeCommands::LookupWindow(*m_App->openDataSource());
        QCOMPARE(m_App->m_PostcodeSearch.data(), lookup);
        QVERIFY(!lookup->isVisible());
        m_App->CloseSelectPostcode();
        QVERIFY(!m_App->m_PostcodeSearch);

        // The import asks for the postal service's file first.
        QVERIFY(Commands::Run(nullptr, "FileImportPostcodes"));
        // The file chooser is not scripted, so one unexpected openFileName call is logged. It is
        // cleared so that cleanup passes.
        QCOMPARE(m_Env->unexpected.size(), 1);
        QVERIFY(m_Env->unexpected.first().startsWith(QStringLiteral("openFileName")));
        m_Env->unexpected.clear();
    }

    void productWindows()
    {
        // One product list, from the Data menu and from the Entry bar.
        QVERIFY(Commands::Run(nullptr, "DataProducts"));
        QPointer<wProducts> list = m_App->m_Products;
        QVERIFY(list && list->isVisible());
        // EntryProductsList run without a window reaches the same list.
        QVERIFY(Commands::Run(nullptr, "EntryProductsList"));
        QCOMPARE(m_App->m_Products, list);
        QCOMPARE(visibleWindows("wProducts"), 1);
        // The list answers FileExportReport, which the campaign list's bar leaves off.
        QVERIFY(Commands::IsEnabled(list, "FileExportReport"));
        QVERIFY(Commands::Run(list, "FileClose"));
        QVERIFY(!m_App->m_Products);

        // A new entry form each time, with the Entry bar.
        QVERIFY(Commands::Run(nullptr, "DataProductsEntry"));
        QVERIFY(Commands::Run(nullptr, "DataProductsEntry"));
        QCOMPARE(visibleWindows("wProductEntry"), 2);
        QVERIFY(Commands::Run(nullptr, "DataProductsEntryBulk"));
        QCOMPARE(visibleWindows("wProductEntryBulk"), 1);
    }

    void entryBarEnabling()
    {
        wProductEntry* entry = m_App->ProductEntry();
        QMenuBar* bar = barOf(entry);
        // The entry form carries the pEntryMenu bar.
        QCOMPARE(bar->objectName(), QStringLiteral("pEntryMenu"));
        MenuBars::EnableMenuItems(bar);
        for (const char* name : {"EntryKovo", "EntryWellBeing", "EntryClearance", "EntryRepDeals", "EntryBulk",
                                 "EntrySimilarAgain", "EntryNextPage", "EntryFindProduct", "EntryProductsList",
                                 "DataProductsEntrySpecials", "FileClose", "FileQuit"})
            QVERIFY2(MenuBars::Item(bar, name)->isEnabled(), name);
        // Nothing to copy without a calendar; the two "Same" items wait for
        // Similar Again.
        for (const char* name : {"EntryDuplicateWB", "EntryDuplicateCL", "EntrySameDescription", "EntrySameShade"})
            QVERIFY2(!MenuBars::Item(bar, name)->isEnabled(), name);
        QVERIFY(MenuBars::Item(bar, "DataProductsEntrySpecials")->isVisible());

        // Similar Again becomes checked. Same Description comes on, checked, while Same Shade
        // stays unchecked.
        QVERIFY(Commands::Run(entry, "EntrySimilarAgain"));
        MenuBars::EnableMenuItems(bar);
        QVERIFY(MenuBars::Item(bar, "EntrySimilarAgain")->isChecked());
        QVERIFY(MenuBars::Item(bar, "EntrySameDescription")->isEnabled());
        QVERIFY(MenuBars::Item(bar, "EntrySameDescription")->isChecked());
        QVERIFY(!MenuBars::Item(bar, "EntrySameShade")->isChecked());

        // The bulk form leaves Command-S and Command-E to its own keys.
        wProductEntryBulk* bulk = m_App->ProductEntryBulk();
        MenuBars::EnableMenuItems(barOf(bulk));
        for (const char* name : {"EntrySimilarAgain", "EntrySameShade", "EntryDuplicateWB", "EntryBulk"})
            QVERIFY2(!MenuBars::Item(barOf(bulk), name)->isEnabled(), name);
        QVERIFY(MenuBars::Item(barOf(bulk), "EntryNextPage")->isEnabled());

        // Specials Entry (Command-G) opens a new specials form, which has the
        // Entry bar too and no Quit; the Data menu keeps its item hidden.
        QVERIFY(Commands::Run(entry, "DataProductsEntrySpecials"));
        QCOMPARE(visibleWindows("wProductEntrySpecials"), 1);
        QWidget* specials = nullptr;
        // The specials form is found among the top-level widgets; only one is open, per the count
        // above.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->inherits("wProductEntrySpecials"))
                specials = widget;
        QMenuBar* specialsBar = barOf(specials);
        QCOMPARE(specialsBar->objectName(), QStringLiteral("pEntryMenu"));
        MenuBars::EnableMenuItems(specialsBar);
        QVERIFY(MenuBars::Item(specialsBar, "EntryKovo")->isEnabled());
        QVERIFY(MenuBars::Item(specialsBar, "EntryProductsList")->isEnabled());
        QVERIFY(!MenuBars::Item(specialsBar, "FileQuit")->isEnabled());
        QVERIFY(!MenuBars::Item(specialsBar, "EntryDuplicateWB")->isEnabled());
        // The full bar is enabled anew and still keeps its specials item hidden and off.
        QMenuBar* full = barOf(m_App->Campaign());
        MenuBars::EnableMenuItems(full);
        QVERIFY(!MenuBars::Item(full, "DataProductsEntrySpecials")->isVisible());
        QVERIFY(!MenuBars::Item(full, "DataProductsEntrySpecials")->isEnabled());
    }

    void invoiceEditorAnswersSelectProduct()
    {
        // An invoice editor built on the App's data source, never shown.
        wNewInvoice editor(*App::DataSource());
        QVERIFY(Commands::IsEnabled(&editor, "EditSelectProduct"));
        QVERIFY(!Commands::IsEnabled(&editor, "FileQuit"));
        QVERIFY(Commands::IsEnabled(&editor, "FileClose"));
        // The handler rejects only the product chooser and returns -1 for any other dialog.
        m_Env->modalHandlers << [](QDialog* dialog) {
            return dialog->inherits("wSelectProduct") ? int(QDialog::Rejected) : -1;
        };
        QVERIFY(Commands::Run(&editor, "EditSelectProduct"));
        // An empty queue afterwards shows the chooser was opened modally and the handler was used.
        QVERIFY(m_Env->modalHandlers.isEmpty());
    }

    void helpCommandsOpenTheDesktop()
    {
        QVERIFY(Commands::Run(nullptr, "HelpWebSupport"));
        QVERIFY(Commands::Run(nullptr, "HelpEmailSupport"));
        // Both commands go to the desktop and are recorded in openedUrls in call order. The first
        // is https, the second mailto.
        QCOMPARE(m_Env->openedUrls.size(), 2);
        const QUrl web(m_Env->openedUrls.at(0));
        QCOMPARE(web.scheme(), QStringLiteral("https"));
        const QUrl mail(m_Env->openedUrls.at(1));
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        // The mailto path holds an address, and its query carries the subject and body.
        QVERIFY(mail.path().contains(QLatin1Char('@')));
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Kovo Accounts Help"));
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), QStringLiteral("I need some help"));

        // Preferences override both targets. The later calls run mail first and then web, so index
        // 2 is the mail and index 3 the web link.
        App::Prefs().SetPref("SupportEMail", "help@rep-support.example");
        App::Prefs().SetPref("SupportWeb", "https://rep-support.example/kovo");
        QVERIFY(Commands::Run(nullptr, "HelpEmailSupport"));
        QVERIFY(Commands::Run(nullptr, "HelpWebSupport"));
        QCOMPARE(QUrl(m_Env->openedUrls.at(2)).path(), QStringLiteral("help@rep-support.example"));
        QCOMPARE(m_Env->openedUrls.at(3), QStringLiteral("https://rep-support.example/kovo"));
        // Removed again so that later tests see the defaults.
        App::Prefs().DelPref("SupportEMail");
        App::Prefs().DelPref("SupportWeb");
    }

    void aboutBoxFromTheHelpMenu()
    {
        QString version;
        QString title;
        bool shortBar = false;
        // The handler records the dialog's title, its version label and whether it carries the
        // short bar, then accepts.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            title = dialog->windowTitle();
            if (auto* about = qobject_cast<wAboutBox*>(dialog)) {
                version = about->findChild<QLabel*>("stVersion")->text();
                shortBar = about->findChild<QMenuBar*>("Minimal") != nullptr;
            }
            return int(QDialog::Accepted);
        };
        QVERIFY(Commands::Run(nullptr, "HelpAboutKOVOAccounts"));
        QCOMPARE(title, QStringLiteral("About Kovo Accounts"));
        QCOMPARE(version, AppVersion::CurrentLabel());
        QVERIFY(shortBar);
    }

    void preferencesFromTheEditMenu()
    {
        QString title;
        QString startWindow;
        bool shortBar = false;
        // The handler records the title and whether the short bar is present, then rejects the
        // dialog.
        m_Env->modalHandlers << [&](QDialog* dialog) {
            title = dialog->windowTitle();
            shortBar = dialog->findChild<QMenuBar*>("Minimal") != nullptr;
            // Filled before it is shown.
            if (auto* settings = qobject_cast<wSettings*>(dialog))
                startWindow = settings->mInitialWindow->currentText();
            return int(QDialog::Rejected);
        };
        QVERIFY(Commands::Run(m_App->Campaign(), "EditPreferences"));
        QCOMPARE(title, QStringLiteral("Preferences"));
        // With the test's preferences, the start-window choice reads Invoices.
        QCOMPARE(startWindow, QStringLiteral("Invoices"));
        QVERIFY(shortBar);
    }

    void windowPositionIsKept()
    {
        m_App->ShowCampaignList();
        wCampaignList* list = m_App->m_CampaignList;
        // The window is exposed before its geometry is set.
        QVERIFY(QTest::qWaitForWindowExposed(list));
        list->setGeometry(130, 140, 520, 430);
        // Closing stores the size under the class name as pww and pwh. Deferred deletes are
        // delivered before the keys are read.
        m_App->CloseCampaignList();
        processDeletes();
        QCOMPARE(App::Prefs().WinGetPref("wCampaignList", "pww"), QStringLiteral("520"));
        QCOMPARE(App::Prefs().WinGetPref("wCampaignList", "pwh"), QStringLiteral("430"));

        m_App->ShowCampaignList();
        QVERIFY(QTest::qWaitForWindowExposed(m_App->m_CampaignList));
        // Reopened, the window comes back at the same place and size.
        QCOMPARE(m_App->m_CampaignList->geometry(), QRect(130, 140, 520, 430));

        // A place on a screen that is gone brings the window back into sight.
        m_App->CloseCampaignList();
        processDeletes();
        // With pwl stored as 5000, the window must still open with its centre on a screen and its
        // size kept.
        App::Prefs().WinSetPref("wCampaignList", "pwl", "5000");
        m_App->ShowCampaignList();
        QVERIFY(QTest::qWaitForWindowExposed(m_App->m_CampaignList));
        QVERIFY(QGuiApplication::screenAt(m_App->m_CampaignList->geometry().center()));
        QCOMPARE(m_App->m_CampaignList->size(), QSize(520, 430));

        // The manual viewer keeps its place under its own key.
        m_App->ShowManual();
        m_App->m_ManualWindow->resize(610, 505);
        // The viewer stores its size under its own key without being closed. QTRY_COMPARE waits
        // until the resize has been handled.
        QTRY_COMPARE(App::Prefs().WinGetPref("wManV", "pww"), QStringLiteral("610"));
    }
};

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
