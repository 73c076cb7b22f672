/*
 * Runs a batch form-printing window. A grid lists invoices with a tick column and columns named by
 * the headers list, and two entries edit the selected row's DelNotes and Message cells. Grid row 0
 * holds the headers, so the row helpers add one to 0-based list rows and turn header names into
 * 1-based column numbers. PrintReport settles the page setup, opens one painter on a job printer
 * and calls ShowInvoice for each ticked row. Pages built with the Add* helpers are printed through
 * PrintSheet, one sheet per call. Between BeginBusy and EndBusy, input, closing and the edit and
 * menu actions are refused.
 */
#include "reports/wFormPrinting.h"

#include "app/AppEvents.h"
#include "app/AppPrefs.h"
#include "platform/mWindowExtras.h"
#include "platform/BusyCursor.h"
#include "platform/Environment.h"
#include "platform/InputGate.h"
#include "reports/GuaranteeLogo.h"
#include "reports/PrintJob.h"
#include "reports/PrintedFormText.h"
#include "reports/ReportControls.h"
#include "reports/ReportPageSetup.h"
#include "reports/StyledText.h"
#include "reports/cStyleGridResizable.h"
#include "reports/ccReportPage.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

// Shown when the painter cannot start on the printer or an invoice fails to print.
const QString wFormPrinting::kPrintFailed = QStringLiteral("The report could not be printed.");

namespace {
const QString kTickHeader = QStringLiteral("X");
// Size of each page design in widget pixels; ccReportPage::ReportPrint scales it to the printable
// area.
constexpr int kPageWidth = 575;
constexpr int kPageHeight = 819;

// Takes the font by value, so a caller's widget changes only when it passes the result to setFont.
QFont sized(QFont font, int size, bool bold = false)
{
    font.setPointSize(size);
    font.setBold(bold);
    return font;
}

// Black on white, whatever the desktop's colours.
void printColours(QWidget* w)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    w->setPalette(palette);
}
} // namespace

wFormPrinting::wFormPrinting(const QString& positionKey, const QString& setupKey,
                             const QStringList& headers, const QString& widths,
                             const QString& delNotesPrefix, const QString& messagePrefix,
                             QWidget* parent)
    : DocumentWindow(positionKey, Bar::Full, parent), m_SetupKey(setupKey), m_Headers(headers),
      m_Widths(widths), m_DelNotesPrefix(delNotesPrefix), m_MessagePrefix(messagePrefix)
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    lbInvoiceList = new cStyleGridResizable(central);
    lbInvoiceList->setObjectName(QStringLiteral("lbInvoiceList"));
    lbInvoiceList->SetMultipleSelection(false);
    lbInvoiceList->SetColumnCount(int(headers.size()));
    // Header texts go into grid row 0 at columns 1..n, and every column is read-only; the tick
    // column then becomes a checkbox column.
    for (int c = 1; c <= headers.size(); ++c) {
        lbInvoiceList->SetCellText(0, c, headers[c - 1]);
        lbInvoiceList->SetColumnEditable(c, false);
    }
    lbInvoiceList->SetColumnKind(Column(kTickHeader), StyleGridKind::kCheckBox);
    // Lets eventFilter catch viewport resizes and re-resolve the column widths.
    lbInvoiceList->viewport()->installEventFilter(this);
    applyColumnWidths();

    bSelectAll = new QPushButton(tr("&All"), central);
    bSelectAll->setObjectName(QStringLiteral("bSelectAll"));
    bSelectAll->setToolTip(tr("Tick or unTick All invoices - based on the first item listed."));
    stItemCount = new QLabel(central);
    stItemCount->setObjectName(QStringLiteral("stItemCount"));
    stItemCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stItemCount->setToolTip(
        tr("The number of invoices selected to be printed and the total number in the list."));

    eDelNotesEntry = new QPlainTextEdit(central);
    eDelNotesEntry->setObjectName(QStringLiteral("eDelNotesEntry"));
    eDelNotesEntry->setTabChangesFocus(true);
    bAddDelNotes = new QPushButton(tr("Add &to all"), central);
    bAddDelNotes->setObjectName(QStringLiteral("bAddDelNotes"));
    bAddDelNotes->setToolTip(
        tr("Add these delivery notes to any existing delivery notes on all invoices listed."));
    eMessageEntry = new QPlainTextEdit(central);
    eMessageEntry->setObjectName(QStringLiteral("eMessageEntry"));
    eMessageEntry->setTabChangesFocus(true);
    bSameMessage = new QPushButton(tr("&Same to all"), central);
    bSameMessage->setObjectName(QStringLiteral("bSameMessage"));
    bSameMessage->setToolTip(tr("Copy the same message to all invoices listed."));

    bPrint = new QPushButton(tr("&Print"), central);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    pwProgress = new QProgressBar(central);
    pwProgress->setObjectName(QStringLiteral("pwProgress"));
    pwProgress->setRange(0, 0); // busy, no known end
    pwProgress->setTextVisible(false);
    pwProgress->setMaximumWidth(120);
    pwProgress->hide();

    connect(bSelectAll, &QPushButton::clicked, this, &wFormPrinting::SelectAll);
    connect(bAddDelNotes, &QPushButton::clicked, this, &wFormPrinting::AddDelNotesToAll);
    connect(bSameMessage, &QPushButton::clicked, this, &wFormPrinting::SameMessageToAll);
    connect(bPrint, &QPushButton::clicked, this, &wFormPrinting::PrintReport);
    connect(lbInvoiceList, &StyleGrid::CheckChanged, this, &wFormPrinting::ShowCount);
    // Loads the newly selected row into the entries, then refreshes the count.
    connect(lbInvoiceList, &StyleGrid::SelectionChanged, this, [this] {
        rowSelected();
        ShowCount();
    });
    // A double-click on any column except the tick column toggles that row's tick; row 0 is the
    // header row, so it is ignored.
    connect(lbInvoiceList, &StyleGrid::CellDoubleClicked, this, [this](int row, int column) {
        if (column == Column(kTickHeader) || row < 1)
            return;
        SetRowTicked(row - 1, !RowTicked(row - 1));
        ShowCount();
    });
    // Each change copies the entry into the selected row's cell through entryEdited, unless
    // rowSelected or a to-all action is loading text.
    connect(eDelNotesEntry, &QPlainTextEdit::textChanged, this,
            [this] { entryEdited(eDelNotesEntry, QStringLiteral("DelNotes")); });
    connect(eMessageEntry, &QPlainTextEdit::textChanged, this,
            [this] { entryEdited(eMessageEntry, QStringLiteral("Message")); });
    // Nothing is selected yet, so the entries start with the prefixes and stay disabled.
    rowSelected();

    connect(this, &DocumentWindow::closing, this, &AppEvents::WindowClosed);
}

wFormPrinting::~wFormPrinting() = default;

int wFormPrinting::Column(const QString& header) const
{
    // indexOf gives -1 for an unknown header, so the result is 0; with headers {"X", "Name"},
    // "Name" gives column 2.
    return int(m_Headers.indexOf(header)) + 1;
}

int wFormPrinting::RowCount() const
{
    return lbInvoiceList->RowCount();
}

bool wFormPrinting::RowTicked(int row) const
{
    return lbInvoiceList->CellCheck(row + 1, Column(kTickHeader));
}

void wFormPrinting::SetRowTicked(int row, bool ticked)
{
    lbInvoiceList->SetCellCheck(row + 1, Column(kTickHeader), ticked);
}

QString wFormPrinting::RowText(int row, const QString& header) const
{
    return lbInvoiceList->CellText(row + 1, Column(header));
}

void wFormPrinting::SetRowText(int row, const QString& header, const QString& text)
{
    lbInvoiceList->SetCellText(row + 1, Column(header), text);
}

int wFormPrinting::selectedRow() const
{
    // Converts the grid row to a list index; rowSelected treats a negative result as no selection.
    return lbInvoiceList->FirstSelectedRow() - 1;
}

void wFormPrinting::applyColumnWidths()
{
    // Widths come from the width string, resolved against the viewport's current width and the
    // column count.
    const QVector<int> widths = ReportLayout::ResolveColumnWidths(
        m_Widths, lbInvoiceList->viewport()->width(), lbInvoiceList->ColumnCount());
    for (int c = 1; c <= widths.size(); ++c) {
        // Never narrower than nothing, even in a very narrow window.
        lbInvoiceList->SetColumnWidth(c, std::max(0, widths[c - 1]));
        // setColumnHidden takes 0-based indices, while SetColumnWidth takes 1-based columns; a
        // column whose width resolves to 0 or less is hidden.
        lbInvoiceList->setColumnHidden(c - 1, widths[c - 1] <= 0);
    }
}

bool wFormPrinting::eventFilter(QObject* watched, QEvent* event)
{
    // The event is always passed on, so a resize still reaches the base class.
    if (watched == lbInvoiceList->viewport() && event->type() == QEvent::Resize)
        applyColumnWidths();
    return DocumentWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------ list

void wFormPrinting::ClearList()
{
    lbInvoiceList->RemoveAllRows();
    // With the rows gone, the entries go back to the prefixes and are disabled.
    rowSelected();
}

int wFormPrinting::AddListRow(bool ticked)
{
    // AddRow returns the grid row, which counts the header row, so subtracting one gives the list
    // index.
    const int row = lbInvoiceList->AddRow() - 1;
    SetRowTicked(row, ticked);
    return row;
}

void wFormPrinting::ShowCount()
{
    int ticked = 0;
    for (int row = 0; row < RowCount(); ++row)
        if (RowTicked(row))
            ++ticked;
    m_SelectedCount = ticked;
    // Shows ticked and total, for example "3-10" when 3 of 10 rows are ticked; PrintReport relies
    // on the cached m_SelectedCount.
    stItemCount->setText(QStringLiteral("%1-%2").arg(ticked).arg(RowCount()));
}

void wFormPrinting::SelectAll()
{
    if (m_Busy || RowCount() == 0)
        return;
    // All rows follow the inverse of the first row: if row 0 is ticked, every row is unticked.
    const bool tick = !RowTicked(0);
    for (int row = 0; row < RowCount(); ++row)
        SetRowTicked(row, tick);
    ShowCount();
}

void wFormPrinting::rowSelected()
{
    const int row = selectedRow();
    // setPlainText emits textChanged, and the flag stops entryEdited from writing the loaded text
    // back. m_EntryRow is updated first, so later edits go to the new row.
    m_LoadingEntries = true;
    m_EntryRow = row;
    if (row >= 0) {
        SetPlainText(eDelNotesEntry, RowText(row, QStringLiteral("DelNotes")));
        SetPlainText(eMessageEntry, RowText(row, QStringLiteral("Message")));
    } else {
        SetPlainText(eDelNotesEntry, m_DelNotesPrefix);
        SetPlainText(eMessageEntry, m_MessagePrefix);
    }
    eDelNotesEntry->setEnabled(row >= 0);
    eMessageEntry->setEnabled(row >= 0);
    m_LoadingEntries = false;
}

void wFormPrinting::entryEdited(QPlainTextEdit* entry, const QString& header)
{
    // Also skips a row index that no longer exists after the list changed.
    if (m_LoadingEntries || m_EntryRow < 0 || m_EntryRow >= RowCount())
        return;
    SetRowText(m_EntryRow, header, entry->toPlainText());
}

void wFormPrinting::AddDelNotesToAll()
{
    if (m_Busy)
        return;
    // The same appended text is added to each row's existing notes. The entry then shows the
    // prefix plus the addition, with the flag set so the selected row's combined notes are not
    // replaced by that entry text.
    const QString appended =
        PrintedFormText::AppendedNotes(eDelNotesEntry->toPlainText(), m_DelNotesPrefix);
    for (int row = 0; row < RowCount(); ++row)
        SetRowText(row, QStringLiteral("DelNotes"), RowText(row, QStringLiteral("DelNotes")) + appended);
    m_LoadingEntries = true;
    SetPlainText(eDelNotesEntry, m_DelNotesPrefix + appended);
    m_LoadingEntries = false;
}

void wFormPrinting::SameMessageToAll()
{
    if (m_Busy)
        return;
    // Replaces every row's Message with the same text, then shows it in the entry without writing
    // it back.
    const QString message = PrintedFormText::SameMessage(eMessageEntry->toPlainText(), m_MessagePrefix);
    for (int row = 0; row < RowCount(); ++row)
        SetRowText(row, QStringLiteral("Message"), message);
    m_LoadingEntries = true;
    SetPlainText(eMessageEntry, message);
    m_LoadingEntries = false;
}

// ------------------------------------------------------------ busy

void wFormPrinting::BeginBusy()
{
    m_Busy = true;
    // The gate and cursor are created once per busy spell and released in EndBusy; m_Busy is set
    // first so slots and menu checks refuse to act.
    if (!m_Gate)
        m_Gate = std::make_unique<InputGate>(this);
    if (!m_Cursor)
        m_Cursor = std::make_unique<BusyCursor>();
    centralWidget()->setEnabled(false);
    pwProgress->show();
}

void wFormPrinting::EndBusy()
{
    pwProgress->hide();
    centralWidget()->setEnabled(true);
    m_Gate.reset();
    m_Cursor.reset();
    m_Busy = false;
}

void wFormPrinting::Progress()
{
    // Lets the gate handle pending events between invoices while the window stays disabled.
    if (m_Gate)
        m_Gate->Pump();
}

void wFormPrinting::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open until the job ends.
    if (m_Busy) {
        event->ignore();
        return;
    }
    DocumentWindow::closeEvent(event);
}

bool wFormPrinting::_FilePrint_Enabled()
{
    return !m_Busy;
}

bool wFormPrinting::_FilePageSetup_Enabled()
{
    return !m_Busy;
}

bool wFormPrinting::_FileClose_Enabled()
{
    return !m_Busy;
}

void wFormPrinting::_FilePrint_Action()
{
    PrintReport();
}

void wFormPrinting::_FilePageSetup_Action()
{
    if (!m_Busy)
        PrintPageSetup(true);
}

// ------------------------------------------------------------ printing

bool wFormPrinting::PrintPageSetup(bool force)
{
    // Created on first use and reused for later jobs.
    if (!m_PageSetup)
        m_PageSetup = std::make_shared<ReportPageSetup>();
    // The dialog opens when forced by the menu or when the option key is down.
    const bool showDialog = force || Environment::current().optionKeyDown();
    QString saved = mWindowExtras::PrintSetupRestore(AppPrefs(), m_SetupKey);
    // A saved setup that loads is reused; when the dialog is accepted, it is saved again.
    // Cancelling the dialog returns false and saves nothing. A missing or unreadable setup is
    // replaced by the current default one.
    if (!saved.isEmpty() && m_PageSetup->SetSetupString(saved)) {
        if (showDialog) {
            m_PageSetup->SetMaxResolution(72);
            if (!Environment::current().pageSetup(this, m_PageSetup->Printer()))
                return false;
            saved.clear();
        }
    } else {
        saved.clear();
    }
    if (saved.isEmpty())
        mWindowExtras::PrintSetupSave(AppPrefs(), m_SetupKey, m_PageSetup->SetupString());
    return true;
}

bool wFormPrinting::PrintReport()
{
    // Returns false without printing while busy or when the list is empty.
    if (m_Busy || RowCount() == 0)
        return false;
    // Recounts first, so m_SelectedCount matches the ticks right now.
    ShowCount();
    // Nothing ticked: no dialog and no empty sheet.
    if (m_SelectedCount == 0)
        return false;
    // On first use, the saved setup is restored without a dialog unless the option key is down;
    // holding the option key later reopens it.
    if (!m_PageSetup || Environment::current().optionKeyDown())
        if (!PrintPageSetup(false))
            return false;
    if (!ReadyToPrint())
        return false;

    std::unique_ptr<QPrinter> printer = m_PageSetup->MakeJobPrinter();
    PrintJob job(this, printer.get());
    // Declining the print dialog ends the run with nothing printed.
    if (!job.Ask())
        return false;
    QPainter painter;
    if (!painter.begin(printer.get())) {
        Environment::current().showMessage(this, kPrintFailed);
        return false;
    }

    BeginBusy();
    // StartSheet reads these only during the loop; they are cleared before EndBusy, so PrintSheet
    // outside a job prints nothing.
    m_PrinterGraphics = &painter;
    m_JobPrinter = printer.get();
    m_SheetsInJob = 0;
    m_PrintedPages = 0;
    bool printed = true;
    // The loop stops at the first invoice that fails, and Progress runs after each printed
    // invoice.
    for (m_PrintIndex = 0; printed && m_PrintIndex < RowCount(); ++m_PrintIndex) {
        if (!RowTicked(m_PrintIndex))
            continue;
        printed = ShowInvoice(m_PrintIndex);
        Progress();
    }
    // A failed job is aborted before the painter ends, and the error appears only after EndBusy
    // has re-enabled the window.
    if (!printed)
        printer->abort();
    const bool ended = painter.end();
    m_PrinterGraphics = nullptr;
    m_JobPrinter = nullptr;
    EndBusy();
    if (!printed) {
        Environment::current().showMessage(this, kPrintFailed);
        return false;
    }
    // The job's result depends on whether the painter ended cleanly.
    return job.Finish(ended);
}

void wFormPrinting::PrintSheet(ccReportPage* page)
{
    // Prints in vector mode with the first list row in bold.
    if (QPainter* g = StartSheet())
        page->ReportPrint(g, m_PageSetup.get(), true, true);
}

QPainter* wFormPrinting::StartSheet()
{
    if (!m_PrinterGraphics || !m_JobPrinter)
        return nullptr;
    // Every sheet after the first of the job starts a new page, so the job
    // never ends on an empty one.
    if (m_SheetsInJob > 0)
        m_JobPrinter->newPage();
    ++m_SheetsInJob;
    return m_PrinterGraphics;
}

// ------------------------------------------------------------ page elements

ccReportPage* wFormPrinting::AddPage(QWidget* window, const QString& name)
{
    // A child of the form window at the fixed design size.
    auto* page = new ccReportPage(window);
    page->setObjectName(name);
    page->setGeometry(0, 0, kPageWidth, kPageHeight);
    // The pages are designs to print from; the user never sees them.
    page->hide();
    return page;
}

QLabel* wFormPrinting::AddStaticText(ccReportPage* page, const QString& name, const QString& text,
                                     const QRect& rect, int size, bool bold,
                                     Qt::Alignment alignment)
{
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    // Text always starts at the top of its rectangle, whatever horizontal alignment is asked for.
    label->setAlignment(alignment | Qt::AlignTop);
    label->setFont(sized(label->font(), size, bold));
    printColours(label);
    label->setGeometry(rect);
    return label;
}

QPlainTextEdit* wFormPrinting::AddEditField(ccReportPage* page, const QString& name,
                                            const QRect& rect, int size, bool border,
                                            Qt::Alignment alignment)
{
    auto* field = new QPlainTextEdit(page);
    field->setObjectName(name);
    field->setFont(sized(field->font(), size));
    field->setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    // Setting the document's default option applies the alignment to every paragraph, including
    // ones added later.
    QTextOption option = field->document()->defaultTextOption();
    option.setAlignment(alignment);
    field->document()->setDefaultTextOption(option);
    printColours(field);
    field->setGeometry(rect);
    return field;
}

QTextEdit* wFormPrinting::AddStyledField(ccReportPage* page, const QString& name,
                                         const QRect& rect, const StyledText& text)
{
    auto* field = new QTextEdit(page);
    field->setObjectName(name);
    field->setAcceptRichText(true);
    field->setFrameShape(QFrame::NoFrame);
    printColours(field);
    text.ToDocument(*field->document());
    field->setGeometry(rect);
    return field;
}

ReportListBox* wFormPrinting::AddItemTable(ccReportPage* page, const QString& name,
                                           const QRect& rect, const QString& widths, int size)
{
    auto* table = new ReportListBox(page);
    table->setObjectName(name);
    // Seven columns; indices 5 and 6 get alignment 3.
    table->setColumnCount(7);
    table->setFont(sized(table->font(), size));
    table->setGeometry(rect);
    table->SetColumnWidths(widths);
    // "Each" and "Total" line up on the right.
    table->SetColumnAlignment(5, 3);
    table->SetColumnAlignment(6, 3);
    return table;
}

void wFormPrinting::AddLogo(ccReportPage* page, const QRect& rect)
{
    auto* logo = new GuaranteeLogo(page);
    logo->setObjectName(QStringLiteral("glLogo"));
    logo->setGeometry(rect);
}

void wFormPrinting::SetPlainText(QPlainTextEdit* field, const QString& text)
{
    // Skipping identical text avoids a needless textChanged and keeps the cursor where it is.
    if (field->toPlainText() != text)
        field->setPlainText(text);
}
