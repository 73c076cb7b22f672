#pragma once

#include "dashboard/DashboardFigures.h"

#include <QChartView>
#include <QList>

class QLabel;
class QPainter;
class QRectF;

// The sales of the last campaigns as bars (customer sales beside
// stock/personal sales) with the commission level of each campaign as a
// line on its own axis. The colours stay apart when printed in grey: dark
// and light bars, a black dashed line with markers. Without any sales the
// chart keeps its axes and says so.
class ccSalesChart : public QChartView
{
    Q_OBJECT
public:
    explicit ccSalesChart(QWidget* parent = nullptr);

    void SetSales(const QList<Dashboard::CampaignSales>& sales);
    // The campaign names along the bottom axis, oldest first.
    QStringList CampaignNames() const { return m_Names; }

    // Draws the chart into a rectangle of a painter (the printed sheet): a
    // chart of its own, laid out at the paper's proportions, so that the one
    // on screen is left as it is.
    void PaintOn(QPainter& painter, const QRectF& target) const;

    QLabel* stNoSales;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<Dashboard::CampaignSales> m_Sales;
    QStringList m_Names;
};
