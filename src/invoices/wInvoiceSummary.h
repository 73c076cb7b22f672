#pragma once

#include "reports/ReportWindow.h"

class CStyleGridSort;
class RecordSet;
class StyleGrid;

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

    void SetColWidths() override;
    // The chooser with several orders; on OK the summary is filled.
    bool ChooseCampaign();
    // The invoices of mCampaign (and mOrderNumber's orders).
    void UpdateList();
    // The invoices in the first column of a caller's grid (see TickedIds).
    void UpdateList(const StyleGrid* list, int tickColumn, bool onlyTicked);

    static QString qryBasicColumnList();
    void DisplayList(const RecordSet& invoices);
    void ShowInvoiceTotal(const QString& orders);
    void ShowInvoiceTotalFrom(const QString& invoiceIds);

    // The number of invoice rows (the summary rows follow them).
    int InvoiceRowCount() const { return m_InvoiceRows; }

private:
    // The total row, and with a customer count the profit and customers rows.
    void appendSummary(double total, double level, double profit, qint64 customers, bool withProfit);
    void appendSummaryRow(const QString& label, const QString& value, const QVariant& tag);
    bool sortInvoiceRows(int column, bool reverse);

    int m_InvoiceRows = 0;
};
