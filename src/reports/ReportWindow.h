#pragma once

#include "app/DocumentWindow.h"
#include "platform/DataSourceAccess.h"
#include "platform/StyleGridTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class ReportPageSetup;
class StyleGrid;
class ZRDataSource;
class cStyleGridPrintable;

// The frame of every list-report window: a report grid above a busy
// indicator and the "Print" and "Close" buttons, the window's page setup,
// the campaign and orders it reports on, and the commands every list report
// answers the same way:
//   File, Print and bPrint      PrintReport (the shared page setup, the
//                               print dialog, both row colours white)
//   File, Page Setup            the page-setup dialog, then SetColWidths
//   File, Export, Report        the grid's rows to a CSV file (when the
//                               window exports, see SetExportable)
//   File, Close and bClose      close; closing tells the App (AppEvents)
//
// A report window adds only its column widths and its queries:
//
//     class wDeliveryList : public ReportWindow {
//     public:
//         wDeliveryList()
//             : ReportWindow(QStringLiteral("wDeliveryList"), new CStyleGridSort)
//             , lbDeliveryList(static_cast<CStyleGridSort*>(Grid()))
//         {   // (the member is set once the frame exists, not inside its call)
//             lbDeliveryList->setObjectName(QStringLiteral("lbDeliveryList"));
//             SetHeaders({"Name", "#", "Address", ...});
//         }
//         void SetColWidths() override
//         {
//             lbDeliveryList->SetColumnWidth(3, PageColumnWidth(402, 150));
//             ...
//         }
//         void UpdateListBalance()
//         {
//             if (!BuildSetup())        // the window has closed
//                 return;
//             UpdatingStart();
//             ... query, rows ...
//             UpdatingEnd();
//         }
//     };
//
// An entry creates the window, then (in the order its report needs) shows
// it, asks ChooseCampaign and builds. Nothing is read from the data file
// before a build: the constructor only lays the window out.
//
// The page setup: opening (the first show or build) takes the setup kept in
// the preferences without any dialog, so the widths that depend on the
// paper are right from the start. BuildSetup is the one place where a
// report may ask for a setup (only when none is kept yet); a cancelled
// dialog there closes the window. So the dialog appears at most once.
class ReportWindow : public DocumentWindow
{
    Q_OBJECT
public:
    // positionKey: the window's class name, under which its position is kept.
    // grid: the report's grid (taken over by the window).
    ReportWindow(const QString& positionKey, cStyleGridPrintable* grid, QWidget* parent = nullptr);
    ~ReportWindow() override;

    std::shared_ptr<ReportPageSetup> mPageSetup;
    qint32 mCampaign = 0;      // 0: the current campaign
    QString mOrderNumber;      // order numbers joined by ",", empty for all
    bool mHasCancelled = false; // the last campaign choice was cancelled

    QPushButton* bPrint;
    QPushButton* bClose;
    QProgressBar* pwProgress; // busy indicator, shown while the list fills

    cStyleGridPrintable* Grid() const { return m_Grid; }

    // The widths of the columns; run at opening, before every fill and after
    // the page setup changed.
    virtual void SetColWidths() = 0;

    // The campaign chooser, shown modally: one order (oneOrder) or several.
    // On OK sets mCampaign and mOrderNumber. Returns !mHasCancelled.
    bool ChooseCampaign(bool oneOrder);

    // Shows the window after an entry filled it, unless the fill closed it
    // (its page setup was cancelled). False when it closed.
    bool ShowFilled();

    // Prints the grid as every list report does. False when cancelled.
    bool PrintReport();
    // Writes the grid's rows to a CSV file the user chooses.
    bool ExportReport();

    // Where the reports read their data: the App registers its open data
    // source (App::DataSource) for the run; an empty function unregisters.
    static void SetDataSourceAccess(DataSourceAccess access);
    // The data source of the builds: null when none is open and the user
    // declined to open one, or while none is registered.
    static ZRDataSource* DataSource();

    // Ids as an SQL list: decimal numbers joined by ",". Empty for no ids:
    // a report of no invoices is empty and runs no SQL.
    static QString IdList(const QList<qint64>& ids);
    // The invoice ids of a caller's grid: the first column of the rows
    // ticked in tickColumn (grid columns count from 1), or of every row when
    // onlyTicked is false. A row's id is its first cell's tag when it has
    // one, else that cell's text. The ids joined by ","; empty when no row
    // qualifies or any id is not a whole number (the report is then empty
    // and runs no SQL).
    static QString TickedIds(const StyleGrid* list, int tickColumn, bool onlyTicked);

public slots:
    void _FilePrint_Action();
    void _FilePageSetup_Action();
    void _FileExportReport_Action();
    bool _FileExportReport_Enabled() const { return m_Exportable; }

protected:
    // The column headers, in the bold header style.
    void SetHeaders(const QStringList& headers);
    // A copy of the first column's default style in bold (headers, totals).
    StyleGridCellStyle BoldStyle() const;

    // The width of a column that takes the rest of the paper: the printable
    // width (in screen units) less `less` when the window has a page setup
    // (and, with needsWidePage, its paper is wider than 400), never below 40
    // so narrow paper still shows the column; otherwise `fallback`. The grid
    // takes the setup, so that printing and scaling use it.
    int PageColumnWidth(int less, int fallback, bool needsWidePage = true);

    // The build's page setup (no dialog unless none is kept yet); false when
    // the user cancelled it: the window has then been closed.
    bool BuildSetup();

    // The busy state of a fill: indicator and busy cursor shown, grid drawing
    // locked. The fill runs without giving the event loop a turn, so no click
    // can close, print or sort the window half-way. Every start has its end.
    void UpdatingStart();
    void UpdatingEnd();

    // The campaign a build reports on: mCampaign, or the current one.
    qint32 CampaignOrCurrent() const;
    // mOrderNumber checked and rewritten as an SQL id list; false when it
    // holds anything but whole numbers.
    bool OrderNumbers(QString* list) const;
    // The service charge as SQL text.
    static QString ServiceChargeSql();

    // The row of controls above the grid (empty unless a report adds some).
    QHBoxLayout* ControlsRow() const { return m_ControlsRow; }
    void SetExportable(bool exportable) { m_Exportable = exportable; }
    // Whether printing shows the column header row (on by default).
    void SetPrintsHeader(bool prints) { m_PrintsHeader = prints; }

    void showEvent(QShowEvent* event) override;

private:
    // Opening: the kept page setup without a dialog, then SetColWidths.
    void ensureOpened();

    cStyleGridPrintable* m_Grid;
    QHBoxLayout* m_ControlsRow;
    bool m_Opened = false;
    bool m_Exportable = true;
    bool m_PrintsHeader = true;
    bool m_WasLocked = false;
};
