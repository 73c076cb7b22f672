/*
 * A QTableWidget that keeps each invoice line in one row of cells: the visible text, plus a number
 * in kValueRole for the item id, unit price and total, and a special's id in kSpecialRole on the
 * code cell. Every setter first calls ensureCells so all cells of the row exist; SetText drops the
 * stored number of amount and code cells, while SetEach, SetTotal and SetSpecialCode set text and
 * number together. Readers such as Code, Each and Line turn those cells back into values, and
 * LinesToStore gathers them for saving. Sorting moves whole items between rows so their hidden
 * data travels with them, and closeEditor lets the owner choose the next cell.
 */
#include "invoices/InvoiceItemsGrid.h"


#include "data/NumberFormat.h"
#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceQueries.h"

#include <QCollator>
#include <QHeaderView>
#include <QLineEdit>
#include <algorithm>
#include <numeric>

namespace {
// Roles beside the display text: the numeric value of id, price and total cells, and a special's
// id on the code cell.
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kSpecialRole = Qt::UserRole + 2;

// Three-way comparison; a NaN on either side compares as equal.
int compareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

InvoiceItemsGrid::InvoiceItemsGrid(bool withTicks, QWidget* parent) : QTableWidget(0, ColumnCount, parent)
{
    // The labels must follow the order of the Column enum.
    setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("X"), QStringLiteral("Broch"),
                               QStringLiteral("Camp"), QStringLiteral("Page"), QStringLiteral("ProdCode"),
                               QStringLiteral("Qty"), QStringLiteral("Description"), QStringLiteral("Shade"),
                               QStringLiteral("Each"), QStringLiteral("Total"), QStringLiteral("delivered")});
    setColumnHidden(ColumnId, true);
    setColumnHidden(ColumnTick, !withTicks);
    setColumnHidden(ColumnDelivered, true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setWordWrap(false);
    // No click or key opens a cell; cells open only through EditCell, whose editItem ignores these
    // triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(ColumnDescription, QHeaderView::Stretch);
    header->setHighlightSections(false);
    setColumnWidth(ColumnTick, 28);
    setColumnWidth(ColumnBrochure, 50);
    setColumnWidth(ColumnCampaign, 44);
    setColumnWidth(ColumnPage, 44);
    setColumnWidth(ColumnProdcode, 76);
    setColumnWidth(ColumnQty, 40);
    setColumnWidth(ColumnShade, 110);
    setColumnWidth(ColumnEach, 70);
    setColumnWidth(ColumnTotal, 76);
    // Clicking the column already sorted ascending sorts it descending; any other click, including
    // a third click on that column, sorts ascending.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        const Qt::SortOrder order = column == m_SortColumn && m_SortOrder == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        SortLines(column, order);
    });
    // Only tick cells raise TickChanged; the blockers in ensureCells and SortLines stop cell
    // creation and moves from raising it.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == ColumnTick)
            emit TickChanged(item->row());
    });
}

QTableWidgetItem* InvoiceItemsGrid::cell(int row, int column) const
{
    return item(row, column);
}

void InvoiceItemsGrid::ensureCells(int row)
{
    const QSignalBlocker blocker(this);
    // Only missing cells are created, so text and data already in a row survive; the tick cell is
    // checkable but not editable as text.
    for (int column = 0; column < ColumnCount; ++column) {
        if (item(row, column))
            continue;
        auto* cell = new QTableWidgetItem;
        if (column == ColumnTick) {
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            cell->setCheckState(Qt::Unchecked);
        }
        if (column == ColumnEach || column == ColumnTotal)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
}

int InvoiceItemsGrid::AppendLine()
{
    const int row = rowCount();
    insertRow(row);
    ensureCells(row);
    return row;
}

void InvoiceItemsGrid::ShowLines(ZRDataSource& data, const QList<InvoiceLine>& lines)
{
    // Clears every existing row first, so nothing of the previous invoice remains.
    setRowCount(0);
    for (const InvoiceLine& line : lines) {
        const int row = AppendLine();
        SetItemId(row, line.id);
        SetText(row, ColumnBrochure, line.brochure);
        SetText(row, ColumnCampaign, InvoiceLines::CampaignForDisplay(line.campaign));
        SetText(row, ColumnPage, InvoiceLines::PageForDisplay(line.page, line.page == 0));
        // A special keeps its id in the code cell's hidden data and shows no text; other codes are
        // shown formatted.
        if (line.isSpecial())
            SetSpecialCode(row, line.code);
        else
            SetText(row, ColumnProdcode, InvoiceLines::ProdcodeForDisplay(data, line.code));
        SetText(row, ColumnQty, QString::number(line.qty));
        SetText(row, ColumnDescription, line.description);
        SetText(row, ColumnShade, line.shade);
        SetEach(row, line.price);
        SetTotal(row, line.total());
        SetDeliveryStamp(row, line.delivered);
    }
}

std::optional<InvoiceLine> InvoiceItemsGrid::Line(int row, qint32 invoiceCampaign, bool priceNeeded) const
{
    const std::optional<qint64> code = Code(row);
    const std::optional<qint64> qty = Qty(row);
    // With priceNeeded false a missing price reads 0, so the line is still returned; with it true,
    // the line is nothing.
    const std::optional<double> each = priceNeeded ? Each(row) : Each(row).value_or(0.0);
    if (!code || !qty || !each)
        return std::nullopt;
    InvoiceLine line;
    line.id = ItemId(row);
    // The brochure is stored trimmed and in upper case whatever was typed.
    line.brochure = Text(row, ColumnBrochure).trimmed().toUpper();
    line.campaign = LineCampaign(row, invoiceCampaign);
    line.code = *code;
    line.qty = *qty;
    line.price = *each;
    // A page that is empty or not a number reads 0.
    line.page = Text(row, ColumnPage).toInt();
    line.description = Text(row, ColumnDescription);
    line.shade = Text(row, ColumnShade);
    line.delivered = DeliveryStamp(row);
    return line;
}

qint32 InvoiceItemsGrid::LineCampaign(int row, qint32 invoiceCampaign) const
{
    const std::optional<int> campaign = ShownCampaign(row);
    // An empty or non-numeric campaign cell gives campaign 0.
    return campaign ? InvoiceLines::BuildCampaignID(invoiceCampaign, *campaign) : 0;
}

void InvoiceItemsGrid::ShowProduct(int row, const InvoiceEditorQueries::Product& product)
{
    // A brochure the user already typed is kept.
    if (Text(row, ColumnBrochure).isEmpty() && !product.brochure.isEmpty())
        SetText(row, ColumnBrochure, product.brochure);
    if (product.campaign != 0)
        SetText(row, ColumnCampaign, InvoiceLines::CampaignForDisplay(product.campaign));
    SetText(row, ColumnPage, InvoiceLines::PageForDisplay(product.page, product.page == 0));
    SetText(row, ColumnDescription, product.description);
    SetText(row, ColumnShade, product.shade);
    // Without a product price, the unit price already on the line stays.
    if (product.price)
        SetEach(row, *product.price);
}

void InvoiceItemsGrid::ClearProduct(int row, bool keepCampaign)
{
    // Price and total go through SetText, so their stored numbers are cleared with the text.
    for (int column : {ColumnCampaign, ColumnPage, ColumnDescription, ColumnShade, ColumnEach, ColumnTotal})
        if (column != ColumnCampaign || !keepCampaign)
            SetText(row, column, QString());
}

std::optional<qint64> InvoiceItemsGrid::Qty(int row) const
{
    return InvoiceLines::ParseDigits(Text(row, ColumnQty));
}

void InvoiceItemsGrid::ShowLineTotal(int row)
{
    // The total comes from InvoiceLine::total; SetEach also rewrites the price text in its money
    // format.
    const std::optional<qint64> qty = Qty(row);
    const std::optional<double> each = Each(row);
    if (!qty || !each)
        return;
    InvoiceLine line;
    line.qty = *qty;
    line.price = *each;
    SetEach(row, line.price);
    SetTotal(row, line.total());
}

double InvoiceItemsGrid::LinesTotal() const
{
    double sum = 0.0;
    // Only a stored total counts; a line whose total was never shown adds 0.
    for (int row = 0; row < rowCount(); ++row)
        sum += Total(row).value_or(0.0);
    return sum;
}

QString InvoiceItemsGrid::Text(int row, int column) const
{
    const QTableWidgetItem* c = cell(row, column);
    return c ? c->text() : QString();
}

void InvoiceItemsGrid::SetText(int row, int column, const QString& text)
{
    // The stored number is dropped because the new text may not be an amount: after SetText(row,
    // ColumnEach, "abc"), Each returns nothing rather than the old price.
    ensureCells(row);
    QTableWidgetItem* c = cell(row, column);
    c->setText(text);
    if (column == ColumnEach || column == ColumnTotal)
        c->setData(kValueRole, QVariant());
    // Setting code text drops a special's id, so a typed code replaces the special.
    if (column == ColumnProdcode)
        c->setData(kSpecialRole, QVariant());
}

qint32 InvoiceItemsGrid::ItemId(int row) const
{
    const QTableWidgetItem* c = cell(row, ColumnId);
    return c ? c->data(kValueRole).toInt() : 0;
}

void InvoiceItemsGrid::SetItemId(int row, qint32 id)
{
    ensureCells(row);
    cell(row, ColumnId)->setData(kValueRole, id);
    // Id 0, a line not saved yet, shows an empty cell.
    cell(row, ColumnId)->setText(id ? QString::number(id) : QString());
}

std::optional<qint64> InvoiceItemsGrid::Code(int row) const
{
    // A carried special id wins over any code text; an id of 0 means none.
    if (const qint64 special = SpecialCode(row))
        return special;
    return InvoiceLines::ParseDigits(Text(row, ColumnProdcode));
}

qint64 InvoiceItemsGrid::SpecialCode(int row) const
{
    const QTableWidgetItem* c = cell(row, ColumnProdcode);
    return c ? c->data(kSpecialRole).toLongLong() : 0;
}

void InvoiceItemsGrid::SetSpecialCode(int row, qint64 code)
{
    ensureCells(row);
    // A special has no product code to show: its id rides in the cell.
    QTableWidgetItem* c = cell(row, ColumnProdcode);
    c->setText(QString());
    c->setData(kSpecialRole, code);
}

std::optional<double> InvoiceItemsGrid::Each(int row) const
{
    const QTableWidgetItem* c = cell(row, ColumnEach);
    if (!c)
        return std::nullopt;
    const QVariant value = c->data(kValueRole);
    // Only the stored number is read: text typed into the cell counts once ReadTypedEach has
    // stored it.
    if (value.isValid())
        return value.toDouble();
    return std::nullopt;
}

void InvoiceItemsGrid::SetEach(int row, double each)
{
    ensureCells(row);
    cell(row, ColumnEach)->setText(NumberFormat::Money(each));
    cell(row, ColumnEach)->setData(kValueRole, each);
}

std::optional<double> InvoiceItemsGrid::Total(int row) const
{
    const QTableWidgetItem* c = cell(row, ColumnTotal);
    if (!c || !c->data(kValueRole).isValid())
        return std::nullopt;
    return c->data(kValueRole).toDouble();
}

void InvoiceItemsGrid::SetTotal(int row, double total)
{
    ensureCells(row);
    cell(row, ColumnTotal)->setText(NumberFormat::Money(total));
    cell(row, ColumnTotal)->setData(kValueRole, total);
}

void InvoiceItemsGrid::ReadTypedEach(int row)
{
    const QString typed = Text(row, ColumnEach);
    // Typing in the cell changes only its text and leaves the previously stored price in place;
    // this replaces that price with the parsed amount, or clears it through SetText when the text
    // is no amount.
    if (const std::optional<double> each = InvoiceLines::ParseMoney(typed))
        SetEach(row, *each);
    else
        SetText(row, ColumnEach, typed);
}

QString InvoiceItemsGrid::DeliveryStamp(int row) const
{
    return Text(row, ColumnDelivered);
}

void InvoiceItemsGrid::SetDeliveryStamp(int row, const QString& stamp)
{
    SetText(row, ColumnDelivered, stamp);
}

QList<int> InvoiceItemsGrid::RowsWithStamp(const QString& stamp) const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (DeliveryStamp(row) == stamp)
            rows << row;
    return rows;
}

bool InvoiceItemsGrid::Ticked(int row) const
{
    const QTableWidgetItem* c = cell(row, ColumnTick);
    return c && c->checkState() == Qt::Checked;
}

void InvoiceItemsGrid::SetTicked(int row, bool ticked)
{
    ensureCells(row);
    cell(row, ColumnTick)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool InvoiceItemsGrid::IsBlank(int row) const
{
    // Description, quantity and price play no part: a line is blank only without a saved id, typed
    // code or special.
    return ItemId(row) == 0 && Text(row, ColumnProdcode).trimmed().isEmpty() && SpecialCode(row) == 0;
}

bool InvoiceItemsGrid::HasBlankLine(int besides) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (row != besides && IsBlank(row))
            return true;
    return false;
}

// Forward: code goes to quantity, quantity to price, and any other column to the next line's code.
// Backwards: price to quantity, quantity to code, and any other column to the same line's price.
InvoiceItemsGrid::Cell InvoiceItemsGrid::NextCell(int column, bool backwards)
{
    if (!backwards) {
        if (column == ColumnProdcode)
            return {ColumnQty, false};
        if (column == ColumnQty)
            return {ColumnEach, false};
        return {ColumnProdcode, true};
    }
    if (column == ColumnEach)
        return {ColumnQty, false};
    if (column == ColumnQty)
        return {ColumnProdcode, false};
    return {ColumnEach, false};
}

int InvoiceItemsGrid::LineCount() const
{
    int lines = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (!IsBlank(row))
            ++lines;
    return lines;
}

bool InvoiceItemsGrid::CodeCleared(int row) const
{
    // A special's line shows no code but carries one.
    return ItemId(row) != 0 && Text(row, ColumnProdcode).trimmed().isEmpty() && SpecialCode(row) == 0;
}

// removed must point to a list whenever a saved line's code was cleared. A non-blank line whose
// code, quantity or price does not parse goes in neither list.
QList<InvoiceLine> InvoiceItemsGrid::LinesToStore(qint32 invoiceCampaign, QList<qint32>* removed) const
{
    QList<InvoiceLine> lines;
    for (int row = 0; row < rowCount(); ++row) {
        if (IsBlank(row))
            continue;
        if (CodeCleared(row))
            *removed << ItemId(row);
        else if (const std::optional<InvoiceLine> line = Line(row, invoiceCampaign))
            lines << *line;
    }
    return lines;
}

int InvoiceItemsGrid::PlaceCode(ZRDataSource& data, int row, qint64 code, int campaignNumber)
{
    // When the given row is negative or taken, the last row is used if blank, else a new one: with
    // three filled lines, row 3 is appended.
    if (row < 0 || !IsBlank(row)) {
        row = rowCount() - 1;
        if (row < 0 || !IsBlank(row))
            row = AppendLine();
    }
    if (code >= InvoiceQueries::kFirstSpecialCode)
        SetSpecialCode(row, code);
    else
        SetText(row, ColumnProdcode, InvoiceLines::ProdcodeForDisplay(data, code));
    SetText(row, ColumnCampaign, InvoiceLines::CampaignForDisplay(campaignNumber));
    return row;
}

std::optional<int> InvoiceItemsGrid::ShownCampaign(int row) const
{
    bool numeric = false;
    // Empty or non-numeric text fails toInt, giving nothing.
    const int campaign = Text(row, ColumnCampaign).toInt(&numeric);
    return numeric ? std::optional<int>(campaign) : std::nullopt;
}

void InvoiceItemsGrid::SetLineColor(int row, const QColor& color)
{
    ensureCells(row);
    for (int column = 0; column < ColumnCount; ++column)
        cell(row, column)->setBackground(color);
}

int InvoiceItemsGrid::CompareLines(int a, int b, int column) const
{
    if (column == ColumnBrochure || column == ColumnDescription || column == ColumnShade) {
        // Built once and shared by every call; case is ignored, and the collator's result is
        // reduced to -1, 0 or 1.
        static const QCollator collator = [] {
            QCollator c;
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int c = collator.compare(Text(a, column), Text(b, column));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Price and total use their stored numbers, the code its parsed value, the tick 1 or 0, other
    // columns their trimmed text as a number; anything missing or unparsable counts 0.
    auto number = [this, column](int row) -> double {
        if (column == ColumnEach)
            return Each(row).value_or(0.0);
        if (column == ColumnTotal)
            return Total(row).value_or(0.0);
        if (column == ColumnProdcode)
            return static_cast<double>(Code(row).value_or(0));
        if (column == ColumnTick)
            return Ticked(row) ? 1.0 : 0.0;
        return Text(row, column).trimmed().toDouble();
    };
    return compareNumbers(number(a), number(b));
}

int InvoiceItemsGrid::CompareRows(int a, int b, int column) const
{
    const bool aEmpty = Text(a, ColumnDescription).isEmpty();
    const bool bEmpty = Text(b, ColumnDescription).isEmpty();
    if (aEmpty != bEmpty)
        return aEmpty ? 1 : -1;
    return CompareLines(a, b, column);
}

void InvoiceItemsGrid::SortLines(int column, Qt::SortOrder order)
{
    m_SortColumn = column;
    m_SortOrder = order;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
    const int rows = rowCount();
    QVector<int> lines(rows);
    std::iota(lines.begin(), lines.end(), 0);
    // The stable sort keeps equal lines in their current order; the direction reverses only
    // CompareLines, never the rule that lines without description come last.
    std::stable_sort(lines.begin(), lines.end(), [&](int a, int b) {
        // Lines without description stay last, whichever the direction.
        const bool aEmpty = Text(a, ColumnDescription).isEmpty();
        if (aEmpty != Text(b, ColumnDescription).isEmpty())
            return !aEmpty;
        const int c = CompareLines(a, b, column);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    // takeItem detaches every item with its hidden data; row r then receives the items of old row
    // lines[r], with signals blocked throughout.
    const QSignalBlocker blocker(this);
    QVector<QVector<QTableWidgetItem*>> taken(rows);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < ColumnCount; ++c)
            taken[row] << takeItem(row, c);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < ColumnCount; ++c)
            setItem(row, c, taken[lines[row]][c]);
}

void InvoiceItemsGrid::EditCell(int row, int column)
{
    QTableWidgetItem* c = cell(row, column);
    if (!c)
        return;
    setCurrentItem(c);
    // When the default editor is a QLineEdit, its text is selected so typing replaces it.
    editItem(c);
    if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(indexFromItem(c))))
        editor->selectAll();
}

void InvoiceItemsGrid::FinishEditing()
{
    // commitData writes the open editor's text into the item before the overridden closeEditor
    // shuts it and emits EditorClosed.
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Tab and Shift+Tab hints are turned into NoHint so Qt does not move to the neighbouring cell;
// EditorClosed follows every close.
void InvoiceItemsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The owner moves between cells itself.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableWidget::closeEditor(editor, hint);
    emit EditorClosed();
}
