#pragma once

#include "data/ChangeCounter.h"
#include "invoices/Invoice.h"
#include "invoices/InvoiceEditorForm.h"
#include "products/ProductSearchTargets.h"

#include <QDialog>
#include <QList>
#include <QString>

class QKeyEvent;
class ZRDataSource;

// The invoice editor: one customer's order typed in line by line (product
// code, quantity, price; products looked up in the campaign's brochures) and
// later changed. New mode stores everything on Save; update mode (after
// EditInvoice) changes the stored invoice on Update. Every save is one
// all-or-nothing write: the invoice row and all its lines, or nothing.
class wNewInvoice : public QDialog, public InvoiceProductTarget, public InvoiceEditorForm
{
    Q_OBJECT
public:
    static inline const QString kErrorSaving = QStringLiteral("There was an error saving the invoice");
    static inline const QString kNoProduct = QStringLiteral("This product doesn't exist");
    static inline const QString kNoProductOnUpdate =
        QStringLiteral("Unable to save invoice - this product doesn't exist.");
    static inline const QString kNoInvoice = QStringLiteral("Unable to find the data for that invoice");
    static inline const QString kChangedElsewhere =
        QStringLiteral("This invoice was changed elsewhere (on another computer or in another window) after you "
                       "opened it. Your changes were not saved; the invoice is shown again as it is now.");
    static inline const QString kNoDeliveryDate =
        QStringLiteral("The delivery date is not a date. Type a day such as %1.");

    explicit wNewInvoice(ZRDataSource& data, QWidget* parent = nullptr);
    ~wNewInvoice() override;

    // Loads an invoice in update mode; false (after a message) when it is not there.
    bool EditInvoice(qint32 invoiceId);
    // The customer chooser; the customer chosen there becomes mCustID.
    void SelectCustomer();
    // Shows the details of mCustID (placeholders without one).
    void UpdateCustomerDetails();
    // The product search for the invoice's campaign, preset from the
    // selected line; the products chosen there become lines (AddProduct).
    void SelectProduct();
    // A product chosen in the product search becomes a line.
    void AddProduct(qint64 code, int campaignNumber) override;

    void BuildCampaignMenu();
    // number 0: the option "DefaultOrderNumber"; -1: no particular number.
    void UpdateOrderMenu(int number);
    void CheckBackorders();
    // Looks up the product of the line and fills it in.
    void AutoFill(int row);
    // Whether the product of the line exists (a special: in the specials).
    bool CheckProduct(int row);
    void ClearLine(int row);
    // The line's total (when quantity and price are numbers) and the invoice's.
    void AddTotal(int row);
    // The campaign identifier of a line's two-digit campaign.
    qint32 BuildCampaignID(int lineCampaign) const;
    void DeleteItem();
    bool DeliverItem();
    bool MoveItemToNextCampaign();
    bool SaveInvoice();
    bool UpdateInvoice();
    // Save or Update as the mode asks; the open cell is finished first.
    bool Save();
    void UpdateWindowText();
    // How two lines compare for sorting by the column (see InvoiceItemsGrid).
    int lbItems_CompareRows(int row1, int row2, int column) const;

    // The invoice's campaign and order as chosen in the menus.
    qint32 selectedCampaign() const;
    int selectedOrder() const;
    int selectedLine() const;

    qint32 mCustID = 0;
    qint32 m_InvoiceID = 0;
    bool m_Updating = false;
    bool m_Editable = true;
    qint32 m_EditCampaign = 0;
    int m_EditOrderNumber = 0;
    // The stored invoice's change counter as this window last read or wrote it.
    qint64 m_Changes = 0;
    bool m_IsModified = false;
    int m_EditCellRow = -1;
    int m_EditCellColumn = -1;
    QString m_EditCellContent;

public slots:
    bool _FileQuit_Enabled() { return false; }
    void _FileClose_Action() { close(); }
    void _EditSelectProduct_Action();
    bool _EditSelectProduct_Enabled() { return m_Editable; }
    // Cancel: deliveries made here are undone when the changes are dropped.
    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZRDataSource& m_Data;

    // Opens a cell for typing, finishing the one open before.
    void startEditing(int row, int column);
    // Processes the cell that was being typed in, when its text changed.
    void finishEdit();
    bool isEditableCell(int row, int column) const;
    // Tab, Return, Enter (backwards with Shift or Option): the next cell.
    void moveFromCell(int row, int column, bool backwards);
    void toggleCampaign(int row);
    // A key typed in a cell (inCell) or on the grid; true when it was used.
    bool cellKey(QKeyEvent* key, bool inCell);
    void ensureBlankLine();
    void paintLine(int row);
    void showTotals();
    void campaignChosen();
    void orderChosen();
    void setDeliveryDueFromCampaign();
    void showContextMenu(const QPoint& position);
    void enableDeleteItem();
    // The lines checked before any write; false (after the message, the
    // line selected) when one cannot be stored.
    bool checkLines(const QString& noProductMessage);
    // A customer (the chooser when none is chosen yet) and lines that can
    // be stored.
    bool readyToStore(const QString& noProductMessage);
    // Takes the line off the grid (deleted or moved) and refreshes the totals.
    void removeLine(int row);
    // After a line changed: modified, totals and Delete Item refreshed.
    void lineChanged();
    bool cancelChanges();
    // After a write of this window was refused because the invoice changed
    // meanwhile: tells the user and shows the invoice as it is now (closes
    // the window when it is gone). False for any other outcome.
    bool changedElsewhere(ChangeCounter::Outcome outcome);
    int invoiceCampaignNumber() const;
    // The invoice row as the window shows it, without lines.
    Invoice invoiceFromWindow() const;
    // The invoice with the lines to store; saved lines whose code was
    // cleared are added to removedLines.
    Invoice invoiceToStore(QList<qint32>* removedLines) const;

    double m_ServiceCharge = 0.0;
    bool m_BuildingMenus = false;
    // Saved lines removed in the editor, deleted with the next save.
    QList<qint32> m_RemovedItems;
};
