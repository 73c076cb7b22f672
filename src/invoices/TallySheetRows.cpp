/*
 * Builds the tally sheet. Fill clears the writer and gives its model a Sheet, a row source that
 * runs the product and customer queries once in its constructor and then fills cells by index when
 * asked. Product quantities are summed from vtallysheet for one invoice campaign, optionally
 * limited to a list of order numbers. Unless the sort leaves campaigns out, they are grouped and
 * ordered by brochure campaign. SortOfChoice turns the user's sort choice into the Sort that picks
 * the query's grouping and order.
 */
#include "invoices/TallySheetRows.h"

#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceReportText.h"
#include "platform/StyleGridModel.h"

#include <memory>

using namespace InvoiceReportText;

namespace TallySheetRows {

namespace {

// The sheet's rows: a heading per brochure campaign (when grouped by it),
// the products with a line under each, an empty row, the customers.
class Sheet : public StyleGridModel::RowSource
{
public:
    Sheet(ZRDataSource& data, qint32 campaign, const QString& orders, Sort sort, int productBorders);
    int Count() const override { return int(m_Rows.size()); }
    void Fill(int index, StyleGridModel::Row& row) const override;

private:
    enum class Kind : qint8 { Heading, Product, Empty, Customers };
    struct Entry
    {
        Kind kind;
        qint64 number; // heading: the campaign; product: its code
        QString qty;   // product: its quantity; customers: their number
        QString description;
        QString shade;
    };
    // One compact entry per displayed row, in display order. Fill turns an entry into text only
    // when that row is drawn.
    QVector<Entry> m_Rows;
    int m_CodeLength;
    // An index into the model's border table. It is computed once in TallySheetRows::Fill and
    // applied to every product row.
    int m_ProductBorders;
};

Sheet::Sheet(ZRDataSource& data, qint32 campaign, const QString& orders, Sort sort, int productBorders)
    : m_CodeLength(kovoOptions::ProdcodeLength(data)), m_ProductBorders(productBorders)
{
    const bool withCampaign = sort != Sort::ByDescriptionWithoutCampaign;
    // With the campaign column, the row is campaign, prodcode, description, shade, qty. Without
    // it, every column moves one place left. For example, qty is read at first + 3, which is
    // column 4 with the campaign and column 3 without.
    const int first = withCampaign ? 1 : 0; // the column of prodcode
    RecordSet rs = data.SQLSelect(ProductsSql(campaign, orders, sort));
    if (rs && !rs.atEnd()) {
        m_Rows.reserve(rs.recordCount() + 8);
        qint64 heading = 0;
        for (; !rs.atEnd(); rs.moveNext()) {
            // A heading is added whenever column 0 holds a new campaign. Both campaign queries
            // order by campaign first, so each campaign gets exactly one heading. For example,
            // campaigns 11, 11, 12 give Heading 11, two products, Empty, Heading 12, one product.
            if (withCampaign && (m_Rows.isEmpty() || rs.integer(0) != heading)) {
                if (!m_Rows.isEmpty())
                    m_Rows.append({Kind::Empty, 0, {}, {}, {}}); // separator
                heading = rs.integer(0);
                m_Rows.append({Kind::Heading, heading, {}, {}, {}});
            }
            m_Rows.append({Kind::Product, rs.integer(first), rs.text(first + 3), rs.text(first + 1),
                           rs.text(first + 2)});
        }
        // This empty row, and so the gap before the customer row, exists only when there were
        // products.
        m_Rows.append({Kind::Empty, 0, {}, {}, {}}); // the empty row before the customer row
    }
    RecordSet customers = data.SQLSelect(CustomersSql(campaign, orders));
    // The customer row appears whenever the count query returns a row, even when there are no
    // products.
    if (customers && !customers.atEnd())
        m_Rows.append({Kind::Customers, 0, customers.text(0), {}, {}});
}

void Sheet::Fill(int index, StyleGridModel::Row& row) const
{
    const Entry& entry = m_Rows.at(index);
    QVector<StyleGridModel::Cell>& cells = row.cells;
    // Columns are numbered from 1 and ColDescription is the highest one used, so a row with fewer
    // cells is left blank.
    if (cells.size() < ColDescription)
        return;
    switch (entry.kind) {
    case Kind::Heading:
        // The campaign as the user knows it (2026-18), not its stored id.
        cells[ColCode - 1].text = kHeadingBrochure + QLatin1Char(' ')
                                  + kovoCommonSQL::FormatCampaignID(static_cast<int>(entry.number), 0);
        cells[ColCode - 1].span = 3; // wider than the code column
        break;
    case Kind::Product:
        // A special is named by its description; it has no product code to show.
        if (entry.number < InvoiceQueries::kFirstSpecialCode)
            cells[ColCode - 1].text = kovoCommonFunctions::ProdcodeForDisplay(entry.number, m_CodeLength);
        cells[ColQty - 1].text = entry.qty;
        cells[ColDescription - 1].text = DescriptionWithShade(entry.description, entry.shade);
        // Only product rows get the bottom border. Headings, empty rows and the customer row have
        // none.
        for (int column = ColCode; column <= ColDescription; ++column)
            cells[column - 1].borders = m_ProductBorders;
        break;
    case Kind::Customers:
        // The customer count goes in the quantity column, with its label in the description
        // column.
        cells[ColQty - 1].text = entry.qty;
        cells[ColDescription - 1].text = kovoTexts::kCustomers;
        break;
    case Kind::Empty:
        break;
    }
}

} // namespace

QStringList Headers()
{
    return {kColProdCodeHeader, kColQtyHeader, kColDescriptionHeader};
}

QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth)
{
    return {70, 40, pageColumnWidth(112, 440, false)};
}

Sort SortOfChoice(const QString& choice)
{
    // Any other choice, an empty one included, sorts by product code.
    if (choice == kSortChoiceDescription)
        return Sort::ByDescription;
    if (choice == kSortChoiceDescriptionNoCampaign)
        return Sort::ByDescriptionWithoutCampaign;
    return Sort::ByProdcode;
}

// invcampaign selects the invoices. The campaign column in the result is the brochure campaign
// used for the headings. Without that column, the same product and shade from different brochure
// campaigns merge into one summed row.
QString ProductsSql(qint32 campaign, const QString& orders, Sort sort)
{
    const QString c = QString::number(campaign);
    const QString ordersClause =
        orders.isEmpty() ? QString() : QStringLiteral(" and invordernumber in (%1)").arg(orders);
    if (sort == Sort::ByDescriptionWithoutCampaign)
        return QStringLiteral("select prodcode,description,shade,sum(qty) as qty from vtallysheet "
                              " where invcampaign=%1%2 group by 1,2,3 order by description,shade")
            .arg(c, ordersClause);
    return QStringLiteral("select campaign,prodcode,description,shade,sum(qty) as qty from vtallysheet "
                          " where invcampaign=%1%2 group by 1,2,3,4")
               .arg(c, ordersClause)
           + (sort == Sort::ByDescription ? QStringLiteral(" order by campaign,description,shade")
                                          : QStringLiteral(" order by campaign,prodcode"));
}

QString CustomersSql(qint32 campaign, const QString& orders)
{
    // count(distinct(custid)) counts each customer once, using the same optional order-number
    // filter as the product query.
    return QStringLiteral("select count(distinct(custid)) from invoices where campaign=%1").arg(campaign)
           + (orders.isEmpty() ? QString() : QStringLiteral(" and ordernumber in (%1)").arg(orders));
}

void Fill(ReportGridWriter& grid, ZRDataSource& data, qint32 campaign, const QString& orders, Sort sort)
{
    grid.RemoveAllRows();
    StyleGridModel& model = grid.Model();
    // The border index is looked up once and shared by every product row of the new sheet.
    const int productBorders = model.BordersIndex(StyleGridBorders::bottomOnly());
    // The model receives the sheet through a shared_ptr, and the queries run here, while the sheet
    // is being constructed.
    model.AppendRows(std::make_shared<Sheet>(data, campaign, orders, sort, productBorders));
}

} // namespace TallySheetRows
