/*
 * The invoice list window: a campaign menu and an order menu choose which invoices the grid shows.
 * Hidden columns carry each invoice's id, personal/stock flag, paid, delivered, printed and item
 * count, which feed the row colouring and the context menu. A change in either menu goes through
 * campaignChosen or orderChosen into UpdateInvoices, which rebuilds the grid and every total.
 * m_Refreshing silences those handlers while the menus are being rebuilt. After a new invoice, an
 * edit or a partial payment, RefreshInvoices updates rows in place by id instead of rebuilding.
 * The report buttons pass the ticked ids, or the selected campaign and order, to their report
 * windows.
 */
#include "invoices/wInvoices.h"

#include "customers/wCustomersList.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceMail.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceStore.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/tCommLevel.h"
#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoicePrinting.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wTallySheet.h"
#include "invoices/wNewInvoice.h"
#include "invoices/wTallySheet.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <limits>

namespace {

// Background of rows whose hidden personal column reads "true", which covers both personal
// invoices and stock orders.
const QColor kPersonalRowColor(236, 196, 237);

const QString kAskDelete = QStringLiteral("Are you sure you want to delete this invoice?");
const QString kDeleteError = QStringLiteral("There was an error preventing the invoice from being deleted.");

// Matches "true" in any case; any other text, the empty string included, is not true.
bool isTrue(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Matches only "false" in any case, so empty or other text is not false either; callers rely on
// this difference.
bool isFalse(const QString& text)
{
    return text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

// autoDefault is off so that Enter in the window does not press a report button.
QPushButton* reportButton(const QString& name, const QString& caption, const QString& help, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(help);
    button->setAutoDefault(false);
    return button;
}

} // namespace

wInvoices::wInvoices(DataSourceAccess data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wInvoices"), Bar::Full, parent), m_DataSource(std::move(data))
{
    setObjectName(QStringLiteral("wInvoices"));
    setWindowTitle(QStringLiteral("Invoices"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    stCampaign = new QLabel(QStringLiteral("Campaign"), central);
    stCampaign->setObjectName(QStringLiteral("stCampaign"));
    mCampaigns = new QComboBox(central);
    mCampaigns->setObjectName(QStringLiteral("mCampaigns"));
    mCampaigns->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stCampaign->setBuddy(mCampaigns);
    stOrder = new QLabel(QStringLiteral("Order"), central);
    stOrder->setObjectName(QStringLiteral("stOrder"));
    mOrders = new QComboBox(central);
    mOrders->setObjectName(QStringLiteral("mOrders"));
    mOrders->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stOrder->setBuddy(mOrders);

    lbInvoices = new CStyleGridSort(central);
    lbInvoices->setObjectName(QStringLiteral("lbInvoices"));
    lbInvoices->SetColumnCount(ColumnCount);
    const QStringList headers = {QStringLiteral("id"),    QStringLiteral("Customer"), QStringLiteral("Address"),
                                 QStringLiteral("Amount"), QStringLiteral("Ord"),     QStringLiteral("Tick"),
                                 QStringLiteral("Pers"),  QStringLiteral("Paid"),     QStringLiteral("Deliv"),
                                 QStringLiteral("Printed"), QStringLiteral("ItemCount")};
    // Header texts go into row 0; grid columns count from 1 and the list from 0.
    for (int column = 1; column <= ColumnCount; ++column)
        lbInvoices->SetCellText(0, column, headers.at(column - 1));
    lbInvoices->SetColumnAlignment(ColumnAmount, StyleGridKind::kAlignRight);
    lbInvoices->SetCellAlignment(0, ColumnAmount, StyleGridKind::kAlignRight);
    lbInvoices->SetColumnAlignment(ColumnOrder, StyleGridKind::kAlignCentre);
    lbInvoices->SetCellAlignment(0, ColumnOrder, StyleGridKind::kAlignCentre);
    lbInvoices->SetColumnKind(ColumnTick, StyleGridKind::kCheckBox);
    lbInvoices->SetColumnWidth(ColumnCustomer, 200);
    lbInvoices->SetColumnWidth(ColumnAddress, 200);
    lbInvoices->SetColumnWidth(ColumnAmount, 90);
    lbInvoices->SetColumnWidth(ColumnOrder, 40);
    lbInvoices->SetColumnWidth(ColumnTick, 40);
    // setColumnHidden takes the view's 0-based index, hence column - 1. These columns hold data
    // read by paintRows and the context menu.
    for (int column : {ColumnId, ColumnPersonal, ColumnPaid, ColumnDelivered, ColumnPrinted, ColumnItemCount})
        lbInvoices->setColumnHidden(column - 1, true);
    lbInvoices->setContextMenuPolicy(Qt::CustomContextMenu);
    lbInvoices->OnColumnHeaderMouseClick = [this](int column) { return sortBy(column); };

    bAddInvoice = new QPushButton(QStringLiteral("&New Invoice"), central);
    bAddInvoice->setObjectName(QStringLiteral("bAddInvoice"));
    bAddInvoice->setToolTip(QStringLiteral("Add a new Invoice."));
    bTickAll = new QPushButton(QStringLiteral("&All"), central);
    bTickAll->setObjectName(QStringLiteral("bTickAll"));
    bPayInvoices = new QPushButton(QStringLiteral("&Invoice Payments"), central);
    bPayInvoices->setObjectName(QStringLiteral("bPayInvoices"));
    bPayInvoices->setToolTip(QStringLiteral("Record payments and delivery of outstanding invoices."));
    for (QPushButton* button : {bAddInvoice, bTickAll, bPayInvoices})
        button->setAutoDefault(false);

    // Totals are selectable so they can be copied, but they cannot be edited.
    auto valueLabel = [central](const char* name) {
        auto* label = new QLabel(central);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    stTotal = valueLabel("stTotal");
    stTotalCustomer = valueLabel("stTotalCustomer");
    stTotalStock = valueLabel("stTotalStock");
    stCustomerCount = valueLabel("stCustomerCount");
    stCommLevel = valueLabel("stCommLevel");
    const QString estimateHelp = QStringLiteral(
        "THIS IS ONLY AN ESTIMATE. It is only rough profit of the sales you have entered. It does not account "
        "for other costs or reduced profit items.");
    stCommLevel->setToolTip(estimateHelp);

    auto* totals = new QFormLayout;
    totals->setLabelAlignment(Qt::AlignRight);
    totals->addRow(QStringLiteral("Total Sales - "), stTotal);
    totals->addRow(QStringLiteral("Customer Sales - "), stTotalCustomer);
    totals->addRow(QStringLiteral("Stock/Personal Sales - "), stTotalStock);
    totals->addRow(QStringLiteral("Customers with an invoice -"), stCustomerCount);
    auto* commissionCaption = new QLabel(QStringLiteral("Commission Level - (Estimate)"), central);
    commissionCaption->setToolTip(estimateHelp);
    totals->addRow(commissionCaption, stCommLevel);

    gbReports = new QGroupBox(QStringLiteral("Report Options"), central);
    gbReports->setObjectName(QStringLiteral("gbReports"));
    bSummaryReport = reportButton(
        QStringLiteral("bSummaryReport"), QStringLiteral("&Summary"),
        QStringLiteral("The summary report is what you see above - the total of invoices for each customer for "
                       "the curent campaign."),
        gbReports);
    bDetailReport = reportButton(QStringLiteral("bDetailReport"), QStringLiteral("Detai&l"),
                                 QStringLiteral("Shows a detail report of the invoices that are ticked listing "
                                                "all the items on each invoice."),
                                 gbReports);
    bTallySheet = reportButton(QStringLiteral("bTallySheet"), QStringLiteral("&Tally Sheet"),
                               QStringLiteral("The Tally sheet is a list of what you need to order from Kovo to "
                                              "fullfill the invoices listed above."),
                               gbReports);
    bDeliveryList = reportButton(
        QStringLiteral("bDeliveryList"), QStringLiteral("Deli&very List"),
        QStringLiteral("The delivery list shows all undelivered customer invoices along with any delivery notes. "
                       "Used to track who to contact for payment and delivery."),
        gbReports);
    bPackingSlips = reportButton(
        QStringLiteral("bPackingSlips"), QStringLiteral("&Packing Slips"),
        QStringLiteral("Packing Slips for undelivered invoices that are ticked, listing all the items on each "
                       "invoice with balance outstanding (instead of invoice total)."),
        gbReports);
    bInvoicePrint = reportButton(QStringLiteral("bInvoicePrint"), QStringLiteral("Print Inv&oices"),
                                 QStringLiteral("Print the customer copy of the invoices selected."), gbReports);
    bEmailInvoices = reportButton(
        QStringLiteral("bEmailInvoices"), QStringLiteral("E-&mail Invoices\u2026"),
        QStringLiteral("E-mail the customer copy of the invoices ticked, one message to each customer, "
                       "through your own e-mail program."),
        gbReports);
    bNewCustomers = reportButton(
        QStringLiteral("bNewCustomers"), QStringLiteral("New &Customers"),
        QStringLiteral("This shows a list of customers that ordered for the first time this campaign."),
        gbReports);
    auto* reports = new QGridLayout(gbReports);
    reports->addWidget(bSummaryReport, 0, 0);
    reports->addWidget(bDetailReport, 0, 1);
    reports->addWidget(bTallySheet, 1, 0);
    reports->addWidget(bDeliveryList, 1, 1);
    reports->addWidget(bPackingSlips, 2, 0);
    reports->addWidget(bInvoicePrint, 2, 1);
    reports->addWidget(bNewCustomers, 3, 0);
    reports->addWidget(bEmailInvoices, 3, 1);

    auto* note = new QLabel(QStringLiteral("This List shows Invoices recieved for the selected campaign - To be "
                                           "included with the selected order."),
                            central);
    note->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(stCampaign);
    top->addWidget(mCampaigns);
    top->addSpacing(12);
    top->addWidget(stOrder);
    top->addWidget(mOrders);
    top->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bAddInvoice);
    buttons->addStretch(1);
    buttons->addWidget(bPayInvoices);
    buttons->addWidget(bTickAll);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals, 1);
    bottom->addWidget(gbReports);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addWidget(lbInvoices, 1);
    layout->addLayout(buttons);
    layout->addLayout(bottom);
    resize(640, 560);

    // currentIndexChanged also fires while the menus are cleared and refilled; campaignChosen and
    // orderChosen ignore it while m_Refreshing is set.
    connect(mCampaigns, &QComboBox::currentIndexChanged, this, &wInvoices::campaignChosen);
    connect(mOrders, &QComboBox::currentIndexChanged, this, &wInvoices::orderChosen);
    connect(bTickAll, &QPushButton::clicked, this, &wInvoices::TickAll);
    connect(bAddInvoice, &QPushButton::clicked, this, &wInvoices::NewInvoice);
    connect(bSummaryReport, &QPushButton::clicked, this, &wInvoices::ShowSummaryReport);
    connect(bDetailReport, &QPushButton::clicked, this, &wInvoices::ShowDetailReport);
    connect(bTallySheet, &QPushButton::clicked, this, &wInvoices::ShowTallySheet);
    connect(bDeliveryList, &QPushButton::clicked, this, &wInvoices::ShowDeliveryList);
    connect(bPackingSlips, &QPushButton::clicked, this, &wInvoices::ShowPackingSlips);
    connect(bInvoicePrint, &QPushButton::clicked, this, [this] { PrintInvoices(); });
    // With no data source open, nothing is sent.
    connect(bEmailInvoices, &QPushButton::clicked, this, [this] {
        if (ZRDataSource* data = m_DataSource())
            InvoiceMail::Send(*data, this, tickedIds());
    });
    // Only the campaign is passed; the new customers report ignores the selected order.
    connect(bNewCustomers, &QPushButton::clicked, this, [this] {
        auto* report = new wCustomersList;
        report->mCampaign = selectedCampaign();
        report->bringToFront();
        report->UpdateListNewOrder();
    });
    connect(bPayInvoices, &QPushButton::clicked, this,
            [this] { emit invoicePaymentsRequested(selectedCampaign()); });
    connect(lbInvoices, &QWidget::customContextMenuRequested, this, &wInvoices::showContextMenu);
    // The header row, the tick column and rows without an id do not open the editor.
    connect(lbInvoices, &StyleGrid::CellDoubleClicked, this, [this](int row, int column) {
        if (column != ColumnTick && row > 0 && !lbInvoices->CellText(row, ColumnId).isEmpty())
            EditInvoice(InvoiceIdOf(row));
    });
}

// Widens the 32-bit ids to the 64-bit ids the report windows take.
QList<qint64> wInvoices::tickedIds() const
{
    const QList<qint32> ticked = TickedInvoiceIds();
    return QList<qint64>(ticked.cbegin(), ticked.cend());
}

wInvoices::~wInvoices() = default;

// The campaign id is the item data, so an empty menu gives 0.
qint32 wInvoices::selectedCampaign() const
{
    return mCampaigns->currentData().toInt();
}

int wInvoices::selectedOrder() const
{
    return mOrders->currentData().toInt();
}

// Ids come in grid row order, i.e. the order of the current sort.
QList<qint32> wInvoices::TickedInvoiceIds() const
{
    QList<qint32> ids;
    for (int row = 1; row <= lbInvoices->RowCount(); ++row)
        if (lbInvoices->CellCheck(row, ColumnTick))
            ids << InvoiceIdOf(row);
    return ids;
}

// The id is read from the cell tag set by fillRow, not from the cell text.
qint32 wInvoices::InvoiceIdOf(int row) const
{
    return lbInvoices->CellTag(row, ColumnId).toInt();
}

// The campaign menu is read again from the invoices, and rows are merged by RefreshInvoices
// instead of rebuilt. The rollback puts m_Refreshing back on return.
void wInvoices::NewInvoice()
{
    emit newInvoiceRequested();
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    UpdateCampaignMenu();
    RefreshInvoices();
}

void wInvoices::EditInvoice(qint32 invoiceId)
{
    {
        // The editor lives in its own scope, so it is destroyed before the list is refreshed.
        wNewInvoice editor(*m_DataSource(), this);
        if (editor.EditInvoice(invoiceId))
            Environment::current().runModal(&editor);
    }
    // Keeps menu changes inside RefreshInvoices (it may rebuild the campaign menu) from calling
    // UpdateInvoices and rebuilding the whole grid.
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    RefreshInvoices();
}

void wInvoices::UpdateCampaignMenu()
{
    ZRDataSource* data = m_DataSource();
    // Clearing and refilling the menu fires index changes; the flag keeps campaignChosen from
    // reloading at each step.
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    mCampaigns->clear();
    if (!data)
        return;
    qint32 wanted = selectedCampaign();
    if (wanted == 0)
        wanted = kovoCommonSQL::GetCampaignIDCurrent(*data);
    RecordSet rs = data->SQLSelect(
        QStringLiteral("select distinct(i.campaign) from invoices i order by i.campaign desc"));
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint32 campaign = static_cast<qint32>(rs.integer(0));
        mCampaigns->addItem(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
    }
    // With no invoices at all, the current campaign is still offered, so the menu is not empty
    // while a data source is open.
    if (mCampaigns->count() == 0) {
        const qint32 current = kovoCommonSQL::GetCampaignIDCurrent(*data);
        mCampaigns->addItem(kovoCommonSQL::FormatCampaignID(current, 0), current);
    }
    // A campaign not found falls back to the first item, the newest one, because the query sorts
    // descending.
    const int index = mCampaigns->findData(wanted);
    mCampaigns->setCurrentIndex(index >= 0 ? index : 0);
    // Lets RefreshInvoices skip reading the menus again.
    m_CampaignsRead = true;
    // The order menu depends on the campaign, so it is rebuilt after the campaign is chosen.
    UpdateOrderMenu();
}

void wInvoices::UpdateOrderMenu()
{
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    // The order is read before clear() empties the menu. An empty menu gives 0, the "all" item.
    const int wanted = mOrders->count() > 0 ? selectedOrder() : 0;
    mOrders->clear();
    // Order 0 is the "all orders" choice that selectedOrder returns for it.
    mOrders->addItem(kovoTexts::kOrderAllOption, 0);
    ZRDataSource* data = m_DataSource();
    RecordSet rs = data ? kovoCommonSQL::GetCampaignOrderNumberList(*data, selectedCampaign(), false) : RecordSet();
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const int order = static_cast<int>(rs.integer(0));
        mOrders->addItem(QString::number(order), order);
    }
    const int index = mOrders->findData(wanted);
    // An order missing from the new campaign falls back to "all".
    mOrders->setCurrentIndex(index >= 0 ? index : 0);
}

void wInvoices::campaignChosen()
{
    if (m_Refreshing)
        return;
    // The orders belong to the campaign, so the order menu is rebuilt before the invoices are read
    // with it.
    UpdateOrderMenu();
    UpdateInvoices();
}

void wInvoices::orderChosen()
{
    if (!m_Refreshing)
        UpdateInvoices();
}

int wInvoices::newRow()
{
    // New rows start ticked, so the reports and printing cover every listed invoice until they are
    // unticked.
    const int row = lbInvoices->AddRow();
    lbInvoices->SetCellCheck(row, ColumnTick, true);
    return row;
}

void wInvoices::fillRow(int row, const RecordSet& rs)
{
    // The id goes into both text and tag. InvoiceIdOf reads the tag, and the empty-text check in
    // the double-click handler reads the text.
    const qint32 id = static_cast<qint32>(rs.integer(QStringLiteral("id")));
    lbInvoices->SetCellText(row, ColumnId, QString::number(id));
    lbInvoices->SetCellTag(row, ColumnId, id);
    lbInvoices->SetCellText(row, ColumnCustomer, rs.text(QStringLiteral("name")));
    lbInvoices->SetCellText(row, ColumnAddress, rs.text(QStringLiteral("address")));
    // The amount is kept as a number in the cell's tag; an invoice without
    // items has none.
    const bool noAmount = rs.isNull(QStringLiteral("total"));
    // The real is read even when the column is null, but in that case it is not used.
    const double amount = rs.real(QStringLiteral("total"));
    lbInvoices->SetCellText(row, ColumnAmount, noAmount ? QString() : NumberFormat::Money(amount));
    lbInvoices->SetCellTag(row, ColumnAmount, noAmount ? QVariant() : QVariant(amount));
    lbInvoices->SetCellText(row, ColumnOrder, rs.text(QStringLiteral("ordernumber")));
    // Personal and stock collapse into the one hidden column as "true" or "false".
    const bool personal = isTrue(rs.text(QStringLiteral("personal"))) || isTrue(rs.text(QStringLiteral("stock")));
    lbInvoices->SetCellText(row, ColumnPersonal, personal ? QStringLiteral("true") : QStringLiteral("false"));
    lbInvoices->SetCellText(row, ColumnPaid, rs.text(QStringLiteral("paid")));
    lbInvoices->SetCellText(row, ColumnDelivered, rs.text(QStringLiteral("delivered")));
    lbInvoices->SetCellText(row, ColumnPrinted, rs.text(QStringLiteral("printed")));
    lbInvoices->SetCellText(row, ColumnItemCount, rs.text(QStringLiteral("itemcount")));
}

void wInvoices::paintRows()
{
    // Personal invoices and stock orders in their colour; the others show
    // the grid's odd and even row colours.
    for (int row = 1; row <= lbInvoices->RowCount(); ++row) {
        const bool personal = isTrue(lbInvoices->CellText(row, ColumnPersonal));
        for (int column = 1; column <= ColumnCount; ++column) {
            StyleGridCellStyle style = lbInvoices->CellStyle(row, column);
            const QColor back = personal ? kPersonalRowColor : QColor(Qt::white);
            // Only cells whose colour differs are rewritten, so repeated repaints change little.
            if (style.backColor != back) {
                style.backColor = back;
                lbInvoices->SetCellStyle(row, column, style);
            }
        }
    }
}

bool wInvoices::sortBy(int column)
{
    // The same column clicked again reverses; a new column starts forwards.
    const bool backwards = lbInvoices->SortIndicatorColumn() == column ? !lbInvoices->SortBackwards() : false;
    lbInvoices->SetSortBackwards(backwards);
    lbInvoices->SetSortIndicatorColumn(column);
    auto compare = [this, column](int a, int b) -> int {
        if (column == ColumnAmount) {
            // Invoices without an amount count as the lowest.
            const QVariant x = lbInvoices->CellTag(a, column);
            const QVariant y = lbInvoices->CellTag(b, column);
            // A missing amount counts as minus infinity, so an invoice without items sorts before
            // one of 0.00 when forwards.
            const double dx = x.isValid() ? x.toDouble() : -std::numeric_limits<double>::infinity();
            const double dy = y.isValid() ? y.toDouble() : -std::numeric_limits<double>::infinity();
            return dx < dy ? -1 : (dx > dy ? 1 : 0);
        }
        if (column == ColumnTick)
            return int(lbInvoices->CellCheck(a, column)) - int(lbInvoices->CellCheck(b, column));
        return lbInvoices->CellText(a, column).localeAwareCompare(lbInvoices->CellText(b, column));
    };
    // The comparator returns true when a belongs before b; backwards swaps the test, so equal rows
    // give false either way.
    lbInvoices->SortRows(1, lbInvoices->RowCount(), [&](int a, int b) {
        const int c = compare(a, b);
        return backwards ? c > 0 : c < 0;
    });
    // Colours are applied again after the rows are reordered.
    paintRows();
    return true;
}

void wInvoices::UpdateInvoices()
{
    ZRDataSource* data = m_DataSource();
    lbInvoices->SetLockDrawing(true);
    lbInvoices->RemoveAllRows();
    // The rows come back in query order, so the sort indicator is cleared.
    lbInvoices->SetSortIndicatorColumn(0);
    if (data) {
        RecordSet rs = data->SQLSelect(InvoiceQueries::InvoiceList(selectedCampaign(), selectedOrder(),
                                                                   kovoOptions::ServiceCharge(*data)));
        // Each record becomes a new, ticked row.
        for (; rs && !rs.atEnd(); rs.moveNext())
            fillRow(newRow(), rs);
    }
    paintRows();
    lbInvoices->SetLockDrawing(false);
    // Totals are recomputed after every rebuild, because the campaign or order may have changed.
    ShowInvoiceAllTotal();
}

// Merges instead of rebuilding: rows keep their ticks, order and selection. For example, with rows
// for ids 5 and 7 and a query returning 7 and 9, the row of 7 is refilled, 9 is appended ticked,
// and the row of 5 stays.
void wInvoices::RefreshInvoices()
{
    // The menus are read first, when this is the first load.
    if (!m_CampaignsRead)
        UpdateCampaignMenu();
    ZRDataSource* data = m_DataSource();
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(
        InvoiceQueries::InvoiceList(selectedCampaign(), selectedOrder(), kovoOptions::ServiceCharge(*data)));
    QHash<qint32, int> rows;
    for (int row = 1; row <= lbInvoices->RowCount(); ++row)
        rows.insert(InvoiceIdOf(row), row);
    lbInvoices->SetLockDrawing(true);
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint32 id = static_cast<qint32>(rs.integer(QStringLiteral("id")));
        // An id not in the grid gives 0 from value(), which leads to a new row.
        const int row = rows.value(id);
        fillRow(row > 0 ? row : newRow(), rs);
    }
    paintRows();
    lbInvoices->SetLockDrawing(false);
    ShowInvoiceAllTotal();
}

// The kind travels as an int and is cast back to InvoiceQueries::Sales. The label is cleared
// first, so a missing source, an error or an empty result leaves it blank.
void wInvoices::showSales(int kind, QLabel* label)
{
    label->clear();
    ZRDataSource* data = m_DataSource();
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(InvoiceQueries::SalesTotal(static_cast<InvoiceQueries::Sales>(kind),
                                                             selectedCampaign(), selectedOrder(),
                                                             kovoOptions::ServiceCharge(*data)));
    if (data->Error() || !rs || rs.atEnd())
        return;
    label->setText(NumberFormat::Money(rs.real(0)));
}

// Order matters: ShowCommissionLevel reads the customer count from stCustomerCount's text, so
// ShowCustomerCount must run before it.
void wInvoices::ShowInvoiceAllTotal()
{
    showSales(static_cast<int>(InvoiceQueries::Sales::All), stTotal);
    ShowInvoiceCustomerTotal();
    ShowInvoiceStockTotal();
    ShowCustomerCount();
    ShowCommissionLevel();
}

void wInvoices::ShowInvoiceCustomerTotal()
{
    showSales(static_cast<int>(InvoiceQueries::Sales::Customer), stTotalCustomer);
}

void wInvoices::ShowInvoiceStockTotal()
{
    showSales(static_cast<int>(InvoiceQueries::Sales::StockAndPersonal), stTotalStock);
}

void wInvoices::ShowCustomerCount()
{
    // Shows "0" when there is no data source or the query fails.
    stCustomerCount->setText(QStringLiteral("0"));
    ZRDataSource* data = m_DataSource();
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(InvoiceQueries::CustomerCount(selectedCampaign(), selectedOrder()));
    if (!data->Error() && rs && !rs.atEnd())
        stCustomerCount->setText(QString::number(rs.integer(0)));
}

void wInvoices::ShowCommissionLevel()
{
    // The customer count comes from the label text, so it reflects the last ShowCustomerCount; a
    // non-number gives 0.
    if (ZRDataSource* data = m_DataSource())
        tCommLevel::Restart(m_CommissionThread, *data, this, stCommLevel, selectedCampaign(), selectedOrder(),
                            stCustomerCount->text().toInt());
}

void wInvoices::TickAll()
{
    const int count = lbInvoices->RowCount();
    if (count == 0)
        return;
    // The first row decides: if it is ticked, every row is unticked; otherwise every row is
    // ticked, whatever the others showed.
    const bool tick = !lbInvoices->CellCheck(1, ColumnTick);
    for (int row = 1; row <= count; ++row)
        lbInvoices->SetCellCheck(row, ColumnTick, tick);
}

void wInvoices::showContextMenu(const QPoint& position)
{
    // A right-click on an unselected row selects it. The menu then works on the first selected
    // row, and a click outside any row uses the existing selection.
    const int clicked = lbInvoices->CellAt(position).first;
    if (clicked > 0 && !lbInvoices->Selected(clicked))
        lbInvoices->SetSelected(clicked, true);
    const int row = lbInvoices->FirstSelectedRow();
    if (row <= 0)
        return;
    InvoiceMenus::InvoiceState state;
    // Only the text "false" counts as unpaid; empty text counts as paid, and so does a date. The
    // same holds for delivered.
    state.paid = !isFalse(lbInvoices->CellText(row, ColumnPaid));
    state.delivered = !isFalse(lbInvoices->CellText(row, ColumnDelivered));
    state.personal = isTrue(lbInvoices->CellText(row, ColumnPersonal));
    // Any non-blank printed text counts as printed.
    state.printed = !lbInvoices->CellText(row, ColumnPrinted).trimmed().isEmpty();
    state.itemCount = lbInvoices->CellText(row, ColumnItemCount).toInt();
    QMenu menu(this);
    // The id is captured rather than the row, because RunAction looks the row up again.
    const qint32 id = InvoiceIdOf(row);
    InvoiceMenus::Populate(
        &menu, InvoiceMenus::InvoiceListMenu(state, Environment::current().optionKeyDown()),
        [this, id](InvoiceMenus::Action action) { RunAction(action, id); });
    menu.exec(lbInvoices->viewport()->mapToGlobal(position));
}

int wInvoices::RowOf(qint32 invoiceId) const
{
    // Returns 0 when the id is not listed; rows count from 1.
    for (int row = 1; row <= lbInvoices->RowCount(); ++row)
        if (InvoiceIdOf(row) == invoiceId)
            return row;
    return 0;
}

void wInvoices::RunAction(InvoiceMenus::Action action, qint32 id)
{
    using InvoiceMenus::Action;
    // The row is looked up again: the list may have changed meanwhile.
    const int row = RowOf(id);
    ZRDataSource* data = m_DataSource();
    if (row == 0 || !data)
        return;
    lbInvoices->SetSelected(row, true);
    auto setCell = [this, row](int column, const QString& text) { lbInvoices->SetCellText(row, column, text); };
    switch (action) {
    case Action::PayAndDeliver:
        // Delivery is recorded only after the payment succeeds. Each cell gets SqlNow's text, so
        // the menu then sees the invoice as paid or delivered.
        if (kovoAccCommonSQL::InvoicePay(*data, id, 0)) {
            setCell(ColumnPaid, kovoAccCommonSQL::SqlNow());
            if (kovoAccCommonSQL::InvoiceDeliver(*data, id))
                setCell(ColumnDelivered, kovoAccCommonSQL::SqlNow());
        }
        break;
    case Action::Pay:
        if (kovoAccCommonSQL::InvoicePay(*data, id, 0))
            setCell(ColumnPaid, kovoAccCommonSQL::SqlNow());
        break;
    case Action::Deliver:
        if (kovoAccCommonSQL::InvoiceDeliver(*data, id))
            setCell(ColumnDelivered, kovoAccCommonSQL::SqlNow());
        break;
    case Action::PartialPayOrDeliver:
        // The window may have paid or delivered part of it: the row is read again.
        kovoAccCommonSQL::InvoicePartialDeliver(*data, id);
        // RefreshInvoices repaints and recomputes the totals itself, so the shared tail below is
        // skipped.
        RefreshInvoices();
        return;
    case Action::Personal:
        // Personal and stock both set the hidden column to "true"; the row takes its colour at
        // paintRows below.
        if (kovoAccCommonSQL::InvoicePersonal(*data, id))
            setCell(ColumnPersonal, QStringLiteral("true"));
        break;
    case Action::Stock:
        if (kovoAccCommonSQL::InvoiceStock(*data, id))
            setCell(ColumnPersonal, QStringLiteral("true"));
        break;
    case Action::ToCustomer:
        if (kovoAccCommonSQL::InvoiceToCustomer(*data, id))
            setCell(ColumnPersonal, QStringLiteral("false"));
        break;
    case Action::Delete:
        // DeleteInvoice works on the first selected row, confirms, and updates the list itself.
        DeleteInvoice();
        return;
    case Action::Print:
        PrintInvoices(id);
        return;
    case Action::Email:
        InvoiceMail::Send(*data, this, static_cast<qint64>(id));
        return;
    case Action::None:
        return;
    }
    // After a cell change, colours and every total are brought up to date.
    paintRows();
    ShowInvoiceAllTotal();
}

void wInvoices::DeleteInvoice()
{
    const int row = lbInvoices->FirstSelectedRow();
    // Only invoices with an item count of 0 can be deleted, and an empty count also reads as 0.
    // Any other count returns silently.
    if (row <= 0 || lbInvoices->CellText(row, ColumnItemCount).toInt() != 0)
        return;
    if (!Environment::current().askYesNo(this, kAskDelete))
        return;
    const qint32 id = InvoiceIdOf(row);
    ZRDataSource* data = m_DataSource();
    // A missing data source counts as a failed delete.
    const bool deleted = data && InvoiceStore(*data).DeleteEmpty(id);
    if (!deleted) {
        Environment::current().showMessage(this, kDeleteError);
        return;
    }
    // The row is removed locally without reading the list again.
    lbInvoices->RemoveRow(row);
    paintRows();
    ShowInvoiceAllTotal();
}

void wInvoices::ShowSummaryReport()
{
    // With the Option key the report covers the whole campaign.
    wInvoiceSummary::ShowForInvoiceList(tickedIds(), selectedCampaign());
}

void wInvoices::ShowDetailReport()
{
    wInvoiceDetail::ShowDetailReport(tickedIds());
}

void wInvoices::ShowTallySheet()
{
    wTallySheet::ShowForCampaign(selectedCampaign(), selectedOrder());
}

void wInvoices::ShowDeliveryList()
{
    wDeliveryList::ShowForCampaign(selectedCampaign());
}

void wInvoices::ShowPackingSlips()
{
    wInvoiceDetail::ShowPackingSlips(tickedIds());
}

// An id above 0 prints that invoice; otherwise the rows ticked in the tick column are printed.
void wInvoices::PrintInvoices(qint32 invoiceId)
{
    ZRDataSource* data = m_DataSource();
    if (!data)
        return;
    // QPointer because an UpdateList that returns false has closed the window, and the pointer
    // then reads null instead of dangling.
    QPointer<wInvoicePrinting> window = new wInvoicePrinting(*data);
    const bool listed = invoiceId > 0 ? window->UpdateList(static_cast<qint64>(invoiceId))
                                      : window->UpdateList(lbInvoices, ColumnTick, true);
    if (listed && window)
        window->bringToFront();
}

void wInvoices::RefreshForNewDataFile()
{
    // The flag is cleared so the campaign menu of the new file is read, then the grid is rebuilt
    // rather than merged.
    m_CampaignsRead = false;
    UpdateCampaignMenu();
    UpdateInvoices();
}
