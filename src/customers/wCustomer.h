#pragma once

#include "data/ChangeCounter.h"
#include "platform/DataSourceAccess.h"
#include "app/DocumentWindow.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Customers": the representative's customer book. The customers on the
// left; for the selected one five tabs: a summary (address, notes, default
// order, sales figures), the brochures dropped and collected, the invoices,
// the products bought and the payments. Only the visible tab is kept
// current. Every change (flag, order number, notes, brochure record) is
// stored at once. One instance at most, held by App::ShowCustomer.
class wCustomer : public DocumentWindow
{
    Q_OBJECT
public:
    static const QString kCustFilter1; // "All"
    static const QString kCustFilter2; // "Active"
    static const QString kCustFilter3; // "InActive"
    static const QString kCustFilter4; // "Not Ordered Yet"
    static const QString kErrorGettingData;
    static const QString kErrorMakingChanges;
    static const QString kErrorSavingNotes;
    static const QString kErrorAddingDrop;
    static const QString kErrorAddingCollect;
    static const QString kErrorAddingOrdered;

    // The tabs of tDetail, in order.
    enum Tab { TabSummary, TabBrochures, TabInvoices, TabProducts, TabPayments };

    explicit wCustomer(DataSourceAccess data, QWidget* parent = nullptr);

    // Fills the window: the list, the current campaign, the selected customer.
    void Open();
    bool FollowsDataFile() const override { return true; }
    void RefreshForNewDataFile() override;

    void UpdateCustomerList();
    void ShowNoOrderCustomers();
    void ShowCurrentCampaign();
    // The selected customer's id as text; empty when none is selected.
    QString CurrentCustomerID() const;
    void UpdateInfo();
    void ShowCustomerDetails();
    void UpdateCustomerName();
    void UpdateDefaultOrderOptions(int n);
    // The total and the outstanding sales come from one statement, so each
    // of these shows both.
    void ShowTotalSales();
    void ShowLastSale();
    void ShowOustandingSales();
    bool SaveNotes();
    // The detail report of the selected invoices, or of all the customer's
    // invoices when none is selected.
    void ShowInvoiceDetail();
    bool SaveDeliveryNotes();
    void ShowBrochureList();
    bool AddBrochureDrop(const QString& campaign);
    bool AddBrochureCollect(const QString& campaign);
    bool AddBrochureInvoice(const QString& campaign);
    void ShowInvoiceList();
    // The invoice printing window for the selected invoice, the selected
    // invoices, or every listed invoice when none is selected.
    void ShowInvoicePrinting();
    void ShowProductList();
    void ShowPaymentList();
    void AddNewCustomer();
    void EditCustomer();
    // A new invoice for the selected customer in the invoice editor.
    void AddNewInvoice();
    void EditInvoice(qint32 invoiceId);

    // The context menus as they would pop up now (the caller owns them), and
    // what choosing one of their entries does.
    QMenu* BrochureContextMenu();
    void BrochureMenuChosen(const QString& entry);
    QMenu* InvoiceContextMenu();
    void InvoiceMenuChosen(const QString& entry);

    // Selects the customer's row; false when it is not listed.
    bool SelectCustomer(qint64 customerId);

    int mCustomersCount = 0;
    int mCustomersOldCount = 0;

    QComboBox* mCustFilter;
    QTreeWidget* lbCustomers;
    QLabel* stCustomerCount;
    QPushButton* bNewCustomer;
    QLabel* stCurCampaign;
    QTabWidget* tDetail;
    QLabel* stCustName;
    QCheckBox* cbActive;
    QPushButton* bEditCustomer;
    QComboBox* mDefaultOrder;
    QLabel* stTotalSales;
    QLabel* stLastSale;
    QLabel* stOustandingTotal;
    QPlainTextEdit* eNotes;
    QPushButton* bSaveNotes;
    QPlainTextEdit* eDelNotes;
    QPushButton* bSaveDelNotes;
    QPushButton* bNewInvoice;
    QTreeWidget* lbBrochures;
    QTreeWidget* lbInvoices;
    QPushButton* bInvoiceDetail;
    QPushButton* bInvoiceDetail1;
    QTreeWidget* lbProducts;
    QTreeWidget* lbPayments;
    QSplitter* m_ListSplitter;
    QSplitter* m_NotesSplitter;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSummaryTab();
    QWidget* buildListTab(QTreeWidget* list, const QList<QWidget*>& buttons);
    qint64 currentCustomer() const;
    void activeClicked(bool checked);
    void defaultOrderChosen(int index);
    void saveNotesClicked();
    void saveDelNotesClicked();
    // Reverts a notes field to what is stored (the Option key on its Save).
    void revertNotes(const QString& column, QPlainTextEdit* field, QPushButton* save);
    bool saveNotes(const QString& column, QPlainTextEdit* field, QPushButton* save);
    void clearDetails();
    void showCustomerCount();
    void paintCustomerRow(QTreeWidgetItem* row);
    // The total and the outstanding sales of the selected customer.
    void showSalesFigures();
    bool write(const QStringList& statements, const QString& failureMessage);
    // A change of the shown customer's row, stored only while the row is as
    // it was shown; changed meanwhile, the user is told and the customer
    // shown again as it is now. Failed, failureMessage is shown.
    ChangeCounter::Outcome writeCustomer(const QString& statement, const QString& failureMessage);
    QTreeWidgetItem* selectedInvoice() const;
    void payAndDeliver(bool pay, bool deliver);
    void partialDelivery();
    void enableInvoiceReports();
    QList<qint64> invoiceIds(bool onlySelected) const;

    // The service charge as an SQL number.
    QString serviceCharge() const;

    DataSourceAccess m_DataSource;
    bool m_Opened = false;
    int m_StoredDefaultOrder = 0;
    // The shown customer's change counter as read or written.
    qint64 m_CustomerChanges = 0;
};
