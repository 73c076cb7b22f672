#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVariant>

class QTreeWidget;
class QWidget;

// The lists of the customer window: their columns, rows that sort by key,
// and the texts shared by the window's tabs.
namespace CustomerListRows {

enum CustomerColumn { CustID, CustName, CustActive };
enum BrochureColumn { BroID, BroCampaign, BroDrop, BroCollect, BroOrder };
enum InvoiceColumn { InvID, InvCamp, InvItems, InvValue, InvPaid, InvDelivered };
enum ProductColumn { ProdCamp, ProdCode, ProdQty, ProdDescription, ProdShade };
enum PaymentColumn { PayID, PayDate, PayDebit, PayCredit };

inline const QString kTrue = QStringLiteral("true");

// A list row that sorts its columns by their keys (numbers, money, dates)
// where it has them and by text otherwise.
class SortableRow : public QTreeWidgetItem
{
public:
    explicit SortableRow(const QStringList& texts) : QTreeWidgetItem(texts) {}

    void setKey(int column, const QVariant& key);
    bool operator<(const QTreeWidgetItem& other) const override;
};

// A flat list named name with the headings; the hidden columns hidden, the
// right-aligned ones with right-aligned headings.
QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& headings,
                      const QList<int>& hidden, const QList<int>& rightAligned);

// An invoice's paid or delivered state: shown as Yes or No, kept as a flag.
void setInvoiceFlag(QTreeWidgetItem* row, int column, bool set);
bool invoiceFlag(const QTreeWidgetItem* row, int column);

// An SQL date (or date and time) in the short date of the locale; the text
// as it is when it is no date.
QString shortDate(const QString& sqlDate);

} // namespace CustomerListRows
