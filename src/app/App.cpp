#include "app/App.h"
#include "app/AppEvents.h"
#include "app/AppPrefs.h"

#include "app/CommandDispatch.h"
#include "app/DataFileCommands.h"
#include "app/DataFileTypes.h"
#include "app/EditCommands.h"
#include "app/ServerCommands.h"
#include "backups/AutoBackup.h"
#include "campaigns/wCampaignList.h"
#include "customers/wCustomer.h"
#include "invoices/wNewInvoice.h"
#include "dashboard/wDashboard.h"
#include "data/DataFile.h"
#include "data/DataFilePassphrase.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wInvoicePayment.h"
#include "invoices/wInvoices.h"
#include "invoices/wPartialDelivery.h"
#include "platform/Environment.h"
#include "platform/JobProgress.h"
#include "postcodes/PostcodeCommands.h"
#include "postcodes/wPostcodeList.h"
#include "drops/wMailDropStats.h"
#include "drops/wMailDropTracker.h"
#include "drops/wMailDropWorksheet.h"
#include "postcodes/wSelectPostcode.h"
#include "products/wProductEntry.h"
#include "products/wProductEntryBulk.h"
#include "products/wProductEntrySpecials.h"
#include "products/wProducts.h"
#include "reports/ReportWindow.h"
#include "settings/PasswordCommands.h"
#include "settings/wFileEncOptions.h"
#include "settings/wManualViewer.h"
#include "settings/wSettings.h"
#include "settings/wStartWizard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {
App* theApp = nullptr;

const QString kUnableToLocate =
    QStringLiteral("Unable to locate previous file please select the file to use.");
const QString kUnableToCreate = QStringLiteral("Unable to create datafile");
const QString kProblemCreating = QStringLiteral("There was a problem creating a new data file.");
const QString kProblemOpening = QStringLiteral("There was a problem opening the data file");
const QString kCannotCreateInFolder =
    QStringLiteral("The data file could not be created in the folder %1. Please choose where to keep it.");
const QString kDamagedDataFile =
    QStringLiteral("The data file %1 could not be opened: it is damaged, or it is encrypted with another "
                   "key or with a passphrase that was not given.");
const QString kPrefsSetAside =
    QStringLiteral("The preferences file could not be read. It was kept as %1, and the program "
                   "starts with the default settings.");
const QString kPrefsNotSaved = QStringLiteral("The preferences could not be saved.");
const QString kPreparingDataFile = QStringLiteral("Preparing the data file…");

void warn(QWidget* parent, const QString& text)
{
    Environment::current().showMessage(parent, text, Environment::MessageKind::Warning);
}

QWidget* dialogParent()
{
    return Commands::Frontmost();
}

// The windows the desktop shows (not menus, tool tips or hidden leftovers).
bool isOpenWindow(QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    return widget->isVisible() || qobject_cast<DocumentWindow*>(widget);
}
} // namespace

App::App(const QString& prefsFile, QObject* parent)
    : QObject(parent), m_PrefsFile(prefsFile), m_EditCommands(new EditCommands(this))
{
    theApp = this;
    new PasswordCommands([this] { return openDataSource(); }, this);
    new ServerCommands(this);
    // The generator runs the App under a plain QCoreApplication: qApp (a
    // QApplication cast) must not be used before the kind is known.
    QCoreApplication* application = QCoreApplication::instance();
    if (application)
        connect(application, &QCoreApplication::aboutToQuit, this, &App::Close);
    // The address forms find the lookup window in the registry.
    PostcodeCommands::SetLookupWindowSource([this](ZRDataSource& data) { return SelectPostcode(data); });
    // The product list opens the specials form on a special.
    wProducts::SetSpecialEditor([](qint64 id) {
        if (App* app = App::instance())
            app->EditSpecial(id);
    });
    kovoAccCommonSQL::SetPartialDeliveryWindow(&wPartialDelivery::Run);
    ReportWindow::SetDataSourceAccess(&App::DataSource);
    kovoAccPrefs::SetSettingsWindow([this] {
        ZRDataSource* data = DataSource();
        if (!data)
            return;
        wSettings settings(*data, prefs(), dialogParent());
        settings.PopulateCurrentSettings();
        Environment::current().runModal(&settings);
    });
}

App::~App()
{
    PostcodeCommands::SetLookupWindowSource(nullptr);
    kovoAccCommonSQL::SetPartialDeliveryWindow(nullptr);
    ReportWindow::SetDataSourceAccess(nullptr);
    kovoAccPrefs::SetSettingsWindow(nullptr);
    Close();
    if (theApp == this)
        theApp = nullptr;
}

App* App::instance()
{
    return theApp;
}

kovoAccPrefs& App::prefs()
{
    if (!m_Prefs) {
        m_Prefs = std::make_unique<kovoAccPrefs>(m_PrefsFile);
        const QString setAside = m_Prefs->TakeSetAsideFile();
        if (!setAside.isEmpty())
            warn(dialogParent(), kPrefsSetAside.arg(QDir::toNativeSeparators(setAside)));
        m_Prefs->SetWriteFailureHandler([](const QString& message) {
            warn(dialogParent(), kPrefsNotSaved + QLatin1Char(' ') + message);
        });
    }
    return *m_Prefs;
}

kovoAccPrefs& App::Prefs()
{
    Q_ASSERT(theApp);
    return theApp->prefs();
}

kovoAccPrefs& AppPrefs()
{
    return App::Prefs();
}

ZRDataSource* App::DataSource()
{
    if (!theApp)
        return nullptr;
    // While a data file is being chosen (its dialogs are up), nobody else
    // starts another choice; and a worker thread never puts up dialogs.
    if (!theApp->m_Data && !theApp->m_OpeningDataFile && !theApp->m_DeclinedAtStart
        && QThread::currentThread() == theApp->thread())
        theApp->openRememberedOrNewDataFile();
    return theApp->m_Data.get();
}

void App::openRememberedOrNewDataFile()
{
    QScopedValueRollback<bool> choosing(m_OpeningDataFile, true);
    m_UnopenableFile.clear();
    // A server that does not answer has been reported: the data file is offered.
    if (prefs().ServerIsRemembered() && ServerCommands::OpenRemembered(dialogParent()))
        return;
    if (SetmDataFile() || m_QuitRequested)
        return;
    // A file that is there but does not open is never offered to be created
    // over: say why, then offer a new file under another name.
    if (!m_UnopenableFile.isEmpty())
        warn(dialogParent(), kDamagedDataFile.arg(QDir::toNativeSeparators(m_UnopenableFile)));
    DataFileNew();
}

bool App::CloseDataSource()
{
    if (m_Data && !closeWindowsOnData())
        return false;
    closeData();
    return true;
}

void App::closeData()
{
    if (m_Data) {
        if (m_AutoBackup)
            m_AutoBackup->dataFileClosing(*m_Data, dialogParent());
        m_Data->Close();
        m_Data.reset();
    }
}

bool App::closeWindowsOnData()
{
    // The lookup window waits hidden between lookups.
    CloseSelectPostcode();
    QList<QPointer<QWidget>> toClose;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!isOpenWindow(widget))
            continue;
        auto* document = qobject_cast<DocumentWindow*>(widget);
        if (document && (document->isClosing() || document->FollowsDataFile()))
            continue;
        toClose << widget;
    }
    bool closed = true;
    for (const QPointer<QWidget>& widget : toClose) {
        if (widget && !widget->close())
            closed = false; // it refused (unsaved work the user kept)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return closed;
}

// --- Start and quit

void App::Open()
{
    if (m_FileOptionsAtStart || Environment::current().optionKeyDown()) {
        wFileEncOptions options;
        Environment::current().runModal(&options);
    }
    m_AutoBackup = std::make_unique<AutoBackup>(prefs(), [this] { return m_Data.get(); });
    ServerCommands::TakeStoredPassword(prefs());
    openRememberedOrNewDataFile();
    if (m_QuitRequested)
        return;
    // Cancelled at start, the data file stays closed while the start window
    // opens empty; a later action that needs the data asks again.
    m_DeclinedAtStart = !m_Data;
    OpenStartWindow();
    QTimer::singleShot(0, this, [this] { m_DeclinedAtStart = false; });
}

void App::OpenStartWindow()
{
    const QString choice =
        prefs().GetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow)).trimmed().toLower();
    if (choice == QLatin1String("customers"))
        ShowCustomer();
    else if (choice == QLatin1String("letterbox drops"))
        ShowMaildrops();
    else if (choice == QLatin1String("campaigns"))
        ShowCampaignList();
    else if (choice == QLatin1String("dashboard"))
        ShowDashboard();
    else // "invoices", and "products" or anything else as well
        ShowInvoices();
}

void App::Close()
{
    // The windows holding the data source go first; at the end of the run
    // the source closes even when one of them stays.
    closeWindowsOnData();
    closeData();
    // The main windows, each through its close operation.
    CloseCampaignList();
    CloseCustomer();
    ClosePostcodes();
    CloseSelectPostcode();
    CloseProducts();
    CloseInvoices();
    CloseInvoicePayments();
    CloseMaildrops();
}

bool App::UnhandledException(const std::exception& error)
{
    if (const auto* known = dynamic_cast<const KovoRuntimeError*>(&error))
        return UnhandledException(known->Message());
    return UnhandledException(QString::fromLocal8Bit(error.what()));
}

bool App::UnhandledException(const QString& message)
{
    warn(dialogParent(), message);
    return true;
}

void App::requestQuit()
{
    m_QuitRequested = true;
    QCoreApplication::exit(1);
}

// --- The data file

QString App::rememberedDataFilePath()
{
    QString path = prefs().GetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath));
    if (path.isEmpty()) {
        path = DataFileCommands::DefaultDataFilePath();
        prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), path);
    }
    return path;
}

bool App::SetmDataFile(const QString& file)
{
    QString path = file;
    if (path.isEmpty()) {
        const bool firstStart = prefs().GetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath)).isEmpty();
        path = rememberedDataFilePath();
        const QFileInfo remembered(path);
        // A folder that is gone (an unplugged drive, a renamed folder) cannot
        // be found again; a missing file in a folder that exists is simply
        // created anew below.
        if (!remembered.isAbsolute() || !remembered.absoluteDir().exists()) {
            if (firstStart) {
                // There was no previous file: the documents folder could not be made.
                warn(dialogParent(), kCannotCreateInFolder.arg(
                                         QDir::toNativeSeparators(remembered.absolutePath())));
                return false;
            }
            Environment::current().showMessage(dialogParent(), kUnableToLocate);
            DataFileSelect();
            return false;
        }
        DataFileTypes::Stamp(path, DataFileTypes::KovoAccountsDataFile());
    }
    path = QFileInfo(path).absoluteFilePath();

    m_RefusedFile.clear();
    if (!CloseDataSource()) {
        // A window kept its unsaved work open on the old file; the user has
        // just chosen that, so nothing more is said.
        m_RefusedFile = path;
        return false;
    }
    if (!DataFileCommands::ReportConversionLeftovers(dialogParent(), path))
        return false;
    if (const QString refusal = DataFile::Refusal(path); !refusal.isEmpty()) {
        m_RefusedFile = path;
        warn(dialogParent(), refusal);
        return false;
    }
    const bool existed = QFileInfo::exists(path);
    try {
        m_Data = DataFile::ConnectUnlocked(path, [path](int tryNumber) {
            return DataFileCommands::AskPassphrase(dialogParent(), path, tryNumber);
        });
    } catch (const ZRExceptionConnectionError&) {
        // Not a database, or not one that opens with the data-file key or a
        // passphrase given; the caller says so in its own words.
        m_Data.reset();
        if (existed)
            m_UnopenableFile = path;
        DataFileCommands::SettleUnfinishedCopy(dialogParent(), path, false);
        return false;
    } catch (const std::exception&) {
        m_Data.reset();
        warn(dialogParent(), kUnableToCreate);
        requestQuit();
        return false;
    }
    prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), path);
    // A file the user chose is opened at the next start, even after a server.
    if (!file.isEmpty())
        prefs().RememberSource(kovoAccPrefs::kSourceFile);

    // A summary table built here can take seconds: progress and Cancel,
    // gone again once the file is ready.
    const auto prepare = [this] {
        JobProgress progress(dialogParent(), QStringLiteral("wPrepareDataFile"), kPreparingDataFile);
        return DataFile::Prepare(*m_Data, [&progress] { return progress.Step(); });
    };
    // An empty file beside an unfinished copy: the data may be in the copy
    // alone, so no new file is made here that would later pass for intact.
    if (!DataFileCommands::SettleUnfinishedCopy(dialogParent(), path, DataFile::HasTables(*m_Data)) || !prepare()) {
        closeData();
        return false;
    }
    RefreshFromNewDataFile();
    emit dataFileChanged();
    if (m_StartWizardOnEmptyFile && !kovoAccCommonSQL::IsAnyDataAvailable(*m_Data))
        ShowStartWizard();
    return true;
}

void App::ShowStartWizard()
{
    wStartWizard wizard(*m_Data);
    connect(&wizard, &wStartWizard::campaignListRequested, this, &App::ShowCampaignList);
    connect(&wizard, &wStartWizard::productImportRequested, this, [this] { ImportProducts(); });
    connect(&wizard, &wStartWizard::customersRequested, this, &App::ShowCustomer);
    connect(&wizard, &wStartWizard::invoicesRequested, this, &App::ShowInvoices);
    wizard.Open();
    Environment::current().runModal(&wizard);
}

void App::DataFileNew()
{
    const QString chosen = DataFileCommands::ChooseNewDataFile(dialogParent());
    if (chosen.isEmpty() || !CloseDataSource())
        return;
    DataFileTypes::Stamp(chosen, DataFileTypes::KovoAccountsDataFile());
    if (!SetmDataFile(chosen) && m_RefusedFile.isEmpty())
        warn(dialogParent(), kProblemCreating);
}

void App::DataFileSelect()
{
    const QString chosen =
        Environment::current().openFileName(dialogParent(), QStringLiteral("Open Data File"));
    if (chosen.isEmpty() || !CloseDataSource())
        return;
    // Opening is never a way to create: a name that is not there is an error.
    const QFileInfo info(chosen);
    if ((info.exists() || info.isSymLink()) && SetmDataFile(chosen))
        DataFileTypes::Stamp(chosen, DataFileTypes::KovoAccountsDataFile());
    else if (m_RefusedFile.isEmpty())
        warn(dialogParent(), kProblemOpening);
}

bool App::SetServerSource(std::unique_ptr<ZRDataSource> source)
{
    if (!CloseDataSource())
        return false;
    // No data file is open whose passphrase would be needed again.
    DataFilePassphrase::Forget();
    m_Data = std::move(source);
    prefs().RememberSource(kovoAccPrefs::kSourceServer);
    RefreshFromNewDataFile();
    emit dataFileChanged();
    if (m_StartWizardOnEmptyFile && !kovoAccCommonSQL::IsAnyDataAvailable(*m_Data))
        ShowStartWizard();
    return true;
}

void App::RefreshFromNewDataFile()
{
    // The windows holding the old file's data closed with it; a window opened
    // while no data file was open closes now.
    QList<QPointer<QWidget>> toClose;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!isOpenWindow(widget))
            continue;
        auto* document = qobject_cast<DocumentWindow*>(widget);
        if (document && document->isClosing())
            continue;
        if (document && document->FollowsDataFile())
            document->RefreshForNewDataFile();
        else
            toClose << widget;
    }
    for (const QPointer<QWidget>& widget : toClose) {
        if (widget)
            widget->close();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// --- Window registry

wCampaignList* App::Campaign()
{
    const bool missing = !m_CampaignList;
    wCampaignList* list = registeredWindow(m_CampaignList, &App::CloseCampaignList, &App::DataSource);
    if (missing)
        connect(this, &App::campaignsChanged, list, &wCampaignList::UpdateCampaignList);
    return list;
}

void App::ShowCampaignList()
{
    Campaign()->bringToFront();
}

void App::CloseCampaignList()
{
    closeRegisteredWindow(m_CampaignList);
}

wManualViewer* App::ShowManual()
{
    wManualViewer* viewer = registeredWindow(m_ManualWindow, &App::CloseManual);
    viewer->bringToFront();
    return viewer;
}

void App::CloseManual()
{
    closeRegisteredWindow(m_ManualWindow);
}

wPostcodeList* App::ShowPostcodes()
{
    ZRDataSource* data = DataSource();
    if (!data)
        return nullptr;
    wPostcodeList* list = registeredWindow(m_PostcodeList, &App::ClosePostcodes, *data);
    list->bringToFront();
    list->UpdateList();
    return list;
}

void App::ClosePostcodes()
{
    closeRegisteredWindow(m_PostcodeList);
}

wMailDropTracker* App::ShowMaildrops()
{
    ZRDataSource* data = DataSource();
    if (!data)
        return nullptr;
    const bool missing = !m_MailboxDrops;
    wMailDropTracker* tracker = registeredWindow(m_MailboxDrops, &App::CloseMaildrops, *data);
    if (missing) {
        connect(tracker, &wMailDropTracker::statsRequested, this, &App::PrintMaildropStats);
        connect(tracker, &wMailDropTracker::worksheetRequested, this, &App::PrintMaildropWorksheet);
    }
    tracker->bringToFront();
    return tracker;
}

void App::CloseMaildrops()
{
    closeRegisteredWindow(m_MailboxDrops);
}

void App::PrintMaildropWorksheet()
{
    ZRDataSource* data = DataSource();
    if (!data)
        return;
    auto* worksheet = new wMailDropWorksheet(*data);
    worksheet->show();
    worksheet->SelectReportOptions();
}

void App::PrintMaildropStats()
{
    ZRDataSource* data = DataSource();
    if (!data)
        return;
    auto* stats = new wMailDropStats(*data);
    stats->show();
    stats->SetupReportDetails();
}

wSelectPostcode* App::SelectPostcode(ZRDataSource& data)
{
    const bool created = !m_PostcodeSearch || m_PostcodeSearch->isClosing();
    wSelectPostcode* lookup = PostcodeCommands::SelectPostcode(m_PostcodeSearch, data);
    // However the lookup window closes, its slot empties at once.
    if (created)
        connect(lookup, &wSelectPostcode::closing, this, &App::CloseSelectPostcode);
    return lookup;
}

void App::CloseSelectPostcode()
{
    if (!m_PostcodeSearch)
        return;
    PostcodeCommands::CloseSelectPostcode(m_PostcodeSearch);
    CheckOpenWindows();
}

wProducts* App::ShowProducts()
{
    const bool missing = !m_Products;
    wProducts* list = registeredWindow(m_Products, &App::CloseProducts, &App::DataSource);
    if (missing) {
        connect(this, &App::productsChanged, list, &wProducts::RefreshCatalogue);
        connect(list, &wProducts::editProductRequested, this,
                [this](const QString& code, const QString& campaign, const QString& brochure) {
                    if (wProductEntry* entry = ProductEntry())
                        entry->EditProduct(code, campaign, brochure);
                });
    }
    list->bringToFront();
    return list;
}

wInvoices* App::ShowInvoices()
{
    const bool missing = !m_Invoices;
    wInvoices* list = registeredWindow(m_Invoices, &App::CloseInvoices, &App::DataSource);
    if (missing) {
        connect(list, &wInvoices::newInvoiceRequested, this, &App::NewInvoice);
        connect(list, &wInvoices::invoicePaymentsRequested, this, &App::ShowInvoicePayments);
    }
    list->RefreshInvoices();
    list->bringToFront();
    return list;
}

void App::CloseProducts()
{
    closeRegisteredWindow(m_Products);
}

namespace {
// A new entry form on the open data file (none when the user declined to open
// one); closing it lets the App check its windows.
template <class W>
W* entryForm(App* app)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return nullptr;
    auto* form = new W(*data);
    QObject::connect(form, &DocumentWindow::closing, app, &App::CheckOpenWindows);
    return form;
}
} // namespace

wProductEntry* App::ProductEntry()
{
    auto* form = entryForm<wProductEntry>(this);
    if (form)
        form->bringToFront();
    return form;
}

wProductEntrySpecials* App::ProductEntrySpecials()
{
    auto* form = entryForm<wProductEntrySpecials>(this);
    if (form)
        form->bringToFront();
    return form;
}

wProductEntrySpecials* App::EditSpecial(qint64 id)
{
    QPointer<wProductEntrySpecials> form = entryForm<wProductEntrySpecials>(this);
    if (!form)
        return nullptr;
    form->SpecialEdit(id);
    if (!form || form->isClosing())
        return nullptr;
    form->bringToFront();
    return form;
}

wProductEntryBulk* App::ProductEntryBulk()
{
    auto* form = entryForm<wProductEntryBulk>(this);
    if (form)
        form->bringToFront();
    return form;
}

wCustomer* App::ShowCustomer()
{
    const bool missing = !m_Customer;
    wCustomer* customers = registeredWindow(m_Customer, &App::CloseCustomer, &App::DataSource);
    if (missing)
        connect(this, &App::customerListChanged, customers, &wCustomer::UpdateCustomerList);
    customers->bringToFront();
    return customers;
}

void App::CloseCustomer()
{
    closeRegisteredWindow(m_Customer);
}

wDashboard* App::ShowDashboard()
{
    const bool missing = !m_Dashboard;
    wDashboard* dashboard = registeredWindow(m_Dashboard, &App::CloseDashboard, &App::DataSource);
    if (missing) {
        connect(dashboard, &wDashboard::customerRequested, this, [this](qint64 customerId) {
            if (wCustomer* customers = ShowCustomer())
                customers->SelectCustomer(customerId);
        });
    } else {
        dashboard->UpdateCampaignMenu();
        dashboard->UpdateFigures();
    }
    dashboard->bringToFront();
    return dashboard;
}

void App::CloseDashboard()
{
    closeRegisteredWindow(m_Dashboard);
}

void App::CloseInvoices()
{
    closeRegisteredWindow(m_Invoices);
}

wInvoicePayment* App::ShowInvoicePayments(qint32 campaign)
{
    ZRDataSource* data = DataSource();
    if (!data)
        return nullptr;
    wInvoicePayment* payments = registeredWindow(m_InvoicePayments, &App::CloseInvoicePayments, *data);
    payments->UpdateList(campaign);
    payments->bringToFront();
    return payments;
}

void App::CloseInvoicePayments()
{
    closeRegisteredWindow(m_InvoicePayments);
}

void App::CheckOpenWindows()
{
    emit openWindowsChanged();
}

// --- Customers

void App::NewInvoice()
{
    // An invoice is made in a data file: none when the user declined to choose one.
    ZRDataSource* data = DataSource();
    if (!data)
        return;
    wNewInvoice editor(*data, dialogParent());
    editor.show();
    editor.SelectCustomer();
    Environment::current().runModal(&editor);
}

void App::RefreshCustomerList()
{
    emit customerListChanged();
}

void AppEvents::WindowClosed()
{
    if (theApp)
        theApp->CheckOpenWindows();
}

void AppEvents::CustomersAdded()
{
    if (theApp)
        theApp->RefreshCustomerList();
}

void AppEvents::InvoiceSaved()
{
    if (theApp)
        theApp->ShowInvoices();
}

// --- Quit

void App::_FileQuit_Action()
{
    // A window may refuse to close (unsaved work); then the program stays.
    QApplication::closeAllWindows();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && isOpenWindow(widget))
            return;
    }
    QCoreApplication::quit();
}
