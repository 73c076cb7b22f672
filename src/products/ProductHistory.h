#pragma once

#include "platform/StyleGridModel.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

class ZRDataSource;

// The queries and texts of the product history: for a product code or a
// special's id, one block per campaign in which it was sold (or, with
// includeUnsold, in which it is in a brochure), each with the invoice lines
// that sold it.
namespace ProductHistory {

// A code of 1000000 or more is a special's id.
constexpr qint64 kFirstSpecialID = 1000000;

// The blocks of one code, newest campaign first: prodcode, campaign,
// description, shade, price, priceoption.
QString BlocksSql(qint64 code, bool includeUnsold);
// The invoice lines of every block of one code, in no order: qty, custid,
// campaign, ordernumber (of the invoice), linecampaign (the block's).
QString LinesSql(qint64 code);
// The name and address of the given customers: id, name, stnum, stname.
QString CustomersSql(const QList<qint64>& customers);

// An invoice line of a block.
struct Line
{
    qint64 lineCampaign; // the block's
    qint64 campaign; // the invoice's
    qint64 orderNumber;
    qint64 qty;
    // Three blanks, then the customer's name, number and street joined by
    // blanks, a missing part as an empty one.
    QString customer;
};

// The lines of every block of one code, by the line's campaign, then the
// invoice's campaign, then the customer's name and address (a customer with
// a part of it missing first). Each customer is read once, however many
// lines name them, and the lines are ordered here instead of in a statement
// that would join and sort every line.
QVector<Line> ReadLines(ZRDataSource& data, qint64 code);

// The price column: a "%Off" special's price as a percentage (15 is
// 15.00%), anything else as an amount.
QString PriceText(double price, qint64 priceOption, bool special);
// The campaign and order of the invoice, then the quantity right-aligned in
// six characters: "2024-05-2     3".
QString InvoiceText(qint64 campaign, qint64 orderNumber, qint64 qty);

// The window's rows for a list of codes: per code its blocks (campaign,
// code, description, shade, price, with a line under each cell), under each
// block its invoice lines (invoice and quantity over the first two columns,
// the customer over the last three) and an empty row. The statements run
// when the rows are read; the texts are made only for the rows shown.
class Rows : public StyleGridModel::RowSource
{
public:
    enum Column { ColumnCampaign = 1, ColumnCode, ColumnDescription, ColumnShade, ColumnPrice };

    // blockBorders: the pool index of the blocks' cell borders.
    Rows(ZRDataSource& data, const QList<qint32>& codes, bool includeUnsold, int blockBorders);

    int Count() const override { return int(m_Rows.size()); }
    void Fill(int index, StyleGridModel::Row& row) const override;

private:
    struct Block
    {
        qint64 code;
        qint64 campaign;
        QString description;
        QString shade;
        double price;
        qint64 priceOption;
    };
    enum class Kind : qint8 { Block, Line, Empty };
    struct Entry
    {
        Kind kind;
        qint32 index; // into m_Blocks or m_Lines
    };

    void add(ZRDataSource& data, qint32 code, bool includeUnsold);

    QVector<Entry> m_Rows;
    QVector<Block> m_Blocks;
    QVector<Line> m_Lines;
    int m_CodeLength;
    int m_BlockBorders;
};

} // namespace ProductHistory
