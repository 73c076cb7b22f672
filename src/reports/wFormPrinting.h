#pragma once

#include "app/DocumentWindow.h"

#include <QRect>
#include <QStringList>
#include <memory>

class QLabel;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class BusyCursor;
class InputGate;
class QProgressBar;
class QPushButton;
class QTextEdit;
class ReportListBox;
class ReportPageSetup;
class cStyleGridResizable;
class ccReportPage;
class StyledText;

// What the two printed-form windows (invoice copies and order forms) share:
// the list of forms to print with its tick column and count, the delivery
// notes and message typed for each form (printed only, never stored), the
// window's own page setup kept under its key, and the print loop that hands
// every ticked row to the window (ShowInvoice) and puts each sheet on a fresh
// page of one print job.
//
// While the list fills or a job prints the window is busy: its controls,
// print and page-setup commands and its close are refused until the work
// ends, and the busy indicator turns.
//
// Rows are counted from 0 here, as m_PrintIndex is.
class wFormPrinting : public DocumentWindow
{
    Q_OBJECT
public:
    static const QString kPrintFailed;

    // headers: the list's columns, "X" being the tick column; widths: the
    // list's width list ("0,20,90,,..."), shares taking the rest.
    wFormPrinting(const QString& positionKey, const QString& setupKey, const QStringList& headers,
                  const QString& widths, const QString& delNotesPrefix,
                  const QString& messagePrefix, QWidget* parent = nullptr);
    ~wFormPrinting() override;

    void ShowCount();
    // The window's page setup: the first call stores the default without a
    // dialog; the dialog shows when forced or with the Option key held.
    // False when the dialog was cancelled.
    bool PrintPageSetup(bool force);
    // Prints the ticked rows; false when nothing was printed.
    bool PrintReport();

    // The buttons' actions.
    void SelectAll();
    void AddDelNotesToAll();
    void SameMessageToAll();

    bool IsBusy() const { return m_Busy; }
    int RowCount() const;
    bool RowTicked(int row) const;
    void SetRowTicked(int row, bool ticked);
    QString RowText(int row, const QString& header) const;
    void SetRowText(int row, const QString& header, const QString& text);
    cStyleGridResizable* List() const { return lbInvoiceList; }

    std::shared_ptr<ReportPageSetup> m_PageSetup;
    QPainter* m_PrinterGraphics = nullptr;
    int m_PrintIndex = 0;
    int m_PrintedPages = 0;
    int m_SelectedCount = 0;

public slots:
    void _FilePrint_Action();
    bool _FilePrint_Enabled();
    void _FilePageSetup_Action();
    bool _FilePageSetup_Enabled();
    bool _FileClose_Enabled();

protected:
    // Prints the sheets of one row through PrintSheet; false when the row
    // could not be printed (the job is then abandoned).
    virtual bool ShowInvoice(int row) = 0;
    // Checked after the page setup and before the print dialog; a window
    // that refuses tells the user why and returns false.
    virtual bool ReadyToPrint() { return true; }

    // Puts the page on a sheet of its own in the running job.
    void PrintSheet(ccReportPage* page);
    // Starts a sheet of its own in the running job and gives the painter to
    // draw it with; null when no job runs.
    QPainter* StartSheet();

    // Filling: RemoveAllRows, then one AddListRow per record, within
    // BeginBusy/EndBusy; ShowCount at the end.
    int AddListRow(bool ticked);
    void ClearList();
    void BeginBusy();
    void EndBusy();
    // Lets the busy indicator turn without letting the user in (but into
    // anything the job shows in front).
    void Progress();

    int Column(const QString& header) const; // the grid's 1-based column

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Page elements at their rectangle on the page, in points.
    static QLabel* AddStaticText(ccReportPage* page, const QString& name, const QString& text,
                                 const QRect& rect, int size, bool bold = false,
                                 Qt::Alignment alignment = Qt::AlignLeft);
    static QPlainTextEdit* AddEditField(ccReportPage* page, const QString& name, const QRect& rect,
                                        int size, bool border,
                                        Qt::Alignment alignment = Qt::AlignLeft);
    static QTextEdit* AddStyledField(ccReportPage* page, const QString& name, const QRect& rect,
                                     const StyledText& text);
    static ReportListBox* AddItemTable(ccReportPage* page, const QString& name, const QRect& rect,
                                       const QString& widths, int size);
    static void AddLogo(ccReportPage* page, const QRect& rect);
    static ccReportPage* AddPage(QWidget* window, const QString& name);
    static void SetPlainText(QPlainTextEdit* field, const QString& text);

    cStyleGridResizable* lbInvoiceList;
    QPushButton* bSelectAll;
    QLabel* stItemCount;
    QPlainTextEdit* eDelNotesEntry;
    QPushButton* bAddDelNotes;
    QPlainTextEdit* eMessageEntry;
    QPushButton* bSameMessage;
    QPushButton* bPrint;
    QProgressBar* pwProgress; // busy indicator, shown while the list fills or a job prints

private:
    void rowSelected();
    void entryEdited(QPlainTextEdit* entry, const QString& header);
    void applyColumnWidths();
    int selectedRow() const; // -1 when none

    QString m_SetupKey;
    QStringList m_Headers;
    QString m_Widths;
    QString m_DelNotesPrefix;
    QString m_MessagePrefix;
    bool m_Busy = false;
    std::unique_ptr<InputGate> m_Gate; // while busy
    std::unique_ptr<BusyCursor> m_Cursor; // while busy
    bool m_LoadingEntries = false;
    int m_EntryRow = -1;
    QPrinter* m_JobPrinter = nullptr;
    int m_SheetsInJob = 0;
};
