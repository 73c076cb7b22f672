#pragma once

#include "app/DocumentWindow.h"
#include "invoices/InvoiceMenus.h"

#include <QList>
#include <QPointer>

class InvoiceListRow;
class RecordSet;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class tCommLevel;

// "Invoices": every invoice of one campaign (and order) with its amount and
// state, the campaign's sales totals, the customer count and the commission
// estimate; the starting point of new invoices, payments, deliveries and the
// invoice reports. One instance at most, held by App::ShowInvoices.
class wInvoices : public DocumentWindow
{
    Q_OBJECT
public:
    enum Column {
        ColumnId = 0,
        ColumnCustomer,
        ColumnAddress,
        ColumnAmount,
        ColumnOrder,
        ColumnTick,
        ColumnPersonal,
        ColumnPaid,
        ColumnDelivered,
        ColumnPrinted,
        ColumnItemCount,
        ColumnCount
    };

    explicit wInvoices(QWidget* parent = nullptr);
    ~wInvoices() override;

    // Merges the list query into the rows (ticks are kept, new invoices
    // appended ticked), then the totals. Builds the campaign menu first when
    // the window has not read it yet.
    void RefreshInvoices();
    // Reloads every row (all ticked), then the totals.
    void UpdateInvoices();
    // Opens the editor on an invoice; the list is refreshed afterwards.
    void EditInvoice(qint32 invoiceId);
    void UpdateCampaignMenu();
    void UpdateOrderMenu();
    // The three totals, the customer count and the commission estimate.
    void ShowInvoiceAllTotal();
    void ShowInvoiceCustomerTotal();
    void ShowInvoiceStockTotal();
    void ShowCustomerCount();
    void ShowCommissionLevel();
    void TickAll();
    void DeleteInvoice();
    // A context-menu action on the row of the invoice.
    void RunAction(InvoiceMenus::Action action, qint32 invoiceId);
    // The row of the invoice, or null.
    InvoiceListRow* RowOf(qint32 invoiceId) const;

    // The campaign and order chosen in the menus (order 0 for "All").
    qint32 selectedCampaign() const;
    int selectedOrder() const;
    // The ids of the ticked rows, in list order.
    QList<qint32> TickedInvoiceIds() const;

    bool RefreshForNewDataFile() override;

    bool m_Refreshing = false;
    QPointer<tCommLevel> m_CommissionThread;

    QLabel* stCampaign;
    QComboBox* mCampaigns;
    QLabel* stOrder;
    QComboBox* mOrders;
    QTreeWidget* lbInvoices;
    QPushButton* bAddInvoice;
    QPushButton* bTickAll;
    QPushButton* bPayInvoices;
    QLabel* stTotal;
    QLabel* stTotalCustomer;
    QLabel* stTotalStock;
    QLabel* stCustomerCount;
    QLabel* stCommLevel;
    QGroupBox* gbReports;
    QPushButton* bSummaryReport;
    QPushButton* bDetailReport;
    QPushButton* bTallySheet;
    QPushButton* bDeliveryList;
    QPushButton* bPackingSlips;
    QPushButton* bInvoicePrint;
    QPushButton* bNewCustomers;

private:
    void campaignChosen();
    void orderChosen();
    void fillRow(InvoiceListRow* row, const RecordSet& rs);
    InvoiceListRow* newRow();
    void paintRows();
    void showContextMenu(const QPoint& position);
    // The total of one kind in its label; empty when the query fails.
    void showSales(int kind, QLabel* label);

    bool m_CampaignsRead = false;
};
