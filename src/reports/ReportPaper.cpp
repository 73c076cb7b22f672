/*
 * Describes a list report's paper from the setup string the page setup keeps, without any printer,
 * for reports written to PDF. Without a valid string it stays A4 portrait with 36-point margins at
 * 72 dpi. FromSetupString reads the same keys as ReportPageSetup and caps the resolution at 72
 * dpi. Remembered takes the text from the preferences. The widths come from the page layout at
 * that resolution.
 */
#include "reports/ReportPaper.h"

#include "data/kovoAccPrefs.h"

#include <QHash>
#include <QPageSize>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace {
constexpr int kListResolution = 72;
constexpr int kMinPageColumnWidth = 40;
// 36 points is half an inch.
constexpr double kDefaultMargin = 36;

QHash<QString, QString> parse(const QString& text)
{
    QHash<QString, QString> values;
    for (const QString& item : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int eq = int(item.indexOf(QLatin1Char('=')));
        // Items without "=" or with an empty key are skipped; a repeated key keeps its last value.
        if (eq > 0)
            values.insert(item.left(eq), QUrl::fromPercentEncoding(item.mid(eq + 1).toLatin1()));
    }
    return values;
}
} // namespace

ReportPaper::ReportPaper()
    : m_Layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
               QMarginsF(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin), QPageLayout::Point)
{
}

ReportPaper ReportPaper::FromSetupString(const QString& setup)
{
    ReportPaper paper;
    const QHash<QString, QString> query = parse(setup);
    bool okW = false;
    bool okH = false;
    const double w = query.value(QStringLiteral("w")).toDouble(&okW);
    const double h = query.value(QStringLiteral("h")).toDouble(&okH);
    // Any invalid field returns the whole default paper, not a partly read one.
    if (query.value(QStringLiteral("v")) != QLatin1String("1") || !okW || !okH || w <= 0 || h <= 0)
        return paper;
    const QPageSize size(QSizeF(w, h), QPageSize::Point, query.value(QStringLiteral("page")), QPageSize::FuzzyMatch);
    const auto orientation = query.value(QStringLiteral("orient")) == QLatin1String("landscape")
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait;
    QMarginsF margins;
    const QStringList m = query.value(QStringLiteral("margins")).split(QLatin1Char(','));
    if (m.size() == 4)
        margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    paper.m_Layout = QPageLayout(size, orientation, margins, QPageLayout::Point);
    bool okRes = false;
    const int res = query.value(QStringLiteral("res")).toInt(&okRes);
    if (okRes && res > 0)
        paper.m_Resolution = std::min(res, kListResolution);
    return paper;
}

ReportPaper ReportPaper::Remembered()
{
    kovoAccPrefs prefs;
    return FromSetupString(prefs.GetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup)));
}

int ReportPaper::PageWidth() const
{
    return m_Layout.fullRectPixels(m_Resolution).width();
}

int ReportPaper::Width() const
{
    return m_Layout.paintRectPixels(m_Resolution).width();
}

int ReportPaper::PageColumnWidth(int less, int fallback, bool needsWidePage) const
{
    // The 400 limit is compared in pixels at the drawing resolution.
    if (needsWidePage && PageWidth() <= 400)
        return fallback;
    // The printable width is scaled back to 72-dpi units. For A4 portrait with half-inch margins
    // that is about 523; with less 402 the column gets 121, and never less than 40.
    const int width = int(Width() / (m_Resolution / 72.0));
    return std::max(kMinPageColumnWidth, width - less);
}
