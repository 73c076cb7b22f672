#pragma once

#include "data/RecordSet.h"

#include <QDialog>

class CStyleGridSort;
class ZRDataSource;
class InvoiceProductTarget;
class ProductEntryTarget;
class QLabel;
class QLineEdit;
class QPushButton;
class SpecialListTarget;

// "Select Product": finds products (and specials) by brochure, page, code or
// words of the description and hands the chosen rows to the window that
// opened it, told apart by the target that is set. A new dialog for each
// use, run modally:
//
//     wSelectProduct search(this);
//     search.mProductEntryWindow = this;       // or mInvoiceWindow, ...
//     Environment::current().runModal(&search);
//     if (!search.mHasCanceled) ...
//
// Campaigns searched: for the product entry form the nine newest campaigns
// up to three ahead of the current one; otherwise mCurrentCampaign and
// mPreviousCampaign (GetCampaigns fills in what is 0). Specials are listed
// only when there is neither an entry-form nor a specials-form target.
class wSelectProduct : public QDialog
{
    Q_OBJECT
public:
    explicit wSelectProduct(ZRDataSource& data, QWidget* parent = nullptr);

    int mCurrentCampaign = 0;
    int mPreviousCampaign = 0;
    // True unless rows were handed over.
    bool mHasCanceled = true;
    InvoiceProductTarget* mInvoiceWindow = nullptr;
    ProductEntryTarget* mProductEntryWindow = nullptr;
    SpecialListTarget* mProductEntrySpecialWindow = nullptr;

    // The current campaign and the one before it, where not set.
    void GetCampaigns();
    void FindProducts();
    // Lists rows a caller has queried already (columns brochure, campaign,
    // page, prodcode, description, shade, price and optionally priceoption).
    void SelectProductFrom(const RecordSet& rs);
    void ClearSearch();
    // Hands the selected rows to the target and hides the dialog.
    void AddProductsToInvoice();
    void SelectKovo();
    void SelectWB();
    void SelectCL();
    void SelectRD();
    // Focuses the list and selects its first row.
    void SelectFromList();

    enum Column { ColBrochure = 1, ColCampaign, ColPage, ColProdcode, ColDescription, ColShade, ColPrice };

    QLineEdit* eBrochure;
    QLineEdit* ePage;
    QLineEdit* eProdcode;
    QLineEdit* eDescription;
    QPushButton* bFind;
    QLabel* stCampaignDetail;
    CStyleGridSort* lbCurrent;
    QPushButton* bSelect;
    QPushButton* bCancel;
    QPushButton* bAddProduct;

public slots:
    void reject() override;

    void _FileClose_Action();
    void _EntryKovo_Action();
    void _EntryWellBeing_Action();
    void _EntryClearance_Action();
    void _EntryRepDeals_Action();
    void _EntryClearSearch_Action();
    void _EntryNextPage_Action();
    void _EntryAddProduct_Action();
    bool _EntryAddProduct_Enabled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ZRDataSource& m_Data;

    void setBrochure(const QString& code);
    void fill(RecordSet& rs);
    void sortBy(int column);
    void openProductEntry();
};
