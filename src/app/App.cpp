#include "app/App.h"

#include "app/CommandDispatch.h"
#include "app/DataFileTypes.h"
#include "backups/AutoBackup.h"
#include "backups/wRestoreBackup.h"
#include "campaigns/wCampaignExchange.h"
#include "campaigns/wCampaignList.h"
#include "customers/wCustomer.h"
#include "customers/wCustomersList.h"
#include "customers/wNewCustomer.h"
#include "invoices/wNewInvoice.h"
#include "customers/wCustomerOrderForms.h"
#include "dashboard/wDashboard.h"
#include "data/DataFile.h"
#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "data/SafeFile.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wInvoicePayment.h"
#include "invoices/wInvoices.h"
#include "invoices/wPartialDelivery.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wTallySheet.h"
#include "invoices/wInvoicePrinting.h"
#include "platform/Environment.h"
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
#include "products/wProductExchange.h"
#include "reports/ReportPageSetup.h"
#include "settings/wAboutBox.h"
#include "settings/wFileEncOptions.h"
#include "settings/wManualViewer.h"
#include "settings/wSettings.h"
#include "settings/wStartWizard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QWidget>

namespace {
App* theApp = nullptr;

const QString kUnableToLocate =
    QStringLiteral("Unable to locate previous file please select the file to use.");
const QString kUnableToCreate = QStringLiteral("Unable to create datafile");
const QString kProblemCreating = QStringLiteral("There was a problem creating a new data file.");
const QString kProblemOpening = QStringLiteral("There was a problem opening the data file");
const QString kUnableToOpenFile = QStringLiteral("unable to open file ");
const QString kProblemBackingUp = QStringLiteral("There was a problem saving the backup copy of the data file.");
const QString kBackupSaved = QStringLiteral("The backup copy was saved as %1.");
const QString kCannotCreateInFolder =
    QStringLiteral("The data file could not be created in the folder %1. Please choose where to keep it.");
const QString kDamagedDataFile =
    QStringLiteral("The data file %1 could not be opened: it is damaged or was encrypted with another key.");
const QString kMissingDocument =
    QStringLiteral("The data file %1 does not exist. Do you want to create a new data file there?");
const QString kPrefsSetAside =
    QStringLiteral("The preferences file could not be read. It was kept as %1, and the program "
                   "starts with the default settings.");
const QString kPrefsNotSaved = QStringLiteral("The preferences could not be saved.");
const QString kConversionLeftovers =
    QStringLiteral("A change of the data file's encryption was interrupted. These files were "
                   "left beside the data file %1 and have not been touched:\n%2");
const QString kUnfinishedCopyRemoved =
    QStringLiteral("A change of the data file's encryption was interrupted. The data file %1 is "
                   "intact and opens, so the unfinished copy %2 left beside it has been deleted.");
const QString kPlainCopyOverwritten =
    QStringLiteral("It was not encrypted, so it was overwritten before it was deleted.");
const QString kUnfinishedCopyNotRemoved = QStringLiteral("The unfinished copy %1 could not be deleted.");
const QString kOriginalLeftover =
    QStringLiteral("The data file itself is missing; the file ending in \".original\" holds the data "
                   "as it was before the change: rename it to %1 to use it again.");
const QString kPlainLeftover =
    QStringLiteral("%1 is not encrypted: anyone who can read it can read the data in it.");

const QString kDataFileBaseName = QStringLiteral("KovoAccData");
const QString kDataFileExtension = QStringLiteral(".kdf");

const QString kDefaultSupportWeb = QStringLiteral("https://www.kovoaccounts.com.au/support");
const QString kDefaultSupportEMail = QStringLiteral("support@kovoaccounts.com.au");

void warn(QWidget* parent, const QString& text)
{
    Environment::current().showMessage(parent, text, Environment::MessageKind::Warning);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return documents;
}

// A name in folder that no file has yet: base + extension, or base + " 2"...
QString unusedFileName(const QString& folder, const QString& base, const QString& extension)
{
    const QDir dir(folder);
    QString name = dir.absoluteFilePath(base + extension);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.absoluteFilePath(QStringLiteral("%1 %2%3").arg(base).arg(n).arg(extension));
    return name;
}

QWidget* dialogParent()
{
    return Commands::Frontmost();
}

bool isMenu(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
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

App::App(const QString& prefsFile, QObject* parent) : QObject(parent), m_PrefsFile(prefsFile)
{
    theApp = this;
    // The generator runs the App under a plain QCoreApplication: qApp (a
    // QApplication cast) must not be used before the kind is known.
    QCoreApplication* application = QCoreApplication::instance();
    if (application)
        connect(application, &QCoreApplication::aboutToQuit, this, &App::Close);
    if (auto* widgets = qobject_cast<QApplication*>(application)) {
        connect(widgets, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !isMenu(now))
                m_EditFocus = now;
        });
    }
    // The address forms find the lookup window in the registry.
    PostcodeCommands::SetLookupWindowSource([this] { return SelectPostcode(); });
    // The product list opens the specials form on a special.
    wProducts::SetSpecialEditor([](qint64 id) {
        if (App* app = App::instance())
            app->EditSpecial(id);
    });
    kovoAccCommonSQL::SetPartialDeliveryWindow(&wPartialDelivery::Run);
    kovoAccPrefs::SetSettingsWindow([] {
        wSettings settings(dialogParent());
        settings.PopulateCurrentSettings();
        Environment::current().runModal(&settings);
    });
}

App::~App()
{
    PostcodeCommands::SetLookupWindowSource(nullptr);
    kovoAccCommonSQL::SetPartialDeliveryWindow(nullptr);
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
    if (SetmDataFile() || m_QuitRequested)
        return;
    // A file that is there but does not open is never offered to be created
    // over: say why, then offer a new file under another name.
    if (!m_UnopenableFile.isEmpty())
        warn(dialogParent(), kDamagedDataFile.arg(QDir::toNativeSeparators(m_UnopenableFile)));
    DataFileNew();
}

void App::CloseDataSource()
{
    if (m_Data) {
        if (m_AutoBackup)
            m_AutoBackup->dataFileClosing(*m_Data, dialogParent());
        m_Data->Close();
        m_Data.reset();
    }
}

// --- Start and quit

void App::Open()
{
    if (m_FileOptionsAtStart || Environment::current().optionKeyDown()) {
        wFileEncOptions options;
        Environment::current().runModal(&options);
    }
    m_AutoBackup = std::make_unique<AutoBackup>(prefs(), [this] { return m_Data.get(); });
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
        wDashboard::ShowDashboard();
    else // "invoices", and "products" or anything else as well
        ShowInvoices();
}

void App::Close()
{
    CloseDataSource();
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

void App::OpenDocument(const QString& file)
{
    const DataFileTypes::FileType* type = DataFileTypes::TypeOf(file);
    if (!type)
        return;
    if (type == &DataFileTypes::KovoAccountsDataFile()) {
        // A name the desktop hands over is not a file to create unasked.
        if (!QFileInfo::exists(file)
            && !Environment::current().askYesNo(
                dialogParent(), kMissingDocument.arg(QDir::toNativeSeparators(file))))
            return;
        if (!SetmDataFile(file)) {
            if (m_RefusedFile.isEmpty())
                warn(dialogParent(), kUnableToOpenFile + QFileInfo(file).fileName());
            DataFileSelect();
        }
    } else if (type == &DataFileTypes::KovoAccountsCampaignDataFile()) {
        invokeImporter("ImportCampaigns", file);
    } else if (type == &DataFileTypes::KovoAccountsBrochureDataFile()) {
        invokeImporter("ImportProducts", file);
    } else if (type == &DataFileTypes::CSV()) {
        invokeImporter("ImportPostcodes", file);
    }
}

bool App::invokeImporter(const char* importer, const QString& file)
{
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfMethod(
        QMetaObject::normalizedSignature((QByteArray(importer) + "(QString)").constData()).constData());
    if (index < 0)
        return false;
    return meta->method(index).invoke(this, Qt::DirectConnection, Q_ARG(QString, file));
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
        path = QDir(documentsFolder()).absoluteFilePath(kDataFileBaseName + kDataFileExtension);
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

    CloseDataSource();
    m_RefusedFile.clear();
    if (!reportConversionLeftovers(path))
        return false;
    if (const QString refusal = DataFile::Refusal(path); !refusal.isEmpty()) {
        m_RefusedFile = path;
        warn(dialogParent(), refusal);
        return false;
    }
    const bool existed = QFileInfo::exists(path);
    try {
        m_Data = DataFile::Connect(path, EncryptionKeys::DataFileKey());
    } catch (const ZRExceptionConnectionError&) {
        // Not a database, or not one that opens with the data-file key; the
        // caller says so in its own words.
        m_Data.reset();
        if (existed)
            m_UnopenableFile = path;
        settleUnfinishedCopy(path, false);
        return false;
    } catch (const std::exception&) {
        m_Data.reset();
        warn(dialogParent(), kUnableToCreate);
        requestQuit();
        return false;
    }
    prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), path);

    // An empty file beside an unfinished copy: the data may be in the copy
    // alone, so no new file is made here that would later pass for intact.
    if (!settleUnfinishedCopy(path, DataFile::HasTables(*m_Data)) || !DataFile::Prepare(*m_Data)) {
        CloseDataSource();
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
    wStartWizard wizard;
    wizard.Open();
    Environment::current().runModal(&wizard);
}

bool App::reportConversionLeftovers(const QString& path)
{
    QStringList leftovers = FileEncryption::Leftovers(path);
    const bool missing = !QFileInfo::exists(path);
    // With the data file there, the unfinished copy waits for the file to
    // open: then it is no longer needed (settleUnfinishedCopy).
    if (!missing)
        leftovers.removeAll(FileEncryption::UnfinishedCopy(path));
    if (leftovers.isEmpty())
        return true;
    QStringList lines;
    for (const QString& leftover : leftovers) {
        lines << QDir::toNativeSeparators(leftover);
        if (FileEncryption::IsPlainDatabase(leftover))
            lines << kPlainLeftover.arg(QFileInfo(leftover).fileName());
    }
    QString text = kConversionLeftovers.arg(QDir::toNativeSeparators(path), lines.join(QLatin1Char('\n')));
    if (missing)
        text += QStringLiteral("\n\n") + kOriginalLeftover.arg(QFileInfo(path).fileName());
    warn(dialogParent(), text);
    // Never a new, empty file where the data may still be recovered.
    return !missing;
}

bool App::settleUnfinishedCopy(const QString& path, bool intact)
{
    const QString copy = FileEncryption::UnfinishedCopy(path);
    if (copy.isEmpty())
        return true;
    const bool plain = FileEncryption::IsPlainDatabase(copy);
    if (!intact) {
        QStringList lines{QDir::toNativeSeparators(copy)};
        if (plain)
            lines << kPlainLeftover.arg(QFileInfo(copy).fileName());
        warn(dialogParent(), kConversionLeftovers.arg(QDir::toNativeSeparators(path), lines.join(QLatin1Char('\n'))));
        return false;
    }
    QString text = kUnfinishedCopyRemoved.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy));
    if (plain)
        text += QLatin1Char(' ') + kPlainCopyOverwritten;
    // The user is told before the file goes.
    warn(dialogParent(), text);
    if (!FileEncryption::RemoveLeftover(copy))
        warn(dialogParent(), kUnfinishedCopyNotRemoved.arg(QDir::toNativeSeparators(copy)));
    return true;
}

void App::DataFileNew()
{
    QString folder = documentsFolder();
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // Choosing an existing file opens it, so the dialog does not ask to
    // replace it; the name proposed is one that is free.
    const QString proposed = unusedFileName(folder, kDataFileBaseName, kDataFileExtension);
    QString chosen = Environment::current().newOrExistingFileName(
        dialogParent(), QStringLiteral("New Data File"), proposed);
    if (chosen.isEmpty())
        return;
    // The extension tells the desktop what the file is.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += kDataFileExtension;
    CloseDataSource();
    DataFileTypes::Stamp(chosen, DataFileTypes::KovoAccountsDataFile());
    if (!SetmDataFile(chosen) && m_RefusedFile.isEmpty())
        warn(dialogParent(), kProblemCreating);
}

void App::DataFileSelect()
{
    const QString chosen =
        Environment::current().openFileName(dialogParent(), QStringLiteral("Open Data File"));
    if (chosen.isEmpty())
        return;
    CloseDataSource();
    // Opening is never a way to create: a name that is not there is an error.
    const QFileInfo info(chosen);
    if ((info.exists() || info.isSymLink()) && SetmDataFile(chosen))
        DataFileTypes::Stamp(chosen, DataFileTypes::KovoAccountsDataFile());
    else if (m_RefusedFile.isEmpty())
        warn(dialogParent(), kProblemOpening);
}

QString App::BackupFileName(const QDate& day)
{
    return kovoOptions::kDefaultBackupFilename + day.toString(QStringLiteral("yyyy-MM-dd"))
           + kDataFileExtension;
}

void App::DataFileBackup()
{
    if (!m_Data)
        return;
    const QFileInfo dataFile(m_Data->DatabaseName());
    const QString proposed = dataFile.absoluteDir().filePath(BackupFileName(QDate::currentDate()));
    const QString chosen = Environment::current().saveFileName(dialogParent(), QStringLiteral("Save Backup"),
                                                               proposed);
    if (chosen.isEmpty())
        return;
    const QFileInfo target(chosen);
    if (target.absoluteFilePath() == dataFile.absoluteFilePath()) {
        warn(dialogParent(), kProblemBackingUp);
        return;
    }
    QString error;
    if (!m_Data->BackupFileTo(chosen, &error)) {
        warn(dialogParent(), kProblemBackingUp + QLatin1Char(' ') + SafeFile::FailureMessage(chosen, error));
        return;
    }
    DataFileTypes::Stamp(chosen, DataFileTypes::KovoAccountsDataFile());
    Environment::current().showMessage(dialogParent(),
                                       kBackupSaved.arg(QDir::toNativeSeparators(target.absoluteFilePath())));
}

void App::DataFileRestore()
{
    if (!m_Data)
        return;
    const QString dataFile = QFileInfo(m_Data->DatabaseName()).absoluteFilePath();
    const BackupSettings settings = BackupSettings::read(prefs());
    wRestoreBackup chooser(settings, dataFile, dialogParent());
    if (Environment::current().runModal(&chooser) != QDialog::Accepted || chooser.chosenBackup().isEmpty())
        return;
    BackupRestore restore(chooser.chosenBackup(), dataFile, EncryptionKeys::DataFileKey());
    if (!restore.prepare(*m_Data, settings, QDateTime::currentDateTime())) {
        warn(dialogParent(), restore.failure());
        return;
    }
    // Closed without another backup: prepare has just made one.
    m_Data->Close();
    m_Data.reset();
    if (!restore.commit())
        warn(dialogParent(), restore.failure());
    SetmDataFile(dataFile); // upgrades a backup of an older schema
}

void App::RefreshFromNewDataFile()
{
    QList<QPointer<QWidget>> toClose;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!isOpenWindow(widget))
            continue;
        auto* document = qobject_cast<DocumentWindow*>(widget);
        if (document && (document->isClosing() || document->RefreshForNewDataFile()))
            continue;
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
    return registeredWindow(m_CampaignList, &App::CloseCampaignList);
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
    wPostcodeList* list = registeredWindow(m_PostcodeList, &App::ClosePostcodes);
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
    wMailDropTracker* tracker = registeredWindow(m_MailboxDrops, &App::CloseMaildrops);
    tracker->bringToFront();
    return tracker;
}

void App::CloseMaildrops()
{
    closeRegisteredWindow(m_MailboxDrops);
}

void App::PrintMaildropWorksheet()
{
    auto* worksheet = new wMailDropWorksheet;
    worksheet->show();
    worksheet->SelectReportOptions();
}

void App::PrintMaildropStats()
{
    auto* stats = new wMailDropStats;
    stats->show();
    stats->SetupReportDetails();
}

wSelectPostcode* App::SelectPostcode()
{
    const bool created = !m_PostcodeSearch || m_PostcodeSearch->isClosing();
    wSelectPostcode* lookup = PostcodeCommands::SelectPostcode(m_PostcodeSearch);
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

void App::ImportPostcodes(const QString& file)
{
    PostcodeCommands::ImportPostcodes(file);
}

namespace {
// An exchange window for one run; closing it lets the App check its windows.
template <class W>
W* exchangeWindow(App* app)
{
    auto* window = new W;
    QObject::connect(window, &DocumentWindow::closing, app, &App::CheckOpenWindows);
    return window;
}
} // namespace

void App::ImportCampaigns(const QString& file)
{
    exchangeWindow<wCampaignExchange>(this)->StartImport(file);
}

void App::ExportCampaigns()
{
    exchangeWindow<wCampaignExchange>(this)->StartExport();
}

void App::ImportProducts(const QString& file)
{
    exchangeWindow<wProductExchange>(this)->StartImport(file);
}

void App::ExportProducts()
{
    exchangeWindow<wProductExchange>(this)->StartExport();
}

bool App::PrintReportSetup(QWidget* window, std::shared_ptr<ReportPageSetup>& setup, bool showDialog)
{
    return ReportPageSetup::PrintReportSetup(window, setup, showDialog);
}

wProducts* App::ShowProducts()
{
    wProducts* list = registeredWindow(m_Products, &App::CloseProducts);
    list->bringToFront();
    return list;
}

wInvoices* App::ShowInvoices()
{
    wInvoices* list = registeredWindow(m_Invoices, &App::CloseInvoices);
    list->RefreshInvoices();
    list->bringToFront();
    return list;
}

void App::CloseProducts()
{
    closeRegisteredWindow(m_Products);
}

wProductEntry* App::ProductEntry()
{
    auto* form = new wProductEntry();
    connect(form, &DocumentWindow::closing, this, &App::CheckOpenWindows);
    form->bringToFront();
    return form;
}

wProductEntrySpecials* App::ProductEntrySpecials()
{
    auto* form = new wProductEntrySpecials();
    connect(form, &DocumentWindow::closing, this, &App::CheckOpenWindows);
    form->bringToFront();
    return form;
}

wProductEntrySpecials* App::EditSpecial(qint64 id)
{
    QPointer<wProductEntrySpecials> form = new wProductEntrySpecials();
    connect(form, &DocumentWindow::closing, this, &App::CheckOpenWindows);
    form->SpecialEdit(id);
    if (!form || form->isClosing())
        return nullptr;
    form->bringToFront();
    return form;
}

wProductEntryBulk* App::ProductEntryBulk()
{
    auto* form = new wProductEntryBulk();
    connect(form, &DocumentWindow::closing, this, &App::CheckOpenWindows);
    form->bringToFront();
    return form;
}

wCustomer* App::ShowCustomer()
{
    wCustomer* customers = registeredWindow(m_Customer, &App::CloseCustomer);
    customers->bringToFront();
    return customers;
}

void App::CloseCustomer()
{
    closeRegisteredWindow(m_Customer);
}

void App::CloseInvoices()
{
    closeRegisteredWindow(m_Invoices);
}

wInvoicePayment* App::ShowInvoicePayments(qint32 campaign)
{
    wInvoicePayment* payments = registeredWindow(m_InvoicePayments, &App::CloseInvoicePayments);
    payments->UpdateList(campaign);
    payments->bringToFront();
    return payments;
}

void App::CloseInvoicePayments()
{
    closeRegisteredWindow(m_InvoicePayments);
}

void App::PrintInvoiceCopies()
{
    QPointer<wInvoicePrinting> window = new wInvoicePrinting();
    if (window->UpdateList() && window)
        window->bringToFront();
}

void App::PrintOrderForms()
{
    QPointer<wCustomerOrderForms> window = new wCustomerOrderForms();
    if (window->UpdateList() && window)
        window->bringToFront();
}

void App::_ReportsInvoiceCopies_Action()
{
    PrintInvoiceCopies();
}

void App::_ReportsCustomerOrderForms_Action()
{
    PrintOrderForms();
}

void App::CheckOpenWindows()
{
    emit openWindowsChanged();
}

// --- Customers

void App::NewCustomer()
{
    wNewCustomer form(dialogParent());
    form.Run();
}

void App::NewInvoice()
{
    // An invoice is made in a data file: none when the user declined to choose one.
    if (!DataSource())
        return;
    wNewInvoice editor(dialogParent());
    editor.show();
    editor.SelectCustomer();
    Environment::current().runModal(&editor);
}

void App::RefreshCustomerList()
{
    emit customerListChanged();
}

void App::PrintCustomersAll()
{
    wCustomersList::Open(wCustomersList::Kind::All, false);
}

void App::PrintCustomersActive()
{
    wCustomersList::Open(wCustomersList::Kind::Active, false);
}

void App::PrintCustomersOrdered()
{
    wCustomersList::Open(wCustomersList::Kind::Ordered, Environment::current().optionKeyDown());
}

void App::PrintCustomersNotOrdered()
{
    wCustomersList::Open(wCustomersList::Kind::NotOrdered, Environment::current().optionKeyDown());
}

void App::PrintCustomersNew()
{
    wCustomersList::Open(wCustomersList::Kind::New, Environment::current().optionKeyDown());
}

// --- Help

QUrl App::SupportWebAddress()
{
    const QString configured = prefs().GetPref(QStringLiteral("SupportWeb")).trimmed();
    return QUrl(configured.isEmpty() ? kDefaultSupportWeb : configured);
}

QUrl App::SupportMailMessage()
{
    QString address = prefs().GetPref(QStringLiteral("SupportEMail")).trimmed();
    if (address.isEmpty())
        address = kDefaultSupportEMail;
    QUrl url(QStringLiteral("mailto:") + address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Kovo Accounts Help"));
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("I need some help"));
    url.setQuery(query);
    return url;
}

// --- Menu commands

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

QWidget* App::editTarget() const
{
    QWidget* window = Commands::Frontmost();
    QWidget* focus = window ? window->focusWidget() : QApplication::focusWidget();
    // A menu bar opened from the keyboard holds the focus while its menus are
    // up; the edit commands are for the widget that had it before.
    if ((!focus || isMenu(focus)) && m_EditFocus && (!window || m_EditFocus->window() == window))
        focus = m_EditFocus;
    return focus;
}

bool App::editCommandAvailable(const char* method, bool changesText)
{
    QWidget* focus = editTarget();
    if (!focus || focus->metaObject()->indexOfMethod(method) < 0)
        return false;
    return !(changesText && focus->property("readOnly").toBool());
}

void App::runEditCommand(const char* method)
{
    QWidget* focus = editTarget();
    if (!focus || isMenu(focus))
        return;
    const QByteArray name(method);
    QMetaObject::invokeMethod(focus, name.left(name.indexOf('(')).constData());
}

void App::_EditUndo_Action()
{
    runEditCommand("undo()");
}

bool App::_EditUndo_Enabled()
{
    return editCommandAvailable("undo()", true);
}

void App::_EditCut_Action()
{
    runEditCommand("cut()");
}

bool App::_EditCut_Enabled()
{
    return editCommandAvailable("cut()", true);
}

void App::_EditCopy_Action()
{
    runEditCommand("copy()");
}

bool App::_EditCopy_Enabled()
{
    return editCommandAvailable("copy()", false);
}

void App::_EditPaste_Action()
{
    runEditCommand("paste()");
}

bool App::_EditPaste_Enabled()
{
    return editCommandAvailable("paste()", true);
}

void App::_EditSelectAll_Action()
{
    runEditCommand("selectAll()");
}

bool App::_EditSelectAll_Enabled()
{
    return editCommandAvailable("selectAll()", false);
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
    NewCustomer();
}

void App::_DataCustomers_Action()
{
    ShowCustomer();
}

void App::_ReportsCustomerAllList_Action()
{
    PrintCustomersAll();
}

void App::_ReportsCustomerActiveList_Action()
{
    PrintCustomersActive();
}

void App::_ReportsCustomersOrdered_Action()
{
    PrintCustomersOrdered();
}

void App::_ReportsCustomersNotOrdered_Action()
{
    PrintCustomersNotOrdered();
}

void App::_ReportsCustomersNew_Action()
{
    PrintCustomersNew();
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
    wAboutBox about(dialogParent());
    Environment::current().runModal(&about);
}

void App::_HelpManual_Action()
{
    ShowManual();
}

void App::_HelpWebSupport_Action()
{
    Environment::current().openUrlOrShowAddress(dialogParent(), SupportWebAddress());
}

void App::_HelpEmailSupport_Action()
{
    Environment::current().openUrlOrShowAddress(dialogParent(), SupportMailMessage());
}

// --- Invoice reports

void App::PrintInvoiceDetail()
{
    auto* report = new wInvoiceDetail;
    report->show();
    if (report->ChooseCampaign(false))
        report->UpdateList();
}

void App::PrintPackingSlips()
{
    auto* report = new wInvoiceDetail;
    report->show();
    if (report->ChooseCampaign(false))
        report->UpdatePackingSlips();
}

void App::PrintDeliveryList()
{
    auto* report = new wDeliveryList;
    report->show();
    if (report->ChooseCampaign())
        report->UpdateListBalance();
}

void App::PrintTallySheet()
{
    auto* report = new wTallySheet;
    report->show();
    report->ChooseCampaign();
}

void App::PrintInvoiceSummary()
{
    auto* report = new wInvoiceSummary;
    report->show();
    report->ChooseCampaign();
}

void App::_ReportsInvoicesDetail_Action()
{
    PrintInvoiceDetail();
}

void App::_ReportsPackingSlips_Action()
{
    PrintPackingSlips();
}

void App::_ReportsDeliveryList_Action()
{
    PrintDeliveryList();
}

void App::_ReportsTallySheet_Action()
{
    PrintTallySheet();
}

void App::_ReportsInvoicesSummary_Action()
{
    PrintInvoiceSummary();
}

void App::_ReportsDashboard_Action()
{
    wDashboard::ShowDashboard();
}
