/*
 * Ten text fields hold the representative's details in one form, with state and postcode sharing a
 * row. Each field is read from and written to the data file's options through its own kovoOptions
 * accessor. A PostcodeLookup built over the suburb, state and postcode fields fills them from the
 * postcode list, and FindPcode runs it on demand. Only the account number is checked before
 * saving; every other field is stored as typed.
 */
#include "settings/ccRepDetails.h"

#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "platform/Environment.h"
#include "postcodes/PostcodeLookup.h"
#include "settings/SelectOnEntry.h"
#include "settings/SettingsInput.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace {

// Every field is built the same way: named after its member, capped in length and set to select
// its text on entry.
QLineEdit* field(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // What fits on the printed forms' contact lines; a longer paste is cut
    // where the user sees it.
    edit->setMaxLength(100);
    SelectOnEntry::Install(edit);
    return edit;
}

} // namespace

ccRepDetails::ccRepDetails(ZRDataSource& data, QWidget* parent) : QWidget(parent), m_Data(data)
{
    setObjectName(QStringLiteral("ccRepDetails"));
    eRepNumber = field("eRepNumber", this);
    eDistrict = field("eDistrict", this);
    eDistrict->setToolTip(QStringLiteral("This is the district that your areas are located in."));
    eRepName = field("eRepName", this);
    eRepAddress = field("eRepAddress", this);
    eRepSuburb = field("eRepSuburb", this);
    eRepState = field("eRepState", this);
    eRepPostcode = field("eRepPostcode", this);
    eRepPhone1 = field("eRepPhone1", this);
    eRepPhone2 = field("eRepPhone2", this);
    eRepeMail = field("eRepeMail", this);

    // The state field is about six wide letters wide and the postcode field nine digits wide; the
    // stretch keeps both at the left of their row.
    eRepState->setMaximumWidth(eRepState->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")));
    eRepPostcode->setMaximumWidth(eRepPostcode->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    auto* statePostcode = new QHBoxLayout;
    statePostcode->addWidget(eRepState);
    statePostcode->addWidget(eRepPostcode);
    statePostcode->addStretch(1);

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(QStringLiteral("Acc No. :"), eRepNumber);
    form->addRow(QStringLiteral("District :"), eDistrict);
    form->addRow(QStringLiteral("Name :"), eRepName);
    form->addRow(QStringLiteral("Address :"), eRepAddress);
    form->addRow(QStringLiteral("Suburb :"), eRepSuburb);
    form->addRow(QStringLiteral("State - PC :"), statePostcode);
    form->addRow(QStringLiteral("Phone1 :"), eRepPhone1);
    form->addRow(QStringLiteral("Phone2 :"), eRepPhone2);
    form->addRow(QStringLiteral("eMail :"), eRepeMail);

    // Tab walks the fields top to bottom, taking state and then postcode on their shared row.
    setTabOrder(eRepNumber, eDistrict);
    setTabOrder(eDistrict, eRepName);
    setTabOrder(eRepName, eRepAddress);
    setTabOrder(eRepAddress, eRepSuburb);
    setTabOrder(eRepSuburb, eRepState);
    setTabOrder(eRepState, eRepPostcode);
    setTabOrder(eRepPostcode, eRepPhone1);
    setTabOrder(eRepPhone1, eRepPhone2);
    setTabOrder(eRepPhone2, eRepeMail);

    m_Lookup = new PostcodeLookup(m_Data, eRepSuburb, eRepState, eRepPostcode);
}

bool ccRepDetails::ReadSavedSettings()
{
    eRepNumber->setText(QStringLiteral("123456789"));
    eDistrict->setText(QStringLiteral("111"));
    eRepName->setText(QStringLiteral("Your name here"));
    eRepAddress->setText(QStringLiteral("Your address here"));
    eRepSuburb->setText(QStringLiteral("Your suburb here"));
    eRepState->setText(QStringLiteral("SA"));
    eRepPostcode->setText(QStringLiteral("5000"));
    eRepPhone1->setText(QStringLiteral("08 8555 1234"));
    eRepPhone2->setText(QStringLiteral("0400 123 456"));
    eRepeMail->setText(QStringLiteral("your.name@example.com"));
    // Each field is paired with its reader so the loop below can stop at the first failure. The
    // account number is read as a number and turned into text here.
    const std::pair<QLineEdit*, std::function<QString(ZRDataSource&)>> reads[] = {
        {eRepNumber, [](ZRDataSource& d) { return QString::number(kovoOptions::RepAccNumber(d)); }},
        {eDistrict, [](ZRDataSource& d) { return kovoOptions::District(d); }},
        {eRepName, [](ZRDataSource& d) { return kovoOptions::RepName(d); }},
        {eRepAddress, [](ZRDataSource& d) { return kovoOptions::RepAddress(d); }},
        {eRepSuburb, [](ZRDataSource& d) { return kovoOptions::RepSuburb(d); }},
        {eRepState, [](ZRDataSource& d) { return kovoOptions::RepState(d); }},
        {eRepPostcode, [](ZRDataSource& d) { return kovoOptions::RepPostcode(d); }},
        {eRepPhone1, [](ZRDataSource& d) { return kovoOptions::RepPhone1(d); }},
        {eRepPhone2, [](ZRDataSource& d) { return kovoOptions::RepPhone2(d); }},
        {eRepeMail, [](ZRDataSource& d) { return kovoOptions::RepeMail(d); }},
    };
    // A value is shown only when the data source reports no error after reading it. On the first
    // error the loop returns false: that field and every field after it keep their placeholders,
    // while the fields before it already show stored values.
    for (const auto& [edit, read] : reads) {
        const QString value = read(m_Data);
        if (m_Data.Error())
            return false;
        edit->setText(value);
    }
    return true;
}

bool ccRepDetails::Validate()
{
    // Only the account number has a rule; the other fields accept any text within their length
    // cap.
    int number = 0;
    QString message;
    if (!SettingsInput::Read(SettingsInput::RepNumber(), eRepNumber->text(), &number, &message)) {
        Environment::current().showMessage(window(), message);
        eRepNumber->setFocus(Qt::OtherFocusReason);
        eRepNumber->selectAll();
        return false;
    }
    return true;
}

bool ccRepDetails::SaveSettings()
{
    if (!Validate())
        return false;
    int number = 0;
    // The text passed Validate just above, so the conversion's own result is not checked.
    SettingsInput::WholeNumber(eRepNumber->text(), &number);
    // The writes go in form order, and && stops at the first that fails. The writes before it stay
    // stored, so the details can end up partly updated.
    return kovoOptions::RepAccNumber(m_Data, number) && kovoOptions::District(m_Data, eDistrict->text())
           && kovoOptions::RepName(m_Data, eRepName->text()) && kovoOptions::RepAddress(m_Data, eRepAddress->text())
           && kovoOptions::RepSuburb(m_Data, eRepSuburb->text()) && kovoOptions::RepState(m_Data, eRepState->text())
           && kovoOptions::RepPostcode(m_Data, eRepPostcode->text()) && kovoOptions::RepPhone1(m_Data, eRepPhone1->text())
           && kovoOptions::RepPhone2(m_Data, eRepPhone2->text()) && kovoOptions::RepeMail(m_Data, eRepeMail->text());
}

bool ccRepDetails::FindPcode()
{
    return m_Lookup->FindPcode();
}
