/*
 * Runs the Invoice Printing window on top of wFormPrinting. The UpdateList overloads gather
 * invoices (the unprinted ones, one id, an id list or another grid's rows), and UpdateInvoiceList
 * writes one list row per record, with the invoice id and total kept as cell tags. The user ticks
 * rows and types notes and messages. ShowInvoice reads each copy again by id, puts the typed texts
 * in it, and ListInvoiceDetails draws its sheets. SavePrinted stamps the ticked invoices with one
 * time and colours their rows, and EmailInvoices passes the ticked ids to InvoiceMail.
 */
#include "invoices/wInvoicePrinting.h"

#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "invoices/InvoiceCopyDrawing.h"
#include "invoices/InvoiceMail.h"
#include "invoices/InvoicePrintingQueries.h"
#include "invoices/InvoiceSheets.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/BusyCursor.h"
#include "platform/Environment.h"
#include "reports/ReportPageSetup.h"
#include "reports/ReportWindow.h"
#include "reports/cStyleGridResizable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

const QString wInvoicePrinting::kPrefixDeliveryDate = InvoiceCopy::kPrefixDeliveryDate;
const QString wInvoicePrinting::kYouOrdered = InvoiceCopy::kYouOrdered;
const QString wInvoicePrinting::kCancelNotice = InvoiceCopy::kCancelNotice;
const QString wInvoicePrinting::kPrefixPage = InvoiceCopy::kPrefixPage;
const QString wInvoicePrinting::kPrefixCampaign = InvoiceCopy::kPrefixCampaign;
const QString wInvoicePrinting::kPrefixDeliveryNotes = InvoiceCopy::kPrefixDeliveryNotes;
const QString wInvoicePrinting::kPrefixMessage = InvoiceCopy::kPrefixMessage;
const QString wInvoicePrinting::kPreviousUndeliveredItems = InvoiceSheets::kPreviousUndeliveredItems;
const QString wInvoicePrinting::kSavePrintedError =
    QStringLiteral("There was an error saving the printed date");
// The printed rows and the Already Printed swatch share this colour.
const QColor wInvoicePrinting::kPrintedRowColour = QColor(176, 255, 205);

namespace {

// The copies themselves are read by invoice id when they print; the list
// holds only what it shows and what the user types for each copy.
const QStringList kHeaders = {
    QStringLiteral("invID"),   QStringLiteral("X"),       QStringLiteral("Campaign"),
    QStringLiteral("Name"),    QStringLiteral("Address"), QStringLiteral("Amt"),
    QStringLiteral("DelNotes"), QStringLiteral("Message"), QStringLiteral("printed")};
// The widths follow kHeaders one for one: invID, DelNotes, Message and printed get 0, so their
// data stays in the grid without taking room; Name and Address get no width.
const QString kWidths = QStringLiteral("0,20,90,,,80,0,0,0");

} // namespace

wInvoicePrinting::wInvoicePrinting(ZRDataSource& data, QWidget* parent)
    : wFormPrinting(QStringLiteral("wInvoicePrinting"), QStringLiteral("wInvoicePrinting"),
                    kHeaders, kWidths, kPrefixDeliveryNotes, kPrefixMessage, parent),
      m_Data(data)
{
    setObjectName(QStringLiteral("wInvoicePrinting"));
    setWindowTitle(tr("Invoice Printing"));
    // Columns are looked up by their header text, so a renamed entry in kHeaders must be matched
    // at every Column call.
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
    bEmailInvoices = new QPushButton(tr("E-&mail Invoices\u2026"), centralWidget());
    bEmailInvoices->setObjectName(QStringLiteral("bEmailInvoices"));
    bEmailInvoices->setToolTip(tr("E-mail the ticked invoices through your own e-mail program, one "
                                  "message to each customer. This does not record them as printed."));

    // Toggling the box lists the shown rows again, ticked or not, with totals and options read
    // under the new setting.
    connect(cbIncludePrevious, &QCheckBox::toggled, this, &wInvoicePrinting::UpdateInvoiceListTotals);
    connect(bSavePrinted, &QPushButton::clicked, this, &wInvoicePrinting::SavePrinted);
    connect(bEmailInvoices, &QPushButton::clicked, this, &wInvoicePrinting::EmailInvoices);

    buildLayout();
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
    bottom->addWidget(bEmailInvoices);
    bottom->addWidget(bPrint);
    layout->addLayout(bottom);

    setTabOrder(lbInvoiceList, bSelectAll);
    setTabOrder(bSelectAll, cbIncludePrevious);
    setTabOrder(cbIncludePrevious, eDelNotesEntry);
    setTabOrder(eDelNotesEntry, bAddDelNotes);
    setTabOrder(bAddDelNotes, eMessageEntry);
    setTabOrder(eMessageEntry, bSameMessage);
    setTabOrder(bSameMessage, bSavePrinted);
    setTabOrder(bSavePrinted, bEmailInvoices);
    setTabOrder(bEmailInvoices, bPrint);
}

// ------------------------------------------------------------ filling

bool wInvoicePrinting::UpdateList()
{
    // A cancelled page setup closes the window and returns false, so the caller drops it.
    if (!ReportPageSetup::PrintReportSetup(this, m_PageSetup, false)) {
        close();
        return false;
    }
    // FillRepDetails comes first because the query takes its service charge from m_CopyOptions.
    FillRepDetails();
    RecordSet records;
    records = m_Data.SQLSelect(
        InvoicePrintingQueries::UnprintedInvoices(m_CopyOptions.serviceCharge, cbIncludePrevious->isChecked()));
    UpdateInvoiceList(records);
    return true;
}

bool wInvoicePrinting::UpdateList(qint64 invoiceId)
{
    if (!ReportPageSetup::PrintReportSetup(this, m_PageSetup, false)) {
        close();
        return false;
    }
    return fillFromIds(QString::number(invoiceId));
}

// Unlike the single-id overload, this one has no page-setup step.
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
    // While IsBusy reports true nothing is re-read, and the false return tells the caller so.
    if (IsBusy())
        return false;
    FillRepDetails();
    // Only whole ids reach the statement; anything else lists nothing.
    const QString sql = InvoicePrintingQueries::ListedInvoices(idList, m_CopyOptions.serviceCharge,
                                                               cbIncludePrevious->isChecked());
    RecordSet records;
    // With an empty statement no query runs, and UpdateInvoiceList still clears the list.
    if (!sql.isEmpty())
        records = m_Data.SQLSelect(sql);
    UpdateInvoiceList(records);
    return true;
}

void wInvoicePrinting::UpdateInvoiceListTotals()
{
    UpdateList(lbInvoiceList, Column(QStringLiteral("X")), false);
}

void wInvoicePrinting::UpdateInvoiceList(RecordSet& records)
{
    // The fill runs between BeginBusy and EndBusy with grid drawing locked; drawing is unlocked
    // before the count is shown.
    BeginBusy();
    lbInvoiceList->SetLockDrawing(true);
    ClearList();
    for (; records && !records.atEnd(); records.moveNext()) {
        const QString printed = records.text(QStringLiteral("printed"));
        // AddListRow is told whether the invoice is still unprinted and returns a zero-based row;
        // grid cells for it are addressed one higher.
        const int row = AddListRow(printed.isEmpty());
        const int grid = row + 1;
        const qint64 id = records.integer(QStringLiteral("id"));
        const double total = records.real(QStringLiteral("total"));
        lbInvoiceList->SetCellText(grid, Column(QStringLiteral("invID")), QString::number(id));
        // The id and total are also stored as tags, so RowInvoiceId and RowAmount read numbers
        // back, not the formatted text.
        lbInvoiceList->SetCellTag(grid, Column(QStringLiteral("invID")), id);
        SetRowText(row, QStringLiteral("Campaign"),
                   kovoCommonSQL::FormatCampaignID(int(records.integer(QStringLiteral("campaign"))), 0));
        SetRowText(row, QStringLiteral("Name"), records.text(QStringLiteral("name")));
        SetRowText(row, QStringLiteral("Address"),
                   records.text(QStringLiteral("address")).trimmed());
        SetRowText(row, QStringLiteral("Amt"), NumberFormat::Money(total));
        lbInvoiceList->SetCellTag(grid, Column(QStringLiteral("Amt")), total);
        // The stored notes are unescaped and shown after the delivery-notes prefix.
        SetRowText(row, QStringLiteral("DelNotes"),
                   kPrefixDeliveryNotes
                       + ZRDataSource::UnEscapeString(records.text(QStringLiteral("delnotes"))));
        SetRowText(row, QStringLiteral("Message"), kPrefixMessage);
        SetRowText(row, QStringLiteral("printed"), printed);
        if (!printed.isEmpty())
            colourRow(row);
        // Progress is reported on rows 0, 50, 100 and so on, not on every row.
        if (row % 50 == 0)
            Progress();
    }
    lbInvoiceList->SetLockDrawing(false);
    EndBusy();
    ShowCount();
}

void wInvoicePrinting::colourRow(int row)
{
    // Every column from 1 to ColumnCount gets the colour, and each cell keeps its other style
    // settings.
    for (int c = 1; c <= lbInvoiceList->ColumnCount(); ++c) {
        StyleGridCellStyle style = lbInvoiceList->CellStyle(row + 1, c);
        style.backColor = kPrintedRowColour;
        lbInvoiceList->SetCellStyle(row + 1, c, style);
    }
}

void wInvoicePrinting::FillRepDetails()
{
    // The charge the listed amounts include, the note and the
    // representative's details, as every copy prints them.
    m_CopyOptions = InvoiceCopyOptions::FromOptions(m_Data, cbIncludePrevious->isChecked());
}

qint64 wInvoicePrinting::RowInvoiceId(int row) const
{
    // Same row + 1 offset as UpdateInvoiceList uses when it stores the tag.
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
    // Ids and row numbers are gathered together, so exactly the saved rows are stamped and
    // coloured afterwards.
    for (int row = 0; row < RowCount(); ++row) {
        if (!RowTicked(row))
            continue;
        ids.append(QString::number(RowInvoiceId(row)));
        rows.append(row);
    }
    if (ids.isEmpty())
        return false;
    // One time value goes both into the statement and into the rows' printed cells, so the list
    // and the database agree.
    const QString now = kovoAccCommonSQL::SqlNow();
    const QString sql = InvoicePrintingQueries::RecordPrinted(ids.join(QLatin1Char(',')), now);
    // An empty statement and a failed transaction both show the same message and leave every row
    // unchanged.
    if (sql.isEmpty() || !m_Data.ExecuteInTransaction({sql})) {
        Environment::current().showMessage(this, kSavePrintedError);
        return false;
    }
    for (int row : rows) {
        SetRowText(row, QStringLiteral("printed"), now);
        colourRow(row);
    }
    return true;
}

int wInvoicePrinting::EmailInvoices()
{
    // Returns 0 when busy or with nothing ticked, else whatever InvoiceMail::Send returns.
    if (IsBusy())
        return 0;
    QList<qint64> ids;
    for (int row = 0; row < RowCount(); ++row)
        if (RowTicked(row))
            ids.append(RowInvoiceId(row));
    if (ids.isEmpty())
        return 0;
    // Every copy is read and written as a PDF before the mail program starts.
    const BusyCursor busy;
    return InvoiceMail::Send(m_Data, this, ids);
}

// ------------------------------------------------------------ printing

RecordSet wInvoicePrinting::HasPreviousUndeliveredItems(qint64 invoiceId)
{
    return m_Data.SQLSelect(InvoicePrintingQueries::PreviousUndeliveredItems(invoiceId));
}

bool wInvoicePrinting::ShowInvoice(int row)
{
    // A row outside the list returns true without printing; false is kept for a copy that could
    // not be read.
    if (row < 0 || row >= RowCount())
        return true;
    InvoiceCopyOptions options = m_CopyOptions;
    // includePrevious is read from the box again at print time.
    options.includePrevious = cbIncludePrevious->isChecked();
    InvoiceCopy copy;
    if (!InvoiceCopy::Read(m_Data, RowInvoiceId(row), options, copy))
        return false;
    // What was typed for this copy prints in place of the stored notes.
    copy.deliveryNotes = RowText(row, QStringLiteral("DelNotes"));
    copy.message = RowText(row, QStringLiteral("Message"));
    ListInvoiceDetails(copy);
    return true;
}

void wInvoicePrinting::ListInvoiceDetails(const InvoiceCopy& copy)
{
    // If StartSheet gives no painter the sheet is not drawn, yet a first sheet still counts as a
    // printed copy.
    for (const InvoiceSheets::Sheet& sheet : copy.sheets) {
        if (QPainter* g = StartSheet())
            InvoiceCopyDrawing::DrawSheet(*g, copy, sheet);
        // m_PrintedPages counts the copies: their first sheets.
        if (sheet.number == 1)
            ++m_PrintedPages;
    }
}
