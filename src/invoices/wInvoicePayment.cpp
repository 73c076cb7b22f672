/*
 * Runs the Invoice Payments window. UpdateList reads the open invoices into the tree, fillRow and
 * paintRow turn each record into a row coloured by its paid and delivered flags, and UpdateCounts
 * totals the amounts and resets the buttons. Each button or menu action works on the selected row
 * alone and calls the shared accounting routine. Then UpdateInvoiceBalance reads that one invoice
 * again: a row that comes back is refreshed, and one that no longer comes back is removed.
 * m_Campaign, set by UpdateList, is the range every re-read uses.
 */
#include "invoices/wInvoicePayment.h"

#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceListRow.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The legend swatches and paintRow use these same two constants, so the legend matches the rows.
const QColor kDeliveredNotPaid(255, 209, 213);
const QColor kPaidNotDelivered(176, 255, 205);

bool isTrue(const QString& text)
{
    // Flags arrive as text; anything other than a case-insensitive "true" (empty, "false", "1")
    // counts as false.
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Money is compared at whole cents.
bool positiveAmount(double amount)
{
    // 0.004 rounds to 0 cents and is not owing, 0.01 gives 1 cent and is; a negative balance is
    // never owing.
    return std::llround(amount * 100.0) > 0;
}

QFrame* swatch(const char* name, const QColor& color, QWidget* parent)
{
    // A fixed 16-pixel boxed square; autoFillBackground is needed for the Window palette colour to
    // be painted behind it.
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFixedSize(16, 16);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, color);
    frame->setPalette(palette);
    return frame;
}

} // namespace

wInvoicePayment::wInvoicePayment(ZRDataSource& data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wInvoicePayment"), Bar::Full, parent), m_Data(data)
{
    setObjectName(QStringLiteral("wInvoicePayment"));
    setWindowTitle(QStringLiteral("Invoice Payments"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* title = new QLabel(QStringLiteral("Invoices to be delivered and paid for."), central);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    lbInvoices = new QTreeWidget(central);
    lbInvoices->setObjectName(QStringLiteral("lbInvoices"));
    InvoiceListRows::SetUp(lbInvoices,
                           {QStringLiteral("id"), QStringLiteral("Camp"), QStringLiteral("Name"),
                            QStringLiteral("Address"), QStringLiteral("Amt"), QStringLiteral("Paid"),
                            QStringLiteral("Delivered"), QStringLiteral("Personal"), QStringLiteral("Items")},
                           {ColumnId, ColumnPaid, ColumnDelivered, ColumnPersonal, ColumnItemCount});
    lbInvoices->setColumnWidth(ColumnCampaign, 80);
    // Name and Address share the spare width, while Campaign and Amount keep the fixed widths set
    // here.
    lbInvoices->header()->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
    lbInvoices->header()->setSectionResizeMode(ColumnAddress, QHeaderView::Stretch);
    lbInvoices->setColumnWidth(ColumnAmount, 90);
    lbInvoices->headerItem()->setTextAlignment(ColumnAmount, Qt::AlignRight | Qt::AlignVCenter);

    stInvoiceCount = new QLabel(central);
    stInvoiceCount->setObjectName(QStringLiteral("stInvoiceCount"));
    stInvoiceValue = new QLabel(central);
    stInvoiceValue->setObjectName(QStringLiteral("stInvoiceValue"));

    auto button = [central](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, central);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    bPay = button("bPay", QStringLiteral("&Pay Full"));
    bDeliver = button("bDeliver", QStringLiteral("De&liver"));
    bPayDeliver = button("bPayDeliver", QStringLiteral("Pa&y && Deliver"));
    bPartialDeliver = button("bPartialDeliver", QStringLiteral("Par&t Deliver or Pay"));
    bClose = button("bClose", QStringLiteral("&Close"));

    cDelRows = swatch("cDelRows", kDeliveredNotPaid, central);
    cPaidRows = swatch("cPaidRows", kPaidNotDelivered, central);

    auto* legend = new QHBoxLayout;
    legend->addWidget(cDelRows);
    legend->addWidget(new QLabel(QStringLiteral("Delivered but not paid."), central));
    legend->addSpacing(16);
    legend->addWidget(cPaidRows);
    legend->addWidget(new QLabel(QStringLiteral("Paid but not delivered."), central));
    legend->addStretch(1);

    auto* counts = new QHBoxLayout;
    counts->addWidget(stInvoiceCount);
    counts->addStretch(1);
    counts->addWidget(stInvoiceValue);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bPay);
    buttons->addWidget(bDeliver);
    buttons->addWidget(bPayDeliver);
    buttons->addWidget(bPartialDeliver);
    buttons->addStretch(1);
    buttons->addWidget(bClose);

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(title);
    layout->addWidget(lbInvoices, 1);
    layout->addLayout(legend);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    resize(620, 480);

    connect(lbInvoices, &QTreeWidget::itemSelectionChanged, this, &wInvoicePayment::EnableButtons);
    connect(lbInvoices, &QTreeWidget::customContextMenuRequested, this, &wInvoicePayment::showContextMenu);
    connect(bPay, &QPushButton::clicked, this, &wInvoicePayment::InvoicePay);
    connect(bDeliver, &QPushButton::clicked, this, &wInvoicePayment::InvoiceDeliver);
    connect(bPayDeliver, &QPushButton::clicked, this, &wInvoicePayment::InvoicePayAndDeliver);
    connect(bPartialDeliver, &QPushButton::clicked, this, &wInvoicePayment::InvoicePartialDeliver);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    // Run once at the start, with nothing selected, so every action button starts disabled.
    EnableButtons();
}

void wInvoicePayment::fillRow(InvoiceListRow* row, const RecordSet& rs)
{
    row->setInvoiceId(static_cast<qint32>(rs.integer(QStringLiteral("id"))));
    row->setText(ColumnCampaign, kovoCommonSQL::FormatCampaignID(static_cast<int>(rs.integer(QStringLiteral("campaign"))),
                                                               static_cast<int>(rs.integer(QStringLiteral("ordernumber")))));
    row->setText(ColumnName, rs.text(QStringLiteral("name")));
    row->setText(ColumnAddress, rs.text(QStringLiteral("address")));
    const QString paid = rs.text(QStringLiteral("paid"));
    // A paid invoice shows 0 owed whatever its total, so UpdateCounts sums only what is still owed
    // and Pay stays off for it.
    row->setAmount(ColumnAmount, isTrue(paid) ? 0.0 : rs.real(QStringLiteral("total")));
    row->setText(ColumnPaid, paid);
    row->setText(ColumnDelivered, rs.text(QStringLiteral("delivered")));
    row->setText(ColumnItemCount, rs.text(QStringLiteral("itemcount")));
    // Painting comes last because paintRow reads the Paid and Delivered texts just written.
    paintRow(row);
}

void wInvoicePayment::paintRow(InvoiceListRow* row)
{
    const bool paid = isTrue(row->text(ColumnPaid));
    const bool delivered = isTrue(row->text(ColumnDelivered));
    // Only a mismatch is coloured; both flags true or both false leave the row white.
    if (delivered && !paid)
        row->setBackground(kDeliveredNotPaid);
    else if (paid && !delivered)
        row->setBackground(kPaidNotDelivered);
    else
        row->setBackground(QColor(Qt::white));
}

void wInvoicePayment::UpdateList(qint32 campaign)
{
    m_Campaign = campaign;
    lbInvoices->clear();
    // The statement comes from the campaign and the service charge option; a select that fails
    // leaves the list empty.
    RecordSet rs = m_Data.SQLSelect(InvoiceQueries::OpenInvoices(campaign, kovoOptions::ServiceCharge(m_Data)));
    QList<QTreeWidgetItem*> rows;
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        auto* row = new InvoiceListRow({ColumnAmount});
        fillRow(row, rs);
        rows << row;
    }
    // The rows are gathered first and added to the tree in one call.
    lbInvoices->addTopLevelItems(rows);
    UpdateCounts();
}

void wInvoicePayment::UpdateCounts()
{
    // The total is rebuilt from every row each time, so removing or refreshing a row keeps it
    // right.
    const int count = lbInvoices->topLevelItemCount();
    stInvoiceCount->setText(QStringLiteral("Invoices - %1").arg(count));
    mInvoiceValue = 0.0;
    for (int i = 0; i < count; ++i)
        mInvoiceValue += InvoiceListRows::Row(lbInvoices, i)->amount(ColumnAmount);
    stInvoiceValue->setText(QStringLiteral("Amount Outstanding - ") + NumberFormat::Money(mInvoiceValue));
    // A refreshed or removed row changes what the selection allows, so the buttons are
    // re-evaluated here.
    EnableButtons();
}

void wInvoicePayment::EnableButtons()
{
    const InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    // Pay needs a positive balance in cents, Deliver and Part Deliver need an undelivered invoice,
    // and Pay & Deliver needs both. A paid but undelivered row shows 0, so only Deliver and Part
    // Deliver are enabled for it.
    const bool owing = row && positiveAmount(row->amount(ColumnAmount));
    const bool undelivered = row && !isTrue(row->text(ColumnDelivered));
    bPay->setEnabled(owing);
    bPayDeliver->setEnabled(owing && undelivered);
    bDeliver->setEnabled(undelivered);
    bPartialDeliver->setEnabled(undelivered);
}

void wInvoicePayment::RemoveInvoice()
{
    // Deleting the item takes it out of the tree; with nothing selected, null is deleted, nothing
    // happens, and only the counts refresh.
    delete InvoiceListRows::Selected(lbInvoices);
    UpdateCounts();
}

void wInvoicePayment::UpdateInvoiceBalance()
{
    InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    if (!row)
        return;
    // Same query as UpdateList, narrowed to this invoice id, so a row leaves by the same rules
    // that would keep it off a fresh list.
    RecordSet rs = m_Data.SQLSelect(
        InvoiceQueries::OpenInvoices(m_Campaign, kovoOptions::ServiceCharge(m_Data), row->invoiceId()));
    if (m_Data.Error() || !rs)
        return; // unreadable: the row stays as it was
    if (rs.atEnd()) {
        RemoveInvoice(); // settled: paid and delivered
        return;
    }
    fillRow(row, rs);
    UpdateCounts();
}

void wInvoicePayment::InvoicePay()
{
    const InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    // The row is read again only when the routine reports success; otherwise it stays as shown.
    if (row && kovoAccCommonSQL::InvoicePay(m_Data, row->invoiceId(), 0))
        UpdateInvoiceBalance();
}

void wInvoicePayment::InvoiceDeliver()
{
    const InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    if (row && kovoAccCommonSQL::InvoiceDeliver(m_Data, row->invoiceId()))
        UpdateInvoiceBalance();
}

void wInvoicePayment::InvoicePayAndDeliver()
{
    const InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    if (!row)
        return;
    const qint32 id = row->invoiceId();
    // Delivery is tried only once payment succeeded; the re-read runs either way, since the
    // payment alone may have been saved.
    if (kovoAccCommonSQL::InvoicePay(m_Data, id, 0))
        kovoAccCommonSQL::InvoiceDeliver(m_Data, id);
    UpdateInvoiceBalance();
}

void wInvoicePayment::InvoicePartialDeliver()
{
    const InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    if (!row)
        return;
    // Whether or not the user cancelled: a payment may have been recorded.
    kovoAccCommonSQL::InvoicePartialDeliver(m_Data, row->invoiceId());
    UpdateInvoiceBalance();
}

void wInvoicePayment::markInvoice(bool personal)
{
    const InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    if (!row)
        return;
    // On success the row is removed without a re-read.
    const qint32 id = row->invoiceId();
    // Personal invoices and stock orders are not listed here.
    if (personal ? kovoAccCommonSQL::InvoicePersonal(m_Data, id) : kovoAccCommonSQL::InvoiceStock(m_Data, id))
        RemoveInvoice();
}

void wInvoicePayment::showContextMenu(const QPoint& position)
{
    // A right-click on a row makes it current first, so the menu and its actions work on the
    // clicked row; a click on empty space keeps the selection.
    QTreeWidgetItem* clicked = lbInvoices->itemAt(position);
    if (clicked)
        lbInvoices->setCurrentItem(clicked);
    const InvoiceListRow* row = InvoiceListRows::Selected(lbInvoices);
    if (!row)
        return;
    QMenu menu(this);
    // PaymentsMenu picks the entries from the row's paid and delivered flags; each chosen action
    // runs the same method as its button, and any other action does nothing.
    InvoiceMenus::Populate(&menu,
                           InvoiceMenus::PaymentsMenu(isTrue(row->text(ColumnPaid)),
                                                      isTrue(row->text(ColumnDelivered))),
                           [this](InvoiceMenus::Action action) {
                               using InvoiceMenus::Action;
                               switch (action) {
                               case Action::PayAndDeliver:
                                   InvoicePayAndDeliver();
                                   break;
                               case Action::Pay:
                                   InvoicePay();
                                   break;
                               case Action::Deliver:
                                   InvoiceDeliver();
                                   break;
                               case Action::PartialPayOrDeliver:
                                   InvoicePartialDeliver();
                                   break;
                               case Action::Personal:
                                   markInvoice(true);
                                   break;
                               case Action::Stock:
                                   markInvoice(false);
                                   break;
                               default:
                                   break;
                               }
                           });
    // exec blocks until the menu closes; customContextMenuRequested gives viewport coordinates for
    // item views, hence the mapping from the viewport.
    menu.exec(lbInvoices->viewport()->mapToGlobal(position));
}
