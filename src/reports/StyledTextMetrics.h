#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

// The font and the text widths of one printed text style, built once per
// style and measured once per text: a run of printed forms repeats the same
// headings, names and amounts, and shaping a text costs more than drawing it.
// Kept per thread for the life of the program.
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

    MeasuredStyle(const QString& family, int size, bool bold, bool italic, bool underline);

private:
    QFont m_Font;
    QFontMetricsF m_Metrics;
    int m_PixelHeight = 0;
    mutable QHash<QString, double> m_Widths;
};
