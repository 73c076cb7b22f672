#pragma once

#include "reports/ReportWindow.h"

class CStyleGridSort;

// The invoice summary: one row per invoice (customer, address, amount),
// then the total, the commission level with the estimated profit, and the
// number of customers. A header click sorts the invoice rows only; the
// summary rows stay below them.
class wInvoiceSummary : public ReportWindow
{
    Q_OBJECT
public:
    explicit wInvoiceSummary(QWidget* parent = nullptr);

    CStyleGridSort* lbInvoiceSummary;

    // The invoice list's "Summary": its ticked invoices, or with the Option
    // key held its whole campaign; null when the window closed instead
    // (page setup cancelled).
    static wInvoiceSummary* ShowForInvoiceList(const QList<qint64>& tickedInvoices, qint32 campaign);

    void SetColWidths() override;
    // The chooser with several orders; on OK the summary is filled.
    bool ChooseCampaign();
    // The invoices of mCampaign (and mOrderNumber's orders).
    void UpdateList();
    // The invoices ticked in a list (no page-setup step).
    void UpdateList(const QList<qint64>& tickedInvoices);

    // The number of invoice rows (the summary rows follow them).
    int InvoiceRowCount() const { return m_InvoiceRows; }

private:
    bool sortInvoiceRows(int column, bool reverse);

    int m_InvoiceRows = 0;
};
