#include "products/ProductHistory.h"

#include "data/NumberFormat.h"
#include "data/kovoCommonSQL.h"

#include <QStringList>

namespace {
// The "%Off" pricing of a special.
constexpr qint64 kPricePercentOff = 3;
} // namespace

namespace ProductHistory {

QString BlocksSql(qint64 code, bool includeUnsold)
{
    const QString k = QString::number(code);
    const QString having = includeUnsold ? QString() : QStringLiteral(" having sum(it.qty) is not null");
    return QStringLiteral("select p.prodcode as prodcode,p.campaign as campaign,p.description as description,"
                          "p.shade as shade,p.price as price, 0 as priceoption "
                          " from products p"
                          " left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign"
                          " and it.brochure=p.brochure"
                          " where p.prodcode=")
           + k + QStringLiteral(" group by 1,2,3,4,5,6") + having
           + QStringLiteral(" UNION "
                            " select s.id as prodcode, si.campaign as campaign, s.description as description,"
                            " s.shade as shade, s.price as price, s.priceoption as priceoption"
                            " from specials s"
                            " left join specialitems si on si.code=s.id"
                            " left join invoiceitems it on s.id=it.specialid and si.campaign=it.campaign"
                            " where s.id=")
           + k + QStringLiteral(" group by 1,2,3,4,5,6") + having + QStringLiteral(" order by 2 desc,1");
}

QString LinesSql(qint64 code)
{
    const QString k = QString::number(code);
    // Each side of the "or" on an index of its own: a product's lines by
    // code, a special's by its id.
    return QStringLiteral("select it.qty as qty, c.name as name, c.stnum as stnum, c.stname as stname,"
                          " i.campaign as campaign, i.ordernumber as ordernumber, it.campaign as linecampaign"
                          " from invoiceitems it"
                          " left join invoices i on it.invid=i.id"
                          " left join customers c on i.custid=c.id"
                          " where it.prodcode=")
           + k + QStringLiteral(" or it.specialid=") + k
           + QStringLiteral(" order by it.campaign, i.campaign, c.name||' '||c.stnum||' '||c.stname");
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

QString CustomerText(const QString& name, const QString& streetNumber, const QString& streetName)
{
    return QStringLiteral("   ") + QStringList{name, streetNumber, streetName}.join(QLatin1Char(' '));
}

} // namespace ProductHistory
