#include "settings/ccRepDetails.h"

#include "app/App.h"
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

bool dataSourceFine()
{
    ZRDataSource* data = App::DataSource();
    return data && !data->Error();
}

} // namespace

ccRepDetails::ccRepDetails(QWidget* parent) : QWidget(parent)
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

    setTabOrder(eRepNumber, eDistrict);
    setTabOrder(eDistrict, eRepName);
    setTabOrder(eRepName, eRepAddress);
    setTabOrder(eRepAddress, eRepSuburb);
    setTabOrder(eRepSuburb, eRepState);
    setTabOrder(eRepState, eRepPostcode);
    setTabOrder(eRepPostcode, eRepPhone1);
    setTabOrder(eRepPhone1, eRepPhone2);
    setTabOrder(eRepPhone2, eRepeMail);

    m_Lookup = new PostcodeLookup(eRepSuburb, eRepState, eRepPostcode);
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

    const std::pair<QLineEdit*, std::function<QString()>> reads[] = {
        {eRepNumber, [] { return QString::number(kovoOptions::RepAccNumber()); }},
        {eDistrict, [] { return kovoOptions::District(); }},
        {eRepName, [] { return kovoOptions::RepName(); }},
        {eRepAddress, [] { return kovoOptions::RepAddress(); }},
        {eRepSuburb, [] { return kovoOptions::RepSuburb(); }},
        {eRepState, [] { return kovoOptions::RepState(); }},
        {eRepPostcode, [] { return kovoOptions::RepPostcode(); }},
        {eRepPhone1, [] { return kovoOptions::RepPhone1(); }},
        {eRepPhone2, [] { return kovoOptions::RepPhone2(); }},
        {eRepeMail, [] { return kovoOptions::RepeMail(); }},
    };
    for (const auto& [edit, read] : reads) {
        const QString value = read();
        if (!dataSourceFine())
            return false;
        edit->setText(value);
    }
    return true;
}

bool ccRepDetails::Validate()
{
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
    SettingsInput::WholeNumber(eRepNumber->text(), &number);
    return kovoOptions::RepAccNumber(number) && kovoOptions::District(eDistrict->text())
           && kovoOptions::RepName(eRepName->text()) && kovoOptions::RepAddress(eRepAddress->text())
           && kovoOptions::RepSuburb(eRepSuburb->text()) && kovoOptions::RepState(eRepState->text())
           && kovoOptions::RepPostcode(eRepPostcode->text()) && kovoOptions::RepPhone1(eRepPhone1->text())
           && kovoOptions::RepPhone2(eRepPhone2->text()) && kovoOptions::RepeMail(eRepeMail->text());
}

bool ccRepDetails::FindPcode()
{
    return m_Lookup->FindPcode();
}
