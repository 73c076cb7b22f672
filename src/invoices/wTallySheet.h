#pragma once

#include "reports/ReportWindow.h"

class CStyleGridSort;
class QComboBox;
class QLabel;
class RecordSet;

// The tally sheet: what to order from the brand for a campaign's invoices,
// the total quantity of every product, grouped by brochure campaign (sorted
// by description or product code) or as one list by description, and the
// number of customers.
class wTallySheet : public ReportWindow
{
    Q_OBJECT
public:
    explicit wTallySheet(QWidget* parent = nullptr);

    CStyleGridSort* lbTallySheet;
    QComboBox* mSortChoice;
    QLabel* stExplanation;
    QString mSortUsed;        // the choice the grid was last filled with
    bool mUpdateable = false; // sort-choice changes refill the grid

    void SetColWidths() override;
    // The chooser with several orders; on OK the sheet is filled.
    bool ChooseCampaign();
    void UpdateList();
    void ShowDetail(const RecordSet& products, bool withCampaign);
    void SetupSortMenu();

private:
    void sortChoiceChanged();
    void appendCustomerRow(const QString& orders);
};
