#pragma once

#include <QDialog>
#include <QString>

class InvoiceNotePicture;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ZRDataSource;
class ccComissionRatesEntry;
class ccPassphraseEntry;
class ccProdcodeCampaignOptions;
class ccRepDetails;

// "First Steps": shown when a data file without any data is opened. Nine
// pages lead a new user through her details, the product-code and campaign
// options, the commission table and the invoice note, then to the campaign
// list, the product import, a passphrase of her own for the data file (a
// page she may skip) and the first customers or invoices.
//
// Start-up waits for it, but it blocks no other window: the campaign list,
// the product import and the manual that it opens take input while it is
// open. However it is closed, the settings shown are saved, once.
class wStartWizard : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kLastPage = 8;
    static constexpr int kPassphrasePage = 7;

    explicit wStartWizard(ZRDataSource& data, QWidget* parent = nullptr);

    // Page 0, the buttons, and the current settings.
    void Open();
    void EnableButtons();
    void PopulateCurrentSettings();
    // Stores the three containers and the invoice note, stopping at the first
    // failure (then says so). True when all was stored.
    bool SaveSettings();

    int page() const;
    void showPage(int page);

    QStackedWidget* pSteps;
    QPushButton* bPrevious;
    QPushButton* bNext;
    ccRepDetails* RepDetails;
    ccProdcodeCampaignOptions* ProdcodeCampaignOptions;
    ccComissionRatesEntry* ComissionEntry;
    QPlainTextEdit* eInvoiceNote;
    InvoiceNotePicture* Canvas1;
    QPushButton* bOpenCampaigns;
    QPushButton* bImportProducts;
    ccPassphraseEntry* PassphraseEntry;
    QPushButton* bSetPassword;
    QLabel* lbPasswordSet;
    QPushButton* bShowCustomers;
    QPushButton* bShowInvoices;

public slots:
    void done(int result) override;
    void _FileClose_Action();

signals:
    // Asked of the App by the wizard's buttons: the campaign list, the
    // brochure import, and the first window to work in.
    void campaignListRequested();
    void productImportRequested();
    void customersRequested();
    void invoicesRequested();

private:
    // A new page with its text; its controls go into the layout returned.
    QVBoxLayout* newPage(const QStringList& lines);
    // Refused input keeps the wizard open on the page of the field.
    bool validate();
    bool saveOnClose();
    void enablePassphrase();
    void setPassphrase();

    ZRDataSource& m_Data;
    bool m_Closed = false;
};
