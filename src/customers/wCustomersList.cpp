/*
 * Opens and fills the customer report windows. Open creates a window, optionally asks for a
 * campaign, then calls Update, which dispatches through one of the five UpdateList methods to run.
 * run retitles the window, asks for the page setup, selects the rows of the kind and writes them
 * into the sortable grid between UpdatingStart and UpdatingEnd. Campaign-bound kinds use
 * mCampaign, which is filled with and then cached as the current campaign while it is 0.
 */
#include "customers/wCustomersList.h"

#include "campaigns/wSelectCampaign.h"
#include "customers/CustomerReportRows.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"

// The titles come from CustomerReportRows::Title, the same function run uses for the window title,
// so the two agree.
const QString wCustomersList::kTitleAllCustomers = CustomerReportRows::Title(Kind::All);
const QString wCustomersList::kTitleActiveCustomers = CustomerReportRows::Title(Kind::Active);
const QString wCustomersList::kTitleOrderCustomers = CustomerReportRows::Title(Kind::Ordered);
const QString wCustomersList::kTitleNoOrderCustomers = CustomerReportRows::Title(Kind::NotOrdered);
const QString wCustomersList::kTitleNewCustomers = CustomerReportRows::Title(Kind::New);

using namespace CustomerReportRows;

namespace {
constexpr int kColumns = 5;
const QString kErrorGettingData = QStringLiteral("Error getting data");
} // namespace

// The grid is created here and handed to ReportWindow, then Grid() is cast back to the concrete
// type for lbCustomerList.
wCustomersList::wCustomersList(QWidget* parent)
    : ReportWindow(QStringLiteral("wCustomersList"), new CStyleGridSort, parent)
    , lbCustomerList(static_cast<CStyleGridSort*>(Grid()))
{
    lbCustomerList->setObjectName(QStringLiteral("lbCustomerList"));
    setWindowTitle(QStringLiteral("Customer List"));
    SetHeaders(Headers());
}

wCustomersList* wCustomersList::Open(Kind kind, bool askCampaign)
{
    auto* window = new wCustomersList;
    window->bringToFront();
    // A chooser is shown only for campaign-bound kinds and only with askCampaign; otherwise
    // mCampaign stays 0 and reportCampaign fills it later.
    if (CampaignBound(kind) && askCampaign) {
        wSelectCampaign chooser(*DataSource(), true, window);
        Environment::current().runModal(&chooser);
        // The campaign showing in the chooser, whichever way it was left.
        window->mCampaign = chooser.CampaignID();
    }
    window->Update(kind);
    return window;
}

void wCustomersList::Update(Kind kind)
{
    switch (kind) {
    case Kind::All:
        UpdateListAll();
        break;
    case Kind::Active:
        UpdateListActive();
        break;
    case Kind::Ordered:
        UpdateListOrder();
        break;
    case Kind::NotOrdered:
        UpdateListNoOrder();
        break;
    case Kind::New:
        UpdateListNewOrder();
        break;
    }
}

// Caches on first use, so later updates of the same window keep that campaign even if the current
// campaign changes.
int wCustomersList::reportCampaign()
{
    if (mCampaign == 0)
        mCampaign = kovoCommonSQL::GetCampaignIDCurrent(*DataSource());
    return mCampaign;
}

void wCustomersList::UpdateListAll()
{
    run(Kind::All);
}

void wCustomersList::UpdateListActive()
{
    run(Kind::Active);
}

void wCustomersList::UpdateListOrder()
{
    run(Kind::Ordered);
}

void wCustomersList::UpdateListNoOrder()
{
    run(Kind::NotOrdered);
}

void wCustomersList::UpdateListNewOrder()
{
    run(Kind::New);
}

void wCustomersList::run(Kind kind)
{
    setWindowTitle(CustomerReportRows::Title(kind));
    if (!BuildSetup()) // the page setup was cancelled: the window has closed
        return;
    ZRDataSource* data = DataSource();
    RecordSet records;
    if (data) {
        // Kinds not bound to a campaign get 0. After a query error the warning is shown and the
        // records are replaced with an empty set. The grid is then still rebuilt with headers and
        // no rows, as it also is when there is no data source.
        records = data->SQLSelect(CustomerReportRows::Sql(kind, CustomerReportRows::CampaignBound(kind) ? reportCampaign() : 0));
        if (data->Error()) {
            records = RecordSet();
            Environment::current().showMessage(this, kErrorGettingData, Environment::MessageKind::Warning);
        }
    }
    UpdatingStart();
    SetColWidths();
    ReportGridWriter grid(*lbCustomerList->Model());
    CustomerReportRows::Fill(grid, records, kind);
    UpdatingEnd();
}

void wCustomersList::SetColWidths()
{
    CStyleGridSort* grid = lbCustomerList;
    grid->SetColumnCount(kColumns);
    // Grid columns are numbered from 1, so the width of column n is widths[n-1].
    for (int column = 1; column <= kColumns; ++column)
        grid->SetColumnKind(column, StyleGridKind::kTextBordered);
    SetHeaders(CustomerReportRows::Headers());
    // Each width comes from PageColumnWidth through the callback, which lets CustomerReportRows
    // size columns to the page.
    const QVector<int> widths = CustomerReportRows::ColumnWidths(
        [this](int less, int fallback, bool needsWidePage) { return PageColumnWidth(less, fallback, needsWidePage); });
    for (int column = 1; column <= widths.size(); ++column)
        grid->SetColumnWidth(column, widths.at(column - 1));
    grid->SetColumnAlignment(ColLastOrder, StyleGridKind::kAlignRight);
    grid->SetDefaultBorders(StyleGridBorders::none());
}
