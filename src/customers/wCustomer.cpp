/*
 * Runs the customers window: a filtered customer list on the left and tabs of summary, brochures,
 * invoices, products and payments on the right. Selecting a customer or switching tab goes to
 * UpdateInfo, which fills only the tab on show. The first show calls Open to load the list; later
 * shows reload nothing. Summary edits (active flag, default order, notes) go through
 * writeCustomer. It guards each update with ChangeCounter and the counter m_CustomerChanges that
 * ShowCustomerDetails last read, and reloads the details when another writer changed the row
 * first.
 */
#include "customers/wCustomer.h"

#include "customers/CustomerListRows.h"
#include "customers/CustomerOrderNumbers.h"
#include "customers/CustomerQueries.h"
#include "customers/wNewCustomer.h"
#include "data/CommonOptions.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/Environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// These texts are both the filter combo items and what UpdateCustomerList compares with or passes
// to CustomerQueries::CustomerList, so renaming one changes which query runs.
const QString wCustomer::kCustFilter1 = QStringLiteral("All");
const QString wCustomer::kCustFilter2 = QStringLiteral("Active");
const QString wCustomer::kCustFilter3 = QStringLiteral("InActive");
const QString wCustomer::kCustFilter4 = QStringLiteral("Not Ordered Yet");
const QString wCustomer::kErrorGettingData = QStringLiteral("Error getting data");
const QString wCustomer::kErrorMakingChanges = QStringLiteral("There was an error making changes");
const QString wCustomer::kErrorSavingNotes = QStringLiteral("There was an error saving the notes");
const QString wCustomer::kErrorAddingDrop = QStringLiteral("There was an error adding the brochure drop");
const QString wCustomer::kErrorAddingCollect = QStringLiteral("There was an error adding the collect date");
const QString wCustomer::kErrorAddingOrdered = QStringLiteral("There was an error adding ordered");

using namespace CustomerListRows;

namespace {

// Background of rows whose active column is not kTrue. kFalse is what activeClicked stores when
// the box is cleared.
const QColor kInactiveRow(255, 209, 213);
const QString kFalse = QStringLiteral("false");

} // namespace

// m_DataSource is called each time data is needed and may return null; UpdateCustomerList,
// ShowCustomerDetails and the other loaders check for that before querying.
wCustomer::wCustomer(DataSourceAccess data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wCustomers"), Bar::Full, parent), m_DataSource(std::move(data))
{
    setObjectName(QStringLiteral("wCustomer"));
    setWindowTitle(kovoTexts::kCustomers);

    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The customer list.
    auto* left = new QWidget(central);
    mCustFilter = new QComboBox(left);
    mCustFilter->setObjectName(QStringLiteral("mCustFilter"));
    mCustFilter->addItems({kCustFilter1, kCustFilter2, kCustFilter3, kCustFilter4});
    // Set before the connect below, so the default filter does not load the list during
    // construction; Open loads it on first show.
    mCustFilter->setCurrentText(kCustFilter2);
    lbCustomers = makeList(left, "lbCustomers", {QStringLiteral("id"), QStringLiteral("Customer Name"),
                                                 QStringLiteral("active")},
                           {CustID, CustActive}, {});
    // Single selection: CurrentCustomerID reads only the first selected item.
    lbCustomers->setSelectionMode(QAbstractItemView::SingleSelection);
    stCustomerCount = new QLabel(left);
    stCustomerCount->setObjectName(QStringLiteral("stCustomerCount"));
    stCustomerCount->setToolTip(QStringLiteral("This is the active/total number of customers you have listed."));
    bNewCustomer = new QPushButton(QStringLiteral("&New"), left);
    bNewCustomer->setObjectName(QStringLiteral("bNewCustomer"));
    bNewCustomer->setToolTip(QStringLiteral("Add a new customer."));

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(stCustomerCount);
    countRow->addStretch(1);
    countRow->addWidget(bNewCustomer);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(mCustFilter);
    leftLayout->addWidget(lbCustomers, 1);
    leftLayout->addLayout(countRow);

    // The tabs.
    auto* right = new QWidget(central);
    stCurCampaign = new QLabel(right);
    stCurCampaign->setObjectName(QStringLiteral("stCurCampaign"));
    tDetail = new QTabWidget(right);
    tDetail->setObjectName(QStringLiteral("tDetail"));
    // buildSummaryTab creates cbActive, bEditCustomer, bNewInvoice, mDefaultOrder, the note
    // editors and their Save buttons, so it must run before the connects below use them.
    tDetail->addTab(buildSummaryTab(), QStringLiteral("Summary"));

    lbBrochures = makeList(right, "lbBrochures", {QStringLiteral("id"), QStringLiteral("Campaign"),
                                                  QStringLiteral("Drop"), QStringLiteral("Collect"),
                                                  QStringLiteral("Order")},
                           {BroID}, {});
    lbBrochures->setContextMenuPolicy(Qt::CustomContextMenu);
    // UpdateInfo switches on the current tab index, so the order of these addTab calls decides
    // which loader each tab gets.
    tDetail->addTab(buildListTab(lbBrochures, {}), QStringLiteral("Brochures"));

    lbInvoices = makeList(right, "lbInvoices", {QStringLiteral("id"), QStringLiteral("Camp"),
                                                QStringLiteral("Items"), QStringLiteral("Value"),
                                                QStringLiteral("Paid"), QStringLiteral("Delivered")},
                          {InvID}, {InvItems, InvValue});
    // Extended selection lets Detail and Print Inv. act on several selected invoices at once.
    lbInvoices->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbInvoices->setSortingEnabled(true);
    lbInvoices->setContextMenuPolicy(Qt::CustomContextMenu);
    bInvoiceDetail = new QPushButton(QStringLiteral("Detai&l"), right);
    bInvoiceDetail->setObjectName(QStringLiteral("bInvoiceDetail"));
    bInvoiceDetail->setToolTip(QStringLiteral("Show a detailed list of selected invoices."));
    bInvoiceDetail1 = new QPushButton(QStringLiteral("&Print Inv."), right);
    bInvoiceDetail1->setObjectName(QStringLiteral("bInvoiceDetail1"));
    bInvoiceDetail1->setToolTip(QStringLiteral("Show the Print Invoices window for the selected invoices."));
    tDetail->addTab(buildListTab(lbInvoices, {bInvoiceDetail, bInvoiceDetail1}), QStringLiteral("Invoices"));

    lbProducts = makeList(right, "lbProducts", {QStringLiteral("Camp"), QStringLiteral("Code"),
                                                QStringLiteral("Qty"), QStringLiteral("Description"),
                                                QStringLiteral("Shade")},
                          {}, {ProdQty});
    lbProducts->setSortingEnabled(true);
    tDetail->addTab(buildListTab(lbProducts, {}), QStringLiteral("Products"));

    lbPayments = makeList(right, "lbPayments", {QStringLiteral("id"), QStringLiteral("Date"),
                                                QStringLiteral("Debit"), QStringLiteral("Credit")},
                          {PayID}, {PayDebit, PayCredit});
    lbPayments->setSortingEnabled(true);
    tDetail->addTab(buildListTab(lbPayments, {}), QStringLiteral("Payments"));

    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(stCurCampaign);
    rightLayout->addWidget(tDetail, 1);

    m_ListSplitter = new QSplitter(Qt::Horizontal, central);
    m_ListSplitter->setObjectName(QStringLiteral("m_ListSplitter"));
    m_ListSplitter->addWidget(left);
    m_ListSplitter->addWidget(right);
    m_ListSplitter->setStretchFactor(0, 0);
    m_ListSplitter->setStretchFactor(1, 1);
    m_ListSplitter->setChildrenCollapsible(false);
    m_ListSplitter->setSizes({220, 520});

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_ListSplitter);
    resize(760, 560);

    // Each filter change rebuilds the list, keeping the selected customer when the new filter
    // still lists it.
    connect(mCustFilter, &QComboBox::currentIndexChanged, this, &wCustomer::UpdateCustomerList);
    connect(lbCustomers, &QTreeWidget::itemSelectionChanged, this, &wCustomer::UpdateInfo);
    // Selection changes and tab changes share UpdateInfo, so only the tab on show is loaded.
    connect(tDetail, &QTabWidget::currentChanged, this, &wCustomer::UpdateInfo);
    connect(bNewCustomer, &QPushButton::clicked, this, &wCustomer::AddNewCustomer);
    connect(bNewInvoice, &QPushButton::clicked, this, &wCustomer::AddNewInvoice);
    connect(bInvoiceDetail, &QPushButton::clicked, this, &wCustomer::ShowInvoiceDetail);
    connect(bInvoiceDetail1, &QPushButton::clicked, this, &wCustomer::ShowInvoicePrinting);
    // A double-click opens the invoice whose id is in the row's id column.
    connect(lbInvoices, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { EditInvoice(row->text(InvID).toInt()); });
    connect(bEditCustomer, &QPushButton::clicked, this, &wCustomer::EditCustomer);
    connect(cbActive, &QCheckBox::clicked, this, &wCustomer::activeClicked);
    connect(mDefaultOrder, &QComboBox::activated, this, &wCustomer::defaultOrderChosen);
    // Editing enables Save only while a customer is selected. The loaders block these signals
    // while filling the editors, so loading never enables Save.
    connect(eNotes, &QPlainTextEdit::textChanged, this, [this] { bSaveNotes->setEnabled(!CurrentCustomerID().isEmpty()); });
    connect(eDelNotes, &QPlainTextEdit::textChanged, this,
            [this] { bSaveDelNotes->setEnabled(!CurrentCustomerID().isEmpty()); });
    connect(bSaveNotes, &QPushButton::clicked, this, &wCustomer::saveNotesClicked);
    connect(bSaveDelNotes, &QPushButton::clicked, this, &wCustomer::saveDelNotesClicked);
    // The menu lives only for this exec. The chosen action is dispatched by its text, so the menu
    // texts and BrochureMenuChosen must agree.
    connect(lbBrochures, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (CurrentCustomerID().isEmpty())
            return;
        std::unique_ptr<QMenu> menu(BrochureContextMenu());
        if (QAction* chosen = menu->exec(lbBrochures->viewport()->mapToGlobal(at)))
            BrochureMenuChosen(chosen->text());
    });
    // No menu opens unless an invoice is selected.
    connect(lbInvoices, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!selectedInvoice())
            return;
        std::unique_ptr<QMenu> menu(InvoiceContextMenu());
        if (QAction* chosen = menu->exec(lbInvoices->viewport()->mapToGlobal(at)))
            InvoiceMenuChosen(chosen->text());
    });

    // Starts with everything empty and the summary controls disabled until a customer is shown.
    clearDetails();
}

QWidget* wCustomer::buildSummaryTab()
{
    auto* tab = new QWidget(this);
    stCustName = new QLabel(tab);
    stCustName->setObjectName(QStringLiteral("stCustName"));
    stCustName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stCustName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so a name is shown as typed and never read as markup.
    stCustName->setTextFormat(Qt::PlainText);
    // Six lines fit the name, street, suburb line, two phones and email that ShowCustomerDetails
    // joins.
    stCustName->setMinimumHeight(stCustName->fontMetrics().lineSpacing() * 6);
    cbActive = new QCheckBox(QStringLiteral("&Active"), tab);
    cbActive->setObjectName(QStringLiteral("cbActive"));
    bEditCustomer = new QPushButton(QStringLiteral("Edi&t"), tab);
    bEditCustomer->setObjectName(QStringLiteral("bEditCustomer"));
    bEditCustomer->setToolTip(QStringLiteral("Edit this customer's details."));
    mDefaultOrder = new QComboBox(tab);
    mDefaultOrder->setObjectName(QStringLiteral("mDefaultOrder"));
    mDefaultOrder->setToolTip(QStringLiteral("If you use multiple orders per campaign this allows an order "
                                             "number to be used by default for this customer."));
    mDefaultOrder->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stTotalSales = new QLabel(tab);
    stTotalSales->setObjectName(QStringLiteral("stTotalSales"));
    stLastSale = new QLabel(tab);
    stLastSale->setObjectName(QStringLiteral("stLastSale"));
    stOustandingTotal = new QLabel(tab);
    stOustandingTotal->setObjectName(QStringLiteral("stOustandingTotal"));

    eNotes = new QPlainTextEdit(tab);
    eNotes->setObjectName(QStringLiteral("eNotes"));
    // Tab moves focus instead of being typed into the notes.
    eNotes->setTabChangesFocus(true);
    bSaveNotes = new QPushButton(QStringLiteral("&Save"), tab);
    bSaveNotes->setObjectName(QStringLiteral("bSaveNotes"));
    eDelNotes = new QPlainTextEdit(tab);
    eDelNotes->setObjectName(QStringLiteral("eDelNotes"));
    eDelNotes->setTabChangesFocus(true);
    bSaveDelNotes = new QPushButton(QStringLiteral("Sa&ve"), tab);
    bSaveDelNotes->setObjectName(QStringLiteral("bSaveDelNotes"));
    bNewInvoice = new QPushButton(QStringLiteral("New &Invoice"), tab);
    bNewInvoice->setObjectName(QStringLiteral("bNewInvoice"));

    auto* flags = new QVBoxLayout;
    flags->addWidget(cbActive);
    flags->addWidget(bEditCustomer);
    flags->addStretch(1);
    auto* address = new QHBoxLayout;
    address->addWidget(stCustName, 1);
    address->addLayout(flags);

    auto* order = new QHBoxLayout;
    order->addWidget(mDefaultOrder);
    order->addStretch(1);
    auto* figures = new QFormLayout;
    figures->addRow(QStringLiteral("Def. Order #"), order);
    figures->addRow(QStringLiteral("Total Sales :-"), stTotalSales);
    figures->addRow(QStringLiteral("Last Sale :-"), stLastSale);
    figures->addRow(QStringLiteral("Outstanding Amount :-"), stOustandingTotal);

    auto* notes = new QWidget(tab);
    auto* notesHead = new QHBoxLayout;
    notesHead->addWidget(new QLabel(QStringLiteral("Notes"), notes));
    notesHead->addStretch(1);
    notesHead->addWidget(bSaveNotes);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->addLayout(notesHead);
    notesLayout->addWidget(eNotes, 1);

    auto* delNotes = new QWidget(tab);
    auto* delHead = new QHBoxLayout;
    auto* delLabel = new QLabel(QStringLiteral("Delivery Notes"), delNotes);
    auto* delHint = new QLabel(QStringLiteral("These will auto fill the delivery notes on new invoices."), delNotes);
    // Disabled only so the hint is drawn greyed.
    delHint->setEnabled(false);
    delHead->addWidget(delLabel);
    delHead->addWidget(delHint, 1);
    delHead->addWidget(bSaveDelNotes);
    auto* delLayout = new QVBoxLayout(delNotes);
    delLayout->setContentsMargins(0, 0, 0, 0);
    delLayout->addLayout(delHead);
    delLayout->addWidget(eDelNotes, 1);

    m_NotesSplitter = new QSplitter(Qt::Vertical, tab);
    m_NotesSplitter->setObjectName(QStringLiteral("m_NotesSplitter"));
    m_NotesSplitter->addWidget(notes);
    m_NotesSplitter->addWidget(delNotes);
    m_NotesSplitter->setChildrenCollapsible(false);

    auto* invoiceRow = new QHBoxLayout;
    invoiceRow->addStretch(1);
    invoiceRow->addWidget(bNewInvoice);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(address);
    layout->addLayout(figures);
    layout->addWidget(m_NotesSplitter, 1);
    layout->addLayout(invoiceRow);
    return tab;
}

QWidget* wCustomer::buildListTab(QTreeWidget* list, const QList<QWidget*>& buttons)
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(list, 1);
    // A tab without buttons gets no button row.
    if (!buttons.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (QWidget* button : buttons)
            row->addWidget(button);
        layout->addLayout(row);
    }
    return tab;
}

void wCustomer::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    // m_Opened makes only the first show load everything. Open sets it before loading.
    if (!m_Opened)
        Open();
}

void wCustomer::Open()
{
    m_Opened = true;
    UpdateCustomerList();
    ShowCurrentCampaign();
    ShowCustomerDetails();
}

void wCustomer::RefreshForNewDataFile()
{
    // The details follow from UpdateCustomerList. It either reselects the previous customer, which
    // fires the selection signal, or calls UpdateInfo itself.
    UpdateCustomerList();
    ShowCurrentCampaign();
}

// --- The customer list

void wCustomer::UpdateCustomerList()
{
    ZRDataSource* data = m_DataSource();
    if (!data)
        return;
    // Read before the list is cleared, so the same customer can be selected again.
    const qint64 selected = currentCustomer();
    RecordSet customers;
    // Not Ordered Yet uses its own query; every other filter text goes to CustomerList.
    if (mCustFilter->currentText() == kCustFilter4)
        customers = kovoAccCommonSQL::NoOrderCustomers(*data);
    else
        customers = data->SQLSelect(CustomerQueries::CustomerList(mCustFilter->currentText()));

    QList<QTreeWidgetItem*> rows;
    for (; customers && !customers.atEnd(); customers.moveNext()) {
        auto* row = new QTreeWidgetItem(QStringList{customers.text(QStringLiteral("id")),
                                                    customers.text(QStringLiteral("name")),
                                                    customers.text(QStringLiteral("active"))});
        paintCustomerRow(row);
        rows << row;
    }
    {
        // Blocking signals keeps clear and the bulk add from firing itemSelectionChanged while the
        // list is rebuilt. After the block ends, reselecting the earlier customer fires the
        // signal; otherwise UpdateInfo is called directly.
        const QSignalBlocker blocker(lbCustomers);
        lbCustomers->clear();
        lbCustomers->addTopLevelItems(rows);
    }
    // The customer shown before stays shown when the new list holds it.
    if (!(selected > 0 && SelectCustomer(selected)))
        UpdateInfo();
    // The count comes from its own queries, so it covers all customers whatever the filter.
    showCustomerCount();
}

void wCustomer::ShowNoOrderCustomers()
{
    // Changing the combo text fires currentIndexChanged, which reloads the list. If this filter is
    // already chosen, nothing reloads.
    mCustFilter->setCurrentText(kCustFilter4);
}

void wCustomer::paintCustomerRow(QTreeWidgetItem* row)
{
    // Any text but kTrue, empty included, paints the row as inactive.
    const QBrush background = row->text(CustActive) == kTrue ? QBrush() : QBrush(kInactiveRow);
    for (int column = 0; column < 3; ++column)
        row->setBackground(column, background);
}

bool wCustomer::SelectCustomer(qint64 customerId)
{
    const QString id = QString::number(customerId);
    // A linear search on the id column's text. It returns false when the current filter does not
    // list the customer.
    for (int i = 0; i < lbCustomers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lbCustomers->topLevelItem(i);
        if (row->text(CustID) == id) {
            lbCustomers->setCurrentItem(row);
            row->setSelected(true);
            lbCustomers->scrollToItem(row);
            return true;
        }
    }
    return false;
}

QString wCustomer::CurrentCustomerID() const
{
    const QList<QTreeWidgetItem*> selected = lbCustomers->selectedItems();
    // Empty when nothing is selected.
    return selected.isEmpty() ? QString() : selected.first()->text(CustID);
}

qint64 wCustomer::currentCustomer() const
{
    // An empty id reads as 0, so callers treat customer <= 0 as no customer.
    return CurrentCustomerID().toLongLong();
}

void wCustomer::ShowCurrentCampaign()
{
    stCurCampaign->setText(QStringLiteral("Current Campaign -  ")
                           + kovoCommonSQL::FormatCampaignID(kovoCommonSQL::GetCampaignIDCurrent(*m_DataSource()), 0));
}

void wCustomer::UpdateInfo()
{
    switch (tDetail->currentIndex()) {
    case TabSummary:
        ShowCustomerDetails();
        break;
    case TabBrochures:
        ShowBrochureList();
        break;
    case TabInvoices:
        ShowInvoiceList();
        break;
    case TabProducts:
        ShowProductList();
        break;
    case TabPayments:
        ShowPaymentList();
        break;
    default:
        break;
    }
}

// --- Summary

void wCustomer::clearDetails()
{
    stCustName->clear();
    {
        // Signals are blocked so that clearing the notes does not enable the Save buttons.
        const QSignalBlocker notes(eNotes);
        const QSignalBlocker delNotes(eDelNotes);
        eNotes->clear();
        eDelNotes->clear();
    }
    stTotalSales->clear();
    stLastSale->clear();
    stOustandingTotal->clear();
    lbInvoices->clear();
    lbProducts->clear();
    lbPayments->clear();
    lbBrochures->clear();
    enableInvoiceReports();
    // Refilling the order choices may enable mDefaultOrder, so the disabling loop below must come
    // after it.
    UpdateDefaultOrderOptions(0);
    cbActive->setChecked(false);
    for (QWidget* control : {static_cast<QWidget*>(cbActive), static_cast<QWidget*>(bSaveNotes),
                             static_cast<QWidget*>(bSaveDelNotes), static_cast<QWidget*>(bEditCustomer),
                             static_cast<QWidget*>(bNewInvoice), static_cast<QWidget*>(mDefaultOrder),
                             static_cast<QWidget*>(eNotes), static_cast<QWidget*>(eDelNotes)})
        control->setEnabled(false);
}

void wCustomer::ShowCustomerDetails()
{
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    // No selection, an id of 0 or no data source clears and disables the summary.
    if (customer <= 0 || !data) {
        clearDetails();
        return;
    }
    RecordSet rs = data->SQLSelect(CustomerQueries::CustomerDetails(customer));
    // On a failed or empty query only the name label changes; the other fields and controls keep
    // their previous state.
    if (!rs || data->Error() || rs.atEnd()) {
        stCustName->setText(kErrorGettingData);
        return;
    }
    const auto field = [&rs](const char* name) { return rs.text(QString::fromLatin1(name)); };
    stCustName->setText(QStringList{field("name"), field("stnum") + QLatin1Char(' ') + field("stname"),
                                    field("suburb") + QLatin1Char(' ') + field("state") + QLatin1Char(' ')
                                        + field("postcode"),
                                    field("phone1"), field("phone2"), field("email")}
                            .join(QLatin1Char('\n')));
    // defaultOrderChosen compares against m_StoredDefaultOrder and restores it after a failed
    // write. m_CustomerChanges is the counter writeCustomer hands to ChangeCounter::Write, so each
    // reload here refreshes it.
    m_StoredDefaultOrder = static_cast<int>(rs.integer(QStringLiteral("defaultorder")));
    m_CustomerChanges = rs.integer(QStringLiteral("changes"));
    UpdateDefaultOrderOptions(m_StoredDefaultOrder);
    {
        const QSignalBlocker notes(eNotes);
        const QSignalBlocker delNotes(eDelNotes);
        // Stored notes are unescaped for display. The blockers keep the Save buttons from lighting
        // up, and the buttons are disabled explicitly just after.
        eNotes->setPlainText(ZRDataSource::UnEscapeString(field("notes")));
        eDelNotes->setPlainText(ZRDataSource::UnEscapeString(field("delnotes")));
    }
    bSaveNotes->setEnabled(false);
    bSaveDelNotes->setEnabled(false);
    eNotes->setEnabled(true);
    eDelNotes->setEnabled(true);
    cbActive->setChecked(field("active") == kTrue);
    cbActive->setEnabled(true);
    bEditCustomer->setEnabled(true);
    bNewInvoice->setEnabled(true);
    // The last sale and the sales figures are both queried again for the selected customer.
    ShowLastSale();
    showSalesFigures();
}

void wCustomer::UpdateCustomerName()
{
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    if (customer <= 0 || !data)
        return;
    RecordSet rs = data->SQLSelect(CustomerQueries::CustomerName(customer));
    if (rs && !rs.atEnd())
        lbCustomers->selectedItems().first()->setText(CustName, rs.text(QStringLiteral("name")));
}

void wCustomer::UpdateDefaultOrderOptions(int n)
{
    ZRDataSource* data = m_DataSource();
    // n is handed to CustomerOrderNumbers::Fill as the order to show. With no data source, the
    // choices are emptied.
    if (data)
        CustomerOrderNumbers::Fill(*data, mDefaultOrder, n, false);
    else
        mDefaultOrder->clear();
    if (CurrentCustomerID().isEmpty()) {
        // With no customer, the combo shows nothing and is not enabled here.
        mDefaultOrder->setCurrentIndex(-1);
        return;
    }
    mDefaultOrder->setEnabled(true);
}

void wCustomer::defaultOrderChosen(int index)
{
    const qint64 customer = currentCustomer();
    // activated comes only from the user, and an index below 0 means nothing was picked.
    if (customer <= 0 || index < 0)
        return;
    const int chosen = CustomerOrderNumbers::Selected(mDefaultOrder);
    // Choosing the stored order again writes nothing.
    if (chosen == m_StoredDefaultOrder)
        return;
    const auto outcome = writeCustomer(CustomerQueries::SetDefaultOrder(customer, chosen), kErrorMakingChanges);
    // ChangedElsewhere needs no handling here: writeCustomer has already reloaded the details,
    // refilling the combo from the database.
    if (outcome == ChangeCounter::Outcome::Stored)
        m_StoredDefaultOrder = chosen;
    else if (outcome == ChangeCounter::Outcome::Failed)
        UpdateDefaultOrderOptions(m_StoredDefaultOrder);
}

void wCustomer::activeClicked(bool checked)
{
    const qint64 customer = currentCustomer();
    if (customer <= 0)
        return;
    const QString flag = checked ? kTrue : kFalse;
    const auto outcome = writeCustomer(CustomerQueries::SetActive(customer, flag), kErrorMakingChanges);
    // A failed write puts the box back. On ChangedElsewhere, the reload in writeCustomer has
    // already set the box from the database.
    if (outcome != ChangeCounter::Outcome::Stored) {
        if (outcome == ChangeCounter::Outcome::Failed)
            cbActive->setChecked(!checked);
        return;
    }
    // Once the write is stored, the row gets the new flag and colour, and the active/total count
    // is read again.
    QTreeWidgetItem* row = lbCustomers->selectedItems().first();
    row->setText(CustActive, flag);
    paintCustomerRow(row);
    showCustomerCount();
}

void wCustomer::showCustomerCount()
{
    ZRDataSource* data = m_DataSource();
    if (!data)
        return;
    RecordSet active = data->SQLSelect(CustomerQueries::ActiveCount());
    RecordSet inactive = data->SQLSelect(CustomerQueries::InactiveCount());
    mCustomersCount = active && !active.atEnd() ? static_cast<int>(active.integer(0)) : 0;
    mCustomersOldCount = inactive && !inactive.atEnd() ? static_cast<int>(inactive.integer(0)) : 0;
    // Shows active/total: 40 active and 5 inactive give 40/45. A missing row counts as 0.
    stCustomerCount->setText(QStringLiteral("%1/%2").arg(mCustomersCount).arg(mCustomersCount + mCustomersOldCount));
}

bool wCustomer::write(const QStringList& statements, const QString& failureMessage)
{
    ZRDataSource* data = m_DataSource();
    // True only when a data source exists and ExecuteInTransaction reports success; otherwise the
    // message is shown.
    if (data && data->ExecuteInTransaction(statements))
        return true;
    Environment::current().showMessage(this, failureMessage, Environment::MessageKind::Warning);
    return false;
}

ChangeCounter::Outcome wCustomer::writeCustomer(const QString& statement, const QString& failureMessage)
{
    ZRDataSource* data = m_DataSource();
    const qint64 customer = currentCustomer();
    // Returns Failed without touching the database when there is no data source or no customer is
    // selected.
    if (!data || customer <= 0)
        return ChangeCounter::Outcome::Failed;
    // The update runs through ChangeCounter::Write on the customers row with this id, given the
    // counter read by the last ShowCustomerDetails. The statement counts as done when the data
    // source reports no error.
    const auto outcome = ChangeCounter::Write(*data, QStringLiteral("customers"), QStringLiteral("id=%1").arg(customer),
                                              m_CustomerChanges, [&statement](ZRDataSource& source) {
                                                  source.SQLExecute(statement);
                                                  return !source.Error();
                                              });
    // Another writer changed the row, so the window warns, then reloads the details so the window
    // and m_CustomerChanges match the database.
    if (outcome == ChangeCounter::Outcome::ChangedElsewhere) {
        Environment::current().showMessage(this, wNewCustomer::kChangedElsewhere, Environment::MessageKind::Warning);
        ShowCustomerDetails();
    } else if (outcome == ChangeCounter::Outcome::Failed) {
        Environment::current().showMessage(this, failureMessage, Environment::MessageKind::Warning);
    }
    return outcome;
}

QString wCustomer::serviceCharge() const
{
    // The option is rendered as an SQL decimal for the SalesFigures query.
    return kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(*m_DataSource()));
}

void wCustomer::showSalesFigures()
{
    double total = 0;
    double paid = 0;
    if (ZRDataSource* data = m_DataSource()) {
        RecordSet rs = data->SQLSelect(CustomerQueries::SalesFigures(currentCustomer(), serviceCharge()));
        if (rs && !rs.atEnd()) {
            // Outstanding is total minus paid: 150.00 sold and 120.00 paid show 30.00. With no
            // data source or no row, both labels show zero.
            total = rs.real(QStringLiteral("total"));
            paid = rs.real(QStringLiteral("paid"));
        }
    }
    stTotalSales->setText(CommonOptions::DollarSign() + NumberFormat::Money(total));
    stOustandingTotal->setText(CommonOptions::DollarSign() + NumberFormat::Money(total - paid));
}

void wCustomer::ShowTotalSales()
{
    // Both wrappers refresh both labels, since one query yields both figures.
    showSalesFigures();
}

void wCustomer::ShowOustandingSales()
{
    showSalesFigures();
}

void wCustomer::ShowLastSale()
{
    ZRDataSource* data = m_DataSource();
    RecordSet rs;
    if (data)
        rs = data->SQLSelect(CustomerQueries::LastSale(currentCustomer()));
    // With no sale, the label shows a zero amount and no date.
    if (!rs || rs.atEnd()) {
        stLastSale->setText(CommonOptions::DollarSign() + NumberFormat::Money(0));
        return;
    }
    stLastSale->setText(CommonOptions::DollarSign() + NumberFormat::Money(rs.real(QStringLiteral("total")))
                        + QStringLiteral("  ") + shortDate(rs.text(QStringLiteral("orderdate"))));
}

// --- Notes

void wCustomer::saveNotesClicked()
{
    // Holding the option key turns Save into revert: the notes are reloaded from the database and
    // the edits are dropped.
    if (Environment::current().optionKeyDown())
        revertNotes(QStringLiteral("notes"), eNotes, bSaveNotes);
    else
        SaveNotes();
}

void wCustomer::saveDelNotesClicked()
{
    if (Environment::current().optionKeyDown())
        revertNotes(QStringLiteral("delnotes"), eDelNotes, bSaveDelNotes);
    else
        SaveDeliveryNotes();
}

void wCustomer::revertNotes(const QString& column, QPlainTextEdit* field, QPushButton* save)
{
    ZRDataSource* data = m_DataSource();
    const qint64 customer = currentCustomer();
    if (!data || customer <= 0)
        return;
    RecordSet rs = data->SQLSelect(CustomerQueries::Notes(customer, column));
    if (!rs || rs.atEnd())
        return;
    {
        const QSignalBlocker blocker(field);
        // The blocker stops the reload from re-enabling Save. The text is taken from the first
        // column of the Notes query.
        field->setPlainText(ZRDataSource::UnEscapeString(rs.text(0)));
    }
    save->setEnabled(false);
}

bool wCustomer::saveNotes(const QString& column, QPlainTextEdit* field, QPushButton* save)
{
    const qint64 customer = currentCustomer();
    if (customer <= 0)
        return false;
    // Save stays enabled unless the write is Stored. On ChangedElsewhere, the details reload
    // replaces both note editors with the stored text.
    if (writeCustomer(CustomerQueries::SaveNotes(customer, column, field->toPlainText()), kErrorSavingNotes)
        != ChangeCounter::Outcome::Stored)
        return false;
    save->setEnabled(false);
    return true;
}

bool wCustomer::SaveNotes()
{
    return saveNotes(QStringLiteral("notes"), eNotes, bSaveNotes);
}

bool wCustomer::SaveDeliveryNotes()
{
    return saveNotes(QStringLiteral("delnotes"), eDelNotes, bSaveDelNotes);
}

// --- Customers

void wCustomer::AddNewCustomer()
{
    wNewCustomer form(*m_DataSource(), this);
    form.Run();
    // Each customer saved has refreshed the list (customerListChanged);
    // the last one is shown.
    if (form.LastInsertedID() > 0)
        SelectCustomer(form.LastInsertedID());
}

void wCustomer::EditCustomer()
{
    const qint64 customer = currentCustomer();
    if (customer <= 0)
        return;
    wNewCustomer form(*m_DataSource(), this);
    form.SetForEdit(customer);
    form.Run();
    // The form may have changed the row, so the name cell and the details, including
    // m_CustomerChanges, are read again.
    UpdateCustomerName();
    ShowCustomerDetails();
}
