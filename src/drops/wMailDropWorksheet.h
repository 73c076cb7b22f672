#pragma once

#include "platform/StyleGridTypes.h"
#include "reports/ReportWindow.h"

#include <QPointer>
#include <QStringList>

class CStyleGridSort;
class ZRDataSource;
class wSelectArea;

// "Letterbox Drop Worksheet": the sheet to carry on the round. For the
// chosen areas, street by street, every house with its status and, for the
// campaign being distributed and up to six earlier ones, an "X" where a
// brochure was dropped and where it was collected, beside empty boxes to
// tick by hand. Printed, not exported.
class wMailDropWorksheet : public ReportWindow
{
    Q_OBJECT
public:
    explicit wMailDropWorksheet(ZRDataSource& data, QWidget* parent = nullptr);

    // Asks for the areas and campaigns, then fills the sheet; a cancelled
    // choice (or no areas at all) closes the window.
    void SelectReportOptions();
    void UpdateList();
    void SetColWidths() override;
    // Every street of the areas with its houses.
    void ListStreets();

    QStringList mArea;          // the chosen areas; empty for all
    int mCampaignCurrent = 0;   // the campaign being distributed
    int mPrevInfo = 0;          // earlier campaigns shown, 0 to 6
    StyleGridCellStyle mBoldRowStyle;
    QPointer<wSelectArea> mSelectionWindow;

    CStyleGridSort* lbMaildropsWorksheet;

private:
    ZRDataSource& m_Data;
    // The campaigns of the column pairs: the distributed one, then earlier.
    QList<int> campaigns() const;
};
