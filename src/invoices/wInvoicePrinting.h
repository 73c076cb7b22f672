#pragma once

#include "invoices/InvoiceCopy.h"
#include "reports/wFormPrinting.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;
class RecordSet;
class StyleGrid;
class ZRDataSource;

// The customer's copies of invoices: lists the invoices to print, lets the
// representative tick them, add delivery notes and a message to each copy
// (printed only), add the customer's earlier undelivered items, print the
// ticked invoices over as many sheets as they need and record them as
// printed, or e-mail them (which records nothing). Several may be open at
// once.
//
// Opened by InvoiceReportCommands::PrintInvoiceCopies (unprinted invoices), by the invoice list
// (its ticked invoices, or one invoice) and by the customer window (the
// invoices selected there):
//
//     auto* window = new wInvoicePrinting();
//     if (window->UpdateList(invoiceId))
//         window->bringToFront();
//
// An UpdateList that returns false has closed the window.
class wInvoicePrinting : public wFormPrinting
{
    Q_OBJECT
public:
    static const QString kPrefixDeliveryDate;
    static const QString kYouOrdered;
    static const QString kCancelNotice;
    static const QString kPrefixPage;
    static const QString kPrefixCampaign;
    static const QString kPrefixDeliveryNotes;
    static const QString kPrefixMessage;
    static const QString kPreviousUndeliveredItems;
    static const QString kSavePrintedError;
    static const QColor kPrintedRowColour;

    explicit wInvoicePrinting(ZRDataSource& data, QWidget* parent = nullptr);

    // Every invoice never recorded as printed, after putting the shared
    // report page setup in place (false: cancelled, the window has closed).
    bool UpdateList();
    // One invoice, after the same setup step.
    bool UpdateList(qint64 invoiceId);
    // The given invoices.
    bool UpdateList(const QList<qint64>& invoiceIds);
    // The invoices of another list (ReportWindow::TickedIds): the ids of its
    // column 1 (the cell tag, or else the text) of the rows whose check box
    // in `column` is set (onlyTicked), or of every row; none at all when any
    // of them is not a whole number.
    bool UpdateList(const StyleGrid* list, int column, bool onlyTicked);

    void UpdateInvoiceList(RecordSet& records);
    void UpdateInvoiceListTotals();
    void FillRepDetails();
    // Records the ticked invoices as printed, all or none; false when nothing
    // was recorded.
    bool SavePrinted();
    // E-mails the ticked invoices, one message per customer; records
    // nothing. The number of messages the mail program took.
    int EmailInvoices();
    RecordSet HasPreviousUndeliveredItems(qint64 invoiceId);

    // The id and amount of a row, as numbers.
    qint64 RowInvoiceId(int row) const;
    double RowAmount(int row) const;

protected:
    bool ShowInvoice(int row) override;

private:
    ZRDataSource& m_Data;

    // Puts the copy's sheets on the job, each on a page of its own.
    void ListInvoiceDetails(const InvoiceCopy& copy);
    void buildLayout();
    bool fillFromIds(const QString& idList);
    void colourRow(int row);

    QCheckBox* cbIncludePrevious;
    QLabel* cPrintedRows;
    QPushButton* bSavePrinted;
    QPushButton* bEmailInvoices;

    InvoiceCopyOptions m_CopyOptions;
};
