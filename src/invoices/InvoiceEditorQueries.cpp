/*
 * Runs the invoice editor's lookups through ZRDataSource: each function builds SQL text from its
 * arguments, runs SQLSelect and reads only the first row. Codes at or above kFirstSpecialCode are
 * looked up in the specials table by id, other codes in products. A query error and an empty
 * result give the same answer (nothing, false or an invalid date), so callers cannot tell the two
 * apart.
 */
#include "invoices/InvoiceEditorQueries.h"

#include "data/ZRDataSource.h"
#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceQueries.h"
#include "products/Specials.h"

namespace InvoiceEditorQueries {

std::optional<Product> FindProduct(ZRDataSource& data, qint64 code, qint32 lineCampaign, qint32 campaign,
                                   qint32 earliestCampaign, const QString& brochure)
{
    // A special row gets fixed brochure and campaign columns; its price is null unless its price
    // option is one of the two pricing values, and a null price leaves Product::price empty.
    QString sql;
    if (code >= InvoiceQueries::kFirstSpecialCode) {
        // A special priced in dollars brings its price; a discount is no unit price.
        sql = QStringLiteral("select 'bb' as brochure, 0 as campaign, cast(pagestart as integer) as page,"
                             " description, shade, case when priceoption in (%2,%3) then price end"
                             " as price from specials where id=%1")
                  .arg(code)
                  .arg(kovoSpecials::PricingValue)
                  .arg(kovoSpecials::PricingTTLValue);
    } else {
        sql = QStringLiteral("select p.brochure,p.campaign,p.page,p.prodcode,p.description,p.shade,p.price "
                             " from products p where p.prodcode=%1")
                  .arg(code);
        // A non-zero line campaign must match exactly; otherwise any campaign from
        // earliestCampaign to campaign inclusive counts. For example, with the range 9 to 12 and
        // the code present in campaigns 10 and 11, the order by below picks 11, and within 11 the
        // row whose brochure equals the trimmed line brochure sorts first (the comparison is 1 for
        // it), ties going by brochure name.
        if (lineCampaign != 0)
            sql += QStringLiteral(" and p.campaign=%1").arg(lineCampaign);
        else
            sql += QStringLiteral(" and (p.campaign<=%1 and p.campaign>=%2)").arg(campaign).arg(earliestCampaign);
        // Within a campaign the line's own brochure first.
        sql += QStringLiteral(" order by p.campaign desc, p.brochure='%1' desc, p.brochure limit 1")
                   .arg(ZRDataSource::EscapeString(brochure.trimmed()));
    }
    RecordSet rs = data.SQLSelect(sql);
    // No row or a failed query gives nothing rather than an empty product.
    if (data.Error() || !rs || rs.atEnd())
        return std::nullopt;
    Product product;
    product.brochure = InvoiceLines::BrochureForDisplay(rs.text(QStringLiteral("brochure")));
    product.campaign = static_cast<qint32>(rs.integer(QStringLiteral("campaign")));
    const qint64 page = rs.integer(QStringLiteral("page"));
    // A null page and the kNoPage marker both become 0, meaning no page.
    product.page = rs.isNull(QStringLiteral("page")) || page == InvoiceLines::kNoPage ? 0 : static_cast<int>(page);
    product.description = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("description")));
    product.shade = ZRDataSource::UnEscapeString(rs.text(QStringLiteral("shade")));
    if (!rs.isNull(QStringLiteral("price")))
        product.price = rs.real(QStringLiteral("price"));
    return product;
}

// For an ordinary code the campaign must match exactly, so a lineCampaign of 0 only finds products
// stored with campaign 0.
bool ProductExists(ZRDataSource& data, qint64 code, qint32 lineCampaign)
{
    const QString sql =
        code >= InvoiceQueries::kFirstSpecialCode
            ? QStringLiteral("select id from specials where id=%1").arg(code)
            : QStringLiteral("select prodcode,brochure,campaign,page,description,shade,price from products "
                             "where prodcode=%1 and campaign=%2")
                  .arg(code)
                  .arg(lineCampaign);
    RecordSet rs = data.SQLSelect(sql);
    return !data.Error() && rs && !rs.atEnd();
}

QDate CampaignDelivery(ZRDataSource& data, qint32 campaign, int order)
{
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select delivery from campaigns where id=%1 and ordernumber=%2").arg(campaign).arg(order));
    if (data.Error() || !rs || rs.atEnd())
        return {};
    // Only the first ten characters are parsed as an ISO yyyy-MM-dd date, so a time stored after
    // it is ignored; text that does not parse gives an invalid QDate.
    return QDate::fromString(rs.text(0).left(10), Qt::ISODate);
}

} // namespace InvoiceEditorQueries
