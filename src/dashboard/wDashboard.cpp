/*
 * A window showing one campaign's dashboard, chosen in a combo box. UpdateCampaignMenu fills the
 * combo with the campaigns and keeps the selection; UpdateFigures reads all figures at once into
 * m_Figures, and showFigures passes them to the chart, the value labels and the three lists.
 * m_Refreshing is set while the combo is refilled so its index changes do not read the figures for
 * every passing campaign. The first read waits until the window is first shown. Printing paints
 * the same m_Figures through a Dashboard::Sheet, with the chart drawn off screen by cvSales.
 */
#include "dashboard/wDashboard.h"

#include "dashboard/DashboardSheet.h"
#include "dashboard/ccSalesChart.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/wNewInvoice.h"
#include "platform/Environment.h"
#include "reports/PrintJob.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPageSetup.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

const QString wDashboard::kTitle = QStringLiteral("Dashboard");

namespace {


// The last column does not stretch, so the constructor chooses which column takes the spare width.
QTreeWidget* list(const char* name, const QStringList& headers, QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

// A list in a box whose title carries the list's access key.
QGroupBox* boxed(const QString& title, QWidget* content, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(content);
    // Focus given to the box by its title's access key goes on to the list.
    box->setFocusProxy(content);
    return box;
}

QTreeWidgetItem* amountRow(QTreeWidget* tree, const QStringList& texts, int amountColumn, double amount)
{
    auto* row = new QTreeWidgetItem(tree, texts);
    // The raw amount is kept beside its text; every column from amountColumn to the last is right
    // aligned.
    row->setData(amountColumn, Qt::UserRole, amount);
    for (int column = amountColumn; column < texts.size(); ++column)
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace

wDashboard::wDashboard(DataSourceAccess data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wDashboard"), Bar::Full, parent), m_DataSource(std::move(data))
{
    setObjectName(QStringLiteral("wDashboard"));
    setWindowTitle(kTitle);
    auto* central = new QWidget(this);
    setCentralWidget(central);

    stCampaign = new QLabel(QStringLiteral("&Campaign"), central);
    stCampaign->setObjectName(QStringLiteral("stCampaign"));
    mCampaign = new QComboBox(central);
    mCampaign->setObjectName(QStringLiteral("mCampaign"));
    mCampaign->setMinimumContentsLength(8);
    stCampaign->setBuddy(mCampaign);
    bRefresh = new QPushButton(QStringLiteral("Refre&sh"), central);
    bRefresh->setObjectName(QStringLiteral("bRefresh"));
    bPrint = new QPushButton(QStringLiteral("&Print"), central);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bClose = new QPushButton(QStringLiteral("Cl&ose"), central);
    bClose->setObjectName(QStringLiteral("bClose"));
    for (QPushButton* button : {bRefresh, bPrint, bClose})
        button->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(stCampaign);
    top->addWidget(mCampaign);
    top->addStretch(1);
    top->addWidget(bRefresh);
    top->addWidget(bPrint);
    top->addWidget(bClose);

    cvSales = new ccSalesChart(central);
    lbTopQuantity = list("lbTopQuantity", {QStringLiteral("Product"), QStringLiteral("Qty"), QStringLiteral("Amount")},
                         central);
    lbTopAmount = list("lbTopAmount", {QStringLiteral("Product"), QStringLiteral("Qty"), QStringLiteral("Amount")},
                       central);
    lbAttention = list("lbAttention",
                       {QStringLiteral("Reason"), QStringLiteral("Customer"), QStringLiteral("Campaign"),
                        QStringLiteral("Amount")},
                       central);
    for (QTreeWidget* products : {lbTopQuantity, lbTopAmount})
        products->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lbAttention->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lbAttention->setToolTip(QStringLiteral("Return or a double-click opens the invoice or the customer."));

    tpTopProducts = new QTabWidget(central);
    tpTopProducts->setObjectName(QStringLiteral("tpTopProducts"));
    tpTopProducts->addTab(lbTopQuantity, QStringLiteral("Top 10 by &Quantity"));
    tpTopProducts->addTab(lbTopAmount, QStringLiteral("Top 10 by A&mount"));

    // The chart and the attention list take the width; the figures and the
    // top products sit beside them.
    auto* grid = new QGridLayout;
    grid->addWidget(cvSales, 0, 0);
    grid->addWidget(figuresBox(), 0, 1);
    grid->addWidget(boxed(QStringLiteral("Needs &Attention"), lbAttention, central), 1, 0);
    grid->addWidget(tpTopProducts, 1, 1);
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(grid, 1);

    setTabOrder(mCampaign, bRefresh);
    setTabOrder(bRefresh, bPrint);
    setTabOrder(bPrint, bClose);
    setTabOrder(bClose, lbAttention);
    setTabOrder(lbAttention, tpTopProducts);
    resize(1000, 680);

    // Ignored while the combo is refilled, because the refill itself changes the index.
    connect(mCampaign, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_Refreshing)
            UpdateFigures();
    });
    connect(bRefresh, &QPushButton::clicked, this, [this] {
        // The campaigns are read again first, so a newly created campaign can be chosen.
        UpdateCampaignMenu();
        UpdateFigures();
    });
    connect(bPrint, &QPushButton::clicked, this, &wDashboard::PrintDashboard);
    connect(bClose, &QPushButton::clicked, this, &wDashboard::_FileClose_Action);
    // Return and a double-click both activate a row.
    connect(lbAttention, &QTreeWidget::itemActivated, this, &wDashboard::OpenAttentionRow);
}

wDashboard::~wDashboard() = default;

QWidget* wDashboard::figuresBox()
{
    auto* box = new QGroupBox(QStringLiteral("This Campaign"), centralWidget());
    box->setObjectName(QStringLiteral("gbCampaign"));
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignLeft);
    // Empty figures are enough here: only the names and captions are used, and each label is found
    // later by its name.
    for (const Dashboard::FigureLine& line : Dashboard::FigureLines(Dashboard::CampaignFigures())) {
        auto* value = new QLabel(box);
        value->setObjectName(line.name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        form->addRow(line.caption, value);
        m_FigureLabels.insert(line.name, value);
    }
    return box;
}

void wDashboard::RefreshForNewDataFile()
{
    {
        // The other file's campaigns go; its current campaign is chosen anew.
        QScopedValueRollback<bool> refreshing(m_Refreshing, true);
        // Cleared under the guard so no figures are read for the old file; with the combo empty
        // SelectedCampaign gives 0, so UpdateCampaignMenu then picks the new file's current
        // campaign.
        mCampaign->clear();
    }
    UpdateCampaignMenu();
    UpdateFigures();
}

void wDashboard::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    // Reads the data only on the first show, not on each later one and not at construction.
    if (m_Filled)
        return;
    m_Filled = true;
    UpdateCampaignMenu();
    UpdateFigures();
}

qint32 wDashboard::SelectedCampaign() const
{
    // An empty combo has no current data, which gives 0.
    return mCampaign->currentData().toInt();
}

void wDashboard::UpdateCampaignMenu()
{
    ZRDataSource* data = m_DataSource();
    QScopedValueRollback<bool> refreshing(m_Refreshing, true);
    qint32 wanted = SelectedCampaign();
    // Without a selection the data file's current campaign is chosen.
    if (wanted == 0)
        wanted = data ? kovoCommonSQL::GetCampaignIDCurrent(*data) : 0;
    QList<qint32> campaigns = data ? Dashboard::Campaigns(*data) : QList<qint32>();
    // A wanted campaign without calendar entry or invoices is added and the list sorted newest
    // first again, so the selection always exists in the combo.
    if (!campaigns.contains(wanted)) {
        campaigns.append(wanted);
        std::sort(campaigns.begin(), campaigns.end(), std::greater<qint32>());
    }
    mCampaign->clear();
    for (qint32 campaign : campaigns)
        mCampaign->addItem(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
    mCampaign->setCurrentIndex(mCampaign->findData(wanted));
}

void wDashboard::UpdateFigures()
{
    ZRDataSource* data = m_DataSource();
    Dashboard::Inputs inputs;
    inputs.campaign = SelectedCampaign();
    inputs.today = QDate::currentDate();
    // Without a data source the figures are empty but keep the chosen campaign.
    if (data) {
        inputs.serviceCharge = kovoOptions::ServiceCharge(*data);
        inputs.unpaidDays = Dashboard::UnpaidDays(*data);
        m_Figures = Dashboard::Read(*data, inputs);
    } else {
        m_Figures = Dashboard::Figures();
        m_Figures.campaign = inputs.campaign;
    }
    showFigures();
}

void wDashboard::showFigures()
{
    cvSales->SetSales(m_Figures.history);
    for (const Dashboard::FigureLine& line : Dashboard::FigureLines(m_Figures.campaignFigures))
        m_FigureLabels.value(line.name)->setText(line.value);
    showProducts(lbTopQuantity, m_Figures.topByQuantity);
    showProducts(lbTopAmount, m_Figures.topByAmount);
    showAttention();
}

void wDashboard::showProducts(QTreeWidget* tree, const QList<Dashboard::ProductRank>& products)
{
    tree->clear();
    for (const Dashboard::ProductRank& product : products) {
        // The amount is stored on column 1, which also right aligns the quantity; the product code
        // goes on column 0.
        amountRow(tree,
                  {Dashboard::ProductText(product), QLocale().toString(product.quantity),
                   Dashboard::Dollars(product.amount)},
                  1, product.amount)
            ->setData(0, Qt::UserRole, product.prodcode);
    }
}

void wDashboard::showAttention()
{
    lbAttention->clear();
    for (const Dashboard::AttentionRow& entry : m_Figures.attention) {
        const QString campaign =
            kovoCommonSQL::FormatCampaignID(entry.campaign, entry.invoiceId ? entry.orderNumber : 0);
        const QString amount = entry.invoiceId ? Dashboard::Dollars(entry.amount) : QString();
        QTreeWidgetItem* row =
            amountRow(lbAttention, {Dashboard::ReasonText(entry), entry.name, campaign, amount}, 3, entry.amount);
        // OpenAttentionRow reads these two roles to open the invoice or the customer.
        row->setData(0, kInvoiceRole, entry.invoiceId);
        row->setData(0, kCustomerRole, entry.customerId);
    }
    // The first row becomes current so Return opens it without a click first.
    if (lbAttention->topLevelItemCount() > 0)
        lbAttention->setCurrentItem(lbAttention->topLevelItem(0));
}

void wDashboard::OpenAttentionRow(QTreeWidgetItem* row)
{
    if (!row)
        return;
    const qint32 invoiceId = row->data(0, kInvoiceRole).toInt();
    const qint64 customerId = row->data(0, kCustomerRole).toLongLong();
    // A row with an invoice opens the invoice, even when it also carries a customer.
    if (invoiceId != 0) {
        {
            // The editor lives only in this block, so it is gone before the figures are read
            // again.
            wNewInvoice editor(*m_DataSource(), this);
            if (editor.EditInvoice(invoiceId))
                Environment::current().runModal(&editor);
        }
        // Read again because the edit may have changed the invoice's balance or delivery.
        UpdateFigures();
    } else if (customerId != 0) {
        emit customerRequested(customerId);
    }
}

bool wDashboard::PrintDashboard()
{
    // Returns false when the page setup or the print dialog is cancelled, or when painting cannot
    // start.
    if (!ReportPageSetup::PrintReportSetup(this, mPageSetup, false))
        return false;
    std::unique_ptr<QPrinter> printer = mPageSetup->MakeJobPrinter();
    PrintJob job(this, printer.get());
    if (!job.Ask())
        return false;
    QPainter painter;
    if (!painter.begin(printer.get())) {
        Environment::current().showMessage(this, QStringLiteral("The dashboard could not be printed."),
                                           Environment::MessageKind::Warning);
        return false;
    }
    const Dashboard::Sheet sheet(m_Figures, mCampaign->currentText(),
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // The sheet paints in device pixels, inside a page the size of the printer's printable area
    // starting at 0,0.
    const QRectF page(QPointF(0, 0), printer->pageRect(QPrinter::DevicePixel).size());
    QPrinter* target = printer.get();
    sheet.Paint(painter, page, [target] { target->newPage(); },
                [this](QPainter& on, const QRectF& rect) { cvSales->PaintOn(on, rect); });
    // The result of ending the painter is passed to the job, which decides what to report.
    return job.Finish(painter.end());
}

void wDashboard::_FilePrint_Action()
{
    PrintDashboard();
}

void wDashboard::_FilePageSetup_Action()
{
    ReportCommands::PageSetup(this, mPageSetup);
}
