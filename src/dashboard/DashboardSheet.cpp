/*
 * Turns the dashboard figures into text and a printed sheet. FigureLines gives the caption and
 * value pairs that both the window's labels and the paper use, matched by name. Sheet::Paint moves
 * a PageWriter down the page: title, the chart through the caller's callback, the campaign's
 * figures, the two product lists, then the attention rows. PageWriter holds the current height and
 * the page count. Paint calls keepTogether with a block's estimated height before drawing it, so a
 * block that does not fit starts on a new page and the attention heading is repeated there.
 */
#include "dashboard/DashboardSheet.h"

#include "data/CommonOptions.h"
#include "data/NumberFormat.h"
#include "data/kovoCommonSQL.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace Dashboard {

const QString Sheet::kNoSalesHint = QStringLiteral("No invoices in these campaigns yet.");
const QString Sheet::kNothingNeedsAttention = QStringLiteral("Nothing needs attention.");

// Falls back to "$" when the option gives an empty sign, so amounts and the chart's axis labels
// always carry a sign.
QString DollarSign()
{
    const QString sign = CommonOptions::DollarSign();
    return sign.isEmpty() ? QStringLiteral("$") : sign;
}

// A leading minus is moved in front of the sign: a Money text of "-3.00" becomes "-" + sign +
// "3.00" rather than sign + "-3.00".
QString Dollars(double amount)
{
    const QString money = NumberFormat::Money(amount);
    if (money.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + DollarSign() + money.mid(1);
    return DollarSign() + money;
}

// The names are the object names of the window's value labels; wDashboard builds its labels from
// this list and later finds them by name, so the names and their order must stay in step with it.
QList<FigureLine> FigureLines(const CampaignFigures& figures)
{
    const QLocale locale;
    // Only the text differs between the two cases; toNextBand and nextLevel are read only when
    // hasNextBand is set.
    const QString nextBand =
        figures.hasNextBand
            ? QStringLiteral("%1 to %2").arg(Dollars(figures.toNextBand), NumberFormat::Percent(figures.nextLevel))
            : QStringLiteral("Top band reached");
    // In two columns on paper: sales and what is owed, then customers and commission.
    return {
        {QStringLiteral("stTotalSales"), QStringLiteral("Total Sales"), Dollars(figures.totalSales)},
        {QStringLiteral("stCustomerSales"), QStringLiteral("Customer Sales"), Dollars(figures.customerSales)},
        {QStringLiteral("stStockSales"), QStringLiteral("Stock/Personal Sales"), Dollars(figures.stockSales)},
        {QStringLiteral("stUndelivered"), QStringLiteral("Undelivered Items (to this campaign)"),
         locale.toString(figures.undeliveredItems)},
        {QStringLiteral("stUnpaid"), QStringLiteral("Unpaid (to this campaign)"), Dollars(figures.unpaid)},
        {QStringLiteral("stCustomerCount"), QStringLiteral("Customers with an invoice"),
         locale.toString(figures.customers)},
        {QStringLiteral("stNewCustomers"), QStringLiteral("New Customers"), locale.toString(figures.newCustomers)},
        {QStringLiteral("stCommLevel"), QStringLiteral("Commission Level - (Estimate)"),
         QStringLiteral("%1  (%2)").arg(NumberFormat::Percent(figures.level), Dollars(figures.profit))},
        {QStringLiteral("stNextBand"), QStringLiteral("Next Commission Band"), nextBand},
    };
}

QString ProductText(const ProductRank& product)
{
    return product.shade.isEmpty() ? product.description
                                   : product.description + QLatin1Char(' ') + product.shade;
}

namespace {

// The least width of a text column, so that narrow paper still shows it.
constexpr qreal kNarrowest = 40;

// One page being filled, top to bottom.
class PageWriter
{
public:
    // Fonts are given in points and measured against the painter's device, so every height and
    // width here is in the device's pixels.
    PageWriter(QPainter& painter, const QRectF& page, const std::function<void()>& newPage)
        : m_Painter(painter), m_Page(page), m_NewPage(newPage), m_Y(page.top())
    {
        m_Body.setPointSizeF(9);
        m_Bold = m_Body;
        m_Bold.setBold(true);
        m_Heading = m_Bold;
        m_Heading.setPointSizeF(11);
        m_Title = m_Bold;
        m_Title.setPointSizeF(14);
    }

    qreal lineHeight(const QFont& font) const { return QFontMetricsF(font, m_Painter.device()).height(); }
    qreal rowHeight() const { return lineHeight(m_Body) * 1.15; }
    qreal left() const { return m_Page.left(); }
    qreal width() const { return m_Page.width(); }
    qreal y() const { return m_Y; }
    void advance(qreal height) { m_Y += height; }
    int pages() const { return m_Pages; }

    // Starts a new page unless height still fits on this one.
    void keepTogether(qreal height)
    {
        // The second test keeps a block taller than a whole page from breaking at the top of an
        // empty page; such a block is drawn anyway and runs past the bottom.
        if (m_Y + height > m_Page.bottom() && m_Y > m_Page.top()) {
            m_NewPage();
            // Paint compares this count before and after a call to tell whether a page break just
            // happened.
            ++m_Pages;
            m_Y = m_Page.top();
        }
    }

    // Text in a cell of the current line; elided only when it cannot fit.
    void cell(const QFont& font, qreal x, qreal cellWidth, const QString& text,
              Qt::Alignment align = Qt::AlignLeft)
    {
        m_Painter.setFont(font);
        const QFontMetricsF metrics(font, m_Painter.device());
        // elidedText leaves the text unchanged when it fits in cellWidth; only longer text is cut
        // with an ellipsis.
        const QString shown = metrics.elidedText(text, Qt::ElideRight, cellWidth);
        // The cell does not move the current height, so several cells share one line and the
        // caller advances once for the row.
        m_Painter.drawText(QRectF(x, m_Y, cellWidth, metrics.height()), align | Qt::AlignVCenter, shown);
    }

    void heading(const QString& text)
    {
        cell(m_Heading, left(), width(), text);
        // Paint's keepTogether estimates use the same 1.3 factor for a heading, so the estimate
        // matches what is drawn here.
        advance(lineHeight(m_Heading) * 1.3);
    }

    QPainter& painter() { return m_Painter; }
    const QFont& body() const { return m_Body; }
    const QFont& bold() const { return m_Bold; }
    const QFont& title() const { return m_Title; }
    const QFont& headingFont() const { return m_Heading; }

private:
    QPainter& m_Painter;
    QRectF m_Page;
    std::function<void()> m_NewPage;
    qreal m_Y;
    int m_Pages = 1;
    QFont m_Body;
    QFont m_Bold;
    QFont m_Heading;
    QFont m_Title;
};

// The same test as the window chart's: a history whose sales are all zero counts as having none,
// and an empty history too.
bool hasSales(const QList<CampaignSales>& history)
{
    return std::any_of(history.begin(), history.end(), [](const CampaignSales& entry) {
        return entry.customerSales != 0 || entry.stockSales != 0;
    });
}

void topList(PageWriter& writer, qreal x, qreal listWidth, qreal top, const QString& title,
             const QList<ProductRank>& products)
{
    const QFontMetricsF metrics(writer.body(), writer.painter().device());
    // The column widths are measured on sample texts in the body font, plus a small gap, so they
    // follow the printer's resolution.
    const qreal amountWidth = metrics.horizontalAdvance(QStringLiteral("$00,000.00")) + 6;
    const qreal quantityWidth = metrics.horizontalAdvance(QStringLiteral("Qty 0000")) + 6;
    // On narrow paper the product column keeps at least kNarrowest and the row may run past
    // listWidth.
    const qreal textWidth = std::max<qreal>(kNarrowest, listWidth - amountWidth - quantityWidth);
    // Moves to the given top even when that is above the current height, so a second list beside
    // the first starts on the same line.
    writer.advance(top - writer.y());
    writer.cell(writer.bold(), x, textWidth, title);
    writer.cell(writer.bold(), x + textWidth, quantityWidth, QStringLiteral("Qty"), Qt::AlignRight);
    writer.cell(writer.bold(), x + textWidth + quantityWidth, amountWidth, QStringLiteral("Amount"), Qt::AlignRight);
    writer.advance(writer.rowHeight());
    int rank = 0;
    for (const ProductRank& product : products) {
        // Ranks start at 1; the 4-unit cut leaves a gap before the quantity column.
        writer.cell(writer.body(), x, textWidth - 4,
                    QStringLiteral("%1. %2").arg(++rank).arg(ProductText(product)));
        writer.cell(writer.body(), x + textWidth, quantityWidth, QLocale().toString(product.quantity), Qt::AlignRight);
        writer.cell(writer.body(), x + textWidth + quantityWidth, amountWidth, Dollars(product.amount),
                    Qt::AlignRight);
        writer.advance(writer.rowHeight());
    }
    // An empty list still takes one row, which Paint allows for by counting at least one row per
    // list.
    if (products.isEmpty()) {
        writer.cell(writer.body(), x, listWidth, QStringLiteral("No products sold."));
        writer.advance(writer.rowHeight());
    }
}

} // namespace

// The figures are held by reference, so they must outlive the sheet and stay unchanged while it
// paints.
Sheet::Sheet(const Figures& figures, const QString& campaignName, const QString& printedOn)
    : m_Figures(figures), m_CampaignName(campaignName), m_PrintedOn(printedOn)
{
}

int Sheet::Paint(QPainter& painter, const QRectF& page, const std::function<void()>& newPage,
                 const ChartPainter& chart) const
{
    PageWriter writer(painter, page, newPage);
    painter.setPen(Qt::black);
    const qreal gap = writer.rowHeight();

    writer.cell(writer.title(), writer.left(), writer.width(), QStringLiteral("Dashboard - Campaign %1").arg(m_CampaignName));
    writer.cell(writer.body(), writer.left(), writer.width(), m_PrintedOn, Qt::AlignRight);
    writer.advance(writer.lineHeight(writer.title()) * 1.4);

    // The chart takes 36 % of the page height, but never more than half the width, so on wide
    // landscape paper it stays flatter.
    const QRectF chartRect(writer.left(), writer.y(), writer.width(),
                           std::min(page.height() * 0.36, writer.width() * 0.5));
    chart(painter, chartRect);
    // The hint is drawn over the chart's empty axes, as the window's label does on screen.
    if (!hasSales(m_Figures.history)) {
        painter.setFont(writer.bold());
        painter.drawText(chartRect, Qt::AlignCenter, kNoSalesHint);
    }
    writer.advance(chartRect.height() + gap);

    // The campaign's figures in two columns, or in one on paper too narrow
    // for two: captions and values are shown whole.
    const QList<FigureLine> lines = FigureLines(m_Figures.campaignFigures);
    const qreal half = writer.width() / 2;
    const QFontMetricsF bodyMetrics(writer.body(), painter.device());
    const QFontMetricsF boldMetrics(writer.bold(), painter.device());
    qreal widest = 0;
    for (const FigureLine& line : lines)
        widest = std::max(widest, bodyMetrics.horizontalAdvance(line.caption)
                                      + boldMetrics.horizontalAdvance(line.value) + 20);
    // Two columns only when the widest caption and value pair, plus a 20-unit gap, fits in half
    // the width.
    const int columns = widest <= half ? 2 : 1;
    // A rounded-up division: nine lines in two columns give five in the first and four in the
    // second.
    const int perColumn = static_cast<int>((lines.size() + columns - 1) / columns);
    const qreal columnWidth = writer.width() / columns;
    // Keeps the heading and the tallest column on one page.
    writer.keepTogether(writer.lineHeight(writer.headingFont()) * 1.3 + perColumn * writer.rowHeight());
    writer.heading(QStringLiteral("This Campaign"));
    const qreal figuresTop = writer.y();
    for (int i = 0; i < lines.size(); ++i) {
        const int column = i / perColumn;
        const qreal x = writer.left() + column * columnWidth;
        // Each line moves to its own row from figuresTop, which goes back up when the second
        // column starts.
        writer.advance(figuresTop + (i % perColumn) * writer.rowHeight() - writer.y());
        writer.cell(writer.body(), x, columnWidth - 12, lines.at(i).caption);
        writer.cell(writer.bold(), x, columnWidth - 12, lines.at(i).value, Qt::AlignRight);
    }
    // Ends below the tallest column whichever column was drawn last.
    writer.advance(figuresTop + perColumn * writer.rowHeight() + gap - writer.y());

    // The two top-ten lists side by side, or one below the other on paper
    // too narrow to show the names beside each other.
    const int listRows = static_cast<int>(
        std::max({m_Figures.topByQuantity.size(), m_Figures.topByAmount.size(), qsizetype(1)}));
    // Side by side only when half the width holds about 48 average characters; otherwise the lists
    // are stacked.
    const bool sideBySide = half >= bodyMetrics.averageCharWidth() * 48;
    const qreal listWidth = sideBySide ? half - 12 : writer.width();
    // One row more than the longer list for the list's title row; both lists are reserved at the
    // longer one's height.
    const qreal listHeight = (listRows + 1) * writer.rowHeight();
    writer.keepTogether(writer.lineHeight(writer.headingFont()) * 1.3 + listHeight);
    writer.heading(QStringLiteral("Top %1 Products").arg(kTopProducts));
    const qreal listsTop = writer.y();
    topList(writer, writer.left(), listWidth, listsTop, QStringLiteral("By Quantity"), m_Figures.topByQuantity);
    if (sideBySide) {
        topList(writer, writer.left() + half, listWidth, listsTop, QStringLiteral("By Amount"), m_Figures.topByAmount);
        // Moves below the taller of the two lists, since the second topList left the height at its
        // own end.
        writer.advance(listsTop + listHeight - writer.y());
    } else {
        writer.advance(gap / 2);
        // When stacked, the second list gets its own keepTogether so it is not split from its
        // title.
        writer.keepTogether(listHeight);
        topList(writer, writer.left(), listWidth, writer.y(), QStringLiteral("By Amount"), m_Figures.topByAmount);
    }
    writer.advance(gap);

    // Needs attention, continued on as many pages as it takes.
    const QFontMetricsF metrics(writer.body(), painter.device());
    const qreal amountWidth = metrics.horizontalAdvance(QStringLiteral("$000,000.00")) + 6;
    const QFontMetricsF boldBody(writer.bold(), painter.device());
    const qreal campaignWidth = std::max(boldBody.horizontalAdvance(QStringLiteral("Campaign")),
                                         metrics.horizontalAdvance(QStringLiteral("0000-00-0")))
                                + 8;
    // Names are shown whole; the reasons take what is left.
    const qreal textWidth = writer.width() - amountWidth - campaignWidth;
    // The name column is as wide as the longest name plus 8, at least kNarrowest, and at most what
    // leaves two kNarrowest for the reasons. Example: text width 600 and a longest name of 150
    // give names 150 and reasons 450; a longest name of 700 gives names 520 and reasons 80.
    qreal longestName = 0;
    for (const AttentionRow& row : m_Figures.attention)
        longestName = std::max(longestName, metrics.horizontalAdvance(row.name) + 8);
    const qreal nameWidth = std::max(kNarrowest, std::min(longestName, textWidth - 2 * kNarrowest));
    const qreal reasonWidth = std::max(kNarrowest, textWidth - nameWidth);
    const auto columnHeads = [&] {
        qreal x = writer.left();
        writer.cell(writer.bold(), x, reasonWidth, QStringLiteral("Reason"));
        writer.cell(writer.bold(), x += reasonWidth, nameWidth, QStringLiteral("Customer"));
        writer.cell(writer.bold(), x += nameWidth, campaignWidth, QStringLiteral("Campaign"));
        writer.cell(writer.bold(), x + campaignWidth, amountWidth, QStringLiteral("Amount"), Qt::AlignRight);
        writer.advance(writer.rowHeight());
    };
    // Keeps the heading with at least the column heads and the first row.
    writer.keepTogether(writer.lineHeight(writer.headingFont()) * 1.3 + 2 * writer.rowHeight());
    writer.heading(QStringLiteral("Needs Attention"));
    if (m_Figures.attention.isEmpty()) {
        writer.cell(writer.body(), writer.left(), writer.width(), kNothingNeedsAttention);
        writer.advance(writer.rowHeight());
    } else {
        columnHeads();
    }
    for (const AttentionRow& row : m_Figures.attention) {
        // A change in the page count after keepTogether means this row starts a new page, which
        // then gets the heading and column heads again.
        const int before = writer.pages();
        writer.keepTogether(writer.rowHeight());
        if (writer.pages() != before) {
            writer.heading(QStringLiteral("Needs Attention (continued)"));
            columnHeads();
        }
        qreal x = writer.left();
        writer.cell(writer.body(), x, reasonWidth - 4, ReasonText(row));
        writer.cell(writer.body(), x += reasonWidth, nameWidth - 4, row.name);
        // Rows about a customer have no invoice, so their campaign is shown without an order
        // number and their amount cell stays empty.
        writer.cell(writer.body(), x += nameWidth, campaignWidth,
                    kovoCommonSQL::FormatCampaignID(row.campaign, row.invoiceId ? row.orderNumber : 0));
        if (row.invoiceId)
            writer.cell(writer.body(), x + campaignWidth, amountWidth, Dollars(row.amount), Qt::AlignRight);
        writer.advance(writer.rowHeight());
    }
    // Counts every page begun, the first included.
    return writer.pages();
}

} // namespace Dashboard
