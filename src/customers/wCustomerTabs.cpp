/*
 * Fills and drives the brochure, invoice, product and payment tabs of the customer window for the
 * customer returned by currentCustomer(). Each Show...List method clears its tree and returns
 * early when there is no customer or data source. Otherwise it builds the rows from one
 * CustomerQueries select and adds them in one batch. The brochure and invoice context menus are
 * built from the current selection and hold plain entry texts. The matching ...MenuChosen method
 * compares those texts back to pick an action, so the menu texts and the dispatch must stay in
 * step. Writes go through write() or kovoAccCommonSQL, and the actions then reload or patch the
 * affected list.
 */
#include "customers/wCustomer.h"

#include "customers/CustomerListRows.h"
#include "customers/CustomerQueries.h"
#include "data/CustomerProducts.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceMail.h"
#include "invoices/InvoiceMenus.h"
#include "invoices/kovoAccCommonSQL.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoicePrinting.h"
#include "invoices/wNewInvoice.h"
#include "platform/Environment.h"

#include <QDate>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

// The customer window's brochure, invoice, product and payment tabs.

using namespace CustomerListRows;

namespace {
// Today's date as ISO text, passed as the date of the drop, collect and order marks written below.
QString sqlToday()
{
    return QDate::currentDate().toString(Qt::ISODate);
}
} // namespace

// --- Brochures

void wCustomer::ShowBrochureList()
{
    // Cleared first, so a customer with no id or a missing data source leaves an empty list rather
    // than the previous customer's brochures.
    lbBrochures->clear();
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    if (customer <= 0 || !data)
        return;
    QList<QTreeWidgetItem*> rows;
    // The loop stops at once if the select gave no usable record set, leaving the list empty.
    for (RecordSet rs = data->SQLSelect(CustomerQueries::BrochureList(customer)); rs && !rs.atEnd(); rs.moveNext()) {
        auto* row = new QTreeWidgetItem(QStringList{
            rs.text(QStringLiteral("id")),
            kovoCommonSQL::FormatCampaignID(static_cast<int>(rs.integer(QStringLiteral("campaign"))), 0),
            rs.text(QStringLiteral("dropdate")), rs.text(QStringLiteral("colldate")),
            rs.text(QStringLiteral("withorder"))});
        // The campaign is also kept as a number in the user role because the visible column holds
        // formatted text; BrochureContextMenu reads it back from here.
        row->setData(BroCampaign, Qt::UserRole, rs.integer(QStringLiteral("campaign")));
        rows << row;
    }
    // The rows are added in one call rather than one insert per record.
    lbBrochures->addTopLevelItems(rows);
}

// The menu is parented to the window and is returned without entries when there is no data source.
QMenu* wCustomer::BrochureContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("BrochureMenu"));
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    if (!data)
        return menu;
    // The newest campaigns with drops for this customer are read only when a customer is set;
    // otherwise an empty list is passed on.
    QList<int> newest;
    if (customer > 0) {
        for (RecordSet rs = data->SQLSelect(CustomerQueries::NewestDropCampaigns(customer)); rs && !rs.atEnd();
             rs.moveNext())
            newest << static_cast<int>(rs.integer(QStringLiteral("campaign")));
    }
    const int current = kovoCommonSQL::GetCampaignIDCurrent(*data);
    // The candidates are the campaign before the current one, the current one and the one after,
    // at offsets -1, 0 and +1 from GetCampaignIDCurrent.
    const QList<int> candidates = {kovoCommonSQL::GetCampaignIDOffsetFrom(*data, current, -1), current,
                                   kovoCommonSQL::GetCampaignIDOffsetFrom(*data, current, 1)};
    BrochureMenu::SelectedDrop drop;
    bool haveDrop = false;
    const QList<QTreeWidgetItem*> selected = lbBrochures->selectedItems();
    // Only the first selected row is looked at, and its drop state is what BrochureMenu::Entries
    // receives.
    if (customer > 0 && !selected.isEmpty()) {
        const int campaign = selected.first()->data(BroCampaign, Qt::UserRole).toInt();
        RecordSet rs = data->SQLSelect(CustomerQueries::DropOfCampaign(customer, campaign));
        if (rs && !rs.atEnd()) {
            haveDrop = true;
            drop.campaign = campaign;
            // A drop counts as collected when its colldate text differs from the fixed date
            // literal, and as ordered when withorder equals kTrue. With no matching drop row, a
            // null pointer is passed instead.
            drop.collected = rs.text(QStringLiteral("colldate")) != QLatin1String("1905-01-01");
            drop.withOrder = rs.text(QStringLiteral("withorder")) == kTrue;
        }
    }
    const QStringList entries = BrochureMenu::Entries(newest, candidates, haveDrop ? &drop : nullptr);
    for (const QString& entry : entries) {
        QAction* action = menu->addAction(entry);
        int campaign = 0;
        // Entries that ActionOf maps to None stay in the menu but disabled; campaign is only a
        // required output here and is discarded.
        action->setEnabled(BrochureMenu::ActionOf(entry, &campaign) != BrochureMenu::Action::None);
    }
    return menu;
}

// Parses the chosen text back into an action and a campaign with ActionOf, and does nothing unless
// the campaign is positive.
void wCustomer::BrochureMenuChosen(const QString& entry)
{
    int campaign = 0;
    const BrochureMenu::Action action = BrochureMenu::ActionOf(entry, &campaign);
    if (campaign <= 0)
        return;
    const QString id = QString::number(campaign);
    switch (action) {
    case BrochureMenu::Action::Drop:
        AddBrochureDrop(id);
        break;
    case BrochureMenu::Action::Collect:
        AddBrochureCollect(id);
        break;
    // Order-with first marks the drop, then refreshes the list, then opens the new-invoice editor.
    case BrochureMenu::Action::OrderWith:
        AddBrochureInvoice(id);
        ShowBrochureList();
        // The order is taken at once (also when the mark was not stored).
        AddNewInvoice();
        // Returns here because the list was already reloaded before the editor opened, so the
        // shared reload at the end is skipped.
        return;
    case BrochureMenu::Action::None:
        return;
    }
    ShowBrochureList();
}

// Stores a drop dated today unless one already exists, so choosing Drop twice keeps a single row.
// An existing drop counts as success. False means no customer, no data source, a non-positive
// campaign or a failed write.
bool wCustomer::AddBrochureDrop(const QString& campaign)
{
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    const int id = campaign.toInt();
    if (customer <= 0 || !data || id <= 0)
        return false;
    RecordSet rs = data->SQLSelect(CustomerQueries::DropId(customer, id));
    if (rs && !rs.atEnd())
        return true;
    return write({CustomerQueries::InsertDrop(customer, id, sqlToday())}, kErrorAddingDrop);
}

bool wCustomer::AddBrochureCollect(const QString& campaign)
{
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    const int id = campaign.toInt();
    if (customer <= 0 || !data || id <= 0)
        return false;
    RecordSet rs = data->SQLSelect(CustomerQueries::DropCollectDate(customer, id));
    // Returns success without writing when the select fails, the customer has no drop for the
    // campaign, or its collect date is already set; only an empty colldate is filled in.
    if (!rs || rs.atEnd() || !rs.text(QStringLiteral("colldate")).isEmpty())
        return true;
    return write({CustomerQueries::SetCollectDate(rs.integer(QStringLiteral("id")), sqlToday())},
                 kErrorAddingCollect);
}

bool wCustomer::AddBrochureInvoice(const QString& campaign)
{
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    const int id = campaign.toInt();
    if (customer <= 0 || !data || id <= 0)
        return false;
    // The mark depends on the drop's state. An uncollected drop is collected today with the order
    // in one write. A collected one without the order only gets withorder set, and one already
    // marked is left alone. With no drop row, true is returned without writing.
    RecordSet rs = data->SQLSelect(CustomerQueries::DropOrderMarks(customer, id));
    if (!rs || rs.atEnd())
        return true;
    const qint64 row = rs.integer(QStringLiteral("id"));
    if (rs.text(QStringLiteral("colldate")).isEmpty())
        return write({CustomerQueries::SetCollectedWithOrder(row, sqlToday())}, kErrorAddingOrdered);
    if (rs.text(QStringLiteral("withorder")) != kTrue)
        return write({CustomerQueries::SetWithOrder(row)}, kErrorAddingOrdered);
    return true;
}

// --- Invoices

void wCustomer::ShowInvoiceList()
{
    lbInvoices->clear();
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    if (customer <= 0 || !data)
        return;
    // The service charge option is read once and added to each invoice total; for example, a total
    // of 40.00 with a charge of 2.50 shows and sorts as 42.50.
    const double charge = kovoOptions::ServiceCharge(*data);
    QList<QTreeWidgetItem*> rows;
    for (RecordSet rs = data->SQLSelect(CustomerQueries::InvoiceList(customer)); rs && !rs.atEnd(); rs.moveNext()) {
        const int campaign = static_cast<int>(rs.integer(QStringLiteral("campaign")));
        const int order = static_cast<int>(rs.integer(QStringLiteral("ordernumber")));
        const qint64 items = rs.integer(QStringLiteral("items"));
        const double value = rs.real(QStringLiteral("total")) + charge;
        auto* row = new SortableRow(QStringList{
            rs.text(QStringLiteral("id")), kovoCommonSQL::FormatCampaignID(campaign, 0) + QLatin1Char('-')
                                               + QString::number(order),
            QString::number(items), NumberFormat::Money(value)});
        // The paid and delivered flags are kept on the row, and the context menu and payAndDeliver
        // read them from there instead of querying again.
        setInvoiceFlag(row, InvPaid, rs.text(QStringLiteral("paid")) == kTrue);
        setInvoiceFlag(row, InvDelivered, rs.text(QStringLiteral("delivered")) == kTrue);
        // The sort key combines campaign and order: campaign 12, order 3 gives 12003. That sorts
        // after 12002 and before 13001 as long as order numbers stay under 1000.
        row->setKey(InvCamp, qint64(campaign) * 1000 + order);
        row->setKey(InvItems, items);
        row->setKey(InvValue, value);
        row->setTextAlignment(InvItems, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(InvValue, Qt::AlignRight | Qt::AlignVCenter);
        rows << row;
    }
    // Newest first, as the query gives them, until the user sorts.
    lbInvoices->setSortingEnabled(false);
    lbInvoices->addTopLevelItems(rows);
    // Clearing the sort indicator before sorting is turned back on keeps the query order instead
    // of re-sorting by a column left over from an earlier load.
    lbInvoices->header()->setSortIndicator(-1, Qt::AscendingOrder);
    lbInvoices->setSortingEnabled(true);
    // The report buttons are re-evaluated after every reload, including the early-return case
    // where the list stays empty.
    enableInvoiceReports();
}

void wCustomer::enableInvoiceReports()
{
    // Both invoice report buttons need at least one listed invoice and a non-empty current
    // customer ID.
    const bool listed = lbInvoices->topLevelItemCount() > 0 && !CurrentCustomerID().isEmpty();
    bInvoiceDetail->setEnabled(listed);
    bInvoiceDetail1->setEnabled(listed);
}

// Reads ids from the InvID column text of the top-level rows in display order, taking every row
// when onlySelected is false; text that does not parse as a number gives 0.
QList<qint64> wCustomer::invoiceIds(bool onlySelected) const
{
    QList<qint64> ids;
    for (int i = 0; i < lbInvoices->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lbInvoices->topLevelItem(i);
        if (!onlySelected || row->isSelected())
            ids << row->text(InvID).toLongLong();
    }
    return ids;
}

void wCustomer::AddNewInvoice()
{
    const qint64 customer = currentCustomer();
    if (customer <= 0)
        return;
    {
        // The editor lives in its own block, so it is destroyed when its modal run ends and before
        // UpdateInfo runs.
        wNewInvoice editor(*m_DataSource(), this);
        editor.mCustID = static_cast<qint32>(customer);
        editor.UpdateCustomerDetails();
        Environment::current().runModal(&editor);
    }
    UpdateInfo();
}

void wCustomer::EditInvoice(qint32 invoiceId)
{
    if (invoiceId <= 0)
        return;
    {
        wNewInvoice editor(*m_DataSource(), this);
        // The editor is shown only when EditInvoice accepts the id; UpdateInfo runs afterwards
        // either way.
        if (editor.EditInvoice(invoiceId))
            Environment::current().runModal(&editor);
    }
    UpdateInfo();
}

void wCustomer::ShowInvoiceDetail()
{
    const qint64 customer = currentCustomer();
    if (customer <= 0 || lbInvoices->topLevelItemCount() == 0)
        return;
    // Only the selected invoices are passed, which can be an empty list when rows exist but none
    // is selected.
    wInvoiceDetail::ShowInvoiceDetail(customer, invoiceIds(true));
}

void wCustomer::ShowInvoicePrinting()
{
    if (currentCustomer() <= 0 || lbInvoices->topLevelItemCount() == 0)
        return;
    // Printing falls back to every listed invoice when none is selected.
    QList<qint64> ids = invoiceIds(true);
    if (ids.isEmpty())
        ids = invoiceIds(false);
    // If the window is destroyed during UpdateList, the QPointer becomes null and bringToFront is
    // skipped. A single id uses the single-id overload.
    QPointer<wInvoicePrinting> window = new wInvoicePrinting(*m_DataSource());
    const bool listed = ids.size() == 1 ? window->UpdateList(ids.first()) : window->UpdateList(ids);
    if (listed && window)
        window->bringToFront();
}

// Prefers the current item when it is also selected, otherwise the first selected row; returns
// null when nothing is selected.
QTreeWidgetItem* wCustomer::selectedInvoice() const
{
    const QList<QTreeWidgetItem*> selected = lbInvoices->selectedItems();
    return selected.isEmpty() ? nullptr : lbInvoices->currentItem() && lbInvoices->currentItem()->isSelected()
                                              ? lbInvoices->currentItem()
                                              : selected.first();
}

// The entries depend on the row's flags. An invoice with neither flag gets pay-and-deliver, pay,
// deliver and partial; a paid one gets only deliver; a delivered one gets pay and partial. A paid
// and delivered one gets none of these and no separator. The three report entries always follow.
QMenu* wCustomer::InvoiceContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("InvoiceMenu"));
    QTreeWidgetItem* row = selectedInvoice();
    if (!row)
        return menu;
    const bool paid = invoiceFlag(row, InvPaid);
    const bool delivered = invoiceFlag(row, InvDelivered);
    bool any = false;
    if (!paid && !delivered) {
        menu->addAction(kovoTexts::kMenuPayFullDeliver);
        any = true;
    }
    if (!paid) {
        menu->addAction(kovoTexts::kMenuPayFull);
        any = true;
    }
    if (!delivered) {
        menu->addAction(kovoTexts::kMenuDeliver);
        any = true;
    }
    if (!paid) {
        // Offered only while a partial-delivery window is registered.
        menu->addAction(kovoTexts::kMenuPartialPayDeliver)->setEnabled(kovoAccCommonSQL::HasPartialDeliveryWindow());
        any = true;
    }
    if (any)
        menu->addSeparator();
    menu->addAction(kovoTexts::kMenuDetailReport);
    menu->addAction(kovoTexts::kMenuPrintInvoice);
    menu->addAction(InvoiceMenus::kMenuEmailInvoice);
    return menu;
}

// Dispatches by comparing the chosen text with the same constants the menu used. Unknown text does
// nothing, and email also needs a selected invoice.
void wCustomer::InvoiceMenuChosen(const QString& entry)
{
    if (entry == kovoTexts::kMenuPayFullDeliver)
        payAndDeliver(true, true);
    else if (entry == kovoTexts::kMenuPayFull)
        payAndDeliver(true, false);
    else if (entry == kovoTexts::kMenuDeliver)
        payAndDeliver(false, true);
    else if (entry == kovoTexts::kMenuPartialPayDeliver)
        partialDelivery();
    else if (entry == kovoTexts::kMenuDetailReport)
        ShowInvoiceDetail();
    else if (entry == kovoTexts::kMenuPrintInvoice)
        ShowInvoicePrinting();
    else if (entry == InvoiceMenus::kMenuEmailInvoice && selectedInvoice())
        InvoiceMail::Send(*m_DataSource(), this, selectedInvoice()->text(InvID).toLongLong());
}

void wCustomer::partialDelivery()
{
    QTreeWidgetItem* row = selectedInvoice();
    if (!row || !kovoAccCommonSQL::HasPartialDeliveryWindow())
        return;
    const QString invoice = row->text(InvID);
    kovoAccCommonSQL::InvoicePartialDeliver(*m_DataSource(), invoice.toInt());
    // Paid and delivered may both have changed, item by item.
    ShowInvoiceList();
    // The reload recreates every row, so the invoice is found again by its id text and made
    // current.
    for (int i = 0; i < lbInvoices->topLevelItemCount(); ++i) {
        if (lbInvoices->topLevelItem(i)->text(InvID) == invoice)
            lbInvoices->setCurrentItem(lbInvoices->topLevelItem(i));
    }
}

// Pays and/or delivers the selected invoice, skipping any step whose flag is already set. Pay runs
// before deliver, a failed step does not stop the other, and one warning covers any failure. Only
// the row's flags change on success, since the list is not reloaded.
void wCustomer::payAndDeliver(bool pay, bool deliver)
{
    QTreeWidgetItem* row = selectedInvoice();
    if (!row)
        return;
    const qint32 invoice = row->text(InvID).toInt();
    bool failed = false;
    if (pay && !invoiceFlag(row, InvPaid)) {
        if (kovoAccCommonSQL::InvoicePay(*m_DataSource(), invoice, 0))
            setInvoiceFlag(row, InvPaid, true);
        else
            failed = true;
    }
    if (deliver && !invoiceFlag(row, InvDelivered)) {
        if (kovoAccCommonSQL::InvoiceDeliver(*m_DataSource(), invoice))
            setInvoiceFlag(row, InvDelivered, true);
        else
            failed = true;
    }
    if (failed)
        Environment::current().showMessage(this, kErrorMakingChanges, Environment::MessageKind::Warning);
}

// --- Products and payments

void wCustomer::ShowProductList()
{
    lbProducts->clear();
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    if (customer <= 0 || !data)
        return;
    // The configured product code length is read once and used to format every code for display.
    const int codeLength = kovoOptions::ProdcodeLength(*data);
    // The summary query is used only when CustomerProducts is both supported and present; the flag
    // selects the query that ProductList builds.
    const bool summary = CustomerProducts::Supported(*data) && CustomerProducts::Present(*data);
    QList<QTreeWidgetItem*> rows;
    for (RecordSet rs = data->SQLSelect(CustomerQueries::ProductList(*data, customer, summary)); rs && !rs.atEnd(); rs.moveNext()) {
        // Only the last two characters of the campaign text are shown and used as the numeric sort
        // key; for example, "1207" shows as "07" and sorts as 7.
        const QString campaign = rs.text(QStringLiteral("campaign")).right(2);
        const qint64 code = rs.integer(QStringLiteral("code"));
        const qint64 qty = rs.integer(QStringLiteral("qty"));
        auto* row = new SortableRow(QStringList{campaign, kovoCommonFunctions::ProdcodeForDisplay(code, codeLength),
                                                QString::number(qty), rs.text(QStringLiteral("description")),
                                                rs.text(QStringLiteral("shade"))});
        row->setKey(ProdCamp, campaign.toLongLong());
        row->setKey(ProdCode, code);
        row->setKey(ProdQty, qty);
        row->setTextAlignment(ProdQty, Qt::AlignRight | Qt::AlignVCenter);
        rows << row;
    }
    // As with invoices, sorting is off while adding and the indicator is cleared, so rows keep the
    // query order until the user sorts.
    lbProducts->setSortingEnabled(false);
    lbProducts->addTopLevelItems(rows);
    lbProducts->header()->setSortIndicator(-1, Qt::AscendingOrder);
    lbProducts->setSortingEnabled(true);
}

void wCustomer::ShowPaymentList()
{
    lbPayments->clear();
    const qint64 customer = currentCustomer();
    ZRDataSource* data = m_DataSource();
    if (customer <= 0 || !data)
        return;
    // A zero debit or credit shows as an empty cell rather than a formatted zero.
    const auto amount = [](double value) { return value == 0 ? QString() : NumberFormat::Money(value); };
    QList<QTreeWidgetItem*> rows;
    for (RecordSet rs = data->SQLSelect(CustomerQueries::PaymentList(customer)); rs && !rs.atEnd(); rs.moveNext()) {
        const QString received = rs.text(QStringLiteral("rcvd"));
        const double debit = rs.real(QStringLiteral("debit"));
        const double credit = rs.real(QStringLiteral("credit"));
        auto* row = new SortableRow(
            QStringList{rs.text(QStringLiteral("id")), shortDate(received), amount(debit), amount(credit)});
        // The date column sorts by the full received text, not by the shortened text that
        // shortDate shows.
        row->setKey(PayDate, received);
        row->setKey(PayDebit, debit);
        row->setKey(PayCredit, credit);
        row->setTextAlignment(PayDebit, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(PayCredit, Qt::AlignRight | Qt::AlignVCenter);
        rows << row;
    }
    lbPayments->setSortingEnabled(false);
    lbPayments->addTopLevelItems(rows);
    lbPayments->header()->setSortIndicator(-1, Qt::AscendingOrder);
    lbPayments->setSortingEnabled(true);
}
