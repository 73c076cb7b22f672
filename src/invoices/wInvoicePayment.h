#pragma once

#include "app/DocumentWindow.h"

class InvoiceListRow;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class RecordSet;
class ZRDataSource;

// "Invoice Payments": every open customer invoice (not fully paid or not
// fully delivered) up to a campaign, with the amount still owed, for paying
// and delivering one invoice after another. One instance at most, held by
// App::ShowInvoicePayments.
class wInvoicePayment : public DocumentWindow
{
    Q_OBJECT
public:
    enum Column {
        ColumnId = 0,
        ColumnCampaign,
        ColumnName,
        ColumnAddress,
        ColumnAmount,
        ColumnPaid,
        ColumnDelivered,
        ColumnPersonal,
        ColumnItemCount,
        ColumnCount
    };

    explicit wInvoicePayment(ZRDataSource& data, QWidget* parent = nullptr);

    // Lists the open invoices of every campaign up to campaign (0: all).
    void UpdateList(qint32 campaign);
    void UpdateCounts();
    void EnableButtons();
    void RemoveInvoice();
    // The actions on the selected row; the row is read again afterwards and
    // leaves the list once its invoice is settled.
    void InvoicePay();
    void InvoiceDeliver();
    void InvoicePayAndDeliver();
    void InvoicePartialDeliver();
    void UpdateInvoiceBalance();

    double mInvoiceValue = 0.0;

    QTreeWidget* lbInvoices;
    QLabel* stInvoiceCount;
    QLabel* stInvoiceValue;
    QPushButton* bPay;
    QPushButton* bDeliver;
    QPushButton* bPayDeliver;
    QPushButton* bPartialDeliver;
    QPushButton* bClose;
    QFrame* cDelRows;
    QFrame* cPaidRows;

private:
    ZRDataSource& m_Data;

    void fillRow(InvoiceListRow* row, const RecordSet& rs);
    void paintRow(InvoiceListRow* row);
    void showContextMenu(const QPoint& position);
    void markInvoice(bool personal);

    qint32 m_Campaign = 0;
};
