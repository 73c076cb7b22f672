/*
 * Font and drawing helpers for painted grids and reports. Fonts are made by family, with a cached
 * fallback for a few families, and are measured through QFontMetricsF. Rectangles, dashed lines
 * and wrapped text are either painted with a QPainter or built as ShapeGroup shapes. WrapLines
 * does the text layout: it normalises line endings, shortens text beyond the cell's line budget,
 * then breaks each paragraph into lines that fit the width. WrappedLineCount and DrawString both
 * go through it, so measuring and drawing agree.
 */
#include "reports/GraphicsUtils.h"

#include "reports/ShapeGroup.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStringList>
#include <cmath>

namespace GraphicsUtils {

namespace {

const QString kLineEnding = QStringLiteral("\n");

// Families that may be missing, with the free face of the same design.
QString fallbackFor(const QString& family)
{
    if (family.compare(QLatin1String("Palatino"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("Palatino Linotype"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("Book Antiqua"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("TeX Gyre Pagella");
    return {};
}

QString normalisedLines(QString text)
{
    // CR LF is replaced first, so it becomes one newline rather than two; any lone CR left is
    // converted next.
    text.replace(QLatin1String("\r\n"), kLineEnding);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// The fallback is used only when the requested family is absent and the fallback is present. Each
// answer is cached per name in a static hash, so fonts installed later are not noticed.
QString ResolveFamily(const QString& family)
{
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(family);
    if (it != resolved.constEnd())
        return it.value();
    QString use = family;
    const QString fallback = fallbackFor(family);
    if (!fallback.isEmpty() && !QFontDatabase::hasFamily(family)
        && QFontDatabase::hasFamily(fallback))
        use = fallback;
    resolved.insert(family, use);
    return use;
}

QFont MakeFont(const QString& family, int size, bool bold, bool italic, bool underline)
{
    QFont font(ResolveFamily(family));
    // The size is taken as pixels and clamped to at least 1, so 0 or a negative size gives a
    // 1-pixel font.
    font.setPixelSize(std::max(1, size));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int FontPixelHeight(const QString& family, int size)
{
    return int(std::lround(QFontMetricsF(MakeFont(family, size)).height()));
}

int GetPlatformFontSize(int size)
{
    return size;
}

int FontPointHeight(const QString& family, int size)
{
    // The rounded pixel height is divided by 1.163 and truncated. For example, 14 gives 12, since
    // 14 / 1.163 is about 12.04. GetPlatformFontSize returns it unchanged.
    return GetPlatformFontSize(int(FontPixelHeight(family, size) / 1.163));
}

int TextHeight(const QPainter* painter)
{
    return int(std::lround(QFontMetricsF(painter->font()).height()));
}

double StringWidth(const QPainter* painter, const QString& text)
{
    return QFontMetricsF(painter->font()).horizontalAdvance(text);
}

// Four bands of pen thickness are filled inside rect, so the frame never extends outside it. A pen
// of half the width or more fills the rect.
void FrameRect(QPainter* g, const QRect& rect, int pen, const QColor& color)
{
    if (pen <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    const int x = rect.left();
    const int y = rect.top();
    const int w = rect.width();
    const int h = rect.height();
    g->fillRect(QRect(x, y, w, pen), color);
    g->fillRect(QRect(x, y + h - pen, w, pen), color);
    g->fillRect(QRect(x, y, pen, h), color);
    g->fillRect(QRect(x + w - pen, y, pen, h), color);
}

// Gives the factor that fits source inside target without changing its shape. For source 100×50
// and target 200×200 the aspects are 0.5 and 1.0; the target is not flatter, so the width ratio
// 2.0 is used, giving 200×100. Any non-positive side gives 1.0.
double ScaleRectToRectFactor(const myRect& source, const myRect& target)
{
    if (source.Width <= 0 || source.Height <= 0 || target.Width <= 0 || target.Height <= 0)
        return 1.0;
    const double sourceAspect = double(source.Height) / source.Width;
    const double targetAspect = double(target.Height) / target.Width;
    if (targetAspect < sourceAspect)
        return double(target.Height) / source.Height;
    return double(target.Width) / source.Width;
}

// Only vertical or horizontal lines are drawn, and only when they run from the lower coordinate
// up; otherwise nothing is drawn. With dash 4 from 0 to 10 the step is 8, so the dashes start at 0
// and 8, and the second one runs past 10.
void DrawDashedLine(QPainter* g, int x1, int y1, int x2, int y2, int dash, int thickness,
                    const QColor& color)
{
    const int step = 2 * std::max(1, dash);
    if (x1 == x2) {
        for (int y = y1; y <= y2; y += step)
            g->fillRect(QRect(x1, y, thickness, dash), color);
    } else if (y1 == y2) {
        for (int x = x1; x <= x2; x += step)
            g->fillRect(QRect(x, y1, dash, thickness), color);
    }
}

// Dashes sit where DrawDashedLine paints them, but each RectShape is given the dash's top-left
// corner plus half its size, which is its centre.
std::unique_ptr<ShapeGroup> MakeDashedLine(int x1, int y1, int x2, int y2, int dash, int thickness,
                                           const QColor& color)
{
    auto group = std::make_unique<ShapeGroup>();
    const ShapeStyle style = ShapeStyle::Solid(color, color, 0);
    const int step = 2 * std::max(1, dash);
    if (x1 == x2) {
        for (int y = y1; y <= y2; y += step)
            group->Append(std::make_unique<RectShape>(x1 + thickness / 2.0, y + dash / 2.0,
                                                      thickness, dash, style));
    } else if (y1 == y2) {
        for (int x = x1; x <= x2; x += step)
            group->Append(std::make_unique<RectShape>(x + dash / 2.0, y1 + thickness / 2.0, dash,
                                                      thickness, style));
    }
    return group;
}

namespace {

double widthOf(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.horizontalAdvance(text);
}

// Cuts one word after another from the end of a multi-word text until it is
// at least 10 pixels narrower than the budget; a last remaining word is cut
// character by character.
QString shortenWords(const QFontMetricsF& metrics, QString text, double budget)
{
    while (true) {
        const int space = text.lastIndexOf(QLatin1Char(' '));
        if (space < 0) {
            while (text.size() > 1 && widthOf(metrics, text) > budget - 10)
                text.chop(1);
            return text;
        }
        text.truncate(space);
        if (!text.contains(QLatin1Char(' '))) {
            while (text.size() > 1 && widthOf(metrics, text) > budget - 10)
                text.chop(1);
            return text;
        }
        if (widthOf(metrics, text) <= budget - 10)
            return text;
    }
}

// Moves characters from the end of a word too wide for the cell into carry.
void breakWord(const QFontMetricsF& metrics, QString& line, QString& carry, int width)
{
    while (line.size() > 1 && widthOf(metrics, line) + 1 > width) {
        carry.prepend(line.back());
        line.chop(1);
    }
}

int lineHeight(const QFontMetricsF& metrics)
{
    return std::max(1, int(std::lround(metrics.height())));
}

} // namespace

QStringList WrapLines(const QFont& font, const QString& source, int width, int height, int alignment)
{
    const QFontMetricsF metrics(font);
    QString text = normalisedLines(source);
    const int th = lineHeight(metrics);
    const int paragraphs = int(text.count(kLineEnding)) + 1;
    // The line budget is the height in rounded lines plus one per paragraph. With height 40 and a
    // line height of 13, round(3.08) = 3, and two paragraphs make 5.
    const int lines = int(std::lround(double(height) / th)) + paragraphs;
    // Alignment 10 is single-line mode: newlines become spaces and text that does not fit gets
    // "..." instead of wrapping.
    const bool single = alignment == 10;
    const bool fits = single || widthOf(metrics, text) < width;
    if (single)
        text.replace(kLineEnding, QStringLiteral(" "));
    // Text that fits on one line, or any single-line text, is budgeted at width. Anything else is
    // budgeted at width times the line budget.
    const double budget = fits ? width : double(width) * lines;

    if (widthOf(metrics, text) > budget) {
        if (single) {
            const QString ellipsis = QStringLiteral("...");
            // The text is chopped shorter on each pass until, with "..." appended, it is at least
            // 3 pixels narrower than the cell.
            for (int n = int(text.size()); n >= 1 && !text.isEmpty(); --n) {
                const QStringList fields = text.split(QLatin1Char(' '));
                if (n > fields.size())
                    text.chop(1);
                else
                    text.chop(fields[n - 1].size() + 1);
                if (widthOf(metrics, text + ellipsis) <= width - 3) {
                    text += ellipsis;
                    break;
                }
            }
        } else {
            text = shortenWords(metrics, text, budget);
        }
    }

    QStringList result;
    const QStringList paragraphTexts = text.split(kLineEnding);
    for (QString line : paragraphTexts) {
        QString carry;
        while (!line.isEmpty()) {
            // One pixel of overflow is tolerated before a line is broken.
            if (!single && widthOf(metrics, line) > width + 1) {
                if (!line.contains(QLatin1Char(' '))) {
                    breakWord(metrics, line, carry, width);
                } else {
                    // Trailing words move into carry until the line fits with 2 pixels spare or
                    // only one word remains. carry then begins the next output line.
                    while (line.contains(QLatin1Char(' ')) && widthOf(metrics, line) + 2 > width) {
                        const int space = line.lastIndexOf(QLatin1Char(' '));
                        const QString word = line.mid(space + 1);
                        carry = carry.isEmpty() ? word : word + QLatin1Char(' ') + carry;
                        line.truncate(space);
                    }
                    // A first word wider than the cell is broken like a lone one,
                    // so no part of it is lost under the clip.
                    if (!line.contains(QLatin1Char(' ')) && widthOf(metrics, line) + 1 > width) {
                        QString rest;
                        breakWord(metrics, line, rest, width);
                        carry = carry.isEmpty() ? rest : rest + QLatin1Char(' ') + carry;
                    }
                }
            }
            // An empty paragraph never enters the loop, so blank lines between paragraphs add no
            // output line.
            result.append(line);
            line = carry;
            carry.clear();
        }
    }
    return result;
}

int WrappedLineCount(const QFont& font, const QString& text, int width, int alignment)
{
    // Single-line mode always draws one line, so nothing is measured.
    if (alignment == 10)
        return 1;
    // A height this large never shortens the text: every word is counted.
    return int(WrapLines(font, text, width, 1 << 20, alignment).size());
}

// y is the baseline of the first line, because QPainter::drawText at a point uses the baseline.
// Each following line moves down by the rounded font height, and the lines are not clipped to
// height here.
void DrawString(QPainter* g, const QString& text, int x, int y, int width, int height,
                int alignment)
{
    const QFontMetricsF metrics(g->font());
    const int th = lineHeight(metrics);
    for (const QString& line : WrapLines(g->font(), text, width, height, alignment)) {
        const double w = widthOf(metrics, line);
        int left;
        // Alignment 1 centres the line and -1 right-aligns it with a pixel spare. Any other value
        // starts one pixel in from x.
        if (alignment == 1)
            left = int(x + width / 2.0 - w / 2.0);
        else if (alignment == -1)
            left = int(x + width - w - 1);
        else
            left = x + 1;
        g->drawText(QPointF(left, y), line);
        y += th;
    }
}

} // namespace GraphicsUtils
