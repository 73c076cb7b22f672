#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class TickList;
class ZRDataSource;

// "Select Area": the areas a drop worksheet covers (all ticked to begin
// with), the campaign being distributed and how many earlier campaigns it
// shows. With no areas at all there is nothing to choose: it starts
// cancelled. Run it modally, then read the choice unless mHasCanceled.
class wSelectArea : public QDialog
{
    Q_OBJECT
public:
    explicit wSelectArea(ZRDataSource& data, QWidget* parent = nullptr);

    // Fills the lists from the data file; false when there is no area.
    bool Populate();

    // The ticked areas.
    QStringList AreaList() const;
    // The campaign chosen to distribute, and the one before it.
    int Campaign() const;
    int mCampaignPrevious = 0;
    // The number of earlier campaigns to show (the empty choice counts 0).
    int PreviousCampaigns() const;

    bool mHasCanceled = true;

    TickList* lbAreas;
    QComboBox* mCampaign;
    QComboBox* mPreviousChoice;
    QPushButton* bAllAreas;
    QPushButton* bOK;
    QPushButton* bCancel;

public slots:
    void accept() override;
    void reject() override;

private:
    ZRDataSource& m_Data;
};
