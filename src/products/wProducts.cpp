/*
 * Builds and runs the Products browser: a campaign popup, a popup for all entries or products
 * only, an Only Sold check box, a Find tab with four filter fields, and a sortable multi-select
 * grid with count and quantity labels. Choosers, the Find button and Return in any filter field
 * all lead to UpdateProductList. It builds a ProductCatalogue query from the controls, selects the
 * rows and hands them to ProductRows::ListRows for the grid. mPauseUpdate stops a refill while
 * BuildCampaignMenu or campaignChanged adjust the controls themselves. The window fills itself on
 * its first show, and the codes of the selected rows feed the history report, the product-edit
 * signal or the registered special editor.
 */
#include "products/wProducts.h"

#include "data/RecordSet.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "platform/Environment.h"
#include "products/ProductCatalogue.h"
#include "products/ProductFields.h"
#include "products/ProductInput.h"
#include "data/SoldSummary.h"
#include "products/ProductTexts.h"
#include "products/ProductRows.h"
#include "products/wProductHistory.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A function-local static, so one registered editor is shared by every wProducts window. It stays
// empty until SetSpecialEditor is called, and while empty, specials cannot be edited from here.
wProducts::SpecialEditor& specialEditor()
{
    static wProducts::SpecialEditor editor;
    return editor;
}

// The second entry of the products/specials popup. Index 0 is the "All" option, which
// UpdateProductList reads as "with specials".
const QString kProductsOnly = QStringLiteral("Products");

} // namespace

void wProducts::SetSpecialEditor(SpecialEditor editor)
{
    specialEditor() = std::move(editor);
}

wProducts::wProducts(DataSourceAccess data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wProducts"), Bar::Full, parent), m_DataSource(std::move(data))
{
    setObjectName(QStringLiteral("wProducts"));
    setWindowTitle(QStringLiteral("Products"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    mCampaign = new QComboBox(central);
    mCampaign->setObjectName(QStringLiteral("mCampaign"));
    mCampaign->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    mProdSpecChoice = new QComboBox(central);
    mProdSpecChoice->setObjectName(QStringLiteral("mProdSpecChoice"));
    mProdSpecChoice->addItems({kovoOptions::kOptionAll, kProductsOnly});
    cOnlySold = new QCheckBox(QStringLiteral("&Only Products Sold"), central);
    cOnlySold->setObjectName(QStringLiteral("cOnlySold"));
    cOnlySold->setChecked(true);

    tpInfoFind = new QTabWidget(central);
    tpInfoFind->setObjectName(QStringLiteral("tpInfoFind"));
    auto* findPage = new QWidget(tpInfoFind);
    // A width of 0 sets no maximum, so the description field can stretch.
    auto field = [findPage](const char* name, int width) {
        auto* edit = new QLineEdit(findPage);
        edit->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            edit->setMaximumWidth(width);
        return edit;
    };
    eBrochure = field("eBrochure", 45);
    ePage = field("ePage", 55);
    eProdcode = field("eProdcode", 80);
    eDescription = field("eDescription", 0);
    ProductFields::MakeBrochureField(eBrochure, true);
    ProductFields::MakeDigitsField(ePage);
    ProductFields::MakeDigitsField(eProdcode);
    for (QLineEdit* edit : {eBrochure, ePage, eDescription})
        ProductFields::SelectOnFocus(edit);
    // The data source is dereferenced here, so it must be available when the window is built.
    ProductFields::SelectCodeOnFocus(eProdcode, *m_DataSource());
    bFindProducts = new QPushButton(QStringLiteral("F&ind"), findPage);
    bFindProducts->setObjectName(QStringLiteral("bFindProducts"));

    auto* find = new QHBoxLayout(findPage);
    auto label = [findPage](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, findPage);
        caption->setBuddy(buddy);
        return caption;
    };
    find->addWidget(label(QStringLiteral("Broch"), eBrochure));
    find->addWidget(eBrochure);
    find->addWidget(label(QStringLiteral("Page"), ePage));
    find->addWidget(ePage);
    find->addWidget(label(QStringLiteral("Prodcode"), eProdcode));
    find->addWidget(eProdcode);
    find->addWidget(label(QStringLiteral("Desc/Shade"), eDescription));
    find->addWidget(eDescription, 1);
    find->addWidget(bFindProducts);
    tpInfoFind->addTab(findPage, QStringLiteral("Find"));

    auto* infoPage = new QWidget(tpInfoFind);
    stBrochures = new QLabel(kovoTexts::kBrochureOptions.join(QString()), infoPage);
    stBrochures->setObjectName(QStringLiteral("stBrochures"));
    auto* info = new QHBoxLayout(infoPage);
    info->addWidget(stBrochures);
    info->addStretch(1);
    tpInfoFind->addTab(infoPage, QStringLiteral("Info"));

    lbProducts = new CStyleGridSort(central);
    lbProducts->setObjectName(QStringLiteral("lbProducts"));
    lbProducts->SetMultipleSelection(true);
    lbProducts->setContextMenuPolicy(Qt::CustomContextMenu);
    SetUpCols();

    stProdCount = new QLabel(QStringLiteral("0-0"), central);
    stProdCount->setObjectName(QStringLiteral("stProdCount"));
    stProdCount->setToolTip(QStringLiteral(
        "This is the number of different products you have selected followed by how many you have listed."));
    stQtyTotal = new QLabel(central);
    stQtyTotal->setObjectName(QStringLiteral("stQtyTotal"));
    stQtyTotal->setToolTip(QStringLiteral("This is the total Qty sold of the products you have listed."));
    stQtyTotal->setMinimumWidth(60);
    bHistory = new QPushButton(QStringLiteral("Hi&story"), central);
    bHistory->setObjectName(QStringLiteral("bHistory"));
    bHistory->setToolTip(
        QStringLiteral("This button allows the sales history of all selected products to be shown in the one report."));
    bHistory->setEnabled(false);
    pwWorking = new QProgressBar(central);
    pwWorking->setObjectName(QStringLiteral("pwWorking"));
    // A range of 0 to 0 makes the bar a busy indicator with no progress value.
    pwWorking->setRange(0, 0);
    pwWorking->setMaximumWidth(80);
    pwWorking->setTextVisible(false);
    pwWorking->hide();

    auto* choosers = new QHBoxLayout;
    auto* campaignLabel = new QLabel(QStringLiteral("Campaign"), central);
    campaignLabel->setBuddy(mCampaign);
    choosers->addWidget(campaignLabel);
    choosers->addWidget(mCampaign);
    choosers->addSpacing(12);
    choosers->addWidget(mProdSpecChoice);
    choosers->addSpacing(12);
    choosers->addWidget(cOnlySold);
    choosers->addStretch(1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Items"), central));
    totals->addWidget(stProdCount);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Qty"), central));
    totals->addWidget(stQtyTotal);
    totals->addWidget(pwWorking);
    totals->addStretch(1);
    totals->addWidget(bHistory);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(choosers);
    layout->addWidget(tpInfoFind);
    layout->addWidget(lbProducts, 1);
    layout->addLayout(totals);
    resize(760, 560);

    setTabOrder(eBrochure, ePage);
    setTabOrder(ePage, eProdcode);
    setTabOrder(eProdcode, eDescription);
    setTabOrder(eDescription, bFindProducts);

    connect(mCampaign, &QComboBox::currentIndexChanged, this, &wProducts::campaignChanged);
    connect(mProdSpecChoice, &QComboBox::currentIndexChanged, this, [this] {
        // Switching between all entries and products only puts the sort indicator back on column 0
        // before refilling.
        lbProducts->SetSortIndicatorColumn(0);
        if (!mPauseUpdate)
            UpdateProductList();
    });
    connect(cOnlySold, &QCheckBox::clicked, this, [this] {
        if (!mPauseUpdate)
            UpdateProductList();
    });
    connect(bFindProducts, &QPushButton::clicked, this, &wProducts::UpdateProductList);
    for (QLineEdit* edit : {ePage, eProdcode, eDescription})
        connect(edit, &QLineEdit::returnPressed, this, &wProducts::UpdateProductList);
    connect(eBrochure, &QLineEdit::returnPressed, this, &wProducts::UpdateProductList);
    // A brochure letter moves on to the page.
    connect(eBrochure, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on user edits, so setBrochure never moves the focus. Clearing the
        // field also leaves the focus where it is.
        if (!text.isEmpty())
            ePage->setFocus();
    });
    connect(bHistory, &QPushButton::clicked, this, &wProducts::ShowHistory);
    connect(lbProducts, &StyleGrid::SelectionChanged, this, &wProducts::selectionChanged);
    connect(lbProducts, &StyleGrid::CellDoubleClicked, this, [this](int row, int) {
        // Row 0 holds the headings that SetUpCols writes, so a double-click there does nothing.
        if (row > 0)
            ShowHistory();
    });
    connect(lbProducts, &QWidget::customContextMenuRequested, this, &wProducts::showContextMenu);
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    // The modulo wraps from the last tab to the first: with two tabs, 1 becomes (1 + 1) % 2 = 0.
    connect(nextTab, &QShortcut::activated, this,
            [this] { tpInfoFind->setCurrentIndex((tpInfoFind->currentIndex() + 1) % tpInfoFind->count()); });

}

void wProducts::RefreshCatalogue()
{
    // BuildCampaignMenu fills under a pause, so the list is refilled once, by the explicit call.
    BuildCampaignMenu();
    UpdateProductList();
}

void wProducts::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    // Only the first show fills the window. Later shows keep the list as it was.
    if (m_Filled)
        return;
    m_Filled = true;
    BuildCampaignMenu();
    UpdateProductList();
}

void wProducts::SetUpCols()
{
    const QStringList headings = {ProductTexts::kColBrochureHeading, ProductTexts::kColPageHeading,
                                  ProductTexts::kColProdCodeHeading, ProductTexts::kColDescriptionHeading,
                                  ProductTexts::kColShadeHeading,    ProductTexts::kColPriceHeading,
                                  ProductTexts::kColQtyHeading};
    const int widths[] = {45, 40, 70, 260, 150, 70, 50};
    lbProducts->SetColumnCount(int(headings.size()));
    // The heading style is column 1's style made bold, and the same style is applied to every
    // heading.
    StyleGridCellStyle heading = lbProducts->ColumnStyle(1);
    heading.bold = true;
    // Headings go in row 0, columns 1 to 7. The widths array is indexed by column minus one.
    for (int column = 1; column <= headings.size(); ++column) {
        lbProducts->SetCellText(0, column, headings.at(column - 1));
        lbProducts->SetHeaderStyle(column, heading);
        lbProducts->SetColumnWidth(column, widths[column - 1]);
    }
    lbProducts->SetColumnAlignment(ColPrice, StyleGridKind::kAlignRight);
    lbProducts->SetColumnAlignment(ColQty, StyleGridKind::kAlignRight);
    lbProducts->SetDefaultBorders(StyleGridBorders::none());
    // The sort kind of the column is set before the grid sorts by it.
    lbProducts->OnColumnHeaderMouseClick = [this](int column) {
        if (column == ColPage || column == ColQty)
            lbProducts->SortType = CStyleGridSort::kSortNumber;
        else if (column == ColPrice)
            lbProducts->SortType = CStyleGridSort::kSortMoney;
        else
            lbProducts->SortType = CStyleGridSort::kSortText;
        return false;
    };
}

void wProducts::BuildCampaignMenu()
{
    // Clearing and adding items fires currentIndexChanged. The pause keeps each step from
    // refilling the list, and the earlier flag is restored so a caller that had paused stays
    // paused.
    const bool paused = mPauseUpdate;
    mPauseUpdate = true;
    mCampaign->clear();
    // "All" carries 0 as its data, which SelectedCampaign returns.
    mCampaign->addItem(kovoOptions::kOptionAll, 0);
    if (ZRDataSource* data = m_DataSource()) {
        for (const int campaign : ProductCatalogue::ProductCampaigns(*data))
            mCampaign->addItem(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
    }
    // With no campaign having products, the current campaign is added so that index 1 exists. The
    // menu then opens on the first entry after "All".
    if (mCampaign->count() == 1) {
        const int current = kovoCommonSQL::GetCampaignIDCurrent(*m_DataSource());
        mCampaign->addItem(kovoCommonSQL::FormatCampaignID(current, 0), current);
    }
    mCampaign->setCurrentIndex(1);
    mPauseUpdate = paused;
}

int wProducts::SelectedCampaign() const
{
    // toInt gives 0 for "All" and for a popup with no selection.
    return mCampaign->currentData().toInt();
}

void wProducts::campaignChanged()
{
    const bool paused = mPauseUpdate;
    mPauseUpdate = true;
    // Choosing "All" forces Only Products Sold on. The change is made under the pause, and the
    // list is refilled once at the end unless a caller had paused.
    if (SelectedCampaign() == 0)
        cOnlySold->setChecked(true);
    lbProducts->SetSortIndicatorColumn(0);
    mPauseUpdate = paused;
    if (!paused)
        UpdateProductList();
}

void wProducts::UpdateProductList()
{
    ProductCatalogue::ListQuery query;
    query.campaign = SelectedCampaign();
    // Index 0 is "All", which lists specials along with products.
    query.withSpecials = mProdSpecChoice->currentIndex() == 0;
    query.onlySold = cOnlySold->isChecked();
    query.filters = {eBrochure->text(), ePage->text(), eProdcode->text(), eDescription->text()};
    ZRDataSource* data = m_DataSource();
    // A sold summary is used only when a data source exists and SoldSummary reports one present.
    query.soldSummary = data && SoldSummary::Present(*data);

    // The whole fill runs without giving the user a turn: no second query
    // or close can start inside it.
    lbProducts->SetLockDrawing(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pwWorking->show();
    // The fill runs without the event loop, so the bar is repainted now or it would not appear.
    if (pwWorking->isVisible())
        pwWorking->repaint();
    RecordSet rs;
    // Without a data source, or with empty SQL, rs stays default; the grid is still cleared and
    // the quantity label emptied.
    const QString sql = data ? ProductCatalogue::ProductListSql(*data, query) : QString();
    if (!sql.isEmpty())
        rs = data->SQLSelect(sql);
    lbProducts->RemoveAllRows();
    lbProducts->SetSortIndicatorColumn(0);
    // The total is shown only when rows came back; an empty result clears the label.
    if (rs && rs.recordCount() > 0)
        stQtyTotal->setText(QString::number(ListRecords(rs)));
    else
        stQtyTotal->clear();
    // Row 1 is the first product row, under the headings.
    lbProducts->ScrollToRow(1);
    lbProducts->SetLockDrawing(false);
    pwWorking->hide();
    QGuiApplication::restoreOverrideCursor();
    // The refill leaves nothing selected. This disables History and resets the count, for example
    // to "0-120".
    selectionChanged();
}

qint64 wProducts::ListRecords(RecordSet& rs)
{
    // The rows are told whether "All" campaigns is chosen and the product code length from the
    // options. Their total quantity is read before they move into the grid.
    auto rows = std::make_shared<ProductRows::ListRows>(rs, SelectedCampaign() == 0,
                                                        kovoOptions::ProdcodeLength(*m_DataSource()));
    const qint64 total = rows->TotalQty();
    lbProducts->AddRows(std::move(rows));
    return total;
}

void wProducts::UpdateSummaryTotals()
{
    // The selected count, then the listed count: 3 rows selected of 120 gives "3-120".
    stProdCount->setText(QStringLiteral("%1-%2").arg(lbProducts->SelectedRows().size()).arg(lbProducts->RowCount()));
}

void wProducts::selectionChanged()
{
    bHistory->setEnabled(!lbProducts->SelectedRows().isEmpty());
    UpdateSummaryTotals();
}

QList<qint64> wProducts::SelectedCodes() const
{
    QList<qint64> codes;
    // Codes follow the order of SelectedRows. Codes of 0 or below are skipped, and a code that is
    // already in the list is added only once.
    for (int row : lbProducts->SelectedRows()) {
        const qint64 code = lbProducts->CellTag(row, ColCode).toLongLong();
        if (code > 0 && !codes.contains(code))
            codes << code;
    }
    return codes;
}

void wProducts::ShowHistory()
{
    QList<qint32> codes;
    for (qint64 code : SelectedCodes())
        codes << qint32(code);
    // With nothing selected, no report window opens.
    if (codes.isEmpty())
        return;
    // With the Option key held, the campaigns without sales are listed too.
    wProductHistory::Show(*m_DataSource(), codes, Environment::current().optionKeyDown());
}

void wProducts::EditProduct()
{
    const int row = lbProducts->FirstSelectedRow();
    // FirstSelectedRow gives 0 when nothing is selected, and row 0 is the headings.
    if (row == 0)
        return;
    const qint64 code = lbProducts->CellTag(row, ColCode).toLongLong();
    // Codes up to kLargestProdcode are products and raise editProductRequested with the campaign,
    // or "All", and the row's brochure. Larger codes are specials, opened through the registered
    // editor; with none registered, nothing happens.
    if (code > 0 && code <= ProductInput::kLargestProdcode) {
        const int campaign = SelectedCampaign();
        emit editProductRequested(QString::number(code),
                                  campaign == 0 ? kovoOptions::kOptionAll : QString::number(campaign),
                                  lbProducts->CellText(row, ColBrochure));
    } else if (code > ProductInput::kLargestProdcode && specialEditor()) {
        specialEditor()(code);
    }
}

void wProducts::showContextMenu(const QPoint& position)
{
    const QList<int> rows = lbProducts->SelectedRows();
    if (rows.isEmpty())
        return;
    QMenu menu(this);
    // The label depends on whether one row or several rows are selected.
    QAction* history = menu.addAction(rows.size() == 1 ? ProductTexts::kHistory : ProductTexts::kHistoryAll);
    QAction* edit = menu.addAction(ProductTexts::kEditProduct);
    const qint64 first = lbProducts->CellTag(rows.first(), ColCode).toLongLong();
    // Edit depends on the first selected row: a product code always enables it, while a special
    // enables it only once an editor is registered.
    edit->setEnabled(first <= ProductInput::kLargestProdcode || bool(specialEditor()));
    QAction* chosen = menu.exec(lbProducts->viewport()->mapToGlobal(position));
    if (chosen == history)
        ShowHistory();
    else if (chosen == edit)
        EditProduct();
}

void wProducts::setBrochure(const QString& code)
{
    // Setting the text does not emit textEdited and does not refill the list; the filter applies
    // on Find or Return.
    eBrochure->setText(code);
}

void wProducts::SelectKovo()
{
    setBrochure(QStringLiteral("KC"));
}

void wProducts::SelectWB()
{
    setBrochure(QStringLiteral("WB"));
}

void wProducts::SelectCL()
{
    setBrochure(QStringLiteral("CL"));
}

void wProducts::SelectRD()
{
    setBrochure(QStringLiteral("RD"));
}

bool wProducts::ExportReport()
{
    // ReportCommands writes the grid. The result is returned, and the menu slot below discards it.
    return ReportCommands::ExportGrid(this, lbProducts);
}

void wProducts::_FileExportReport_Action()
{
    ExportReport();
}
