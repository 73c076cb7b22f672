/*
 * Builds the modal product search dialog. The four filter fields and Find feed FindProducts, which
 * asks ProductCatalogue for SQL built from the filters and the campaign ids, runs it through
 * m_Data and lists the records in lbCurrent through fill. SelectProductFrom sends records a caller
 * has already fetched through the same fill. Which of the three target pointers is set decides the
 * campaigns searched, whether specials are included, and where AddProductsToInvoice sends the
 * selected rows before accepting. Return searches from the fields or hands over from the list, and
 * reject marks the dialog as canceled.
 */
#include "products/wSelectProduct.h"

#include "app/CommandDispatch.h"
#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "products/ProductCatalogue.h"
#include "products/ProductFields.h"
#include "products/ProductInput.h"
#include "products/ProductRows.h"
#include "products/ProductSearchTargets.h"
#include "products/ProductTexts.h"
#include "reports/CStyleGridSort.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shown beside the campaign label above the list; three of the four codes the brochure actions
// write into eBrochure appear here, and RD does not.
const QString kLegend = QStringLiteral("KC-Kovo Catalogue WB-Wellbeing CL-Clearance");

// The main Return key and the keypad Enter both count, so keyPressEvent treats them alike.
bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
} // namespace

// m_Data is held by reference, so the data source must outlive the dialog.
wSelectProduct::wSelectProduct(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wSelectProduct"));
    setWindowTitle(QStringLiteral("Select Product"));
    setModal(true);

    // Each edit is parented to the dialog, so Qt deletes it. A width of 0 sets no cap, which lets
    // eDescription stretch across five grid columns.
    auto field = [this](const char* name, int width) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            edit->setMaximumWidth(width);
        return edit;
    };
    eBrochure = field("eBrochure", 50);
    ePage = field("ePage", 60);
    eProdcode = field("eProdcode", 90);
    eDescription = field("eDescription", 0);
    eDescription->setMaxLength(ProductFields::kTextLength);
    ProductFields::MakeBrochureField(eBrochure, true);
    ProductFields::MakeDigitsField(ePage);
    ProductFields::MakeDigitsField(eProdcode);
    for (QLineEdit* edit : {eBrochure, ePage, eDescription})
        ProductFields::SelectOnFocus(edit);
    // The code field gets its own focus handler, which is handed m_Data, instead of the plain
    // select-on-focus used by the other three fields.
    ProductFields::SelectCodeOnFocus(eProdcode, m_Data);

    bFind = new QPushButton(QStringLiteral("F&ind"), this);
    bFind->setObjectName(QStringLiteral("bFind"));
    stCampaignDetail = new QLabel(this);
    stCampaignDetail->setObjectName(QStringLiteral("stCampaignDetail"));
    stCampaignDetail->hide();

    // Columns are numbered from 1 to match ColBrochure = 1 through ColPrice = 7, and the headings
    // go into row 0.
    lbCurrent = new CStyleGridSort(this);
    lbCurrent->setObjectName(QStringLiteral("lbCurrent"));
    lbCurrent->SetColumnCount(7);
    lbCurrent->SetMultipleSelection(true);
    const QStringList headings = {QStringLiteral("Broch"), QStringLiteral("Camp"), QStringLiteral("Page"),
                                  QStringLiteral("ProdCode"), QStringLiteral("Description"), QStringLiteral("Shade"),
                                  QStringLiteral("Price")};
    const int widths[] = {45, 45, 40, 70, 200, 130, 70};
    for (int column = 1; column <= 7; ++column) {
        lbCurrent->SetCellText(0, column, headings.at(column - 1));
        lbCurrent->SetColumnWidth(column, widths[column - 1]);
    }
    lbCurrent->SetColumnAlignment(ColPrice, StyleGridKind::kAlignRight);
    // Returning true tells CStyleGridSort::HeaderClickEvent that the click is handled. The grid's
    // own text sort is then skipped in favour of sortBy, which uses cell tags for some columns.
    lbCurrent->OnColumnHeaderMouseClick = [this](int column) {
        sortBy(column);
        return true;
    };
    lbCurrent->setMinimumSize(640, 240);

    bSelect = new QPushButton(QStringLiteral("&Select"), this);
    bSelect->setObjectName(QStringLiteral("bSelect"));
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bAddProduct = new QPushButton(QStringLiteral("&New Product"), this);
    bAddProduct->setObjectName(QStringLiteral("bAddProduct"));
    // Hidden from the start. showEvent only sets its enabled state, and nothing in this file shows
    // it.
    bAddProduct->hide();
    // Return belongs to the search and to the list, never to a default button.
    for (QPushButton* button : {bFind, bSelect, bCancel, bAddProduct})
        button->setAutoDefault(false);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, this);
        caption->setBuddy(buddy);
        return caption;
    };
    auto* search = new QGridLayout;
    search->addWidget(label(QStringLiteral("Brochure"), eBrochure), 0, 0);
    search->addWidget(eBrochure, 0, 1);
    search->addWidget(label(QStringLiteral("Page"), ePage), 0, 2);
    search->addWidget(ePage, 0, 3);
    search->addWidget(label(QStringLiteral("Prodcode"), eProdcode), 0, 4);
    search->addWidget(eProdcode, 0, 5);
    search->addWidget(label(QStringLiteral("Desc/Shade"), eDescription), 1, 0);
    search->addWidget(eDescription, 1, 1, 1, 5);
    search->addWidget(new QLabel(QStringLiteral("Contains"), this), 1, 6);
    search->addWidget(bFind, 0, 6);
    search->setColumnStretch(7, 1);

    auto* legend = new QLabel(kLegend, this);
    auto* info = new QHBoxLayout;
    info->addWidget(legend);
    info->addStretch(1);
    info->addWidget(stCampaignDetail);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bAddProduct);
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bSelect);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(info);
    layout->addWidget(lbCurrent, 1);
    layout->addLayout(buttons);
    MenuBars::InstallSelectProdMenu(this);
    WindowPosition::Keep(this, QStringLiteral("wSelectProduct"));

    setTabOrder(eBrochure, ePage);
    setTabOrder(ePage, eProdcode);
    setTabOrder(eProdcode, eDescription);
    setTabOrder(eDescription, bFind);
    setTabOrder(bFind, lbCurrent);

    connect(bFind, &QPushButton::clicked, this, &wSelectProduct::FindProducts);
    connect(bSelect, &QPushButton::clicked, this, &wSelectProduct::AddProductsToInvoice);
    connect(bCancel, &QPushButton::clicked, this, &wSelectProduct::reject);
    connect(bAddProduct, &QPushButton::clicked, this, &wSelectProduct::openProductEntry);
    // Row 0 is the heading row, so double-clicking it does nothing. Any other row hands over the
    // whole current selection, not only the clicked row.
    connect(lbCurrent, &StyleGrid::CellDoubleClicked, this, [this](int row, int) {
        if (row > 0)
            AddProductsToInvoice();
    });
}

// Whether the add-product button is enabled is decided each time the dialog is shown, from whether
// the DataProductsEntry command can run. Focus starts in the page field.
void wSelectProduct::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bAddProduct->setEnabled(_EntryAddProduct_Enabled());
    ePage->setFocus();
}

// Only ids that are still 0 are looked up, so values a caller sets before searching are kept. The
// label always shows mCurrentCampaign, whether it was looked up or set by the caller.
void wSelectProduct::GetCampaigns()
{
    if (mCurrentCampaign == 0)
        mCurrentCampaign = kovoCommonSQL::GetCampaignIDCurrent(m_Data);
    if (mPreviousCampaign == 0)
        mPreviousCampaign = ProductCatalogue::CampaignBefore(m_Data, mCurrentCampaign, 1);
    stCampaignDetail->setText(ProductTexts::kCampaignPrefix + kovoCommonSQL::FormatCampaignID(mCurrentCampaign, 0));
}

// At least one of page, code or description must hold non-blank text. For example, brochure "KC"
// with the other fields blank returns early and leaves the list as it was.
void wSelectProduct::FindProducts()
{
    if (mCurrentCampaign == 0)
        GetCampaigns();
    ProductCatalogue::SearchQuery query;
    query.filters = {eBrochure->text(), ePage->text(), eProdcode->text(), eDescription->text()};
    if (query.filters.page.trimmed().isEmpty() && query.filters.code.trimmed().isEmpty()
        && query.filters.description.trimmed().isEmpty())
        return;
    // Entry-form mode applies only when the entry form is the target and there is no invoice
    // target.
    const bool forEntryForm = mProductEntryWindow && !mInvoiceWindow;
    // The entry form searches nine campaigns, so one campaign's name would mislead.
    stCampaignDetail->setVisible(!forEntryForm);
    query.nineCampaigns = forEntryForm;
    // upTo is counted from the data source's current campaign, not from mCurrentCampaign, so a
    // caller-set campaign does not move it.
    query.upTo = ProductCatalogue::CalendarCampaignAfter(m_Data, kovoCommonSQL::GetCampaignIDCurrent(m_Data), 3);
    query.current = mCurrentCampaign;
    query.previous = mPreviousCampaign;
    // Specials are listed only when neither entry form is a target; an invoice target or no target
    // at all includes them.
    query.withSpecials = !mProductEntryWindow && !mProductEntrySpecialWindow;

    // An empty SQL string leaves rs empty, and fill then shows the no-products row.
    const QString sql = ProductCatalogue::ProductSearchSql(m_Data, query);
    RecordSet rs;
    if (!sql.isEmpty())
        rs = m_Data.SQLSelect(sql);
    fill(rs);
}

// Fills any missing campaign ids and the label text before listing records the caller already
// queried. The copy is needed because fill takes a non-const reference.
void wSelectProduct::SelectProductFrom(const RecordSet& records)
{
    if (mCurrentCampaign == 0 || mPreviousCampaign == 0)
        GetCampaigns();
    RecordSet rs = records;
    fill(rs);
}

// Drawing stays locked while the rows are replaced. If nothing was added, a single row holding
// only the no-products text is added. Its prodcode tag is unset, so AddProductsToInvoice skips it.
void wSelectProduct::fill(RecordSet& rs)
{
    lbCurrent->SetLockDrawing(true);
    lbCurrent->RemoveAllRows();
    // The indicator is reset to 0, which no real column equals, so the next header click in sortBy
    // sorts ascending.
    lbCurrent->SetSortIndicatorColumn(0);
    if (rs)
        lbCurrent->AddRows(
            std::make_shared<ProductRows::SearchRows>(rs, kovoOptions::ProdcodeLength(m_Data)));
    if (lbCurrent->RowCount() == 0) {
        const int row = lbCurrent->AddRow();
        lbCurrent->SetCellText(row, ColDescription, ProductTexts::kNoProdFound);
    }
    lbCurrent->SetLockDrawing(false);
    // Row 1 is the first data row below the headings.
    lbCurrent->ScrollToRow(1);
}

// Replaces the grid's built-in header sort. A column outside 1..ColumnCount or an empty list is
// ignored. After fill, clicking Price sorts ascending, because the indicator is 0; clicking Price
// again flips the order to descending.
void wSelectProduct::sortBy(int column)
{
    if (column < 1 || column > lbCurrent->ColumnCount() || lbCurrent->RowCount() == 0)
        return;
    const bool backwards = lbCurrent->SortIndicatorColumn() == column ? !lbCurrent->SortBackwards() : false;
    // Brochure, description and shade compare as case-insensitive text, and every other column
    // compares as a number.
    const bool asText = column == ColBrochure || column == ColDescription || column == ColShade;
    // Campaign, prodcode and price compare by their cell tags. Page compares by its text read as
    // an integer, so "10" sorts after "9", and text that is not a number counts as 0.
    auto key = [this, column](int row) -> QVariant {
        switch (column) {
        case ColCampaign:
        case ColProdcode:
        case ColPrice:
            return lbCurrent->CellTag(row, column);
        case ColPage:
            return lbCurrent->CellText(row, column).toLongLong();
        default:
            return lbCurrent->CellText(row, column);
        }
    };
    lbCurrent->SetLockDrawing(true);
    // Sorting starts at row 1, which leaves the heading row in place.
    lbCurrent->SortRows(1, lbCurrent->RowCount(), [&](int a, int b) {
        // Rows without a description stay at the end either way.
        const bool aEmpty = lbCurrent->CellText(a, ColDescription).isEmpty();
        const bool bEmpty = lbCurrent->CellText(b, ColDescription).isEmpty();
        if (aEmpty != bEmpty)
            return bEmpty;
        const QVariant ka = key(a);
        const QVariant kb = key(b);
        int order = 0;
        if (asText)
            order = ka.toString().compare(kb.toString(), Qt::CaseInsensitive);
        else
            order = ka.toDouble() < kb.toDouble() ? -1 : (ka.toDouble() > kb.toDouble() ? 1 : 0);
        // backwards flips only the key order. The empty-description test returns before this
        // point, so it is never reversed.
        return backwards ? order > 0 : order < 0;
    });
    // The indicator and direction are recorded so that the next click on the same column can
    // reverse them.
    lbCurrent->SetSortIndicatorColumn(column);
    lbCurrent->SetSortBackwards(backwards);
    lbCurrent->SetLockDrawing(false);
}

// Unlike fill, this leaves the list truly empty, with no no-products row. The campaign ids are
// kept.
void wSelectProduct::ClearSearch()
{
    for (QLineEdit* edit : {eBrochure, ePage, eProdcode, eDescription})
        edit->clear();
    lbCurrent->RemoveAllRows();
}

// Does nothing, and leaves the dialog open, when there is no target or no selected row has a
// positive prodcode tag. Targets are tried in the order invoice, entry form, specials list, and
// only the first one set receives rows.
void wSelectProduct::AddProductsToInvoice()
{
    if (!mInvoiceWindow && !mProductEntryWindow && !mProductEntrySpecialWindow)
        return;
    // Only rows of a product or special: the "No Products Found" row has none.
    QList<int> rows;
    for (int row : lbCurrent->SelectedRows())
        if (lbCurrent->CellTag(row, ColProdcode).toLongLong() > 0)
            rows << row;
    if (rows.isEmpty())
        return;
    mHasCanceled = false;
    if (mInvoiceWindow) {
        // The invoice gets only the campaign tag modulo 100. For example, a tag of 1507 is passed
        // as 7.
        for (int row : rows)
            mInvoiceWindow->AddProduct(lbCurrent->CellTag(row, ColProdcode).toLongLong(),
                                       lbCurrent->CellTag(row, ColCampaign).toInt() % 100);
    } else if (mProductEntryWindow) {
        // The entry form receives only the first selected row, with the whole campaign tag as
        // text.
        const int row = rows.first();
        mProductEntryWindow->EditProduct(QString::number(lbCurrent->CellTag(row, ColProdcode).toLongLong()),
                                         QString::number(lbCurrent->CellTag(row, ColCampaign).toInt()),
                                         lbCurrent->CellText(row, ColBrochure));
    } else {
        for (int row : rows)
            mProductEntrySpecialWindow->AddToListTwo(lbCurrent->CellTag(row, ColProdcode).toLongLong(),
                                                     lbCurrent->CellText(row, ColPage),
                                                     lbCurrent->CellText(row, ColDescription),
                                                     lbCurrent->CellText(row, ColShade));
    }
    // accept is reached only after rows were handed over, so mHasCanceled stays false.
    accept();
}

// Only fills the brochure field. No search runs until Find, Return or Next Page.
void wSelectProduct::setBrochure(const QString& code)
{
    eBrochure->setText(code);
}

void wSelectProduct::SelectKovo()
{
    setBrochure(QStringLiteral("KC"));
}

void wSelectProduct::SelectWB()
{
    setBrochure(QStringLiteral("WB"));
}

void wSelectProduct::SelectCL()
{
    setBrochure(QStringLiteral("CL"));
}

void wSelectProduct::SelectRD()
{
    setBrochure(QStringLiteral("RD"));
}

// Row 1 may be the no-products row, which AddProductsToInvoice then skips. After ClearSearch the
// list is empty, so only the focus moves.
void wSelectProduct::SelectFromList()
{
    lbCurrent->setFocus();
    if (lbCurrent->RowCount() > 0) {
        lbCurrent->DeselectAll();
        lbCurrent->SetSelected(1, true);
    }
}

// Cancel, File Close and Escape, which QDialog's key handling routes to reject, all mark the
// dialog canceled here.
void wSelectProduct::reject()
{
    mHasCanceled = true;
    QDialog::reject();
}

// Return never reaches QDialog, so no button fires by default. With the list focused it hands over
// the selection; anywhere else it searches.
void wSelectProduct::keyPressEvent(QKeyEvent* event)
{
    if (isReturn(event)) {
        if (lbCurrent->hasFocus())
            AddProductsToInvoice();
        else
            FindProducts();
        return;
    }
    QDialog::keyPressEvent(event);
}

void wSelectProduct::openProductEntry()
{
    // A new product entry form, beside the dialog.
    Commands::Run(this, QStringLiteral("DataProductsEntry"));
}

void wSelectProduct::_FileClose_Action()
{
    reject();
}

void wSelectProduct::_EntryKovo_Action()
{
    SelectKovo();
}

void wSelectProduct::_EntryWellBeing_Action()
{
    SelectWB();
}

void wSelectProduct::_EntryClearance_Action()
{
    SelectCL();
}

void wSelectProduct::_EntryRepDeals_Action()
{
    SelectRD();
}

void wSelectProduct::_EntryClearSearch_Action()
{
    ClearSearch();
}

// A page of 7 becomes 8 and the search reruns. page starts at 0, so if WholeNumber writes nothing
// the field becomes 1.
void wSelectProduct::_EntryNextPage_Action()
{
    qint64 page = 0;
    ProductInput::WholeNumber(ePage->text(), 0, 99998, &page);
    ePage->setText(QString::number(page + 1));
    FindProducts();
}

void wSelectProduct::_EntryAddProduct_Action()
{
    openProductEntry();
}

// Asked by showEvent to set the button's enabled state.
bool wSelectProduct::_EntryAddProduct_Enabled()
{
    return Commands::IsEnabled(this, QStringLiteral("DataProductsEntry"));
}
