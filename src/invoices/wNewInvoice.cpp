/*
 * Editor dialog for one invoice: campaign and order menus, customer, delivery date, notes and a
 * grid of product lines with their totals. The constructor opens it in new mode, and EditInvoice
 * loads a stored invoice and switches to update mode, which is read-only once the invoice is fully
 * delivered. Cell edits run from startEditing through the grid's editor to finishEdit, which looks
 * the product up with AutoFill and recomputes the totals. Save checks the customer, the lines and
 * the date, then inserts or updates through InvoiceStore; delivering or moving a single line is
 * stored at once. While m_BuildingMenus is set, the menu handlers and the typing hook ignore the
 * changes the code itself makes.
 */
#include "invoices/wNewInvoice.h"

#include "app/AppEvents.h"
#include "app/AppPrefs.h"
#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "customers/wSelectCustomer.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceCampaignChoice.h"
#include "invoices/InvoiceCustomer.h"
#include "invoices/InvoiceEditorQueries.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceLineDelegate.h"
#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceMail.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceStore.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wSaveInvoice.h"
#include "platform/Environment.h"
#include "products/wSelectProduct.h"
#include "settings/DateText.h"
#include "settings/cShowCalandarButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>

using Column = InvoiceItemsGrid::Column;

namespace {

// Background for lines whose shown campaign number differs from the invoice's own; see paintLine.
const QColor kOtherCampaignColor(255, 209, 213);
// Delivery stamp for lines delivered from this window; cancelChanges finds these rows and undoes
// their delivery.
const QString kJustDelivered = QStringLiteral("justdelivered");

} // namespace

wNewInvoice::wNewInvoice(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wNewInvoice"));
    setWindowTitle(QStringLiteral("New Invoice"));
    setSizeGripEnabled(true);

    setupForm(this);
    // Keys typed into an open cell editor reach cellKey with inCell true; keys on the grid itself
    // come through eventFilter with inCell false.
    lbItems->setItemDelegate(
        new InvoiceLineDelegate([this](QKeyEvent* key) { return cellKey(key, true); }, lbItems));
    lbItems->setContextMenuPolicy(Qt::CustomContextMenu);
    lbItems->installEventFilter(this);
    MenuBars::InstallMinimal(this);
    WindowPosition::Keep(this, QStringLiteral("wNewInvoice"));
    resize(820, 560);

    // Both menu handlers return early while m_BuildingMenus is set, so filling the menus in code
    // triggers no reload or backorder check.
    connect(mCampaign, &QComboBox::currentIndexChanged, this, &wNewInvoice::campaignChosen);
    connect(mOrder, &QComboBox::currentIndexChanged, this, &wNewInvoice::orderChosen);
    // Marks the invoice modified only for user changes, not while the code is filling the
    // controls.
    const auto typed = [this] {
        if (!m_BuildingMenus)
            m_IsModified = true;
    };
    connect(bShowCalendar, &cShowCalandarButton::HasChanged, this, typed);
    connect(eNotes, &QPlainTextEdit::textChanged, this, typed);
    // Clicking an editable cell opens its editor; clicking any other cell commits a pending edit
    // instead.
    connect(lbItems, &QTableWidget::cellClicked, this, [this](int row, int column) {
        bShowCalendar->HideCalendar();
        if (isEditableCell(row, column))
            startEditing(row, column);
        else
            finishEdit();
    });
    connect(lbItems, &QTableWidget::itemSelectionChanged, this, &wNewInvoice::enableDeleteItem);
    connect(lbItems, &InvoiceItemsGrid::EditorClosed, this, &wNewInvoice::finishEdit);
    connect(lbItems, &QTableWidget::customContextMenuRequested, this, &wNewInvoice::showContextMenu);
    connect(bDeleteItem, &QPushButton::clicked, this, &wNewInvoice::DeleteItem);
    connect(bSelectCustomer, &QPushButton::clicked, this, &wNewInvoice::SelectCustomer);
    // With the selection cleared, selectedLine gives -1, so SelectProduct opens the search without
    // prefilling it from a line.
    connect(bAddProduct, &QPushButton::clicked, this, [this] {
        // The search starts empty.
        lbItems->clearSelection();
        SelectProduct();
    });
    connect(bSave, &QPushButton::clicked, this, [this] {
        // Only a successful Save is broadcast and closes the dialog as accepted; on failure the
        // dialog stays open with its message shown.
        if (Save()) {
            AppEvents::InvoiceSaved();
            accept();
        }
    });
    connect(bCancel, &QPushButton::clicked, this, &wNewInvoice::reject);
    // Ctrl+S clicks Save, so it takes the same path as the button, including closing the dialog.
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, bSave, &QPushButton::click);

    // Opening in new mode.
    m_ServiceCharge = kovoOptions::ServiceCharge(m_Data);
    // The service charge is read once here; showTotals adds it to every total shown.
    stServiceCharge->setText(QString::number(m_ServiceCharge, 'f', 2));
    {
        // The rollback holds m_BuildingMenus true until the end of this block, so the new-mode
        // setup does not mark the invoice modified.
        QScopedValueRollback<bool> building(m_BuildingMenus, true);
        BuildCampaignMenu();
        setDeliveryDueFromCampaign();
        lbItems->setRowCount(0);
        lbItems->AppendLine();
    }
    // The calendar popup starts hidden; the due date has already been set from the campaign.
    bShowCalendar->HideCalendar();
    UpdateCustomerDetails();
    UpdateWindowText();
    showTotals();
    // Cleared last, so nothing done during construction counts as a change.
    m_IsModified = false;
}

wNewInvoice::~wNewInvoice()
{
    // QWidget deletes the grid only after this part of the window is gone;
    // an editor the grid closes then must not call back into it.
    lbItems->removeEventFilter(this);
    // Drops every connection from the grid to this window, EditorClosed and the selection signal
    // included.
    lbItems->disconnect(this);
}

// --- Campaign, order and customer -------------------------------------------

qint32 wNewInvoice::selectedCampaign() const
{
    return mCampaign->currentData().toInt();
}

int wNewInvoice::selectedOrder() const
{
    return mOrder->currentData().toInt();
}

int wNewInvoice::invoiceCampaignNumber() const
{
    // The last two digits of the campaign id (1207 % 100 = 7). This is what lines are compared
    // with in paintLine, toggleCampaign and CheckBackorders.
    return selectedCampaign() % 100;
}

qint32 wNewInvoice::BuildCampaignID(int lineCampaign) const
{
    // InvoiceLines combines the window's campaign with a line's campaign number into a full id.
    return InvoiceLines::BuildCampaignID(selectedCampaign(), lineCampaign);
}

void wNewInvoice::BuildCampaignMenu()
{
    QScopedValueRollback<bool> building(m_BuildingMenus, true);
    // InvoiceCampaignChoice builds the list from the mode and the edited invoice's campaign and
    // order.
    const QList<qint32> campaigns = InvoiceCampaignChoice::Campaigns(m_Data, m_Updating, m_EditCampaign, m_EditOrderNumber);
    mCampaign->clear();
    for (qint32 campaign : campaigns)
        mCampaign->addItem(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
    // In update mode the invoice's campaign is chosen. findData gives -1 when it is not listed,
    // and max turns that into the first entry, which new mode always uses.
    mCampaign->setCurrentIndex(m_Updating ? std::max(0, mCampaign->findData(m_EditCampaign)) : 0);
    // -1 lets Orders choose the order itself in new mode; in update mode the invoice's order
    // number is asked for.
    UpdateOrderMenu(m_Updating ? m_EditOrderNumber : -1);
}

void wNewInvoice::UpdateOrderMenu(int number)
{
    QScopedValueRollback<bool> building(m_BuildingMenus, true);
    // Orders returns the order numbers and the index to select.
    const InvoiceCampaignChoice::OrderChoice choice = InvoiceCampaignChoice::Orders(m_Data, selectedCampaign(), number);
    mOrder->clear();
    for (int order : choice.orders)
        mOrder->addItem(QString::number(order), order);
    mOrder->setCurrentIndex(choice.chosen);
    // On a read-only invoice the order stays fixed.
    mOrder->setEnabled(m_Editable);
}

void wNewInvoice::setDeliveryDueFromCampaign()
{
    const QDate delivery = InvoiceEditorQueries::CampaignDelivery(m_Data, selectedCampaign(), selectedOrder());
    // Due two days after the campaign's delivery date, or seven days from today when the query
    // gives no valid date.
    bShowCalendar->SetDate(delivery.isValid() ? delivery.addDays(2) : QDate::currentDate().addDays(7));
}

void wNewInvoice::campaignChosen()
{
    // Ignores programmatic changes and read-only invoices.
    if (m_BuildingMenus || !m_Editable)
        return;
    bShowCalendar->HideCalendar();
    // A pending cell edit is committed before the lines are looked up again.
    finishEdit();
    const int order = selectedOrder();
    // A positive current order is kept if the new campaign lists it; otherwise -1 lets Orders
    // choose.
    UpdateOrderMenu(order > 0 ? order : -1);
    setDeliveryDueFromCampaign();
    m_IsModified = true;
    // Lines are checked again in new mode, or when editing moves the invoice off its saved
    // campaign; returning to the saved campaign leaves them alone.
    if (!m_Updating || selectedCampaign() != m_EditCampaign)
        CheckBackorders();
    // The invoice's campaign number changed, so every line's background may change.
    for (int row = 0; row < lbItems->rowCount(); ++row)
        paintLine(row);
}

void wNewInvoice::orderChosen()
{
    if (m_BuildingMenus || !m_Editable)
        return;
    bShowCalendar->HideCalendar();
    setDeliveryDueFromCampaign();
    m_IsModified = true;
}

void wNewInvoice::SelectCustomer()
{
    wSelectCustomer chooser(m_Data, this);
    chooser.Run();
    // A negative row means the chooser was closed without a choice.
    if (chooser.SelectedRow() < 0)
        return;
    const qint32 chosen = static_cast<qint32>(chooser.SelectedCustomerID());
    // A zero or negative id, or the same customer again, changes nothing and leaves the modified
    // flag alone.
    if (chosen <= 0 || chosen == mCustID)
        return;
    mCustID = chosen;
    UpdateCustomerDetails();
    m_IsModified = true;
}

void wNewInvoice::SelectProduct()
{
    if (!m_Editable)
        return;
    // Open edits are committed first so the selected line's cells hold their final text.
    lbItems->FinishEditing();
    finishEdit();
    wSelectProduct search(m_Data, this);
    // The search receives this window and the current and previous campaigns to search in.
    search.mInvoiceWindow = this;
    search.mCurrentCampaign = selectedCampaign();
    search.mPreviousCampaign = InvoiceCampaignChoice::Neighbour(m_Data, selectedCampaign(), -1);
    search.GetCampaigns();
    search.bAddProduct->show();
    const int row = selectedLine();
    // A non-blank selected line prefills the search with its code, or else with its brochure, page
    // and description (the shade when the description is empty), and the search runs at once.
    if (row >= 0 && !lbItems->IsBlank(row)) {
        if (const std::optional<qint64> code = lbItems->Code(row)) {
            search.eProdcode->setText(InvoiceLines::ProdcodeForDisplay(m_Data, *code));
        } else {
            search.eBrochure->setText(lbItems->Text(row, Column::ColumnBrochure));
            search.ePage->setText(lbItems->Text(row, Column::ColumnPage));
            const QString description = lbItems->Text(row, Column::ColumnDescription);
            search.eDescription->setText(description.isEmpty() ? lbItems->Text(row, Column::ColumnShade)
                                                               : description);
        }
        search.FindProducts();
    }
    // Runs modally; the search returns to this window only when closed.
    Environment::current().runModal(&search);
}

void wNewInvoice::_EditSelectProduct_Action()
{
    SelectProduct();
}

void wNewInvoice::UpdateCustomerDetails()
{
    // Show fills the customer and phone labels and returns the details used below.
    const InvoiceCustomer::Details details = InvoiceCustomer::Show(m_Data, mCustID, stCustomer, stPhones, this);
    QScopedValueRollback<bool> building(m_BuildingMenus, true);
    // The customer's delivery notes replace the notes text. The building flag keeps this from
    // marking the invoice modified by itself.
    eNotes->setPlainText(details.deliveryNotes);
    if (details.found) {
        // A found customer moves the order menu to their default order.
        UpdateOrderMenu(details.defaultOrder);
        // The delivery belongs to the order the customer's invoice is on.
        if (m_Editable)
            setDeliveryDueFromCampaign();
    }
}

// --- Loading --------------------------------------------------------------------

bool wNewInvoice::EditInvoice(qint32 invoiceId)
{
    // The mode is set before the load. On failure the caller only gets false after the message;
    // changedElsewhere relies on this to close the dialog.
    m_Updating = true;
    m_EditCampaign = 0;
    const std::optional<Invoice> invoice = InvoiceStore(m_Data).Load(invoiceId);
    if (!invoice) {
        Environment::current().showMessage(this, kNoInvoice);
        return false;
    }
    {
        // Everything is filled under the building flag, so no campaign handler or backorder check
        // runs and the invoice is not marked modified.
        QScopedValueRollback<bool> building(m_BuildingMenus, true);
        m_InvoiceID = invoiceId;
        m_Changes = invoice->changes;
        mCustID = invoice->customer;
        m_EditCampaign = invoice->campaign;
        m_EditOrderNumber = invoice->order;
        // The return value is ignored here, so the customer's notes are not taken; the invoice's
        // own notes are set below.
        InvoiceCustomer::Show(m_Data, mCustID, stCustomer, stPhones, this);
        lbItems->ShowLines(m_Data, invoice->lines);
        // Fully delivered: read only.
        m_Editable = !invoice->fullyDelivered();
        BuildCampaignMenu();
        // The stored due date replaces the one the menus would derive.
        bShowCalendar->SetDate(invoice->deliveryDue);
        eNotes->setPlainText(invoice->deliveryNotes);
        for (int row = 0; row < lbItems->rowCount(); ++row)
            paintLine(row);
    }
    // Lines removed but not saved belong to the previous state and are dropped along with it.
    m_RemovedItems.clear();
    UpdateWindowText();
    showTotals();
    m_IsModified = false;
    return true;
}

void wNewInvoice::UpdateWindowText()
{
    // A new invoice is always editable; a loaded one follows m_Editable.
    const bool editable = !m_Updating || m_Editable;
    for (QWidget* control : std::initializer_list<QWidget*>{bSave, bShowCalendar, mCampaign, mOrder,
                                                            bSelectCustomer, bAddProduct})
        control->setEnabled(editable);
    eNotes->setReadOnly(!editable);
    // An editable invoice always keeps a blank line to type the next product into.
    if (editable)
        ensureBlankLine();
    enableDeleteItem();
    setWindowTitle(m_Updating ? QStringLiteral("Edit Invoice") : QStringLiteral("New Invoice"));
    bSave->setText(m_Updating ? QStringLiteral("&Update") : QStringLiteral("&Save"));
    // The delivered notice shows only on a read-only invoice.
    stDelivered->setVisible(!editable);
}

// --- Lines ---------------------------------------------------------------------

int wNewInvoice::selectedLine() const
{
    const QList<QTableWidgetItem*> selected = lbItems->selectedItems();
    // The row of the first selected item, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void wNewInvoice::enableDeleteItem()
{
    const int row = selectedLine();
    // Only a non-blank, undelivered line of an editable invoice can be deleted.
    bDeleteItem->setEnabled(m_Editable && row >= 0 && !lbItems->IsBlank(row)
                            && lbItems->DeliveryStamp(row).isEmpty());
}

void wNewInvoice::ensureBlankLine()
{
    if (!lbItems->HasBlankLine())
        lbItems->AppendLine();
}

void wNewInvoice::paintLine(int row)
{
    const std::optional<int> campaign = lbItems->ShownCampaign(row);
    // Lines without a shown campaign stay white, as do lines on the invoice's own number.
    lbItems->SetLineColor(row, campaign && *campaign != invoiceCampaignNumber() ? kOtherCampaignColor
                                                                               : QColor(Qt::white));
}

bool wNewInvoice::isEditableCell(int row, int column) const
{
    // Only the code, quantity and each cells can be edited, and only on undelivered lines of an
    // editable invoice.
    return m_Editable && row >= 0 && row < lbItems->rowCount()
           && (column == Column::ColumnProdcode || column == Column::ColumnQty || column == Column::ColumnEach)
           && lbItems->DeliveryStamp(row).isEmpty();
}

void wNewInvoice::startEditing(int row, int column)
{
    // Any open editor and pending edit are closed first. The cell is then checked again, as that
    // edit may have changed the line.
    lbItems->FinishEditing();
    finishEdit();
    if (!isEditableCell(row, column))
        return;
    // The cell and its text before editing are kept so that finishEdit can tell whether anything
    // changed.
    m_EditCellRow = row;
    m_EditCellColumn = column;
    m_EditCellContent = lbItems->Text(row, column);
    lbItems->EditCell(row, column);
}

void wNewInvoice::finishEdit()
{
    const int row = m_EditCellRow;
    const int column = m_EditCellColumn;
    // Does nothing when no cell is recorded, or while the grid's editor is still open;
    // EditorClosed calls again once it closes.
    if (row < 0 || lbItems->IsEditing())
        return;
    m_EditCellRow = -1;
    m_EditCellColumn = -1;
    // A row gone since editing began, or unchanged text, leaves the invoice unmodified.
    if (row >= lbItems->rowCount() || lbItems->Text(row, column) == m_EditCellContent)
        return;
    m_IsModified = true;
    if (column == Column::ColumnProdcode) {
        // A code typed over a special's replaces it.
        lbItems->SetText(row, column, lbItems->Text(row, column).trimmed());
        AutoFill(row);
    } else if (column == Column::ColumnEach) {
        // The typed price is read into the line before its total is recomputed.
        lbItems->ReadTypedEach(row);
        AddTotal(row);
    } else {
        AddTotal(row);
    }
    // The edited line may have stopped being blank, which changes whether it can be deleted.
    enableDeleteItem();
}

void wNewInvoice::moveFromCell(int row, int column, bool backwards)
{
    // NextCell gives the next editable column and whether the move wraps onto the next line.
    const InvoiceItemsGrid::Cell next = InvoiceItemsGrid::NextCell(column, backwards);
    if (next.nextLine) {
        ensureBlankLine();
        // On the last row there is no line below, so the row stays the same.
        row = row + 1 < lbItems->rowCount() ? row + 1 : row;
    }
    startEditing(row, next.column);
}

void wNewInvoice::toggleCampaign(int row)
{
    // Only non-blank lines whose code cell could be edited are toggled.
    if (row < 0 || lbItems->IsBlank(row) || !isEditableCell(row, Column::ColumnProdcode))
        return;
    lbItems->FinishEditing();
    finishEdit();
    const std::optional<int> line = lbItems->ShownCampaign(row);
    // A line with no shown campaign passes 0 with the flag set; the configured maximum campaign
    // number bounds the result.
    const int toggled = InvoiceLines::ToggledCampaign(line.value_or(0), !line, invoiceCampaignNumber(),
                                                      kovoOptions::MaxCampaignNumber(m_Data));
    // The product is cleared and looked up again under the toggled campaign number.
    ClearLine(row);
    lbItems->SetText(row, Column::ColumnCampaign, InvoiceLines::CampaignForDisplay(toggled));
    AutoFill(row);
}

bool wNewInvoice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbItems && event->type() == QEvent::KeyPress)
        return cellKey(static_cast<QKeyEvent*>(event), false);
    return QDialog::eventFilter(watched, event);
}

bool wNewInvoice::cellKey(QKeyEvent* key, bool inCell)
{
    // In a cell the row is the one being edited; on the grid it is the selected row.
    const int row = inCell ? m_EditCellRow : selectedLine();
    // Shift or Alt reverses the movement, as Backtab does.
    const bool backwards = key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On a read-only invoice these keys keep their usual meaning.
        if (!m_Editable)
            return false;
        if (inCell) {
            const int column = m_EditCellColumn;
            lbItems->FinishEditing();
            finishEdit();
            moveFromCell(row, column, backwards || key->key() == Qt::Key_Backtab);
        } else {
            // On the grid: the code of the last line.
            ensureBlankLine();
            // The last line is the blank one that ensureBlankLine just made sure of.
            startEditing(lbItems->rowCount() - 1, Column::ColumnProdcode);
        }
        return true;
    case Qt::Key_B:
        // In a cell editor too, B on a non-blank line toggles the campaign instead of being typed;
        // on a blank line it is typed.
        if (row >= 0 && !lbItems->IsBlank(row)) {
            toggleCampaign(row);
            return true;
        }
        return false;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Escape:
        // These keys pass through to the editor or the grid unchanged.
        return false;
    default:
        // Typing on the last line keeps a blank line below it.
        if (inCell && !key->text().isEmpty() && !lbItems->HasBlankLine(row))
            lbItems->AppendLine();
        return false;
    }
}

void wNewInvoice::ClearLine(int row)
{
    lbItems->ClearProduct(row);
    // Clearing may remove the shown campaign, so the line is repainted.
    paintLine(row);
}

void wNewInvoice::AutoFill(int row)
{
    // Out-of-range rows are ignored.
    if (row < 0 || row >= lbItems->rowCount())
        return;
    m_IsModified = true;
    const std::optional<qint64> code = lbItems->Code(row);
    if (!code) {
        ClearLine(row); // no product can have it: digits only
        AddTotal(row);
        return;
    }
    const qint32 campaign = selectedCampaign();
    // The lookup uses the code, the line's campaign (falling back to the invoice's), the current
    // and previous campaigns and the brochure text.
    const std::optional<InvoiceEditorQueries::Product> product = InvoiceEditorQueries::FindProduct(
        m_Data, *code, lbItems->LineCampaign(row, campaign), campaign,
        InvoiceCampaignChoice::Neighbour(m_Data, campaign, -1), lbItems->Text(row, Column::ColumnBrochure));
    if (!product) {
        lbItems->ClearProduct(row, true);
    } else {
        // Codes at or above kFirstSpecialCode are recorded on the line as specials before the
        // product is shown.
        if (*code >= InvoiceQueries::kFirstSpecialCode)
            lbItems->SetSpecialCode(row, *code);
        lbItems->ShowProduct(row, *product);
    }
    paintLine(row);
    AddTotal(row);
}

void wNewInvoice::AddTotal(int row)
{
    // The line total is recomputed only for a valid row; the invoice totals always are.
    if (row >= 0 && row < lbItems->rowCount())
        lbItems->ShowLineTotal(row);
    showTotals();
}

void wNewInvoice::showTotals()
{
    // The lines' total plus the service charge, as InvoiceAmount::Total combines them, and the
    // count of lines.
    stTotal->setText(NumberFormat::Money(InvoiceAmount::Total(lbItems->LinesTotal(), m_ServiceCharge)));
    stItemCount->setText(QString::number(lbItems->LineCount()));
}

void wNewInvoice::CheckBackorders()
{
    const int number = invoiceCampaignNumber();
    for (int row = 0; row < lbItems->rowCount(); ++row) {
        // Lines without a code and delivered lines are skipped.
        if (!lbItems->Code(row) || !lbItems->DeliveryStamp(row).isEmpty())
            continue;
        const std::optional<int> line = lbItems->ShownCampaign(row);
        // Lines more than one campaign behind are moved to the current number. With number 7, a
        // line on 5 becomes 7, while a line on 6 stays as a previous-campaign line.
        if (line && *line < number - 1) {
            ClearLine(row);
            lbItems->SetText(row, Column::ColumnCampaign, InvoiceLines::CampaignForDisplay(number));
        }
        AutoFill(row);
    }
}

void wNewInvoice::AddProduct(qint64 code, int campaignNumber)
{
    lbItems->FinishEditing();
    finishEdit();
    // PlaceCode places the code relative to the selected line and returns the row it used.
    const int row = lbItems->PlaceCode(m_Data, selectedLine(), code, campaignNumber);
    m_IsModified = true;
    // Auto quantity is on only when the preference equals "true", ignoring case; a missing or
    // other value gives manual entry.
    const bool autoQuantity =
        AppPrefs().GetPref(QString::fromLatin1(kovoAccPrefs::kAutoQuantity)).compare(QLatin1String("true"),
                                                                                      Qt::CaseInsensitive) == 0;
    if (autoQuantity) {
        lbItems->SetText(row, Column::ColumnQty, QStringLiteral("1"));
        AutoFill(row);
        ensureBlankLine();
        // With a quantity of 1 already set, the selection goes to the blank last line, ready for
        // the next product.
        lbItems->selectRow(lbItems->rowCount() - 1);
    } else {
        AutoFill(row);
        lbItems->selectRow(row);
        // Without auto quantity, the quantity cell opens for typing.
        startEditing(row, Column::ColumnQty);
    }
}

bool wNewInvoice::CheckProduct(int row)
{
    const std::optional<qint64> code = lbItems->Code(row);
    // A line with no code never passes; otherwise the product must exist in the line's campaign.
    return code && InvoiceEditorQueries::ProductExists(m_Data, *code, lbItems->LineCampaign(row, selectedCampaign()));
}

int wNewInvoice::lbItems_CompareRows(int row1, int row2, int column) const
{
    return lbItems->CompareRows(row1, row2, column);
}

// --- Line actions ------------------------------------------------------------------

void wNewInvoice::removeLine(int row)
{
    lbItems->removeRow(row);
    // Removal can take away the blank line, so one is added back.
    ensureBlankLine();
    lineChanged();
}

void wNewInvoice::lineChanged()
{
    m_IsModified = true;
    showTotals();
    enableDeleteItem();
}

void wNewInvoice::DeleteItem()
{
    const int row = selectedLine();
    if (row < 0 || lbItems->IsBlank(row) || !lbItems->DeliveryStamp(row).isEmpty() || !m_Editable)
        return;
    lbItems->FinishEditing();
    // Dropping the recorded cell keeps finishEdit from committing an edit on the row being
    // removed.
    m_EditCellRow = -1;
    // A saved line goes with the next save, with the rest of the invoice.
    if (const qint32 item = lbItems->ItemId(row))
        m_RemovedItems << item;
    removeLine(row);
}

bool wNewInvoice::DeliverItem()
{
    const int row = selectedLine();
    // Only saved lines (ItemId not 0) that are still undelivered, on an editable invoice.
    if (row < 0 || !m_Editable || lbItems->ItemId(row) == 0 || !lbItems->DeliveryStamp(row).isEmpty())
        return false;
    Invoice invoice = invoiceFromWindow();
    // The delivery is stored at once under the window's change counter. The updated counter is
    // kept so that later stores from this window match it.
    const auto outcome = InvoiceStore(m_Data).SetLineDelivered(invoice, lbItems->ItemId(row), true);
    if (outcome != ChangeCounter::Outcome::Stored) {
        changedElsewhere(outcome);
        return false;
    }
    m_Changes = invoice.changes;
    // The stamp lets cancelChanges undo this delivery if the window's changes are dropped.
    lbItems->SetDeliveryStamp(row, kJustDelivered);
    // Marking the invoice modified makes Cancel and closing undo this delivery.
    lineChanged();
    return true;
}

bool wNewInvoice::MoveItemToNextCampaign()
{
    const int row = selectedLine();
    const std::optional<qint64> code = row >= 0 ? lbItems->Code(row) : std::nullopt;
    // Only lines with an ordinary product code can move; specials cannot.
    if (!code || *code >= InvoiceQueries::kFirstSpecialCode)
        return false;
    lbItems->FinishEditing();
    finishEdit();
    // The next campaign is the target, and that target's previous campaign is passed as well.
    const qint32 target = InvoiceCampaignChoice::Neighbour(m_Data, selectedCampaign(), 1);
    const std::optional<InvoiceLine> line = lbItems->Line(row, selectedCampaign(), false);
    // The line is changed only once the move is stored.
    Invoice invoice = invoiceFromWindow();
    // A line the grid cannot build counts as Failed.
    const auto outcome = line ? InvoiceStore(m_Data).MoveLine(*line, invoice, target,
                                                             InvoiceCampaignChoice::Neighbour(m_Data, target, -1))
                              : ChangeCounter::Outcome::Failed;
    if (outcome != ChangeCounter::Outcome::Stored) {
        // A change made elsewhere reloads the invoice; any other failure shows the move message.
        if (!changedElsewhere(outcome))
            Environment::current().showMessage(this, kovoTexts::kBadMoveMessage);
        return false;
    }
    m_Changes = invoice.changes;
    // The line leaves this invoice only after the move is stored.
    removeLine(row);
    return true;
}

void wNewInvoice::showContextMenu(const QPoint& position)
{
    const int clicked = lbItems->rowAt(position.y());
    // A right-click selects the row under it; a click below the rows keeps the current selection.
    if (clicked >= 0)
        lbItems->selectRow(clicked);
    const int row = selectedLine();
    if (row < 0 || lbItems->IsBlank(row))
        return;
    QMenu menu(this);
    // Editable, undelivered lines get the line actions; other lines only show a disabled delivered
    // entry.
    if (m_Editable && lbItems->DeliveryStamp(row).isEmpty()) {
        QAction* deliver = menu.addAction(kovoTexts::kMenuDeliverItem, this, &wNewInvoice::DeliverItem);
        // Delivery needs a saved line.
        deliver->setEnabled(lbItems->ItemId(row) != 0);
        menu.addSeparator();
        menu.addAction(kovoTexts::kMenuRemove, this, &wNewInvoice::DeleteItem);
        menu.addAction(kovoTexts::kMenuToNextCampaign, this, &wNewInvoice::MoveItemToNextCampaign);
    } else {
        menu.addAction(kovoTexts::kMenuItemDelivered)->setEnabled(false);
    }
    menu.addSeparator();
    // The copy is read from the file: only a saved invoice without unsaved changes.
    const qint64 invoice = m_InvoiceID;
    menu.addAction(InvoiceMenus::kMenuEmailInvoice, this, [this, invoice] { InvoiceMail::Send(m_Data, this, invoice); })
        ->setEnabled(invoice != 0 && !m_IsModified);
    // The position is in viewport coordinates, so it is mapped from the viewport.
    menu.exec(lbItems->viewport()->mapToGlobal(position));
}

// --- Saving -------------------------------------------------------------------------

bool wNewInvoice::readyToStore(const QString& noProductMessage)
{
    // No customer chosen yet: the chooser first; cancelled, nothing is stored.
    if (mCustID <= 0)
        SelectCustomer();
    return mCustID > 0 && checkLines(noProductMessage);
}

bool wNewInvoice::checkLines(const QString& noProductMessage)
{
    // Blank lines are skipped; the first failing line is selected and its message shown.
    for (int row = 0; row < lbItems->rowCount(); ++row) {
        if (lbItems->IsBlank(row))
            continue;
        if (lbItems->CodeCleared(row))
            continue; // a saved line whose code was cleared is deleted
        QString message;
        // A missing code or quantity, or a missing price, is a saving error; a code with no
        // product gets the caller's message.
        if (!lbItems->Code(row) || !lbItems->Qty(row))
            message = kErrorSaving;
        else if (!CheckProduct(row))
            message = noProductMessage;
        else if (!lbItems->Each(row))
            message = kErrorSaving;
        if (!message.isEmpty()) {
            lbItems->selectRow(row);
            Environment::current().showMessage(this, message);
            return false;
        }
    }
    return true;
}

bool wNewInvoice::Save()
{
    // The open edit is committed so that its value is checked and saved.
    lbItems->FinishEditing();
    finishEdit();
    const int row = selectedLine();
    // The selected line's total is recomputed before validation.
    if (row >= 0)
        AddTotal(row);
    // An empty field stores no date; text that is no date is refused.
    if (!bShowCalendar->dateField()->text().trimmed().isEmpty() && !bShowCalendar->HaveDate()) {
        // The message is given a formatted sample date showing the expected date format.
        Environment::current().showMessage(this, kNoDeliveryDate.arg(DateText::Format(QDate(2026, 12, 31))));
        bShowCalendar->dateField()->setFocus();
        bShowCalendar->dateField()->selectAll();
        return false;
    }
    // Update mode updates the stored invoice; new mode inserts it.
    return m_Updating ? UpdateInvoice() : SaveInvoice();
}

Invoice wNewInvoice::invoiceFromWindow() const
{
    // The header fields without lines; the change counter goes with them so the store can detect
    // changes made elsewhere.
    Invoice invoice;
    invoice.id = m_InvoiceID;
    invoice.customer = mCustID;
    invoice.campaign = selectedCampaign();
    invoice.order = selectedOrder();
    invoice.deliveryDue = bShowCalendar->SelectedDate();
    invoice.deliveryNotes = eNotes->toPlainText();
    invoice.changes = m_Changes;
    return invoice;
}

Invoice wNewInvoice::invoiceToStore(QList<qint32>* removedLines) const
{
    Invoice invoice = invoiceFromWindow();
    // The grid builds the lines under the invoice's campaign and is passed the removed-lines list
    // to add to.
    invoice.lines = lbItems->LinesToStore(invoice.campaign, removedLines);
    return invoice;
}

bool wNewInvoice::SaveInvoice()
{
    if (!readyToStore(kNoProduct))
        return false;
    QList<qint32> removed;
    Invoice invoice = invoiceToStore(&removed);
    // On success, Insert fills in the new id and change counter used below.
    if (!InvoiceStore(m_Data).Insert(invoice)) {
        Environment::current().showMessage(this, kErrorSaving);
        return false;
    }
    m_InvoiceID = invoice.id;
    m_Changes = invoice.changes;
    // The saved invoice counts as editable from here on.
    m_Editable = true;
    m_IsModified = false;
    return true;
}

bool wNewInvoice::UpdateInvoice()
{
    if (m_InvoiceID == 0 || !readyToStore(kNoProductOnUpdate))
        return false;
    // Starts from the saved lines removed with DeleteItem.
    QList<qint32> removed = m_RemovedItems;
    Invoice invoice = invoiceToStore(&removed);
    const auto outcome = InvoiceStore(m_Data).Update(invoice, removed);
    if (outcome != ChangeCounter::Outcome::Stored) {
        if (!changedElsewhere(outcome))
            Environment::current().showMessage(this, kErrorSaving);
        return false;
    }
    // Only a successful update clears the removed lines and the modified flag.
    m_Changes = invoice.changes;
    m_RemovedItems.clear();
    m_IsModified = false;
    return true;
}

// --- Closing ------------------------------------------------------------------------

bool wNewInvoice::cancelChanges()
{
    // Deliveries are undone only when the window holds changes.
    if (m_IsModified) {
        for (int row : lbItems->RowsWithStamp(kJustDelivered)) {
            Invoice invoice = invoiceFromWindow();
            // Each undo is stored on its own with the latest counter. The first failure stops the
            // loop and keeps the dialog open; lines already undone stay undone.
            const auto outcome = InvoiceStore(m_Data).SetLineDelivered(invoice, lbItems->ItemId(row), false);
            if (outcome != ChangeCounter::Outcome::Stored) {
                if (!changedElsewhere(outcome))
                    Environment::current().showMessage(this, kovoTexts::kUnableToUndoDelivery);
                return false;
            }
            m_Changes = invoice.changes;
            lbItems->SetDeliveryStamp(row, QString());
        }
    }
    m_IsModified = false;
    return true;
}

bool wNewInvoice::changedElsewhere(ChangeCounter::Outcome outcome)
{
    // Other outcomes return false so the caller shows its own message.
    if (outcome != ChangeCounter::Outcome::ChangedElsewhere)
        return false;
    Environment::current().showMessage(this, kChangedElsewhere);
    // Deleted meanwhile: nothing is left to show.
    if (!EditInvoice(m_InvoiceID)) {
        m_IsModified = false;
        QDialog::reject();
    }
    // True tells the caller the message has already been shown.
    return true;
}

void wNewInvoice::reject()
{
    // Escape, Cancel: the changes are dropped, deliveries made here undone.
    lbItems->FinishEditing();
    // A pending edit is dropped without being committed.
    m_EditCellRow = -1;
    // The dialog closes only if the deliveries made here could be undone.
    if (cancelChanges())
        QDialog::reject();
}

void wNewInvoice::closeEvent(QCloseEvent* event)
{
    // The last typed value is committed first so that it counts as a change.
    lbItems->FinishEditing();
    finishEdit();
    if (m_IsModified) {
        // The dialog is shown so that the question has a visible parent.
        if (!isVisible())
            show();
        wSaveInvoice ask(this);
        Environment::current().runModal(&ask);
        // Don't Save drops the changes as Cancel does, deliveries made here too.
        if (ask.result() != QDialog::Accepted || ask.OptionTaken == wSaveInvoice::kCancel
            || (ask.OptionTaken == wSaveInvoice::kSave && !Save())
            || (ask.OptionTaken == wSaveInvoice::kDontSave && !cancelChanges())) {
            // Closing is refused when the question is dismissed or cancelled, the save fails, or
            // the undo fails.
            event->ignore();
            return;
        }
        // The changes have been saved or dropped, so closing goes ahead.
        m_IsModified = false;
    }
    QDialog::closeEvent(event);
}

void wNewInvoice::done(int result)
{
    QDialog::done(result);
    // Sent after the dialog has finished, whatever the result.
    AppEvents::WindowClosed();
}
