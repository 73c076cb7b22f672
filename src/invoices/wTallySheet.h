#pragma once

#include "reports/ReportWindow.h"

class CStyleGridSort;
class QComboBox;
class QLabel;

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

    // The invoice list's "Tally Sheet": its campaign and order (0 for "All",
    // every order); null when the window closed instead (page setup
    // cancelled).
    static wTallySheet* ShowForCampaign(qint32 campaign, int order);

    void SetColWidths() override;
    // The chooser with several orders; on OK the sheet is filled.
    bool ChooseCampaign();
    void UpdateList();
    void SetupSortMenu();

private:
    void sortChoiceChanged();
};
