#include "products/ProductHistory.h"

#include "data/NumberFormat.h"
#include "data/kovoCommonSQL.h"


namespace {
// The "%Off" pricing of a special.
constexpr qint64 kPricePercentOff = 3;
} // namespace

namespace ProductHistory {

QString BlocksSql(qint64 code, bool includeUnsold)
{
    const QString k = QString::number(code);
    // A block is sold when one line of it has a quantity: the engine stops at
    // the first such line instead of summing all of them. The union removes
    // the rows that differ only in the brochure or the special's item.
    const QString soldProduct =
        includeUnsold ? QString()
                      : QStringLiteral(" and exists (select 1 from invoiceitems it where it.prodcode=p.prodcode"
                                       " and it.campaign=p.campaign and it.brochure=p.brochure"
                                       " and it.qty is not null)");
    const QString soldSpecial =
        includeUnsold ? QString()
                      : QStringLiteral(" and exists (select 1 from invoiceitems it where it.specialid=s.id"
                                       " and it.campaign=si.campaign and it.qty is not null)");
    return QStringLiteral("select p.prodcode as prodcode,p.campaign as campaign,p.description as description,"
                          "p.shade as shade,p.price as price, 0 as priceoption"
                          " from products p where p.prodcode=")
           + k + soldProduct
           + QStringLiteral(" UNION "
                            " select s.id as prodcode, si.campaign as campaign, s.description as description,"
                            " s.shade as shade, s.price as price, s.priceoption as priceoption"
                            " from specials s"
                            " left join specialitems si on si.code=s.id"
                            " where s.id=")
           + k + soldSpecial + QStringLiteral(" order by 2 desc,1");
}

QString LinesSql(qint64 code)
{
    const QString k = QString::number(code);
    // A product's lines come from the index of codes alone; a special's lines
    // that name another code are added from the index of specials.
    return QStringLiteral("select it.qty as qty,"
                          " '   '||coalesce(c.name,'')||' '||coalesce(c.stnum,'')||' '||coalesce(c.stname,'')"
                          " as customer, i.campaign as campaign, i.ordernumber as ordernumber,"
                          " it.campaign as linecampaign"
                          " from (select qty, invid, campaign from invoiceitems where prodcode=%1"
                          " union all select qty, invid, campaign from invoiceitems"
                          " where specialid=%1 and prodcode is not %1) it"
                          " left join invoices i on it.invid=i.id"
                          " left join customers c on i.custid=c.id"
                          " order by it.campaign, i.campaign, c.name||' '||c.stnum||' '||c.stname")
        .arg(k);
}

QString PriceText(double price, qint64 priceOption, bool special)
{
    if (special && priceOption == kPricePercentOff)
        return NumberFormat::Percent(price / 100.0);
    return NumberFormat::Money(price);
}

QString InvoiceText(qint64 campaign, qint64 orderNumber, qint64 qty)
{
    return kovoCommonSQL::FormatCampaignID(static_cast<int>(campaign), static_cast<int>(orderNumber))
           + QString::number(qty).rightJustified(6, QLatin1Char(' '));
}

} // namespace ProductHistory
