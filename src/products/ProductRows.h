#pragma once

#include "platform/StyleGridModel.h"

#include <QString>
#include <QVariant>
#include <QVector>

class RecordSet;

// The rows of the product windows' grids, read once from a result and
// turned into texts only when a row is read. Every row keeps its code as
// row data.
namespace ProductRows {

// One product or special as read.
struct Product
{
    qint64 code = 0;
    qint64 qty = 0;
    double price = 0;
    int campaign = 0;
    int priceOption = 0;
    QString brochure;
    QVariant page;
    QString description;
    QString shade;
};

// The product list: brochure, page, code, description, shade, price, the
// quantity sold (empty for none); across all campaigns ("All") without page
// and price. The code is also the tag of the code cell. Read from the rows
// of ProductCatalogue::ProductListSql.
class ListRows : public StyleGridModel::RowSource
{
public:
    enum Column { ColBrochure = 1, ColPage, ColCode, ColDescription, ColShade, ColPrice, ColQty };

    ListRows(RecordSet& rs, bool allCampaigns, int codeLength);
    int Count() const override { return int(m_Products.size()); }
    void Fill(int index, StyleGridModel::Row& row) const override;
    // The quantity sold of all rows.
    qint64 TotalQty() const { return m_Total; }

private:
    QVector<Product> m_Products;
    bool m_All;
    int m_CodeLength;
    qint64 m_Total = 0;
};

// The product search: brochure, the campaign's last two digits, page, code,
// description, shade, price; the tags of the code, campaign and price cells
// hold the whole values. Read by column name from the rows of
// ProductCatalogue::ProductSearchSql (priceoption may be missing).
class SearchRows : public StyleGridModel::RowSource
{
public:
    enum Column { ColBrochure = 1, ColCampaign, ColPage, ColProdcode, ColDescription, ColShade, ColPrice };

    SearchRows(RecordSet& rs, int codeLength);
    int Count() const override { return int(m_Products.size()); }
    void Fill(int index, StyleGridModel::Row& row) const override;

private:
    QVector<Product> m_Products;
    int m_CodeLength;
};

} // namespace ProductRows
