#include "reports/StyledTextMetrics.h"

#include "reports/GraphicsUtils.h"

#include <memory>

namespace {
// Enough for the texts of a long print run; the cache starts again beyond it.
constexpr qsizetype kMaxWidths = 20000;
} // namespace

MeasuredStyle::MeasuredStyle(const QString& family, int size, bool bold, bool italic, bool underline)
    : m_Font(GraphicsUtils::MakeFont(family, size, bold, italic, underline)),
      m_Metrics(m_Font),
      m_PixelHeight(GraphicsUtils::FontPixelHeight(family, size))
{
}

const MeasuredStyle& MeasuredStyle::Of(const QString& family, int size, bool bold, bool italic, bool underline)
{
    thread_local QHash<QString, std::shared_ptr<MeasuredStyle>> styles;
    const QString key = family + QLatin1Char('\x1f') + QString::number(size) + QLatin1Char(bold ? 'b' : '-')
                        + QLatin1Char(italic ? 'i' : '-') + QLatin1Char(underline ? 'u' : '-');
    std::shared_ptr<MeasuredStyle>& style = styles[key];
    if (!style)
        style = std::make_shared<MeasuredStyle>(family, size, bold, italic, underline);
    return *style;
}

double MeasuredStyle::Width(const QString& text) const
{
    const auto found = m_Widths.constFind(text);
    if (found != m_Widths.constEnd())
        return found.value();
    if (m_Widths.size() >= kMaxWidths)
        m_Widths.clear();
    const double width = m_Metrics.horizontalAdvance(text);
    m_Widths.insert(text, width);
    return width;
}
