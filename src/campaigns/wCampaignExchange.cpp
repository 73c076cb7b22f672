/*
 * Connects the generic ExchangeWindow to the CampaignExchange functions. The constructor supplies
 * the window's titles, messages, default file name and extension. The four overrides translate
 * between CampaignOrder values and what the window lists, ticks and previews. Each campaign/order
 * pair travels through the export list as a QPoint in the row data, and comes back from the ticked
 * rows to form the export choice.
 */
#include "campaigns/wCampaignExchange.h"

#include "app/DataFileTypes.h"
#include "campaigns/CampaignExchange.h"
#include "campaigns/wCampaignList.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "platform/Environment.h"

#include <QPoint>

using CampaignExchange::CampaignOrder;

const QString wCampaignExchange::kImportInfoPrefix = QStringLiteral("Contains the following campaigns - ");
const QString wCampaignExchange::kBadFile = QStringLiteral("This is not a valid campaigns file");

namespace {

// A campaign and order as row data of the export list.
QVariant rowData(const CampaignOrder& row)
{
    // x carries the campaign id and y the order number; fromRowData reads them back the same way.
    return QPoint(row.id, row.orderNumber);
}

CampaignOrder fromRowData(const QVariant& data)
{
    const QPoint point = data.toPoint();
    return {point.x(), point.y()};
}

} // namespace

wCampaignExchange::wCampaignExchange(ZRDataSource& data, QWidget* parent)
    : ExchangeWindow(QStringLiteral("wCampaignExchange"),
                     {QStringLiteral("Campaign Exchange"), QStringLiteral("Export Campaign Options"),
                      QStringLiteral("Import Campaign Options"), kImportInfoPrefix, kBadFile,
                      QStringLiteral("KovoCampaigns")
                          + DataFileTypes::KovoAccountsCampaignDataFile().Extensions.first(),
                      DataFileTypes::KovoAccountsCampaignDataFile().Extensions.first()},
                     parent),
      m_Data(data)
{
}

void wCampaignExchange::ListCampaigns()
{
    // Whether the Option key is held while the list is filled decides between all campaigns and
    // only those from today on.
    const bool all = Environment::current().optionKeyDown();
    for (const CampaignOrder& row : CampaignExchange::ListCampaigns(m_Data, all))
        AddCampaignRow(kovoCommonSQL::FormatCampaignID(row.id, row.orderNumber), rowData(row));
}

ExchangeWindow::Result wCampaignExchange::WriteFile(const QString& file, const QList<QVariant>& ticked,
                                                    const ExchangeFile::Progress& progress)
{
    QList<CampaignOrder> chosen;
    for (const QVariant& row : ticked)
        chosen << fromRowData(row);
    const Result result = CampaignExchange::ExportFile(m_Data, file, chosen, progress);
    // Only a successful export is stamped as a campaign data file.
    if (result == Result::Done)
        DataFileTypes::Stamp(file, DataFileTypes::KovoAccountsCampaignDataFile());
    return result;
}

ExchangeWindow::Result wCampaignExchange::PreviewFile(const QString& file, QStringList* lines, QString* refusal)
{
    QList<CampaignOrder> rows;
    const Result result = CampaignExchange::Preview(m_Data, file, &rows, refusal);
    // The lines are filled even when the result is not Done. Preview appends rows only after
    // reading them all, so a refused file adds none.
    for (const CampaignOrder& row : rows)
        lines->append(kovoCommonSQL::FormatCampaignID(row.id, row.orderNumber));
    return result;
}

ExchangeWindow::Result wCampaignExchange::ReadFile(const QString& file, const ExchangeFile::Progress& progress,
                                                   QString* note)
{
    return CampaignExchange::ImportFile(m_Data, file, progress, note);
}
