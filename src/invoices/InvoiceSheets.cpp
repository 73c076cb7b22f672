/*
 * Turns an invoice's item records into rows of seven printed cells and splits them into numbered
 * sheets. ReadItems drains a RecordSet into ItemLine values, ItemCells formats one line, and
 * Paginate lays out the invoice's own lines followed, when there are any, by a headed block of
 * earlier undelivered items. The first sheet holds kFirstSheetLines rows, every later one
 * kLaterSheetLines.
 */
#include "invoices/InvoiceSheets.h"

#include "data/NumberFormat.h"
#include "data/RecordSet.h"
#include "data/kovoCommonFunctions.h"
#include "invoices/InvoiceQueries.h"

namespace InvoiceSheets {

QStringList TitleRow()
{
    return {QStringLiteral("Page"),        QStringLiteral("Code"),  QStringLiteral("Qty"),
            QStringLiteral("Description"), QStringLiteral("Shade"), QStringLiteral("Each"),
            QStringLiteral("Total")};
}

QVector<ItemLine> ReadItems(RecordSet& items)
{
    QVector<ItemLine> lines;
    if (!items)
        return lines;
    // Reads from the set's current row to its end and leaves it there; a set that tests false
    // gives no lines.
    for (; !items.atEnd(); items.moveNext()) {
        ItemLine line;
        line.page = items.text(QStringLiteral("page"));
        line.prodcode = items.integer(QStringLiteral("prodcode"));
        line.qty = items.integer(QStringLiteral("qty"));
        line.description = items.text(QStringLiteral("description"));
        line.shade = items.text(QStringLiteral("shade"));
        line.price = items.real(QStringLiteral("price"));
        line.total = items.real(QStringLiteral("ttlprice"));
        lines.append(line);
    }
    return lines;
}

QStringList ItemCells(const ItemLine& line, int codeLength)
{
    const bool product = line.prodcode >= 2;
    // A special is named by its description; it has no product code to print.
    const bool special = line.prodcode >= InvoiceQueries::kFirstSpecialCode;
    // Codes 0 and 1 keep only description, shade and the two amounts; a special keeps page and
    // quantity but leaves the code cell blank.
    return {product ? line.page : QString(),
            product && !special ? kovoCommonFunctions::ProdcodeForDisplay(line.prodcode, codeLength) : QString(),
            product ? QString::number(line.qty) : QString(),
            line.description,
            line.shade,
            NumberFormat::Money(line.price),
            NumberFormat::Money(line.total)};
}

QVector<Sheet> Paginate(const QVector<ItemLine>& items, const QVector<ItemLine>& earlier, int codeLength)
{
    // Starts with one sheet, so empty input still gives a single sheet without rows.
    QVector<Sheet> sheets{Sheet{}};
    int lines = 0;
    const auto limit = [&sheets] {
        return sheets.size() == 1 ? kFirstSheetLines : kLaterSheetLines;
    };
    const auto newSheet = [&] {
        sheets.append(Sheet{int(sheets.size()) + 1, {}});
        lines = 0;
    };
    const auto add = [&](const QStringList& row) {
        if (lines + 1 > limit())
            newSheet();
        sheets.last().rows.append(row);
        ++lines;
    };

    for (const ItemLine& line : items)
        add(ItemCells(line, codeLength));
    if (!earlier.isEmpty()) {
        // The blank row and the heading row go onto one sheet together instead of being split by
        // add().
        if (lines + kHeadingLines > limit())
            newSheet();
        QStringList heading(7, QString());
        sheets.last().rows.append(heading);
        heading[3] = kPreviousUndeliveredItems;
        sheets.last().rows.append(heading);
        lines += 2;
        for (const ItemLine& line : earlier)
            add(ItemCells(line, codeLength));
    }
    return sheets;
}

} // namespace InvoiceSheets
