#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <memory>

class QPainter;
class QPointF;
class QTextLayout;

// The font and the shaped texts of one printed text style, built once per
// style and shaped once per text: a run of printed forms repeats the same
// headings, names and amounts, and shaping a text costs more than drawing it.
// A text is measured and drawn from the same shaping. Kept per thread for the
// life of the program.
class MeasuredStyle
{
public:
    static const MeasuredStyle& Of(const QString& family, int size, bool bold, bool italic, bool underline);

    const QFont& Font() const { return m_Font; }
    double Ascent() const { return m_Metrics.ascent(); }
    // The line height of the style's family and size (GraphicsUtils::FontPixelHeight).
    int PixelHeight() const { return m_PixelHeight; }
    // The advance of the text in this style.
    double Width(const QString& text) const;
    // Where the point given to Draw lies on the text's baseline.
    enum class Anchor { Left, Centre };
    // Draws the text (one line) in this style on the baseline through the
    // point, starting there or centred on it, in the painter's pen; the
    // painter's font is not used.
    void Draw(QPainter& painter, const QPointF& baselinePoint, const QString& text, Anchor anchor = Anchor::Left) const;

    MeasuredStyle(const QString& family, int size, bool bold, bool italic, bool underline);
    ~MeasuredStyle();

private:
    struct Shaped;
    const Shaped& ShapedText(const QString& text) const;

    QFont m_Font;
    QFontMetricsF m_Metrics;
    int m_PixelHeight = 0;
    mutable QHash<QString, std::shared_ptr<Shaped>> m_Shaped;
};
