#pragma once

#include "platform/DataSourceAccess.h"
#include "app/DocumentWindow.h"
#include "invoices/InvoiceMenus.h"

#include <QList>
#include <QPointer>

class CStyleGridSort;
class RecordSet;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class tCommLevel;

// "Invoices": every invoice of one campaign (and order) with its amount and
// state, the campaign's sales totals, the customer count and the commission
// estimate; the starting point of new invoices, payments, deliveries and the
// invoice reports. One instance at most, held by App::ShowInvoices.
class wInvoices : public DocumentWindow
{
    Q_OBJECT
public:
    // Grid columns count from 1.
    enum Column {
        ColumnId = 1,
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
        ColumnCount = ColumnItemCount
    };

    explicit wInvoices(DataSourceAccess data, QWidget* parent = nullptr);
    ~wInvoices() override;

    // Merges the list query into the rows (ticks are kept, new invoices
    // appended ticked), then the totals. Builds the campaign menu first when
    // the window has not read it yet.
    void RefreshInvoices();
    // Reloads every row (all ticked), then the totals.
    void UpdateInvoices();
    // A new invoice in the editor, the customer chosen first; the list is
    // refreshed afterwards.
    void NewInvoice();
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
    // The report buttons: each opens a new report window for this list.
    void ShowSummaryReport();
    void ShowDetailReport();
    void ShowTallySheet();
    void ShowDeliveryList();
    void ShowPackingSlips();
    // The invoice printing window with the ticked invoices, or (with an id)
    // that invoice alone.
    void PrintInvoices(qint32 invoiceId = 0);
    // A context-menu action on the row of the invoice.
    void RunAction(InvoiceMenus::Action action, qint32 invoiceId);
    // The row of the invoice, or 0.
    int RowOf(qint32 invoiceId) const;
    qint32 InvoiceIdOf(int row) const;

    // The campaign and order chosen in the menus (order 0 for "All").
    qint32 selectedCampaign() const;
    int selectedOrder() const;
    // The ids of the ticked rows, in list order.
    QList<qint32> TickedInvoiceIds() const;

    bool FollowsDataFile() const override { return true; }
    void RefreshForNewDataFile() override;

signals:
    // Asked of the App: the invoice editor for a new invoice (modal), and the
    // payments window on the campaign (0: every campaign).
    void newInvoiceRequested();
    void invoicePaymentsRequested(qint32 campaign);

public:

    bool m_Refreshing = false;
    QPointer<tCommLevel> m_CommissionThread;

    QLabel* stCampaign;
    QComboBox* mCampaigns;
    QLabel* stOrder;
    QComboBox* mOrders;
    CStyleGridSort* lbInvoices;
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
    QPushButton* bEmailInvoices;
    QPushButton* bNewCustomers;

private:
    DataSourceAccess m_DataSource;

    QList<qint64> tickedIds() const;
    void campaignChosen();
    void orderChosen();
    void fillRow(int row, const RecordSet& rs);
    int newRow();
    void paintRows();
    // A header click: amounts as numbers, ticks by their state, the rest as
    // text; a second click on the column reverses.
    bool sortBy(int column);
    void showContextMenu(const QPoint& position);
    // The total of one kind in its label; empty when the query fails.
    void showSales(int kind, QLabel* label);

    bool m_CampaignsRead = false;
};
