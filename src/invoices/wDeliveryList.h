#pragma once

#include "reports/ReportWindow.h"

class CStyleGridSort;
struct DeliveryListRows;

// The delivery list: every customer invoice up to a campaign and order that
// still has a customer line undelivered or unpaid, two rows per invoice
// (customer, address, phones and balance; due date and delivery notes),
// then the total of the balances and the number of customers. A block is
// never split over two pages.
class wDeliveryList : public ReportWindow
{
    Q_OBJECT
public:
    explicit wDeliveryList(QWidget* parent = nullptr);

    CStyleGridSort* lbDeliveryList;
    StyleGridCellStyle m_stBoldStyle;
    double m_Balance = 0;

    // The invoice list's "Delivery List": up to its campaign, every order;
    // null when the window closed instead (page setup cancelled).
    static wDeliveryList* ShowForCampaign(qint32 campaign);

    void SetColWidths() override;
    // The chooser with one order.
    bool ChooseCampaign();
    void UpdateListBalance();
    void DisplayDetails(const DeliveryListRows& rows);
    void DisplayBalance();
    void ShowCustomerCount(const QString& customers);
    void SetupBoldStyle();

    bool DoPageBreak(int row, int pageHeight, int y) const;

private:
    bool m_BoldStyleSet = false;
};
