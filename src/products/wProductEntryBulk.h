#pragma once

#include "app/DocumentWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class StyleGrid;
class ZRDataSource;

// "Product Bulk Entry": saves a group of similar products (one description,
// several shades, one page and one price) in one step. It lists the products
// of an earlier campaign with the same description, the user ticks the ones
// that appear again and saves them for the form's campaign, brochure, page
// and price. When nothing similar is found the list is typed in by hand.
// A new form for each use (App::ProductEntryBulk), with the Entry bar, kept
// under "wProductEntryBulk".
class wProductEntryBulk : public DocumentWindow
{
    Q_OBJECT
public:
    explicit wProductEntryBulk(ZRDataSource& data, QWidget* parent = nullptr);

    // Lists the products of the campaign (0: the calendar's campaign before
    // the form's) whose description is the given one; without any, the list
    // becomes editable with one row holding code.
    void ListSimilar(const QString& description, int campaign, const QString& code);
    // Adds a row below, with the description of the row above.
    void NewProduct();
    // The first row's tick inverted, and every row given its new state.
    void TickAll();
    void UpdateCounts();
    bool IsSavable();
    // Stores every ticked row, each in a transaction of its own; stops at
    // the first that fails and names it.
    bool SaveProduct();
    void NextPage();
    void SelectKovo();
    void SelectWB();
    void SelectCL();
    void SelectRD();
    // Turns typing the list in by hand on or off (on unticks every row).
    void SetEditableList(bool editable);

    enum Column { ColCode = 1, ColDescription, ColShade, ColTick };

    QString mDescription;
    // Rows listed, rows selected, rows ticked.
    std::array<int, 3> mCounters = {0, 0, 0};
    bool mEditableList = false;

    QLineEdit* eYear;
    QLineEdit* eCampaign;
    QLineEdit* eBrochure;
    QLineEdit* ePage;
    QLineEdit* ePrice;
    QLabel* stBrochures;
    StyleGrid* lbProducts;
    QPushButton* bSelectAll;
    QLabel* stCounter;
    QPushButton* bNewProduct;
    QPushButton* bSave;
    QPushButton* bCancel;

public slots:
    void _EntryKovo_Action();
    void _EntryWellBeing_Action();
    void _EntryClearance_Action();
    void _EntryRepDeals_Action();
    void _EntryNextPage_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZRDataSource& m_Data;

    int addRow(const QString& code, const QString& description, const QString& shade, bool ticked,
               qint64 storedCode = 0);
    // The product code of a row: the listed product's own code while its
    // shown (padded, perhaps cut) text is untouched, else the typed one.
    bool rowCode(int row, qint64* code) const;
    int formCampaign() const;
};
