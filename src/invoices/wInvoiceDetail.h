#pragma once

#include "reports/ReportWindow.h"

#include "invoices/InvoiceDetailRows.h"

#include <QList>
#include <QtGlobal>

class cStyleGridResizable;

// The invoice detail report and the packing slips: one block of rows per
// invoice (customer and amount, delivery notes, the item lines, a blank
// row), kept on one page where it fits and printed without the column
// header. A packing slip lists the invoice's undelivered lines and the
// amount still owed; the customer's first slip also carries the lines still
// undelivered from earlier campaigns (and their amounts), so that they are
// packed once.
class wInvoiceDetail : public ReportWindow
{
    Q_OBJECT
public:
    explicit wInvoiceDetail(QWidget* parent = nullptr);

    cStyleGridResizable* lbInvoiceDetail;

    // Entries of other windows: a new report, filled, then shown; null when
    // it closed instead (page setup cancelled).
    // The invoice list's "Detail" and "Packing Slips": its ticked invoices.
    static wInvoiceDetail* ShowDetailReport(const QList<qint64>& tickedInvoices);
    static wInvoiceDetail* ShowPackingSlips(const QList<qint64>& tickedInvoices);
    // The customer window: the selected invoices, or with none selected the
    // customer's invoices of every campaign.
    static wInvoiceDetail* ShowInvoiceDetail(qint64 customerId, const QList<qint64>& selectedInvoices);

    void SetColWidths() override;

    // Detail reports: the invoices of mCampaign (and mOrderNumber's orders);
    // the invoices ticked in a list, in name order (no page-setup step); a
    // customer's invoices of campaigns after the given one; the given
    // invoices, newest campaign first.
    void UpdateList();
    void UpdateList(const QList<qint64>& tickedInvoices);
    void UpdateList(qint64 customerId, qint32 campaign);
    void UpdateListInvoicesList(const QList<qint64>& invoiceIds);
    // Packing slips: the invoices of mCampaign with an undelivered line, or
    // the invoices ticked in a list.
    void UpdatePackingSlips();
    void UpdatePackingSlips(const QList<qint64>& tickedInvoices);

    // Ends the page before a block that no longer fits on it.
    bool DoPageBreak(int row, int pageHeight, int y);

private:
    void buildDetail(const QString& selection);
    // Replaces the rows with the blocks of the invoices sql selects (none
    // for an empty sql) under the title.
    void build(const QString& title, const QString& sql, bool packingSlips);

    InvoiceDetailRows::CustomerWidths m_CustomerWidths;
};
