#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class RecordSet;

// How the item lines of one printed invoice fall onto its sheets: at most
// 22 lines on the first sheet and 33 on each continuation sheet, each under
// the bold title row. The customer's earlier undelivered items follow the
// invoice's own under a two-row heading (an empty row and the heading) that
// goes to a new sheet unless it fits together with at least one item.
// An invoice always has a first sheet, even without items.
namespace InvoiceSheets {

constexpr int kFirstSheetLines = 22;
constexpr int kLaterSheetLines = 33;
// The heading with the first item after it.
constexpr int kHeadingLines = 3;

inline const QString kPreviousUndeliveredItems = QStringLiteral("Undelivered from previous order -");

struct Sheet
{
    int number = 1;          // 1 is the first sheet
    QVector<QStringList> rows; // item rows, without the title row
};

// "Page", "Code", "Qty", "Description", "Shade", "Each", "Total".
QStringList TitleRow();

// One item line of an invoice, amounts kept as numbers.
struct ItemLine
{
    QString page;
    qint64 prodcode = 0;
    qint64 qty = 0;
    QString description;
    QString shade;
    double price = 0;
    double total = 0;
};

// The lines of a record set of items (columns page, prodcode, qty,
// description, shade, price, ttlprice), from its current record on.
QVector<ItemLine> ReadItems(RecordSet& items);

// The seven cells of an item row: codes 0 and 1 (charges, not products)
// print without page, code and quantity. Codes are padded to codeLength
// digits (the ProdcodeLength option).
QStringList ItemCells(const ItemLine& line, int codeLength);

QVector<Sheet> Paginate(const QVector<ItemLine>& items, const QVector<ItemLine>& earlier, int codeLength);

} // namespace InvoiceSheets
