/*
 * Keeps a representative's letterbox rounds: the addresses of a chosen area, read into
 * AddressListModel, and for the chosen address a history of drops, collects and orders per
 * campaign, read into lbHistory. On first show the area menu, the campaign menu, the address list
 * and the status menu are filled in that order. After that, each choice or write reads the
 * affected lists again from m_Data. Choosing a row fills the fields and the history, and the
 * history ends in ActivateButtons, which enables the event buttons from MailDrops' stored state
 * for that address and the chosen campaign. Writes go through MailDrops, and a failure's message
 * is shown by reportFailure. The two context menus are built as lists of texts, and the chosen
 * text is mapped back to an action.
 */
#include "drops/wMailDropTracker.h"

#include "customers/wNewCustomer.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoTexts.h"
#include "drops/AddressListModel.h"
#include "drops/MailDrops.h"
#include "drops/wFilterAddressList.h"
#include "drops/wNewAreaNumber.h"
#include "invoices/wNewInvoice.h"
#include "platform/Environment.h"
#include "settings/DateText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

// Taken from MailDrops rather than spelled again, so the status AddInvoice puts into the row is
// the same text MailDrops holds.
const QString wMailDropTracker::kStatusCustomer = MailDrops::kStatusCustomer;
const QString wMailDropTracker::kStatusInterest = QStringLiteral("Interest");
const QString wMailDropTracker::kStatusNoInterest = QStringLiteral("No Interest");
const QString wMailDropTracker::kStatusNoJunk = QStringLiteral("No Junk Mail");
const QString wMailDropTracker::kAreaAll = QStringLiteral("All");
const QString wMailDropTracker::kAreaNew = QStringLiteral("New...");
const QString wMailDropTracker::kFilterNoStatus = wFilterAddressList::kFilterNoStatus;
// RunHistoryMenuItem matches the chosen action back to these texts, so the three must stay
// distinct.
const QString wMailDropTracker::kHistoryRemoveDrop = QStringLiteral("Remove Entry");
const QString wMailDropTracker::kHistoryRemoveCollect = QStringLiteral("Remove Collect");
const QString wMailDropTracker::kHistoryRemoveInvoice = QStringLiteral("Remove Invoice");

namespace {
// A stored SQL date in the user's short date format; other texts as stored.
QString shortDate(const QString& sqlDate)
{
    // An empty or unparsable text gives an invalid date and comes back unchanged, so an empty
    // collected cell stays empty, which HistoryMenuItems tests.
    const QDate date = QDate::fromString(sqlDate, Qt::ISODate);
    return date.isValid() ? DateText::Format(date) : sqlDate;
}

// A flat single-choice list with its id column hidden.
void setUpList(QTreeView* list, const QString& name)
{
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    // Needed for customContextMenuRequested, which the constructor connects to the two menu
    // builders.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->header()->setSectionsMovable(false);
    list->header()->ensurePolished();
    // Column 0 holds each row's id (AddressIdColumn, HistoryIdColumn): kept for the code, not
    // shown to the user.
    list->setColumnHidden(0, true);
}

QTreeWidget* makeList(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(headers.size());
    list->setHeaderLabels(headers);
    setUpList(list, name);
    return list;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {})
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps buttons from taking Return or Enter, which the window's shortcuts hand to AddAddress.
    button->setAutoDefault(false);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}
} // namespace

wMailDropTracker::wMailDropTracker(ZRDataSource& data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wMaildropTracker"), Bar::Full, parent), m_Data(data)
{
    setObjectName(QStringLiteral("wMailDropTracker"));
    setWindowTitle(QStringLiteral("Letterbox Drops"));

    auto* central = new QWidget(this);
    setCentralWidget(central);

    mArea = new QComboBox(central);
    mArea->setObjectName(QStringLiteral("mArea"));
    mArea->setMinimumContentsLength(6);
    mCampaign = new QComboBox(central);
    mCampaign->setObjectName(QStringLiteral("mCampaign"));

    lbMailDrops = new QTreeView(central);
    // Parented to the view, so the model is deleted with it.
    mAddressRows = new AddressListModel(lbMailDrops);
    lbMailDrops->setModel(mAddressRows);
    setUpList(lbMailDrops, QStringLiteral("lbMailDrops"));
    lbMailDrops->setColumnWidth(NumberColumn, 80);
    lbMailDrops->setColumnWidth(StreetColumn, 200);
    lbMailDrops->setSortingEnabled(true);
    // Starts sorted by house number ascending; DisplayAddressList sets the same indicator for each
    // new list.
    lbMailDrops->sortByColumn(NumberColumn, Qt::AscendingOrder);
    stHouseCount = new QLabel(central);
    stHouseCount->setObjectName(QStringLiteral("stHouseCount"));

    estNum = new QLineEdit(central);
    estNum->setObjectName(QStringLiteral("estNum"));
    // Wide enough for a text like "0000/000", plus 16 pixels for the frame and margins.
    estNum->setMaximumWidth(estNum->fontMetrics().horizontalAdvance(QStringLiteral("0000/000")) + 16);
    estName = new QLineEdit(central);
    estName->setObjectName(QStringLiteral("estName"));
    ComboBox1 = new QComboBox(central);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // The user can type a status that is not in the menu without it being added there;
    // ListStatusChoices rebuilds the menu from what is stored.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cbAutoDrop = new QCheckBox(QStringLiteral("Add &Brochure drop with address."), central);
    cbAutoDrop->setObjectName(QStringLiteral("cbAutoDrop"));
    bAddAddress = makeButton(central, QStringLiteral("bAddAddress"), QStringLiteral("+"), tr("Add this address"));
    bDelAddress = makeButton(central, QStringLiteral("bDelAddress"), QStringLiteral("-"), tr("Remove this address"));
    bUpdateAddress =
        makeButton(central, QStringLiteral("bUpdateAddress"), QStringLiteral("&U"), tr("Save the changed address"));

    lbHistory = makeList(central, QStringLiteral("lbHistory"),
                         {QStringLiteral("id"), QStringLiteral("camp"), QStringLiteral("dropped"),
                          QStringLiteral("collected"), QStringLiteral("Invoice")});
    lbHistory->setColumnWidth(CampColumn, 70);
    lbHistory->setColumnWidth(DroppedColumn, 80);
    lbHistory->setColumnWidth(CollectedColumn, 80);
    lbHistory->setColumnWidth(InvoiceColumn, 50);

    bAddDrop = makeButton(central, QStringLiteral("bAddDrop"), QStringLiteral("+"), tr("Brochure dropped"));
    bAddDropNext = makeButton(central, QStringLiteral("bAddDropNext"), QStringLiteral("+->"),
                              tr("Brochure dropped, then the next address"));
    bAddCollect = makeButton(central, QStringLiteral("bAddCollect"), QStringLiteral("+"), tr("Brochure collected"));
    bAddCollectNext = makeButton(central, QStringLiteral("bAddCollectNext"), QStringLiteral("+->"),
                                 tr("Brochure collected, then the next address"));
    bAddInvoice = makeButton(central, QStringLiteral("bAddInvoice"), QStringLiteral("+"),
                             tr("An order came with the brochure"));
    bNext = makeButton(central, QStringLiteral("bNext"), QStringLiteral("->"), tr("The next address"));
    bFilter = makeButton(central, QStringLiteral("bFilter"), QStringLiteral("F&ilter"));
    bStats = makeButton(central, QStringLiteral("bStats"), QStringLiteral("&Stats"));
    bPrint = makeButton(central, QStringLiteral("bPrint"), QStringLiteral("&Worksheet"));
    bClose = makeButton(central, QStringLiteral("bClose"), QStringLiteral("&Close"));

    // Left: the areas and their addresses with the address fields.
    auto* choices = new QHBoxLayout;
    auto* areaLabel = new QLabel(tr("&Area"), central);
    areaLabel->setBuddy(mArea);
    auto* campaignLabel = new QLabel(tr("Ca&mpaign"), central);
    campaignLabel->setBuddy(mCampaign);
    choices->addWidget(areaLabel);
    choices->addWidget(mArea);
    choices->addSpacing(12);
    choices->addWidget(campaignLabel);
    choices->addWidget(mCampaign);
    choices->addStretch();
    choices->addWidget(stHouseCount);

    auto* fields = new QGridLayout;
    auto* numLabel = new QLabel(tr("Num"), central);
    numLabel->setBuddy(estNum);
    auto* streetLabel = new QLabel(tr("Street"), central);
    streetLabel->setBuddy(estName);
    auto* statusLabel = new QLabel(tr("Status"), central);
    statusLabel->setBuddy(ComboBox1);
    fields->addWidget(numLabel, 0, 0);
    fields->addWidget(streetLabel, 0, 1);
    fields->addWidget(statusLabel, 0, 2);
    fields->addWidget(estNum, 1, 0);
    fields->addWidget(estName, 1, 1);
    fields->addWidget(ComboBox1, 1, 2);
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(2, 1);
    auto* addressButtons = new QHBoxLayout;
    addressButtons->addWidget(cbAutoDrop);
    addressButtons->addStretch();
    addressButtons->addWidget(bAddAddress);
    addressButtons->addWidget(bDelAddress);
    addressButtons->addWidget(bUpdateAddress);

    auto* addresses = new QWidget(central);
    auto* left = new QVBoxLayout(addresses);
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(choices);
    left->addWidget(lbMailDrops, 1);
    left->addLayout(fields);
    left->addLayout(addressButtons);

    // Right: the chosen address's history and its events.
    auto* history = new QGroupBox(tr("History"), central);
    auto* events = new QGridLayout;
    const auto eventRow = [&](int row, const QString& caption, QPushButton* add, QPushButton* addNext) {
        events->addWidget(new QLabel(caption, history), row, 0);
        events->addWidget(add, row, 1);
        if (addNext)
            events->addWidget(addNext, row, 2);
    };
    eventRow(0, tr("Dropped"), bAddDrop, bAddDropNext);
    eventRow(1, tr("Collected"), bAddCollect, bAddCollectNext);
    // Orders have no "then next" variant, so the third column of that row stays empty.
    eventRow(2, tr("Ordered"), bAddInvoice, nullptr);
    events->addWidget(new QLabel(tr("Next address"), history), 3, 0);
    events->addWidget(bNext, 3, 2);
    events->setColumnStretch(0, 1);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addWidget(lbHistory, 1);
    historyLayout->addLayout(events);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->addWidget(addresses);
    splitter->addWidget(history);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bFilter);
    buttons->addStretch();
    buttons->addWidget(bStats);
    buttons->addWidget(bPrint);
    buttons->addWidget(bClose);

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    setTabOrder(mArea, mCampaign);
    setTabOrder(mCampaign, lbMailDrops);
    setTabOrder(lbMailDrops, estNum);
    setTabOrder(estNum, estName);
    setTabOrder(estName, ComboBox1);
    resize(840, 520);

    // The user's choice of area (filling the menu chooses nothing).
    connect(mArea, &QComboBox::activated, this, &wMailDropTracker::areaChosen);
    // The event buttons depend on the stored state in the chosen campaign, so a campaign change
    // must re-check them.
    connect(mCampaign, &QComboBox::currentIndexChanged, this, &wMailDropTracker::ActivateButtons);
    // setModel above replaced the view's selection model, so this connection has to come after it
    // to reach the one in use.
    connect(lbMailDrops->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &wMailDropTracker::addressSelected);
    connect(lbMailDrops, &QWidget::customContextMenuRequested, this, &wMailDropTracker::showAddressMenu);
    connect(lbHistory, &QWidget::customContextMenuRequested, this, &wMailDropTracker::showHistoryMenu);
    connect(bAddAddress, &QPushButton::clicked, this, &wMailDropTracker::AddAddress);
    connect(bUpdateAddress, &QPushButton::clicked, this, &wMailDropTracker::updateAddress);
    connect(bDelAddress, &QPushButton::clicked, this, &wMailDropTracker::deleteAddress);
    // The buttons act in the campaign chosen in mCampaign; the address menu passes a campaign
    // parsed from its own item instead.
    connect(bAddDrop, &QPushButton::clicked, this, [this] { AddDrop(SelectedCampaign()); });
    connect(bAddDropNext, &QPushButton::clicked, this, [this] {
        // SelectNextAddress runs even when the add was skipped or failed, so the round moves on in
        // either case.
        AddDrop(SelectedCampaign());
        SelectNextAddress();
    });
    connect(bAddCollect, &QPushButton::clicked, this, [this] { AddCollect(SelectedCampaign()); });
    connect(bAddCollectNext, &QPushButton::clicked, this, [this] {
        AddCollect(SelectedCampaign());
        SelectNextAddress();
    });
    connect(bAddInvoice, &QPushButton::clicked, this, [this] { AddInvoice(SelectedCampaign()); });
    connect(bNext, &QPushButton::clicked, this, &wMailDropTracker::SelectNextAddress);
    connect(bFilter, &QPushButton::clicked, this, &wMailDropTracker::FilterAddressList);
    connect(bStats, &QPushButton::clicked, this, &wMailDropTracker::statsRequested);
    connect(bPrint, &QPushButton::clicked, this, &wMailDropTracker::worksheetRequested);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);

    // Return or Enter anywhere in the window adds the typed address.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &wMailDropTracker::AddAddress);
    }
    // Before the first show nothing is listed: SelectedArea is empty and there is no address, so
    // bAddAddress, bDelAddress and bUpdateAddress start disabled.
    ActivateButtons();
}

void wMailDropTracker::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    // Fills the lists on the first show only; showing the window again keeps the user's choices.
    if (m_Opened)
        return;
    m_Opened = true;
    // Areas and campaigns come first, because UpdateAddressList reads mArea and its chain through
    // UpdateHistory to ActivateButtons reads mCampaign.
    ListAreas();
    SetCampaignMenu();
    UpdateAddressList();
    ListStatusChoices();
    // Leaves the status field empty once the menu is filled, so a new address is not given a
    // status from the menu unasked.
    ComboBox1->setCurrentText(QString());
}

// --- Lists

void wMailDropTracker::ListAreas()
{
    QStringList areas;
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select distinct area from maildrops where area is not null order by area"));
    if (!m_Data.Error() && rs) {
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            areas << rs.text(0);
    }
    // Refilling the menu emits no index signals.
    const QSignalBlocker quiet(mArea);
    mArea->clear();
    mArea->addItems(areas);
    // The separator counts as an item, so with n areas it sits at n, "All" at n+1 and "New..." at
    // n+2, and count is n+3; newArea relies on this layout.
    mArea->insertSeparator(mArea->count());
    mArea->addItem(kAreaAll);
    mArea->addItem(kAreaNew);
    // Two areas give a count of 5, so "All" at index 3 is chosen; no areas give a count of 3, so
    // "New..." at index 2 is chosen. Choosing it here opens no dialog, because only activated
    // reaches areaChosen.
    mArea->setCurrentIndex(areas.isEmpty() ? mArea->count() - 1 : mArea->count() - 2);
}

void wMailDropTracker::SetCampaignMenu()
{
    const QSignalBlocker quiet(mCampaign);
    mCampaign->clear();
    const int current = kovoCommonSQL::GetCampaignIDCurrent(m_Data);
    // Offsets -2 to 1 give four entries, so index 2 below is offset 0, the current campaign. Each
    // entry's text is the formatted id and its data the raw id.
    for (int offset = -2; offset <= 1; ++offset) {
        const int campaign = offset == 0 ? current : kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, current, offset);
        mCampaign->addItem(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
    }
    mCampaign->setCurrentIndex(2);
}

QString wMailDropTracker::SelectedArea() const
{
    const QString area = mArea->currentText();
    if (mArea->currentIndex() < 0 || area == kAreaAll || area == kAreaNew)
        return QString();
    return area;
}

bool wMailDropTracker::AllAreasChosen() const
{
    return mArea->currentIndex() >= 0 && mArea->currentText() == kAreaAll;
}

int wMailDropTracker::SelectedCampaign() const
{
    // With no entry chosen the data is invalid and gives 0, which the event methods treat as no
    // campaign.
    return mCampaign->currentData().toInt();
}

int wMailDropTracker::SelectedRow() const
{
    const QModelIndex current = lbMailDrops->currentIndex();
    // The current row counts only while it is also selected: after AddAddress clears the
    // selection, the current index stays but this gives -1.
    return current.isValid() && lbMailDrops->selectionModel()->isRowSelected(current.row(), QModelIndex())
               ? current.row()
               : -1;
}

qint64 wMailDropTracker::SelectedAddress() const
{
    const int row = SelectedRow();
    return row >= 0 ? mAddressRows->address(row).id : 0;
}

void wMailDropTracker::UpdateAddressList()
{
    const QString area = SelectedArea();
    // With "All" the empty area is passed on to AddressListSql. "New..." or no choice gives an
    // empty list without a query.
    if (AllAreasChosen() || !area.isEmpty()) {
        RecordSet rs = m_Data.SQLSelect(MailDrops::AddressListSql(area));
        DisplayAddressList(rs);
    } else {
        RecordSet none;
        DisplayAddressList(none); // no real area chosen: nothing to list
    }
}

void wMailDropTracker::DisplayAddressList(RecordSet& rs)
{
    {
        // A new list starts sorted by street and number again.
        const QSignalBlocker quiet(lbMailDrops->header());
        lbMailDrops->header()->setSortIndicator(NumberColumn, Qt::AscendingOrder);
    }
    mAddressRows->setAddresses(MailDrops::Addresses(rs), NumberColumn, Qt::AscendingOrder);
    // totalCount is shown rather than rowCount, because rows may be fetched in parts (see
    // SelectNextAddress).
    stHouseCount->setText(QString::number(mAddressRows->totalCount()));
    // Called directly so the fields and history follow the new list even when no selection signal
    // comes with the new rows.
    addressSelected();
}

void wMailDropTracker::ListStatusChoices()
{
    QStringList statuses = MailDrops::FixedStatuses();
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select distinct status from maildrops where status is not null"));
    if (!m_Data.Error() && rs) {
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
            // Stored line breaks read back as line breaks.
            const QString status = ZRDataSource::UnEscapeString(rs.text(0));
            // Duplicates are dropped regardless of case: a stored "no interest" is left out when
            // "No Interest" is already listed. Empty statuses are skipped.
            if (!status.isEmpty() && !statuses.contains(status, Qt::CaseInsensitive))
                statuses << status;
        }
    }
    QStringList shown;
    for (int i = 0; i < ComboBox1->count(); ++i)
        shown << ComboBox1->itemText(i);
    // The comparison is of the whole list in order; an unchanged menu is not rebuilt, so the edit
    // text and cursor stay as they are.
    if (shown == statuses)
        return; // the menu stands as it is, and so does what is typed
    // clear and addItems change the edit text of an editable combo, so the typed text is saved and
    // put back.
    const QString typed = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(statuses);
    ComboBox1->setCurrentText(typed);
}

void wMailDropTracker::addressSelected()
{
    const int row = SelectedRow();
    // With no row chosen a default Address blanks the three fields.
    const MailDrops::Address address = row >= 0 ? mAddressRows->address(row) : MailDrops::Address();
    estNum->setText(address.number);
    estName->setText(address.street);
    ComboBox1->setCurrentText(address.status);
    UpdateHistory();
}

void wMailDropTracker::UpdateHistory()
{
    // Cleared first, so with no address or a failed read the history shows nothing.
    lbHistory->clear();
    const qint64 address = SelectedAddress();
    if (address > 0) {
        RecordSet rs = m_Data.SQLSelect(
            QStringLiteral("select id,campaign,dropdate,colldate,withorder from maildrophistory where mdid=%1"
                           " order by dropdate desc,campaign desc")
                .arg(address));
        if (!m_Data.Error() && rs) {
            for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
                // The item joins lbHistory, which owns it. Its texts follow HistoryColumn order,
                // and the order cell stays raw so an empty one means no order.
                new QTreeWidgetItem(lbHistory, {rs.text(0),
                                                kovoCommonSQL::FormatCampaignID(static_cast<int>(rs.integer(1)), 0),
                                                shortDate(rs.text(2)), shortDate(rs.text(3)), rs.text(4)});
            }
        }
    }
    ActivateButtons();
}

void wMailDropTracker::ActivateButtons()
{
    bAddAddress->setEnabled(!SelectedArea().isEmpty());
    cbAutoDrop->setEnabled(true);
    const qint64 address = SelectedAddress();
    bDelAddress->setEnabled(address > 0);
    bUpdateAddress->setEnabled(address > 0);
    MailDrops::EventButtons events;
    // The stored state is read again on each call, that is on every selection, history refresh or
    // campaign change.
    if (address > 0 && SelectedCampaign() > 0)
        events = MailDrops::ButtonsFor(MailDrops::ReadState(m_Data, address, SelectedCampaign()));
    bAddDrop->setEnabled(events.drop);
    bAddDropNext->setEnabled(events.drop);
    bAddCollect->setEnabled(events.collect);
    bAddCollectNext->setEnabled(events.collect);
    bAddInvoice->setEnabled(events.order);
}

void wMailDropTracker::SelectNextAddress()
{
    const QModelIndex current = lbMailDrops->currentIndex();
    // With no current row the first row is chosen; otherwise the one after it.
    const int next = current.isValid() ? current.row() + 1 : 0;
    // On the last loaded row the model is asked for more. Example: with 50 rows loaded and row 49
    // current, next is 50, so more are fetched, and the move happens only if rowCount then exceeds
    // 50.
    if (next >= mAddressRows->rowCount() && mAddressRows->canFetchMore(QModelIndex()))
        mAddressRows->fetchMore(QModelIndex());
    if (next >= mAddressRows->rowCount())
        return;
    const QModelIndex row = mAddressRows->index(next, NumberColumn);
    // With single selection this also selects the row, which fires addressSelected and fills the
    // fields and history.
    lbMailDrops->setCurrentIndex(row);
    lbMailDrops->scrollTo(row);
}

// --- Areas

void wMailDropTracker::areaChosen(int index)
{
    // "New..." is an action, not an area: it opens the dialog, and newArea then chooses a real
    // entry.
    if (mArea->itemText(index) == kAreaNew) {
        newArea();
        return;
    }
    UpdateAddressList();
    ActivateButtons();
}

void wMailDropTracker::newArea()
{
    wNewAreaNumber dialog(this);
    Environment::current().runModal(&dialog);
    const QString number = dialog.mHasCancelled ? QString() : dialog.AreaNumber();
    const int areaCount = mArea->count() - 3; // the areas before "-", "All", "New..."
    const QSignalBlocker quiet(mArea);
    if (!number.isEmpty()) {
        const int existing = mArea->findText(number);
        // Only a match among the areas counts. A number equal to "All" or "New..." matches a
        // trailing entry and is inserted as a new area instead.
        if (existing >= 0 && existing < areaCount) {
            mArea->setCurrentIndex(existing);
        } else {
            // The new area lives in the menu until an address is added to it.
            mArea->insertItem(areaCount, number);
            // Example: areas A and B give a count of 5 and areaCount 2, so "C" goes in at index 2,
            // before the separator, and is chosen.
            mArea->setCurrentIndex(areaCount);
        }
    } else {
        // Back to the last area; with none there is no area to choose.
        mArea->setCurrentIndex(areaCount > 0 ? areaCount - 1 : -1);
    }
    // A freshly inserted area has no addresses, so the list comes up empty, ready for the first
    // AddAddress.
    UpdateAddressList();
    ActivateButtons();
}

// --- Addresses

void wMailDropTracker::AddAddress()
{
    const QString area = SelectedArea();
    MailDrops::Address address;
    address.number = estNum->text().trimmed();
    address.street = estName->text().trimmed();
    address.status = ComboBox1->currentText().trimmed();
    // Return or Enter anywhere lands here, so a press without a real area, a number and a street
    // does nothing.
    if (area.isEmpty() || address.number.isEmpty() || address.street.isEmpty())
        return;
    QString message;
    // With cbAutoDrop ticked, MailDrops also records a drop in the campaign chosen in mCampaign.
    if (!MailDrops::AddAddress(m_Data, address, area, cbAutoDrop->isChecked(), SelectedCampaign(), &message)) {
        reportFailure(message); // the fields keep what was typed
        return;
    }
    // The next house of the same street needs only its number.
    estNum->clear();
    ComboBox1->setCurrentText(QString());
    // With the selection cleared, the reload's addressSelected finds no row and blanks the fields,
    // so the street has to be put back afterwards.
    lbMailDrops->clearSelection();
    UpdateAddressList();
    // The new address may bring a status the menu lacks.
    ListStatusChoices();
    estName->setText(address.street);
    estNum->setFocus();
}

void wMailDropTracker::updateAddress()
{
    const int row = SelectedRow();
    MailDrops::Address address;
    address.id = SelectedAddress();
    address.number = estNum->text().trimmed();
    address.street = estName->text().trimmed();
    address.status = ComboBox1->currentText().trimmed();
    if (row < 0 || address.id <= 0 || address.number.isEmpty() || address.street.isEmpty())
        return;
    // A status is cleared only when the field was emptied on a row that had one. For example, a
    // stored "Interest" with an empty field gives true, while an empty field on a row without a
    // status gives false.
    const bool clearStatus = address.status.isEmpty() && !mAddressRows->address(row).status.isEmpty();
    QString message;
    if (!MailDrops::UpdateAddress(m_Data, address, clearStatus, &message)) {
        reportFailure(message);
        return;
    }
    // The row is updated in place, without a reload, so the list keeps its position and selection.
    mAddressRows->setAddress(row, address);
    ListStatusChoices();
    estNum->setFocus();
}

void wMailDropTracker::deleteAddress()
{
    const qint64 address = SelectedAddress();
    if (address <= 0)
        return;
    QString message;
    if (!MailDrops::DeleteAddress(m_Data, address, &message)) {
        reportFailure(message);
        return;
    }
    estNum->setFocus();
    // The deleted row's list is read again, so the selection goes and addressSelected blanks the
    // fields.
    UpdateAddressList();
    ListStatusChoices(); // the address may have been the last of its status
}

// --- Events

void wMailDropTracker::AddDrop(int campaign)
{
    const qint64 address = SelectedAddress();
    if (address <= 0 || campaign <= 0)
        return;
    QString message;
    if (!MailDrops::AddDrop(m_Data, address, campaign, &message))
        reportFailure(message);
    // The history is read again even after a failure; this also re-enables the buttons from the
    // stored state.
    UpdateHistory();
}

void wMailDropTracker::AddCollect(int campaign)
{
    const qint64 address = SelectedAddress();
    if (address <= 0 || campaign <= 0)
        return;
    QString message;
    if (!MailDrops::AddCollect(m_Data, address, campaign, &message))
        reportFailure(message);
    UpdateHistory();
}

void wMailDropTracker::AddInvoice(int campaign)
{
    const qint64 address = SelectedAddress();
    if (address <= 0 || campaign <= 0)
        return;
    QString message;
    // A refusal without a message shows nothing; only failures that come with a message are
    // reported.
    if (MailDrops::AddOrder(m_Data, address, campaign, &message)) {
        if (const int row = SelectedRow(); row >= 0) {
            MailDrops::Address ordered = mAddressRows->address(row);
            ordered.status = kStatusCustomer;
            // The row's status is set in place to match the status the order gives, without
            // reading the list again.
            mAddressRows->setAddress(row, ordered);
        }
        ComboBox1->setCurrentText(kStatusCustomer);
        // The customer form runs before UpdateHistory below, so the history refreshes only once
        // the form is closed.
        NewCustomerWithInvoice();
    } else if (!message.isEmpty()) {
        reportFailure(message);
    }
    UpdateHistory();
}

void wMailDropTracker::NewCustomerWithInvoice()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const MailDrops::Address address = mAddressRows->address(row);
    wNewCustomer form(m_Data, this);
    // The form starts blank for a new customer, with the ordering house's number and street filled
    // in.
    form.SetForNew();
    form.eStNum->setText(address.number);
    form.eStName->setText(address.street);
    form.bSaveAgain->setEnabled(false);
    form.Run();
    // Only a saved customer, by the id the form stored: a form closed
    // unsaved yields none.
    const qint64 customer = form.mHasCancelled ? 0 : form.LastInsertedID();
    if (customer <= 0)
        return;
    auto* editor = new wNewInvoice(m_Data);
    // The editor has no parent and is deleted when its window closes.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->mCustID = static_cast<qint32>(customer);
    editor->UpdateCustomerDetails();
    editor->show(); // modeless: the round goes on in the tracker
    editor->raise();
    editor->activateWindow();
}

// --- Filter

void wMailDropTracker::FilterAddressList()
{
    QStringList statuses;
    // The dialog offers the same statuses the status menu holds, in the same order.
    for (int i = 0; i < ComboBox1->count(); ++i)
        statuses << ComboBox1->itemText(i);
    wFilterAddressList dialog(statuses, this);
    Environment::current().runModal(&dialog);
    if (dialog.mHasCancelled)
        return;
    const QString sql = MailDrops::FilterSql(SelectedArea(), dialog.TickedStatuses(), dialog.NoStatusTicked());
    RecordSet rs;
    // An empty SQL, or neither a real area nor "All", leaves rs default. The filtered list lasts
    // until the next UpdateAddressList, such as an area change, add or delete.
    if (!sql.isEmpty() && (AllAreasChosen() || !SelectedArea().isEmpty()))
        rs = m_Data.SQLSelect(sql);
    DisplayAddressList(rs); // nothing ticked: an empty list
}

// --- Menus

QStringList wMailDropTracker::AddressMenuItems() const
{
    const qint64 address = SelectedAddress();
    // With no address, the menu has a single entry, which showAddressMenu disables.
    if (address <= 0)
        return {kovoTexts::kNoActionAvailable};
    const int current = kovoCommonSQL::GetCampaignIDCurrent(m_Data);
    // The menu is built from the address's latest history and the current, previous and next
    // campaigns. Its texts are later read back by ParseMenuItem, so AddressMenu and ParseMenuItem
    // must agree on them.
    return MailDrops::AddressMenu(MailDrops::LatestHistory(m_Data, address), current,
                                  kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, current, -1),
                                  kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, current, 1));
}

void wMailDropTracker::RunAddressMenuItem(const QString& item)
{
    const MailDrops::MenuChoice choice = MailDrops::ParseMenuItem(item);
    switch (choice.action) {
    // Each action runs in the campaign parsed from the item, not the one chosen in mCampaign.
    case MailDrops::Action::Drop:
        AddDrop(choice.campaign);
        break;
    case MailDrops::Action::Collect:
        AddCollect(choice.campaign);
        break;
    case MailDrops::Action::Order:
        AddInvoice(choice.campaign);
        break;
    case MailDrops::Action::None:
        break;
    }
}

QStringList wMailDropTracker::HistoryMenuItems() const
{
    const QTreeWidgetItem* row = lbHistory->currentItem();
    // Without a selected history row there is no menu at all (see showHistoryMenu).
    if (!row || !row->isSelected())
        return {};
    QStringList items{kHistoryRemoveDrop};
    // Removing the whole entry is always offered; a collect or order can be removed only when its
    // cell shows one.
    if (!row->text(CollectedColumn).isEmpty())
        items << kHistoryRemoveCollect;
    if (!row->text(InvoiceColumn).isEmpty())
        items << kHistoryRemoveInvoice;
    return items;
}

void wMailDropTracker::RunHistoryMenuItem(const QString& item)
{
    const QTreeWidgetItem* row = lbHistory->currentItem();
    if (!row)
        return;
    // The id comes from the hidden column 0. An unknown item text changes nothing, but the history
    // is still read again.
    const qint64 id = row->text(HistoryIdColumn).toLongLong();
    if (item == kHistoryRemoveDrop)
        MailDrops::ChangeHistory(m_Data, id, MailDrops::HistoryChange::RemoveEntry);
    else if (item == kHistoryRemoveCollect)
        MailDrops::ChangeHistory(m_Data, id, MailDrops::HistoryChange::RemoveCollect);
    else if (item == kHistoryRemoveInvoice)
        MailDrops::ChangeHistory(m_Data, id, MailDrops::HistoryChange::RemoveOrder);
    // A failed change was rolled back; the list shows what is stored.
    UpdateHistory();
}

void wMailDropTracker::showAddressMenu(const QPoint& position)
{
    QMenu menu(this);
    for (const QString& text : AddressMenuItems()) {
        // A "-" item from AddressMenu becomes a separator.
        if (text == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setEnabled(text != kovoTexts::kNoActionAvailable);
    }
    // The signal gives the position in viewport coordinates, so it is mapped from the viewport to
    // place the menu under the cursor.
    if (QAction* chosen = menu.exec(lbMailDrops->viewport()->mapToGlobal(position)))
        RunAddressMenuItem(chosen->text());
}

void wMailDropTracker::showHistoryMenu(const QPoint& position)
{
    const QStringList items = HistoryMenuItems();
    if (items.isEmpty())
        return;
    QMenu menu(this);
    for (const QString& text : items)
        menu.addAction(text);
    if (QAction* chosen = menu.exec(lbHistory->viewport()->mapToGlobal(position)))
        RunHistoryMenuItem(chosen->text());
}

void wMailDropTracker::reportFailure(const QString& message)
{
    // Failure messages are shown through Environment, in the same way as the modal dialogs are
    // run.
    Environment::current().showMessage(this, message);
}
