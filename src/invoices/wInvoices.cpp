#include "invoices/wInvoices.h"

#include "app/App.h"
#include "customers/wCustomersList.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceListRow.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/tCommLevel.h"
#include "invoices/wNewInvoice.h"
#include "platform/Environment.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kPersonalRowColor(236, 196, 237);
const QColor kOddRowColor(237, 243, 254);

const QString kAskDelete = QStringLiteral("Are you sure you want to delete this invoice?");
const QString kDeleteError = QStringLiteral("There was an error preventing the invoice from being deleted.");

bool isTrue(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool isFalse(const QString& text)
{
    return text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

QPushButton* reportButton(const QString& name, const QString& caption, const QString& help, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(help);
    button->setAutoDefault(false);
    return button;
}

} // namespace

wInvoices::wInvoices(QWidget* parent) : DocumentWindow(QStringLiteral("wInvoices"), Bar::Full, parent)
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

    lbInvoices = new QTreeWidget(central);
    lbInvoices->setObjectName(QStringLiteral("lbInvoices"));
    InvoiceListRows::SetUp(lbInvoices,
                           {QStringLiteral("id"), QStringLiteral("Customer"), QStringLiteral("Address"),
                            QStringLiteral("Amount"), QStringLiteral("Ord"), QStringLiteral("Tick"),
                            QStringLiteral("Pers"), QStringLiteral("Paid"), QStringLiteral("Deliv"),
                            QStringLiteral("Printed"), QStringLiteral("ItemCount")},
                           {ColumnId, ColumnPersonal, ColumnPaid, ColumnDelivered, ColumnPrinted, ColumnItemCount});
    lbInvoices->header()->setSectionResizeMode(ColumnCustomer, QHeaderView::Stretch);
    lbInvoices->header()->setSectionResizeMode(ColumnAddress, QHeaderView::Stretch);
    lbInvoices->setColumnWidth(ColumnAmount, 90);
    lbInvoices->setColumnWidth(ColumnOrder, 40);
    lbInvoices->setColumnWidth(ColumnTick, 44);
    lbInvoices->headerItem()->setTextAlignment(ColumnAmount, Qt::AlignRight | Qt::AlignVCenter);
    lbInvoices->headerItem()->setTextAlignment(ColumnOrder, Qt::AlignCenter);

    bAddInvoice = new QPushButton(QStringLiteral("New Invoice"), central);
    bAddInvoice->setObjectName(QStringLiteral("bAddInvoice"));
    bAddInvoice->setToolTip(QStringLiteral("Add a new Invoice."));
    bTickAll = new QPushButton(QStringLiteral("All"), central);
    bTickAll->setObjectName(QStringLiteral("bTickAll"));
    bPayInvoices = new QPushButton(QStringLiteral("Invoice Payments"), central);
    bPayInvoices->setObjectName(QStringLiteral("bPayInvoices"));
    bPayInvoices->setToolTip(QStringLiteral("Record payments and delivery of outstanding invoices."));
    for (QPushButton* button : {bAddInvoice, bTickAll, bPayInvoices})
        button->setAutoDefault(false);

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
        QStringLiteral("bSummaryReport"), QStringLiteral("Summary"),
        QStringLiteral("The summary report is what you see above - the total of invoices for each customer for "
                       "the curent campaign."),
        gbReports);
    bDetailReport = reportButton(QStringLiteral("bDetailReport"), QStringLiteral("Detail"),
                                 QStringLiteral("Shows a detail report of the invoices that are ticked listing "
                                                "all the items on each invoice."),
                                 gbReports);
    bTallySheet = reportButton(QStringLiteral("bTallySheet"), QStringLiteral("Tally Sheet"),
                               QStringLiteral("The Tally sheet is a list of what you need to order from Kovo to "
                                              "fullfill the invoices listed above."),
                               gbReports);
    bDeliveryList = reportButton(
        QStringLiteral("bDeliveryList"), QStringLiteral("Delivery List"),
        QStringLiteral("The delivery list shows all undelivered customer invoices along with any delivery notes. "
                       "Used to track who to contact for payment and delivery."),
        gbReports);
    bPackingSlips = reportButton(
        QStringLiteral("bPackingSlips"), QStringLiteral("Packing Slips"),
        QStringLiteral("Packing Slips for undelivered invoices that are ticked, listing all the items on each "
                       "invoice with balance outstanding (instead of invoice total)."),
        gbReports);
    bInvoicePrint = reportButton(QStringLiteral("bInvoicePrint"), QStringLiteral("Print Invoices"),
                                 QStringLiteral("Print the customer copy of the invoices selected."), gbReports);
    bNewCustomers = reportButton(
        QStringLiteral("bNewCustomers"), QStringLiteral("New Customers"),
        QStringLiteral("This shows a list of customers that ordered for the first time this campaign."),
        gbReports);
    // Their report windows are not part of the program yet.
    for (QPushButton* button : {bSummaryReport, bDetailReport, bTallySheet, bDeliveryList, bPackingSlips,
                                bInvoicePrint})
        button->setEnabled(false);
    auto* reports = new QGridLayout(gbReports);
    reports->addWidget(bSummaryReport, 0, 0);
    reports->addWidget(bDetailReport, 0, 1);
    reports->addWidget(bTallySheet, 1, 0);
    reports->addWidget(bDeliveryList, 1, 1);
    reports->addWidget(bPackingSlips, 2, 0);
    reports->addWidget(bInvoicePrint, 2, 1);
    reports->addWidget(bNewCustomers, 3, 0);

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

    connect(mCampaigns, &QComboBox::currentIndexChanged, this, &wInvoices::campaignChosen);
    connect(mOrders, &QComboBox::currentIndexChanged, this, &wInvoices::orderChosen);
    connect(bTickAll, &QPushButton::clicked, this, &wInvoices::TickAll);
    connect(bAddInvoice, &QPushButton::clicked, this, [this] {
        if (App* app = App::instance())
            app->NewInvoice();
        QScopedValueRollback<bool> refreshing(m_Refreshing, true);
        RefreshInvoices();
    });
    connect(bNewCustomers, &QPushButton::clicked, this, [this] {
        auto* report = new wCustomersList;
        report->mCampaign = selectedCampaign();
        report->bringToFront();
        report->UpdateListNewOrder();
    });
    connect(bPayInvoices, &QPushButton::clicked, this, [this] {
        if (App* app = App::instance())
            app->ShowInvoicePayments(selectedCampaign());
    });
    connect(lbInvoices, &QTreeWidget::customContextMenuRequested, this, &wInvoices::showContextMenu);
    connect(lbInvoices, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item->text(ColumnId).isEmpty())
            EditInvoice(static_cast<InvoiceListRow*>(item)->invoiceId());
    });
    connect(lbInvoices->header(), &QHeaderView::sectionClicked, this, &wInvoices::paintRows);
}

wInvoices::~wInvoices() = default;

qint32 wInvoices::selectedCampaign() const
{
    return mCampaigns->currentData().toInt();
}

int wInvoices::selectedOrder() const
{
    return mOrders->currentData().toInt();
}

QList<qint32> wInvoices::TickedInvoiceIds() const
{
    QList<qint32> ids;
    for (int i = 0; i < lbInvoices->topLevelItemCount(); ++i) {
        const InvoiceListRow* row = InvoiceListRows::Row(lbInvoices, i);
        if (row->checkState(ColumnTick) == Qt::Checked)
            ids << row->invoiceId();
    }
    return ids;
}

void wInvoices::EditInvoice(qint32 invoiceId)
{
    {
        wNewInvoice editor(this);
        if (editor.EditInvoice(invoiceId))
            Environment::current().runModal(&editor);
    }
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    RefreshInvoices();
}

void wInvoices::UpdateCampaignMenu()
{
    ZRDataSource* data = App::DataSource();
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    qint32 wanted = selectedCampaign();
    if (wanted == 0)
        wanted = kovoCommonSQL::GetCampaignIDCurrent();
    mCampaigns->clear();
    if (data) {
        RecordSet rs = data->SQLSelect(
            QStringLiteral("select distinct(i.campaign) from invoices i order by i.campaign desc"));
        for (; rs && !rs.atEnd(); rs.moveNext()) {
            const qint32 campaign = static_cast<qint32>(rs.integer(0));
            mCampaigns->addItem(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
        }
    }
    if (mCampaigns->count() == 0) {
        const qint32 current = kovoCommonSQL::GetCampaignIDCurrent();
        mCampaigns->addItem(kovoCommonSQL::FormatCampaignID(current, 0), current);
    }
    const int index = mCampaigns->findData(wanted);
    mCampaigns->setCurrentIndex(index >= 0 ? index : 0);
    m_CampaignsRead = true;
    UpdateOrderMenu();
}

void wInvoices::UpdateOrderMenu()
{
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    const int wanted = mOrders->count() > 0 ? selectedOrder() : 0;
    mOrders->clear();
    mOrders->addItem(kovoTexts::kOrderAllOption, 0);
    RecordSet rs = kovoCommonSQL::GetCampaignOrderNumberList(selectedCampaign(), false);
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const int order = static_cast<int>(rs.integer(0));
        mOrders->addItem(QString::number(order), order);
    }
    const int index = mOrders->findData(wanted);
    mOrders->setCurrentIndex(index >= 0 ? index : 0);
}

void wInvoices::campaignChosen()
{
    if (m_Refreshing)
        return;
    UpdateOrderMenu();
    UpdateInvoices();
}

void wInvoices::orderChosen()
{
    if (!m_Refreshing)
        UpdateInvoices();
}

InvoiceListRow* wInvoices::newRow()
{
    auto* row = new InvoiceListRow({ColumnAmount}, {ColumnTick});
    row->setTextAlignment(ColumnOrder, Qt::AlignCenter);
    row->setCheckState(ColumnTick, Qt::Checked);
    return row;
}

void wInvoices::fillRow(InvoiceListRow* row, const RecordSet& rs)
{
    row->setInvoiceId(static_cast<qint32>(rs.integer(QStringLiteral("id"))));
    row->setText(ColumnCustomer, rs.text(QStringLiteral("name")));
    row->setText(ColumnAddress, rs.text(QStringLiteral("address")));
    if (rs.isNull(QStringLiteral("total")))
        row->clearAmount(ColumnAmount); // an invoice without items
    else
        row->setAmount(ColumnAmount, rs.real(QStringLiteral("total")));
    row->setText(ColumnOrder, rs.text(QStringLiteral("ordernumber")));
    const bool personal = isTrue(rs.text(QStringLiteral("personal"))) || isTrue(rs.text(QStringLiteral("stock")));
    row->setText(ColumnPersonal, personal ? QStringLiteral("true") : QStringLiteral("false"));
    row->setText(ColumnPaid, rs.text(QStringLiteral("paid")));
    row->setText(ColumnDelivered, rs.text(QStringLiteral("delivered")));
    row->setText(ColumnPrinted, rs.text(QStringLiteral("printed")));
    row->setText(ColumnItemCount, rs.text(QStringLiteral("itemcount")));
}

void wInvoices::paintRows()
{
    for (int i = 0; i < lbInvoices->topLevelItemCount(); ++i) {
        InvoiceListRow* row = InvoiceListRows::Row(lbInvoices, i);
        if (isTrue(row->text(ColumnPersonal)))
            row->setBackground(kPersonalRowColor);
        else
            row->setBackground(i % 2 == 0 ? kOddRowColor : QColor(Qt::white));
    }
}

void wInvoices::UpdateInvoices()
{
    ZRDataSource* data = App::DataSource();
    lbInvoices->clear();
    if (data) {
        RecordSet rs = data->SQLSelect(InvoiceQueries::InvoiceList(selectedCampaign(), selectedOrder(),
                                                                   kovoOptions::ServiceCharge()));
        QList<QTreeWidgetItem*> rows;
        for (; rs && !rs.atEnd(); rs.moveNext()) {
            InvoiceListRow* row = newRow();
            fillRow(row, rs);
            rows << row;
        }
        lbInvoices->addTopLevelItems(rows);
    }
    paintRows();
    ShowInvoiceAllTotal();
}

void wInvoices::RefreshInvoices()
{
    if (!m_CampaignsRead)
        UpdateCampaignMenu();
    ZRDataSource* data = App::DataSource();
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(
        InvoiceQueries::InvoiceList(selectedCampaign(), selectedOrder(), kovoOptions::ServiceCharge()));
    QHash<qint32, InvoiceListRow*> rows;
    for (int i = 0; i < lbInvoices->topLevelItemCount(); ++i) {
        InvoiceListRow* row = InvoiceListRows::Row(lbInvoices, i);
        rows.insert(row->invoiceId(), row);
    }
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const qint32 id = static_cast<qint32>(rs.integer(QStringLiteral("id")));
        InvoiceListRow* row = rows.value(id);
        if (!row) {
            row = newRow();
            lbInvoices->addTopLevelItem(row);
        }
        fillRow(row, rs);
    }
    paintRows();
    ShowInvoiceAllTotal();
}

void wInvoices::showSales(int kind, QLabel* label)
{
    label->clear();
    ZRDataSource* data = App::DataSource();
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(InvoiceQueries::SalesTotal(static_cast<InvoiceQueries::Sales>(kind),
                                                             selectedCampaign(), selectedOrder(),
                                                             kovoOptions::ServiceCharge()));
    if (data->Error() || !rs || rs.atEnd())
        return;
    label->setText(NumberFormat::Money(rs.real(0)));
}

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
    stCustomerCount->setText(QStringLiteral("0"));
    ZRDataSource* data = App::DataSource();
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(InvoiceQueries::CustomerCount(selectedCampaign(), selectedOrder()));
    if (!data->Error() && rs && !rs.atEnd())
        stCustomerCount->setText(QString::number(rs.integer(0)));
}

void wInvoices::ShowCommissionLevel()
{
    tCommLevel::Restart(m_CommissionThread, this, stCommLevel, selectedCampaign(), selectedOrder(),
                        stCustomerCount->text().toInt());
}

void wInvoices::TickAll()
{
    const int count = lbInvoices->topLevelItemCount();
    if (count == 0)
        return;
    const Qt::CheckState tick =
        lbInvoices->topLevelItem(0)->checkState(ColumnTick) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < count; ++i)
        lbInvoices->topLevelItem(i)->setCheckState(ColumnTick, tick);
}

void wInvoices::showContextMenu(const QPoint& position)
{
    InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    QTreeWidgetItem* clicked = lbInvoices->itemAt(position);
    if (clicked && clicked != row) {
        lbInvoices->setCurrentItem(clicked);
        row = static_cast<InvoiceListRow*>(clicked);
    }
    if (!row)
        return;
    InvoiceMenus::InvoiceState state;
    state.paid = !isFalse(row->text(ColumnPaid));
    state.delivered = !isFalse(row->text(ColumnDelivered));
    state.personal = isTrue(row->text(ColumnPersonal));
    state.printed = !row->text(ColumnPrinted).trimmed().isEmpty();
    state.itemCount = row->text(ColumnItemCount).toInt();
    QMenu menu(this);
    const qint32 id = row->invoiceId();
    InvoiceMenus::Populate(
        &menu, InvoiceMenus::InvoiceListMenu(state, Environment::current().optionKeyDown(), false),
        [this, id](InvoiceMenus::Action action) { RunAction(action, id); });
    menu.exec(lbInvoices->viewport()->mapToGlobal(position));
}

InvoiceListRow* wInvoices::RowOf(qint32 invoiceId) const
{
    for (int i = 0; i < lbInvoices->topLevelItemCount(); ++i) {
        InvoiceListRow* row = InvoiceListRows::Row(lbInvoices, i);
        if (row->invoiceId() == invoiceId)
            return row;
    }
    return nullptr;
}

void wInvoices::RunAction(InvoiceMenus::Action action, qint32 id)
{
    using InvoiceMenus::Action;
    // The row is looked up again: the list may have changed meanwhile.
    InvoiceListRow* row = RowOf(id);
    if (!row)
        return;
    lbInvoices->setCurrentItem(row);
    switch (action) {
    case Action::PayAndDeliver:
        if (kovoAccCommonSQL::InvoicePay(id, 0)) {
            row->setText(ColumnPaid, kovoAccCommonSQL::SqlNow());
            if (kovoAccCommonSQL::InvoiceDeliver(id))
                row->setText(ColumnDelivered, kovoAccCommonSQL::SqlNow());
        }
        break;
    case Action::Pay:
        if (kovoAccCommonSQL::InvoicePay(id, 0))
            row->setText(ColumnPaid, kovoAccCommonSQL::SqlNow());
        break;
    case Action::Deliver:
        if (kovoAccCommonSQL::InvoiceDeliver(id))
            row->setText(ColumnDelivered, kovoAccCommonSQL::SqlNow());
        break;
    case Action::PartialPayOrDeliver:
        // The window may have paid or delivered part of it: the row is read again.
        kovoAccCommonSQL::InvoicePartialDeliver(id);
        RefreshInvoices();
        return;
    case Action::Personal:
        if (kovoAccCommonSQL::InvoicePersonal(id))
            row->setText(ColumnPersonal, QStringLiteral("true"));
        break;
    case Action::Stock:
        if (kovoAccCommonSQL::InvoiceStock(id))
            row->setText(ColumnPersonal, QStringLiteral("true"));
        break;
    case Action::ToCustomer:
        if (kovoAccCommonSQL::InvoiceToCustomer(id))
            row->setText(ColumnPersonal, QStringLiteral("false"));
        break;
    case Action::Delete:
        DeleteInvoice();
        return;
    case Action::Print:
    case Action::None:
        return;
    }
    paintRows();
    ShowInvoiceAllTotal();
}

void wInvoices::DeleteInvoice()
{
    InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    if (!row || row->text(ColumnItemCount).toInt() != 0)
        return;
    if (!Environment::current().askYesNo(this, kAskDelete))
        return;
    const qint32 id = row->invoiceId();
    ZRDataSource* data = App::DataSource();
    // Only an invoice that is still there and still has no items: lines
    // added meanwhile (from another window) must not die with it.
    const bool deleted = data && InvoiceQueries::WriteInTransaction(*data, [id](ZRDataSource& source) {
        RecordSet rs = source.SQLSelect(
            QStringLiteral("select count(*) from invoices where id=%1 and not exists "
                           "(select 1 from invoiceitems where invid=%1)")
                .arg(id));
        if (source.Error() || !rs || rs.atEnd() || rs.integer(0) != 1)
            return false;
        source.SQLExecute(QStringLiteral("delete from invoices where id=%1").arg(id));
        return !source.Error();
    });
    if (!deleted) {
        Environment::current().showMessage(this, kDeleteError);
        return;
    }
    delete row;
    paintRows();
    ShowInvoiceAllTotal();
}

bool wInvoices::RefreshForNewDataFile()
{
    m_CampaignsRead = false;
    UpdateCampaignMenu();
    UpdateInvoices();
    return true;
}
