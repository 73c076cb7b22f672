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

    // The invoice list's "Delivery List": up to its campaign, every order;
    // null when the window closed instead (page setup cancelled).
    static wDeliveryList* ShowForCampaign(qint32 campaign);

    void SetColWidths() override;
    // The chooser with one order.
    bool ChooseCampaign();
    void UpdateListBalance();

    // Ends the page before an invoice whose two rows no longer fit on it.
    bool DoPageBreak(int row, int pageHeight, int y);
};
