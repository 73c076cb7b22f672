/*
 * Keys a batch of products that share year, campaign, brochure, page and price, one row per
 * product in a grid whose row 0 holds the headings and whose products sit in rows 1 to RowCount.
 * ListSimilar fills the grid either with stored products similar to a description, listed ticked
 * and read-only, or with one editable row to type into. Ticking, selecting and editing all end in
 * UpdateCounts, which refreshes the counter and enables Save only while a row is ticked. Save runs
 * IsSavable first, then SaveProduct stores each ticked row in turn, and the form closes only when
 * every ticked row was stored.
 */
#include "products/wProductEntryBulk.h"

#include "data/kovoCommonFunctions.h"
#include "data/kovoTexts.h"
#include "data/ZRDataSource.h"
#include "platform/Environment.h"
#include "platform/StyleGrid.h"
#include "products/ProductCatalogue.h"
#include "products/ProductFields.h"
#include "products/ProductInput.h"
#include "products/ProductTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Messages for the fields checked here; year, campaign and the row checks use the shared product
// texts.
const QString kBrochureMessage = QStringLiteral("Which Brochure are these products in?");
const QString kPageMessage = QStringLiteral("What Page are these products on?");
const QString kPriceMessage = QStringLiteral("You must enter a price for these products.");

// The list of the form. While a cell is open for typing, Tab moves through
// code, description and shade of every row, from the last row on to the
// first; Shift-Tab back again.
class BulkList : public StyleGrid
{
public:
    using StyleGrid::StyleGrid;

protected:
    // Only Tab and Shift-Tab (MoveNext, MovePrevious) are changed; other moves, and moves in an
    // empty list or with no current cell, use the grid's own behaviour.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        const int rows = model()->rowCount();
        if (rows == 0 || !current.isValid() || (action != MoveNext && action != MovePrevious))
            return StyleGrid::moveCursor(action, modifiers);
        // The headings are set at grid columns 1 to 4, but model indexes count columns from 0, so
        // one less than ColShade is the shade's model column and the last one Tab visits.
        constexpr int lastTyped = wProductEntryBulk::ColShade - 1; // model columns are 0-based
        int row = current.row();
        // A cursor on the tick column counts as being on the shade, so Tab from a tick goes on to
        // the next row's code.
        int column = qMin(current.column(), lastTyped);
        if (action == MoveNext) {
            if (++column > lastTyped) {
                column = 0;
                // Rows wrap with modulo: with 5 rows, Tab from the shade of row 4 gives (4 + 1) %
                // 5 = 0, and Shift-Tab from the code of row 0 gives (0 + 5 - 1) % 5 = 4.
                row = (row + 1) % rows;
            }
        } else if (--column < 0) {
            column = lastTyped;
            row = (row + rows - 1) % rows;
        }
        return model()->index(row, column);
    }
};

} // namespace

wProductEntryBulk::wProductEntryBulk(ZRDataSource& data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wProductEntryBulk"), Bar::Entry, parent), m_Data(data)
{
    setObjectName(QStringLiteral("wProductEntryBulk"));
    setWindowTitle(QStringLiteral("Product Bulk Entry"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto field = [central](const char* name, int width) {
        auto* edit = new QLineEdit(central);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(width);
        return edit;
    };
    eYear = field("eYear", 60);
    eYear->setMaxLength(4);
    eCampaign = field("eCampaign", 40);
    eCampaign->setMaxLength(2);
    eBrochure = field("eBrochure", 40);
    ePage = field("ePage", 50);
    ePrice = field("ePrice", 90);
    // Year, campaign and page take digits only; the price takes a money amount.
    for (QLineEdit* edit : {eYear, eCampaign, ePage})
        ProductFields::MakeDigitsField(edit);
    ProductFields::MakeBrochureField(eBrochure, false);
    ProductFields::MakeMoneyField(ePrice);
    for (QLineEdit* edit : {eYear, eCampaign, eBrochure, ePage, ePrice})
        ProductFields::SelectOnFocus(edit);

    // The brochure codes that can be keyed, shown one per line beside the fields.
    stBrochures = new QLabel(kovoTexts::kBrochureOptions.join(QLatin1Char('\n')), central);
    stBrochures->setObjectName(QStringLiteral("stBrochures"));

    lbProducts = new BulkList(central);
    lbProducts->setObjectName(QStringLiteral("lbProducts"));
    // Four columns: code, description, shade and the tick box that marks a row to be saved.
    lbProducts->SetColumnCount(4);
    const QStringList headings = {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Shade"),
                                  QStringLiteral("X")};
    const int widths[] = {70, 220, 150, 24};
    for (int column = 1; column <= 4; ++column) {
        lbProducts->SetCellText(0, column, headings.at(column - 1));
        lbProducts->SetColumnWidth(column, widths[column - 1]);
    }
    lbProducts->SetColumnKind(ColTick, StyleGridKind::kCheckBox);
    lbProducts->SetMultipleSelection(true);
    lbProducts->SetOddRowColor(QColor(237, 243, 254));
    lbProducts->SetHorizontalGrid(false);
    lbProducts->SetVerticalGrid(false);
    // Lets eventFilter see key presses on the list while no cell is open.
    lbProducts->installEventFilter(this);
    lbProducts->setMinimumSize(480, 200);

    bSelectAll = new QPushButton(QStringLiteral("&All"), central);
    bSelectAll->setObjectName(QStringLiteral("bSelectAll"));
    bSelectAll->setToolTip(QStringLiteral("Tick or unTick All products - based on the first item listed."));
    stCounter = new QLabel(QStringLiteral("0-0-0"), central);
    stCounter->setObjectName(QStringLiteral("stCounter"));
    stCounter->setToolTip(QStringLiteral("Shows number of products then number ticked followed by number selected."));
    bNewProduct = new QPushButton(QStringLiteral("+"), central);
    bNewProduct->setObjectName(QStringLiteral("bNewProduct"));
    // Shown only while the list is editable; SetEditableList toggles it.
    bNewProduct->hide();
    bSave = new QPushButton(QStringLiteral("&Save"), central);
    bSave->setObjectName(QStringLiteral("bSave"));
    // Stays off until UpdateCounts finds a ticked row.
    bSave->setEnabled(false);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), central);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // Keeps focus on a button from making it the one that Return presses while keying.
    for (QPushButton* button : {bSelectAll, bNewProduct, bSave, bCancel})
        button->setAutoDefault(false);

    auto label = [central](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, central);
        caption->setBuddy(buddy);
        return caption;
    };
    auto* fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("Year"), eYear), 0, 0);
    fields->addWidget(eYear, 0, 1);
    fields->addWidget(label(QStringLiteral("Campaign"), eCampaign), 0, 2);
    fields->addWidget(eCampaign, 0, 3);
    fields->addWidget(label(QStringLiteral("Brochure"), eBrochure), 1, 0);
    fields->addWidget(eBrochure, 1, 1);
    fields->addWidget(label(QStringLiteral("Page"), ePage), 1, 2);
    fields->addWidget(ePage, 1, 3);
    fields->addWidget(label(QStringLiteral("Price"), ePrice), 2, 0);
    fields->addWidget(ePrice, 2, 1);
    fields->addWidget(stBrochures, 0, 4, 3, 1, Qt::AlignTop);
    fields->setColumnStretch(5, 1);

    auto* listTools = new QHBoxLayout;
    listTools->addWidget(bNewProduct);
    listTools->addStretch(1);
    listTools->addWidget(stCounter);
    listTools->addWidget(bSelectAll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bSave);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(fields);
    layout->addWidget(lbProducts, 1);
    layout->addLayout(listTools);
    layout->addLayout(buttons);
    resize(540, 420);

    setTabOrder(eYear, eCampaign);
    setTabOrder(eCampaign, eBrochure);
    setTabOrder(eBrochure, ePage);
    setTabOrder(ePage, ePrice);
    setTabOrder(ePrice, lbProducts);

    connect(bSelectAll, &QPushButton::clicked, this, &wProductEntryBulk::TickAll);
    connect(bNewProduct, &QPushButton::clicked, this, &wProductEntryBulk::NewProduct);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    // The selection is cleared before saving so that, when a row fails, the one row SaveProduct
    // selects is the failed one; the form closes only when all ticked rows were stored.
    connect(bSave, &QPushButton::clicked, this, [this] {
        if (!IsSavable())
            return;
        lbProducts->DeselectAll();
        if (SaveProduct())
            close();
    });
    connect(lbProducts, &StyleGrid::CheckChanged, this, &wProductEntryBulk::UpdateCounts);
    connect(lbProducts, &StyleGrid::SelectionChanged, this, &wProductEntryBulk::UpdateCounts);
    // Double-click toggles a row's tick; row 0 is the headings. In an editable list only the tick
    // column toggles, as a click on the other columns opens them for typing.
    connect(lbProducts, &StyleGrid::CellDoubleClicked, this, [this](int row, int column) {
        if (row < 1 || (mEditableList && column != ColTick))
            return;
        lbProducts->SetCellCheck(row, ColTick, !lbProducts->CellCheck(row, ColTick));
        UpdateCounts();
    });
    // In an editable list one click opens the code, description or shade cell for typing.
    connect(lbProducts, &StyleGrid::CellClicked, this, [this](int row, int column) {
        if (mEditableList && row >= 1 && column >= ColCode && column <= ColShade)
            lbProducts->EditCell(row, column);
    });

    // The form's own keys: they act anywhere in it.
    auto shortcut = [this](Qt::Key key, auto slot) {
        // Window context makes Ctrl plus the key work from any widget in the form.
        auto* keys = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        keys->setContext(Qt::WindowShortcut);
        connect(keys, &QShortcut::activated, this, slot);
    };
    shortcut(Qt::Key_T, [this] { TickAll(); });
    // Ctrl+E switches between the listed and the typed list; switching to typed clears every tick.
    shortcut(Qt::Key_E, [this] { SetEditableList(!mEditableList); });
    // Ctrl+S does not save: it adds a row and opens its code for typing.
    shortcut(Qt::Key_S, [this] {
        NewProduct();
        lbProducts->EditCell(lbProducts->RowCount(), ColCode);
    });
}

// The campaign ID of the year and campaign fields, or 0 when either field does not parse;
// IsSavable and SaveProduct both depend on this 0.
int wProductEntryBulk::formCampaign() const
{
    int year = 0;
    int number = 0;
    if (!ProductInput::Year(eYear->text(), &year) || !ProductInput::CampaignNumber(m_Data, eCampaign->text(), &number))
        return 0;
    return ProductCatalogue::CampaignID(year, number);
}

// Adds a row and returns its number. A stored code above 0 is kept as the code cell's tag, so
// rowCode can reuse it while the shown text is unchanged.
int wProductEntryBulk::addRow(const QString& code, const QString& description, const QString& shade, bool ticked,
                              qint64 storedCode)
{
    const int row = lbProducts->AddRow({code, description, shade, QString()});
    if (storedCode > 0)
        lbProducts->SetCellTag(row, ColCode, storedCode);
    lbProducts->SetCellCheck(row, ColTick, ticked);
    for (int column = ColCode; column <= ColShade; ++column)
        lbProducts->SetCellEditable(row, column, mEditableList);
    return row;
}

// With campaign 0 the search uses the calendar campaign before the form's, and no campaign when
// the form's is not valid. Found products fill a read-only, all-ticked list; otherwise the list
// becomes editable with one unticked row holding the given code and description.
void wProductEntryBulk::ListSimilar(const QString& description, int campaign, const QString& code)
{
    // Kept for NewProduct, which copies it when the list is empty.
    mDescription = description;
    int searched = campaign;
    if (searched == 0) {
        const int form = formCampaign();
        searched = form ? ProductCatalogue::CalendarCampaignBefore(m_Data, form, 1) : 0;
    }
    lbProducts->RemoveAllRows();
    RecordSet rs;
    if (searched != 0 && !description.trimmed().isEmpty())
        rs = ProductCatalogue::SimilarProducts(m_Data, description, searched);
    if (rs && rs.recordCount() > 0) {
        SetEditableList(false);
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            addRow(kovoCommonFunctions::ProdcodeForDisplay(m_Data, rs.integer(0)), ZRDataSource::UnEscapeString(rs.text(1)),
                   ZRDataSource::UnEscapeString(rs.text(2)), true, rs.integer(0));
    } else {
        SetEditableList(true);
        addRow(code, description, QString(), false);
    }
    UpdateCounts();
}

// Switching to editable unticks every row, so rows listed ticked from a search must be ticked
// again before they are saved; switching back leaves ticks as they are.
void wProductEntryBulk::SetEditableList(bool editable)
{
    mEditableList = editable;
    bNewProduct->setVisible(editable);
    for (int row = 1; row <= lbProducts->RowCount(); ++row) {
        if (editable)
            lbProducts->SetCellCheck(row, ColTick, false);
        for (int column = ColCode; column <= ColShade; ++column)
            lbProducts->SetCellEditable(row, column, editable);
    }
    UpdateCounts();
}

// A new row starts unticked and with the last row's description, or with the searched description
// when the list is empty, since similar products share their text.
void wProductEntryBulk::NewProduct()
{
    const int rows = lbProducts->RowCount();
    const QString description = rows > 0 ? lbProducts->CellText(rows, ColDescription) : mDescription;
    addRow(QString(), description, QString(), false);
    UpdateCounts();
}

// The first row decides: if row 1 is ticked every row is unticked, otherwise every row is ticked.
// Nothing happens on an empty list.
void wProductEntryBulk::TickAll()
{
    const int rows = lbProducts->RowCount();
    if (rows == 0)
        return;
    const bool tick = !lbProducts->CellCheck(1, ColTick);
    for (int row = 1; row <= rows; ++row)
        lbProducts->SetCellCheck(row, ColTick, tick);
    UpdateCounts();
}

// mCounters holds rows, selected and ticked, but the label shows rows, ticked, selected: 5 rows, 3
// ticked and 1 selected read "5-3-1".
void wProductEntryBulk::UpdateCounts()
{
    // Counted from the rows every time, so a count never drifts.
    int ticked = 0;
    for (int row = 1; row <= lbProducts->RowCount(); ++row)
        if (lbProducts->CellCheck(row, ColTick))
            ++ticked;
    mCounters = {lbProducts->RowCount(), int(lbProducts->SelectedRows().size()), ticked};
    stCounter->setText(QStringLiteral("%1-%2-%3").arg(mCounters[0]).arg(mCounters[2]).arg(mCounters[1]));
    bSave->setEnabled(ticked > 0);
}

// Shared fields are checked in a fixed order and the first failure gets the message, focus and
// selection; then only ticked rows are checked, code before description, with the failing cell
// opened for typing.
bool wProductEntryBulk::IsSavable()
{
    struct Check
    {
        bool ok;
        QString message;
        QLineEdit* field;
    };
    const Check checks[] = {
        {ProductInput::Year(eYear->text()), ProductTexts::kYearMessage, eYear},
        {ProductInput::CampaignNumber(m_Data, eCampaign->text()), ProductTexts::kCampaignMessage, eCampaign},
        {ProductInput::Brochure(eBrochure->text()), kBrochureMessage, eBrochure},
        {ProductInput::Page(ePage->text()), kPageMessage, ePage},
        {ProductInput::Price(ePrice->text()), kPriceMessage, ePrice},
    };
    for (const Check& check : checks) {
        if (check.ok)
            continue;
        Environment::current().showMessage(this, check.message);
        check.field->setFocus();
        check.field->selectAll();
        return false;
    }
    // Every ticked row needs a code and a description.
    for (int row = 1; row <= lbProducts->RowCount(); ++row) {
        if (!lbProducts->CellCheck(row, ColTick))
            continue;
        if (!rowCode(row, nullptr)) {
            Environment::current().showMessage(
                this, QStringLiteral("Row %1: %2").arg(row).arg(ProductTexts::kProdcodeMessage));
            lbProducts->EditCell(row, ColCode);
            return false;
        }
        if (lbProducts->CellText(row, ColDescription).trimmed().isEmpty()) {
            Environment::current().showMessage(
                this, QStringLiteral("Row %1: %2").arg(row).arg(ProductTexts::kDescriptionMessage));
            lbProducts->EditCell(row, ColDescription);
            return false;
        }
    }
    return true;
}

// A row keeps its stored code while its text still equals that code's display form; any other text
// is parsed as typed. code may be null when only validity is wanted.
bool wProductEntryBulk::rowCode(int row, qint64* code) const
{
    const qint64 stored = lbProducts->CellTag(row, ColCode).toLongLong();
    if (stored > 0 && lbProducts->CellText(row, ColCode) == kovoCommonFunctions::ProdcodeForDisplay(m_Data, stored)) {
        if (code)
            *code = stored;
        return true;
    }
    return ProductInput::ProductCode(lbProducts->CellText(row, ColCode), code);
}

// Assumes IsSavable passed: an invalid campaign, page or price returns false with no message. The
// shared fields are set once and each ticked row overwrites only code, description and shade of
// the same product.
bool wProductEntryBulk::SaveProduct()
{
    ProductCatalogue::Product product;
    product.campaign = formCampaign();
    // The brochure is stored trimmed and upper-cased, so " wb" is stored as "WB".
    product.brochure = eBrochure->text().trimmed().toUpper();
    if (product.campaign == 0 || !ProductInput::Page(ePage->text(), &product.page)
        || !ProductInput::Price(ePrice->text(), &product.price))
        return false;
    for (int row = 1; row <= lbProducts->RowCount(); ++row) {
        if (!lbProducts->CellCheck(row, ColTick))
            continue;
        if (!rowCode(row, &product.code))
            return false;
        product.description = lbProducts->CellText(row, ColDescription);
        product.shade = lbProducts->CellText(row, ColShade);
        if (ProductCatalogue::Save(m_Data, product) != ProductCatalogue::SaveResult::Saved) {
            // The rows above are stored; this one and those below are not.
            Environment::current().showMessage(
                this, QStringLiteral("Row %1 (%2 %3) could not be saved; the rows above it are saved.")
                          .arg(row)
                          .arg(lbProducts->CellText(row, ColCode), product.description));
            lbProducts->DeselectAll();
            lbProducts->SetSelected(row, true);
            return false;
        }
        // A stored row is not stored twice when the form saves again.
        lbProducts->SetCellCheck(row, ColTick, false);
    }
    UpdateCounts();
    return true;
}

// The page is read as a whole number from 0 to 99998 and one is added, so page 12 becomes 13 and
// the result stays at most 99999.
void wProductEntryBulk::NextPage()
{
    qint64 page = 0;
    ProductInput::WholeNumber(ePage->text(), 0, 99998, &page);
    ePage->setText(QString::number(page + 1));
}

// Each brochure shortcut only sets the brochure field; it changes no listed row.
void wProductEntryBulk::SelectKovo()
{
    eBrochure->setText(QStringLiteral("KC"));
}

void wProductEntryBulk::SelectWB()
{
    eBrochure->setText(QStringLiteral("WB"));
}

void wProductEntryBulk::SelectCL()
{
    eBrochure->setText(QStringLiteral("CL"));
}

void wProductEntryBulk::SelectRD()
{
    eBrochure->setText(QStringLiteral("RD"));
}

bool wProductEntryBulk::eventFilter(QObject* watched, QEvent* event)
{
    // Tab, Return or Enter on the list (no cell open) opens the last row's
    // code, adding a row first when the list is empty.
    // (An open cell has the keyboard itself, so keys reach the list only
    // while no cell is open.)
    if (watched == lbProducts && event->type() == QEvent::KeyPress && mEditableList) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (lbProducts->RowCount() == 0)
                NewProduct();
            lbProducts->EditCell(lbProducts->RowCount(), ColCode);
            // The key is consumed so Tab does not move focus out of the list.
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

// The Entry bar actions delegate to the matching Select and NextPage methods.
void wProductEntryBulk::_EntryKovo_Action()
{
    SelectKovo();
}

void wProductEntryBulk::_EntryWellBeing_Action()
{
    SelectWB();
}

void wProductEntryBulk::_EntryClearance_Action()
{
    SelectCL();
}

void wProductEntryBulk::_EntryRepDeals_Action()
{
    SelectRD();
}

void wProductEntryBulk::_EntryNextPage_Action()
{
    NextPage();
}
