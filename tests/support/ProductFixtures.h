#pragma once

#include <QList>
#include <QString>

// Products, specials, a campaign calendar and sold lines for tests of the
// product windows, written to the open data file (App::DataSource()) through
// InvoiceFixtures, so a failed write fails the test.
namespace ProductFixtures {

struct Product
{
    qint64 code = 0;
    int campaign = 0;
    QString brochure = QStringLiteral("KC");
    int page = 1;
    QString description;
    QString shade;
    double price = 0;
};

// One row of products; description and shade are stored escaped.
void addProduct(const Product& product);
void addProduct(qint64 code, int campaign, const QString& brochure, int page, const QString& description,
                const QString& shade = QString(), double price = 9.95);

// A special with its list-one items, each (product code, campaign).
struct SpecialItem
{
    qint64 prodcode = 0;
    int campaign = 0;
};
void addSpecial(qint64 id, const QString& description, const QString& shade, int priceOption, double price,
                const QString& pageStart, const QList<SpecialItem>& items);

// count consecutive campaigns of a calendar starting at first (200701),
// numbered across year ends with maxPerYear campaigns a year, one order
// each, order-by dates a fortnight apart ending well in the future, so that
// the last of them is ahead of today. Returns the ids in order.
QList<int> addCalendar(int first, int count, int maxPerYear = 18);

// A customer invoice in the campaign with one line of the product (or of the
// special, when special is set: the line carries its id as prodcode and
// specialid) at qty pieces.
void addSoldLine(qint64 prodcode, int campaign, int qty, const QString& brochure = QStringLiteral("KC"),
                 qint64 special = 0);

// The number of rows of products with that key (0 or 1).
int productRows(qint64 code, int campaign, const QString& brochure);

} // namespace ProductFixtures
