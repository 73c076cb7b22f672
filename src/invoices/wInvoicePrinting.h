#pragma once

#include "reports/wFormPrinting.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RecordSet;
class ReportListBox;
class StyleGrid;
class ccReportPage;

// The customer's copies of invoices: lists the invoices to print, lets the
// representative tick them, add delivery notes and a message to each copy
// (printed only), add the customer's earlier undelivered items, print the
// ticked invoices over as many sheets as they need and record them as
// printed. Several may be open at once.
//
// Opened by App::PrintInvoiceCopies (unprinted invoices), by the invoice list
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

    explicit wInvoicePrinting(QWidget* parent = nullptr);

    // Every invoice never recorded as printed, after putting the shared
    // report page setup in place (false: cancelled, the window has closed).
    bool UpdateList();
    // One invoice, after the same setup step.
    bool UpdateList(qint64 invoiceId);
    // The given invoices.
    bool UpdateList(const QList<qint64>& invoiceIds);
    // The invoices of another list: the ids of its column 1 (the cell tag,
    // or else the text) of the rows whose check box in `column` is set
    // (onlyTicked), or of every row.
    bool UpdateList(const StyleGrid* list, int column, bool onlyTicked);

    void UpdateInvoiceList(RecordSet& records);
    void UpdateInvoiceListTotals();
    void FillRepDetails();
    // Records the ticked invoices as printed, all or none; false when nothing
    // was recorded.
    bool SavePrinted();
    RecordSet HasPreviousUndeliveredItems(qint64 invoiceId);

    // The id and amount of a row, as numbers.
    qint64 RowInvoiceId(int row) const;
    double RowAmount(int row) const;

protected:
    bool ShowInvoice(int row) override;

private:
    bool ListInvoiceDetails(RecordSet& items, RecordSet& earlier);
    void AddDetailTitleRow();
    void PrintPageOne();
    void PrintPageTwo();
    void buildPages();
    void buildLayout();
    bool fillFromIds(const QString& idList);
    void colourRow(int row);

    QCheckBox* cbIncludePrevious;
    QLabel* cPrintedRows;
    QPushButton* bSavePrinted;

    ccReportPage* rpInvoicePage1;
    QLabel* stDelivery;
    QLabel* stAddress;
    QPlainTextEdit* eMessage;
    ReportListBox* lbInvoiceDetail;
    QPlainTextEdit* eProcFee;
    QPlainTextEdit* eDelNotes;
    QPlainTextEdit* eTotal;
    QLabel* stCampaign;
    QPlainTextEdit* eInvoiceNote;
    QLabel* stRepDetails;
    QLabel* stInvoiceID;

    ccReportPage* rpInvoicePage2;
    QLabel* stPageNumber;
    QLabel* stAddress1;
    ReportListBox* lbInvoiceDetail1;
    QLabel* stInvoiceID1;

    double m_ServiceCharge = 0;
};
