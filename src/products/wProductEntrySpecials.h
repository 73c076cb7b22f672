#pragma once

#include "app/DocumentWindow.h"
#include "products/ProductSearchTargets.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZRDataSource;

// "Brochure Specials": keys in or changes one brochure offer: its rule
// ("Buy" a quantity, value or set "from" a list, the brochure or the same
// product, "Get" some "for" a value, total, percentage or dollar discount),
// its pages, and its products: list one (what is bought, filled from the
// brochure pages) and list two (the reward, added through the product
// search). A new form for every opening, with the Entry bar; Save stores the
// special and closes, "Save && Similar" stores it and keeps the rule, pages
// and list one for the next special.
class wProductEntrySpecials : public DocumentWindow, public SpecialListTarget
{
    Q_OBJECT
public:
    static const QString kBuyValueMessage;
    static const QString kSaleValueMessage;
    static const QString kSalePricingMessage;
    static const QString kPagesMessage;
    static const QString kCampaignMessage;

    explicit wProductEntrySpecials(ZRDataSource& data, QWidget* parent = nullptr);
    ~wProductEntrySpecials() override;

    void SetupPopupMenus();
    // List one: the products of the form's campaign, brochure and pages.
    void UpdateListOne();
    void AddToListTwo(qint64 code, const QString& page, const QString& description,
                      const QString& shade) override;
    void ActivateItems();
    void ActivateSaveButton();
    void UpdateListCounts();
    void TickAllListOne();
    void FindListTwoProds();
    // Store the form as a new special, or as the special being edited.
    bool SpecialCreate();
    bool SpecialUpdate();
    // Loads a special into the form; a special that is not there closes it.
    void SpecialEdit(qint64 id);
    void SelectKovo();
    void SelectWB();
    void SelectCL();
    void SelectRD();

    // Save and close; true when stored.
    bool Save();
    // Save and keep the form for a similar special; true when stored.
    bool SaveSimilar();

    // The campaign of the form's year and number; 0 when they are not one.
    int FormCampaign() const;

    qint64 m_SpecialID = 0; // below 1: a new special
    QString mYear;
    QString mCampaign;
    QString mPageStart;
    QString mPageEnd;
    bool m_Updating = false;

    QLineEdit* eYear;
    QLineEdit* eCampaign;
    QLineEdit* eBrochure;
    QLineEdit* eDescription;
    QLineEdit* eShade;
    QLineEdit* ePageStart;
    QLineEdit* ePageEnd;
    QLineEdit* eBuyValue;
    QComboBox* mBuyOptions;
    QComboBox* mListOptions;
    QTreeWidget* lbSaleOneItems;
    QLabel* stListOneCount;
    QPushButton* bAllListOne;
    QLineEdit* eSaleValue;
    QComboBox* mGetOptions;
    QComboBox* mSalePricing;
    QLineEdit* eSalePricing;
    QTreeWidget* lbSaleTwoItems;
    QLabel* stListTwoCount;
    QPushButton* bSearchForListTwo;
    QPushButton* bClearListTwo;
    QPushButton* bSave;
    QPushButton* bSaveSimilar;
    QPushButton* bCancel;

public slots:
    bool _FileQuit_Enabled() const { return false; }
    void _EntryKovo_Action() { SelectKovo(); }
    void _EntryWellBeing_Action() { SelectWB(); }
    void _EntryClearance_Action() { SelectCL(); }
    void _EntryRepDeals_Action() { SelectRD(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ZRDataSource& m_Data;

    // The opening fill (newest campaign with products), once.
    void ensureOpened();
    // A field left: list one follows a changed campaign or page range.
    void campaignFieldLeft();
    void pageFieldLeft();
    void setBrochure(const QString& code);
    QTreeWidgetItem* addRow(QTreeWidget* list, qint64 code, const QString& page, const QString& description,
                            const QString& shade);
    // The codes of a list's ticked rows, in list order.
    QList<qint64> tickedCodes(const QTreeWidget* list) const;
    int tickedCount(const QTreeWidget* list) const;
    // The code of a popup's selected entry; 0 when none is selected.
    static int code(const QComboBox* popup);
    static void selectCode(QComboBox* popup, int code);
    // The form checked and stored; the field at fault gets a message and the
    // focus.
    bool store();

    bool m_Opened = false;
};
