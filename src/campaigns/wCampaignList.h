#pragma once

#include "platform/DataSourceAccess.h"
#include "app/DocumentWindow.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class cShowCalandarButton;

// The campaign calendar: every campaign and order of the representative with
// its order-by and delivery dates. Rows are added with "+" and their dates
// changed with "U". One instance at most, held by App::Campaign.
class wCampaignList : public DocumentWindow
{
    Q_OBJECT
public:
    static const QString kBadCampaignMessage;
    static const QString kCampaignSaveError;

    explicit wCampaignList(DataSourceAccess data, QWidget* parent = nullptr);

    void UpdateCampaignList();
    void CheckForSavable();
    bool SaveCampaign();
    void ClearDetails();
    bool UpdateCampaign();
    bool CampaignInList();
    void AddCampaignAction();

    // The identifier of campaign `number` whose order-by date lies in the
    // given year and month: the early campaigns of a year are ordered in the
    // second half of the year before ("2007", 2, November gives "200802").
    static QString BuildCampaignID(int year, int number, int month);

    bool FollowsDataFile() const override { return true; }
    void RefreshForNewDataFile() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    DataSourceAccess m_DataSource;

    void rowSelected();
    void hideCalendars();
    void fitColumns();
    // The campaign and order number typed, or 0 when not a positive number.
    int typedCampaign() const;
    int typedOrderNumber() const;
    bool detailsComplete() const;
    // The identifier the details stand for (BuildCampaignID), 0 without an
    // order-by date.
    int detailsCampaignID() const;
    void selectRow(int campaignID, int orderNumber);
    // Runs statement for the details in a transaction of its own, up to
    // `attempts` times: %1 the identifier, %2 the order number, %3 and %4 the
    // order-by and delivery dates. False, after telling the user, when the
    // details are incomplete or nothing was stored.
    bool storeDetails(const QString& statement, int attempts);

    QTreeWidget* lbCampaign;
    QLineEdit* eCampaign;
    QLineEdit* eOrderNumber;
    cShowCalandarButton* bShowCalendarOrder;
    cShowCalandarButton* bShowCalendarDelivery;
    QPushButton* bAdd;
    QPushButton* bUpdate;
    QPushButton* bClose;
};
