#include "invoices/wTallySheet.h"

#include "app/App.h"
#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/InvoiceReportText.h"
#include "reports/CStyleGridSort.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace InvoiceReportText;

namespace {
enum Column { ColCode = 1, ColQty, ColDescription };

RecordSet select(const QString& sql)
{
    ZRDataSource* data = App::DataSource();
    return data ? data->SQLSelect(sql) : RecordSet();
}
} // namespace

wTallySheet::wTallySheet(QWidget* parent)
    : ReportWindow(QStringLiteral("wTallySheet"), new CStyleGridSort, parent)
    , lbTallySheet(static_cast<CStyleGridSort*>(Grid()))
{
    lbTallySheet->setObjectName(QStringLiteral("lbTallySheet"));
    // The brochure headings hold the rows together: header clicks do not sort.
    lbTallySheet->HandleColumnHeaderClicks = false;
    lbTallySheet->HandleCornerButtonClicks = false;
    lbTallySheet->SetRowHeaderWidth(0);
    SetHeaders({kColProdCodeHeader, kColQtyHeader, kColDescriptionHeader});
    lbTallySheet->SetExtendedCells();

    stExplanation = new QLabel(kTallyExplanation, this);
    stExplanation->setObjectName(QStringLiteral("stExplanation"));
    stExplanation->setWordWrap(true);
    mSortChoice = new QComboBox(this);
    mSortChoice->setObjectName(QStringLiteral("mSortChoice"));
    ControlsRow()->addWidget(stExplanation, 1);
    ControlsRow()->addWidget(mSortChoice);
    SetupSortMenu();
    connect(mSortChoice, &QComboBox::currentTextChanged, this, &wTallySheet::sortChoiceChanged);
    setWindowTitle(kTitleTallySheet);
}

void wTallySheet::SetupSortMenu()
{
    mUpdateable = false;
    mSortChoice->clear();
    mSortChoice->addItems({kSortChoiceDescription, kSortChoiceDescriptionNoCampaign, kSortChoiceProdcode});
    mSortChoice->setCurrentIndex(2);
    mUpdateable = true;
}

void wTallySheet::SetColWidths()
{
    lbTallySheet->SetColumnWidth(ColCode, 70);
    lbTallySheet->SetColumnWidth(ColQty, 40);
    lbTallySheet->SetColumnWidth(ColDescription, PageColumnWidth(112, 440, false));
}

wTallySheet* wTallySheet::ShowForCampaign(qint32 campaign, int order)
{
    auto* report = new wTallySheet;
    report->mCampaign = campaign;
    report->mOrderNumber = order > 0 ? QString::number(order) : QString();
    report->UpdateList();
    return report->ShowFilled() ? report : nullptr;
}

bool wTallySheet::ChooseCampaign()
{
    if (!ReportWindow::ChooseCampaign(false))
        return false;
    UpdateList();
    return true;
}

void wTallySheet::sortChoiceChanged()
{
    // Before a campaign was chosen there is nothing to sort.
    if (mUpdateable && mCampaign != 0 && mSortChoice->currentText() != mSortUsed)
        UpdateList();
}

void wTallySheet::UpdateList()
{
    if (!BuildSetup())
        return;
    SetColWidths();
    QString orders;
    const bool valid = OrderNumbers(&orders);
    const QString c = QString::number(CampaignOrCurrent());
    const QString ordersClause = orders.isEmpty() ? QString()
                                                  : QStringLiteral(" and invordernumber in (%1)").arg(orders);
    const QString choice = mSortChoice->currentText();
    const bool withCampaign = choice != kSortChoiceDescriptionNoCampaign;
    QString sql;
    if (withCampaign) {
        sql = QStringLiteral("select campaign,prodcode,description,shade,sum(qty) as qty from vtallysheet "
                             " where invcampaign=%1%2 group by 1,2,3,4")
                  .arg(c, ordersClause)
              + (choice == kSortChoiceDescription ? QStringLiteral(" order by campaign,description,shade")
                                                  : QStringLiteral(" order by campaign,prodcode"));
        mSortUsed = choice == kSortChoiceDescription ? kSortChoiceDescription : kSortChoiceProdcode;
    } else {
        sql = QStringLiteral("select prodcode,description,shade,sum(qty) as qty from vtallysheet "
                             " where invcampaign=%1%2 group by 1,2,3 order by description,shade")
                  .arg(c, ordersClause);
        mSortUsed = kSortChoiceDescriptionNoCampaign;
    }
    UpdatingStart();
    lbTallySheet->SetRowCount(0);
    if (valid) {
        ShowDetail(select(sql), withCampaign);
        appendCustomerRow(orders);
    }
    UpdatingEnd();
}

void wTallySheet::ShowDetail(const RecordSet& products, bool withCampaign)
{
    lbTallySheet->SetRowCount(0);
    if (!products || products.recordCount() == 0)
        return;
    const int codeLength = kovoOptions::ProdcodeLength(*App::DataSource());
    StyleGridBorders line = StyleGridBorders::bottomOnly();
    auto heading = [this](qint64 campaign) {
        const int row = lbTallySheet->AddRow();
        // The campaign as the user knows it (2026-18), not its stored id.
        lbTallySheet->SetCellText(row, ColCode,
                                  kHeadingBrochure + QLatin1Char(' ')
                                      + kovoCommonSQL::FormatCampaignID(static_cast<int>(campaign), 0));
        lbTallySheet->SetCellSpan(row, ColCode, 3); // wider than the code column
    };
    RecordSet rs = products;
    qint64 campaign = withCampaign ? rs.integer(QStringLiteral("campaign")) : 0;
    if (withCampaign)
        heading(campaign);
    for (; !rs.atEnd(); rs.moveNext()) {
        if (withCampaign && rs.integer(QStringLiteral("campaign")) != campaign) {
            campaign = rs.integer(QStringLiteral("campaign"));
            lbTallySheet->AddRow(); // separator
            heading(campaign);
        }
        // A special is named by its description; it has no product code to show.
        const qint64 code = rs.integer(QStringLiteral("prodcode"));
        const int row = lbTallySheet->AddRow(
            {code >= InvoiceQueries::kFirstSpecialCode ? QString()
                                                       : kovoCommonFunctions::ProdcodeForDisplay(code, codeLength),
             rs.text(QStringLiteral("qty")),
             DescriptionWithShade(rs.text(QStringLiteral("description")), rs.text(QStringLiteral("shade")))});
        for (int column = ColCode; column <= ColDescription; ++column)
            lbTallySheet->SetCellBorders(row, column, line);
    }
    lbTallySheet->AddRow(); // the empty row before the customer row
}

void wTallySheet::appendCustomerRow(const QString& orders)
{
    RecordSet rs = select(QStringLiteral("select count(distinct(custid)) from invoices where campaign=%1")
                              .arg(CampaignOrCurrent())
                          + (orders.isEmpty() ? QString() : QStringLiteral(" and ordernumber in (%1)").arg(orders)));
    if (!rs || rs.atEnd())
        return;
    const int row = lbTallySheet->AddRow();
    lbTallySheet->SetCellText(row, ColQty, rs.text(0));
    lbTallySheet->SetCellText(row, ColDescription, kovoTexts::kCustomers);
}
