/*
 * Runs the product entry form: the user keys a campaign, brochure and page once, then enters
 * products one code after another. On first show the form takes the calendar's current campaign
 * and the KC brochure. A user-typed code of full length looks up the newest earlier row of that
 * code to fill description, shade and price, and remembers that row in m_Read. Save is checked
 * field by field by IsSavable and stored through ProductCatalogue::Save, carrying the read row's
 * change stamp so that edits made elsewhere are detected; afterwards ClearForNext readies the next
 * code, keeping fields chosen by the "similar" boxes. The menu actions call the same methods as
 * the buttons, and the product search and bulk entry are opened from here.
 */
#include "products/wProductEntry.h"

#include "app/AppEvents.h"
#include "app/MenuBars.h"
#include "data/NumberFormat.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoOptions.h"
#include "data/kovoTexts.h"
#include "platform/Environment.h"
#include "products/ProductCatalogue.h"
#include "products/ProductFields.h"
#include "products/ProductInput.h"
#include "products/ProductTexts.h"
#include "products/wProductEntryBulk.h"
#include "products/wSelectProduct.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Messages for failed checks and for each way ProductCatalogue::Save can refuse a product.
const QString kBrochureMessage = QStringLiteral("Which Brochure is this product in?");
const QString kPageMessage = QStringLiteral("What Page is this product on?");
const QString kPriceMessage = QStringLiteral("You must enter a price for this product.");
const QString kNotSaved = QStringLiteral("The product could not be saved. Please check it and try again.");
const QString kChangedElsewhere =
    QStringLiteral("This product was changed elsewhere (on another computer or in another window) after you "
                   "opened it. Your changes were not saved; the product is shown again as it is now.");
const QString kKeyNotUnique =
    QStringLiteral("The product could not be saved: this code is stored more than once for the campaign and brochure.");
} // namespace

wProductEntry::wProductEntry(ZRDataSource& data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wProductEntry"), Bar::Entry, parent), m_Data(data)
{
    setObjectName(QStringLiteral("wProductEntry"));
    setWindowTitle(QStringLiteral("Product Entry"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // A width of 0 leaves the field without a maximum width, so description and shade can stretch.
    auto field = [central](const char* name, int width) {
        auto* edit = new QLineEdit(central);
        edit->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            edit->setMaximumWidth(width);
        return edit;
    };
    eYear = field("eYear", 60);
    eYear->setMaxLength(4);
    eCampaign = field("eCampaign", 40);
    eCampaign->setMaxLength(2);
    eBrochure = field("eBrochure", 40);
    ePage = field("ePage", 50);
    eProdcode = field("eProdcode", 90);
    eDescription = field("eDescription", 0);
    eShade = field("eShade", 0);
    ePrice = field("ePrice", 90);
    for (QLineEdit* text : {eDescription, eShade})
        text->setMaxLength(ProductFields::kTextLength);
    for (QLineEdit* edit : {eYear, eCampaign, ePage, eProdcode})
        ProductFields::MakeDigitsField(edit);
    ProductFields::MakeBrochureField(eBrochure, false);
    ProductFields::MakeMoneyField(ePrice);
    for (QLineEdit* edit : {eYear, eCampaign, eBrochure, ePage, eDescription, eShade, ePrice})
        ProductFields::SelectOnFocus(edit);
    // The code field's focus handling takes the data source, unlike the plain SelectOnFocus
    // fields.
    ProductFields::SelectCodeOnFocus(eProdcode, m_Data);

    bNextPage = new QPushButton(QStringLiteral("->"), central);
    bNextPage->setObjectName(QStringLiteral("bNextPage"));
    bNextPage->setToolTip(QStringLiteral("Goto the next page (simply adds 1 to the page number for you)"));
    stShowAutoFill = new QLabel(QStringLiteral("NA"), central);
    stShowAutoFill->setObjectName(QStringLiteral("stShowAutoFill"));
    // The "NA" label is shown only while autofill is switched off with Ctrl+I.
    stShowAutoFill->hide();
    cbSimilarDescription = new QCheckBox(central);
    cbSimilarDescription->setObjectName(QStringLiteral("cbSimilarDescription"));
    // "Same description" starts ticked but disabled; similarChanged enables both boxes only while
    // "Similar Again" is ticked.
    cbSimilarDescription->setChecked(true);
    cbSimilarDescription->setEnabled(false);
    cbSimilarDescription->setToolTip(
        QStringLiteral("When entering similar products you can choose to keep the description the same between them all."));
    cbSimilarShade = new QCheckBox(central);
    cbSimilarShade->setObjectName(QStringLiteral("cbSimilarShade"));
    cbSimilarShade->setEnabled(false);
    cbSimilarShade->setToolTip(
        QStringLiteral("When entering similar products you can choose to keep the shade the same between them all."));
    stThisCampaign = new QLabel(central);
    stThisCampaign->setObjectName(QStringLiteral("stThisCampaign"));
    stThisCampaign->hide();
    cbSimilar = new QCheckBox(QStringLiteral("Si&milar Again"), central);
    cbSimilar->setObjectName(QStringLiteral("cbSimilar"));
    cbSimilar->setToolTip(QStringLiteral(
        "Having this ticked allows you to choose whether the description or shade will remain the same after you save this product."));

    auto button = [central](const char* name, const QString& caption, const QString& help) {
        auto* push = new QPushButton(caption, central);
        push->setObjectName(QString::fromLatin1(name));
        push->setToolTip(help);
        push->setAutoDefault(false);
        return push;
    };
    bSave = button("bSave", QStringLiteral("&Save"), QString());
    // Save starts disabled and is enabled by enableSaveWhenSavable once every check passes.
    bSave->setEnabled(false);
    bCancel = button("bCancel", QStringLiteral("&Cancel"), QString());
    bCopyWB = button("bCopyWB", QStringLiteral("Dup. &WB"),
                     QStringLiteral("As the Well Being Catalog runs for 2 campaigns this will duplicate the catalog into the current campaign."));
    bCopyCL = button("bCopyCL", QStringLiteral("Dup. C&L"),
                     QStringLiteral("As the Clearance Catalog runs for 2 campaigns this will duplicate the catalog into the current campaign."));
    bBulkLoad = button("bBulkLoad", QStringLiteral("&Bulk Similar"),
                       QStringLiteral("Allow a range of similar products to be entered at once."));
    bFindProduct = button("bFindProduct", QStringLiteral("F&ind"), QStringLiteral("Find a product."));
    // The duplicate buttons are enabled only by CheckForWB and CheckForCL.
    bCopyWB->setEnabled(false);
    bCopyCL->setEnabled(false);

    auto* grid = new QGridLayout;
    auto label = [central](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, central);
        caption->setBuddy(buddy);
        return caption;
    };
    auto* campaignRow = new QHBoxLayout;
    campaignRow->addWidget(eYear);
    campaignRow->addWidget(label(QStringLiteral("Campaign"), eCampaign));
    campaignRow->addWidget(eCampaign);
    campaignRow->addWidget(label(QStringLiteral("Brochure"), eBrochure));
    campaignRow->addWidget(eBrochure);
    campaignRow->addWidget(label(QStringLiteral("Page"), ePage));
    campaignRow->addWidget(ePage);
    campaignRow->addWidget(bNextPage);
    campaignRow->addStretch(1);
    grid->addWidget(label(QStringLiteral("Year"), eYear), 0, 0);
    grid->addLayout(campaignRow, 0, 1, 1, 2);

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(eProdcode);
    codeRow->addWidget(stShowAutoFill);
    codeRow->addWidget(stThisCampaign);
    codeRow->addStretch(1);
    codeRow->addWidget(bFindProduct);
    grid->addWidget(label(QStringLiteral("Prodcode"), eProdcode), 1, 0);
    grid->addLayout(codeRow, 1, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Description"), eDescription), 2, 0);
    grid->addWidget(eDescription, 2, 1);
    grid->addWidget(cbSimilarDescription, 2, 2);
    grid->addWidget(label(QStringLiteral("Shade"), eShade), 3, 0);
    grid->addWidget(eShade, 3, 1);
    grid->addWidget(cbSimilarShade, 3, 2);
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(ePrice);
    priceRow->addStretch(1);
    priceRow->addWidget(cbSimilar);
    grid->addWidget(label(QStringLiteral("Price"), ePrice), 4, 0);
    grid->addLayout(priceRow, 4, 1);
    grid->setColumnStretch(1, 1);

    auto* tools = new QHBoxLayout;
    tools->addWidget(bCopyWB);
    tools->addWidget(bCopyCL);
    tools->addWidget(bBulkLoad);
    tools->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bSave);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addLayout(tools);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(520, 280);

    setTabOrder(eYear, eCampaign);
    setTabOrder(eCampaign, eBrochure);
    setTabOrder(eBrochure, ePage);
    setTabOrder(ePage, eProdcode);
    setTabOrder(eProdcode, eDescription);
    setTabOrder(eDescription, eShade);
    setTabOrder(eShade, ePrice);
    // The filter wraps Tab from the price back to the code.
    ePrice->installEventFilter(this);

    connect(bNextPage, &QPushButton::clicked, this, &wProductEntry::NextPage);
    connect(bSave, &QPushButton::clicked, this, [this] {
        if (IsSavable(true))
            SaveProduct();
    });
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(bCopyWB, &QPushButton::clicked, this, &wProductEntry::DuplicateWB);
    connect(bCopyCL, &QPushButton::clicked, this, &wProductEntry::DuplicateCL);
    connect(bBulkLoad, &QPushButton::clicked, this, &wProductEntry::BulkEntry);
    connect(bFindProduct, &QPushButton::clicked, this, &wProductEntry::FindProduct);
    // The previous campaign depends on year and campaign, so each edit of either rechecks whether
    // it has a brochure to copy.
    for (QLineEdit* edit : {eYear, eCampaign})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            CheckForWB();
            CheckForCL();
        });
    // textEdited, unlike textChanged, fires only for typing, so codes set by EditProduct or
    // ClearForNext never trigger autofill.
    connect(eProdcode, &QLineEdit::textEdited, this, &wProductEntry::codeEdited);
    for (QLineEdit* edit : {eYear, eCampaign, eBrochure, ePage, eProdcode, eDescription, eShade, ePrice})
        connect(edit, &QLineEdit::textChanged, this, &wProductEntry::enableSaveWhenSavable);
    // Save is the default button: Return anywhere in the form saves, and
    // names the missing field when the product is not complete yet.
    ProductFields::OnReturn(central, [this] {
        if (IsSavable(true))
            SaveProduct();
    });
    connect(cbSimilar, &QCheckBox::toggled, this, &wProductEntry::similarChanged);
    connect(cbSimilarDescription, &QCheckBox::toggled, this, &wProductEntry::similarChanged);
    connect(cbSimilarShade, &QCheckBox::toggled, this, &wProductEntry::similarChanged);
    // The shortcut works only while the code field has focus.
    auto* autoFillKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), eProdcode);
    autoFillKey->setContext(Qt::WidgetShortcut);
    connect(autoFillKey, &QShortcut::activated, this, &wProductEntry::toggleAutoFill);
    // This brings the boxes' enabled state and the menu checks in line with the initial ticks.
    similarChanged();
}

void wProductEntry::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    // Only the first show initialises, so hiding and showing again keeps what was typed.
    if (m_Opened)
        return;
    m_Opened = true;
    // The brochure and campaign are set before the copy checks, which read them. Focus moves to
    // the campaign after ClearForNext, which would otherwise leave it on the code.
    SelectKovo();
    SelectCampaign();
    CheckForWB();
    CheckForCL();
    ClearForNext();
    eCampaign->setFocus();
    eCampaign->selectAll();
    allowAutoFill = true;
    UpdatingOld = false;
}

bool wProductEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Tab from the price goes back to the code for the next product.
    if (watched == ePrice && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
            eProdcode->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Shift+Tab is caught too, since the filter handles both directions and sends it to the
        // shade.
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))) {
            eShade->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

int wProductEntry::FormCampaign() const
{
    int year = 0;
    int number = 0;
    // An unreadable year or campaign gives 0, which PreviousCampaign and AutoFill treat as "no
    // campaign".
    if (!ProductInput::Year(eYear->text(), &year) || !ProductInput::CampaignNumber(m_Data, eCampaign->text(), &number))
        return 0;
    return ProductCatalogue::CampaignID(year, number);
}

int wProductEntry::PreviousCampaign() const
{
    const int campaign = FormCampaign();
    return campaign ? ProductCatalogue::CalendarCampaignBefore(m_Data, campaign, 1) : 0;
}

void wProductEntry::SelectKovo()
{
    eBrochure->setText(QStringLiteral("KC"));
}

void wProductEntry::SelectWB()
{
    eBrochure->setText(QStringLiteral("WB"));
}

void wProductEntry::SelectCL()
{
    eBrochure->setText(QStringLiteral("CL"));
}

void wProductEntry::SelectRD()
{
    eBrochure->setText(QStringLiteral("RD"));
}

void wProductEntry::NextPage()
{
    qint64 page = 0;
    // Page 12 becomes 13; the bounds keep the result at most 99999.
    ProductInput::WholeNumber(ePage->text(), 0, 99998, &page);
    ePage->setText(QString::number(page + 1));
}

void wProductEntry::SelectCampaign()
{
    // The calendar's current campaign: the brochure being keyed in is the
    // one on sale now, whatever campaigns already hold products.
    const int current = kovoCommonFunctions::GetCampaignIDCurrentStr(m_Data).toInt();
    // The current id is split for the two fields; for example, 202407 shows year "2024" and
    // campaign "7".
    eYear->setText(QString::number(current / 100));
    eCampaign->setText(QString::number(current % 100));
}

void wProductEntry::checkForCopy(const QString& brochure, QPushButton* button)
{
    const int previous = PreviousCampaign();
    // The button is enabled only when the previous campaign exists and holds more than 10 products
    // of that brochure, so 11 enables it and 10 does not.
    button->setEnabled(previous != 0 && ProductCatalogue::BrochureCount(m_Data, previous, brochure) > 10);
}

void wProductEntry::CheckForWB()
{
    checkForCopy(QStringLiteral("WB"), bCopyWB);
}

void wProductEntry::CheckForCL()
{
    checkForCopy(QStringLiteral("CL"), bCopyCL);
}

bool wProductEntry::duplicate(const QString& brochure)
{
    const int previous = PreviousCampaign();
    // With no previous campaign, nothing is copied and no message is shown.
    if (previous == 0)
        return false;
    if (!ProductCatalogue::DuplicateBrochure(m_Data, brochure, previous, FormCampaign())) {
        Environment::current().showMessage(this, ProductTexts::kDuplicateError);
        return false;
    }
    return true;
}

bool wProductEntry::DuplicateWB()
{
    return duplicate(QStringLiteral("WB"));
}

bool wProductEntry::DuplicateCL()
{
    return duplicate(QStringLiteral("CL"));
}

void wProductEntry::ClearForNext()
{
    // While "Similar Again" is ticked, the price is always kept, and description and shade are
    // kept only when their boxes are ticked.
    if (cbSimilar->isChecked()) {
        if (!cbSimilarDescription->isChecked())
            eDescription->clear();
        if (!cbSimilarShade->isChecked())
            eShade->clear();
    } else {
        eDescription->clear();
        eShade->clear();
        ePrice->clear();
    }
    stThisCampaign->hide();
    // Forgetting the found campaign and the read row keeps the next save from carrying a change
    // stamp that belongs to an earlier product.
    mCampaignFound = 0;
    m_Read.reset();
    eProdcode->clear();
    eProdcode->setFocus();
    enableSaveWhenSavable();
}

void wProductEntry::codeEdited(const QString& text)
{
    // The lookup waits until the code has the configured length; shorter or longer text hides the
    // campaign mark.
    if (text.size() != kovoOptions::ProdcodeLength(m_Data)) {
        stThisCampaign->hide();
        return;
    }
    AutoFill();
    // Focus goes to the first field still to key. An empty description wins. Otherwise, with
    // "similar" ticked: no kept description goes to the description, kept description and shade go
    // to the price, and a kept description alone goes to the shade. Without "similar", focus goes
    // to the price.
    QLineEdit* next = ePrice;
    if (eDescription->text().isEmpty())
        next = eDescription;
    else if (cbSimilar->isChecked())
        next = !cbSimilarDescription->isChecked() ? eDescription : (cbSimilarShade->isChecked() ? ePrice : eShade);
    next->setFocus();
    next->selectAll();
}

void wProductEntry::AutoFill()
{
    qint64 code = 0;
    const int campaign = FormCampaign();
    if (!ProductInput::ProductCode(eProdcode->text(), &code) || campaign == 0)
        return;
    const bool clearance = eBrochure->text() == QLatin1String("CL");
    // Clearance looks back 1 campaign, other brochures look back 12.
    const int from = ProductCatalogue::CampaignBefore(m_Data, campaign, clearance ? 1 : 12);
    const std::optional<ProductCatalogue::Product> found = ProductCatalogue::NewestProductSince(m_Data, code, from);
    // Fields kept by the "similar" boxes are not overwritten, and a price is kept only under
    // "similar" when one is already typed.
    if (found && allowAutoFill) {
        const bool similar = cbSimilar->isChecked();
        if (!(similar && cbSimilarDescription->isChecked())) {
            eDescription->setText(found->description);
            eDescription->setCursorPosition(0);
        }
        if (!(similar && cbSimilarShade->isChecked())) {
            eShade->setText(found->shade);
            eShade->setCursorPosition(0);
        }
        if (!(similar && !ePrice->text().isEmpty()))
            ePrice->setText(NumberFormat::Money(found->price));
    }
    // The found row is remembered even with autofill off, so a save can still use its change
    // stamp.
    m_Read = found;
    if (found) {
        mCampaignFound = found->campaign;
        stThisCampaign->setText(ProductTexts::kThisCampaignStart + QString::number(found->campaign % 100));
        // The mark appears only when the newest row is in the form's own campaign, meaning this
        // code already exists there.
        stThisCampaign->setVisible(found->campaign == campaign);
    } else {
        stThisCampaign->hide();
        mCampaignFound = 0;
    }
    enableSaveWhenSavable();
}

void wProductEntry::toggleAutoFill()
{
    allowAutoFill = !allowAutoFill;
    stShowAutoFill->setVisible(!allowAutoFill);
}

bool wProductEntry::IsSavable(bool showMessages)
{
    struct Check
    {
        bool ok;
        QString message;
        QLineEdit* field;
    };
    // The checks run in the form's order, and the first failure is the one reported. The shade is
    // not required, and a description of only spaces counts as empty.
    const Check checks[] = {
        {ProductInput::Year(eYear->text()), ProductTexts::kYearMessage, eYear},
        {ProductInput::CampaignNumber(m_Data, eCampaign->text()), ProductTexts::kCampaignMessage, eCampaign},
        {ProductInput::Brochure(eBrochure->text()), kBrochureMessage, eBrochure},
        {ProductInput::Page(ePage->text()), kPageMessage, ePage},
        {ProductInput::ProductCode(eProdcode->text()), ProductTexts::kProdcodeMessage, eProdcode},
        {!eDescription->text().trimmed().isEmpty(), ProductTexts::kDescriptionMessage, eDescription},
        {ProductInput::Price(ePrice->text()), kPriceMessage, ePrice},
    };
    for (const Check& check : checks) {
        if (check.ok)
            continue;
        if (showMessages) {
            Environment::current().showMessage(this, check.message);
            check.field->setFocus();
            check.field->selectAll();
        }
        return false;
    }
    return true;
}

void wProductEntry::enableSaveWhenSavable()
{
    // This only ever enables Save; clearing fields does not disable it again.
    if (!bSave->isEnabled() && IsSavable(false))
        bSave->setEnabled(true);
}

bool wProductEntry::SaveProduct()
{
    ProductCatalogue::Product product;
    int page = 0;
    // The silent check runs again because Save can be reached by Return while the form is
    // incomplete.
    if (!IsSavable(false) || !ProductInput::ProductCode(eProdcode->text(), &product.code)
        || !ProductInput::Page(ePage->text(), &page) || !ProductInput::Price(ePrice->text(), &product.price))
        return false;
    product.campaign = FormCampaign();
    product.brochure = eBrochure->text().trimmed().toUpper();
    product.page = page;
    product.description = eDescription->text();
    product.shade = eShade->text();
    // The stamp is sent only for the same code, campaign and brochure; any other key saves without
    // it.
    if (m_Read && m_Read->sameKey(product))
        product.changes = m_Read->changes;
    const ProductCatalogue::SaveResult result = ProductCatalogue::Save(m_Data, product);
    if (result == ProductCatalogue::SaveResult::ChangedElsewhere) {
        Environment::current().showMessage(this, kChangedElsewhere);
        // The form is reloaded with the stored values, so the next save uses the current stamp.
        showStored(product);
        return false;
    }
    if (result != ProductCatalogue::SaveResult::Saved) {
        // What was typed stays for another try.
        Environment::current().showMessage(
            this, result == ProductCatalogue::SaveResult::KeyNotUnique ? kKeyNotUnique : kNotSaved);
        return false;
    }
    ClearForNext();
    // A form opened by EditProduct closes after its one save.
    if (UpdatingOld)
        close();
    return true;
}

void wProductEntry::showStored(const ProductCatalogue::Product& key)
{
    m_Read = ProductCatalogue::ProductUpTo(m_Data, key.code, key.campaign, key.brochure);
    // Deleted meanwhile: what was typed stays, to be stored as a new row.
    if (!m_Read || !m_Read->sameKey(key)) {
        m_Read.reset();
        return;
    }
    // The key fields stay as typed because the reloaded row has the same key.
    ePage->setText(QString::number(m_Read->page));
    eDescription->setText(m_Read->description);
    eShade->setText(m_Read->shade);
    ePrice->setText(NumberFormat::Money(m_Read->price));
    ePrice->setFocus();
    ePrice->selectAll();
}

void wProductEntry::BulkEntry()
{
    // A new bulk entry form on the same data, as File > Bulk Entry opens one.
    auto* bulk = new wProductEntryBulk(m_Data);
    connect(bulk, &DocumentWindow::closing, bulk, &AppEvents::WindowClosed);
    bulk->bringToFront();
    // The bulk form gets the campaign, brochure, page and price, plus the description, the found
    // campaign and the code to list similar products from. This form is then cleared.
    bulk->eYear->setText(eYear->text());
    bulk->eCampaign->setText(eCampaign->text());
    bulk->eBrochure->setText(eBrochure->text());
    bulk->ePage->setText(ePage->text());
    bulk->ePrice->setText(ePrice->text());
    bulk->ListSimilar(eDescription->text(), mCampaignFound, eProdcode->text());
    ClearForNext();
    bulk->activateWindow();
    bulk->ePrice->setFocus();
}

void wProductEntry::FindProduct()
{
    // These are kept because the search passes the chosen product to EditProduct, which overwrites
    // them. They are restored after the modal search.
    const QString year = eYear->text();
    const QString campaign = eCampaign->text();
    const QString brochure = eBrochure->text();
    const QString page = ePage->text();

    wSelectProduct search(m_Data, this);
    search.mCurrentCampaign = 0;
    search.mProductEntryWindow = this;
    search.bAddProduct->hide();
    search.stCampaignDetail->hide();
    // With the option key down, a typed code is searched at once. Otherwise the search is
    // pre-filled with brochure, page and the description, or the shade when the description is
    // empty.
    if (Environment::current().optionKeyDown()) {
        if (!eProdcode->text().isEmpty()) {
            search.eProdcode->setText(kovoCommonFunctions::ProdcodeForDisplay(m_Data, eProdcode->text()));
            search.FindProducts();
        } else {
            search.eBrochure->setText(brochure);
            search.ePage->setText(page);
            search.eDescription->setText(eDescription->text().isEmpty() ? eShade->text() : eDescription->text());
        }
    }
    Environment::current().runModal(&search);
    if (search.mHasCanceled)
        return;
    // The chosen product's texts are entered for this form's campaign,
    // brochure and page; the mark tells whether it came from this campaign.
    stThisCampaign->setText(ProductTexts::kThisCampaignStart + year + campaign);
    stThisCampaign->setVisible(eYear->text() == year && eCampaign->text() == campaign);
    eYear->setText(year);
    eCampaign->setText(campaign);
    eBrochure->setText(brochure);
    ePage->setText(page);
    // Cleared so that saving the chosen product does not close the form.
    UpdatingOld = false;
}

void wProductEntry::EditProduct(const QString& code, const QString& campaign, const QString& brochure)
{
    QString upTo = campaign;
    // "All" means the current calendar campaign.
    if (upTo.compare(kovoOptions::kOptionAll, Qt::CaseInsensitive) == 0)
        upTo = kovoCommonFunctions::GetCampaignIDCurrentStr(m_Data);
    // Invoice lines without a brochure carry "bb": the standard catalogue.
    const QString shownBrochure =
        brochure.compare(QLatin1String("bb"), Qt::CaseInsensitive) == 0 ? QStringLiteral("KC") : brochure;
    qint64 number = 0;
    qint64 campaignId = 0;
    std::optional<ProductCatalogue::Product> found;
    // An unreadable code or a campaign outside 1..999999 finds nothing, and so does a missing
    // product; in each case the form closes.
    if (ProductInput::ProductCode(code, &number) && ProductInput::WholeNumber(upTo, 1, 999999, &campaignId))
        found = ProductCatalogue::ProductUpTo(m_Data, number, int(campaignId), shownBrochure);
    if (!found) {
        close();
        return;
    }
    m_Read = found;
    eYear->setText(QString::number(found->campaign / 100));
    eCampaign->setText(QString::number(found->campaign % 100));
    eBrochure->setText(shownBrochure);
    ePage->setText(QString::number(found->page));
    eDescription->setText(found->description);
    eShade->setText(found->shade);
    // setText does not fire textEdited, so no autofill overwrites the loaded values.
    eProdcode->setText(QString::number(number));
    ePrice->setText(NumberFormat::Money(found->price));
    ePrice->setFocus();
    ePrice->selectAll();
    // The form closes after the save, as SaveProduct checks.
    UpdatingOld = true;
}

void wProductEntry::similarChanged()
{
    // The same ticks drive the menu checks, and UpdateMenuItems then refreshes the menu's enabled
    // states.
    const bool similar = cbSimilar->isChecked();
    cbSimilarDescription->setEnabled(similar);
    cbSimilarShade->setEnabled(similar);
    QMenuBar* bar = menuBar();
    if (QAction* again = MenuBars::Item(bar, QStringLiteral("EntrySimilarAgain")))
        again->setChecked(similar);
    if (QAction* same = MenuBars::Item(bar, QStringLiteral("EntrySameDescription")))
        same->setChecked(cbSimilarDescription->isChecked());
    if (QAction* same = MenuBars::Item(bar, QStringLiteral("EntrySameShade")))
        same->setChecked(cbSimilarShade->isChecked());
    MenuBars::UpdateMenuItems(this);
}

void wProductEntry::_EntryKovo_Action()
{
    SelectKovo();
}

void wProductEntry::_EntryWellBeing_Action()
{
    SelectWB();
}

void wProductEntry::_EntryClearance_Action()
{
    SelectCL();
}

void wProductEntry::_EntryRepDeals_Action()
{
    SelectRD();
}

void wProductEntry::_EntryDuplicateWB_Action()
{
    DuplicateWB();
}

bool wProductEntry::_EntryDuplicateWB_Enabled()
{
    // The check runs first, so the menu reflects the current year and campaign.
    CheckForWB();
    return bCopyWB->isEnabled();
}

void wProductEntry::_EntryDuplicateCL_Action()
{
    DuplicateCL();
}

bool wProductEntry::_EntryDuplicateCL_Enabled()
{
    CheckForCL();
    return bCopyCL->isEnabled();
}

void wProductEntry::_EntryBulk_Action()
{
    BulkEntry();
}

void wProductEntry::_EntrySimilarAgain_Action()
{
    cbSimilar->toggle();
}

void wProductEntry::_EntrySameDescription_Action()
{
    cbSimilarDescription->toggle();
}

bool wProductEntry::_EntrySameDescription_Enabled()
{
    // "Same description" and "same shade" apply only while "Similar Again" is ticked.
    return cbSimilar->isChecked();
}

void wProductEntry::_EntrySameShade_Action()
{
    cbSimilarShade->toggle();
}

bool wProductEntry::_EntrySameShade_Enabled()
{
    return cbSimilar->isChecked();
}

void wProductEntry::_EntryNextPage_Action()
{
    NextPage();
}

void wProductEntry::_EntryFindProduct_Action()
{
    FindProduct();
}
