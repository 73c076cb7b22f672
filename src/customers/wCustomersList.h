#pragma once

#include "customers/CustomerReportRows.h"
#include "reports/ReportWindow.h"

#include <QString>

class CStyleGridSort;

// The customer reports: name, address, phones and the campaign of the last
// order, in five kinds (all, active, ordered in a campaign, active but not
// ordered in a campaign, new in a campaign). The two calling lists of a
// campaign list the customers street by street in house-number order. Each
// report command opens a window of its own; it shows the data of its last
// update and prints and exports through the report frame.
class wCustomersList : public ReportWindow
{
    Q_OBJECT
public:
    using Kind = CustomerReportRows::Kind;

    static const QString kTitleAllCustomers;
    static const QString kTitleActiveCustomers;
    static const QString kTitleOrderCustomers;
    static const QString kTitleNoOrderCustomers;
    static const QString kTitleNewCustomers;

    explicit wCustomersList(QWidget* parent = nullptr);

    // A report command: a new window of the kind, shown and filled. With
    // askCampaign (the Option key) a campaign-bound kind first asks for its
    // campaign.
    static wCustomersList* Open(Kind kind, bool askCampaign);

    void UpdateListAll();
    void UpdateListActive();
    void UpdateListOrder();
    void UpdateListNoOrder();
    void UpdateListNewOrder();
    void Update(Kind kind);
    void SetColWidths() override;

    CStyleGridSort* lbCustomerList;

private:
    void run(Kind kind);
    // The campaign of a campaign-bound kind: mCampaign, the current one when 0.
    int reportCampaign();
};
