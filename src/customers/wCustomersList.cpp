#include "customers/wCustomersList.h"

#include "app/App.h"
#include "campaigns/wSelectCampaign.h"
#include "customers/CustomerQueries.h"
#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoTexts.h"
#include "platform/Environment.h"
#include "reports/CStyleGridSort.h"

const QString wCustomersList::kTitleAllCustomers = QStringLiteral("Customers List");
const QString wCustomersList::kTitleActiveCustomers = QStringLiteral("Active Customers List");
const QString wCustomersList::kTitleOrderCustomers = QStringLiteral("Ordered Customers List");
const QString wCustomersList::kTitleNoOrderCustomers = QStringLiteral("No Order Customers List");
const QString wCustomersList::kTitleNewCustomers = QStringLiteral("New Customers List");
const QString wCustomersList::kColNameHeader = QStringLiteral("Name");
const QString wCustomersList::kColAddressHeader = QStringLiteral("Address");
const QString wCustomersList::kColPhone1Header = QStringLiteral("Phone 1");
const QString wCustomersList::kColPhone2Header = QStringLiteral("Phone 2");
const QString wCustomersList::kColLastOrderHeader = QStringLiteral("Last Order");

namespace {
enum Column { ColName = 1, ColAddress, ColPhone1, ColPhone2, ColLastOrder };
constexpr int kColumns = 5;
// The four fixed columns and a little room: what the address column leaves.
constexpr int kOtherColumns = 402;
constexpr int kAddressFallback = 150;
const QString kErrorGettingData = QStringLiteral("Error getting data");
} // namespace

wCustomersList::wCustomersList(QWidget* parent)
    : ReportWindow(QStringLiteral("wCustomersList"), new CStyleGridSort, parent)
    , lbCustomerList(static_cast<CStyleGridSort*>(Grid()))
{
    lbCustomerList->setObjectName(QStringLiteral("lbCustomerList"));
    setWindowTitle(QStringLiteral("Customer List"));
    SetHeaders({kColNameHeader, kColAddressHeader, kColPhone1Header, kColPhone2Header, kColLastOrderHeader});
}

wCustomersList* wCustomersList::Open(Kind kind, bool askCampaign)
{
    auto* window = new wCustomersList;
    window->bringToFront();
    const bool campaignBound = kind == Kind::Ordered || kind == Kind::NotOrdered || kind == Kind::New;
    if (campaignBound && askCampaign) {
        wSelectCampaign chooser(*App::DataSource(), true, window);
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

int wCustomersList::reportCampaign()
{
    if (mCampaign == 0)
        mCampaign = kovoCommonSQL::GetCampaignIDCurrent(*App::DataSource());
    return mCampaign;
}

void wCustomersList::UpdateListAll()
{
    run(kTitleAllCustomers, CustomerQueries::ReportAll(), false);
}

void wCustomersList::UpdateListActive()
{
    run(kTitleActiveCustomers, CustomerQueries::ReportActive(), false);
}

void wCustomersList::UpdateListOrder()
{
    run(kTitleOrderCustomers, CustomerQueries::ReportOrdered(reportCampaign()), true);
}

void wCustomersList::UpdateListNoOrder()
{
    run(kTitleNoOrderCustomers, CustomerQueries::ReportNotOrdered(reportCampaign()), true);
}

void wCustomersList::UpdateListNewOrder()
{
    run(kTitleNewCustomers, CustomerQueries::ReportNew(reportCampaign()), false);
}

void wCustomersList::run(const QString& title, const QString& sql, bool grouped)
{
    setWindowTitle(title);
    if (!BuildSetup()) // the page setup was cancelled: the window has closed
        return;
    ZRDataSource* data = App::DataSource();
    RecordSet records;
    if (data) {
        records = data->SQLSelect(sql);
        if (data->Error()) {
            records = RecordSet();
            Environment::current().showMessage(this, kErrorGettingData, Environment::MessageKind::Warning);
        }
    }
    ShowRecords(records, grouped);
}

void wCustomersList::SetColWidths()
{
    CStyleGridSort* grid = lbCustomerList;
    grid->SetColumnCount(kColumns);
    for (int column = 1; column <= kColumns; ++column)
        grid->SetColumnKind(column, StyleGridKind::kTextBordered);
    SetHeaders({kColNameHeader, kColAddressHeader, kColPhone1Header, kColPhone2Header, kColLastOrderHeader});
    grid->SetColumnWidth(ColName, 120);
    // The address takes what the paper leaves (the frame never goes below
    // its floor); on paper too narrow for the other columns it gets a
    // column of its own width.
    const int printable = PageColumnWidth(0, kOtherColumns + kAddressFallback);
    const int address = printable - kOtherColumns;
    grid->SetColumnWidth(ColAddress, address > 0 ? address : kAddressFallback);
    grid->SetColumnWidth(ColPhone1, 100);
    grid->SetColumnWidth(ColPhone2, 100);
    grid->SetColumnWidth(ColLastOrder, 80);
    grid->SetColumnAlignment(ColLastOrder, StyleGridKind::kAlignRight);
    grid->SetDefaultBorders(StyleGridBorders::none());
}

void wCustomersList::ShowRecords(RecordSet records, bool grouped)
{
    CStyleGridSort* grid = lbCustomerList;
    UpdatingStart();
    grid->RemoveAllRows();
    SetColWidths();
    QString street;
    int groupStart = 0;
    const StyleGridBorders ruled = StyleGridBorders::bottomOnly();
    for (; records && !records.atEnd(); records.moveNext()) {
        const QString stnum = records.text(QStringLiteral("stnum"));
        const QString stname = records.text(QStringLiteral("stname"));
        const QString lastOrder = records.text(QStringLiteral("lastorder"));
        const int row = grid->AddRow(
            {records.text(QStringLiteral("name")), stnum + QLatin1Char(' ') + stname,
             records.text(QStringLiteral("phone1")), records.text(QStringLiteral("phone2")),
             lastOrder.isEmpty() ? QStringLiteral(" ")
                                 : kovoCommonSQL::FormatCampaignID(static_cast<int>(lastOrder.toLongLong()), 0)});
        for (int column = 1; column <= kColumns; ++column)
            grid->SetCellBorders(row, column, ruled);
        if (!grouped)
            continue;
        grid->SetItemData(row, stnum);
        const QString key = funcs::LeftWords(stname, 1);
        if (street.isEmpty()) {
            street = key;
            groupStart = row;
        } else if (key.compare(street, Qt::CaseInsensitive) != 0) {
            if (groupStart < row - 1)
                grid->SortAddressAsRowData(groupStart, row - 1);
            street = key;
            groupStart = row;
        }
    }
    const int customers = grid->RowCount();
    if (grouped && !street.isEmpty() && groupStart < customers)
        grid->SortAddressAsRowData(groupStart, customers);

    const int total = grid->AddRow();
    StyleGridCellStyle bold = grid->ColumnStyle(ColPhone1);
    bold.bold = true;
    grid->SetCellText(total, ColPhone1, kovoTexts::kCustomers);
    grid->SetCellSpan(total, ColPhone1, 2);
    grid->SetCellAlignment(total, ColPhone1, StyleGridKind::kAlignRight);
    grid->SetCellStyle(total, ColPhone1, bold);
    grid->SetCellText(total, ColLastOrder, QString::number(customers));
    grid->SetCellBorders(total, ColLastOrder, ruled);
    UpdatingEnd();
}
