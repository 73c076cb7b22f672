/*
 * Implements the App's menu handlers and enablers, which Commands finds by name: each _X_Action
 * runs a command and each _X_Enabled decides whether its item may be chosen. Handlers that need
 * the open data file do nothing when DataSource() returns none. Edit commands go by slot name to
 * m_EditCommands, which both runs them and says whether they are available. Most of the rest
 * forward to a Show or Print call of the App or of a subsystem's command file.
 */
#include "app/App.h"

#include "app/CommandDispatch.h"
#include "app/EditCommands.h"
#include "customers/CustomerCommands.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/InvoiceReportCommands.h"
#include "platform/Environment.h"
#include "settings/HelpCommands.h"

// The App's menu commands (see App.h): each is one call into the window
// registry or into the command file of its subsystem.

void App::_ReportsInvoiceCopies_Action()
{
    // DataSource() is null with no data file open, and the report then does nothing.
    if (ZRDataSource* data = DataSource())
        InvoiceReportCommands::PrintInvoiceCopies(*data);
}

void App::_ReportsCustomerOrderForms_Action()
{
    if (ZRDataSource* data = DataSource())
        CustomerCommands::PrintOrderForms(*data);
}

void App::_FileNewDataFile_Action()
{
    DataFileNew();
}

void App::_FileOpenDataFile_Action()
{
    DataFileSelect();
}

void App::_FileSaveCopy_Action()
{
    DataFileBackup();
}

void App::_FileRestoreBackup_Action()
{
    DataFileRestore();
}

// A server database has no file to copy or to put back; its own backups are
// the server's business.
bool App::_FileSaveCopy_Enabled()
{
    // Enabled when no data file is open, and for any source that is not a server.
    return !m_Data || m_Data->SourceType() != ZRDataSource::ServerSource;
}

bool App::_FileRestoreBackup_Enabled()
{
    // Restore follows the same rule as Save Copy, so the two items always enable together.
    return _FileSaveCopy_Enabled();
}

void App::_EditUndo_Action()
{
    m_EditCommands->Run("undo()");
}

bool App::_EditUndo_Enabled()
{
    // The second argument is true for the commands that change the text (undo, cut, paste) and
    // false for copy and select all.
    return m_EditCommands->Available("undo()", true);
}

void App::_EditCut_Action()
{
    m_EditCommands->Run("cut()");
}

bool App::_EditCut_Enabled()
{
    return m_EditCommands->Available("cut()", true);
}

void App::_EditCopy_Action()
{
    m_EditCommands->Run("copy()");
}

bool App::_EditCopy_Enabled()
{
    return m_EditCommands->Available("copy()", false);
}

void App::_EditPaste_Action()
{
    m_EditCommands->Run("paste()");
}

bool App::_EditPaste_Enabled()
{
    return m_EditCommands->Available("paste()", true);
}

void App::_EditSelectAll_Action()
{
    m_EditCommands->Run("selectAll()");
}

bool App::_EditSelectAll_Enabled()
{
    return m_EditCommands->Available("selectAll()", false);
}

void App::_EditPreferences_Action()
{
    Prefs().AdjustPrefs();
}

void App::_DataCampaignsList_Action()
{
    ShowCampaignList();
}

void App::_DataPostcodes_Action()
{
    ShowPostcodes();
}

void App::_DataInvoices_Action()
{
    ShowInvoices();
}

void App::_DataInvoicePayments_Action()
{
    ShowInvoicePayments(0);
}

void App::_DataLetterboxDrops_Action()
{
    ShowMaildrops();
}

void App::_ReportsMaildropWorksheet_Action()
{
    PrintMaildropWorksheet();
}

void App::_FileImportPostcodes_Action()
{
    ImportPostcodes();
}

void App::_DataProducts_Action()
{
    ShowProducts();
}

// Entry > Products List opens the same window as Data > Products.
void App::_EntryProductsList_Action()
{
    ShowProducts();
}

void App::_DataProductsEntry_Action()
{
    ProductEntry();
}

void App::_DataProductsEntryBulk_Action()
{
    ProductEntryBulk();
}

void App::_DataProductsEntrySpecials_Action()
{
    ProductEntrySpecials();
}

void App::_FileNewInvoice_Action()
{
    NewInvoice();
}

void App::_FileNewCustomer_Action()
{
    // The frontmost window is passed so the new customer's dialog has a parent widget.
    if (ZRDataSource* data = DataSource())
        CustomerCommands::NewCustomer(*data, Commands::Frontmost());
}

void App::_DataCustomers_Action()
{
    ShowCustomer();
}

void App::_ReportsCustomerAllList_Action()
{
    // The five customer list reports differ only in the wCustomersList::Kind passed, and they are
    // called without checking for an open data file.
    CustomerCommands::PrintCustomerList(wCustomersList::Kind::All);
}

void App::_ReportsCustomerActiveList_Action()
{
    CustomerCommands::PrintCustomerList(wCustomersList::Kind::Active);
}

void App::_ReportsCustomersOrdered_Action()
{
    CustomerCommands::PrintCustomerList(wCustomersList::Kind::Ordered);
}

void App::_ReportsCustomersNotOrdered_Action()
{
    CustomerCommands::PrintCustomerList(wCustomersList::Kind::NotOrdered);
}

void App::_ReportsCustomersNew_Action()
{
    CustomerCommands::PrintCustomerList(wCustomersList::Kind::New);
}

void App::_FileImportCampaigns_Action()
{
    ImportCampaigns();
}

void App::_FileExportCampaigns_Action()
{
    ExportCampaigns();
}

void App::_FileImportProducts_Action()
{
    ImportProducts();
}

void App::_FileExportProducts_Action()
{
    ExportProducts();
}

void App::_HelpAboutKOVOAccounts_Action()
{
    HelpCommands::ShowAbout(Commands::Frontmost());
}

void App::_HelpManual_Action()
{
    ShowManual();
}

void App::_HelpWebSupport_Action()
{
    // Both support items take their address from prefs() and hand it to the environment, with the
    // frontmost window as parent.
    Environment::current().openUrlOrShowAddress(Commands::Frontmost(), HelpCommands::SupportWebAddress(prefs()));
}

void App::_HelpEmailSupport_Action()
{
    Environment::current().openUrlOrShowAddress(Commands::Frontmost(), HelpCommands::SupportMailMessage(prefs()));
}

void App::_ReportsInvoicesDetail_Action()
{
    // These invoice reports take no data source and are called without checking for an open data
    // file.
    InvoiceReportCommands::PrintInvoiceDetail();
}

void App::_ReportsPackingSlips_Action()
{
    InvoiceReportCommands::PrintPackingSlips();
}

void App::_ReportsDeliveryList_Action()
{
    InvoiceReportCommands::PrintDeliveryList();
}

void App::_ReportsTallySheet_Action()
{
    InvoiceReportCommands::PrintTallySheet();
}

void App::_ReportsInvoicesSummary_Action()
{
    InvoiceReportCommands::PrintInvoiceSummary();
}

void App::_ReportsDashboard_Action()
{
    ShowDashboard();
}
