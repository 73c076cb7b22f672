#pragma once

#include "reports/wFormPrinting.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class RecordSet;
class ZRDataSource;
class cShowCalandarButton;
class ccReportPage;

// Personalised order forms, one sheet per ticked customer, to be left with
// the brochure: the customer's address, the day the form will be collected,
// the day deliveries are expected, an empty ruled item table, a message and
// delivery notes (printed only, never stored). Lists the active customers,
// all of them or those who did or did not order in the campaign before the
// chosen one. Opened by CustomerCommands::PrintOrderForms; several may be open.
class wCustomerOrderForms : public wFormPrinting
{
    Q_OBJECT
public:
    static const QString kPrefixPickup;
    static const QString kPrefixDeliveryDate;
    static const QString kYouOrdered;
    static const QString kCancelNotice;
    static const QString kPrefixCampaign;
    static const QString kPrefixDeliveryNotes;
    static const QString kPrefixMessage;
    static const QString kMenuFilterActive;
    static const QString kMenuFilterOrdered;
    static const QString kMenuFilterNotOrdered;
    static const QString kMissingDates;

    explicit wCustomerOrderForms(ZRDataSource& data, QWidget* parent = nullptr);

    // Rebuilds the list from the data file (the first time also the campaign
    // pop-up, dates and representative's details). False when the page setup
    // was cancelled: the window has closed.
    bool UpdateList();
    void UpdateInvoiceList(RecordSet& records);
    void FillRepDetails();
    void FillDates();

    cShowCalandarButton* PickupDate() const { return cPickupDate; }
    cShowCalandarButton* DeliveryDate() const { return cDeliveryDate; }

    bool m_Updating = false;

protected:
    bool ShowInvoice(int row) override;
    bool ReadyToPrint() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZRDataSource& m_Data;

    void PrintPageOne();
    void fillCampaignMenu();
    void buildLayout();
    void buildPage();
    void hideCalendars();

    QComboBox* mFilter;
    QComboBox* mCampaign;
    cShowCalandarButton* cPickupDate;
    cShowCalandarButton* cDeliveryDate;

    ccReportPage* rpOrderFormPage1;
    QLabel* stPickup;
    QLabel* stAddress;
    QPlainTextEdit* eMessage;
    QPlainTextEdit* eProcFee;
    QPlainTextEdit* eDelNotes;
    QPlainTextEdit* eTotal;
    QLabel* stCampaign;
    QLabel* stDelivery;
    QLabel* stRepDetails;
    QPlainTextEdit* eInvoiceNote;
    QLabel* stInvoiceID;

    bool m_Prepared = false;
};
