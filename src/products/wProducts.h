#pragma once

#include "app/DocumentWindow.h"
#include "platform/DataSourceAccess.h"

#include <QList>
#include <functional>

class CStyleGridSort;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class RecordSet;

// "Products": the read-only browser of the catalogue. The products (and
// specials) of one campaign or of all, filtered by brochure, page, code or
// words, with the quantity sold of each; from it the sales history, the
// product entry form or the specials form open, and the list exports as CSV.
// A main window of the App's registry (m_Products), kept under "wProducts";
// it fills itself when first shown.
class wProducts : public DocumentWindow
{
    Q_OBJECT
public:
    explicit wProducts(DataSourceAccess data, QWidget* parent = nullptr);

    // The specials form registers how it opens a special for editing; until
    // then "Edit Product" on a special stays disabled.
    using SpecialEditor = std::function<void(qint64 specialId)>;
    static void SetSpecialEditor(SpecialEditor editor);

    void BuildCampaignMenu();
    void SetUpCols();
    void UpdateProductList();
    // Fills the grid from the rows; the total quantity sold.
    qint64 ListRecords(RecordSet& rs);
    void UpdateSummaryTotals();
    void ShowHistory();
    void EditProduct();
    void SelectKovo();
    void SelectWB();
    void SelectCL();
    void SelectRD();
    bool ExportReport();
    // Imported brochures may bring new campaigns as well as products: the
    // campaign menu and the list are read again.
    void RefreshCatalogue();

    // The codes of the selected rows in order, each once (products and
    // specials alike).
    QList<qint64> SelectedCodes() const;
    // The campaign chosen; 0 for "All".
    int SelectedCampaign() const;

    enum Column { ColBrochure = 1, ColPage, ColCode, ColDescription, ColShade, ColPrice, ColQty };

    bool mPauseUpdate = false;

    QComboBox* mCampaign;
    QComboBox* mProdSpecChoice;
    QCheckBox* cOnlySold;
    QTabWidget* tpInfoFind;
    QLineEdit* eBrochure;
    QLineEdit* ePage;
    QLineEdit* eProdcode;
    QLineEdit* eDescription;
    QPushButton* bFindProducts;
    QLabel* stBrochures;
    QLabel* stProdCount;
    QLabel* stQtyTotal;
    QPushButton* bHistory;
    QProgressBar* pwWorking;
    CStyleGridSort* lbProducts;

public slots:
    void _FileExportReport_Action();

signals:
    // "Edit Product" on a product: the entry form is to open on the code,
    // the campaign (a number, or "All") and the brochure.
    void editProductRequested(const QString& code, const QString& campaign, const QString& brochure);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void campaignChanged();
    void selectionChanged();
    void showContextMenu(const QPoint& position);
    void setBrochure(const QString& code);
    DataSourceAccess m_DataSource;
    bool m_Filled = false;
};
