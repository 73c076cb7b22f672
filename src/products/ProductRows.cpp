/*
 * Turns product query results into grid rows in two steps: each constructor walks its RecordSet
 * once and keeps a Product per record, and Fill builds one row's cell texts only when the grid
 * asks for that index. ListRows reads fixed column positions and totals the quantities as it
 * reads. SearchRows looks its columns up by name first. Both put the raw code, not its display
 * text, into the code cell's tag and use it for row actions.
 */
#include "products/ProductRows.h"

#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "products/ProductCatalogue.h"
#include "products/ProductInput.h"

#include <memory>

namespace ProductRows {

namespace {

// Each call replaces the cell's extras with a new object, so a tag set earlier on the same cell is
// dropped.
void setTag(StyleGridModel::Cell& cell, const QVariant& tag)
{
    cell.extras = std::make_shared<StyleGridModel::CellExtras>();
    cell.extras->tag = tag;
}

// Codes above the largest product code are specials; Fill leaves their code cell text untouched
// instead of formatting them as product codes.
bool isSpecial(qint64 code)
{
    return code > ProductInput::kLargestProdcode;
}

} // namespace

ListRows::ListRows(RecordSet& rs, bool allCampaigns, int codeLength) : m_All(allCampaigns), m_CodeLength(codeLength)
{
    // An invalid result leaves the list empty, so Count is 0 and TotalQty is 0.
    if (!rs)
        return;
    m_Products.reserve(rs.recordCount());
    // Columns: prodcode, brochure, page, description, shade, priceoption, price, qty.
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        Product p;
        p.code = rs.integer(0);
        p.brochure = rs.text(1);
        // In the all-campaigns list, page, price option and price keep their Product defaults, and
        // Fill never shows them.
        if (!m_All) {
            p.page = rs.value(2);
            p.priceOption = int(rs.integer(5));
            p.price = rs.real(6);
        }
        p.description = rs.text(3);
        p.shade = rs.text(4);
        p.qty = rs.integer(7);
        // m_Total sums the quantity of every row, including zeros and specials.
        m_Total += p.qty;
        m_Products.append(std::move(p));
    }
}

void ListRows::Fill(int index, StyleGridModel::Row& row) const
{
    QVector<StyleGridModel::Cell>& cells = row.cells;
    // The enum is 1-based and cells are 0-based, hence the "- 1" below; a row with fewer cells
    // than the last column is left as it is.
    if (cells.size() < ColQty)
        return;
    const Product& p = m_Products.at(index);
    cells[ColBrochure - 1].text = p.brochure;
    if (!m_All) {
        cells[ColPage - 1].text = ProductCatalogue::PageText(p.page);
        cells[ColPrice - 1].text = ProductCatalogue::PriceText(p.priceOption, p.price, true);
    }
    if (!isSpecial(p.code))
        cells[ColCode - 1].text = kovoCommonFunctions::ProdcodeForDisplay(p.code, m_CodeLength);
    cells[ColDescription - 1].text = ZRDataSource::UnEscapeString(p.description);
    cells[ColShade - 1].text = ZRDataSource::UnEscapeString(p.shade);
    // A quantity of 0 leaves the Qty cell text unchanged, so "none" reads as empty.
    if (p.qty != 0)
        cells[ColQty - 1].text = QString::number(p.qty);
    // Row actions take the code from here, never from the shown text.
    setTag(cells[ColCode - 1], p.code);
    row.itemData = p.code;
}

SearchRows::SearchRows(RecordSet& rs, int codeLength) : m_CodeLength(codeLength)
{
    if (!rs)
        return;
    // Missing columns give negative indexes; only priceoption is tested, and a missing one reads
    // as price option 0.
    const int code = rs.columnIndex(QStringLiteral("prodcode"));
    const int campaign = rs.columnIndex(QStringLiteral("campaign"));
    const int priceOption = rs.columnIndex(QStringLiteral("priceoption"));
    const int price = rs.columnIndex(QStringLiteral("price"));
    const int brochure = rs.columnIndex(QStringLiteral("brochure"));
    const int page = rs.columnIndex(QStringLiteral("page"));
    const int description = rs.columnIndex(QStringLiteral("description"));
    const int shade = rs.columnIndex(QStringLiteral("shade"));
    m_Products.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        Product p;
        p.code = rs.integer(code);
        p.campaign = int(rs.integer(campaign));
        p.priceOption = priceOption >= 0 ? int(rs.integer(priceOption)) : 0;
        p.price = rs.real(price);
        p.brochure = rs.text(brochure);
        p.page = rs.value(page);
        p.description = rs.text(description);
        p.shade = rs.text(shade);
        m_Products.append(std::move(p));
    }
}

void SearchRows::Fill(int index, StyleGridModel::Row& row) const
{
    QVector<StyleGridModel::Cell>& cells = row.cells;
    // Price is the last column, so a row shorter than that is left unfilled.
    if (cells.size() < ColPrice)
        return;
    const Product& p = m_Products.at(index);
    cells[ColBrochure - 1].text = p.brochure;
    cells[ColCampaign - 1].text = QString::number(p.campaign).right(2); // "09" of 202409
    cells[ColPage - 1].text = ProductCatalogue::PageText(p.page);
    if (!isSpecial(p.code))
        cells[ColProdcode - 1].text = kovoCommonFunctions::ProdcodeForDisplay(p.code, m_CodeLength);
    cells[ColDescription - 1].text = ZRDataSource::UnEscapeString(p.description);
    cells[ColShade - 1].text = ZRDataSource::UnEscapeString(p.shade);
    cells[ColPrice - 1].text = ProductCatalogue::PriceText(p.priceOption, p.price, false);
    // The numbers behind the cells: the code (shown cut to the code length,
    // or not at all for a special), the whole campaign and the price.
    setTag(cells[ColProdcode - 1], p.code);
    setTag(cells[ColCampaign - 1], p.campaign);
    setTag(cells[ColPrice - 1], p.price);
}

} // namespace ProductRows
