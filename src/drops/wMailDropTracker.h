#pragma once

#include "app/DocumentWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QTreeWidget;
class AddressListModel;
class RecordSet;
class ZRDataSource;

// "Letterbox Drops": the addresses of the representative's areas and, per
// address, the campaigns in which a brochure was dropped, collected and
// came back with an order. Every change is written at once (one
// transaction each) and the lists are read again. A main window of the
// App's registry, its place kept under "wMaildropTracker".
class wMailDropTracker : public DocumentWindow
{
    Q_OBJECT
public:
    static const QString kStatusCustomer;
    static const QString kStatusInterest;
    static const QString kStatusNoInterest;
    static const QString kStatusNoJunk;
    static const QString kAreaAll;
    static const QString kAreaNew;
    static const QString kFilterNoStatus;
    static const QString kHistoryRemoveDrop;
    static const QString kHistoryRemoveCollect;
    static const QString kHistoryRemoveInvoice;

    enum AddressColumn { AddressIdColumn, NumberColumn, StreetColumn, StatusColumn };
    enum HistoryColumn { HistoryIdColumn, CampColumn, DroppedColumn, CollectedColumn, InvoiceColumn };

    explicit wMailDropTracker(ZRDataSource& data, QWidget* parent = nullptr);

    // The areas of the data file, then "-", "All" and "New..."; "All" is
    // chosen when there are areas, "New..." when there are none.
    void ListAreas();
    // The two campaigns before the current one, the current one (chosen)
    // and the next one.
    void SetCampaignMenu();
    // The addresses of the chosen area (all for "All"; none without a real area).
    void UpdateAddressList();
    void DisplayAddressList(RecordSet& rs);
    // The fixed statuses, then every other status the addresses use (of
    // every area: read when the window opens and after the writes that
    // add, change or remove an address, not when another area is chosen).
    void ListStatusChoices();
    // The chosen address's history, newest first.
    void UpdateHistory();
    void ActivateButtons();

    // The events of the chosen address in a campaign (an identifier).
    void AddDrop(int campaign);
    void AddCollect(int campaign);
    void AddInvoice(int campaign);
    // The address typed in the fields, added to the chosen area.
    void AddAddress();
    // Makes the ordering house a customer and opens a first invoice for it.
    void NewCustomerWithInvoice();
    // Shows only the addresses of the statuses the user ticks.
    void FilterAddressList();

    // The area chosen in mArea; empty for "All" and when no real area is chosen.
    QString SelectedArea() const;
    bool AllAreasChosen() const;
    // The campaign chosen in mCampaign.
    int SelectedCampaign() const;
    // The id of the chosen address; 0 when none.
    qint64 SelectedAddress() const;
    // The row of the chosen address; -1 when none.
    int SelectedRow() const;
    // Selects the row after the chosen one.
    void SelectNextAddress();
    // The address menu's and the history menu's items for the chosen rows.
    QStringList AddressMenuItems() const;
    QStringList HistoryMenuItems() const;
    void RunAddressMenuItem(const QString& item);
    void RunHistoryMenuItem(const QString& item);

    QComboBox* mArea;
    QComboBox* mCampaign;
    QTreeView* lbMailDrops;
    AddressListModel* mAddressRows;
    QLabel* stHouseCount;
    QLineEdit* estNum;
    QLineEdit* estName;
    QComboBox* ComboBox1;
    QCheckBox* cbAutoDrop;
    QPushButton* bAddAddress;
    QPushButton* bDelAddress;
    QPushButton* bUpdateAddress;
    QTreeWidget* lbHistory;
    QPushButton* bAddDrop;
    QPushButton* bAddDropNext;
    QPushButton* bAddCollect;
    QPushButton* bAddCollectNext;
    QPushButton* bAddInvoice;
    QPushButton* bNext;
    QPushButton* bFilter;
    QPushButton* bStats;
    QPushButton* bPrint;
    QPushButton* bClose;

signals:
    // Asked of the App by bStats and bPrint: a new statistics window, a new
    // worksheet.
    void statsRequested();
    void worksheetRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void areaChosen(int index);
    void newArea();
    void addressSelected();
    void updateAddress();
    void deleteAddress();
    void showAddressMenu(const QPoint& position);
    void showHistoryMenu(const QPoint& position);
    // Shows a failed write's message; the lists stay as they were.
    void reportFailure(const QString& message);

    ZRDataSource& m_Data;
    bool m_Opened = false;
};
