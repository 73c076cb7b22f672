#include "invoices/wInvoicePrinting.h"

#include "app/App.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/InvoicePrintingQueries.h"
#include "invoices/InvoiceReportText.h"
#include "invoices/InvoiceSheets.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/Environment.h"
#include "reports/PrintedFormText.h"
#include "reports/ReportControls.h"
#include "reports/ReportWindow.h"
#include "reports/cStyleGridResizable.h"
#include "reports/ccReportPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

const QString wInvoicePrinting::kPrefixDeliveryDate =
    QStringLiteral("Deliveries will be available from - ");
const QString wInvoicePrinting::kYouOrdered = QStringLiteral(
    "You have ordered the above products and agree to pay for them upon delivery.");
const QString wInvoicePrinting::kCancelNotice = QStringLiteral(
    "Cancellation Notice: You may cancel this transaction at any time during the next ten days. "
    "Simply contact your Kovo Representative.");
const QString wInvoicePrinting::kPrefixPage = QStringLiteral("Page :- ");
const QString wInvoicePrinting::kPrefixCampaign = QStringLiteral("For campaign - ");
const QString wInvoicePrinting::kPrefixDeliveryNotes = QStringLiteral("Delivery Notes : ");
const QString wInvoicePrinting::kPrefixMessage = QStringLiteral("Message : ");
const QString wInvoicePrinting::kPreviousUndeliveredItems = InvoiceSheets::kPreviousUndeliveredItems;
const QString wInvoicePrinting::kSavePrintedError =
    QStringLiteral("There was an error saving the printed date");
const QColor wInvoicePrinting::kPrintedRowColour = QColor(176, 255, 205);

namespace {

const QStringList kHeaders = {
    QStringLiteral("invID"),   QStringLiteral("X"),       QStringLiteral("Campaign"),
    QStringLiteral("Name"),    QStringLiteral("Address"), QStringLiteral("Amt"),
    QStringLiteral("DelNotes"), QStringLiteral("Message"), QStringLiteral("printed"),
    QStringLiteral("deldue"),  QStringLiteral("cid"),     QStringLiteral("suburb"),
    QStringLiteral("phone1"),  QStringLiteral("phone2"),  QStringLiteral("email")};
const QString kWidths = QStringLiteral("0,20,90,,,80,0,0,0,0,0,0,0,0,0");
// The page column is as wide as on the order form, so its bold title fits.
const QString kDetailWidths = QStringLiteral("37,50,30,,100,50,50");
constexpr int kDetailSize = 14;

} // namespace

wInvoicePrinting::wInvoicePrinting(QWidget* parent)
    : wFormPrinting(QStringLiteral("wInvoicePrinting"), QStringLiteral("wInvoicePrinting"),
                    kHeaders, kWidths, kPrefixDeliveryNotes, kPrefixMessage, parent)
{
    setObjectName(QStringLiteral("wInvoicePrinting"));
    setWindowTitle(tr("Invoice Printing"));
    lbInvoiceList->SetColumnAlignment(Column(QStringLiteral("Amt")), StyleGridKind::kAlignRight);

    cbIncludePrevious = new QCheckBox(tr("Include Pre&vious Undelivered Items"), centralWidget());
    cbIncludePrevious->setObjectName(QStringLiteral("cbIncludePrevious"));
    cbIncludePrevious->setToolTip(tr("This allows any undelivered products ordered previously to "
                                     "also show on the invoice."));
    cPrintedRows = new QLabel(centralWidget());
    cPrintedRows->setObjectName(QStringLiteral("cPrintedRows"));
    cPrintedRows->setFixedSize(16, 16);
    cPrintedRows->setAutoFillBackground(true);
    QPalette swatch = cPrintedRows->palette();
    swatch.setColor(QPalette::Window, kPrintedRowColour);
    cPrintedRows->setPalette(swatch);
    cPrintedRows->setFrameShape(QFrame::Box);
    bSavePrinted = new QPushButton(tr("Rec&ord"), centralWidget());
    bSavePrinted->setObjectName(QStringLiteral("bSavePrinted"));

    connect(cbIncludePrevious, &QCheckBox::toggled, this, &wInvoicePrinting::UpdateInvoiceListTotals);
    connect(bSavePrinted, &QPushButton::clicked, this, &wInvoicePrinting::SavePrinted);

    buildLayout();
    buildPages();
    resize(620, 520);
}

void wInvoicePrinting::buildLayout()
{
    auto* layout = new QVBoxLayout(centralWidget());
    layout->addWidget(lbInvoiceList, 1);

    auto* ticks = new QHBoxLayout;
    ticks->addWidget(bSelectAll);
    ticks->addWidget(cbIncludePrevious);
    ticks->addStretch(1);
    ticks->addWidget(cPrintedRows);
    auto* printedLabel = new QLabel(tr("Already Printed"), centralWidget());
    ticks->addWidget(printedLabel);
    ticks->addSpacing(12);
    ticks->addWidget(stItemCount);
    layout->addLayout(ticks);

    auto* entries = new QHBoxLayout;
    auto* notesGroup = new QGroupBox(tr("Delivery Notes"), centralWidget());
    auto* notesLayout = new QVBoxLayout(notesGroup);
    notesLayout->addWidget(eDelNotesEntry);
    notesLayout->addWidget(bAddDelNotes, 0, Qt::AlignRight);
    auto* messageGroup = new QGroupBox(tr("Message"), centralWidget());
    auto* messageLayout = new QVBoxLayout(messageGroup);
    messageLayout->addWidget(eMessageEntry);
    messageLayout->addWidget(bSameMessage, 0, Qt::AlignRight);
    entries->addWidget(notesGroup);
    entries->addWidget(messageGroup);
    layout->addLayout(entries);
    eDelNotesEntry->setFixedHeight(60);
    eMessageEntry->setFixedHeight(60);

    auto* bottom = new QHBoxLayout;
    auto* recordLabel =
        new QLabel(tr("Record that the above ticked invoices have been printed."), centralWidget());
    recordLabel->setWordWrap(true);
    bottom->addWidget(recordLabel, 1);
    bottom->addWidget(bSavePrinted);
    bottom->addSpacing(24);
    bottom->addWidget(pwProgress);
    bottom->addWidget(bPrint);
    layout->addLayout(bottom);

    setTabOrder(lbInvoiceList, bSelectAll);
    setTabOrder(bSelectAll, cbIncludePrevious);
    setTabOrder(cbIncludePrevious, eDelNotesEntry);
    setTabOrder(eDelNotesEntry, bAddDelNotes);
    setTabOrder(bAddDelNotes, eMessageEntry);
    setTabOrder(eMessageEntry, bSameMessage);
    setTabOrder(bSameMessage, bSavePrinted);
    setTabOrder(bSavePrinted, bPrint);
}

void wInvoicePrinting::buildPages()
{
    const QString thanks = QStringLiteral(
        "Thank you for your order. This is your copy.\n"
        "If you have any concerns about this order then please contact me.");
    const Qt::Alignment right = Qt::AlignRight;

    // The first sheet of an invoice.
    ccReportPage* p1 = rpInvoicePage1 = AddPage(this, QStringLiteral("rpInvoicePage1"));
    AddStaticText(p1, QStringLiteral("stHeading"), QStringLiteral("K O V O"), {0, 2, 575, 45}, 32,
                  false, Qt::AlignHCenter);
    AddStaticText(p1, QStringLiteral("stThanks"), thanks, {0, 45, 575, 35}, 12, false,
                  Qt::AlignHCenter);
    AddStaticText(p1, QStringLiteral("stInvoiceFor"), QStringLiteral("Invoice for:"),
                  {12, 89, 167, 20}, 12, true);
    stDelivery = AddStaticText(p1, QStringLiteral("stDelivery"), QString(), {138, 86, 414, 23}, 14,
                               true, right);
    stAddress = AddStaticText(p1, QStringLiteral("stAddress"), QString(), {26, 114, 301, 89}, 11);
    eMessage = AddEditField(p1, QStringLiteral("eMessage"), {350, 115, 212, 87}, 12, true);
    lbInvoiceDetail = AddItemTable(p1, QStringLiteral("lbInvoiceDetail"), {12, 205, 550, 391},
                                   kDetailWidths, kDetailSize);
    eProcFee = AddEditField(p1, QStringLiteral("eProcFee"), {494, 595, 68, 22}, 12, true, right);
    AddStaticText(p1, QStringLiteral("stProcFee"), QStringLiteral("Order Processing Charge"),
                  {349, 600, 141, 20}, 11, false, right);
    eDelNotes = AddEditField(p1, QStringLiteral("eDelNotes"), {12, 604, 339, 41}, 9, true);
    eTotal = AddEditField(p1, QStringLiteral("eTotal"), {494, 616, 68, 22}, 12, true, right);
    AddStaticText(p1, QStringLiteral("stAmountDue"), QStringLiteral("Amount due on delivery"),
                  {349, 621, 141, 20}, 11, false, right);
    stCampaign = AddStaticText(p1, QStringLiteral("stCampaign"), QString(), {387, 648, 175, 20}, 11,
                               false, right);
    AddStyledField(p1, QStringLiteral("eLegalise"), {12, 650, 339, 56},
                   PrintedFormText::LegalNotice(kYouOrdered, kCancelNotice, font().family(), 9));
    AddStaticText(p1, QStringLiteral("stThankYou"), QStringLiteral("Thank you for your order."),
                  {350, 685, 212, 24}, 14, true, right);
    AddLogo(p1, {12, 711, 100, 100});
    eInvoiceNote = AddEditField(p1, QStringLiteral("eInvoiceNote"), {121, 711, 230, 100}, 11, false);
    stRepDetails = AddStaticText(p1, QStringLiteral("stRepDetails"), QString(), {359, 711, 203, 99},
                                 12, false, right);
    stInvoiceID = AddStaticText(p1, QStringLiteral("stInvoiceID"), QString(), {471, 803, 100, 15}, 9,
                                false, right);

    // Every continuation sheet.
    ccReportPage* p2 = rpInvoicePage2 = AddPage(this, QStringLiteral("rpInvoicePage2"));
    AddStaticText(p2, QStringLiteral("stHeading1"), QStringLiteral("K O V O"), {0, 2, 575, 45}, 32,
                  false, Qt::AlignHCenter);
    AddStaticText(p2, QStringLiteral("stThanks1"), thanks, {0, 45, 575, 35}, 12, false,
                  Qt::AlignHCenter);
    AddStaticText(p2, QStringLiteral("stInvoiceFor1"), QStringLiteral("Invoice for:"),
                  {12, 89, 167, 20}, 12, true);
    stPageNumber = AddStaticText(p2, QStringLiteral("stPageNumber"), QString(), {138, 86, 414, 23},
                                 14, true, right);
    stAddress1 = AddStaticText(p2, QStringLiteral("stAddress1"), QString(), {26, 114, 301, 89}, 11);
    lbInvoiceDetail1 = AddItemTable(p2, QStringLiteral("lbInvoiceDetail1"), {12, 205, 550, 578},
                                    kDetailWidths, kDetailSize);
    stInvoiceID1 = AddStaticText(p2, QStringLiteral("stInvoiceID1"), QString(), {469, 800, 100, 15},
                                 9, false, right);
}

// ------------------------------------------------------------ filling

bool wInvoicePrinting::UpdateList()
{
    if (!App::PrintReportSetup(this, m_PageSetup, false)) {
        close();
        return false;
    }
    FillRepDetails();
    ZRDataSource* data = App::DataSource();
    RecordSet records;
    if (data)
        records = data->SQLSelect(
            InvoicePrintingQueries::UnprintedInvoices(m_ServiceCharge, cbIncludePrevious->isChecked()));
    UpdateInvoiceList(records);
    return true;
}

bool wInvoicePrinting::UpdateList(qint64 invoiceId)
{
    if (!App::PrintReportSetup(this, m_PageSetup, false)) {
        close();
        return false;
    }
    return fillFromIds(QString::number(invoiceId));
}

bool wInvoicePrinting::UpdateList(const QList<qint64>& invoiceIds)
{
    QStringList ids;
    for (qint64 id : invoiceIds)
        ids.append(QString::number(id));
    return fillFromIds(ids.join(QLatin1Char(',')));
}

bool wInvoicePrinting::UpdateList(const StyleGrid* list, int column, bool onlyTicked)
{
    return fillFromIds(ReportWindow::TickedIds(list, column, onlyTicked));
}

bool wInvoicePrinting::fillFromIds(const QString& idList)
{
    if (IsBusy())
        return false;
    FillRepDetails();
    // Only whole ids reach the statement; anything else lists nothing.
    const QString sql = InvoicePrintingQueries::ListedInvoices(idList, m_ServiceCharge,
                                                               cbIncludePrevious->isChecked());
    ZRDataSource* data = App::DataSource();
    RecordSet records;
    if (data && !sql.isEmpty())
        records = data->SQLSelect(sql);
    UpdateInvoiceList(records);
    return true;
}

void wInvoicePrinting::UpdateInvoiceListTotals()
{
    UpdateList(lbInvoiceList, Column(QStringLiteral("X")), false);
}

void wInvoicePrinting::UpdateInvoiceList(RecordSet& records)
{
    BeginBusy();
    lbInvoiceList->SetLockDrawing(true);
    ClearList();
    for (; records && !records.atEnd(); records.moveNext()) {
        const QString printed = records.text(QStringLiteral("printed"));
        const int row = AddListRow(printed.isEmpty());
        const int grid = row + 1;
        const qint64 id = records.integer(QStringLiteral("id"));
        const double total = records.real(QStringLiteral("total"));
        lbInvoiceList->SetCellText(grid, Column(QStringLiteral("invID")), QString::number(id));
        lbInvoiceList->SetCellTag(grid, Column(QStringLiteral("invID")), id);
        SetRowText(row, QStringLiteral("Campaign"),
                   kovoCommonSQL::FormatCampaignID(int(records.integer(QStringLiteral("campaign"))), 0));
        SetRowText(row, QStringLiteral("Name"), records.text(QStringLiteral("name")));
        SetRowText(row, QStringLiteral("Address"),
                   records.text(QStringLiteral("address")).trimmed());
        SetRowText(row, QStringLiteral("Amt"), NumberFormat::Money(total));
        lbInvoiceList->SetCellTag(grid, Column(QStringLiteral("Amt")), total);
        SetRowText(row, QStringLiteral("DelNotes"),
                   kPrefixDeliveryNotes
                       + ZRDataSource::UnEscapeString(records.text(QStringLiteral("delnotes"))));
        SetRowText(row, QStringLiteral("Message"), kPrefixMessage);
        SetRowText(row, QStringLiteral("printed"), printed);
        SetRowText(row, QStringLiteral("deldue"),
                   PrintedFormText::AbbreviatedDate(records.text(QStringLiteral("delivery"))));
        SetRowText(row, QStringLiteral("cid"), records.text(QStringLiteral("cid")));
        SetRowText(row, QStringLiteral("suburb"), records.text(QStringLiteral("suburb")).simplified());
        for (const char* field : {"phone1", "phone2", "email"})
            SetRowText(row, QString::fromLatin1(field), records.text(QString::fromLatin1(field)));
        if (!printed.isEmpty())
            colourRow(row);
        if (row % 50 == 0)
            Progress();
    }
    lbInvoiceList->SetLockDrawing(false);
    EndBusy();
    ShowCount();
}

void wInvoicePrinting::colourRow(int row)
{
    for (int c = 1; c <= lbInvoiceList->ColumnCount(); ++c) {
        StyleGridCellStyle style = lbInvoiceList->CellStyle(row + 1, c);
        style.backColor = kPrintedRowColour;
        lbInvoiceList->SetCellStyle(row + 1, c, style);
    }
}

void wInvoicePrinting::FillRepDetails()
{
    stRepDetails->setText(PrintedFormText::RepDetails(PrintedFormText::RepContactFromOptions(*App::DataSource())));
    SetPlainText(eInvoiceNote, kovoOptions::InvoiceNote(*App::DataSource()));
    // The charge that the amounts include, shown as the money it is.
    m_ServiceCharge = kovoOptions::ServiceCharge(*App::DataSource());
    SetPlainText(eProcFee, InvoiceReportText::DollarAmount(m_ServiceCharge));
}

qint64 wInvoicePrinting::RowInvoiceId(int row) const
{
    return lbInvoiceList->CellTag(row + 1, Column(QStringLiteral("invID"))).toLongLong();
}

double wInvoicePrinting::RowAmount(int row) const
{
    return lbInvoiceList->CellTag(row + 1, Column(QStringLiteral("Amt"))).toDouble();
}

// ------------------------------------------------------------ recording

bool wInvoicePrinting::SavePrinted()
{
    if (IsBusy())
        return false;
    QStringList ids;
    QList<int> rows;
    for (int row = 0; row < RowCount(); ++row) {
        if (!RowTicked(row))
            continue;
        ids.append(QString::number(RowInvoiceId(row)));
        rows.append(row);
    }
    if (ids.isEmpty())
        return false;
    const QString now = kovoAccCommonSQL::SqlNow();
    const QString sql = InvoicePrintingQueries::RecordPrinted(ids.join(QLatin1Char(',')), now);
    ZRDataSource* data = App::DataSource();
    if (sql.isEmpty() || !data || !data->ExecuteInTransaction({sql})) {
        Environment::current().showMessage(this, kSavePrintedError);
        return false;
    }
    for (int row : rows) {
        SetRowText(row, QStringLiteral("printed"), now);
        colourRow(row);
    }
    return true;
}

// ------------------------------------------------------------ printing

RecordSet wInvoicePrinting::HasPreviousUndeliveredItems(qint64 invoiceId)
{
    ZRDataSource* data = App::DataSource();
    if (!data)
        return RecordSet();
    return data->SQLSelect(InvoicePrintingQueries::PreviousUndeliveredItems(invoiceId));
}

bool wInvoicePrinting::ShowInvoice(int row)
{
    if (row < 0 || row >= RowCount())
        return true;
    const qint64 invoiceId = RowInvoiceId(row);
    const QString address = PrintedFormText::AddressBlock(
        RowText(row, QStringLiteral("Name")), RowText(row, QStringLiteral("Address")),
        RowText(row, QStringLiteral("suburb")), RowText(row, QStringLiteral("phone1")),
        RowText(row, QStringLiteral("phone2")), RowText(row, QStringLiteral("email")));
    stAddress->setText(address);
    stAddress1->setText(address);
    stDelivery->setText(kPrefixDeliveryDate + RowText(row, QStringLiteral("deldue")));
    SetPlainText(eTotal, InvoiceReportText::DollarAmount(RowAmount(row)));
    SetPlainText(eDelNotes, RowText(row, QStringLiteral("DelNotes")));
    SetPlainText(eMessage, RowText(row, QStringLiteral("Message")));
    stCampaign->setText(kPrefixCampaign + RowText(row, QStringLiteral("Campaign")));
    const QString id =
        RowText(row, QStringLiteral("cid")) + QLatin1Char('-') + QString::number(invoiceId);
    stInvoiceID->setText(id);
    stInvoiceID1->setText(id);

    ZRDataSource* data = App::DataSource();
    if (!data)
        return false;
    RecordSet items = data->SQLSelect(InvoicePrintingQueries::InvoiceItems(invoiceId));
    if (!items)
        return false;
    RecordSet earlier;
    if (cbIncludePrevious->isChecked()) {
        earlier = HasPreviousUndeliveredItems(invoiceId);
        if (!earlier)
            return false;
    }
    return ListInvoiceDetails(items, earlier);
}

bool wInvoicePrinting::ListInvoiceDetails(RecordSet& items, RecordSet& earlier)
{
    const QVector<InvoiceSheets::Sheet> sheets =
        InvoiceSheets::Paginate(InvoiceSheets::ReadItems(items), InvoiceSheets::ReadItems(earlier));
    for (const InvoiceSheets::Sheet& sheet : sheets) {
        AddDetailTitleRow();
        ReportListBox* table = sheet.number == 1 ? lbInvoiceDetail : lbInvoiceDetail1;
        for (const QStringList& cells : sheet.rows)
            table->AddRow(cells);
        if (sheet.number == 1) {
            PrintPageOne();
        } else {
            stPageNumber->setText(kPrefixPage + QString::number(sheet.number));
            PrintPageTwo();
        }
    }
    return true;
}

void wInvoicePrinting::AddDetailTitleRow()
{
    for (ReportListBox* table : {lbInvoiceDetail, lbInvoiceDetail1}) {
        table->DeleteAllRows();
        table->AddRow(InvoiceSheets::TitleRow());
    }
}

void wInvoicePrinting::PrintPageOne()
{
    PrintSheet(rpInvoicePage1);
    ++m_PrintedPages;
}

void wInvoicePrinting::PrintPageTwo()
{
    PrintSheet(rpInvoicePage2);
}
