/*
 * Builds and drives a window that prints one personalised order form per listed customer. The
 * constructor creates the filter and campaign pop-ups and the two calendars, lays out the window
 * and builds the printed page. UpdateList rebuilds the customer rows from a query chosen by the
 * filter; on its first call it also fills the campaign pop-up, the representative's details and
 * the dates. ShowInvoice, an override of the printing base, copies one row and the chosen dates
 * onto the page and prints it. m_Updating is shared by the two pop-up handlers, which ignore
 * changes made while it is set.
 */
#include "customers/wCustomerOrderForms.h"

#include "customers/OrderForms.h"
#include "data/CommonOptions.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceSheets.h"
#include "platform/Environment.h"
#include "reports/PrintedFormText.h"
#include "reports/ReportControls.h"
#include "reports/cStyleGridResizable.h"
#include "reports/ccReportPage.h"
#include "settings/cShowCalandarButton.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The pickup prefix is followed directly by the abbreviated date; the delivery prefix gets a line
// break before its date (see ShowInvoice).
const QString wCustomerOrderForms::kPrefixPickup = QStringLiteral("This order will be collected on - ");
const QString wCustomerOrderForms::kPrefixDeliveryDate =
    QStringLiteral("Deliveries will be available from -");
// These two sentences are combined into the printed legal notice in buildPage.
const QString wCustomerOrderForms::kYouOrdered = QStringLiteral(
    "By submitting this order you agree to pay for the above products upon delivery.");
const QString wCustomerOrderForms::kCancelNotice = QStringLiteral(
    "Cancellation Notice: You may cancel this transaction at any time during the next ten days. "
    "Simply contact your Kovo Representative.");
const QString wCustomerOrderForms::kPrefixCampaign = QStringLiteral("For campaign - ");
// Both prefixes are given to the base constructor and also start each row's DelNotes and Message
// cells in UpdateInvoiceList, so a new row's message holds the prefix alone.
const QString wCustomerOrderForms::kPrefixDeliveryNotes = QStringLiteral("Delivery Notes : ");
const QString wCustomerOrderForms::kPrefixMessage = QStringLiteral("Message : ");
// UpdateList compares the filter's current text with these entries; any other text counts as
// Active.
const QString wCustomerOrderForms::kMenuFilterActive = QStringLiteral("Active");
const QString wCustomerOrderForms::kMenuFilterOrdered = QStringLiteral("Ordered");
const QString wCustomerOrderForms::kMenuFilterNotOrdered = QStringLiteral("Not Ordered");
// Shown by ReadyToPrint when either calendar lacks a valid date.
const QString wCustomerOrderForms::kMissingDates = QStringLiteral(
    "Please choose both a pickup date and a delivery date before printing the order forms.");

namespace {

// The list's column names; SetRowText and RowText address cells by these exact names, so renaming
// one needs the same change at every use.
const QStringList kHeaders = {
    QStringLiteral("invID"),  QStringLiteral("X"),        QStringLiteral("Campaign"),
    QStringLiteral("Name"),   QStringLiteral("Address"),  QStringLiteral("DelNotes"),
    QStringLiteral("Message"), QStringLiteral("printed"), QStringLiteral("deldue"),
    QStringLiteral("cid"),    QStringLiteral("suburb"),   QStringLiteral("phone1"),
    QStringLiteral("phone2"), QStringLiteral("email")};
// Widths in header order, 14 entries to match kHeaders; every column except X, Name and Address
// gets 0.
const QString kWidths = QStringLiteral("0,20,0,,,0,0,0,0,0,0,0,0,0");

// The font is taken by value, so only the returned copy gets the new size; the widget changes only
// when it is given that copy.
QFont pointSized(QFont font, int size)
{
    font.setPointSize(size);
    return font;
}

} // namespace

wCustomerOrderForms::wCustomerOrderForms(ZRDataSource& data, QWidget* parent)
    : wFormPrinting(QStringLiteral("wOrderFormPrinting"), QStringLiteral("wOrderFormPrinting"),
                    kHeaders, kWidths, kPrefixDeliveryNotes, kPrefixMessage, parent),
      m_Data(data)
{
    setObjectName(QStringLiteral("wCustomerOrderForms"));
    setWindowTitle(tr("Order Forms"));

    mFilter = new QComboBox(centralWidget());
    mFilter->setObjectName(QStringLiteral("mFilter"));
    mCampaign = new QComboBox(centralWidget());
    mCampaign->setObjectName(QStringLiteral("mCampaign"));
    cPickupDate = new cShowCalandarButton(centralWidget());
    cPickupDate->setObjectName(QStringLiteral("cPickupDate"));
    cPickupDate->setToolTip(tr("This id the date you will collect orders."));
    cDeliveryDate = new cShowCalandarButton(centralWidget());
    cDeliveryDate->setObjectName(QStringLiteral("cDeliveryDate"));
    cDeliveryDate->setToolTip(tr("This is the expected delivery date."));
    // These sizes, 12 and 9 points, match the printed eMessage and eDelNotes fields in buildPage.
    eMessageEntry->setFont(pointSized(eMessageEntry->font(), 12));
    eDelNotesEntry->setFont(pointSized(eDelNotesEntry->font(), 9));

    // Filling the filter does not build the list; PrintOrderForms does.
    m_Updating = true;
    mFilter->addItems({kMenuFilterActive, kMenuFilterOrdered, kMenuFilterNotOrdered});
    mFilter->setCurrentIndex(0);
    m_Updating = false;

    // The filter change runs a full requery through UpdateList. The campaign change only refreshes
    // the two dates and leaves the list as it is. Both handlers do nothing while m_Updating is
    // set, as it is in fillCampaignMenu.
    connect(mFilter, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_Updating)
            UpdateList();
    });
    connect(mCampaign, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_Updating)
            FillDates();
    });

    buildLayout();
    buildPage();
    // A mouse press on any of these widgets passes through eventFilter, which folds the calendars.
    // For the list the viewport is used, because clicks on its rows arrive there.
    for (QWidget* w : QList<QWidget*>{centralWidget(), lbInvoiceList->viewport(), eMessageEntry,
                                      eDelNotesEntry, bSelectAll, bSameMessage, bAddDelNotes, bPrint,
                                      mCampaign, mFilter})
        w->installEventFilter(this);
    resize(536, 534);
    setMinimumSize(485, 465);
}

void wCustomerOrderForms::buildLayout()
{
    auto* layout = new QVBoxLayout(centralWidget());
    // The list gets stretch 1 and the other rows get none, so extra window height goes to the
    // list.
    layout->addWidget(lbInvoiceList, 1);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(bSelectAll);
    auto* filterLabel = new QLabel(tr("Fi&lter"), centralWidget());
    filterLabel->setBuddy(mFilter);
    filterRow->addSpacing(12);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(mFilter);
    filterRow->addStretch(1);
    filterRow->addWidget(stItemCount);
    layout->addLayout(filterRow);

    auto* middle = new QHBoxLayout;
    auto* messageGroup = new QGroupBox(tr("Message"), centralWidget());
    auto* messageLayout = new QVBoxLayout(messageGroup);
    messageLayout->addWidget(eMessageEntry);
    messageLayout->addWidget(bSameMessage, 0, Qt::AlignRight);
    middle->addWidget(messageGroup, 1);
    auto* dates = new QGridLayout;
    auto* campaignLabel = new QLabel(tr("&Campaign"), centralWidget());
    campaignLabel->setBuddy(mCampaign);
    auto* pickupLabel = new QLabel(tr("Pickup"), centralWidget());
    auto* deliveryLabel = new QLabel(tr("Delivery"), centralWidget());
    dates->addWidget(campaignLabel, 0, 0);
    dates->addWidget(mCampaign, 0, 1);
    dates->addWidget(pickupLabel, 1, 0);
    dates->addWidget(cPickupDate, 1, 1);
    dates->addWidget(deliveryLabel, 2, 0);
    dates->addWidget(cDeliveryDate, 2, 1);
    dates->setRowStretch(3, 1);
    middle->addLayout(dates, 1);
    layout->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    auto* notesGroup = new QGroupBox(tr("Delivery Notes"), centralWidget());
    auto* notesLayout = new QVBoxLayout(notesGroup);
    notesLayout->addWidget(eDelNotesEntry);
    notesLayout->addWidget(bAddDelNotes, 0, Qt::AlignRight);
    // Fixed heights keep the entry fields near the size of their printed counterparts.
    eDelNotesEntry->setFixedHeight(45);
    eMessageEntry->setFixedHeight(87);
    bottom->addWidget(notesGroup, 2);
    auto* printColumn = new QVBoxLayout;
    printColumn->addStretch(1);
    auto* printRow = new QHBoxLayout;
    printRow->addStretch(1);
    printRow->addWidget(pwProgress);
    printRow->addWidget(bPrint);
    printColumn->addLayout(printRow);
    bottom->addLayout(printColumn, 1);
    layout->addLayout(bottom);

    // The tab order follows the layout from top to bottom: list, filter row, message, dates,
    // notes, print.
    setTabOrder(lbInvoiceList, bSelectAll);
    setTabOrder(bSelectAll, mFilter);
    setTabOrder(mFilter, eMessageEntry);
    setTabOrder(eMessageEntry, bSameMessage);
    setTabOrder(bSameMessage, mCampaign);
    setTabOrder(mCampaign, cPickupDate);
    setTabOrder(cPickupDate, cDeliveryDate);
    setTabOrder(cDeliveryDate, eDelNotesEntry);
    setTabOrder(eDelNotesEntry, bAddDelNotes);
    setTabOrder(bAddDelNotes, bPrint);
}

void wCustomerOrderForms::buildPage()
{
    const Qt::Alignment right = Qt::AlignRight;
    // Rectangles are {x, y, width, height} on the page. The fields kept as members are refilled
    // for each sheet; the rest are fixed text.
    ccReportPage* p = rpOrderFormPage1 = AddPage(this, QStringLiteral("rpOrderFormPage1"));
    AddStaticText(p, QStringLiteral("stHeading"), QStringLiteral("K O V O"), {0, 2, 575, 45}, 32,
                  false, Qt::AlignHCenter);
    AddStaticText(p, QStringLiteral("stIntroduction"),
                  QStringLiteral("I hope you enjoy browsing through our latest brochure.\n"
                                 "If you would like to place an order please complete this form or "
                                 "phone me with the details."),
                  {0, 45, 575, 35}, 12, false, Qt::AlignHCenter);
    stPickup = AddStaticText(p, QStringLiteral("stPickup"), QString(), {148, 82, 414, 22}, 14, true,
                             right);
    AddStaticText(p, QStringLiteral("stOrderFor"), QStringLiteral("Order for:"), {12, 89, 167, 20},
                  12, true);
    AddStaticText(p, QStringLiteral("stLeaveOutside"),
                  QStringLiteral("If you won't be home, please leave outside for me to collect."),
                  {214, 99, 348, 17}, 10, false, right);
    stAddress = AddStaticText(p, QStringLiteral("stAddress"), QString(), {26, 114, 301, 89}, 11);
    eMessage = AddEditField(p, QStringLiteral("eMessage"), {350, 115, 212, 87}, 12, true);
    // The table gets only the title row, so each sheet prints a ruled but empty item grid for the
    // customer to fill in.
    ReportListBox* table = AddItemTable(p, QStringLiteral("lbInvoiceDetail"), {12, 205, 550, 392},
                                        QStringLiteral("37,50,30,,100,50,50"), 14);
    table->GridLinesHorizontal = 3;
    table->GridLinesVertical = 3;
    table->AddRow(InvoiceSheets::TitleRow());
    // eProcFee is filled once in FillRepDetails. eTotal is set per sheet in ShowInvoice.
    eProcFee = AddEditField(p, QStringLiteral("eProcFee"), {494, 596, 68, 22}, 12, true, right);
    AddStaticText(p, QStringLiteral("stProcFee"), QStringLiteral("Order Processing Charge"),
                  {349, 601, 141, 20}, 11, false, right);
    eDelNotes = AddEditField(p, QStringLiteral("eDelNotes"), {12, 604, 339, 41}, 9, true);
    eTotal = AddEditField(p, QStringLiteral("eTotal"), {494, 617, 68, 22}, 12, true, right);
    AddStaticText(p, QStringLiteral("stAmountDue"), QStringLiteral("Amount due on delivery"),
                  {349, 622, 141, 20}, 11, false, right);
    stCampaign = AddStaticText(p, QStringLiteral("stCampaign"), QString(), {371, 642, 191, 17}, 11,
                               false, right);
    // The legal notice uses the window's font family at 9 points.
    AddStyledField(p, QStringLiteral("eLegalise"), {12, 650, 339, 56},
                   PrintedFormText::LegalNotice(kYouOrdered, kCancelNotice, font().family(), 9));
    stDelivery = AddStaticText(p, QStringLiteral("stDelivery"), QString(), {350, 662, 212, 34}, 11,
                               true, right);
    AddStaticText(p, QStringLiteral("stThankYou"), QStringLiteral("Thank you for your order."),
                  {350, 689, 212, 24}, 14, true, right);
    stRepDetails = AddStaticText(p, QStringLiteral("stRepDetails"), QString(), {350, 709, 212, 101},
                                 12, false, right);
    AddLogo(p, {12, 711, 100, 100});
    eInvoiceNote = AddEditField(p, QStringLiteral("eInvoiceNote"), {120, 711, 230, 100}, 11, false);
    // The placeholder text is replaced by the row's cid in ShowInvoice before each sheet prints.
    stInvoiceID = AddStaticText(p, QStringLiteral("stInvoiceID"), QStringLiteral("117-324"),
                                {472, 804, 100, 15}, 9, false, right);
}

// ------------------------------------------------------------ filling

bool wCustomerOrderForms::UpdateList()
{
    // While a busy phase is running the call does nothing and returns false.
    if (IsBusy())
        return false;
    if (!PrintPageSetup(false)) {
        close();
        return false;
    }
    // This runs on the first call only. The campaign pop-up must be filled before FillRepDetails,
    // because that calls FillDates, which reads the pop-up's current text.
    if (!m_Prepared) {
        m_Prepared = true;
        fillCampaignMenu();
        FillRepDetails();
    }
    OrderForms::Filter filter = OrderForms::Filter::Active;
    if (mFilter->currentText() == kMenuFilterOrdered)
        filter = OrderForms::Filter::Ordered;
    else if (mFilter->currentText() == kMenuFilterNotOrdered)
        filter = OrderForms::Filter::NotOrdered;
    RecordSet records;
    // For Ordered and NotOrdered the query compares against the campaign one before the chosen
    // one. Active needs no campaign and passes 0 instead of looking one up.
    const int campaign = kovoCommonSQL::UnFormatCampaignID(mCampaign->currentText());
    const int previous =
        filter == OrderForms::Filter::Active ? 0 : kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, campaign, -1);
    records = m_Data.SQLSelect(OrderForms::CustomerList(filter, previous));
    UpdateInvoiceList(records);
    return true;
}

// The old rows are cleared and the new ones added while drawing is locked and the window is marked
// busy. The count is shown only after both are released.
void wCustomerOrderForms::UpdateInvoiceList(RecordSet& records)
{
    BeginBusy();
    lbInvoiceList->SetLockDrawing(true);
    ClearList();
    // A null record set adds no rows, which leaves an empty list.
    for (; records && !records.atEnd(); records.moveNext()) {
        const int row = AddListRow(true);
        SetRowText(row, QStringLiteral("Name"), records.text(QStringLiteral("name")));
        // The address is trimmed and the suburb simplified (inner runs of spaces become one), so
        // the printed address block carries no stray blanks.
        SetRowText(row, QStringLiteral("Address"), records.text(QStringLiteral("address")).trimmed());
        SetRowText(row, QStringLiteral("DelNotes"),
                   kPrefixDeliveryNotes
                       + ZRDataSource::UnEscapeString(records.text(QStringLiteral("delnotes"))));
        SetRowText(row, QStringLiteral("Message"), kPrefixMessage);
        SetRowText(row, QStringLiteral("cid"), records.text(QStringLiteral("cid")));
        SetRowText(row, QStringLiteral("suburb"), records.text(QStringLiteral("suburb")).simplified());
        for (const char* field : {"phone1", "phone2", "email"})
            SetRowText(row, QString::fromLatin1(field), records.text(QString::fromLatin1(field)));
        // Progress is called each time the returned row number is a multiple of 50, which keeps
        // the updates sparse on long lists.
        if (row % 50 == 0)
            Progress();
    }
    lbInvoiceList->SetLockDrawing(false);
    EndBusy();
    ShowCount();
}

void wCustomerOrderForms::fillCampaignMenu()
{
    // clear() and addItem also emit currentIndexChanged; m_Updating keeps those signals from
    // running FillDates for every entry.
    m_Updating = true;
    mCampaign->clear();
    const int current = kovoCommonSQL::GetCampaignIDCurrent(m_Data);
    // Only the current campaign and the one after it are offered. Each has one entry per order
    // number, and an entry already present is skipped.
    for (int campaign : {current, kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, current, 1)}) {
        RecordSet orders = kovoCommonSQL::GetCampaignOrderNumberList(m_Data, campaign, true);
        for (; orders && !orders.atEnd(); orders.moveNext()) {
            const QString entry =
                kovoCommonSQL::FormatCampaignID(campaign, int(orders.integer(0)));
            if (mCampaign->findText(entry) < 0)
                mCampaign->addItem(entry);
        }
    }
    // The first entry is selected, or none (-1) when neither campaign has order numbers.
    mCampaign->setCurrentIndex(mCampaign->count() > 0 ? 0 : -1);
    m_Updating = false;
}

// Fills the page's fixed representative data: contact block, invoice note and service charge shown
// with a dollar sign. It then sets the dates for the current campaign.
void wCustomerOrderForms::FillRepDetails()
{
    stRepDetails->setText(PrintedFormText::RepDetails(PrintedFormText::RepContactFromOptions(m_Data)));
    SetPlainText(eInvoiceNote, kovoOptions::InvoiceNote(m_Data));
    SetPlainText(eProcFee, CommonOptions::DollarSign() + NumberFormat::Money(kovoOptions::ServiceCharge(m_Data)));
    FillDates();
}

void wCustomerOrderForms::FillDates()
{
    // The campaign id and the order number are both taken from the pop-up's formatted entry. With
    // no entry the campaign parses to 0 and no query is run.
    const QString text = mCampaign->currentText();
    const int campaign = kovoCommonSQL::UnFormatCampaignID(text);
    const int order = funcs::LeftNumbers(text, 3);
    QDate orderDate;
    QDate delivery;
    if (campaign > 0) {
        RecordSet dates = m_Data.SQLSelect(OrderForms::CampaignDates(campaign, order));
        if (dates && !dates.atEnd()) {
            // Only the first ten characters, the yyyy-MM-dd part, are parsed, so any time part
            // after them is ignored. An unparsable value gives an invalid QDate.
            orderDate = QDate::fromString(dates.text(0).left(10), Qt::ISODate);
            delivery = QDate::fromString(dates.text(1).left(10), Qt::ISODate);
        }
    }
    // A date the calendar lacks leaves its field empty; printing then asks for it.
    cPickupDate->SetDate(OrderForms::PickupDate(orderDate));
    cDeliveryDate->SetDate(OrderForms::DeliveryDate(delivery));
}

// ------------------------------------------------------------ printing

bool wCustomerOrderForms::ReadyToPrint()
{
    // Printing starts only when both calendars hold valid dates; otherwise the user is told which
    // choice is needed.
    if (cPickupDate->SelectedDate().isValid() && cDeliveryDate->SelectedDate().isValid())
        return true;
    Environment::current().showMessage(this, kMissingDates);
    return false;
}

bool wCustomerOrderForms::ShowInvoice(int row)
{
    // A row outside the list prints nothing but still returns true.
    if (row < 0 || row >= RowCount())
        return true;
    // The address block is built from the row's hidden columns, not from the database again, so it
    // shows what the list was filled with.
    stAddress->setText(PrintedFormText::AddressBlock(
        RowText(row, QStringLiteral("Name")), RowText(row, QStringLiteral("Address")),
        RowText(row, QStringLiteral("suburb")), RowText(row, QStringLiteral("phone1")),
        RowText(row, QStringLiteral("phone2")), RowText(row, QStringLiteral("email"))));
    stPickup->setText(kPrefixPickup + PrintedFormText::AbbreviatedDate(cPickupDate->SelectedDate()));
    stDelivery->setText(kPrefixDeliveryDate + QLatin1Char('\n')
                        + PrintedFormText::AbbreviatedDate(cDeliveryDate->SelectedDate()));
    // A single space leaves the printed total empty on every sheet.
    SetPlainText(eTotal, QStringLiteral(" "));
    // The notes and message cells still carry their prefixes, so the printed fields show them too.
    SetPlainText(eDelNotes, RowText(row, QStringLiteral("DelNotes")));
    SetPlainText(eMessage, RowText(row, QStringLiteral("Message")));
    // The campaign line comes from the pop-up's current entry, the same one used for the dates.
    stCampaign->setText(kPrefixCampaign + OrderForms::CampaignText(mCampaign->currentText()));
    stInvoiceID->setText(RowText(row, QStringLiteral("cid")));
    PrintPageOne();
    return true;
}

void wCustomerOrderForms::PrintPageOne()
{
    // Each sheet printed adds one to the page count.
    PrintSheet(rpOrderFormPage1);
    ++m_PrintedPages;
}

// ------------------------------------------------------------ calendars

void wCustomerOrderForms::hideCalendars()
{
    cPickupDate->HideCalendar();
    cDeliveryDate->HideCalendar();
}

bool wCustomerOrderForms::eventFilter(QObject* watched, QEvent* event)
{
    // A click elsewhere folds both calendars away and still acts as usual.
    if (event->type() == QEvent::MouseButtonPress)
        hideCalendars();
    return wFormPrinting::eventFilter(watched, event);
}
