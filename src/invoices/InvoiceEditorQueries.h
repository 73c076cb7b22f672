#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

class ZRDataSource;

// What the invoice editor looks up while a line is typed: the product a code
// names and the delivery date of a campaign's order.
namespace InvoiceEditorQueries {

// What a line takes from its product.
struct Product
{
    QString brochure; // empty for none
    qint32 campaign = 0; // 0 for none (a special)
    int page = 0; // 0 for none
    QString description;
    QString shade;
    std::optional<double> price; // a special priced as a discount has none
};

// The product of a line's code: a special's (the code is its id), else the
// product in lineCampaign when the line names one (non-zero), else the
// newest in earliestCampaign..campaign, the line's brochure first within a
// campaign. Nothing when there is none or the lookup fails.
std::optional<Product> FindProduct(ZRDataSource& data, qint64 code, qint32 lineCampaign, qint32 campaign,
                                   qint32 earliestCampaign, const QString& brochure);
// Whether the line's product exists: the special, or the product in the
// line's campaign (0 for none).
bool ProductExists(ZRDataSource& data, qint64 code, qint32 lineCampaign);
// The stored delivery date of a campaign's order; invalid when none.
QDate CampaignDelivery(ZRDataSource& data, qint32 campaign, int order);

} // namespace InvoiceEditorQueries
