/*
 * Builds the history of product codes and specials: one block per campaign, with the invoice lines
 * beneath it, as grid rows. For each code, Rows runs BlocksSql, then ReadLines, which runs
 * LinesSql and CustomersSql and sorts the lines in memory; Rows keeps only Entry records that
 * index its block and line vectors. Fill turns one entry into cell texts when the grid asks for
 * that row, using PriceText and InvoiceText. Every statement is built from numbers alone.
 */
#include "products/ProductHistory.h"

#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <limits>


namespace {
// The "%Off" pricing of a special.
constexpr qint64 kPricePercentOff = 3;
// A line whose invoice is missing.
constexpr qint64 kNoCustomer = std::numeric_limits<qint64>::min();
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
    // For specials, the sold test matches invoice lines by special id and by the campaign of the
    // special's item, so each item campaign is tested on its own.
    const QString soldSpecial =
        includeUnsold ? QString()
                      : QStringLiteral(" and exists (select 1 from invoiceitems it where it.specialid=s.id"
                                       " and it.campaign=si.campaign and it.qty is not null)");
    // Both halves filter on the same number, so a product and a special with that number both
    // appear. The left join keeps a special without items, with a null campaign. order by 2 desc,1
    // sorts by campaign, newest first, then by code.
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
    return QStringLiteral("select it.qty as qty, i.custid as custid, i.campaign as campaign,"
                          " i.ordernumber as ordernumber, it.campaign as linecampaign"
                          " from (select qty, invid, campaign from invoiceitems where prodcode=%1"
                          " union all select qty, invid, campaign from invoiceitems"
                          " where specialid=%1 and (prodcode is null or prodcode<>%1)) it"
                          " left join invoices i on it.invid=i.id")
        .arg(k);
}

QString CustomersSql(const QList<qint64>& customers)
{
    QStringList ids;
    ids.reserve(customers.size());
    for (qint64 id : customers)
        ids << QString::number(id);
    // The list must not be empty, since that would give "in ()"; ReadLines skips this query when
    // it has no ids.
    return QStringLiteral("select id, name, stnum, stname from customers where id in (%1)")
        .arg(ids.join(QLatin1Char(',')));
}

QVector<Line> ReadLines(ZRDataSource& data, qint64 code)
{
    struct Read
    {
        Line line;
        qint64 customer;
        qint32 rank; // the customer's place in the order
    };
    QVector<Read> read;
    QSet<qint64> ids;
    RecordSet rs = data.SQLSelect(LinesSql(code));
    read.reserve(rs.recordCount());
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        // Columns follow LinesSql: 0 qty, 1 custid, 2 campaign, 3 ordernumber, 4 linecampaign; a
        // null custid becomes kNoCustomer.
        const qint64 customer = rs.isNull(1) ? kNoCustomer : rs.integer(1);
        read.append({{rs.integer(4), rs.integer(2), rs.integer(3), rs.integer(0), QString()}, customer, 0});
        if (customer != kNoCustomer)
            ids.insert(customer);
    }
    if (read.isEmpty())
        return {};

    // A customer is ordered by name, number and street joined by blanks; one
    // with a part missing has no such text and comes first (rank 0), as does
    // a line without a customer. Customers of equal texts share a place.
    struct Customer
    {
        QString text;
        QString key;
        bool whole;
        qint32 rank;
    };
    const QString blanks = QStringLiteral("   ");
    const QChar blank = QLatin1Char(' ');
    QHash<qint64, Customer> customers;
    customers.reserve(ids.size());
    rs = ids.isEmpty() ? RecordSet() : data.SQLSelect(CustomersSql(ids.values()));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const QString address = rs.text(1) % blank % rs.text(2) % blank % rs.text(3);
        const bool whole = !rs.isNull(1) && !rs.isNull(2) && !rs.isNull(3);
        // text is the displayed cell, the address after three blanks. key is set only when name,
        // number and street are all present, and only such customers are sorted and ranked.
        customers.insert(rs.integer(0), {blanks % address, whole ? address : QString(), whole, 0});
    }
    // ordered points into the hash's values; nothing is inserted into customers after this, so the
    // pointers stay valid.
    QVector<Customer*> ordered;
    for (Customer& customer : customers)
        if (customer.whole)
            ordered.append(&customer);
    std::sort(ordered.begin(), ordered.end(), [](const Customer* a, const Customer* b) { return a->key < b->key; });
    // Ranks start at 1, and equal keys share the rank of the first key in their run: keys A, B, B,
    // C get 1, 2, 2, 4. QString comparison goes by character code, so letter case affects the
    // order.
    for (int i = 0; i < ordered.size(); ++i)
        ordered[i]->rank = i > 0 && ordered[i - 1]->key == ordered[i]->key ? ordered[i - 1]->rank : i + 1;

    // Five blanks, the same text a customer gets when all three parts are empty: three leading
    // blanks plus the two joining blanks.
    const QString noCustomer = blanks + blank + blank;
    for (Read& r : read) {
        const auto found = customers.constFind(r.customer);
        r.line.customer = found == customers.cend() ? noCustomer : found->text;
        // A line without a customer, or whose customer the query did not return, gets rank 0 and
        // so sorts before ranked customers.
        r.rank = found == customers.cend() ? 0 : found->rank;
    }
    // stable_sort keeps the query's row order among lines that are equal in all three keys.
    std::stable_sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
        if (a.line.lineCampaign != b.line.lineCampaign)
            return a.line.lineCampaign < b.line.lineCampaign;
        if (a.line.campaign != b.line.campaign)
            return a.line.campaign < b.line.campaign;
        return a.rank < b.rank;
    });
    QVector<Line> lines;
    lines.reserve(read.size());
    for (Read& r : read)
        lines.append(std::move(r.line));
    return lines;
}

QString PriceText(double price, qint64 priceOption, bool special)
{
    // Only a special can have a percentage price. The stored price is a whole percent, so 20 is
    // passed to NumberFormat::Percent as 0.2.
    if (special && priceOption == kPricePercentOff)
        return NumberFormat::Percent(price / 100.0);
    return NumberFormat::Money(price);
}

QString InvoiceText(qint64 campaign, qint64 orderNumber, qint64 qty)
{
    // rightJustified pads the quantity to six characters but never cuts it: qty 3 adds five blanks
    // and "3", and a seven-digit quantity makes the text longer.
    return kovoCommonSQL::FormatCampaignID(static_cast<int>(campaign), static_cast<int>(orderNumber))
           + QString::number(qty).rightJustified(6, QLatin1Char(' '));
}

Rows::Rows(ZRDataSource& data, const QList<qint32>& codes, bool includeUnsold, int blockBorders)
    : m_CodeLength(kovoOptions::ProdcodeLength(data)), m_BlockBorders(blockBorders)
{
    for (qint32 code : codes)
        add(data, code, includeUnsold);
}

void Rows::add(ZRDataSource& data, qint32 code, bool includeUnsold)
{
    // Code 0 adds nothing, and a code without blocks adds no rows, so its lines are never read.
    if (code == 0)
        return;
    RecordSet blocks = data.SQLSelect(BlocksSql(code, includeUnsold));
    if (!blocks || blocks.atEnd())
        return;
    // The lines of all blocks are read at once, kept by the block's campaign.
    QHash<qint64, QVector<qint32>> linesOfCampaign;
    // m_Lines is shared by all codes, so the indexes continue after the lines of earlier codes:
    // with 10 lines already stored, this code's first line is index 10.
    for (Line& line : ReadLines(data, code)) {
        linesOfCampaign[line.lineCampaign].append(qint32(m_Lines.size()));
        m_Lines.append(std::move(line));
    }
    for (; !blocks.atEnd(); blocks.moveNext()) {
        const qint64 blockCode = blocks.integer(0);
        const qint64 campaign = blocks.integer(1);
        // Each block adds a Block entry, then its lines when the block's code is the code asked
        // for, then an Empty entry as a separator.
        m_Rows.append({Kind::Block, qint32(m_Blocks.size())});
        m_Blocks.append(
            {blockCode, campaign, blocks.text(2), blocks.text(3), blocks.real(4), blocks.integer(5)});
        // A special's block lists its lines as a product's does; a code's
        // lines are listed under its own block only.
        if (blockCode == code)
            for (qint32 line : linesOfCampaign.value(campaign))
                m_Rows.append({Kind::Line, line});
        m_Rows.append({Kind::Empty, 0});
    }
}

void Rows::Fill(int index, StyleGridModel::Row& row) const
{
    const Entry& entry = m_Rows.at(index);
    QVector<StyleGridModel::Cell>& cells = row.cells;
    // Empty rows, and rows with fewer than five cells, are left as they are. Column values start
    // at 1, hence the "- 1" on every cell index.
    if (entry.kind == Kind::Empty || cells.size() < ColumnPrice)
        return;
    if (entry.kind == Kind::Line) {
        const Line& line = m_Lines.at(entry.index);
        // A line row puts the invoice and quantity over the campaign and code columns (span 2) and
        // the customer over the last three columns.
        StyleGridModel::Cell& invoice = cells[ColumnCampaign - 1];
        invoice.text = InvoiceText(line.campaign, line.orderNumber, line.qty);
        invoice.span = 2;
        invoice.alignment = StyleGridKind::kAlignRight;
        cells[ColumnDescription - 1].text = line.customer;
        cells[ColumnDescription - 1].span = 3;
        return;
    }
    const Block& block = m_Blocks.at(entry.index);
    // Ids from kFirstSpecialID upward are specials: they show no code, may show a percentage
    // price, and their id is set as the row's itemData.
    const bool special = block.code >= kFirstSpecialID;
    cells[ColumnCampaign - 1].text = kovoCommonSQL::FormatCampaignID(static_cast<int>(block.campaign), 0);
    if (!special)
        cells[ColumnCode - 1].text = kovoCommonFunctions::ProdcodeForDisplay(block.code, m_CodeLength);
    cells[ColumnDescription - 1].text = block.description;
    cells[ColumnShade - 1].text = block.shade;
    cells[ColumnPrice - 1].text = PriceText(block.price, block.priceOption, special);
    // Only block rows get the borders, from the pool index given at construction, across all five
    // columns.
    for (int column = ColumnCampaign; column <= ColumnPrice; ++column)
        cells[column - 1].borders = m_BlockBorders;
    if (special)
        row.itemData = block.code;
}

} // namespace ProductHistory
