#pragma once

#include "reports/ReportWindow.h"

class CStyleGridSort;
class ZRDataSource;

// "Letterbox Drop Stats": the frame of a statistics report over the
// representative's drop areas, one bold title row per area. A new window
// each time it is asked for; closing discards it.
class wMailDropStats : public ReportWindow
{
    Q_OBJECT
public:
    static const QString kAreaColumnHeader;
    static const QString kStatNameColumnHeader;
    static const QString kStatDataColumnHeader;

    explicit wMailDropStats(ZRDataSource& data, QWidget* parent = nullptr);

    void SetupReportDetails();
    void SetColWidths() override;

    CStyleGridSort* lbStats;

private:
    ZRDataSource& m_Data;
};
