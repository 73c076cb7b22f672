/*
 * Two numeric option fields are filled from the data file's options by ReadSavedSettings and
 * written back by SaveSettings. SaveSettings runs Validate first, so only values that passed each
 * field's SettingsInput rule are stored. Validation stops at the first field that fails, shows its
 * message and gives that field focus with its text selected.
 */
#include "settings/ccProdcodeCampaignOptions.h"

#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "platform/Environment.h"
#include "settings/SelectOnEntry.h"
#include "settings/SettingsInput.h"

#include <QFormLayout>
#include <QLineEdit>

ccProdcodeCampaignOptions::ccProdcodeCampaignOptions(ZRDataSource& data, QWidget* parent)
    : QWidget(parent), m_Data(data)
{
    setObjectName(QStringLiteral("ccProdcodeCampaignOptions"));
    eProdCodeLength = new QLineEdit(this);
    eProdCodeLength->setObjectName(QStringLiteral("eProdCodeLength"));
    eMaxCampaignNumber = new QLineEdit(this);
    eMaxCampaignNumber->setObjectName(QStringLiteral("eMaxCampaignNumber"));
    // Both fields are capped at the width of eight digits in their own font.
    const int width = eProdCodeLength->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
    for (QLineEdit* edit : {eProdCodeLength, eMaxCampaignNumber}) {
        edit->setMaximumWidth(width);
        SelectOnEntry::Install(edit);
    }

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Prodcode Length"), eProdCodeLength);
    form->addRow(QStringLiteral("Max Campaign Number"), eMaxCampaignNumber);
    setTabOrder(eProdCodeLength, eMaxCampaignNumber);
}

bool ccProdcodeCampaignOptions::ReadSavedSettings()
{
    eProdCodeLength->setText(QString::number(kovoOptions::ProdcodeLength(m_Data)));
    eMaxCampaignNumber->setText(QString::number(kovoOptions::MaxCampaignNumber(m_Data)));
    // The values read are shown whatever happened; the result is false only when the data source
    // reports an error after the two reads.
    return !m_Data.Error();
}

bool ccProdcodeCampaignOptions::Validate()
{
    // Checked in this order, so a bad product-code length is reported even when the campaign
    // number is also wrong.
    const std::pair<QLineEdit*, SettingsInput::Field> fields[] = {
        {eProdCodeLength, SettingsInput::ProdCodeLength()},
        {eMaxCampaignNumber, SettingsInput::MaxCampaignNumber()},
    };
    for (const auto& [edit, rule] : fields) {
        int value = 0;
        QString message;
        if (!SettingsInput::Read(rule, edit->text(), &value, &message)) {
            Environment::current().showMessage(window(), message);
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return false;
        }
    }
    return true;
}

bool ccProdcodeCampaignOptions::SaveSettings()
{
    if (!Validate())
        return false;
    int length = 0;
    int campaigns = 0;
    // Both texts already passed Validate, so the conversion results are not checked.
    SettingsInput::WholeNumber(eProdCodeLength->text(), &length);
    SettingsInput::WholeNumber(eMaxCampaignNumber->text(), &campaigns);
    // The && stops early: when writing the campaign number fails, the code length is not written.
    return kovoOptions::MaxCampaignNumber(m_Data, campaigns) && kovoOptions::ProdcodeLength(m_Data, length);
}
