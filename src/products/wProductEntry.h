#pragma once

#include "app/DocumentWindow.h"
#include "products/ProductCatalogue.h"
#include "products/ProductSearchTargets.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ZRDataSource;

// "Product Entry": keys the brochures in product by product. Year, campaign,
// brochure and page stay set; a typed code is looked up in earlier campaigns
// and fills description, shade and price; "similar" products keep the shared
// text; the Well Being and Clearance catalogues are copied forward from the
// previous campaign of the calendar. Opened to edit one product
// (EditProduct), the form closes after one save.
//
// A new form for each use (App::ProductEntry), with the Entry bar, kept under
// "wProductEntry"; it reads the data file when it is first shown.
class wProductEntry : public DocumentWindow, public ProductEntryTarget
{
    Q_OBJECT
public:
    explicit wProductEntry(ZRDataSource& data, QWidget* parent = nullptr);

    bool allowAutoFill = true;
    // The campaign of the row the last auto-fill found; 0 for none.
    int mCampaignFound = 0;
    // Close after the next save (the form edits one product).
    bool UpdatingOld = false;
    // The stored row the form last showed, with its change counter: a save
    // under its key is stored only while the row is as it was read.
    std::optional<ProductCatalogue::Product> m_Read;

    void SelectKovo();
    void SelectWB();
    void SelectCL();
    void SelectRD();
    void NextPage();
    void SelectCampaign();
    void CheckForWB();
    void CheckForCL();
    bool DuplicateWB();
    bool DuplicateCL();
    void ClearForNext();
    void AutoFill();
    bool IsSavable(bool showMessages);
    bool SaveProduct();
    void BulkEntry();
    void FindProduct();
    void EditProduct(const QString& code, const QString& campaign, const QString& brochure) override;

    // The campaign of the year and campaign fields; 0 while they are not valid.
    int FormCampaign() const;
    // The calendar's campaign before the form's, whose brochure can be copied
    // forward; 0 when the form's campaign is not in the calendar.
    int PreviousCampaign() const;

    QLineEdit* eYear;
    QLineEdit* eCampaign;
    QLineEdit* eBrochure;
    QLineEdit* ePage;
    QPushButton* bNextPage;
    QLineEdit* eProdcode;
    QLabel* stShowAutoFill;
    QLineEdit* eDescription;
    QLineEdit* eShade;
    QCheckBox* cbSimilarDescription;
    QCheckBox* cbSimilarShade;
    QLineEdit* ePrice;
    QLabel* stThisCampaign;
    QCheckBox* cbSimilar;
    QPushButton* bSave;
    QPushButton* bCancel;
    QPushButton* bCopyWB;
    QPushButton* bCopyCL;
    QPushButton* bBulkLoad;
    QPushButton* bFindProduct;

public slots:
    void _EntryKovo_Action();
    void _EntryWellBeing_Action();
    void _EntryClearance_Action();
    void _EntryRepDeals_Action();
    void _EntryDuplicateWB_Action();
    bool _EntryDuplicateWB_Enabled();
    void _EntryDuplicateCL_Action();
    bool _EntryDuplicateCL_Enabled();
    void _EntryBulk_Action();
    void _EntrySimilarAgain_Action();
    void _EntrySameDescription_Action();
    bool _EntrySameDescription_Enabled();
    void _EntrySameShade_Action();
    bool _EntrySameShade_Enabled();
    void _EntryNextPage_Action();
    void _EntryFindProduct_Action();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZRDataSource& m_Data;

    // Enables a copy button when the previous campaign holds more than ten
    // products of the brochure.
    void checkForCopy(const QString& brochure, QPushButton* button);
    bool duplicate(const QString& brochure);
    // Fills the form from the row of key as it is stored now.
    void showStored(const ProductCatalogue::Product& key);
    void codeEdited(const QString& text);
    void toggleAutoFill();
    void similarChanged();
    void enableSaveWhenSavable();
    bool m_Opened = false;
};
