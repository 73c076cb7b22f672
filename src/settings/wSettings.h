#pragma once

#include <QDialog>
#include <QString>

class InvoiceNotePicture;
class ccBackupSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ccComissionRatesEntry;
class ccProdcodeCampaignOptions;
class ccRepDetails;
class kovoAccPrefs;
class ZRDataSource;

// "Preferences": the representative's details, the start window and the
// options that shape products, campaigns, customers and invoices, and the
// commission table, in one modal dialog (Edit, "Preferences...").
// Save writes every option in one transaction and stays open on a failure
// with what was typed; Cancel, the close box and Escape leave everything as
// it was.
class wSettings : public QDialog
{
    Q_OBJECT
public:
    static const QString kSaveError;
    // The start windows offered (the text is what preference "7" keeps).
    static const QString kMaildropWindow;
    static const QString kCustomerWindow;
    static const QString kInvoicesWindow;
    static const QString kProductsWindow;
    static const QString kCampaignsWindow;
    static const QString kDashboardWindow;

    // The options of data and the preferences.
    wSettings(ZRDataSource& data, kovoAccPrefs& prefs, QWidget* parent = nullptr);

    void PopulateCurrentSettings();
    // Validates every field, then stores; true when all was stored, and the
    // window closes.
    bool SaveSettings();
    void BuildStartWindowMenu();
    void BuildServiceChargeMenu();

    // The text of the service-charge item of an amount that is neither 0.50
    // nor 0.00.
    static QString ServiceChargeText(double amount);

    QTabWidget* tpSettings;
    ccRepDetails* RepDetails;
    QComboBox* mInitialWindow;
    QCheckBox* cbAutoQty;
    QLabel* stSpecialsTag;
    QLineEdit* eSpecialIDStart;
    QLabel* stServiceChargeTag;
    QComboBox* mServiceCharge;
    ccProdcodeCampaignOptions* ProdCodeCampaignOptions;
    QLineEdit* eInactiveCust;
    QLineEdit* eDefaultOrder;
    QLineEdit* eUnpaidDays;
    ccComissionRatesEntry* ComissionEntry;
    QPlainTextEdit* eInvoiceNote;
    InvoiceNotePicture* Canvas1;
    QLineEdit* eMailSubject;
    QPlainTextEdit* eMailBody;
    ccBackupSettings* BackupOptions;
    QPushButton* butSave;
    QPushButton* butCancel;

public slots:
    void _FileClose_Action();

private:
    ZRDataSource& m_Data;
    kovoAccPrefs& m_Prefs;

    QWidget* yourInfoPage();
    QWidget* optionsPage();
    QWidget* customerPage();
    QWidget* commissionPage();
    QWidget* invoicesPage();
    QWidget* emailPage();
    bool validate();
    void showPageOf(QWidget* widget);
    bool storeSpecialIDStart();
};
