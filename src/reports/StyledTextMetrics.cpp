/*
 * Keeps one MeasuredStyle per thread for each mix of family, size and the three style flags, and,
 * inside each style, one single-line QTextLayout per distinct text. Of finds or builds the style.
 * Width and Draw both go through ShapedText, so a text is shaped once and the advance it is
 * measured with is the one it is drawn with. Once the shaped-text cache of a style holds
 * kMaxShaped entries, it is emptied as a whole before the next new text is added.
 */
#include "reports/StyledTextMetrics.h"

#include "reports/GraphicsUtils.h"

#include <QPainter>
#include <QPointF>
#include <QTextLayout>
#include <QTextOption>
#include <limits>

namespace {
// Enough for the texts of a long print run; the cache starts again beyond it.
constexpr qsizetype kMaxShaped = 5000;

// Holds all five values that Of takes, so two calls that differ in any one of them get different
// styles.
struct StyleKey
{
    QString family;
    int size;
    bool bold, italic, underline;
    bool operator==(const StyleKey& other) const
    {
        return size == other.size && bold == other.bold && italic == other.italic
               && underline == other.underline && family == other.family;
    }
};

size_t qHash(const StyleKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.family, key.size, key.bold, key.italic, key.underline);
}
} // namespace

// One text laid out on one line, its glyphs kept for drawing.
struct MeasuredStyle::Shaped
{
    QTextLayout layout;
    double width = 0;
    double ascent = 0;
};

MeasuredStyle::MeasuredStyle(const QString& family, int size, bool bold, bool italic, bool underline)
    : m_Font(GraphicsUtils::MakeFont(family, size, bold, italic, underline)),
      m_Metrics(m_Font),
      m_PixelHeight(GraphicsUtils::FontPixelHeight(family, size))
{
}

MeasuredStyle::~MeasuredStyle() = default;

const MeasuredStyle& MeasuredStyle::Of(const QString& family, int size, bool bold, bool italic, bool underline)
{
    // Being thread_local, each thread builds its own styles and the map needs no lock. Styles are
    // held through shared_ptr, so a reference returned by Of stays valid when the hash grows and
    // moves its values.
    thread_local QHash<StyleKey, std::shared_ptr<MeasuredStyle>> styles;
    std::shared_ptr<MeasuredStyle>& style = styles[StyleKey{family, size, bold, italic, underline}];
    if (!style)
        style = std::make_shared<MeasuredStyle>(family, size, bold, italic, underline);
    return *style;
}

const MeasuredStyle::Shaped& MeasuredStyle::ShapedText(const QString& text) const
{
    const auto found = m_Shaped.constFind(text);
    if (found != m_Shaped.constEnd())
        return *found.value();
    // Emptying everything drops every Shaped handed out before, so a returned reference is only
    // good until the next call on this style; Width and Draw use theirs at once.
    if (m_Shaped.size() >= kMaxShaped)
        m_Shaped.clear();
    auto shaped = std::make_shared<Shaped>();
    shaped->layout.setText(text);
    shaped->layout.setFont(m_Font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // With IncludeTrailingSpaces the advance counts trailing blanks, so a section that ends in a
    // space is measured with that space.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    shaped->layout.setTextOption(option);
    shaped->layout.setCacheEnabled(true);
    shaped->layout.beginLayout();
    QTextLine line = shaped->layout.createLine();
    if (line.isValid()) {
        // The line width is far wider than any text, so the single NoWrap line is never cut.
        // Dividing by 256 keeps the value in range once the layout scales it to its internal
        // units.
        line.setLineWidth(std::numeric_limits<int>::max() / 256);
        line.setPosition(QPointF(0, 0));
        shaped->width = line.horizontalAdvance();
        shaped->ascent = line.ascent();
    }
    shaped->layout.endLayout();
    return *m_Shaped.insert(text, std::move(shaped)).value();
}

double MeasuredStyle::Width(const QString& text) const
{
    return ShapedText(text).width;
}

void MeasuredStyle::Draw(QPainter& painter, const QPointF& baselinePoint, const QString& text, Anchor anchor) const
{
    const Shaped& shaped = ShapedText(text);
    // For Centre the text starts half its width left of the point: width 80 at x 200 starts at
    // 160. layout.draw takes the top-left corner, so the ascent is taken off the baseline y.
    const double left = anchor == Anchor::Centre ? baselinePoint.x() - shaped.width / 2 : baselinePoint.x();
    shaped.layout.draw(&painter, QPointF(left, baselinePoint.y() - shaped.ascent));
}
