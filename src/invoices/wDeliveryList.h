#pragma once

#include "reports/ReportWindow.h"

class CStyleGridSort;
class RecordSet;

// The delivery list: every customer invoice up to a campaign and order that
// still has a customer line undelivered or unpaid, two rows per invoice
// (customer, address, phones and balance; due date and delivery notes),
// then the total of the balances and the number of customers. A block is
// never split over two pages.
class wDeliveryList : public ReportWindow
{
    Q_OBJECT
public:
    inline static const QString kColPhone1Header = QStringLiteral("Phone 1");
    inline static const QString kColPhone2Header = QStringLiteral("Phone 2");

    explicit wDeliveryList(QWidget* parent = nullptr);

    CStyleGridSort* lbDeliveryList;
    StyleGridCellStyle m_stBoldStyle;
    double m_Balance = 0;

    void SetColWidths() override;
    // The chooser with one order.
    bool ChooseCampaign();
    void UpdateListBalance();
    void DisplayDetails(const RecordSet& invoices);
    void DisplayBalance();
    void ShowCustomerCount(const QString& condition);
    void SetupBoldStyle();

    bool DoPageBreak(int row, int pageHeight, int y) const;

    // The invoices the list selects (up to the campaign and order of the
    // condition): customer invoices with a line neither personal nor stock
    // that is undelivered or unpaid.
    static QString ListedInvoices(const QString& condition);

private:
    bool m_BoldStyleSet = false;
};
