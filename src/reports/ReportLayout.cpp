/*
 * Turns a comma-separated width list into pixel widths for a list's columns, and reads a font's
 * size. Both are free functions without shared state.
 */
#include "reports/ReportLayout.h"

#include <QFont>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The leading number of a text, as a typed entry is read ("37", " 2.5 ", "3px").
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

} // namespace

namespace ReportLayout {

QVector<int> ResolveColumnWidths(const QString& widthText, int listWidth, int columns)
{
    // An empty text would split into one empty entry, so it is cleared first. Padding then makes
    // every missing column a share.
    QStringList entries = widthText.split(QLatin1Char(','));
    if (widthText.isEmpty())
        entries.clear();
    while (entries.size() < columns)
        entries.append(QString());

    QVector<int> widths(entries.size(), 0);
    int fixedTotal = 0;
    double shareTotal = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries[i];
        const QString trimmed = entry.trimmed();
        // A share is marked -1 until the fixed total is known. For example, "100,*,2*" on a
        // 500-pixel list with 3 columns gives a fixed total of 100 and a share total of 3. The
        // unit is then int(398/3) = 132, so the widths are 100, 132 and 264.
        if (entry.contains(QLatin1Char('*')) || trimmed.isEmpty()) {
            widths[i] = -1;
            QString weight = entry;
            weight.remove(QLatin1Char('*'));
            weight = weight.trimmed();
            shareTotal += weight.isEmpty() ? 1.0 : leadingNumber(weight);
        } else if (entry.contains(QLatin1Char('%'))) {
            QString percent = entry;
            percent.remove(QLatin1Char('%'));
            const int n = int(leadingNumber(percent.trimmed()));
            widths[i] = int(n / 100.0 * listWidth);
        } else {
            widths[i] = trimmed == QLatin1String("0") ? 0 : int(leadingNumber(trimmed));
        }
        if (widths[i] >= 0)
            fixedTotal += widths[i];
    }
    const int unit = shareTotal > 0 ? int((listWidth - fixedTotal - 2) / shareTotal) : 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (widths[i] != -1)
            continue;
        QString weight = entries[i];
        weight.remove(QLatin1Char('*'));
        widths[i] = int(unit * std::max(1.0, leadingNumber(weight.trimmed())));
    }
    // Entries beyond `columns` are dropped here, after they have already counted in the totals.
    widths.resize(columns);
    return widths;
}

int FontSize(const QFont& font)
{
    // A font set in pixels reports its pixel size as is; otherwise the point size is rounded to
    // the nearest whole number.
    return font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF()));
}

} // namespace ReportLayout
