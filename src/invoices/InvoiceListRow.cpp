/*
 * Rows for the invoice lists keep an invoice id and their amounts as numbers in user roles beside
 * the shown text, and sort by those numbers; SetUp prepares a tree widget for such rows and sorts
 * it on header clicks. Selected and Row cast the widget's items back to this type, so every
 * top-level item of such a list must be one of these rows.
 */
#include "invoices/InvoiceListRow.h"

#include "data/NumberFormat.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {
// Roles above Qt::UserRole keep these numbers apart from the text in the display role.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kAmountRole = Qt::UserRole + 2;
} // namespace

InvoiceListRow::InvoiceListRow(const QSet<int>& moneyColumns, const QSet<int>& checkColumns)
    : m_MoneyColumns(moneyColumns), m_CheckColumns(checkColumns)
{
    for (int column : moneyColumns)
        setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

qint32 InvoiceListRow::invoiceId() const
{
    // Gives 0 when no id was ever set.
    return data(0, kIdRole).toInt();
}

void InvoiceListRow::setInvoiceId(qint32 id)
{
    setData(0, kIdRole, id);
    setText(0, QString::number(id));
}

double InvoiceListRow::amount(int column) const
{
    return data(column, kAmountRole).toDouble();
}

bool InvoiceListRow::hasAmount(int column) const
{
    // Tells an unset amount from a stored 0, which amount() cannot do.
    return data(column, kAmountRole).isValid();
}

void InvoiceListRow::setAmount(int column, double value)
{
    setData(column, kAmountRole, value);
    setText(column, NumberFormat::Money(value));
}

void InvoiceListRow::clearAmount(int column)
{
    setData(column, kAmountRole, QVariant());
    setText(column, QString());
}

void InvoiceListRow::setBackground(const QColor& color)
{
    // Covers only the columns the row holds values in at the time of the call, so call it after
    // the row is filled.
    for (int column = 0; column < columnCount(); ++column)
        QTreeWidgetItem::setBackground(column, color);
}

bool InvoiceListRow::operator<(const QTreeWidgetItem& other) const
{
    // A row outside any tree compares by column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (m_MoneyColumns.contains(column)) {
        // Rows without an amount come first, as the lowest amounts.
        const QVariant mine = data(column, kAmountRole);
        const QVariant theirs = other.data(column, kAmountRole);
        // Two rows without amounts compare equal; a row without one sorts before a row with one,
        // so an ascending sort shows empty amounts first.
        if (!mine.isValid() || !theirs.isValid())
            return !mine.isValid() && theirs.isValid();
        return mine.toDouble() < theirs.toDouble();
    }
    if (m_CheckColumns.contains(column))
        return checkState(column) < other.checkState(column);
    return text(column).localeAwareCompare(other.text(column)) < 0;
}

namespace InvoiceListRows {

void SetUp(QTreeWidget* list, const QStringList& headers, const QList<int>& hiddenColumns)
{
    list->setColumnCount(headers.size());
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    list->header()->setSortIndicatorShown(false);
    list->header()->setSectionsClickable(true);
    list->header()->ensurePolished();
    for (int column : hiddenColumns)
        list->setColumnHidden(column, true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [list](int column) {
        QHeaderView* header = list->header();
        // The sort indicator starts hidden, so the first click on any column sorts ascending; a
        // second click on the same column sorts descending, and a third sorts ascending again.
        // Each click sorts once, so rows added afterwards stay where they are inserted.
        const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
        const Qt::SortOrder order = again && header->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        header->setSortIndicatorShown(true);
        list->sortItems(column, order);
    });
}

InvoiceListRow* Selected(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<InvoiceListRow*>(selected.first());
}

InvoiceListRow* Row(QTreeWidget* list, int index)
{
    return static_cast<InvoiceListRow*>(list->topLevelItem(index));
}

} // namespace InvoiceListRows
