/*
 * Describes the customerproducts summary table once, as a SummaryTable, and answers most public
 * calls by passing them on to it. The grouping query fills the table for all customers; restricted
 * to one customer, it is the plain query the Products tab can fall back on. TableSql reads the
 * stored rows with the same columns and order, so Agrees can compare the two as equal lists of
 * rows. Ensure checks agreement for one customer only, the customer of the newest line, rather
 * than for the whole table.
 */
#include "data/CustomerProducts.h"

#include "data/RecordSet.h"
#include "data/SchemaScripts.h"
#include "data/SummaryTable.h"
#include "data/ZRDataSource.h"

namespace CustomerProducts {

namespace {

const QString kTable = QStringLiteral("customerproducts");
const QStringList kTables = {kTable, QStringLiteral("customerproducts_changed")};
const QStringList kTriggers = {
    QStringLiteral("customerproducts_count"),          QStringLiteral("customerproducts_line_insert"),
    QStringLiteral("customerproducts_line_delete"),    QStringLiteral("customerproducts_line_update"),
    QStringLiteral("customerproducts_invoice_insert"), QStringLiteral("customerproducts_invoice_delete"),
    QStringLiteral("customerproducts_invoice_update"), QStringLiteral("customerproducts_product_insert"),
    QStringLiteral("customerproducts_product_delete"), QStringLiteral("customerproducts_product_update"),
    QStringLiteral("customerproducts_special_insert"), QStringLiteral("customerproducts_special_delete"),
    QStringLiteral("customerproducts_special_update")};

// The lines summed per customer and product (code, campaign, brochure)
// first; each product is then described once: by the line's own brochure
// ("bb" lines have none, so any brochure of the campaign), or by the special
// the code stands for. Unordered; for one customer or, with 0, for all.
// Columns custid, code, campaign, qty, description, shade.
QString grouping(qint64 customer)
{
    // A product field is looked up in the row with the line's code and campaign, on the line's own
    // brochure or, for 'bb', on the lowest brochure; limit 1 keeps a single row when several
    // brochures match.
    const QString product = QStringLiteral(
        "(select p.%1 from products p where p.prodcode=g.code and p.campaign=g.pcampaign"
        " and (p.brochure=g.brochure or g.brochure='bb') order by p.brochure limit 1)");
    // Codes above 999999 are looked up as special ids; a lower code gives null here.
    const QString special = QStringLiteral("(select s.%1 from specials s where s.id=g.code and g.code>999999)");
    const auto column = [&](const char* name) {
        const QString field = QString::fromLatin1(name);
        // coalesce prefers the product's field and falls back to the special's; with neither of
        // them the column is null.
        return QStringLiteral("coalesce(%1,%2)").arg(product.arg(field), special.arg(field));
    };
    // With 0 there is no customer condition, which is the form the table's fill uses.
    const QString customerCondition = customer == 0 ? QString() : QStringLiteral(" and i.custid=%1").arg(customer);
    // The inner query sums quantities per brochure, so each brochure is described on its own. The
    // outer query then adds up rows that share customer, code, description and shade, and keeps
    // the newest invoice campaign. For example, code 123 bought 2 times in campaign 5 and 3 times
    // in campaign 7, with the same description, gives one row with qty 5 and campaign 7.
    return QStringLiteral("select g.custid as custid , g.code as code , max(g.campaign) as campaign ,"
                          " sum(g.qty) as qty , %1 as description , %2 as shade from (select i.custid as custid ,"
                          " max(i.campaign) as campaign , it.prodcode as code , it.campaign as pcampaign ,"
                          " it.brochure as brochure , sum(it.qty) as qty from invoices i"
                          " join invoiceitems it on it.invid=i.id where it.prodcode is not null%3"
                          " group by i.custid,it.prodcode,it.campaign,it.brochure) g"
                          " group by g.custid,g.code,description,shade")
        .arg(column("description"), column("shade"), customerCondition);
}

// The customer of the newest invoice line; 0 without one.
qint64 newestLineCustomer(ZRDataSource& data)
{
    RecordSet rs = data.SQLSelect(QStringLiteral(
        "select i.custid from invoiceitems it join invoices i on i.id=it.invid order by it.id desc limit 1"));
    // Gives 0 when there are no lines or the select yields nothing.
    return rs && !rs.atEnd() ? rs.integer(0) : 0;
}

const SummaryTable& summary()
{
    // Built on first use and shared by every call; the arguments include custid as the customer
    // column.
    static const SummaryTable table{kTable,
                                    kTables,
                                    {kTable + QStringLiteral("_code")},
                                    kTriggers,
                                    SchemaScripts::customerProducts(),
                                    SchemaScripts::customerProductsPg(),
                                    QStringLiteral("custid, code, campaign, qty, description, shade"),
                                    grouping(0),
                                    QStringLiteral("custid")};
    return table;
}

// The tab's order, the same on every engine whatever a server's collation:
// description, shade (a missing one first), code.
QString tabOrder(const ZRDataSource& data)
{
    // coalesce turns a missing description or shade into '', which sorts it first, and code breaks
    // ties. PlainSql and TableSql both append this order, so their rows line up one by one.
    return QStringLiteral(" order by %1, %2, code")
        .arg(data.TextOrder(QStringLiteral("coalesce(description,'')")),
             data.TextOrder(QStringLiteral("coalesce(shade,'')")));
}

} // namespace

QString PlainSql(const ZRDataSource& data, qint64 customer)
{
    // The grouping is wrapped as the derived table f so that the same columns and order apply as
    // in TableSql.
    return QStringLiteral("select campaign , code , qty , description , shade from (%1) as f")
               .arg(grouping(customer))
           + tabOrder(data);
}

QString TableSql(const ZRDataSource& data, qint64 customer)
{
    return QStringLiteral("select campaign , code , qty , description , shade from customerproducts"
                          " where custid=%1")
               .arg(customer)
           + tabOrder(data);
}

bool Supported(const ZRDataSource& data)
{
    return SummaryTable::Supported(data);
}

bool Present(ZRDataSource& data)
{
    return summary().Present(data);
}

bool Agrees(ZRDataSource& data, qint64 customer)
{
    // Equal data gives identical row lists only because both queries share tabOrder.
    return SummaryTable::SameRows(data, TableSql(data, customer), PlainSql(data, customer));
}

QList<qint64> Disagreeing(ZRDataSource& data, int limit)
{
    return summary().Disagreeing(data, limit);
}

QStringList RemoveStatements()
{
    return summary().RemoveStatements();
}

QStringList RemoveStatements(const ZRDataSource& data)
{
    return summary().RemoveStatements(data);
}

QStringList BuildStatements()
{
    return summary().BuildStatements();
}

QStringList BuildStatements(const ZRDataSource& data)
{
    return summary().BuildStatements(data);
}

bool Rebuild(ZRDataSource& data)
{
    return summary().Rebuild(data);
}

bool Ensure(ZRDataSource& data, const std::function<bool()>& proceed)
{
    // Agreement is sampled for a single customer to keep the check cheap; a difference for another
    // customer is what Disagreeing reports.
    return summary().Ensure(data, [&data] { return Agrees(data, newestLineCustomer(data)); }, proceed);
}

} // namespace CustomerProducts
