/*
 * Lets the user tick lines of one stored invoice and record their delivery, a payment of a typed
 * amount, or both, then closes as accepted. Run builds the window, and EditInvoice fills it from
 * the database. It then stays modal until an action succeeds or the user cancels. UpdateCounts is
 * the hub: the grid's tick signal, the amount field and EditInvoice all call it to re-read the
 * balance, recompute the selected value and new balance, and refresh the buttons through
 * EnableButtons. The Pay, Deliver and Pay & Deliver buttons go through finishWith, so a failed
 * action leaves the window open with its error message shown.
 */
#include "invoices/wPartialDelivery.h"

#include "app/AppEvents.h"
#include "app/CommandDispatch.h"
#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "data/MoneyInput.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceAmount.h"
#include "invoices/InvoiceCustomer.h"
#include "invoices/InvoiceItemsGrid.h"
#include "invoices/InvoiceLines.h"
#include "invoices/InvoiceStore.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/Environment.h"
#include "settings/DateText.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

const QString wPartialDelivery::kNoInvoice = QStringLiteral("Unable to retrieve the data for that invoice");
const QString wPartialDelivery::kPaymentError = QStringLiteral("There was an error saving the payment details.");
const QString wPartialDelivery::kDeliveryError =
    QStringLiteral("There was an error saving the delivered status of the items.");

namespace {
// The background of lines that already carry a delivery stamp, and of the legend swatch that
// explains it.
const QColor kDeliveredColor(176, 255, 205);
} // namespace

wPartialDelivery::wPartialDelivery(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wPartialDelivery"));
    setWindowTitle(QStringLiteral("Partial Delivery"));

    // Every label gets an object name so it can be found by name; the text defaults to empty.
    auto label = [this](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    stCampaign = label("stCampaign");
    stOrder = label("stOrder");
    stDelivery = label("stDelivery");
    stCustomer = label("stCustomer", InvoiceCustomer::kNamePlaceholder);
    stPhones = label("stPhones", InvoiceCustomer::kPhonePlaceholder);
    stServiceCharge = label("stServiceCharge");
    stTotal = label("stTotal");
    stItemCount = label("stItemCount");
    stItemCount->setToolTip(QStringLiteral("The number of items on the invoice."));
    stDelivered = label("stDelivered", QStringLiteral("Invoice has been delivered"));
    stDelivered->setVisible(false);
    stStartBalance = label("stStartBalance");
    stSelectedCount = label("stSelectedCount");
    stSelectedValue = label("stSelectedValue");
    stNewBalance = label("stNewBalance");
    // The money amounts are right-aligned so their decimal places line up.
    for (QLabel* amount : {stServiceCharge, stTotal, stStartBalance, stSelectedValue, stNewBalance})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lbItems = new InvoiceItemsGrid(true, this);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbItems->setSelectionMode(QAbstractItemView::SingleSelection);

    ePaymentAmt = new QLineEdit(this);
    ePaymentAmt->setObjectName(QStringLiteral("ePaymentAmt"));
    ePaymentAmt->setValidator(new MoneyInput::Validator(ePaymentAmt, MoneyInput::Validator::Check::KeysOnly));
    ePaymentAmt->setAlignment(Qt::AlignRight);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, no button becomes the dialog's default when it takes focus, so
        // Return does not press one of them.
        b->setAutoDefault(false);
        return b;
    };
    bTickAll = button("bTickAll", QStringLiteral("&All"));
    bDeliver = button("bDeliver", QStringLiteral("&Deliver"));
    bPay = button("bPay", QStringLiteral("&Pay"));
    bPayDeliver = button("bPayDeliver", QStringLiteral("Pa&y && Deliver"));
    bCancel = button("bCancel", QStringLiteral("&Cancel"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(stCampaign);
    heading->addSpacing(16);
    heading->addWidget(stOrder);
    heading->addSpacing(16);
    heading->addWidget(stDelivery);
    heading->addStretch(1);

    auto* customerCaption = new QLabel(QStringLiteral("Customer"), this);
    auto* customer = new QHBoxLayout;
    customer->addWidget(customerCaption, 0, Qt::AlignTop);
    customer->addWidget(stCustomer, 1, Qt::AlignTop);
    customer->addWidget(stPhones, 1, Qt::AlignTop);

    auto* swatch = new QFrame(this);
    swatch->setFixedSize(16, 16);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, kDeliveredColor);
    swatch->setPalette(palette);
    auto* legend = new QHBoxLayout;
    legend->addWidget(swatch);
    legend->addWidget(new QLabel(QStringLiteral("Already Delivered"), this));
    legend->addSpacing(16);
    legend->addWidget(new QLabel(QStringLiteral("KC-Kovo Catalogue WB-Wellbeing CL-Clearance"), this));
    legend->addStretch(1);
    legend->addWidget(stDelivered);

    auto* invoiceTotals = new QFormLayout;
    invoiceTotals->addRow(QStringLiteral("Processing Charge"), stServiceCharge);
    invoiceTotals->addRow(QStringLiteral("Total"), stTotal);
    invoiceTotals->addRow(QStringLiteral("Items"), stItemCount);

    auto* balances = new QFormLayout;
    balances->addRow(QStringLiteral("Current Balance"), stStartBalance);
    balances->addRow(QStringLiteral("Items Selected"), stSelectedCount);
    balances->addRow(QStringLiteral("Value of Selected"), stSelectedValue);
    balances->addRow(QStringLiteral("New Balance"), stNewBalance);
    auto* amountCaption = new QLabel(QStringLiteral("Amount to Pay"), this);
    amountCaption->setBuddy(ePaymentAmt);
    balances->addRow(amountCaption, ePaymentAmt);

    auto* figures = new QHBoxLayout;
    figures->addLayout(invoiceTotals);
    figures->addStretch(1);
    figures->addLayout(balances);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bTickAll);
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bPay);
    buttons->addWidget(bDeliver);
    buttons->addWidget(bPayDeliver);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(customer);
    layout->addWidget(lbItems, 1);
    layout->addLayout(legend);
    layout->addLayout(figures);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    WindowPosition::Keep(this, QStringLiteral("wPartialPayment"));
    resize(760, 520);

    connect(lbItems, &InvoiceItemsGrid::TickChanged, this, &wPartialDelivery::UpdateCounts);
    // Double-clicking anywhere on a line flips its tick, the same as clicking the tick itself.
    connect(lbItems, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        lbItems->SetTicked(row, !lbItems->Ticked(row));
    });
    // Each keystroke in the amount recomputes the counts, so Pay and Pay & Deliver follow what is
    // typed.
    connect(ePaymentAmt, &QLineEdit::textChanged, this, &wPartialDelivery::UpdateCounts);
    connect(bTickAll, &QPushButton::clicked, this, &wPartialDelivery::tickAll);
    // A failed action returns false, so the window stays open for another try.
    connect(bPay, &QPushButton::clicked, this, [this] { finishWith(PayInvoice()); });
    connect(bDeliver, &QPushButton::clicked, this, [this] { finishWith(DeliverSelected()); });
    connect(bPayDeliver, &QPushButton::clicked, this, [this] { finishWith(PayAndDeliverSelected()); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    // At this point no balance has been read and nothing is ticked, so every action button starts
    // disabled.
    EnableButtons();
}

bool wPartialDelivery::Run(ZRDataSource& data, qint32 invoiceId)
{
    wPartialDelivery window(data, Commands::Frontmost());
    // When the invoice cannot be loaded the window is never shown, and Run returns false just as
    // for a cancel.
    if (!window.EditInvoice(invoiceId))
        return false;
    Environment::current().runModal(&window);
    return !window.HasCanceled;
}

void wPartialDelivery::done(int result)
{
    // Closed by Cancel, Escape, the close box or the File menu: cancelled.
    if (result != QDialog::Accepted)
        HasCanceled = true;
    QDialog::done(result);
    // Announced after the dialog has finished closing.
    AppEvents::WindowClosed();
}

void wPartialDelivery::finishWith(bool succeeded)
{
    if (succeeded)
        accept();
}

bool wPartialDelivery::EditInvoice(qint32 invoiceId)
{
    // The delivered column is 'true' when the count of lines with a delivery date equals the count
    // of all lines. An invoice with no lines therefore compares 0 with 0 and counts as delivered.
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select i.id as id,i.custid as custid,i.campaign as campaign,i.ordernumber as ordernumber"
                       " ,i.deliverydue as deliverydue , (select case when (select count(delivered) from "
                       "invoiceitems where invid=i.id and delivered is not null)  = (select count(*) from "
                       "invoiceitems where invid=i.id) then 'true' else 'false' end) as delivered"
                       " from invoices i  where i.id=%1")
            .arg(invoiceId));
    if (m_Data.Error() || !rs || rs.atEnd()) {
        Environment::current().showMessage(this, kNoInvoice);
        return false;
    }
    // The processing charge comes from the current options, not from the stored invoice.
    m_ServiceCharge = kovoOptions::ServiceCharge(m_Data);
    stDelivered->setVisible(rs.text(QStringLiteral("delivered")).toLower() == QLatin1String("true"));
    mInvoiceID = invoiceId;
    mCustID = static_cast<qint32>(rs.integer(QStringLiteral("custid")));
    stCampaign->setText(QStringLiteral("Campaign - ")
                        + kovoCommonSQL::FormatCampaignID(static_cast<int>(rs.integer(QStringLiteral("campaign"))), 0));
    stOrder->setText(QStringLiteral("Order - ") + rs.text(QStringLiteral("ordernumber")));
    stDelivery->setText(QStringLiteral("Delivery - ")
                        + DateText::Format(QDate::fromString(rs.text(QStringLiteral("deliverydue")).left(10),
                                                             Qt::ISODate)));
    {
        // Signals stay blocked while the lines are filled, so tick changes do not run UpdateCounts
        // once per row. The single UpdateCounts call below covers them all.
        const QSignalBlocker blocker(lbItems);
        const std::optional<QList<InvoiceLine>> lines = InvoiceStore(m_Data).LoadLines(invoiceId);
        if (!lines) {
            Environment::current().showMessage(this, kNoInvoice);
            return false;
        }
        lbItems->ShowLines(m_Data, *lines);
        // Lines that already carry a delivery stamp are coloured, matching the legend swatch.
        for (int row = 0; row < lbItems->rowCount(); ++row)
            if (!lbItems->DeliveryStamp(row).isEmpty())
                lbItems->SetLineColor(row, kDeliveredColor);
    }
    UpdateCustomerDetails();
    AddTotal();
    UpdateCounts();
    return true;
}

void wPartialDelivery::UpdateCustomerDetails()
{
    InvoiceCustomer::Show(m_Data, mCustID, stCustomer, stPhones, this);
}

void wPartialDelivery::AddTotal()
{
    stServiceCharge->setText(QString::number(m_ServiceCharge, 'f', 2));
    stTotal->setText(NumberFormat::Money(InvoiceAmount::Total(lbItems->LinesTotal(), m_ServiceCharge)));
    stItemCount->setText(QString::number(lbItems->rowCount()));
}

void wPartialDelivery::UpdateCounts()
{
    double balance = 0.0;
    // Without a loaded invoice (id below 1), or when the query fails, the balance is taken as 0.
    if (mInvoiceID >= 1) {
        RecordSet rs =
            m_Data.SQLSelect(QStringLiteral("select balance from vinvoicesdetailed where id=%1").arg(mInvoiceID));
        if (!m_Data.Error() && rs && !rs.atEnd())
            balance = rs.real(QStringLiteral("balance"));
    }
    // Stored for EnableButtons and PayInvoice, which compare against it.
    m_CurrentBalance = balance;
    stStartBalance->setText(NumberFormat::Money(balance));

    const double invoiceTotal = InvoiceAmount::Total(lbItems->LinesTotal(), m_ServiceCharge);
    double selected = 0.0;
    m_TickedCount = 0;
    for (int row = 0; row < lbItems->rowCount(); ++row) {
        // A line whose total is not a number counts as 0.
        const double lineTotal = lbItems->Total(row).value_or(0.0);
        if (!lbItems->Ticked(row))
            continue;
        ++m_TickedCount;
        selected += lineTotal;
        // The balance never drops below zero. With a balance of 30.00 and ticked lines of 20.00
        // and 15.00, it goes 10.00 and then 0.00, while the selected value becomes 35.00.
        balance = std::max(0.0, balance - lineTotal);
    }
    // Nothing paid yet: the first delivery carries the processing charge.
    if (m_TickedCount > 0 && InvoiceLines::Cents(m_CurrentBalance) == InvoiceLines::Cents(invoiceTotal)) {
        selected += m_ServiceCharge;
        balance = std::max(0.0, balance - m_ServiceCharge);
    }
    stItemCount->setText(QString::number(lbItems->rowCount()));
    stSelectedCount->setText(QString::number(m_TickedCount));
    stSelectedValue->setText(NumberFormat::Money(selected));
    stNewBalance->setText(NumberFormat::Money(balance));
    EnableButtons();
}

std::optional<double> wPartialDelivery::typedPayment() const
{
    return InvoiceLines::ParseMoney(ePaymentAmt->text());
}

void wPartialDelivery::EnableButtons()
{
    const std::optional<double> payment = typedPayment();
    // A payment must exceed 10 cents (0.11 or more) and the invoice must still owe at least one
    // cent. Because the amount is re-parsed here, clearing the field disables Pay.
    const bool canPay =
        payment && InvoiceLines::Cents(*payment) > 10 && InvoiceLines::Cents(m_CurrentBalance) > 0;
    bDeliver->setEnabled(m_TickedCount > 0);
    bPay->setEnabled(canPay);
    bPayDeliver->setEnabled(canPay && m_TickedCount > 0);
}

void wPartialDelivery::tickAll()
{
    if (lbItems->rowCount() == 0)
        return;
    // The first line decides the direction: when it is unticked every line is ticked, otherwise
    // every line is unticked.
    const bool tick = !lbItems->Ticked(0);
    {
        const QSignalBlocker blocker(lbItems);
        for (int row = 0; row < lbItems->rowCount(); ++row)
            lbItems->SetTicked(row, tick);
    }
    // Signals were blocked during the loop, so the grid is repainted and the counts recomputed
    // once afterwards.
    lbItems->viewport()->update();
    UpdateCounts();
}

bool wPartialDelivery::PayInvoice()
{
    const std::optional<double> payment = typedPayment();
    bool paid = false;
    if (payment) {
        // Less than the balance is a part payment; the balance or more pays
        // the invoice in full (exactly the balance, every item stamped paid).
        const bool part = InvoiceLines::Cents(*payment) < InvoiceLines::Cents(m_CurrentBalance);
        // An amount of 0.0 is passed for a full payment, and a typed amount only for a part
        // payment. For example, with a balance of 40.00, typing 25.00 passes 25.00, while typing
        // 40.00 or 50.00 passes 0.0.
        paid = kovoAccCommonSQL::InvoicePay(m_Data, mInvoiceID, part ? *payment : 0.0);
    }
    if (!paid)
        Environment::current().showMessage(this, kPaymentError);
    return paid;
}

bool wPartialDelivery::DeliverSelected()
{
    QStringList statements;
    // One timestamp is taken for the whole batch, so every line delivered together carries the
    // same stamp.
    const QString now = kovoAccCommonSQL::SqlNow();
    for (int row = 0; row < lbItems->rowCount(); ++row) {
        // Lines already stamped, and lines without a stored id, are skipped even when ticked.
        if (lbItems->Ticked(row) && lbItems->DeliveryStamp(row).isEmpty() && lbItems->ItemId(row) > 0)
            statements << QStringLiteral("update invoiceitems set delivered='%1' where id=%2")
                              .arg(now)
                              .arg(lbItems->ItemId(row));
    }
    // All ticked lines or none: one transaction.
    const bool delivered = !statements.isEmpty() && m_Data.ExecuteInTransaction(statements);
    if (!delivered)
        Environment::current().showMessage(this, kDeliveryError);
    return delivered;
}

bool wPartialDelivery::PayAndDeliverSelected()
{
    // Payment comes first; when it fails nothing is delivered.
    if (!PayInvoice())
        return false;
    if (DeliverSelected())
        return true;
    // The payment is stored: show the new balance and clear the amount, so
    // pressing again does not pay twice.
    ePaymentAmt->clear();
    UpdateCounts();
    return false;
}
