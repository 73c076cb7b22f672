/*
 * Builds the customer chooser, fills it from the customers table and reports the chosen row back
 * to its caller. Run fills the filter combo first, with its signals blocked so no query runs, and
 * then the list; changing the filter afterwards reloads the list. m_Names mirrors the name column
 * row for row so the type-ahead can search it, and UpdateCustomerList and AddNewCustomer, the two
 * places that add rows, keep both in step. Key presses reach handleKey both through the list's
 * event filter and through the dialog's own keyPressEvent. done stores the filter index as a
 * window preference on every close.
 */
#include "customers/wSelectCustomer.h"

#include "app/AppEvents.h"
#include "app/AppPrefs.h"
#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "customers/wNewCustomer.h"
#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoAccPrefs.h"
#include "platform/Environment.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString wSelectCustomer::kFilterOptionActive = QStringLiteral("Active");
const QString wSelectCustomer::kFilterOptionInactive = QStringLiteral("Inactive");
const QString wSelectCustomer::kFilterOptionAll = QStringLiteral("All");

namespace {
// One key for both the remembered window geometry and the stored filter preference, so both live
// under the same window entry.
const QString kWindowKey = QStringLiteral("wSelectCustomer");
const QString kFilterPref = QStringLiteral("cwfo");
const QString kErrorGettingData = QStringLiteral("Error getting data");

// The columns follow the Column enum: id (hidden), name, address.
QTreeWidgetItem* customerRow(const QString& id, const QString& name, const QString& address)
{
    return new QTreeWidgetItem(QStringList{id, name, address});
}
} // namespace

wSelectCustomer::wSelectCustomer(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wSelectCustomer"));
    setWindowTitle(QStringLiteral("Customers"));
    setWindowFlag(Qt::Sheet);
    // Modal only to its parent window when it has one, otherwise to the whole application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    StaticText1 = new QLabel(QStringLiteral("Select Customer :-"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));

    lbCustomers = new QTreeWidget(this);
    lbCustomers->setObjectName(QStringLiteral("lbCustomers"));
    lbCustomers->setColumnCount(3);
    lbCustomers->setHeaderLabels({QStringLiteral("id"), QStringLiteral("Name"), QStringLiteral("Address")});
    lbCustomers->setRootIsDecorated(false);
    lbCustomers->setUniformRowHeights(true);
    lbCustomers->setAllColumnsShowFocus(true);
    lbCustomers->setSelectionMode(QAbstractItemView::SingleSelection);
    lbCustomers->header()->ensurePolished();
    // The id stays in the model for SelectedCustomerID but is hidden; the two visible columns
    // share the width.
    lbCustomers->setColumnHidden(ColumnID, true);
    lbCustomers->header()->setSectionResizeMode(QHeaderView::Stretch);
    lbCustomers->setMinimumHeight(200);

    bChoose = new QPushButton(QStringLiteral("Ch&oose"), this);
    bChoose->setObjectName(QStringLiteral("bChoose"));
    // Choose is the default button so Return picks the selection, but it starts disabled until
    // selectionChanged sees a selected row.
    bChoose->setDefault(true);
    bChoose->setEnabled(false);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // Cancel and New never take the default role when focused, so Return keeps meaning Choose.
    bCancel->setAutoDefault(false);
    bNewCustomer = new QPushButton(QStringLiteral("&New"), this);
    bNewCustomer->setObjectName(QStringLiteral("bNewCustomer"));
    bNewCustomer->setAutoDefault(false);

    StaticText2 = new QLabel(QStringLiteral("Showing :-"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    pFilterList = new QComboBox(this);
    pFilterList->setObjectName(QStringLiteral("pFilterList"));

    auto* top = new QHBoxLayout;
    top->addWidget(StaticText1);
    top->addStretch(1);
    top->addWidget(StaticText2);
    top->addWidget(pFilterList);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bNewCustomer);
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bChoose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lbCustomers, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);

    setTabOrder(lbCustomers, pFilterList);
    setTabOrder(pFilterList, bNewCustomer);
    setTabOrder(bNewCustomer, bCancel);
    setTabOrder(bCancel, bChoose);

    resize(480, 420);
    WindowPosition::Keep(this, kWindowKey);

    // The list's key presses pass through eventFilter before the tree handles them, so letters
    // feed the type-ahead instead of the tree's own keyboard search.
    lbCustomers->installEventFilter(this);
    // Started once; handleKey stamps each typed letter with its elapsed time for the type-ahead.
    m_Clock.start();

    connect(lbCustomers, &QTreeWidget::itemSelectionChanged, this, &wSelectCustomer::selectionChanged);
    // A double-click goes through bChoose's click only when it is enabled, so it takes the same
    // path as the button.
    connect(lbCustomers, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (bChoose->isEnabled())
            bChoose->click();
    });
    connect(bChoose, &QPushButton::clicked, this, [this] {
        // Rechecked here so accept never runs without a selected row.
        if (SelectedRow() >= 0)
            accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &wSelectCustomer::reject);
    connect(bNewCustomer, &QPushButton::clicked, this, &wSelectCustomer::AddNewCustomer);
    // Each filter change re-runs the query; UpdateFilterList blocks this signal while it refills
    // the combo.
    connect(pFilterList, &QComboBox::currentIndexChanged, this, &wSelectCustomer::UpdateCustomerList);
}

int wSelectCustomer::Run()
{
    // Filter first: UpdateCustomerList builds its query from the combo's current text.
    UpdateFilterList();
    UpdateCustomerList();
    lbCustomers->setFocus();
    return Environment::current().runModal(this);
}

int wSelectCustomer::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lbCustomers->selectedItems();
    return selected.isEmpty() ? -1 : lbCustomers->indexOfTopLevelItem(selected.first());
}

qint64 wSelectCustomer::SelectedCustomerID() const
{
    const int row = SelectedRow();
    // The hidden id column is read as text; an id that is not a number gives 0, the same as no
    // selection.
    return row < 0 ? 0 : lbCustomers->topLevelItem(row)->text(ColumnID).toLongLong();
}

void wSelectCustomer::UpdateFilterList()
{
    // Blocks currentIndexChanged so clearing and refilling does not reload the list half set up;
    // Run loads it next.
    const QSignalBlocker blocker(pFilterList);
    pFilterList->clear();
    pFilterList->addItems({kFilterOptionActive, kFilterOptionInactive, kFilterOptionAll});
    bool numeric = false;
    const int stored = AppPrefs().WinGetPref(kWindowKey, kFilterPref).trimmed().toInt(&numeric);
    const int index = numeric ? stored : 0;
    // Falls back to 0 (Active) when the stored value is missing, not a number or out of range;
    // e.g. a stored "5" with three options selects Active.
    pFilterList->setCurrentIndex(index >= 0 && index < pFilterList->count() ? index : 0);
}

void wSelectCustomer::UpdateCustomerList()
{
    // Matched by option text; All adds no where clause, so every customer is listed.
    const QString filter = pFilterList->currentText();
    QString sql = QStringLiteral("select id,name,stnum||' '||stname as address from customers ");
    if (filter.compare(kFilterOptionActive, Qt::CaseInsensitive) == 0)
        sql += QStringLiteral(" where active='true'");
    else if (filter.compare(kFilterOptionInactive, Qt::CaseInsensitive) == 0)
        sql += QStringLiteral(" where active='false'");
    // Case-insensitive name order, which is also the order of m_Names that the type-ahead
    // searches.
    sql += QStringLiteral(" order by lower(name)");
    RecordSet rs = m_Data.SQLSelect(sql);
    if (!rs || m_Data.Error()) {
        // The list keeps what it showed.
        Environment::current().showMessage(this, kErrorGettingData, Environment::MessageKind::Warning);
        return;
    }
    // Rows are built first and swapped in at the end, so the list is cleared only after the query
    // has succeeded.
    QList<QTreeWidgetItem*> rows;
    QStringList names;
    rows.reserve(rs.recordCount());
    names.reserve(rs.recordCount());
    for (; !rs.atEnd(); rs.moveNext()) {
        const QString name = rs.text(1);
        rows << customerRow(rs.text(0), name, rs.text(2));
        names << name;
    }
    lbCustomers->clear();
    lbCustomers->addTopLevelItems(rows);
    // Replaced in the same step as the rows, so index i of both refers to the same customer.
    m_Names = names;
    // Updates Choose for the new rows, which carry no selection.
    selectionChanged();
}

void wSelectCustomer::AddNewCustomer()
{
    // Runs the form nested over the chooser; it returns only when the form is closed.
    wNewCustomer form(m_Data, this);
    form.Run();
    // The customer the form stored last (the second of two "Save && Again"),
    // none when it was left without saving.
    const qint64 id = form.LastInsertedID();
    if (id <= 0)
        return;
    QString name;
    QString address;
    // Reads back only the new customer's name and address; if that read fails, the row still goes
    // in with its id and blank text.
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select name,stnum||' '||stname as address from customers where id=%1").arg(id));
    if (rs && !rs.atEnd()) {
        name = rs.text(0);
        address = rs.text(1);
    }
    // Appended at the end, not at its name's sorted place; m_Names gets the name at the same
    // index.
    lbCustomers->addTopLevelItem(customerRow(QString::number(id), name, address));
    m_Names << name;
    selectRow(lbCustomers->topLevelItemCount() - 1);
    // Accepts at once, so the new customer is the chooser's result.
    accept();
}

void wSelectCustomer::selectRow(int row)
{
    // A negative or past-the-end row clears the selection and the current item; reject uses -1 for
    // this.
    QTreeWidgetItem* item = row >= 0 ? lbCustomers->topLevelItem(row) : nullptr;
    if (!item) {
        lbCustomers->clearSelection();
        lbCustomers->setCurrentItem(nullptr);
        return;
    }
    lbCustomers->setCurrentItem(item);
    item->setSelected(true);
    lbCustomers->scrollToItem(item);
}

void wSelectCustomer::selectionChanged()
{
    bChoose->setEnabled(SelectedRow() >= 0);
}

bool wSelectCustomer::handleKey(QKeyEvent* event)
{
    const QString key = event->text();
    // Tested before the letter check, which refuses any key carrying Control.
    if (event->key() == Qt::Key_N && event->modifiers().testFlag(Qt::ControlModifier)) {
        AddNewCustomer();
        return true;
    }
    // Only a single letter with no Control, Alt or Meta goes to the type-ahead; Shift is allowed.
    // Other keys fall through to the list or the dialog.
    if (key.size() != 1 || !funcs::IsAlpha(key)
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // nsecsElapsed / 1000 gives microseconds, e.g. 2,500,000 ns becomes 2500.
    const QString typed = m_TypeAhead.Add(key, m_Clock.nsecsElapsed() / 1000);
    // The row found in m_Names maps straight to the list row because both share one order;
    // selectRow clears the selection for a row that is not there.
    selectRow(NameTypeAhead::Find(m_Names, typed));
    return true;
}

bool wSelectCustomer::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the list are intercepted; a used key is swallowed so the tree does not
    // also act on it.
    if (watched == lbCustomers && event->type() == QEvent::KeyPress
        && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void wSelectCustomer::keyPressEvent(QKeyEvent* event)
{
    // Keys handleKey does not use, such as Escape, get the dialog's default handling.
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

void wSelectCustomer::reject()
{
    // Clearing the selection makes SelectedRow() -1, which is how the caller tells that the
    // chooser was left.
    selectRow(-1);
    QDialog::reject();
}

void wSelectCustomer::done(int result)
{
    // Runs on every close, accepted or rejected, so the next UpdateFilterList restores this
    // filter.
    AppPrefs().WinSetPref(kWindowKey, kFilterPref, QString::number(pFilterList->currentIndex()));
    QDialog::done(result);
    // AppEvents is told only after the dialog has finished closing.
    AppEvents::WindowClosed();
}

void wSelectCustomer::_FileClose_Action()
{
    // The Close menu command acts as Cancel.
    reject();
}
