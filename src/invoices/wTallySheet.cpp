/*
 * Shows a campaign's tally sheet in a report window: a grid, plus a row holding an explanation and
 * a sort combo box. ShowForCampaign and ChooseCampaign set the campaign and call UpdateList.
 * UpdateList resolves the combo's text to a TallySheetRows sort, records it in mSortUsed, empties
 * the grid and refills it through TallySheetRows::Fill. A combo change refills only while
 * mUpdateable is set, a campaign is chosen and the text differs from mSortUsed.
 */
#include "invoices/wTallySheet.h"

#include "invoices/InvoiceReportText.h"
#include "invoices/TallySheetRows.h"
#include "reports/CStyleGridSort.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace InvoiceReportText;

wTallySheet::wTallySheet(QWidget* parent)
    : ReportWindow(QStringLiteral("wTallySheet"), new CStyleGridSort, parent)
    , lbTallySheet(static_cast<CStyleGridSort*>(Grid()))
{
    lbTallySheet->setObjectName(QStringLiteral("lbTallySheet"));
    // The brochure headings hold the rows together: header clicks do not sort.
    lbTallySheet->HandleColumnHeaderClicks = false;
    lbTallySheet->HandleCornerButtonClicks = false;
    lbTallySheet->SetRowHeaderWidth(0);
    SetHeaders(TallySheetRows::Headers());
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
    // Clearing and refilling the combo fires currentTextChanged; with mUpdateable false,
    // sortChoiceChanged ignores those intermediate texts.
    mUpdateable = false;
    mSortChoice->clear();
    mSortChoice->addItems({kSortChoiceDescription, kSortChoiceDescriptionNoCampaign, kSortChoiceProdcode});
    // Index 2 is kSortChoiceProdcode, so a new sheet sorts by product code.
    mSortChoice->setCurrentIndex(2);
    mUpdateable = true;
}

void wTallySheet::SetColWidths()
{
    const QVector<int> widths = TallySheetRows::ColumnWidths(
        [this](int less, int fallback, bool needsWidePage) { return PageColumnWidth(less, fallback, needsWidePage); });
    // Widths are counted from index 0 but grid columns from 1, so widths.at(0) sets column 1.
    for (int column = 1; column <= widths.size(); ++column)
        lbTallySheet->SetColumnWidth(column, widths.at(column - 1));
}

wTallySheet* wTallySheet::ShowForCampaign(qint32 campaign, int order)
{
    auto* report = new wTallySheet;
    report->mCampaign = campaign;
    // An order of 0 or below leaves the order text empty, meaning every order; order 12 becomes
    // "12".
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
    // When BuildSetup fails nothing changes: the grid, its widths and mSortUsed stay as they were.
    if (!BuildSetup())
        return;
    SetColWidths();
    QString orders;
    const bool valid = OrderNumbers(&orders);
    const TallySheetRows::Sort sort = TallySheetRows::SortOfChoice(mSortChoice->currentText());
    // mSortUsed records the text of the sort actually applied; any sort other than the two
    // description ones is recorded as kSortChoiceProdcode.
    mSortUsed = sort == TallySheetRows::Sort::ByDescription                  ? kSortChoiceDescription
                : sort == TallySheetRows::Sort::ByDescriptionWithoutCampaign ? kSortChoiceDescriptionNoCampaign
                                                                             : kSortChoiceProdcode;
    UpdatingStart();
    ReportGridWriter grid(*lbTallySheet->Model());
    grid.RemoveAllRows();
    // Invalid order numbers still leave the grid emptied, with no rows.
    if (valid)
        TallySheetRows::Fill(grid, *DataSource(), CampaignOrCurrent(), orders, sort);
    UpdatingEnd();
}
