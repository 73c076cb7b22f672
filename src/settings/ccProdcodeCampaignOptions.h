#pragma once

#include <QWidget>

class QLineEdit;
class ZRDataSource;

// The product-code length and the number of campaigns in a year, kept in the
// options of the data file. Shared by the settings window and the start
// wizard.
class ccProdcodeCampaignOptions : public QWidget
{
    Q_OBJECT
public:
    explicit ccProdcodeCampaignOptions(ZRDataSource& data, QWidget* parent = nullptr);

    bool ReadSavedSettings();
    // False, after showing the field's message, when a field cannot be stored.
    bool Validate();
    // Validates, then writes "MaxCampaign" and "ProdcodeLength" in that order.
    bool SaveSettings();

    QLineEdit* eProdCodeLength;
    QLineEdit* eMaxCampaignNumber;

private:
    ZRDataSource& m_Data;
};
