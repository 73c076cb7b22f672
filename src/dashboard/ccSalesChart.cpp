/*
 * Draws the sales history as a Qt Charts view: customer and stock sales as a bar series over the
 * campaign names, and the commission level as a dashed line on a percent axis at the right.
 * SetSales rebuilds every series and axis each time and keeps the history so PaintOn can build a
 * second, off-screen chart from it for the paper. A bold label lies over the whole view and shows
 * only when no campaign has sales; resizeEvent keeps it the view's size.
 */
#include "dashboard/ccSalesChart.h"

#include "dashboard/DashboardSheet.h"
#include "data/kovoCommonSQL.h"

#include <QBarCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QBarSeries>
#include <QBarSet>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Dark and light: apart in colour and in grey.
const QColor kCustomerColour(31, 58, 104);
const QColor kStockColour(166, 200, 232);

// A round top for the amount axis: 1, 2 or 5 times a power of ten.
double niceCeiling(double value)
{
    // A chart without sales still gets an axis from 0 to 100.
    if (value <= 0)
        return 100;
    // Picks the first of 1, 2, 5 or 10 times the value's power of ten that reaches it: 3400 gives
    // a power of 1000, then 1000 and 2000 fall short and 5000 is returned; 1000 itself returns
    // 1000.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value)
            return step * power;
    }
    return 10 * power;
}

} // namespace

ccSalesChart::ccSalesChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("cvSales"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(220);
    chart()->setTitle(QStringLiteral("Sales per Campaign"));
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    chart()->setBackgroundRoundness(0);

    stNoSales = new QLabel(Dashboard::Sheet::kNoSalesHint, this);
    stNoSales->setObjectName(QStringLiteral("stNoSales"));
    stNoSales->setAlignment(Qt::AlignCenter);
    QFont bold = stNoSales->font();
    bold.setBold(true);
    stNoSales->setFont(bold);
    // Mouse events pass through the overlaid label to the chart beneath.
    stNoSales->setAttribute(Qt::WA_TransparentForMouseEvents);
    stNoSales->hide();
}

void ccSalesChart::SetSales(const QList<Dashboard::CampaignSales>& sales)
{
    // Kept so PaintOn can rebuild the same chart for paper.
    m_Sales = sales;
    QChart* c = chart();
    c->removeAllSeries();
    // The chart gives up the axes it no longer shows.
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }

    auto* customer = new QBarSet(QStringLiteral("Customer Sales"));
    customer->setColor(kCustomerColour);
    customer->setBorderColor(kCustomerColour);
    auto* stock = new QBarSet(QStringLiteral("Stock/Personal Sales"));
    stock->setColor(kStockColour);
    stock->setBorderColor(kCustomerColour);
    auto* level = new QLineSeries;
    level->setName(QStringLiteral("Commission Level"));
    level->setPen(QPen(Qt::black, 2, Qt::DashLine));
    level->setPointsVisible(true);

    m_Names.clear();
    double highest = 0;
    double highestLevel = 0;
    bool hasSales = false;
    for (int i = 0; i < sales.size(); ++i) {
        const Dashboard::CampaignSales& entry = sales.at(i);
        m_Names.append(kovoCommonSQL::FormatCampaignID(entry.campaign, 0));
        customer->append(entry.customerSales);
        stock->append(entry.stockSales);
        // The x value is the category index, so each point sits over its campaign's bars; the
        // fraction becomes a percent, 0.25 plotted at 25.
        level->append(i, entry.level * 100.0);
        highest = std::max({highest, entry.customerSales, entry.stockSales});
        highestLevel = std::max(highestLevel, entry.level * 100.0);
        hasSales = hasSales || entry.customerSales != 0 || entry.stockSales != 0;
    }

    auto* bars = new QBarSeries;
    bars->append(customer);
    bars->append(stock);
    c->addSeries(bars);
    c->addSeries(level);

    auto* campaigns = new QBarCategoryAxis;
    campaigns->append(m_Names);
    campaigns->setTitleText(QStringLiteral("Campaign"));
    campaigns->setLabelsAngle(-90);
    c->addAxis(campaigns, Qt::AlignBottom);
    bars->attachAxis(campaigns);
    level->attachAxis(campaigns);

    auto* amounts = new QValueAxis;
    amounts->setRange(0, niceCeiling(highest));
    // The axis takes a printf-style format, so the sign is put in front of whole amounts.
    amounts->setLabelFormat(Dashboard::DollarSign() + QStringLiteral("%.0f"));
    amounts->setTitleText(QStringLiteral("Sales"));
    c->addAxis(amounts, Qt::AlignLeft);
    bars->attachAxis(amounts);

    auto* levels = new QValueAxis;
    // At least 0 to 40 %, otherwise rounded up to the next ten: a highest level of 45 % gives 0 to
    // 50.
    levels->setRange(0, std::max(40.0, std::ceil(highestLevel / 10.0) * 10.0));
    levels->setLabelFormat(QStringLiteral("%.0f%%"));
    levels->setTitleText(QStringLiteral("Commission Level"));
    c->addAxis(levels, Qt::AlignRight);
    level->attachAxis(levels);

    stNoSales->setVisible(!hasSales);
}

void ccSalesChart::PaintOn(QPainter& painter, const QRectF& target) const
{
    ccSalesChart paper;
    paper.SetSales(m_Sales);
    // The chart is laid out at least 700 units wide and scaled down into the target: a 350-wide
    // target lays it out at 700 and halves it, so its text shrinks with it; wider targets keep
    // scale 1.
    const qreal scale = std::max<qreal>(1.0, 700.0 / target.width());
    const QSizeF size = target.size() * scale;
    paper.resize(size.toSize());
    paper.chart()->resize(size);
    paper.scene()->setSceneRect(QRectF(QPointF(0, 0), size));
    // Lays the chart out now: only layout requests, no user input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Forces the chart's layout to the new size so axes and plot area are placed before the scene
    // is rendered.
    paper.chart()->layout()->activate();
    paper.scene()->render(&painter, target, paper.scene()->sceneRect(), Qt::KeepAspectRatio);
}

void ccSalesChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    stNoSales->setGeometry(rect());
}
