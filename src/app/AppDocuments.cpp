#include "app/App.h"

#include "app/CommandDispatch.h"
#include "app/DataFileTypes.h"
#include "campaigns/wCampaignExchange.h"
#include "data/ZRDataSource.h"
#include "platform/Environment.h"
#include "postcodes/PostcodeCommands.h"
#include "products/wProductExchange.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

// The files handed over by the desktop or given on the command line, and the
// importers and exporters of the exchange files (see App.h).

namespace {
const QString kUnableToOpenFile = QStringLiteral("unable to open file ");
const QString kMissingDocument =
    QStringLiteral("The data file %1 does not exist. Do you want to create a new data file there?");
} // namespace

void App::OpenDocument(const QString& file)
{
    const DataFileTypes::FileType* type = DataFileTypes::TypeOf(file);
    if (!type)
        return;
    if (type == &DataFileTypes::KovoAccountsDataFile()) {
        // A name the desktop hands over is not a file to create unasked.
        if (!QFileInfo::exists(file)
            && !Environment::current().askYesNo(
                Commands::Frontmost(), kMissingDocument.arg(QDir::toNativeSeparators(file))))
            return;
        if (!SetmDataFile(file)) {
            if (m_RefusedFile.isEmpty())
                Environment::current().showMessage(Commands::Frontmost(),
                                                   kUnableToOpenFile + QFileInfo(file).fileName(),
                                                   Environment::MessageKind::Warning);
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

void App::ImportPostcodes(const QString& file)
{
    if (ZRDataSource* data = DataSource())
        PostcodeCommands::ImportPostcodes(*data, file);
}

namespace {
// An exchange window for one run on the open data file (none when the user
// declined to open one); closing it lets the App check its windows, an import
// tells the lists of its kind through changed.
template <class W>
W* exchangeWindow(App* app, void (App::*changed)())
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return nullptr;
    auto* window = new W(*data);
    QObject::connect(window, &DocumentWindow::closing, app, &App::CheckOpenWindows);
    QObject::connect(window, &ExchangeWindow::imported, app, changed);
    return window;
}
} // namespace

void App::ImportCampaigns(const QString& file)
{
    if (auto* window = exchangeWindow<wCampaignExchange>(this, &App::campaignsChanged))
        window->StartImport(file);
}

void App::ExportCampaigns()
{
    if (auto* window = exchangeWindow<wCampaignExchange>(this, &App::campaignsChanged))
        window->StartExport();
}

void App::ImportProducts(const QString& file)
{
    if (auto* window = exchangeWindow<wProductExchange>(this, &App::productsChanged))
        window->StartImport(file);
}

void App::ExportProducts()
{
    if (auto* window = exchangeWindow<wProductExchange>(this, &App::productsChanged))
        window->StartExport();
}

