/*
 * Builds the invoice editor's controls as children of the dialog, keeps each in the struct's
 * pointers and arranges them top to bottom: a heading grid (campaign, order, delivery calendar
 * button, customer and phones with the change button, delivery notes), the item grid, a row of
 * line buttons with the delivered notice, a totals grid, and Cancel and Save at the bottom right.
 * No signals are connected here, so the controls do nothing until the editor wires them after this
 * call.
 */
#include "invoices/InvoiceEditorForm.h"

#include "invoices/InvoiceCustomer.h"
#include "invoices/InvoiceItemsGrid.h"
#include "settings/cShowCalandarButton.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

void InvoiceEditorForm::setupForm(QDialog* dialog)
{
    mCampaign = new QComboBox(dialog);
    mCampaign->setObjectName(QStringLiteral("mCampaign"));
    mOrder = new QComboBox(dialog);
    mOrder->setObjectName(QStringLiteral("mOrder"));
    bSelectCustomer = new QPushButton(QStringLiteral("Chan&ge"), dialog);
    bSelectCustomer->setObjectName(QStringLiteral("bSelectCustomer"));
    stCustomer = new QLabel(InvoiceCustomer::kNamePlaceholder, dialog);
    stCustomer->setObjectName(QStringLiteral("stCustomer"));
    stPhones = new QLabel(InvoiceCustomer::kPhonePlaceholder, dialog);
    stPhones->setObjectName(QStringLiteral("stPhones"));
    // Both labels are top-aligned and at least three text lines tall from the start, so the
    // heading keeps its height whether a placeholder or a longer customer text is shown.
    for (QLabel* label : {stCustomer, stPhones}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMinimumHeight(label->fontMetrics().lineSpacing() * 3);
    }
    eNotes = new QPlainTextEdit(dialog);
    eNotes->setObjectName(QStringLiteral("eNotes"));
    // Tab moves focus on rather than typing a tab character, and the box is capped at four text
    // lines so the item grid keeps most of the height.
    eNotes->setTabChangesFocus(true);
    eNotes->setMaximumHeight(eNotes->fontMetrics().lineSpacing() * 4);
    bShowCalendar = new cShowCalandarButton(dialog);
    bShowCalendar->setObjectName(QStringLiteral("bShowCalendar"));

    // false keeps the tick column hidden in the editor.
    lbItems = new InvoiceItemsGrid(false, dialog);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    // One whole line is selected at a time, which is the item the delete button acts on.
    lbItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbItems->setSelectionMode(QAbstractItemView::SingleSelection);

    bAddProduct = new QPushButton(QStringLiteral("&Add Product"), dialog);
    bAddProduct->setObjectName(QStringLiteral("bAddProduct"));
    bDeleteItem = new QPushButton(QStringLiteral("-"), dialog);
    bDeleteItem->setObjectName(QStringLiteral("bDeleteItem"));
    bDeleteItem->setToolTip(QStringLiteral("Delete the currently selected item."));
    stTotal = new QLabel(dialog);
    stTotal->setObjectName(QStringLiteral("stTotal"));
    stServiceCharge = new QLabel(dialog);
    stServiceCharge->setObjectName(QStringLiteral("stServiceCharge"));
    stItemCount = new QLabel(dialog);
    stItemCount->setObjectName(QStringLiteral("stItemCount"));
    stItemCount->setToolTip(QStringLiteral("The number of items on the invoice."));
    for (QLabel* amount : {stTotal, stServiceCharge})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden until the editor shows it.
    stDelivered = new QLabel(QStringLiteral("Invoice has been delivered"), dialog);
    stDelivered->setObjectName(QStringLiteral("stDelivered"));
    QFont bold = stDelivered->font();
    bold.setBold(true);
    stDelivered->setFont(bold);
    stDelivered->setVisible(false);
    bSave = new QPushButton(QStringLiteral("&Save"), dialog);
    bSave->setObjectName(QStringLiteral("bSave"));
    bCancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // With auto-default off, Return pressed in the dialog does not click one of these buttons,
    // leaving Return to the item grid's move from cell to cell.
    for (QPushButton* button : {bSelectCustomer, bAddProduct, bDeleteItem, bSave, bCancel})
        button->setAutoDefault(false);

    auto* campaignCaption = new QLabel(QStringLiteral("Campaign"), dialog);
    campaignCaption->setBuddy(mCampaign);
    auto* orderCaption = new QLabel(QStringLiteral("Order"), dialog);
    orderCaption->setBuddy(mOrder);
    auto* deliveryCaption = new QLabel(QStringLiteral("Delivery"), dialog);
    auto* notesCaption = new QLabel(QStringLiteral("Delivery Notes"), dialog);
    notesCaption->setBuddy(eNotes);
    auto* customerCaption = new QLabel(QStringLiteral("Customer"), dialog);

    // Row 0 holds campaign, order and the delivery caption, with the calendar button spanning rows
    // 0 and 1 in column 5; the notes span columns 1 to 5 in row 3. Column 4 takes the spare width,
    // so the calendar button stays at the right edge.
    auto* heading = new QGridLayout;
    heading->addWidget(campaignCaption, 0, 0);
    heading->addWidget(mCampaign, 0, 1);
    heading->addWidget(orderCaption, 0, 2);
    heading->addWidget(mOrder, 0, 3);
    heading->addWidget(deliveryCaption, 0, 4, Qt::AlignRight);
    heading->addWidget(bShowCalendar, 0, 5, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    heading->addWidget(customerCaption, 1, 0, Qt::AlignTop);
    heading->addWidget(stCustomer, 1, 1, 1, 2);
    heading->addWidget(stPhones, 1, 3, 1, 2);
    heading->addWidget(bSelectCustomer, 2, 1, Qt::AlignLeft);
    heading->addWidget(notesCaption, 3, 0, Qt::AlignTop);
    heading->addWidget(eNotes, 3, 1, 1, 5);
    heading->setColumnStretch(4, 1);

    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(bAddProduct);
    lineButtons->addWidget(bDeleteItem);
    lineButtons->addSpacing(12);
    // A fixed legend of the brochure abbreviations shown in the lines' brochure column.
    lineButtons->addWidget(new QLabel(QStringLiteral("KC-Kovo Catalogue WB-Wellbeing CL-Clearance"), dialog));
    lineButtons->addStretch(1);
    lineButtons->addWidget(stDelivered);

    // The stretch in column 2 pushes the charge and total to the right; column 4 is at least 90
    // pixels wide so the amounts line up beneath each other.
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Items"), dialog), 0, 0);
    totals->addWidget(stItemCount, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Processing Charge"), dialog), 0, 3);
    totals->addWidget(stServiceCharge, 0, 4);
    totals->addWidget(new QLabel(QStringLiteral("Total"), dialog), 1, 3);
    totals->addWidget(stTotal, 1, 4);
    totals->setColumnStretch(2, 1);
    totals->setColumnMinimumWidth(4, 90);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bSave);

    // Only the item grid has a stretch factor, so it alone grows when the dialog gets taller.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(heading);
    layout->addWidget(lbItems, 1);
    layout->addLayout(lineButtons);
    layout->addLayout(totals);
    layout->addLayout(buttons);
}
