/*
 * Writes product-window rows by building insert statements and passing each to
 * InvoiceFixtures::execute, so they go wherever the fixtures point and every failed write fails
 * the test. addSoldLine first makes a customer and an invoice through InvoiceFixtures, then
 * inserts the line directly. productRows reads back through InvoiceFixtures::scalar.
 */
#include "support/ProductFixtures.h"

#include "data/ZRDataSource.h"
#include "invoices/kovoAccCommonSQL.h"
#include "support/InvoiceFixtures.h"

#include <QDate>

namespace ProductFixtures {

using kovoAccCommonSQL::SqlDecimal;

void addProduct(const Product& product)
{
    // Text values are escaped before they go between quotes. Description and shade pass true as
    // the second argument to EscapeString; brochure does not.
    InvoiceFixtures::execute(
        QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price) "
                       "values (%1,'%2',%3,%4,'%5','%6',%7)")
            .arg(product.code)
            .arg(ZRDataSource::EscapeString(product.brochure))
            .arg(product.campaign)
            .arg(product.page)
            .arg(ZRDataSource::EscapeString(product.description, true),
                 ZRDataSource::EscapeString(product.shade, true), SqlDecimal(product.price)));
}

void addProduct(qint64 code, int campaign, const QString& brochure, int page, const QString& description,
                const QString& shade, double price)
{
    // Packs the values into a Product so both overloads build the same statement.
    addProduct(Product{code, campaign, brochure, page, description, shade, price});
}

void addSpecial(qint64 id, const QString& description, const QString& shade, int priceOption, double price,
                const QString& pageStart, const QList<SpecialItem>& items)
{
    // %4 fills both pagestart and pageend, so the special starts and ends on the same page.
    InvoiceFixtures::execute(
        QStringLiteral("insert into specials (id,priceoption,price,pagestart,pageend,description,shade) "
                       "values (%1,%2,%3,'%4','%4','%5','%6')")
            .arg(id)
            .arg(priceOption)
            .arg(SqlDecimal(price), ZRDataSource::EscapeString(pageStart),
                 ZRDataSource::EscapeString(description, true), ZRDataSource::EscapeString(shade, true)));
    // Each item becomes a row under list number 1, with the special's id as code; an empty list
    // leaves the special without items.
    for (const SpecialItem& item : items)
        InvoiceFixtures::execute(
            QStringLiteral("insert into specialitems (code,listno,prodcode,campaign) values (%1,1,%2,%3)")
                .arg(id)
                .arg(item.prodcode)
                .arg(item.campaign));
}

QList<int> addCalendar(int first, int count, int maxPerYear)
{
    QList<int> ids;
    // first is year*100+number: 200701 splits into year 2007 and number 1.
    int year = first / 100;
    int number = first % 100;
    // The last campaign closes a month from today, the others a fortnight apart before it.
    QDate orderBy = QDate::currentDate().addDays(30 - 14 * (count - 1));
    // With count 3 the first order-by date is 30-14*2 = 2 days from today, then 16, then 30.
    for (int i = 0; i < count; ++i) {
        const int id = year * 100 + number;
        // Every campaign has order 1 and a delivery date ten days after its order-by date.
        InvoiceFixtures::addCampaign(id, 1, orderBy, orderBy.addDays(10));
        ids << id;
        orderBy = orderBy.addDays(14);
        // With maxPerYear 18, number 18 is followed by number 1 of the next year: 200718 then
        // 200801.
        if (++number > maxPerYear) {
            number = 1;
            ++year;
        }
    }
    return ids;
}

void addSoldLine(qint64 prodcode, int campaign, int qty, const QString& brochure, qint64 special)
{
    // Every call makes its own customer named Buyer and its own invoice, so repeated calls never
    // share an invoice.
    const qint64 customer = InvoiceFixtures::addCustomer(QStringLiteral("Buyer"));
    const qint64 invoice = InvoiceFixtures::addInvoice(customer, campaign);
    // price is fixed at 1 and ttlprice reuses %4, so the line total equals qty. %6 is the
    // special's id, or SQL null when special is 0.
    InvoiceFixtures::execute(
        QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice,specialid) "
                       "values (%1,'%2',%3,%4,%5,1,%4,%6)")
            .arg(invoice)
            .arg(ZRDataSource::EscapeString(brochure))
            .arg(campaign)
            .arg(qty)
            .arg(prodcode)
            .arg(special ? QString::number(special) : QStringLiteral("null")));
}

int productRows(qint64 code, int campaign, const QString& brochure)
{
    // Counts rows instead of testing for one, so a duplicate key shows up as 2.
    return InvoiceFixtures::scalar(
               QStringLiteral("select count(*) from products where prodcode=%1 and campaign=%2 and brochure='%3'")
                   .arg(code)
                   .arg(campaign)
                   .arg(ZRDataSource::EscapeString(brochure)))
        .toInt();
}

} // namespace ProductFixtures
