#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class ZRDataSource;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The campaign chooser of the report windows: one campaign (of those that
// have invoices, newest first) and one or more of its orders. Run it
// modally, then read mHasCanceled, CampaignText() and OrderNumberList().
//
//     wSelectCampaign chooser(data, false, this);
//     chooser.SelectOrder(0);
//     Environment::current().runModal(&chooser);
//     if (!chooser.mHasCanceled) ... chooser.CampaignID(), chooser.OrderNumberList()
class wSelectCampaign : public QDialog
{
    Q_OBJECT
public:
    // onlyOneOrder: exactly one order may be ticked.
    explicit wSelectCampaign(ZRDataSource& data, bool onlyOneOrder = true, QWidget* parent = nullptr);

    // Left with Cancel (or closed without OK).
    bool mHasCanceled = false;
    const bool mOnlyOneOrder;

    // The chosen campaign in display form (2007-11) and as identifier.
    QString CampaignText() const;
    int CampaignID() const;
    // The ticked order numbers joined by "," (1,2); empty when the campaign
    // has no orders in the calendar.
    QString OrderNumberList() const;
    // Ticks the row of that order number and unticks the others; 0 ticks all.
    void SelectOrder(int orderNumber);

    void BuildCampaignMenu();
    void BuildOrderList();

public slots:
    void accept() override;
    void reject() override;

private:
    void rowTicked(QTreeWidgetItem* row, int column);
    void enableOK();

    ZRDataSource& m_Data;
    QComboBox* mCampaign;
    QTreeWidget* lbOrderNumbers;
    QPushButton* bOK;
    QPushButton* bCancel;
    bool m_Ticking = false;
};
