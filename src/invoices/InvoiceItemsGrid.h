#pragma once

#include "invoices/Invoice.h"
#include "invoices/InvoiceEditorQueries.h"

#include <QTableWidget>
#include <optional>

// The lines of one invoice, as the invoice editor and the partial-delivery
// window show them: brochure, campaign, page, product code, quantity,
// description, shade, unit price and line total, with the item id, a tick
// and the delivery stamp kept in hidden columns. Amounts and codes are held
// as numbers beside their text; a special's id rides in the code cell.
class InvoiceItemsGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum Column {
        ColumnId = 0,
        ColumnTick,
        ColumnBrochure,
        ColumnCampaign,
        ColumnPage,
        ColumnProdcode,
        ColumnQty,
        ColumnDescription,
        ColumnShade,
        ColumnEach,
        ColumnTotal,
        ColumnDelivered,
        ColumnCount
    };

    // The cell typed in after leaving one with Tab, Return or Enter
    // (backwards with Shift or Option): code, quantity, unit price, then the
    // next line's code; backwards the reverse, the code going to its own
    // line's price.
    struct Cell
    {
        int column;
        bool nextLine;
    };
    static Cell NextCell(int column, bool backwards);

    // withTicks shows the "X" column of lines chosen for delivery.
    explicit InvoiceItemsGrid(bool withTicks, QWidget* parent = nullptr);

    // Replaces the lines with the given ones.
    void ShowLines(ZRDataSource& data, const QList<InvoiceLine>& lines);
    // The line as a value: the campaign shown read relative to the invoice's
    // campaign (InvoiceLines::BuildCampaignID); nothing while its code,
    // quantity or (when priceNeeded) unit price is missing. A line moved to
    // the next campaign takes its price from there, so a missing one reads 0.
    std::optional<InvoiceLine> Line(int row, qint32 invoiceCampaign, bool priceNeeded = true) const;
    // The campaign identifier of the line's two-digit campaign; 0 for none.
    qint32 LineCampaign(int row, qint32 invoiceCampaign) const;
    // Shows the line's product: the brochure when the line has none, the
    // campaign when the product has one, page, description, shade and the
    // price when it has one.
    void ShowProduct(int row, const InvoiceEditorQueries::Product& product);
    // Empties what the line took from its product (campaign unless kept,
    // page, description, shade, price and total).
    void ClearProduct(int row, bool keepCampaign = false);
    // The line's quantity; nothing when not a number.
    std::optional<qint64> Qty(int row) const;
    // Shows the total of the line's quantity and unit price, both rewritten
    // in their display form; nothing changes while either is missing.
    void ShowLineTotal(int row);
    // The lines' totals (a line without one counts 0).
    double LinesTotal() const;
    // Appends an empty line and returns its row.
    int AppendLine();

    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);

    // 0 for a line not saved yet.
    qint32 ItemId(int row) const;
    void SetItemId(int row, qint32 id);
    // The line's product code: the special's id it carries, or the code typed
    // (nothing when the cell is empty or not a number).
    std::optional<qint64> Code(int row) const;
    // A special chosen in the product search: its id, carried by the code
    // cell, which stays empty (a special has no product code).
    qint64 SpecialCode(int row) const;
    void SetSpecialCode(int row, qint64 code);
    // The unit price and line total; nothing when not an amount.
    std::optional<double> Each(int row) const;
    void SetEach(int row, double each);
    std::optional<double> Total(int row) const;
    void SetTotal(int row, double total);
    // Reads a typed unit price once: the amount is kept and shown formatted;
    // text that is no amount stays as typed (and counts as none).
    void ReadTypedEach(int row);
    // The delivery stamp ("justdelivered" after a delivery in the editor).
    QString DeliveryStamp(int row) const;
    void SetDeliveryStamp(int row, const QString& stamp);
    QList<int> RowsWithStamp(const QString& stamp) const;

    bool Ticked(int row) const;
    void SetTicked(int row, bool ticked);

    // No item id and no product code.
    bool IsBlank(int row) const;
    // A blank line other than the given one.
    bool HasBlankLine(int besides = -1) const;
    // The lines that are not blank.
    int LineCount() const;
    // A saved line whose code the user cleared: it is deleted on Update.
    bool CodeCleared(int row) const;
    // The lines to store, in grid order, as values; saved lines whose code
    // was cleared are added to removed instead.
    QList<InvoiceLine> LinesToStore(qint32 invoiceCampaign, QList<qint32>* removed) const;
    // Puts a product chosen in the search on the given line when it is
    // blank, else on the blank last line or a new one; returns its row.
    int PlaceCode(ZRDataSource& data, int row, qint64 code, int campaignNumber);
    // The line's two-digit campaign; nothing when the cell holds none.
    std::optional<int> ShownCampaign(int row) const;

    void SetLineColor(int row, const QColor& color);

    // Sorts by the column: a line without description last in both
    // directions, brochure, description and shade as text in dictionary
    // order, every other column by its number.
    void SortLines(int column, Qt::SortOrder order);
    // -1, 0 or 1: how line a compares with line b by the column, ascending.
    int CompareLines(int a, int b, int column) const;
    // The same, a line without description after every other.
    int CompareRows(int a, int b, int column) const;

    // Opens the cell for typing, its text selected.
    void EditCell(int row, int column);
    // Writes the text of an open cell into the line and closes it.
    void FinishEditing();
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

signals:
    void TickChanged(int row);
    // A cell that was open for typing has closed (its text written or not).
    void EditorClosed();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QTableWidgetItem* cell(int row, int column) const;
    void ensureCells(int row);
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
    int m_SortColumn = -1;
};
