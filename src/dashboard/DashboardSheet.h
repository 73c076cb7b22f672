#pragma once

#include "dashboard/DashboardFigures.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

// The dashboard as text and on paper, without any window: the captions and
// values of the campaign's figures (the window shows the same lines), and
// the printed sheet: title, chart, figures, the two top-ten lists, then the
// "Needs Attention" rows, continued on further pages as needed.
namespace Dashboard {

// The locale's currency sign; "$" where the locale has none (the C locale).
QString DollarSign();
// An amount with the dollar sign: $1,234.50, -$3.00.
QString Dollars(double amount);

struct FigureLine
{
    QString name;    // objectName of the window's value label
    QString caption;
    QString value;
};
QList<FigureLine> FigureLines(const CampaignFigures& figures);

// "2008-03 Lipstick Red": a product's description and shade.
QString ProductText(const ProductRank& product);

class Sheet
{
public:
    // Draws the chart into the rectangle it is given.
    using ChartPainter = std::function<void(QPainter&, const QRectF&)>;

    Sheet(const Figures& figures, const QString& campaignName, const QString& printedOn);

    // Paints every page on the painter, whose device is paper of the given
    // printable rectangle (device pixels); newPage starts the next sheet.
    // Returns the number of pages.
    int Paint(QPainter& painter, const QRectF& page, const std::function<void()>& newPage,
              const ChartPainter& chart) const;

    // The hint shown instead of bars when the campaigns have no sales.
    static const QString kNoSalesHint;
    static const QString kNothingNeedsAttention;

private:
    const Figures& m_Figures;
    QString m_CampaignName;
    QString m_PrintedOn;
};

} // namespace Dashboard
