/*
 * Gives the generic exchange window what it needs to move products: the titles, messages and
 * default file name passed to the base constructor, a brochure popup added to the export options,
 * and the four hooks the base calls to list campaigns, write, preview and read a file. Each hook
 * hands its work to BrochureExchange together with the window's data source, so the window itself
 * keeps only the popup and the data reference. Campaign numbers travel as row data: ListCampaigns
 * attaches them, and WriteFile reads them back from the ticked rows.
 */
#include "products/wProductExchange.h"

#include "app/DataFileTypes.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "platform/Environment.h"
#include "products/BrochureExchange.h"
#include "products/wProducts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QString wProductExchange::kImportInfoPrefix = QStringLiteral("Contains the following brochures - ");
const QString wProductExchange::kBadFile = QStringLiteral("This is not a valid products file");

// The default file name is "KovoProducts" followed by the first extension of the brochure data
// file type, and that same extension is passed again on its own.
wProductExchange::wProductExchange(ZRDataSource& data, QWidget* parent)
    : ExchangeWindow(QStringLiteral("wProductExchange"),
                     {QStringLiteral("Product Exchange"), QStringLiteral("Export Products Options"),
                      QStringLiteral("Import Products Options"), kImportInfoPrefix, kBadFile,
                      QStringLiteral("KovoProducts")
                          + DataFileTypes::KovoAccountsBrochureDataFile().Extensions.first(),
                      DataFileTypes::KovoAccountsBrochureDataFile().Extensions.first()},
                     parent),
      m_Data(data)
{
    // The label is the popup's buddy, so its "&B" shortcut focuses the popup. The popup is filled
    // at once, before the base lists anything.
    meBrochureOptions = new QComboBox(this);
    meBrochureOptions->setObjectName(QStringLiteral("meBrochureOptions"));
    auto* label = new QLabel(QStringLiteral("&Brochures:"), this);
    label->setBuddy(meBrochureOptions);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(meBrochureOptions, 1);
    ExportOptions()->addLayout(row);
    BuildCatalogMenu();
}

void wProductExchange::BuildCatalogMenu()
{
    // Clearing first lets the menu be rebuilt without doubling its entries. Each entry's data is
    // the brochure code that WriteFile reads back through currentData.
    meBrochureOptions->clear();
    for (const BrochureExchange::BrochureOption& option : BrochureExchange::BrochureOptions())
        meBrochureOptions->addItem(option.text, option.code);
    meBrochureOptions->setCurrentIndex(0);
}

void wProductExchange::ListCampaigns()
{
    // The Option key is read at the moment of listing. Each row shows the formatted campaign and
    // carries the campaign number as its data.
    const bool all = Environment::current().optionKeyDown();
    for (int campaign : BrochureExchange::ListCampaigns(m_Data, all))
        AddCampaignRow(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
}

ExchangeWindow::Result wProductExchange::WriteFile(const QString& file, const QList<QVariant>& ticked,
                                                   const ExchangeFile::Progress& progress)
{
    QList<int> campaigns;
    // toInt turns a value that is not a number into 0.
    for (const QVariant& row : ticked)
        campaigns << row.toInt();
    const Result result = BrochureExchange::ExportFile(m_Data, file, campaigns,
                                                       meBrochureOptions->currentData().toString(), progress);
    // Only a finished export is stamped with the brochure file type. Any other result is returned
    // as it came.
    if (result == Result::Done)
        DataFileTypes::Stamp(file, DataFileTypes::KovoAccountsBrochureDataFile());
    return result;
}

ExchangeWindow::Result wProductExchange::PreviewFile(const QString& file, QStringList* lines, QString* refusal)
{
    QList<int> campaigns;
    const Result result = BrochureExchange::Preview(m_Data, file, &campaigns, refusal);
    // The campaigns found in the file are appended in the campaign list's own format. The refusal
    // text is left to BrochureExchange.
    for (int campaign : campaigns)
        lines->append(kovoCommonSQL::FormatCampaignID(campaign, 0));
    return result;
}

ExchangeWindow::Result wProductExchange::ReadFile(const QString& file, const ExchangeFile::Progress& progress,
                                                  QString* note)
{
    return BrochureExchange::ImportFile(m_Data, file, progress, note);
}
