#pragma once

#include "reports/ReportWindow.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

class RecordSet;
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

    // The columns of an invoice record.
    static QString qryBasicColumnList();
    // The blocks of the invoice records (ids, customer, amount "total").
    void ListInvoicesInvid(const RecordSet& invoices, bool packingSlips);

    // Ends the page before a block that no longer fits on it.
    bool DoPageBreak(int row, int pageHeight, int y) const;

private:
    struct ItemLine
    {
        qint64 invoiceId = 0;
        qint64 quantity = 0;
        qint64 prodcode = 0;
        QString description;
        QString shade;
        double total = 0;
    };
    using ItemsByKey = QHash<qint64, QList<ItemLine>>;

    void buildDetail(const QString& selection);
    void buildPackingSlips(const QString& join, const QString& selection);
    // The invoices' lines (only undelivered ones for packing slips), by invoice.
    static ItemsByKey itemsOf(const QString& invoiceIds, bool undeliveredOnly);
    // The customers' undelivered lines on invoices not listed, of campaigns
    // before the customer's latest listed one, by customer.
    static ItemsByKey earlierLinesOf(const QHash<qint64, qint32>& latestCampaignOf,
                                     const QString& listedIds);
    // Appends the item rows; the lines of other invoices add to the amount.
    void ListInvoiceDetails(const QList<ItemLine>& items, qint64 invoiceId, double* amount,
                            int codeLength);
    void appendHeader(const RecordSet& invoice);
    void appendNotes(const RecordSet& invoice);
    // Widens the name and phone columns to their longest text, so what the
    // packer needs is never cut; the address gives up the room.
    void fitCustomerColumns();

    QList<int> m_HeaderRows;
    int m_NameWidth = 100;
    int m_Phone1Width = 80;
    int m_Phone2Width = 80;
};
