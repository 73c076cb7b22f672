/*
 * A modal form that adds new customers or edits one existing customer. SetForEdit must be called
 * before Run to edit, because Run starts a new-customer form whenever mCustID is negative and
 * resets mCustID to -1 when it ends. SaveCustomer validates the name and email. It then updates
 * through ChangeCounter when mCustID is positive, which refuses changes made elsewhere since
 * loading, or otherwise inserts inside a locked transaction. Save closes the form, Save & Again
 * clears it for the next new customer, and leaving without saving sets mHasCancelled.
 */
#include "customers/wNewCustomer.h"

#include "app/AppEvents.h"
#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "customers/CustomerOrderNumbers.h"
#include "data/ChangeCounter.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/Environment.h"
#include "postcodes/PostcodeLookup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString wNewCustomer::kNameMissing = QStringLiteral("You must enter a customer name");
const QString wNewCustomer::kEmailInvalid = QStringLiteral("The email address is not valid");
const QString wNewCustomer::kSaveError = QStringLiteral("There was an error saving the customer details");
const QString wNewCustomer::kChangedElsewhere =
    QStringLiteral("This customer was changed elsewhere (on another computer or in another window) after you "
                   "opened it. Your changes were not saved; the customer is shown again as it is now.");

namespace {
const QString kTitleNew = QStringLiteral("New Customer");
const QString kTitleEdit = QStringLiteral("Edit Customer");

// Makes a single-quoted SQL literal from EscapeString's output; the text values in both the insert
// and the update statements pass through here.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + ZRDataSource::EscapeString(text, true) + QLatin1Char('\'');
}

// A pasted page of text stops visibly at the field's end instead of being
// cut without a word somewhere far beyond what any detail needs.
constexpr int kFieldLength = 100;

QLineEdit* field(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kFieldLength);
    return edit;
}
} // namespace

wNewCustomer::wNewCustomer(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wNewCustomer"));
    setWindowTitle(kTitleNew);
    setModal(true);

    eName = field(this, "eName");
    eStNum = field(this, "eStNum");
    eStNum->setMaximumWidth(80);
    eStName = field(this, "eStName");
    eSuburb = field(this, "eSuburb");
    eSuburb->setMinimumWidth(160);
    eState = field(this, "eState");
    eState->setMaximumWidth(60);
    ePostcode = field(this, "ePostcode");
    ePostcode->setMaximumWidth(80);
    ePhone1 = field(this, "ePhone1");
    ePhone2 = field(this, "ePhone2");
    eeMail = field(this, "eeMail");

    mDefaultOrder = new QComboBox(this);
    mDefaultOrder->setObjectName(QStringLiteral("mDefaultOrder"));
    mDefaultOrder->setToolTip(QStringLiteral("If you use multiple orders per campaign this allows an order "
                                             "number to be used by default for this customer."));
    mDefaultOrder->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    eDelNotes = new QPlainTextEdit(this);
    eDelNotes->setObjectName(QStringLiteral("eDelNotes"));
    eDelNotes->setTabChangesFocus(true);
    eDelNotes->setToolTip(QStringLiteral(
        "These notes will be saved with the customer as the default to show on all of their new invoices."));
    eDelNotes->setMinimumHeight(70);

    bSave = new QPushButton(QStringLiteral("&Save"), this);
    bSave->setObjectName(QStringLiteral("bSave"));
    // Save is the default button so Enter saves; the other two are not auto-default, so focus on
    // them does not take over Enter.
    bSave->setDefault(true);
    bSaveAgain = new QPushButton(QStringLiteral("Save && &Again"), this);
    bSaveAgain->setObjectName(QStringLiteral("bSaveAgain"));
    bSaveAgain->setAutoDefault(false);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setAutoDefault(false);

    auto* street = new QHBoxLayout;
    street->addWidget(eStNum);
    street->addWidget(new QLabel(QStringLiteral("Street"), this));
    street->addWidget(eStName, 1);

    auto* place = new QHBoxLayout;
    place->addWidget(eSuburb, 1);
    place->addWidget(new QLabel(QStringLiteral("State"), this));
    place->addWidget(eState);
    place->addWidget(new QLabel(QStringLiteral("Postcode"), this));
    place->addWidget(ePostcode);

    auto* order = new QHBoxLayout;
    order->addWidget(mDefaultOrder);
    order->addStretch(1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), eName);
    form->addRow(QStringLiteral("St Num."), street);
    form->addRow(QStringLiteral("Suburb"), place);
    form->addRow(QStringLiteral("Phone 1"), ePhone1);
    form->addRow(QStringLiteral("Phone 2"), ePhone2);
    form->addRow(QStringLiteral("eMail"), eeMail);
    form->addRow(QStringLiteral("Default Order #"), order);
    form->addRow(QStringLiteral("Default Delivery Notes"), eDelNotes);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bCancel);
    buttons->addStretch(1);
    buttons->addWidget(bSaveAgain);
    buttons->addWidget(bSave);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);

    // The tab order follows the on-screen layout, including the fields inside the street and place
    // rows.
    setTabOrder(eName, eStNum);
    setTabOrder(eStNum, eStName);
    setTabOrder(eStName, eSuburb);
    setTabOrder(eSuburb, eState);
    setTabOrder(eState, ePostcode);
    setTabOrder(ePostcode, ePhone1);
    setTabOrder(ePhone1, ePhone2);
    setTabOrder(ePhone2, eeMail);
    setTabOrder(eeMail, mDefaultOrder);
    setTabOrder(mDefaultOrder, eDelNotes);
    setTabOrder(eDelNotes, bSave);
    setTabOrder(bSave, bSaveAgain);
    setTabOrder(bSaveAgain, bCancel);

    resize(540, sizeHint().height());
    // A remembered size never makes the form shorter than it was designed.
    setMinimumHeight(sizeHint().height());
    WindowPosition::Keep(this, QStringLiteral("wNewCustomer"));

    // The lookup keeps the form up while it asks which suburb was meant.
    m_Lookup = new PostcodeLookup(m_Data, eSuburb, eState, ePostcode);

    connect(bSave, &QPushButton::clicked, this, &wNewCustomer::saveClicked);
    connect(bSaveAgain, &QPushButton::clicked, this, &wNewCustomer::saveAgainClicked);
    // Cancel goes through the overridden reject, which sets mHasCancelled.
    connect(bCancel, &QPushButton::clicked, this, &wNewCustomer::reject);
}

// mHasCancelled is reset before each showing so it reflects only this run.
int wNewCustomer::Run()
{
    if (mCustID < 0)
        SetForNew();
    mHasCancelled = false;
    eName->setFocus();
    const int result = Environment::current().runModal(this);
    // However the form went away without Save, nothing was chosen.
    if (result != QDialog::Accepted)
        mHasCancelled = true;
    // Reset to -1 so the next Run starts a new customer unless SetForEdit is called first.
    mCustID = -1;
    AppEvents::WindowClosed();
    return result;
}

void wNewCustomer::SetForNew()
{
    ClearDetails();
    setWindowTitle(kTitleNew);
    bSaveAgain->setEnabled(true);
    bSave->setEnabled(true);
}

// Save & Again is offered only for new customers; SetForNew enables it again.
void wNewCustomer::SetForEdit(qint64 customerId)
{
    mCustID = customerId;
    setWindowTitle(kTitleEdit);
    bSaveAgain->setEnabled(false);
    loadCustomer(customerId);
}

void wNewCustomer::loadCustomer(qint64 customerId)
{
    // The changes column is read along with the details and kept in m_Changes as the base for the
    // change check in update.
    RecordSet rs = m_Data.SQLSelect(QStringLiteral("select name,stnum,stname,suburb,state,postcode,phone1,"
                                                   "phone2,email,defaultorder,delnotes,changes from customers where id=%1")
                                        .arg(customerId));
    if (!rs || rs.atEnd()) {
        // A customer that cannot be read is not saved over, nor saved anew
        // as a duplicate: the form keeps the id and refuses to save.
        ClearDetails();
        // ClearDetails set mCustID to 0, which would make a save insert, so the id is restored
        // here.
        mCustID = customerId;
        bSave->setEnabled(false);
        return;
    }
    eName->setText(rs.text(QStringLiteral("name")));
    eStNum->setText(rs.text(QStringLiteral("stnum")));
    eStName->setText(rs.text(QStringLiteral("stname")));
    // Filled without a lookup: the stored address stays as it is.
    {
        QSignalBlocker blocker(eSuburb);
        eSuburb->setText(rs.text(QStringLiteral("suburb")));
    }
    eState->setText(rs.text(QStringLiteral("state")));
    ePostcode->setText(rs.text(QStringLiteral("postcode")));
    ePhone1->setText(rs.text(QStringLiteral("phone1")));
    ePhone2->setText(rs.text(QStringLiteral("phone2")));
    eeMail->setText(rs.text(QStringLiteral("email")));
    // Notes are unescaped on load; on save they go through quoted like every other text field.
    eDelNotes->setPlainText(ZRDataSource::UnEscapeString(rs.text(QStringLiteral("delnotes"))));
    UpdateDefaultOrderOptions(static_cast<int>(rs.integer(QStringLiteral("defaultorder"))));
    m_Changes = rs.integer(QStringLiteral("changes"));
    bSave->setEnabled(true);
}

void wNewCustomer::ClearDetails()
{
    for (QLineEdit* edit : {eName, eStNum, eStName, eSuburb, eState, ePostcode, ePhone1, ePhone2, eeMail})
        edit->clear();
    eDelNotes->clear();
    // The state field starts with the RepState option rather than blank.
    eState->setText(kovoOptions::RepState(m_Data));
    // mCustID 0 makes the next save an insert.
    mCustID = 0;
    UpdateDefaultOrderOptions(0);
}

void wNewCustomer::UpdateDefaultOrderOptions(int n)
{
    CustomerOrderNumbers::Fill(m_Data, mDefaultOrder, n, true);
    mDefaultOrder->setEnabled(true);
}

void wNewCustomer::FindPcode()
{
    m_Lookup->FindPcode();
}

QString wNewCustomer::insertStatement() const
{
    // Columns and values are in the same order: created, active and defaultorder first, then the
    // nine line edits as listed, then delnotes. A new field must be added in both places.
    QStringList values = {quoted(kovoAccCommonSQL::SqlNow()), QStringLiteral("'true'"),
                          QString::number(CustomerOrderNumbers::Selected(mDefaultOrder))};
    for (const QLineEdit* edit : {eName, eStNum, eStName, eSuburb, eState, ePostcode, ePhone1, ePhone2, eeMail})
        values << quoted(edit->text());
    values << quoted(eDelNotes->toPlainText());
    return QStringLiteral("insert into customers (created,active,defaultorder,name,stnum,stname,suburb,state,"
                          "postcode,phone1,phone2,email,delnotes) values (")
           + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString wNewCustomer::updateStatement() const
{
    // Concatenated, not formatted: a typed "%1" must stay text.
    const QList<QPair<const char*, QString>> columns = {
        {"name", eName->text()},       {"stnum", eStNum->text()},   {"stname", eStName->text()},
        {"suburb", eSuburb->text()},   {"state", eState->text()},   {"postcode", ePostcode->text()},
        {"phone1", ePhone1->text()},   {"phone2", ePhone2->text()}, {"email", eeMail->text()},
        {"delnotes", eDelNotes->toPlainText()}};
    QString sql = QStringLiteral("update customers set  defaultorder=")
                  + QString::number(CustomerOrderNumbers::Selected(mDefaultOrder));
    // Each value is appended as column=quoted value after the defaultorder assignment, and the
    // where clause limits the change to the row with mCustID.
    for (const auto& [column, value] : columns)
        sql += QStringLiteral(", ") + QLatin1String(column) + QLatin1Char('=') + quoted(value);
    return sql + QStringLiteral(" where id=") + QString::number(mCustID);
}

bool wNewCustomer::SaveCustomer()
{
    Environment& env = Environment::current();
    // A name of only spaces counts as missing.
    if (eName->text().trimmed().isEmpty()) {
        env.showMessage(this, kNameMissing, Environment::MessageKind::Warning);
        return false;
    }
    const QString email = eeMail->text();
    // The email check only looks for an "@" and a "." anywhere. For example, "a@b" is refused and
    // "a.b@c" passes. An empty address is allowed.
    if (!email.isEmpty() && (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')))) {
        env.showMessage(this, kEmailInvalid, Environment::MessageKind::Warning);
        return false;
    }
    // A positive id updates; otherwise the customer is inserted, with mCustID 0 after
    // ClearDetails.
    if (mCustID > 0)
        return update();
    qint64 inserted = 0;
    if (!insert(&inserted)) {
        env.showMessage(this, kSaveError, Environment::MessageKind::Warning);
        return false;
    }
    // The new id is kept and CustomersAdded fires only after a successful insert.
    m_LastInsertedID = inserted;
    AppEvents::CustomersAdded();
    eName->setFocus();
    return true;
}

bool wNewCustomer::update()
{
    // ChangeCounter::Write gets the table, the row filter and the count read at load. The callback
    // runs the update and reports success by the data source's error state.
    const auto outcome = ChangeCounter::Write(m_Data, QStringLiteral("customers"),
                                              QStringLiteral("id=%1").arg(mCustID), m_Changes,
                                              [this](ZRDataSource& source) {
                                                  source.SQLExecute(updateStatement());
                                                  return !source.Error();
                                              });
    if (outcome == ChangeCounter::Outcome::Stored) {
        eName->setFocus();
        return true;
    }
    if (outcome == ChangeCounter::Outcome::ChangedElsewhere) {
        Environment::current().showMessage(this, kChangedElsewhere, Environment::MessageKind::Warning);
        // Reloading shows the stored state and takes its changes count, so a further Save is
        // checked against what is now shown.
        loadCustomer(mCustID);
    } else {
        Environment::current().showMessage(this, kSaveError, Environment::MessageKind::Warning);
    }
    return false;
}

bool wNewCustomer::insert(qint64* inserted)
{
    // The new id is read inside the transaction, under the lock, so no other
    // statement's row can come in between.
    QMutexLocker locker(&m_Data.Mutex());
    m_Data.StartTransaction();
    // Each step runs only if the one before left no error, and an id of 0 or less also fails. Any
    // failure rolls back the whole transaction.
    bool stored = !m_Data.Error();
    if (stored) {
        m_Data.SQLExecute(insertStatement());
        stored = !m_Data.Error();
    }
    if (stored) {
        *inserted = m_Data.LastInsertedID();
        stored = !m_Data.Error() && *inserted > 0;
    }
    if (stored) {
        m_Data.Commit();
        stored = !m_Data.Error();
    }
    if (!stored)
        m_Data.Rollback();
    return stored;
}

void wNewCustomer::saveClicked()
{
    if (!SaveCustomer())
        return;
    accept();
}

void wNewCustomer::saveAgainClicked()
{
    if (!SaveCustomer())
        return;
    // ClearDetails sets mCustID to 0, so the next save inserts another customer.
    ClearDetails();
    eName->setFocus();
}

// Cancel, the File Close action and a plain reject all end here and mark the form as cancelled.
void wNewCustomer::reject()
{
    mHasCancelled = true;
    QDialog::reject();
}

void wNewCustomer::_FileClose_Action()
{
    reject();
}

void wNewCustomer::closeEvent(QCloseEvent* event)
{
    mHasCancelled = true;
    QDialog::closeEvent(event);
}
