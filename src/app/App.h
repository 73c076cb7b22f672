#pragma once

#include "app/DocumentWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <memory>

class AutoBackup;
class EditCommands;
class ZRDataSource;
class kovoAccPrefs;
class wCampaignList;
class wCustomer;
class wDashboard;
class wInvoicePayment;
class wInvoices;
class wMailDropTracker;
class wManualViewer;
class wProductEntry;
class wProductEntryBulk;
class wProductEntrySpecials;
class wProducts;
class wPostcodeList;
class wSelectPostcode;

// The application object: owns the preferences and the one open data source
// for the whole run, opens, creates, upgrades and backs up the data file,
// holds the registry of main windows and answers the application's menu
// commands. It hands the data down: a window gets the ZRDataSource& of the
// open file from whoever opens it, or, when it stays open from one data file
// to the next, App::DataSource as a DataSourceAccess; the report windows
// read it through ReportWindow::DataSource. What a window asks of the App
// (another window, a refresh of the customer lists) is a signal the App
// connects, or one of the few calls of AppEvents.h; preferences through
// AppPrefs.h.
//
// Menu commands: an invokable method `_<item>_Action` of the App answers the
// menu item <item> when the frontmost window does not (see CommandDispatch.h);
// they are the slots under "Menu commands" below.
//
// Window registry: at most one window per slot. A slot is a QPointer member
// with an open and a close operation built on registeredWindow and
// closeRegisteredWindow; the window (a DocumentWindow) empties its slot
// through the close operation however it is closed. A new slot is three
// short methods:
//
//     QPointer<wProducts> m_Products;
//     void App::ShowProducts() { registeredWindow(m_Products, &App::CloseProducts)->bringToFront(); }
//     void App::CloseProducts() { closeRegisteredWindow(m_Products); }
//
// Documents handed over by the desktop (AppDocuments.cpp) are passed to the
// importer of their kind, an invokable App method taking the file's path: ImportCampaigns,
// ImportProducts or ImportPostcodes (declare it Q_INVOKABLE or as a slot).
// Until an importer exists, files of its kind are ignored like any file of
// an unknown kind.
class App : public QObject
{
    Q_OBJECT
public:
    // prefsFile: where the preferences live; empty for the user's standard
    // configuration folder.
    explicit App(const QString& prefsFile = QString(), QObject* parent = nullptr);
    ~App() override;

    static App* instance();

    // The preferences, created on first use.
    static kovoAccPrefs& Prefs();
    // The open data source. When none is open, opens the remembered data
    // file, or offers to create a new one; null when the user cancelled that.
    static ZRDataSource* DataSource();
    // The open data source or null, without trying to open one.
    ZRDataSource* openDataSource() const { return m_Data.get(); }

    // --- Start and quit

    // The start of the program: the file options when the Option key is held
    // (or asked for on the command line), the data file, the start window.
    void Open();
    // The end of the run: closes the data source and the main windows. Never
    // opens or creates a data file.
    void Close();
    // A file handed over by the desktop or given on the command line,
    // dispatched by its kind.
    void OpenDocument(const QString& file);
    // The last-resort handler: shows the error's message; the program carries
    // on. Always true (handled).
    static bool UnhandledException(const std::exception& error);
    static bool UnhandledException(const QString& message);

    // Opens the file encryption options at start, as the Option key does.
    void setFileOptionsAtStart(bool on) { m_FileOptionsAtStart = on; }
    // Shows the start wizard when a data file without any data is opened (on
    // by default). Programs and tests that fill new files themselves turn it off.
    void setStartWizardOnEmptyFile(bool on) { m_StartWizardOnEmptyFile = on; }
    // True when a failure asked the program to end (the data file could not
    // be created at all).
    bool quitRequested() const { return m_QuitRequested; }

    // --- The data file

    // Opens the given data file, or the remembered one when file is empty,
    // creating it with the full schema when it is new and upgrading an older
    // schema. True when the data file is open and ready.
    bool SetmDataFile(const QString& file = QString());
    void DataFileNew();
    void DataFileSelect();
    void DataFileBackup();
    // The chosen automatic backup takes the data file's place.
    void DataFileRestore();
    // Makes source, a server database already readied, the open data source
    // in place of the one open, as SetmDataFile does for a file. False (and
    // source dropped) when a window refused to close.
    bool SetServerSource(std::unique_ptr<ZRDataSource> source);
    // The windows that follow the data file show the newly opened one.
    void RefreshFromNewDataFile();
    // Closes every window that holds the data source (see
    // DocumentWindow::FollowsDataFile), then the source. False, and the
    // source still open, when a window refused to close.
    bool CloseDataSource();

    // --- Window registry

    // The campaign list, created hidden when missing; the caller shows it.
    wCampaignList* Campaign();
    void ShowCampaignList();
    void CloseCampaignList();
    wManualViewer* ShowManual();
    void CloseManual();
    // The postcode list, shown and brought up to date; null when no data
    // file is open.
    wPostcodeList* ShowPostcodes();
    void ClosePostcodes();
    // The postcode lookup window of the address forms, created hidden on
    // their data (the open data source).
    wSelectPostcode* SelectPostcode(ZRDataSource& data);
    void CloseSelectPostcode();
    // The product list, shown (it fills itself when first shown).
    wProducts* ShowProducts();
    void CloseProducts();
    // A new product entry form (single or bulk), shown; null when no data
    // file is open.
    wProductEntry* ProductEntry();
    wProductEntryBulk* ProductEntryBulk();
    // A new specials form, shown: empty, or on one special (none when the
    // special is not there, or no data file is open).
    wProductEntrySpecials* ProductEntrySpecials();
    wProductEntrySpecials* EditSpecial(qint64 id);
    // The customer window, shown, brought to the front and filled.
    wCustomer* ShowCustomer();
    void CloseCustomer();
    // The dashboard, shown and brought up to date.
    wDashboard* ShowDashboard();
    void CloseDashboard();
    // The invoice list, shown and brought up to date.
    wInvoices* ShowInvoices();
    void CloseInvoices();
    // The payments window listing the open invoices up to the campaign (0:
    // every campaign); null when no data file is open.
    wInvoicePayment* ShowInvoicePayments(qint32 campaign);
    void CloseInvoicePayments();
    // The letterbox-drop tracker, shown; null when no data file is open.
    wMailDropTracker* ShowMaildrops();
    void CloseMaildrops();
    // A new drop worksheet (after the user chose its areas) and a new drop
    // statistics window.
    void PrintMaildropWorksheet();
    void PrintMaildropStats();
    // Sent by every close operation after its window has closed.
    void CheckOpenWindows();

    // --- Customers

    // A new invoice: the editor, with the customer chooser at once.
    void NewInvoice();
    // Customers were added: the customer lists that are open refresh.
    void RefreshCustomerList();

    QPointer<wCampaignList> m_CampaignList;
    QPointer<wManualViewer> m_ManualWindow;
    QPointer<wPostcodeList> m_PostcodeList;
    QPointer<wCustomer> m_Customer;
    QPointer<wSelectPostcode> m_PostcodeSearch;
    QPointer<wProducts> m_Products;
    QPointer<wInvoices> m_Invoices;
    QPointer<wDashboard> m_Dashboard;
    QPointer<wInvoicePayment> m_InvoicePayments;
    QPointer<wMailDropTracker> m_MailboxDrops;

    // --- Importers of documents (see the class comment)

    // The postcode import of a file of the postal service; without a file
    // the user is asked for one.
    Q_INVOKABLE void ImportPostcodes(const QString& file = QString());
    // The campaign and brochure exchange files: the import of a file (asked
    // for when none is given) and the export window.
    Q_INVOKABLE void ImportCampaigns(const QString& file = QString());
    void ExportCampaigns();
    Q_INVOKABLE void ImportProducts(const QString& file = QString());
    void ExportProducts();

public slots:
    // --- Menu commands
    void _FileNewDataFile_Action();
    void _FileOpenDataFile_Action();
    void _FileSaveCopy_Action();
    bool _FileSaveCopy_Enabled();
    void _FileRestoreBackup_Action();
    bool _FileRestoreBackup_Enabled();
    void _FileQuit_Action();
    void _EditUndo_Action();
    bool _EditUndo_Enabled();
    void _EditCut_Action();
    bool _EditCut_Enabled();
    void _EditCopy_Action();
    bool _EditCopy_Enabled();
    void _EditPaste_Action();
    bool _EditPaste_Enabled();
    void _EditSelectAll_Action();
    bool _EditSelectAll_Enabled();
    void _EditPreferences_Action();
    void _DataCampaignsList_Action();
    void _DataPostcodes_Action();
    void _DataInvoices_Action();
    void _DataInvoicePayments_Action();
    void _DataLetterboxDrops_Action();
    void _ReportsMaildropWorksheet_Action();
    void _FileImportPostcodes_Action();
    void _DataProducts_Action();
    void _EntryProductsList_Action();
    void _DataProductsEntry_Action();
    void _DataProductsEntryBulk_Action();
    void _DataProductsEntrySpecials_Action();
    void _FileNewCustomer_Action();
    void _FileNewInvoice_Action();
    void _DataCustomers_Action();
    void _ReportsCustomerAllList_Action();
    void _ReportsCustomerActiveList_Action();
    void _ReportsCustomersOrdered_Action();
    void _ReportsCustomersNotOrdered_Action();
    void _ReportsCustomersNew_Action();
    void _FileImportCampaigns_Action();
    void _FileExportCampaigns_Action();
    void _FileImportProducts_Action();
    void _FileExportProducts_Action();
    void _HelpAboutKOVOAccounts_Action();
    void _HelpManual_Action();
    void _HelpWebSupport_Action();
    void _HelpEmailSupport_Action();
    void _ReportsInvoicesDetail_Action();
    void _ReportsPackingSlips_Action();
    void _ReportsDeliveryList_Action();
    void _ReportsTallySheet_Action();
    void _ReportsInvoicesSummary_Action();
    void _ReportsInvoiceCopies_Action();
    void _ReportsCustomerOrderForms_Action();
    void _ReportsDashboard_Action();

signals:
    // A registered window has closed (CheckOpenWindows).
    void openWindowsChanged();
    // Customers were added (RefreshCustomerList).
    void customerListChanged();
    // Products or campaigns were imported: the lists showing them refresh.
    void productsChanged();
    void campaignsChanged();
    // Another data file is open (its name is in the window titles).
    void dataFileChanged();

protected:
    // The window of the slot, made from arguments (such as the data source)
    // when missing.
    template <class W, class... Arguments>
    W* registeredWindow(QPointer<W>& slot, void (App::*closeOperation)(), Arguments&&... arguments)
    {
        if (!slot) {
            slot = new W(std::forward<Arguments>(arguments)...);
            connect(slot.data(), &DocumentWindow::closing, this, closeOperation);
        }
        return slot.data();
    }

    template <class W>
    void closeRegisteredWindow(QPointer<W>& slot)
    {
        if (!slot)
            return;
        QPointer<W> window = slot;
        slot.clear();
        if (window && !window->isClosing()) {
            window->close();
            if (window && !window->isClosing()) {
                slot = window; // it refused to close and stays registered
                return;
            }
        }
        CheckOpenWindows();
    }

private:
    kovoAccPrefs& prefs();
    // Closes the windows holding the data source; false when one refused.
    bool closeWindowsOnData();
    // Closes the data source (after its automatic backup), windows or not.
    void closeData();
    QString rememberedDataFilePath();
    // The remembered data file, or a new one when the user asks for it (with
    // m_OpeningDataFile set, so no other data-file choice starts meanwhile).
    void openRememberedOrNewDataFile();
    void OpenStartWindow();
    bool invokeImporter(const char* importer, const QString& file);
    // "First Steps", modal until it is closed.
    void ShowStartWizard();
    void requestQuit();

    QString m_PrefsFile;
    std::unique_ptr<kovoAccPrefs> m_Prefs;
    std::unique_ptr<ZRDataSource> m_Data;
    // Made at the start event: only the running program backs up by itself.
    std::unique_ptr<AutoBackup> m_AutoBackup;
    bool m_FileOptionsAtStart = false;
    bool m_StartWizardOnEmptyFile = true;
    bool m_QuitRequested = false;
    bool m_OpeningDataFile = false;
    // The data-file prompts were cancelled at start: the start window opens
    // without asking again.
    bool m_DeclinedAtStart = false;
    // The existing file that the last SetmDataFile could not open.
    QString m_UnopenableFile;
    // The file that the last SetmDataFile refused, having told the user why.
    QString m_RefusedFile;
    EditCommands* m_EditCommands;
};
