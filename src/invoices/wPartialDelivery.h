#pragma once

#include <QDialog>
#include <optional>

class InvoiceItemsGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class ZRDataSource;

// "Partial Delivery": an invoice paid or handed over in parts. The user
// ticks the lines delivered now, sees their value against the balance, and
// records a delivery of the ticked lines, a payment of a typed amount, or
// both. Shown modally by kovoAccCommonSQL::InvoicePartialDeliver (Run);
// closed any way but by a successful action it counts as cancelled.
class wPartialDelivery : public QDialog
{
    Q_OBJECT
public:
    static const QString kNoInvoice;
    static const QString kPaymentError;
    static const QString kDeliveryError;

    explicit wPartialDelivery(ZRDataSource& data, QWidget* parent = nullptr);

    // Shows the window modally for the invoice; true unless cancelled.
    static bool Run(ZRDataSource& data, qint32 invoiceId);

    // Loads the invoice; false (after a message) when it cannot be read.
    bool EditInvoice(qint32 invoiceId);
    void UpdateCustomerDetails();
    void UpdateCounts();
    void EnableButtons();
    // The invoice total (lines plus service charge) in stTotal.
    void AddTotal();
    bool PayInvoice();
    bool DeliverSelected();
    bool PayAndDeliverSelected();

    // The typed payment; nothing when the field holds no amount.
    std::optional<double> typedPayment() const;
    double currentBalance() const { return m_CurrentBalance; }

    bool HasCanceled = false;
    qint32 mInvoiceID = 0;
    qint32 mCustID = 0;

    InvoiceItemsGrid* lbItems;
    QLabel* stCampaign;
    QLabel* stOrder;
    QLabel* stDelivery;
    QLabel* stCustomer;
    QLabel* stPhones;
    QLabel* stServiceCharge;
    QLabel* stTotal;
    QLabel* stItemCount;
    QLabel* stDelivered;
    QLabel* stStartBalance;
    QLabel* stSelectedCount;
    QLabel* stSelectedValue;
    QLabel* stNewBalance;
    QLineEdit* ePaymentAmt;
    QPushButton* bTickAll;
    QPushButton* bDeliver;
    QPushButton* bPay;
    QPushButton* bPayDeliver;
    QPushButton* bCancel;

public slots:
    bool _FileQuit_Enabled() { return false; }
    void _FileClose_Action() { reject(); }

    void done(int result) override;

private:
    void tickAll();
    void finishWith(bool succeeded);

    ZRDataSource& m_Data;
    double m_ServiceCharge = 0.0;
    double m_CurrentBalance = 0.0;
    int m_TickedCount = 0;
};
