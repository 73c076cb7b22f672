#pragma once

#include <QColor>
#include <QSet>
#include <QTreeWidgetItem>

class QTreeWidget;

// A row of the invoice lists (the invoice list and the payments window).
// Amounts live as numbers in the row (setAmount) and are only shown as text;
// sorting compares them as numbers, check columns by their tick and every
// other column as text in dictionary order.
class InvoiceListRow : public QTreeWidgetItem
{
public:
    explicit InvoiceListRow(const QSet<int>& moneyColumns, const QSet<int>& checkColumns = {});

    // The invoice id, kept beside the text of column 0.
    qint32 invoiceId() const;
    void setInvoiceId(qint32 id);

    // An amount shown with the money pattern; a null amount shows empty.
    double amount(int column) const;
    bool hasAmount(int column) const;
    void setAmount(int column, double value);
    void clearAmount(int column);

    void setBackground(const QColor& color);

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    QSet<int> m_MoneyColumns;
    QSet<int> m_CheckColumns;
};

namespace InvoiceListRows {
// Sets up a list of these rows: one selected row at a time, sorting by a
// header click (a second click reverses), the given columns hidden.
void SetUp(QTreeWidget* list, const QStringList& headers, const QList<int>& hiddenColumns);
// The selected row, or null.
InvoiceListRow* Selected(QTreeWidget* list);
InvoiceListRow* Row(QTreeWidget* list, int index);
} // namespace InvoiceListRows
