/*
 * Builds and runs the Brochure Specials form, which defines a special offer for one campaign and
 * brochure and stores it through Specials::Save. The offer has a "Buy" rule tied to list one and a
 * "Get" rule tied to list two. The popups' choices drive ActivateItems, which switches the other
 * popups, fields and both product lists on or off and empties any list that goes unused;
 * ActivateSaveButton then decides whether saving is allowed. List one is filled from the catalogue
 * for the form's campaign, pages and brochure: at first show, when the year, campaign or pages are
 * left changed, and when the list comes back on; list two is filled through the product search or
 * AddToListTwo. m_SpecialID tells create from update, below 1 meaning a new special, and
 * SpecialEdit loads an existing one under m_Updating so the field handlers stay quiet.
 */
#include "products/wProductEntrySpecials.h"

#include "data/MoneyInput.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonFunctions.h"
#include "platform/Environment.h"
#include "products/ProductCatalogue.h"
#include "products/ProductFields.h"
#include "products/ProductInput.h"
#include "products/Specials.h"
#include "products/wSelectProduct.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kovoSpecials;

// Messages store shows beside the field that failed; kPagesMessage serves both page fields, and
// kCampaignMessage covers a Year or Campaign that FormCampaign cannot turn into an ID.
const QString wProductEntrySpecials::kBuyValueMessage = QStringLiteral("The Buy value must be a number.");
const QString wProductEntrySpecials::kSaleValueMessage = QStringLiteral("The Get value must be a number.");
const QString wProductEntrySpecials::kSalePricingMessage = QStringLiteral("The price must be a number.");
const QString wProductEntrySpecials::kPagesMessage = QStringLiteral(
    "The pages must be one or two page numbers separated by a comma, as many in both fields.");
const QString wProductEntrySpecials::kCampaignMessage =
    QStringLiteral("The Year must be 4 digits and the Campaign a campaign number.");

namespace {

// Column indexes of both product lists, in the order of the headers itemList sets; ColumnPrice
// exists but is hidden, and a row's raw product code lives in ColumnCode's UserRole data beside
// its shown text.
enum Column { ColumnTick, ColumnPage, ColumnCode, ColumnDescription, ColumnShade, ColumnPrice };

// Makes a named line edit whose text is selected when it takes the focus, so typing replaces the
// old value.
QLineEdit* field(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    ProductFields::SelectOnFocus(edit);
    return edit;
}

// The validator is parented to the edit, so it lives and dies with it; the pattern also matches an
// empty text, so clearing the field is always allowed while typing.
void allowOnly(QLineEdit* edit, const char* pattern)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), edit));
}

// The popup starts empty: its entries wait in the "entries" property until SetupPopupMenus turns
// them into items with codes.
QComboBox* popup(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setProperty("entries", entries);
    return box;
}

// Buttons are made non-auto-default, so none becomes the default button just by taking the focus.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Builds a flat six-column list for either side of the special: no tree decoration, Description
// takes the spare width, the price column is hidden and the others keep fixed widths.
QTreeWidget* itemList(const char* name, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(6);
    list->setHeaderLabels({QStringLiteral("X"), QStringLiteral("Page"), QStringLiteral("Prodcode"),
                           QStringLiteral("Description"), QStringLiteral("Shade"), QStringLiteral("Price")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(ColumnDescription, QHeaderView::Stretch);
    list->header()->ensurePolished();
    list->setColumnHidden(ColumnPrice, true);
    list->setColumnWidth(ColumnTick, 28);
    list->setColumnWidth(ColumnPage, 44);
    list->setColumnWidth(ColumnCode, 70);
    list->setColumnWidth(ColumnShade, 110);
    return list;
}

QLabel* label(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// Lays out the form, fills the popups and wires every control, then sets the first enabled states;
// the year, campaign and list one wait for the first show (ensureOpened) or for SpecialEdit.
wProductEntrySpecials::wProductEntrySpecials(ZRDataSource& data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wProductEntrySpecials"), Bar::Entry, parent), m_Data(data)
{
    setObjectName(QStringLiteral("wProductEntrySpecials"));
    setWindowTitle(QStringLiteral("Brochure Specials"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    eYear = field("eYear", QString(), central);
    ProductFields::MakeDigitsField(eYear);
    eYear->setMaxLength(4);
    eCampaign = field("eCampaign", QString(), central);
    ProductFields::MakeDigitsField(eCampaign);
    eCampaign->setMaxLength(2);
    // The default brochure is the same code SelectKovo sets.
    eBrochure = field("eBrochure", QStringLiteral("KC"), central);
    ProductFields::MakeBrochureField(eBrochure, false);
    eDescription = field("eDescription", QString(), central);
    eShade = field("eShade", QString(), central);
    for (QLineEdit* text : {eDescription, eShade})
        text->setMaxLength(ProductFields::kTextLength);
    // Pages start at 1 and 1, the Buy and Get values at 1 and the price at 0, so a new form needs
    // only a description and a ticked row in each enabled list to be savable.
    ePageStart = field("ePageStart", QStringLiteral("1"), central);
    ePageEnd = field("ePageEnd", QStringLiteral("1"), central);
    eBuyValue = field("eBuyValue", QStringLiteral("1"), central);
    eSaleValue = field("eSaleValue", QStringLiteral("1"), central);
    eSalePricing = field("eSalePricing", QStringLiteral("0"), central);
    for (QLineEdit* pages : {ePageStart, ePageEnd})
        allowOnly(pages, "[0-9,]*");
    // Read as amounts: the locale's separators and the plain point are taken.
    for (QLineEdit* value : {eBuyValue, eSaleValue, eSalePricing})
        ProductFields::MakeMoneyField(value);
    // Each narrow field is capped at the width of eight zeros plus 16 pixels of room for the
    // frame.
    for (QLineEdit* narrow : {eYear, eCampaign, eBrochure, ePageStart, ePageEnd, eBuyValue, eSaleValue, eSalePricing})
        narrow->setMaximumWidth(narrow->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);

    mBuyOptions = popup("mBuyOptions", BuyOptions, central);
    mListOptions = popup("mListOptions", ListOptions, central);
    mGetOptions = popup("mGetOptions", GetOptions, central);
    mSalePricing = popup("mSalePricing", SalePricing, central);

    lbSaleOneItems = itemList("lbSaleOneItems", central);
    lbSaleTwoItems = itemList("lbSaleTwoItems", central);
    stListOneCount = new QLabel(QStringLiteral("0-0"), central);
    stListOneCount->setObjectName(QStringLiteral("stListOneCount"));
    stListTwoCount = new QLabel(QStringLiteral("0-0"), central);
    stListTwoCount->setObjectName(QStringLiteral("stListTwoCount"));
    bAllListOne = button(QStringLiteral("A&ll"), "bAllListOne", central);
    bAllListOne->setToolTip(QStringLiteral("Tick or unTick All products - based on the first item listed."));
    bSearchForListTwo = button(QStringLiteral("Add &to List 2"), "bSearchForListTwo", central);
    bSearchForListTwo->setToolTip(QStringLiteral("Search for products to add to the second list."));
    bClearListTwo = button(QStringLiteral("Clear List &2"), "bClearListTwo", central);
    bClearListTwo->setToolTip(QStringLiteral("Clear products from the second list."));
    bSave = button(QStringLiteral("&Save"), "bSave", central);
    bSaveSimilar = button(QStringLiteral("Save && S&imilar"), "bSaveSimilar", central);
    bCancel = button(QStringLiteral("&Cancel"), "bCancel", central);

    // The special's campaign, brochure and name.
    auto* details = new QGridLayout;
    details->addWidget(label(QStringLiteral("&Year"), eYear, central), 0, 0);
    details->addWidget(eYear, 0, 1);
    details->addWidget(label(QStringLiteral("Ca&mpaign"), eCampaign, central), 0, 2);
    details->addWidget(eCampaign, 0, 3);
    details->addWidget(label(QStringLiteral("&Brochure"), eBrochure, central), 0, 4);
    details->addWidget(eBrochure, 0, 5);
    details->setColumnStretch(6, 1);
    details->addWidget(label(QStringLiteral("&Description"), eDescription, central), 1, 0);
    details->addWidget(eDescription, 1, 1, 1, 6);
    details->addWidget(label(QStringLiteral("Sh&ade"), eShade, central), 2, 0);
    details->addWidget(eShade, 2, 1, 1, 6);

    // "Buy" {value} {kind} "from" {source}, "Between Pages" {start} "and" {end}.
    auto* buyRule = new QHBoxLayout;
    buyRule->addWidget(label(QStringLiteral("B&uy"), eBuyValue, central));
    buyRule->addWidget(eBuyValue);
    buyRule->addWidget(mBuyOptions);
    buyRule->addWidget(label(QStringLiteral("from"), mListOptions, central));
    buyRule->addWidget(mListOptions);
    buyRule->addSpacing(12);
    buyRule->addWidget(label(QStringLiteral("Between &Pages"), ePageStart, central));
    buyRule->addWidget(ePageStart);
    buyRule->addWidget(label(QStringLiteral("and"), ePageEnd, central));
    buyRule->addWidget(ePageEnd);
    buyRule->addStretch(1);

    auto* listOnePane = new QWidget(central);
    auto* listOneBar = new QHBoxLayout;
    listOneBar->addWidget(new QLabel(QStringLiteral("List 1"), listOnePane));
    listOneBar->addStretch(1);
    listOneBar->addWidget(stListOneCount);
    listOneBar->addWidget(bAllListOne);
    auto* listOneLayout = new QVBoxLayout(listOnePane);
    listOneLayout->setContentsMargins(0, 0, 0, 0);
    listOneLayout->addLayout(buyRule);
    listOneLayout->addLayout(listOneBar);
    listOneLayout->addWidget(lbSaleOneItems, 1);
    lbSaleOneItems->setParent(listOnePane);

    // "Get" {value} {what} "for" {pricing} {price}.
    auto* listTwoPane = new QWidget(central);
    auto* getRule = new QHBoxLayout;
    getRule->addWidget(label(QStringLiteral("&Get"), eSaleValue, listTwoPane));
    getRule->addWidget(eSaleValue);
    getRule->addWidget(mGetOptions);
    getRule->addWidget(label(QStringLiteral("for"), mSalePricing, listTwoPane));
    getRule->addWidget(mSalePricing);
    getRule->addWidget(eSalePricing);
    getRule->addStretch(1);
    auto* listTwoBar = new QHBoxLayout;
    listTwoBar->addWidget(new QLabel(QStringLiteral("List 2"), listTwoPane));
    listTwoBar->addStretch(1);
    listTwoBar->addWidget(stListTwoCount);
    listTwoBar->addWidget(bSearchForListTwo);
    listTwoBar->addWidget(bClearListTwo);
    auto* listTwoLayout = new QVBoxLayout(listTwoPane);
    listTwoLayout->setContentsMargins(0, 0, 0, 0);
    listTwoLayout->addLayout(getRule);
    listTwoLayout->addLayout(listTwoBar);
    listTwoLayout->addWidget(lbSaleTwoItems, 1);
    lbSaleTwoItems->setParent(listTwoPane);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(listOnePane);
    splitter->addWidget(listTwoPane);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bSaveSimilar);
    buttons->addWidget(bSave);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(details);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(640, 620);

    // The popups are filled before any signal is connected, so building their items runs no
    // handler.
    SetupPopupMenus();

    // Any popup change re-runs the dependency rules; the changes selectCode makes inside
    // ActivateItems are signal-blocked and so do not loop back.
    for (QComboBox* box : {mBuyOptions, mListOptions, mGetOptions, mSalePricing})
        connect(box, &QComboBox::currentIndexChanged, this, &wProductEntrySpecials::ActivateItems);
    for (QTreeWidget* list : {lbSaleOneItems, lbSaleTwoItems}) {
        // Only a tick change re-runs the rules and counts; edits to other columns are ignored.
        connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
            if (column == ColumnTick) {
                ActivateItems();
                UpdateListCounts();
            }
        });
        // Double-clicking flips the tick; the itemChanged it raises on ColumnTick runs the handler
        // above.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* row, int) {
            row->setCheckState(ColumnTick, row->checkState(ColumnTick) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
    }
    // Fields that feed the savable check re-run it on every keystroke, even while SpecialEdit
    // fills them, since this handler has no m_Updating guard.
    for (QLineEdit* edit : {eDescription, ePageStart, ePageEnd, eBuyValue, eSaleValue, eSalePricing})
        connect(edit, &QLineEdit::textChanged, this, &wProductEntrySpecials::ActivateSaveButton);
    // The year, campaign and page fields refill list one only when the user leaves them changed;
    // see campaignFieldLeft and pageFieldLeft.
    connect(eYear, &QLineEdit::editingFinished, this, &wProductEntrySpecials::campaignFieldLeft);
    connect(eCampaign, &QLineEdit::editingFinished, this, &wProductEntrySpecials::campaignFieldLeft);
    connect(ePageStart, &QLineEdit::editingFinished, this, &wProductEntrySpecials::pageFieldLeft);
    connect(ePageEnd, &QLineEdit::editingFinished, this, &wProductEntrySpecials::pageFieldLeft);
    connect(bAllListOne, &QPushButton::clicked, this, &wProductEntrySpecials::TickAllListOne);
    connect(bSearchForListTwo, &QPushButton::clicked, this, &wProductEntrySpecials::FindListTwoProds);
    // Clearing list two leaves it enabled with no ticks, so Save stays off until products are
    // added again.
    connect(bClearListTwo, &QPushButton::clicked, this, [this] {
        lbSaleTwoItems->clear();
        ActivateSaveButton();
        UpdateListCounts();
    });
    connect(bSave, &QPushButton::clicked, this, &wProductEntrySpecials::Save);
    connect(bSaveSimilar, &QPushButton::clicked, this, &wProductEntrySpecials::SaveSimilar);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);

    // Sets the first enabled states from the popups' first entries.
    ActivateItems();
}

wProductEntrySpecials::~wProductEntrySpecials()
{
    // A field that still has the focus loses it while the base window is
    // torn down, and its editingFinished would reach this form's handlers
    // after this part of the form is gone.
    for (QLineEdit* edit : {eYear, eCampaign, ePageStart, ePageEnd})
        disconnect(edit, nullptr, this, nullptr);
}

// Rebuilds each popup from its "entries" property, tagging entry i with code i + 1: entries {"A",
// "B"} get codes 1 and 2, so code 0 can mean no selection. Signals are blocked, so neither the
// rebuild nor the reset to the first entry runs ActivateItems.
void wProductEntrySpecials::SetupPopupMenus()
{
    for (QComboBox* box : {mBuyOptions, mListOptions, mGetOptions, mSalePricing}) {
        const QSignalBlocker quiet(box);
        box->clear();
        const QStringList entries = box->property("entries").toStringList();
        for (int i = 0; i < entries.size(); ++i)
            box->addItem(entries.at(i), i + 1); // the code is the entry's tag
        box->setCurrentIndex(0);
    }
}

// Fills the campaign and list one before the window first appears, so the user never sees the
// empty fields.
void wProductEntrySpecials::showEvent(QShowEvent* event)
{
    ensureOpened();
    DocumentWindow::showEvent(event);
}

// Runs once per form; SpecialEdit sets m_Opened itself, so a loaded special is not overwritten at
// show. The campaign ID is split as text: an ID of 202407 gives Year "2024" and Campaign "07". The
// values are remembered after filling, so leaving an unchanged field does not refill list one.
void wProductEntrySpecials::ensureOpened()
{
    if (m_Opened)
        return;
    m_Opened = true;
    int campaign = ProductCatalogue::NewestProductCampaign(m_Data);
    if (campaign == 0)
        campaign = kovoCommonFunctions::GetCampaignIDCurrentStr(m_Data).toInt();
    const QString id = QString::number(campaign);
    eYear->setText(id.left(4));
    eCampaign->setText(id.right(2));
    mYear = eYear->text();
    mCampaign = eCampaign->text();
    mPageStart = ePageStart->text();
    mPageEnd = ePageEnd->text();
    UpdateListOne();
}

// Returns 0 when the year or the campaign number does not parse; store refuses 0, and the list
// queries are built with whatever this gives.
int wProductEntrySpecials::FormCampaign() const
{
    int year = 0;
    int number = 0;
    if (!ProductInput::Year(eYear->text(), &year) || !ProductInput::CampaignNumber(m_Data, eCampaign->text(), &number))
        return 0;
    return ProductCatalogue::CampaignID(year, number);
}

// The tagged code of the current entry, or 0 when nothing is selected, as after selectCode with a
// code no entry carries.
int wProductEntrySpecials::code(const QComboBox* popup)
{
    return popup->currentIndex() < 0 ? 0 : popup->currentData().toInt();
}

// findData gives -1 for a code no entry carries, which leaves the popup with no selection;
// ActivateItems then picks its default. Signals are blocked so the change does not re-enter
// ActivateItems.
void wProductEntrySpecials::selectCode(QComboBox* popup, int code)
{
    const QSignalBlocker quiet(popup);
    popup->setCurrentIndex(popup->findData(code));
}

// Each new row starts ticked. The shown code is formatted for display, while the raw code goes in
// UserRole, which tickedCodes reads back, so the display format never reaches the saved special.
// Adding runs under blocked signals, so callers refresh buttons and counts once at the end.
QTreeWidgetItem* wProductEntrySpecials::addRow(QTreeWidget* list, qint64 code, const QString& page,
                                               const QString& description, const QString& shade)
{
    auto* row = new QTreeWidgetItem;
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(ColumnTick, Qt::Checked);
    row->setText(ColumnPage, page);
    row->setText(ColumnCode, kovoCommonFunctions::ProdcodeForDisplay(m_Data, code));
    row->setData(ColumnCode, Qt::UserRole, code);
    row->setText(ColumnDescription, description);
    row->setText(ColumnShade, shade);
    const QSignalBlocker quiet(list);
    list->addTopLevelItem(row);
    return row;
}

// Codes of the ticked rows in list order, taken from UserRole data, not from the shown text.
QList<qint64> wProductEntrySpecials::tickedCodes(const QTreeWidget* list) const
{
    QList<qint64> codes;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->checkState(ColumnTick) == Qt::Checked)
            codes << row->data(ColumnCode, Qt::UserRole).toLongLong();
    }
    return codes;
}

int wProductEntrySpecials::tickedCount(const QTreeWidget* list) const
{
    return static_cast<int>(tickedCodes(list).size());
}

// Always clears list one, then queries only when the SQL builder gives a query and the list is
// enabled, so a disabled list stays empty. Text columns are unescaped. Buttons and counts are
// refreshed afterwards because rows were added under blocked signals.
void wProductEntrySpecials::UpdateListOne()
{
    lbSaleOneItems->clear();
    const QString sql = Specials::ListOneSql(FormCampaign(), Specials::PageRanges(ePageStart->text(), ePageEnd->text()),
                                             eBrochure->text());
    if (!sql.isEmpty() && lbSaleOneItems->isEnabled()) {
        RecordSet rs = m_Data.SQLSelect(sql);
        for (; rs && !rs.atEnd(); rs.moveNext())
            addRow(lbSaleOneItems, rs.integer(0), rs.text(1), ZRDataSource::UnEscapeString(rs.text(2)),
                   ZRDataSource::UnEscapeString(rs.text(3)));
    }
    ActivateSaveButton();
    UpdateListCounts();
}

// Refills list one only when Year or Campaign differ from the values remembered at the last fill,
// and never while SpecialEdit is loading. The page values are remembered too, since the fill used
// them.
void wProductEntrySpecials::campaignFieldLeft()
{
    if (m_Updating || (eYear->text() == mYear && eCampaign->text() == mCampaign))
        return;
    mYear = eYear->text();
    mCampaign = eCampaign->text();
    mPageStart = ePageStart->text();
    mPageEnd = ePageEnd->text();
    UpdateListOne();
}

void wProductEntrySpecials::pageFieldLeft()
{
    if (m_Updating || (ePageStart->text() == mPageStart && ePageEnd->text() == mPageEnd))
        return;
    // When the two page fields' PageParts differ, the list is left as it is and the remembered
    // pages are not updated, so a later leave with matching fields still refills.
    if (Specials::PageParts(ePageStart->text()) != Specials::PageParts(ePageEnd->text()))
        return;
    mPageStart = ePageStart->text();
    mPageEnd = ePageEnd->text();
    UpdateListOne();
}

// Code 0 adds nothing. With a description, the row is added as given. Without one, every row the
// catalogue has for that code in the form's campaign and brochure is added, and an empty query
// adds none.
void wProductEntrySpecials::AddToListTwo(qint64 code, const QString& page, const QString& description,
                                         const QString& shade)
{
    if (code == 0)
        return;
    if (!description.isEmpty()) {
        addRow(lbSaleTwoItems, code, page, description, shade);
    } else {
        const QString sql = Specials::ProductsOfCodeSql(code, FormCampaign(), eBrochure->text());
        RecordSet rs = sql.isEmpty() ? RecordSet() : m_Data.SQLSelect(sql);
        for (; rs && !rs.atEnd(); rs.moveNext())
            addRow(lbSaleTwoItems, rs.integer(0), rs.text(1), ZRDataSource::UnEscapeString(rs.text(2)),
                   ZRDataSource::UnEscapeString(rs.text(3)));
    }
    ActivateSaveButton();
    UpdateListCounts();
}

// Applies the rules linking the four popups, the value fields and the two lists, in order, since
// each step reads codes the earlier steps may have just set. It is skipped while SpecialEdit
// loads, which calls it once at the end. Choosing BuySet, for example, forces source ListList, Get
// GetAuto and pricing PricingTTLValue, disables those popups and eSaleValue, and switches list two
// off and empties it.
void wProductEntrySpecials::ActivateItems()
{
    if (m_Updating)
        return;
    // 1. What is bought can always be chosen.
    mBuyOptions->setEnabled(true);
    const int buy = code(mBuyOptions);
    // 2. A set is bought from its list.
    if (buy == BuySet) {
        selectCode(mListOptions, ListList);
        mListOptions->setEnabled(false);
    } else {
        mListOptions->setEnabled(true);
        if (mListOptions->currentIndex() < 0)
            selectCode(mListOptions, ListList);
    }
    const int source = code(mListOptions);
    // 3. What is given.
    if (buy == BuySet || source == ListSameProduct) {
        selectCode(mGetOptions, GetAuto);
        mGetOptions->setEnabled(false);
    } else {
        // From the whole brochure there is no list one to give from, so GetListOne falls back to
        // GetAuto.
        if (source == ListBrochure && code(mGetOptions) == GetListOne)
            selectCode(mGetOptions, GetAuto);
        mGetOptions->setEnabled(true);
        if (mGetOptions->currentIndex() < 0)
            selectCode(mGetOptions, GetListTwo);
    }
    const int get = code(mGetOptions);
    // 4. How it is priced.
    if (buy == BuySet) {
        selectCode(mSalePricing, PricingTTLValue);
        mSalePricing->setEnabled(false);
    } else {
        mSalePricing->setEnabled(true);
        if (mSalePricing->currentIndex() < 0)
            selectCode(mSalePricing, PricingValue);
    }
    // 5. The number given.
    eSaleValue->setEnabled(!(buy == BuySet || source == ListSameProduct));
    eSalePricing->setEnabled(true);
    // 6. List one: the products bought, unless from the whole brochure. It
    //    fills again when it comes back.
    const bool listOne = source != ListBrochure;
    // Read before step 6 changes the list's state: it is true only when list one was off and is
    // coming back, which is when step 9 refills it.
    const bool listOneBack = listOne && !lbSaleOneItems->isEnabled();
    if (!listOne)
        lbSaleOneItems->clear();
    lbSaleOneItems->setEnabled(listOne);
    // 7. List two: the products to choose the reward from.
    const bool listTwo = !(get == GetListOne || get == GetGift || buy == BuySet || source == ListSameProduct);
    // A list switched off is emptied, so its old rows are never saved and return only by
    // refilling.
    if (!listTwo)
        lbSaleTwoItems->clear();
    lbSaleTwoItems->setEnabled(listTwo);
    // 8. The controls of each list follow it.
    ePageStart->setEnabled(true);
    ePageEnd->setEnabled(listOne);
    bAllListOne->setEnabled(listOne);
    bSearchForListTwo->setEnabled(listTwo);
    bClearListTwo->setEnabled(listTwo);
    // 9.
    if (listOneBack)
        UpdateListOne();
    ActivateSaveButton();
    UpdateListCounts();
}

// Save and Save & Similar need a Buy value, a price and a description, a Get value only while that
// field is enabled, and at least one ticked row in each enabled list; a disabled list needs none.
void wProductEntrySpecials::ActivateSaveButton()
{
    bool savable = !eBuyValue->text().trimmed().isEmpty() && !eSalePricing->text().trimmed().isEmpty()
                   && !eDescription->text().trimmed().isEmpty()
                   && (!eSaleValue->isEnabled() || !eSaleValue->text().trimmed().isEmpty());
    for (const QTreeWidget* list : {lbSaleOneItems, lbSaleTwoItems})
        savable = savable && (!list->isEnabled() || tickedCount(list) > 0);
    bSave->setEnabled(savable);
    bSaveSimilar->setEnabled(savable);
}

// Shows each list as ticked-total: 3 ticked out of 5 rows reads "3-5".
void wProductEntrySpecials::UpdateListCounts()
{
    stListOneCount->setText(QStringLiteral("%1-%2").arg(tickedCount(lbSaleOneItems)).arg(lbSaleOneItems->topLevelItemCount()));
    stListTwoCount->setText(QStringLiteral("%1-%2").arg(tickedCount(lbSaleTwoItems)).arg(lbSaleTwoItems->topLevelItemCount()));
}

// Sets every row to the opposite of the first row's tick: if row 0 is ticked all become unticked,
// otherwise all become ticked. Signals are blocked while setting so the tick handler does not run
// per row; the rules and counts run once afterwards. An empty list does nothing.
void wProductEntrySpecials::TickAllListOne()
{
    if (lbSaleOneItems->topLevelItemCount() == 0)
        return;
    const Qt::CheckState state =
        lbSaleOneItems->topLevelItem(0)->checkState(ColumnTick) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    {
        const QSignalBlocker quiet(lbSaleOneItems);
        for (int i = 0; i < lbSaleOneItems->topLevelItemCount(); ++i)
            lbSaleOneItems->topLevelItem(i)->setCheckState(ColumnTick, state);
    }
    ActivateItems();
    UpdateListCounts();
}

// Opens the product search modally for the form's campaign, with its add button shown and a link
// back to this form; once it closes, the Save buttons and counts are brought up to date.
void wProductEntrySpecials::FindListTwoProds()
{
    wSelectProduct search(m_Data, this);
    search.mCurrentCampaign = FormCampaign();
    search.GetCampaigns();
    search.mPreviousCampaign = 0;
    search.mProductEntrySpecialWindow = this;
    search.bAddProduct->setVisible(true);
    Environment::current().runModal(&search);
    ActivateSaveButton();
    UpdateListCounts();
}

void wProductEntrySpecials::setBrochure(const QString& code)
{
    // The brochure alone does not fill list one again.
    eBrochure->setText(code);
}

// Each of the four Select handlers sets one brochure code through setBrochure.
void wProductEntrySpecials::SelectKovo()
{
    setBrochure(QStringLiteral("KC"));
}

void wProductEntrySpecials::SelectWB()
{
    setBrochure(QStringLiteral("WB"));
}

void wProductEntrySpecials::SelectCL()
{
    setBrochure(QStringLiteral("CL"));
}

void wProductEntrySpecials::SelectRD()
{
    setBrochure(QStringLiteral("RD"));
}

// Checks the form in screen order and stops at the first bad field, which gets the message, the
// focus and its text selected; then builds the Special and saves it with the ticked codes. A
// disabled list contributes no codes, and an id below 1 is sent as 0. On success m_SpecialID takes
// the id left in special after Specials::Save.
bool wProductEntrySpecials::store()
{
    const auto refuse = [this](QLineEdit* at, const QString& message) {
        Environment::current().showMessage(this, message);
        at->setFocus();
        at->selectAll();
        return false;
    };
    const int campaign = FormCampaign();
    if (campaign == 0)
        return refuse(eCampaign, kCampaignMessage);
    Specials::Special special;
    if (!MoneyInput::Parse(eBuyValue->text(), &special.buyValue))
        return refuse(eBuyValue, kBuyValueMessage);
    // A disabled Get value is still parsed when it holds text; when it is both disabled and empty
    // it is skipped.
    if (eSaleValue->isEnabled() || !eSaleValue->text().trimmed().isEmpty()) {
        if (!MoneyInput::Parse(eSaleValue->text(), &special.saleValue))
            return refuse(eSaleValue, kSaleValueMessage);
    }
    if (!MoneyInput::Parse(eSalePricing->text(), &special.price))
        return refuse(eSalePricing, kSalePricingMessage);
    // The start field is checked paired with itself first, so its own format is judged even when
    // the end field is off and not checked.
    if (Specials::PageRanges(ePageStart->text(), ePageStart->text()).isEmpty())
        return refuse(ePageStart, kPagesMessage);
    if (ePageEnd->isEnabled() && Specials::PageRanges(ePageStart->text(), ePageEnd->text()).isEmpty())
        return refuse(ePageEnd, kPagesMessage);
    special.buyOption = code(mBuyOptions);
    special.listOneOption = code(mListOptions);
    special.saleListOption = code(mGetOptions);
    special.priceOption = code(mSalePricing);
    special.pageStart = ePageStart->text();
    special.pageEnd = ePageEnd->text();
    special.description = eDescription->text();
    special.shade = eShade->text();
    special.id = m_SpecialID < 1 ? 0 : m_SpecialID;
    const QList<qint64> listOne = lbSaleOneItems->isEnabled() ? tickedCodes(lbSaleOneItems) : QList<qint64>();
    const QList<qint64> listTwo = lbSaleTwoItems->isEnabled() ? tickedCodes(lbSaleTwoItems) : QList<qint64>();
    if (!Specials::Save(m_Data, special, listOne, listTwo, campaign)) {
        Environment::current().showMessage(this, kSpecialCreateError);
        return false;
    }
    m_SpecialID = special.id;
    return true;
}

bool wProductEntrySpecials::SpecialCreate()
{
    // A failed create leaves the form a new special's form.
    m_SpecialID = 0;
    return store();
}

// Updating needs a stored special; with no id this fails without a message.
bool wProductEntrySpecials::SpecialUpdate()
{
    return m_SpecialID > 0 && store();
}

// Returns false while the Save button is off, so a direct call obeys the same savable check. A new
// special (id below 1) is created and an existing one updated; the form closes only on success.
bool wProductEntrySpecials::Save()
{
    if (!bSave->isEnabled())
        return false;
    const bool saved = m_SpecialID < 1 ? SpecialCreate() : SpecialUpdate();
    if (saved)
        close();
    return saved;
}

// Saves as Save does but keeps the form open for a similar special: m_SpecialID becomes -1 so the
// next save creates a new one, list two is emptied and the description is selected for retyping,
// while the campaign, rules and list one stay.
bool wProductEntrySpecials::SaveSimilar()
{
    if (!bSaveSimilar->isEnabled())
        return false;
    const bool saved = m_SpecialID < 1 ? SpecialCreate() : SpecialUpdate();
    if (!saved)
        return false;
    m_SpecialID = -1;
    lbSaleTwoItems->clear();
    ActivateSaveButton();
    UpdateListCounts();
    eDescription->setFocus();
    eDescription->selectAll();
    return true;
}

// Loads the special with this id into the form; when it cannot be loaded the form closes.
void wProductEntrySpecials::SpecialEdit(qint64 id)
{
    const std::optional<Specials::Special> special = Specials::Load(m_Data, id);
    if (!special) {
        close();
        return;
    }
    // m_Opened stops the first show from refilling the campaign and list one; m_Updating keeps
    // ActivateItems and the leave handlers quiet while the fields are set.
    m_Opened = true;
    m_Updating = true;
    m_SpecialID = id;
    eBuyValue->setText(QString::number(special->buyValue));
    eSaleValue->setText(QString::number(special->saleValue));
    selectCode(mBuyOptions, special->buyOption);
    selectCode(mListOptions, special->listOneOption);
    selectCode(mGetOptions, special->saleListOption);
    selectCode(mSalePricing, special->priceOption);
    eSalePricing->setText(NumberFormat::Money(special->price));
    ePageStart->setText(special->pageStart);
    ePageEnd->setText(special->pageEnd);
    eDescription->setText(special->description);
    eShade->setText(special->shade);

    // Both lists are rebuilt from the special's stored items, list 1 first, then list 2.
    lbSaleOneItems->clear();
    lbSaleTwoItems->clear();
    // The campaign and brochure of the first item of either list.
    int campaign = 0;
    QString brochure;
    for (int listNo : {1, 2}) {
        RecordSet rs = Specials::Items(m_Data, id, listNo);
        for (; rs && !rs.atEnd(); rs.moveNext()) {
            if (campaign == 0) {
                campaign = static_cast<int>(rs.integer(QStringLiteral("campaign")));
                brochure = rs.text(QStringLiteral("brochure"));
            }
            addRow(listNo == 1 ? lbSaleOneItems : lbSaleTwoItems, rs.integer(QStringLiteral("prodcode")),
                   rs.text(QStringLiteral("page")), ZRDataSource::UnEscapeString(rs.text(QStringLiteral("description"))),
                   ZRDataSource::UnEscapeString(rs.text(QStringLiteral("shade"))));
        }
    }
    // With no stored items the campaign falls back as in ensureOpened: the newest product
    // campaign, else the current one.
    if (campaign == 0) {
        campaign = ProductCatalogue::NewestProductCampaign(m_Data);
        if (campaign == 0)
            campaign = kovoCommonFunctions::GetCampaignIDCurrentStr(m_Data).toInt();
    }
    const QString text = QString::number(campaign);
    eYear->setText(text.left(4));
    eCampaign->setText(text.right(2));
    if (!brochure.isEmpty())
        eBrochure->setText(brochure);
    // The loaded values are remembered, so leaving an unchanged field does not refill and replace
    // the loaded list one.
    mYear = eYear->text();
    mCampaign = eCampaign->text();
    mPageStart = ePageStart->text();
    mPageEnd = ePageEnd->text();
    m_Updating = false;
    // The lists as loaded stay: ActivateItems fills list one only when it
    // comes back after being switched off.
    lbSaleOneItems->setEnabled(true);
    ActivateItems();
}
