/*
 * A window that lists the campaign rows of the open data file, with a form to add a row or change
 * its dates. UpdateCampaignList rebuilds the tree from the campaigns table, and selecting a row
 * fills the form. CheckForSavable enables Add or Update according to whether the form's identifier
 * and order are already listed. storeDetails fills a statement from the form and runs it in a
 * transaction. The stored identifier is never typed as such: detailsCampaignID derives it from the
 * typed campaign number and the order-by date.
 */
#include "campaigns/wCampaignList.h"

#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoCommonFunctions.h"
#include "data/kovoCommonSQL.h"
#include "platform/Environment.h"
#include "settings/DateText.h"
#include "settings/cShowCalandarButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString wCampaignList::kBadCampaignMessage = QStringLiteral(
    "You must enter a campaign id and order number along with the order and delivery dates.");
const QString wCampaignList::kCampaignSaveError =
    QStringLiteral("There was an error saving the campaign details.");

namespace {
enum Column { ColumnID, ColumnCampaign, ColumnOrder, ColumnOrderBy, ColumnDelivery };

// Writes the yyyy-MM-dd text that is stored and that fromSqlDate reads back.
QString sqlDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QDate fromSqlDate(const QString& text)
{
    // Only the first ten characters are parsed, so a stored value with a time after the date still
    // gives its date.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

int positiveNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Empty, non-numeric, zero or negative text gives 0, which callers treat as missing. "07"
    // gives 7.
    return ok && value > 0 ? value : 0;
}
} // namespace

wCampaignList::wCampaignList(DataSourceAccess data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wCampaignList"), Bar::Full, parent), m_DataSource(std::move(data))
{
    setObjectName(QStringLiteral("wCampaignList"));
    setWindowTitle(QStringLiteral("Campaigns"));

    auto* central = new QWidget(this);
    setCentralWidget(central);

    lbCampaign = new QTreeWidget(central);
    lbCampaign->setObjectName(QStringLiteral("lbCampaign"));
    lbCampaign->setColumnCount(5);
    lbCampaign->setHeaderLabels({QStringLiteral("id"), QStringLiteral("Camp"), QStringLiteral("Order"),
                                 QStringLiteral("Order By"), QStringLiteral("Delivery")});
    lbCampaign->setRootIsDecorated(false);
    lbCampaign->setSelectionMode(QAbstractItemView::SingleSelection);
    lbCampaign->setUniformRowHeights(true);
    lbCampaign->header()->setStretchLastSection(false);
    lbCampaign->header()->setSectionsMovable(false);
    // Hidden only once the header has its style's section sizes: a size set
    // later would otherwise still count in front of the first column.
    lbCampaign->header()->ensurePolished();
    // The hidden column holds the stored identifier, which CampaignInList and selectRow match
    // against.
    lbCampaign->setColumnHidden(ColumnID, true);

    eCampaign = new QLineEdit(central);
    eCampaign->setObjectName(QStringLiteral("eCampaign"));
    // At most two digits are allowed for the campaign and three for the order. With zero refused
    // by positiveNumber, this gives 1 to 99 and 1 to 999.
    eCampaign->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), eCampaign));
    eCampaign->setMaximumWidth(eCampaign->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);

    eOrderNumber = new QLineEdit(QStringLiteral("1"), central);
    eOrderNumber->setObjectName(QStringLiteral("eOrderNumber"));
    eOrderNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), eOrderNumber));
    eOrderNumber->setMaximumWidth(eOrderNumber->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);

    bShowCalendarOrder = new cShowCalandarButton(central);
    bShowCalendarOrder->setObjectName(QStringLiteral("bShowCalendarOrder"));
    bShowCalendarDelivery = new cShowCalandarButton(central);
    bShowCalendarDelivery->setObjectName(QStringLiteral("bShowCalendarDelivery"));

    bAdd = new QPushButton(QStringLiteral("+"), central);
    bAdd->setObjectName(QStringLiteral("bAdd"));
    bAdd->setToolTip(tr("Add this campaign order"));
    bUpdate = new QPushButton(QStringLiteral("&U"), central);
    bUpdate->setObjectName(QStringLiteral("bUpdate"));
    bUpdate->setToolTip(tr("Change the dates of this campaign order"));
    bClose = new QPushButton(QStringLiteral("&Close"), central);
    bClose->setObjectName(QStringLiteral("bClose"));
    // With autoDefault off, Return reaches the shortcuts below instead of clicking whichever
    // button has focus.
    for (QPushButton* button : {bAdd, bUpdate, bClose})
        button->setAutoDefault(false);

    auto* campaignRow = new QHBoxLayout;
    campaignRow->addWidget(eCampaign);
    campaignRow->addWidget(new QLabel(QStringLiteral("/"), central));
    campaignRow->addWidget(eOrderNumber);
    campaignRow->addStretch(1);

    auto* details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("Camp/Order"), central), 0, 0);
    details->addLayout(campaignRow, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Order Date"), central), 1, 0);
    details->addWidget(bShowCalendarOrder, 1, 1, Qt::AlignLeft);
    details->addWidget(new QLabel(QStringLiteral("Delivery Date"), central), 2, 0);
    details->addWidget(bShowCalendarDelivery, 2, 1, Qt::AlignLeft);
    details->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bAdd);
    buttons->addWidget(bUpdate);
    buttons->addStretch(1);
    buttons->addWidget(bClose);

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(lbCampaign, 1);
    layout->addLayout(details);
    layout->addLayout(buttons);

    resize(440, 480);

    connect(lbCampaign, &QTreeWidget::itemSelectionChanged, this, &wCampaignList::rowSelected);
    connect(eCampaign, &QLineEdit::textChanged, this, &wCampaignList::CheckForSavable);
    connect(eOrderNumber, &QLineEdit::textChanged, this, &wCampaignList::CheckForSavable);
    connect(bShowCalendarOrder, &cShowCalandarButton::HasChanged, this, &wCampaignList::CheckForSavable);
    connect(bShowCalendarDelivery, &cShowCalandarButton::HasChanged, this,
            &wCampaignList::CheckForSavable);
    connect(bAdd, &QPushButton::clicked, this, &wCampaignList::AddCampaignAction);
    connect(bUpdate, &QPushButton::clicked, this, [this] {
        // Campaign and order are taken before the update. Rebuilding the list drops the selection,
        // and rowSelected then clears the form, so they are needed to select the changed row
        // again.
        const int campaign = detailsCampaignID();
        const int order = typedOrderNumber();
        if (UpdateCampaign()) {
            UpdateCampaignList();
            selectRow(campaign, order);
        }
    });
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);

    // Return or Enter anywhere in the window adds the campaign when it can be added.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (bAdd->isEnabled())
                AddCampaignAction();
        });
    }

    // A click elsewhere in the window folds the calendars away.
    for (QWidget* widget : {central, static_cast<QWidget*>(lbCampaign->viewport()),
                            static_cast<QWidget*>(eCampaign), static_cast<QWidget*>(eOrderNumber),
                            static_cast<QWidget*>(bUpdate)})
        widget->installEventFilter(this);
    // The tree itself is watched for resizes to refit its columns; its viewport is watched for
    // clicks.
    lbCampaign->installEventFilter(this);

    // The list is loaded before the buttons are set, so Add and Update reflect the rows already
    // stored.
    UpdateCampaignList();
    ClearDetails();
    CheckForSavable();
}

// An order-by date in July or later with a campaign number of 5 or less belongs to the next year's
// campaigns. A September order-by with campaign 3 uses year+1; a March one uses its own year.
QString wCampaignList::BuildCampaignID(int year, int number, int month)
{
    if (month >= 7 && number <= 5)
        ++year;
    return kovoCommonFunctions::BuildCampaignID(QString::number(year), QString::number(number));
}

int wCampaignList::typedCampaign() const
{
    return positiveNumber(eCampaign->text());
}

int wCampaignList::typedOrderNumber() const
{
    return positiveNumber(eOrderNumber->text());
}

bool wCampaignList::detailsComplete() const
{
    // All four parts must be present; positiveNumber turns invalid text into 0.
    return typedCampaign() > 0 && typedOrderNumber() > 0 && bShowCalendarOrder->HaveDate()
           && bShowCalendarDelivery->HaveDate();
}

int wCampaignList::detailsCampaignID() const
{
    const QDate orderBy = bShowCalendarOrder->SelectedDate();
    // Without an order-by date or a campaign number, the result is 0 and no row can match.
    // Otherwise the text from BuildCampaignID is read as an int, to match the ID column.
    if (!orderBy.isValid() || typedCampaign() == 0)
        return 0;
    return BuildCampaignID(orderBy.year(), typedCampaign(), orderBy.month()).toInt();
}

void wCampaignList::UpdateCampaignList()
{
    // The data source first: opening a data file here refreshes this list
    // from inside, and the rows below then replace those.
    ZRDataSource* data = m_DataSource();
    // Existing items are taken out and deleted before the query, so a missing data source leaves
    // the list empty.
    qDeleteAll(lbCampaign->invisibleRootItem()->takeChildren());
    if (!data)
        return;
    RecordSet rs = data->SQLSelect(QStringLiteral(
        "select id,ordernumber,orderby,delivery from campaigns order by orderby desc, ordernumber desc"));
    QList<QTreeWidgetItem*> rows;
    for (; rs && !rs.atEnd(); rs.moveNext()) {
        const int id = static_cast<int>(rs.integer(0));
        auto* row = new QTreeWidgetItem;
        row->setText(ColumnID, QString::number(id));
        // The Camp column shows the id formatted with order 0; the order is shown in its own
        // column.
        row->setText(ColumnCampaign, kovoCommonSQL::FormatCampaignID(id, 0));
        row->setText(ColumnOrder, rs.text(1));
        // Shown in the user's short date format; the stored date rides along.
        for (const auto& [column, field] : {std::pair{ColumnOrderBy, 2}, std::pair{ColumnDelivery, 3}}) {
            const QDate date = fromSqlDate(rs.text(field));
            row->setText(column, date.isValid() ? DateText::Format(date) : rs.text(field));
            // UserRole keeps the parsed QDate for rowSelected to hand to the date buttons. It is
            // invalid when the stored text did not parse.
            row->setData(column, Qt::UserRole, date);
        }
        rows << row;
    }
    lbCampaign->addTopLevelItems(rows);
}

void wCampaignList::rowSelected()
{
    const QList<QTreeWidgetItem*> selected = lbCampaign->selectedItems();
    if (selected.isEmpty()) {
        ClearDetails();
        bUpdate->setEnabled(false);
        return;
    }
    const QTreeWidgetItem* row = selected.first();
    bShowCalendarOrder->SetDate(row->data(ColumnOrderBy, Qt::UserRole).toDate());
    bShowCalendarDelivery->SetDate(row->data(ColumnDelivery, Qt::UserRole).toDate());
    eCampaign->setText(QString::number(funcs::RightNumbers(row->text(ColumnCampaign), 1)));
    eOrderNumber->setText(row->text(ColumnOrder));
    // Filling the form above already ran CheckForSavable through the change signals; these two
    // lines come after it, so they decide the buttons.
    bAdd->setEnabled(false);
    bUpdate->setEnabled(true);
}

void wCampaignList::ClearDetails()
{
    eCampaign->clear();
    // The order number returns to 1, as in the constructor.
    eOrderNumber->setText(QStringLiteral("1"));
    bShowCalendarOrder->SetDate(QDate());
    bShowCalendarDelivery->SetDate(QDate());
}

void wCampaignList::CheckForSavable()
{
    if (!detailsComplete()) {
        bAdd->setEnabled(false);
        bUpdate->setEnabled(false);
        return;
    }
    // Add is enabled only for a pair that is not listed and Update only for one that is, never
    // both.
    const bool inList = CampaignInList();
    bAdd->setEnabled(!inList);
    bUpdate->setEnabled(inList);
}

bool wCampaignList::CampaignInList()
{
    // The row the details would be stored as: the same identifier that
    // SaveCampaign builds, and the same order number.
    const int campaign = detailsCampaignID();
    const int order = typedOrderNumber();
    if (campaign == 0 || order == 0)
        return false;
    for (int i = 0; i < lbCampaign->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lbCampaign->topLevelItem(i);
        // Matching uses the stored id, so the same campaign number in another year counts as a
        // different row.
        if (row->text(ColumnID).toInt() == campaign && row->text(ColumnOrder).toInt() == order)
            return true;
    }
    return false;
}

bool wCampaignList::SaveCampaign()
{
    // One retry: a transaction left open elsewhere can make the first
    // attempt fail.
    return storeDetails(
        QStringLiteral("insert into campaigns (id,ordernumber,orderby,delivery) values (%1,%2,'%3','%4')"), 2);
}

bool wCampaignList::storeDetails(const QString& statement, int attempts)
{
    if (!detailsComplete()) {
        Environment::current().showMessage(this, kBadCampaignMessage, Environment::MessageKind::Warning);
        return false;
    }
    if (ZRDataSource* data = m_DataSource()) {
        // %1 is the id, %2 the order, %3 the order-by date and %4 the delivery date. QString::arg
        // fills the lowest remaining number first, so the update statement can use them in another
        // order.
        const QString sql = statement.arg(detailsCampaignID())
                                .arg(typedOrderNumber())
                                .arg(sqlDate(bShowCalendarOrder->SelectedDate()),
                                     sqlDate(bShowCalendarDelivery->SelectedDate()));
        // Each attempt runs the single statement in its own transaction. When every attempt fails,
        // or there is no data source, the save error is shown.
        for (int attempt = 0; attempt < attempts; ++attempt) {
            if (data->ExecuteInTransaction({sql}))
                return true;
        }
    }
    Environment::current().showMessage(this, kCampaignSaveError, Environment::MessageKind::Warning);
    return false;
}

void wCampaignList::AddCampaignAction()
{
    // After a successful add the form is reset for the next entry. The calendars fold away either
    // way.
    if (SaveCampaign()) {
        UpdateCampaignList();
        ClearDetails();
        CheckForSavable();
        eCampaign->setFocus();
    }
    hideCalendars();
}

bool wCampaignList::UpdateCampaign()
{
    return storeDetails(QStringLiteral("update campaigns set orderby='%3',delivery='%4' "
                                       "where id=%1 and ordernumber=%2"),
                        1);
}

void wCampaignList::selectRow(int campaignID, int orderNumber)
{
    for (int i = 0; i < lbCampaign->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lbCampaign->topLevelItem(i);
        if (row->text(ColumnID).toInt() == campaignID && row->text(ColumnOrder).toInt() == orderNumber) {
            // Making the row current selects it, and rowSelected then refills the form. When
            // nothing matches, nothing is selected.
            lbCampaign->setCurrentItem(row);
            return;
        }
    }
}

void wCampaignList::RefreshForNewDataFile()
{
    UpdateCampaignList();
}

void wCampaignList::hideCalendars()
{
    bShowCalendarOrder->HideCalendar();
    bShowCalendarDelivery->HideCalendar();
}

void wCampaignList::fitColumns()
{
    // Camp 25%, Order 15%, Order By and Delivery 30% each.
    const int width = lbCampaign->viewport()->width();
    QHeaderView* header = lbCampaign->header();
    // Example: a 399-pixel viewport gives 99, 59 and 119. Delivery takes the remaining 122, so
    // rounding never leaves a gap.
    header->resizeSection(ColumnCampaign, width * 25 / 100);
    header->resizeSection(ColumnOrder, width * 15 / 100);
    header->resizeSection(ColumnOrderBy, width * 30 / 100);
    header->resizeSection(ColumnDelivery, width - width * 25 / 100 - width * 15 / 100 - width * 30 / 100);
}

bool wCampaignList::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse press on a watched widget folds both calendars. The event still goes on to the
    // base class, so the click does its usual work.
    if (event->type() == QEvent::MouseButtonPress)
        hideCalendars();
    else if (watched == lbCampaign && event->type() == QEvent::Resize)
        fitColumns();
    return DocumentWindow::eventFilter(watched, event);
}

void wCampaignList::showEvent(QShowEvent* event)
{
    DocumentWindow::showEvent(event);
    // The calendars are folded and the columns fitted each time the window is shown.
    hideCalendars();
    fitColumns();
}
