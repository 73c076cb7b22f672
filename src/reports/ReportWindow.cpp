/*
 * Builds the shared frame of a list-report window and holds the state every report build uses. The
 * constructor only lays out widgets. ensureOpened runs once, from the first show, BuildSetup or
 * UpdatingStart, and applies the kept page setup before SetColWidths. A build calls BuildSetup,
 * then brackets its fill with UpdatingStart and UpdatingEnd. Printing turns the header off only
 * for the print when the report asks for that. The data source comes from one function registered
 * for the whole run, which every window shares.
 */
#include "reports/ReportWindow.h"

#include "app/AppEvents.h"
#include "app/AppPrefs.h"
#include "campaigns/wSelectCampaign.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/Environment.h"
#include "platform/StyleGrid.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPageSetup.h"
#include "reports/cStyleGridPrintable.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The narrowest a paper-dependent column gets (A5 paper less the other
// columns would be negative).
constexpr int kMinPageColumnWidth = 40;
} // namespace

ReportWindow::ReportWindow(const QString& positionKey, cStyleGridPrintable* grid, QWidget* parent)
    : DocumentWindow(positionKey, Bar::Full, parent), m_Grid(grid)
{
    // The position key doubles as the object name.
    setObjectName(positionKey);

    auto* central = new QWidget(this);
    m_ControlsRow = new QHBoxLayout;
    bPrint = new QPushButton(QStringLiteral("&Print"), central);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bClose = new QPushButton(QStringLiteral("&Close"), central);
    bClose->setObjectName(QStringLiteral("bClose"));
    pwProgress = new QProgressBar(central);
    pwProgress->setObjectName(QStringLiteral("pwProgress"));
    pwProgress->setRange(0, 0); // busy, no known end
    pwProgress->setTextVisible(false);
    pwProgress->setMaximumWidth(120);
    // Kept in the layout while hidden, so showing it paints at once without
    // a layout pass (a fill gives the event loop no turn).
    QSizePolicy keepSpace = pwProgress->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    pwProgress->setSizePolicy(keepSpace);
    pwProgress->hide();

    // The window's central widget becomes the grid's parent, so the grid is deleted with it.
    m_Grid->setParent(central);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pwProgress);
    buttons->addStretch(1);
    buttons->addWidget(bPrint);
    buttons->addWidget(bClose);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(m_ControlsRow);
    layout->addWidget(m_Grid, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    resize(680, 480);

    connect(bPrint, &QPushButton::clicked, this, &ReportWindow::PrintReport);
    connect(bClose, &QPushButton::clicked, this, &DocumentWindow::_FileClose_Action);
    // Every report window reports its closing to AppEvents.
    connect(this, &DocumentWindow::closing, this, &AppEvents::WindowClosed);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::showEvent(QShowEvent* event)
{
    // Opening runs before the base show, so the paper-dependent widths are set before the first
    // paint.
    ensureOpened();
    DocumentWindow::showEvent(event);
}

void ReportWindow::ensureOpened()
{
    if (m_Opened)
        return;
    // The flag is set before any work, so only the first call reaches the code below.
    m_Opened = true;
    // Only a kept setup: asking for one is left to the build or the print.
    const QString kept = AppPrefs().GetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup));
    if (!kept.isEmpty())
        ReportPageSetup::PrintReportSetup(this, mPageSetup, false);
    SetColWidths();
}

bool ReportWindow::BuildSetup()
{
    ensureOpened();
    // With a readable kept setup this returns true without a dialog. Otherwise the dialog decides,
    // and a cancel closes the window so the caller stops the build.
    if (ReportPageSetup::PrintReportSetup(this, mPageSetup, false))
        return true;
    close();
    return false;
}

bool ReportWindow::ShowFilled()
{
    // The fill may have closed the window through BuildSetup.
    if (isClosing())
        return false;
    bringToFront();
    return true;
}

bool ReportWindow::ChooseCampaign(bool oneOrder)
{
    wSelectCampaign chooser(*DataSource(), oneOrder, this);
    Environment::current().runModal(&chooser);
    // On cancel, mCampaign and mOrderNumber keep their earlier values.
    mHasCancelled = chooser.mHasCanceled;
    if (!mHasCancelled) {
        mCampaign = chooser.CampaignID();
        mOrderNumber = chooser.OrderNumberList();
    }
    return !mHasCancelled;
}

void ReportWindow::UpdatingStart()
{
    ensureOpened();
    // Override cursors stack, so each start needs its UpdatingEnd; otherwise the busy cursor
    // stays.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    pwProgress->show();
    if (isVisible())
        pwProgress->repaint();
    // The earlier lock state is kept so that the end restores it rather than always unlocking.
    m_WasLocked = m_Grid->LockDrawing();
    m_Grid->SetLockDrawing(true);
}

void ReportWindow::UpdatingEnd()
{
    m_Grid->SetLockDrawing(m_WasLocked);
    pwProgress->hide();
    QGuiApplication::restoreOverrideCursor();
}

bool ReportWindow::PrintReport()
{
    const bool header = m_Grid->HasHeader();
    // The on-screen header flag is restored after the print, whether it printed or was cancelled.
    if (!m_PrintsHeader)
        m_Grid->SetHasHeader(false);
    const bool printed = ReportCommands::PrintGrid(this, m_Grid, mPageSetup);
    m_Grid->SetHasHeader(header);
    return printed;
}

bool ReportWindow::ExportReport()
{
    return ReportCommands::ExportGrid(this, m_Grid);
}

void ReportWindow::_FilePrint_Action()
{
    PrintReport();
}

void ReportWindow::_FilePageSetup_Action()
{
    // The widths and the view change only when the page-setup dialog was accepted.
    if (!ReportCommands::PageSetup(this, mPageSetup))
        return;
    SetColWidths();
    m_Grid->viewport()->update();
}

void ReportWindow::_FileExportReport_Action()
{
    // This uses the same flag that enables the menu item.
    if (m_Exportable)
        ExportReport();
}

QString ReportWindow::IdList(const QList<qint64>& ids)
{
    // For example, {3, 17} gives "3,17", and an empty list gives "".
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

QString ReportWindow::TickedIds(const StyleGrid* list, int tickColumn, bool onlyTicked)
{
    if (!list)
        return {};
    QStringList ids;
    // Row 0 is the header, so data rows run from 1 to RowCount.
    for (int row = 1; row <= list->RowCount(); ++row) {
        if (onlyTicked && !list->CellCheck(row, tickColumn))
            continue;
        const QVariant tag = list->CellTag(row, 1);
        ids << (tag.isValid() ? tag.toString() : list->CellText(row, 1)).trimmed();
    }
    QString normalised;
    // One id that NormalisedIdList rejects empties the whole result.
    if (ids.isEmpty() || !kovoAccCommonSQL::NormalisedIdList(ids.join(QLatin1Char(',')), &normalised))
        return {};
    return normalised;
}

void ReportWindow::SetHeaders(const QStringList& headers)
{
    m_Grid->SetColumnCount(static_cast<int>(headers.size()));
    // Headers go into row 0, one per column, starting at column 1.
    for (int column = 1; column <= headers.size(); ++column)
        m_Grid->SetCellText(0, column, headers.at(column - 1));
    m_Grid->SetAllHeaderStyles(BoldStyle());
}

StyleGridCellStyle ReportWindow::BoldStyle() const
{
    // Column 1's default style is copied and made bold, so the grid's own style stays unchanged.
    StyleGridCellStyle style = m_Grid->ColumnStyle(1);
    style.bold = true;
    return style;
}

int ReportWindow::PageColumnWidth(int less, int fallback, bool needsWidePage)
{
    // With no setup, the fallback is used. For example, PageColumnWidth(402, 150) gives 150 until
    // a setup exists.
    if (!mPageSetup || (needsWidePage && mPageSetup->PageWidth() <= 400))
        return fallback;
    // The grid takes the setup first, so that PixelScaleDown converts the printable width with it.
    m_Grid->PageSetup(mPageSetup);
    return std::max(kMinPageColumnWidth, m_Grid->PixelScaleDown(mPageSetup->Width()) - less);
}

namespace {
DataSourceAccess& dataSourceAccess()
{
    // A function-local static, so all windows share one registration for the run; an empty
    // function makes DataSource return null.
    static DataSourceAccess access;
    return access;
}
} // namespace

void ReportWindow::SetDataSourceAccess(DataSourceAccess access)
{
    dataSourceAccess() = std::move(access);
}

ZRDataSource* ReportWindow::DataSource()
{
    const DataSourceAccess& access = dataSourceAccess();
    return access ? access() : nullptr;
}

qint32 ReportWindow::CampaignOrCurrent() const
{
    // 0 stands for the campaign the data source marks as current, and it is looked up on each
    // call.
    return mCampaign != 0 ? mCampaign : kovoCommonSQL::GetCampaignIDCurrent(*DataSource());
}

bool ReportWindow::OrderNumbers(QString* list) const
{
    return kovoAccCommonSQL::NormalisedIdList(mOrderNumber, list);
}

QString ReportWindow::ServiceChargeSql()
{
    // The service charge option is read from the data source and written as SQL decimal text.
    return kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(*DataSource()));
}
