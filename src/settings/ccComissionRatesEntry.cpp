/*
 * Edits commission bands in a three-column table (From, To, Rate%) and two rates, Well Being and
 * Clearance. ReadSavedSettings fills both from the data source, falling back to CommissionBands
 * defaults, and records the statements a save of unchanged values would produce. SaveSettings
 * validates, rebuilds the statements and writes them only when they differ from those recorded. To
 * cells are read-only: followFrom sets each row's To from the next row's From. The delegate hands
 * Tab and Shift-Tab to leaveCell, so the cells are walked From, Rate, next From.
 */
#include "settings/ccComissionRatesEntry.h"

#include "data/MoneyInput.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "platform/Environment.h"
#include "settings/SelectOnEntry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <functional>

// The editor of the amount cells: only an amount (digits and the locale's
// separators) can be typed; Tab and Shift-Tab are handed to the owner, which walks the
// cells in its own order.
class AmountCellDelegate : public QStyledItemDelegate
{
public:
    using TabHandler = std::function<void(const QModelIndex& cell, bool forward)>;

    AmountCellDelegate(QObject* parent, TabHandler onTab) : QStyledItemDelegate(parent), m_OnTab(std::move(onTab)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(new MoneyInput::Validator(editor));
        // Records the newest editor and its cell. The QPointer turns null once the view deletes
        // that editor, so openEditor then returns null.
        m_Editor = editor;
        m_Cell = index;
        return editor;
    }

    // The open editor, if any.
    QLineEdit* openEditor() const { return m_Editor; }

    // A pasted text passes no key filter: only what is valid is kept.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        // An emptied cell is stored as empty text. Any other text the validator does not fully
        // accept leaves the model's previous value.
        if (line->hasAcceptableInput() || line->text().trimmed().isEmpty())
            model->setData(index, line->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                auto* editor = static_cast<QWidget*>(object);
                const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                // Copied, because the handler opens the next cell's editor, and createEditor then
                // overwrites m_Cell.
                const QPersistentModelIndex cell = m_Cell;
                // Committing before closing puts the typed amount in the model, and fires
                // itemChanged and followFrom, before the next cell opens.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_OnTab(cell, forward);
                // Consumed, so the view's own Tab handling never runs.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TabHandler m_OnTab;
    mutable QPointer<QLineEdit> m_Editor;
    mutable QPersistentModelIndex m_Cell;
};

namespace {

// %1 is the label of the failing cell, as SaveStatements reports it.
const QString kNotANumber = QStringLiteral("%1 in the commission table is not a number of 0 or more.");

QLineEdit* rateField(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new MoneyInput::Validator(edit));
    SelectOnEntry::Install(edit);
    return edit;
}

} // namespace

ccComissionRatesEntry::ccComissionRatesEntry(ZRDataSource& data, QWidget* parent)
    : QWidget(parent), m_Data(data)
{
    setObjectName(QStringLiteral("ccComissionRatesEntry"));

    lbCommRates = new QTableWidget(0, 3, this);
    lbCommRates->setObjectName(QStringLiteral("lbCommRates"));
    lbCommRates->setHorizontalHeaderLabels({QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Rate%")});
    lbCommRates->setSortingEnabled(false);
    lbCommRates->horizontalHeader()->setSectionsClickable(false);
    lbCommRates->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lbCommRates->verticalHeader()->hide();
    lbCommRates->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of moving between cells; eventFilter and the delegate do the
    // walking.
    lbCommRates->setTabKeyNavigation(false);
    // AnyKeyPressed lets typing on a selected cell start editing it.
    lbCommRates->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                 | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_Delegate = new AmountCellDelegate(this, [this](const QModelIndex& cell, bool forward) {
        // The handler ignores an invalid cell, for example one whose row is gone.
        if (cell.isValid())
            leaveCell(cell.row(), cell.column(), forward);
    });
    lbCommRates->setItemDelegate(m_Delegate);
    lbCommRates->installEventFilter(this);
    // Room for the four usual bands and two more without scrolling.
    lbCommRates->setMinimumHeight(lbCommRates->horizontalHeader()->sizeHint().height()
                                  + lbCommRates->verticalHeader()->defaultSectionSize() * 6
                                  + 2 * lbCommRates->frameWidth());

    bAddRow = new QPushButton(QStringLiteral("+"), this);
    bAddRow->setObjectName(QStringLiteral("bAddRow"));
    bAddRow->setAutoDefault(false);
    bAddRow->setToolTip(QStringLiteral("Add a band"));
    bAddRow->setFixedWidth(bAddRow->fontMetrics().horizontalAdvance(QStringLiteral("+")) * 2 + 24);

    eWellBeingComm = rateField("eWellBeingComm", this);
    eClearanceComm = rateField("eClearanceComm", this);

    auto* rates = new QGridLayout;
    rates->addWidget(new QLabel(QStringLiteral("Well Being"), this), 0, 0, Qt::AlignRight);
    rates->addWidget(eWellBeingComm, 0, 1);
    rates->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    rates->addWidget(new QLabel(QStringLiteral("Clearance"), this), 1, 0, Qt::AlignRight);
    rates->addWidget(eClearanceComm, 1, 1);
    rates->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    rates->setColumnStretch(3, 1);

    auto* addRow = new QHBoxLayout;
    addRow->addStretch(1);
    addRow->addWidget(bAddRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbCommRates, 1);
    layout->addLayout(addRow);
    layout->addLayout(rates);

    setTabOrder(lbCommRates, bAddRow);
    setTabOrder(bAddRow, eWellBeingComm);
    setTabOrder(eWellBeingComm, eClearanceComm);

    connect(bAddRow, &QPushButton::clicked, this, &ccComissionRatesEntry::AddRow);
    // To cells take no edits, so a click on one edits the same row's From.
    connect(lbCommRates, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ToColumn)
            editCell(row, FromColumn);
    });
    connect(lbCommRates, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                // Leaving a cell of any row but the first pushes that row's From into the previous
                // row's To.
                if (previousRow > 0 && (row != previousRow || column != previousColumn))
                    followFrom(previousRow);
            });
    connect(lbCommRates, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // m_Filling skips this while setBands loads rows, so the loaded To values stay as they
        // are.
        if (!m_Filling && item->column() == FromColumn && item->row() > 0)
            followFrom(item->row());
    });
}

bool ccComissionRatesEntry::ReadSavedSettings()
{
    QList<CommissionBands::Band> bands;
    RecordSet rs = m_Data.SQLSelect(CommissionBands::KCQuery());
    // False on a query error. The table is still untouched here, but an error in the rate queries
    // below comes after setBands has already run.
    if (m_Data.Error())
        return false;
    for (; rs && !rs.atEnd(); rs.moveNext())
        bands << CommissionBands::Band{CommissionBands::FormatBound(rs.real(0)),
                                       CommissionBands::FormatBound(rs.real(1)),
                                       CommissionBands::FormatRate(rs.real(2))};
    // With no stored bands the defaults are shown.
    setBands(bands.isEmpty() ? CommissionBands::DefaultBands() : bands);
    m_StoredStatements.clear();
    // Statements are recorded only when the bands and both rates all came from the data. Otherwise
    // the list stays empty, and the next save compares against nothing.
    bool allStored = !bands.isEmpty();

    // Each field, with its brochure code and the rate used when no row is stored for it.
    const std::pair<QLineEdit*, std::pair<QString, double>> rates[] = {
        {eWellBeingComm, {QStringLiteral("WB"), CommissionBands::kDefaultWellBeing}},
        {eClearanceComm, {QStringLiteral("CL"), CommissionBands::kDefaultClearance}},
    };
    for (const auto& [field, brochure] : rates) {
        RecordSet rate = m_Data.SQLSelect(CommissionBands::RateQuery(brochure.first));
        if (m_Data.Error())
            return false;
        const bool stored = rate && !rate.atEnd();
        allStored = allStored && stored;
        field->setText(CommissionBands::FormatRate(stored ? rate.real(2) : brochure.second));
    }
    QString unused;
    // Reads back the table just filled; badCell output is not needed here.
    if (allStored)
        CommissionBands::SaveStatements(CurrentTable(), &m_StoredStatements, &unused);
    return true;
}

void ccComissionRatesEntry::setBands(const QList<CommissionBands::Band>& bands)
{
    m_Filling = true;
    lbCommRates->setRowCount(0);
    for (const CommissionBands::Band& band : bands)
        appendRow(band);
    m_Filling = false;
}

void ccComissionRatesEntry::appendRow(const CommissionBands::Band& band)
{
    const int row = lbCommRates->rowCount();
    lbCommRates->insertRow(row);
    // Indexed by column, so FromColumn, ToColumn and RateColumn must be 0, 1 and 2.
    const QString texts[] = {band.from, band.to, band.rate};
    for (int column = FromColumn; column <= RateColumn; ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Without ItemIsEditable, To is written only by followFrom and by loading.
        if (column == ToColumn)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        lbCommRates->setItem(row, column, item);
    }
}

void ccComissionRatesEntry::AddRow()
{
    // An empty band, opened straight into editing its From cell.
    appendRow({});
    const int row = lbCommRates->rowCount() - 1;
    lbCommRates->scrollToItem(lbCommRates->item(row, FromColumn));
    editCell(row, FromColumn);
}

void ccComissionRatesEntry::followFrom(int row)
{
    // Row 0 has no previous band, and rows out of range are ignored.
    if (row <= 0 || row >= lbCommRates->rowCount())
        return;
    QTableWidgetItem* from = lbCommRates->item(row, FromColumn);
    QTableWidgetItem* previousTo = lbCommRates->item(row - 1, ToColumn);
    // An empty From leaves the previous To alone, and so does one MoneyInput cannot parse.
    if (!from || !previousTo || from->text().trimmed().isEmpty())
        return;
    double low = 0;
    if (MoneyInput::Parse(from->text(), &low))
        previousTo->setText(CommissionBands::FormatBound(CommissionBands::HighBelow(low)));
}

void ccComissionRatesEntry::editCell(int row, int column)
{
    QTableWidgetItem* item = lbCommRates->item(row, column);
    if (!item)
        return;
    // Focus and the current item are set first, so editItem opens the editor on this cell with
    // keyboard input.
    lbCommRates->setFocus(Qt::TabFocusReason);
    lbCommRates->setCurrentItem(item);
    lbCommRates->editItem(item);
}

void ccComissionRatesEntry::leaveCell(int row, int column, bool forward)
{
    const int last = lbCommRates->rowCount() - 1;
    // Forward: From goes to Rate, and Rate goes to the next row's From. Backward reverses this.
    // Past either end the focus leaves the table, to Well Being or to Clearance.
    if (forward) {
        if (column == FromColumn)
            editCell(row, RateColumn);
        else if (row < last)
            editCell(row + 1, FromColumn);
        else {
            // No later cell change happens in the table for the last row, so its From is applied
            // here.
            followFrom(row);
            eWellBeingComm->setFocus(Qt::TabFocusReason);
        }
    } else {
        if (column == RateColumn)
            editCell(row, FromColumn);
        else if (row > 0)
            editCell(row - 1, RateColumn);
        else
            eClearanceComm->setFocus(Qt::BacktabFocusReason);
    }
}

bool ccComissionRatesEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbCommRates && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A plain Tab on the table, outside any editor, starts at the first From cell. Shift-Tab
        // passes through to the default handling.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)
            && lbCommRates->rowCount() > 0) {
            editCell(0, FromColumn);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ccComissionRatesEntry::commitOpenEditor()
{
    // Text still in an open editor goes into the model, so the table read next matches what is
    // typed.
    if (QLineEdit* editor = m_Delegate->openEditor())
        emit m_Delegate->commitData(editor);
}

CommissionBands::Table ccComissionRatesEntry::CurrentTable()
{
    commitOpenEditor();
    CommissionBands::Table table;
    for (int row = 0; row < lbCommRates->rowCount(); ++row) {
        auto text = [this, row](int column) {
            QTableWidgetItem* item = lbCommRates->item(row, column);
            // A missing item reads as empty text.
            return item ? item->text() : QString();
        };
        table.bands << CommissionBands::Band{text(FromColumn), text(ToColumn), text(RateColumn)};
    }
    table.wellBeing = eWellBeingComm->text();
    table.clearance = eClearanceComm->text();
    return table;
}

bool ccComissionRatesEntry::Validate()
{
    QStringList statements;
    QString badCell;
    // SaveStatements both checks and builds; here only its verdict and the name of the bad cell
    // are used.
    if (CommissionBands::SaveStatements(CurrentTable(), &statements, &badCell))
        return true;
    Environment::current().showMessage(window(), kNotANumber.arg(badCell));
    // badCell is matched against the two rate labels. Any other name means a table cell, and the
    // table gets the focus.
    if (badCell == QLatin1String("Well Being"))
        eWellBeingComm->setFocus(Qt::OtherFocusReason);
    else if (badCell == QLatin1String("Clearance"))
        eClearanceComm->setFocus(Qt::OtherFocusReason);
    else
        lbCommRates->setFocus(Qt::OtherFocusReason);
    return false;
}

bool ccComissionRatesEntry::SaveSettings()
{
    if (!Validate())
        return false;
    QStringList statements;
    QString badCell;
    // Built again, because Validate keeps its statements local; Validate has already passed, so
    // this call succeeds.
    CommissionBands::SaveStatements(CurrentTable(), &statements, &badCell);
    // Unchanged since the last read or save, so nothing is written.
    if (statements == m_StoredStatements)
        return true;
    if (!kovoOptions::Write(m_Data, statements))
        return false;
    // Within a batch nothing is stored before the batch is.
    if (!kovoOptions::Batching())
        m_StoredStatements = statements;
    return true;
}
