/*
 * Lets the user pick one campaign from those found in the invoices and tick orders of it, in a
 * modal dialog. The constructor builds the widgets and calls BuildCampaignMenu, which fills the
 * combo box and then calls BuildOrderList, so the order list follows the shown campaign. m_Ticking
 * is raised around every tick change made by code, so rowTicked, connected to itemChanged, acts
 * only on the user's own ticks; in one-order mode it clears the other rows. Every path that
 * changes ticks ends in enableOK, and accept and reject record in mHasCanceled how the dialog was
 * left.
 */
#include "campaigns/wSelectCampaign.h"

#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column 0 holds only the check box; column 1 holds the order number as text, which SelectOrder
// reads back with toInt.
enum Column { ColumnTick, ColumnOrder };
}

wSelectCampaign::wSelectCampaign(ZRDataSource& data, bool onlyOneOrder, QWidget* parent)
    : QDialog(parent), mOnlyOneOrder(onlyOneOrder), m_Data(data)
{
    setObjectName(QStringLiteral("wSelectCampaign"));
    setWindowTitle(QStringLiteral("Choose Campaign"));
    setModal(true);

    mCampaign = new QComboBox(this);
    mCampaign->setObjectName(QStringLiteral("mCampaign"));

    lbOrderNumbers = new QTreeWidget(this);
    lbOrderNumbers->setObjectName(QStringLiteral("lbOrderNumbers"));
    lbOrderNumbers->setColumnCount(2);
    lbOrderNumbers->setHeaderLabels({QString(), QStringLiteral("Order")});
    lbOrderNumbers->setRootIsDecorated(false);
    lbOrderNumbers->setSelectionMode(QAbstractItemView::SingleSelection);
    lbOrderNumbers->header()->setSectionResizeMode(ColumnTick, QHeaderView::ResizeToContents);
    lbOrderNumbers->setMinimumHeight(100);

    bOK = new QPushButton(QStringLiteral("&OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("For Campaign"), mCampaign);
    form->addRow(QStringLiteral("For Order"), lbOrderNumbers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Changing the campaign rebuilds the order list; BuildCampaignMenu blocks this signal while it
    // refills the menu, so the list is built once.
    connect(mCampaign, &QComboBox::currentIndexChanged, this, &wSelectCampaign::BuildOrderList);
    // itemChanged fires for every tick change, including those made by code; rowTicked filters
    // those out through m_Ticking.
    connect(lbOrderNumbers, &QTreeWidget::itemChanged, this, &wSelectCampaign::rowTicked);
    // A double-click toggles the tick; the itemChanged that follows goes through rowTicked like a
    // click on the box.
    connect(lbOrderNumbers, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        row->setCheckState(ColumnTick, row->checkState(ColumnTick) == Qt::Checked ? Qt::Unchecked
                                                                                   : Qt::Checked);
    });
    connect(bOK, &QPushButton::clicked, this, &wSelectCampaign::accept);
    connect(bCancel, &QPushButton::clicked, this, &wSelectCampaign::reject);

    BuildCampaignMenu();
}

void wSelectCampaign::BuildCampaignMenu()
{
    // Blocked so that clear and addItem do not rebuild the order list once per entry; the single
    // rebuild comes after unblock.
    QSignalBlocker blocker(mCampaign);
    mCampaign->clear();
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select distinct(i.campaign) from invoices i order by i.campaign desc"));
    // The query gives campaigns newest first, so index 0 is the latest; each is formatted with
    // order 0.
    for (; rs && !rs.atEnd(); rs.moveNext())
        mCampaign->addItem(kovoCommonSQL::FormatCampaignID(static_cast<int>(rs.integer(0)), 0));
    // With no invoices yet, the menu still offers the current campaign, so CampaignID never parses
    // an empty text.
    if (mCampaign->count() == 0)
        mCampaign->addItem(kovoCommonSQL::FormatCampaignID(kovoCommonSQL::GetCampaignIDCurrent(m_Data), 0));
    mCampaign->setCurrentIndex(0);
    blocker.unblock();
    BuildOrderList();
}

void wSelectCampaign::BuildOrderList()
{
    // Raised while rows are created and ticked, so that rowTicked ignores the itemChanged signals
    // this causes.
    m_Ticking = true;
    lbOrderNumbers->clear();
    RecordSet rs = kovoCommonSQL::GetCampaignOrderNumberList(m_Data, CampaignID(), false);
    QList<QTreeWidgetItem*> rows;
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        auto* row = new QTreeWidgetItem;
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setText(ColumnOrder, QString::number(rs.integer(0)));
        // In multi-order mode every row starts ticked; in one-order mode none does, and only the
        // last row returned is ticked below. Example: orders 1, 2, 3 with onlyOneOrder leave just
        // 3 ticked.
        row->setCheckState(ColumnTick, mOnlyOneOrder ? Qt::Unchecked : Qt::Checked);
        rows << row;
    }
    if (!rows.isEmpty())
        rows.last()->setCheckState(ColumnTick, Qt::Checked);
    lbOrderNumbers->addTopLevelItems(rows);
    m_Ticking = false;
    enableOK();
}

void wSelectCampaign::rowTicked(QTreeWidgetItem* row, int column)
{
    // Ignores ticks set by code and changes to other columns, such as the order text.
    if (m_Ticking || column != ColumnTick)
        return;
    // Unticking needs nothing more. Ticking in one-order mode unticks every other row, with
    // m_Ticking raised so those changes do not come back here.
    if (mOnlyOneOrder && row->checkState(ColumnTick) == Qt::Checked) {
        m_Ticking = true;
        for (int i = 0; i < lbOrderNumbers->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = lbOrderNumbers->topLevelItem(i);
            if (other != row)
                other->setCheckState(ColumnTick, Qt::Unchecked);
        }
        m_Ticking = false;
    }
    enableOK();
}

// A campaign whose orders are listed needs at least one of them ticked; a
// report for no order at all would be empty.
void wSelectCampaign::enableOK()
{
    // Example: with orders 1 and 2 listed and none ticked, OrderNumberList is empty and OK is
    // disabled; a campaign with no rows keeps OK enabled.
    bOK->setEnabled(lbOrderNumbers->topLevelItemCount() == 0 || !OrderNumberList().isEmpty());
}

QString wSelectCampaign::CampaignText() const
{
    return mCampaign->currentText();
}

int wSelectCampaign::CampaignID() const
{
    // Parses the displayed text back into the numeric identifier, the inverse of the
    // FormatCampaignID used to fill the menu.
    return kovoCommonSQL::UnFormatCampaignID(CampaignText());
}

QString wSelectCampaign::OrderNumberList() const
{
    QStringList ticked;
    for (int i = 0; i < lbOrderNumbers->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lbOrderNumbers->topLevelItem(i);
        if (row->checkState(ColumnTick) == Qt::Checked)
            ticked << row->text(ColumnOrder);
    }
    // Joined in row order; for example, ticks on 1 and 3 give "1,3".
    return ticked.join(QLatin1Char(','));
}

void wSelectCampaign::SelectOrder(int orderNumber)
{
    m_Ticking = true;
    for (int i = 0; i < lbOrderNumbers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lbOrderNumbers->topLevelItem(i);
        // Rows are compared on their text read as a number, and 0 matches every row. A number that
        // is not listed unticks every row, so enableOK then disables OK.
        const bool tick = orderNumber == 0 || row->text(ColumnOrder).toInt() == orderNumber;
        row->setCheckState(ColumnTick, tick ? Qt::Checked : Qt::Unchecked);
    }
    m_Ticking = false;
    enableOK();
}

void wSelectCampaign::accept()
{
    // Set before the base accept, so the value is final when the modal run returns.
    mHasCanceled = false;
    QDialog::accept();
}

void wSelectCampaign::reject()
{
    mHasCanceled = true;
    QDialog::reject();
}
